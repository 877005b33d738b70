/*
 * Gives NSPasteboardItem a working store, held per item in KeptState as an ordered array of types
 * and a dictionary of values. The three setters share one function that fills both, and the
 * getters look a value up and filter it by class. NSPasteboard's writeObjects: reads items back
 * through types and propertyListForType:, so the order kept here is the order in which
 * representations are written.
 */
#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/KeptState.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

using objc::Id;
using objc::Sel;

// GNUstep's item keeps nothing: ours keeps its types in the order they were set, and a value for each.
constexpr const char* kTypes = "pasteboardItemTypes";
constexpr const char* kValues = "pasteboardItemValues";

// Creates the container on first use. The release balances new, leaving KeptState to hold the
// object that is returned.
Id kept(Id self, const char* name, const char* className) {
    Id store = KeptState::Object(self, name);
    if (!store) {
        store = objc::send<Id>(objc::lookUpClass(className), "new");
        KeptState::SetObject(self, name, store);
        objc::send(store, "release");
    }
    return store;
}

// Answers the live array, not a copy, so it changes as later setters add types.
Id types(Id self, Sel) noexcept {
    return guarded<Id>("types", nullptr, [&] { return kept(self, kTypes, "NSMutableArray"); });
}

// Looks without creating, so reading an untouched item leaves no dictionary behind.
Id valueFor(Id self, Id type) {
    Id values = KeptState::Object(self, kValues);
    return values && type ? objc::send<Id>(values, "objectForKey:", type) : nullptr;
}

// Refuses a null value or type, which the dictionary would raise on. Setting A, B, then A again
// leaves the types as A, B, with the newer value for A.
objc::BOOL store(Id self, Id value, Id type) {
    if (!value || !type) return 0;
    Id ordered = kept(self, kTypes, "NSMutableArray");
    if (!objc::send<objc::BOOL>(ordered, "containsObject:", type)) objc::send(ordered, "addObject:", type);
    objc::send(kept(self, kValues, "NSMutableDictionary"), "setObject:forKey:", value, type);
    return 1;
}

objc::BOOL setValue(Id self, Sel, Id value, Id type) noexcept {
    return guarded<objc::BOOL>("pasteboard item setter", 0, [&] { return store(self, value, type); });
}

// Answers the value itself or null, so getters can return the result directly.
Id isKindOf(Id value, const char* className) {
    return value && objc::send<objc::BOOL>(value, "isKindOfClass:", objc::lookUpClass(className)) ? value : nullptr;
}

Id dataForType(Id self, Sel, Id type) noexcept {
    return guarded<Id>("dataForType:", nullptr, [&] { return isKindOf(valueFor(self, type), "NSData"); });
}

Id stringForType(Id self, Sel, Id type) noexcept {
    return guarded<Id>("stringForType:", nullptr, [&] { return isKindOf(valueFor(self, type), "NSString"); });
}

// Unfiltered, so data and strings come back here too; writeItem relies on that to choose its
// setter.
Id propertyListForType(Id self, Sel, Id type) noexcept {
    return guarded<Id>("propertyListForType:", nullptr, [&] { return valueFor(self, type); });
}

// The caller's order decides: with A, B stored and B, A wanted, the answer is B.
Id availableTypeFromArray(Id self, Sel, Id wanted) noexcept {
    return guarded<Id>("availableTypeFromArray:", nullptr, [&]() -> Id {
        Id ordered = KeptState::Object(self, kTypes);
        if (!ordered || !wanted) return nullptr;
        auto count = objc::send<objc::NSUInteger>(wanted, "count");
        for (objc::NSUInteger index = 0; index < count; ++index) {
            Id type = objc::send<Id>(wanted, "objectAtIndex:", index);
            if (objc::send<objc::BOOL>(ordered, "containsObject:", type)) return type;
        }
        return nullptr;
    });
}

}  // namespace

void AddPasteboardItemMethods() {
    objc::ClassRef cls = objc::lookUpClass("NSPasteboardItem");
    if (!cls) return;
    KeptState::RegisterClass(cls);
    replace(cls, "types", objc::function_cast<objc::Imp>(&types));
    // One function serves all three setters because the value's class is checked only on reading.
    replace(cls, "setData:forType:", objc::function_cast<objc::Imp>(&setValue));
    replace(cls, "setString:forType:", objc::function_cast<objc::Imp>(&setValue));
    replace(cls, "setPropertyList:forType:", objc::function_cast<objc::Imp>(&setValue));
    replace(cls, "dataForType:", objc::function_cast<objc::Imp>(&dataForType));
    replace(cls, "stringForType:", objc::function_cast<objc::Imp>(&stringForType));
    replace(cls, "propertyListForType:", objc::function_cast<objc::Imp>(&propertyListForType));
    replace(cls, "availableTypeFromArray:", objc::function_cast<objc::Imp>(&availableTypeFromArray));
}

}  // namespace gnustep
