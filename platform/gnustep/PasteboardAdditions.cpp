/*
 * Gives NSPasteboard setters that work without a prior declaration, a clearContents method and a
 * types list that is a local array. AddPasteboardMethods must run first: it fills the exported
 * constants, then swaps the methods in and keeps the replaced ones. The setters call declare,
 * which reads the current types through the kept original, and then pass the value on to their own
 * original.
 */
#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/Additions.h"
#include "platform/gnustep/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

// Names GNUstep does not export, valued in its own style.
extern "C" {
[[gnu::visibility("default")]] objc::Id NSPasteboardTypeFindPanelSearchOptions = nullptr;
[[gnu::visibility("default")]] objc::Id NSPasteboardURLReadingContentsConformToTypesKey = nullptr;
[[gnu::visibility("default")]] objc::Id NSPasteboardURLReadingFileURLsOnlyKey = nullptr;
}

namespace gnustep {

namespace {

using objc::Id;
using objc::Sel;

Original originalSetData, originalSetString, originalSetPropertyList, originalTypes;

Id oneElementArray(Id element) { return objc::send<Id>(objc::lookUpClass("NSArray"), "arrayWithObject:", element); }

// GNUstep refuses a type that was not declared first; a setter declares its own type.
void declare(Id self, Id type) {
    if (!type) return;
    Id declared = originalTypes.call<Id>(self, objc::selector("types"));
    if (declared && objc::send<objc::BOOL>(declared, "containsObject:", type)) return;
    // The first type starts a new list, later ones extend it: after clearContents, setting a
    // string and then data sends declareTypes:owner: and then addTypes:owner:, so the string's
    // type stays declared.
    bool none = !declared || objc::send<objc::NSUInteger>(declared, "count") == 0;
    objc::send<int>(self, none ? "declareTypes:owner:" : "addTypes:owner:", oneElementArray(type), Id{});
}

// The parameter is the address of the kept original, so one body serves three setters and reads
// the original at call time, after replace has stored it.
template <Original* Setter>
objc::BOOL setForType(Id self, Sel selector, Id value, Id type) noexcept {
    return guarded<objc::BOOL>("pasteboard setter", 0, [&] {
        declare(self, type);
        return Setter->call<objc::BOOL>(self, selector, value, type);
    });
}

// Clearing declares no types: the previous contents go with their types.
objc::NSInteger clearContents(Id self, Sel) noexcept {
    return guarded<objc::NSInteger>("clearContents", 0, [&] {
        Id none = objc::send<Id>(objc::lookUpClass("NSArray"), "array");
        // The int answer of declareTypes:owner: is widened to the NSInteger that the registered
        // encoding promises.
        return static_cast<objc::NSInteger>(objc::send<int>(self, "declareTypes:owner:", none, Id{}));
    });
}

// GNUstep answers a proxy that fills one slot when asked for several: answer a plain local array.
Id types(Id self, Sel selector) noexcept {
    return guarded<Id>("types", nullptr, [&]() -> Id {
        Id remote = originalTypes.call<Id>(self, selector);
        if (!remote) return nullptr;
        Id local = objc::send<Id>(objc::lookUpClass("NSMutableArray"), "array");
        auto count = objc::send<objc::NSUInteger>(remote, "count");
        // Elements are fetched singly by index, since fast enumeration or a bulk copy could ask
        // the proxy for several at once.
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

    // The constants above are set before this lookup, so they hold values even when the class is
    // absent.
    objc::ClassRef cls = objc::lookUpClass("NSPasteboard");
    if (!cls) return;
    originalTypes = replace(cls, "types", objc::function_cast<objc::Imp>(&types));
    originalSetData = replace(cls, "setData:forType:", objc::function_cast<objc::Imp>(&setForType<&originalSetData>));
    originalSetString =
        replace(cls, "setString:forType:", objc::function_cast<objc::Imp>(&setForType<&originalSetString>));
    originalSetPropertyList = replace(cls, "setPropertyList:forType:",
                                      objc::function_cast<objc::Imp>(&setForType<&originalSetPropertyList>));
    add(cls, "clearContents", objc::function_cast<objc::Imp>(&clearContents), "q16@0:8");
}

}  // namespace gnustep
