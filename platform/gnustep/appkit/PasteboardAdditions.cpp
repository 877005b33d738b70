/*
 * Lets NSPasteboard read and write whole objects on top of GNUstep's calls for single types.
 * Writing goes from writeObjects through writeItem to the setter messages, which reach setForType,
 * where the type is declared before GNUstep's own setter runs. Reading goes through readAs, which
 * takes items from a list kept beside the pasteboard and strings and URLs from the pasteboard
 * itself. That list is shared state: writeObjects adds to it and clearContents empties it.
 * AddPasteboardMethods has to run first, since it fills the exported names and the saved
 * originals.
 */
#include <limits>

#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/appkit/PasteboardServer.h"
#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/KeptState.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

// Names GNUstep does not export, valued in its own style.
extern "C" {
// These three stay null until AddPasteboardMethods fills them, so code that reads them earlier
// gets null.
[[gnu::visibility("default")]] objc::Id NSPasteboardTypeFindPanelSearchOptions = nullptr;
[[gnu::visibility("default")]] objc::Id NSPasteboardURLReadingContentsConformToTypesKey = nullptr;
[[gnu::visibility("default")]] objc::Id NSPasteboardURLReadingFileURLsOnlyKey = nullptr;
}

namespace gnustep {

namespace {

using objc::Id;
using objc::Sel;

// Filled by AddPasteboardMethods. The three setter slots are also passed by address as template
// arguments to setForType, and declare uses originalTypes as well as the types replacement.
Original originalSetData, originalSetString, originalSetPropertyList, originalTypes;

Id oneElementArray(Id element) { return objc::send<Id>(objc::lookUpClass("NSArray"), "arrayWithObject:", element); }

// GNUstep refuses a type that was not declared first; a setter declares its own type.
void declare(Id self, Id type) {
    if (!type) return;
    // Asks GNUstep's own method, not the replacement below, which would copy the whole list for a
    // single lookup.
    Id declared = originalTypes.call<Id>(self, objc::selector("types"));
    if (declared && objc::send<objc::BOOL>(declared, "containsObject:", type)) return;
    // Declaring replaces the list of types, adding extends it. With nothing declared, setting A
    // sends declareTypes with A; setting B then sends addTypes with B, and A stays; setting A
    // again returns above.
    bool none = !declared || objc::send<objc::NSUInteger>(declared, "count") == 0;
    objc::send<int>(self, none ? "declareTypes:owner:" : "addTypes:owner:", oneElementArray(type), Id{});
}

// The work of every method here that goes to the server runs through OverServer, which hands a failure
// on to the caller.
template <Original* Setter>
objc::BOOL setForType(Id self, Sel selector, Id value, Id type) {
    // Declaring and setting share one block, so a repeat after a lost connection declares the type
    // to the new server too.
    return OverServer<objc::BOOL>(self, [&] {
        declare(self, type);
        return Setter->call<objc::BOOL>(self, selector, value, type);
    });
}

// The items written here, in their order; GNUstep's server keeps types and data only.
constexpr const char* kItems = "pasteboardItems";

Id keptItems(Id self) {
    Id items = KeptState::Object(self, kItems);
    if (!items) {
        items = objc::send<Id>(objc::lookUpClass("NSMutableArray"), "new");
        KeptState::SetObject(self, kItems, items);
        // Balances the reference from new. The array is still returned and used afterwards, so
        // KeptState must hold its own.
        objc::send(items, "release");
    }
    return items;
}

// A null object or a class the runtime does not know counts as no match.
bool isKindOf(Id object, const char* className) {
    objc::ClassRef cls = objc::lookUpClass(className);
    return object && cls && objc::send<objc::BOOL>(object, "isKindOfClass:", cls);
}

// The caller owns the string; both callers wrap it in objc::Owned.
Id stringType() { return objc::toNSString("NSStringPboardType").take(); }

// Writes each of the item's representations to the pasteboard under its type.
bool writeItem(Id self, Id item) {
    Id types = objc::send<Id>(item, "types");
    auto count = types ? objc::send<objc::NSUInteger>(types, "count") : 0;
    bool written = true;
    for (objc::NSUInteger index = 0; index < count; ++index) {
        Id type = objc::send<Id>(types, "objectAtIndex:", index);
        Id value = objc::send<Id>(item, "propertyListForType:", type);
        // The value's class picks the setter, not the type's name. The setter is sent as a
        // message, so it arrives at setForType and the type gets declared.
        const char* setter = isKindOf(value, "NSData")     ? "setData:forType:"
                             : isKindOf(value, "NSString") ? "setString:forType:"
                                                           : "setPropertyList:forType:";
        // The send stands left of && so that it runs even after a failure. If the second of three
        // types fails, the third is still written and the answer is false.
        written = objc::send<objc::BOOL>(self, setter, value, type) && written;
    }
    return written;
}

// Strings become items of the string type; URLs write themselves; items keep their order. The items
// are kept once all are written, so that writing them again after a lost connection keeps each once.
objc::BOOL writeObjects(Id self, Sel, Id objects) {
    return OverServer<objc::BOOL>(self, [&]() -> objc::BOOL {
        // A null array answers 0, while an empty one answers 1 and keeps nothing.
        if (!objects) return 0;
        bool written = true;
        Id items = objc::send<Id>(objc::lookUpClass("NSMutableArray"), "array");
        auto count = objc::send<objc::NSUInteger>(objects, "count");
        for (objc::NSUInteger index = 0; index < count; ++index) {
            Id object = objc::send<Id>(objects, "objectAtIndex:", index);
            if (isKindOf(object, "NSPasteboardItem")) {
                written = writeItem(self, object) && written;
                objc::send(items, "addObject:", object);
            } else if (isKindOf(object, "NSString")) {
                objc::Owned item(objc::send<Id>(objc::lookUpClass("NSPasteboardItem"), "new"));
                objc::Owned type(stringType());
                objc::send<objc::BOOL>(item.get(), "setString:forType:", object, type.get());
                written = writeItem(self, item.get()) && written;
                objc::send(items, "addObject:", item.get());
            } else if (isKindOf(object, "NSURL")) {
                // A URL leaves no kept item, so pasteboardItems does not list it.
                objc::send(object, "writeToPasteboard:", self);
            } else {
                // An unsupported object turns the answer to 0 but does not stop the loop: a string
                // followed by a number still writes and keeps the string.
                written = false;
            }
        }
        objc::send(keptItems(self), "addObjectsFromArray:", items);
        return written ? 1 : 0;
    });
}

// Answers a copy, so a later write or clearContents does not change an array the caller holds. It
// needs only the kept list, not the server.
Id pasteboardItems(Id self, Sel) noexcept {
    return guarded<Id>("pasteboardItems", nullptr,
                       [&] { return objc::send<Id>(objc::lookUpClass("NSArray"), "arrayWithArray:", keptItems(self)); });
}

// Compares by identity, so an equal but separate item is not found. The fallback is NSNotFound,
// the same answer the array gives for an absent item.
objc::NSUInteger indexOfPasteboardItem(Id self, Sel, Id item) noexcept {
    return guarded<objc::NSUInteger>("indexOfPasteboardItem:", objc::NSUInteger(std::numeric_limits<objc::NSInteger>::max()), [&] {
        return objc::send<objc::NSUInteger>(keptItems(self), "indexOfObjectIdenticalTo:", item);
    });
}

objc::BOOL canReadItem(Id self, Sel, Id types) {
    return OverServer<objc::BOOL>(self, [&]() -> objc::BOOL {
        return types && objc::send<Id>(self, "availableTypeFromArray:", types) ? 1 : 0;
    });
}

// What the pasteboard offers as an object of the class: its items, its string or its URL.
Id readAs(Id self, objc::ClassRef cls) {
    // Classes are compared exactly, so a subclass such as NSMutableString reads as null. This
    // branch returns the live list, which readObjects copies from and must not change.
    if (cls == objc::lookUpClass("NSPasteboardItem")) return keptItems(self);
    objc::Owned type(stringType());
    if (cls == objc::lookUpClass("NSString")) return objc::send<Id>(self, "stringForType:", type.get());
    if (cls == objc::lookUpClass("NSURL")) return objc::send<Id>(objc::lookUpClass("NSURL"), "URLFromPasteboard:", self);
    return nullptr;
}

// Results follow the order of the classes, and the options are ignored. With two kept items and a
// string on the pasteboard, asking for NSString then NSPasteboardItem gives the string, then both
// items. Null classes give an empty array, not null.
Id readObjects(Id self, Sel, Id classes, Id) {
    return OverServer<Id>(self, [&]() -> Id {
        Id found = objc::send<Id>(objc::lookUpClass("NSMutableArray"), "array");
        auto count = classes ? objc::send<objc::NSUInteger>(classes, "count") : 0;
        for (objc::NSUInteger index = 0; index < count; ++index) {
            Id read = readAs(self, objc::send<objc::ClassRef>(classes, "objectAtIndex:", index));
            if (isKindOf(read, "NSArray")) objc::send(found, "addObjectsFromArray:", read);
            else if (read) objc::send(found, "addObject:", read);
        }
        return found;
    });
}

// Does the full read and looks only at whether anything came back.
objc::BOOL canReadObject(Id self, Sel selector, Id classes, Id options) {
    Id read = readObjects(self, selector, classes, options);
    return read && objc::send<objc::NSUInteger>(read, "count") > 0 ? 1 : 0;
}

// Clearing declares no types and forgets the items: the previous contents go with their types.
objc::NSInteger clearContents(Id self, Sel) {
    return OverServer<objc::NSInteger>(self, [&] {
        // Emptying the list twice does no harm, so the block can be repeated.
        objc::send(keptItems(self), "removeAllObjects");
        Id none = objc::send<Id>(objc::lookUpClass("NSArray"), "array");
        // declareTypes:owner: answers the new change count as an int; it is widened to match the q
        // in the method's type encoding.
        return static_cast<objc::NSInteger>(objc::send<int>(self, "declareTypes:owner:", none, Id{}));
    });
}

// GNUstep answers a proxy that fills one slot when asked for several: answer a plain local array.
Id types(Id self, Sel selector) {
    return OverServer<Id>(self, [&]() -> Id {
        Id remote = originalTypes.call<Id>(self, selector);
        if (!remote) return nullptr;
        Id local = objc::send<Id>(objc::lookUpClass("NSMutableArray"), "array");
        auto count = objc::send<objc::NSUInteger>(remote, "count");
        // One objectAtIndex: call per element keeps each request to a single slot.
        for (objc::NSUInteger index = 0; index < count; ++index)
            objc::send(local, "addObject:", objc::send<Id>(remote, "objectAtIndex:", index));
        return local;
    });
}

}  // namespace

void AddPasteboardMethods() {
    NSPasteboardTypeFindPanelSearchOptions = objc::toNSString("NSFindPanelSearchOptionsPboardType").take();
    NSPasteboardURLReadingContentsConformToTypesKey =
        objc::toNSString("NSPasteboardURLReadingContentsConformToTypesKey").take();
    NSPasteboardURLReadingFileURLsOnlyKey = objc::toNSString("NSPasteboardURLReadingFileURLsOnlyKey").take();

    objc::ClassRef cls = objc::lookUpClass("NSPasteboard");
    if (!cls) return;
    // Comes before the replacements below because it messages the class, which makes +initialize
    // run first.
    AddPasteboardServerMethods();
    // Each replace must store its result in the same slot its new function calls through, here and
    // for the setters below.
    originalTypes = replace(cls, "types", objc::function_cast<objc::Imp>(&types));
    originalSetData = replace(cls, "setData:forType:", objc::function_cast<objc::Imp>(&setForType<&originalSetData>));
    originalSetString =
        replace(cls, "setString:forType:", objc::function_cast<objc::Imp>(&setForType<&originalSetString>));
    originalSetPropertyList = replace(cls, "setPropertyList:forType:",
                                      objc::function_cast<objc::Imp>(&setForType<&originalSetPropertyList>));
    KeptState::RegisterClass(cls);
    // The encoding must match the C++ signature: q is the 64-bit result, 16 the bytes of
    // arguments, @0 self and :8 the selector. Another object argument would add @16 and raise the
    // total to 24.
    add(cls, "clearContents", objc::function_cast<objc::Imp>(&clearContents), "q16@0:8");
    // The result is dropped, so GNUstep's own writeObjects: is not called from here.
    replace(cls, "writeObjects:", objc::function_cast<objc::Imp>(&writeObjects));
    add(cls, "pasteboardItems", objc::function_cast<objc::Imp>(&pasteboardItems), "@16@0:8");
    add(cls, "indexOfPasteboardItem:", objc::function_cast<objc::Imp>(&indexOfPasteboardItem), "Q24@0:8@16");
    add(cls, "canReadItemWithDataConformingToTypes:", objc::function_cast<objc::Imp>(&canReadItem), "c24@0:8@16");
    add(cls, "canReadObjectForClasses:options:", objc::function_cast<objc::Imp>(&canReadObject), "c32@0:8@16@24");
    add(cls, "readObjectsForClasses:options:", objc::function_cast<objc::Imp>(&readObjects), "@32@0:8@16@24");
}

}  // namespace gnustep
