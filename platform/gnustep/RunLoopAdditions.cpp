/*
 * Makes NSRunLoop accept the common modes by putting wrappers in front of its port, timer and
 * perform messages. Each wrapper turns the common modes into the concrete ones and then calls the
 * saved original implementation. The port and timer wrappers call it once per mode, while the
 * perform wrapper calls it once with an expanded array. AddRunLoopMethods has to install the
 * wrappers and fill in the originals before any of this takes effect.
 */
#include <dlfcn.h>

#include <vector>

#include "platform/gnustep/RunLoopAdditions.h"

#include "platform/gnustep/Additions.h"
#include "platform/gnustep/Replacement.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

// The symbol is a variable holding the string, so its address is read through once; a name no
// loaded library exports gives nil.
objc::Id foundationMode(const char* name) {
    auto* mode = static_cast<objc::Id*>(dlsym(RTLD_DEFAULT, name));
    return mode ? *mode : nullptr;
}

// Compares by text, so an equal string that is another object counts too; a nil mode is not common
// and is passed on as it is.
bool isCommon(objc::Id mode) {
    static const objc::Id common = foundationMode("NSRunLoopCommonModes");
    return mode && common && objc::send<objc::BOOL>(mode, "isEqualToString:", common);
}

// Foundation's loop runs only concrete modes: the common modes stand for the modes CommonModes answers; any
// other mode stands for itself.
std::vector<objc::Id> concreteModes(objc::Id mode) { return isCommon(mode) ? CommonModes() : std::vector{mode}; }

}  // namespace

// AppKit's two modes are there only where AppKit is loaded: a process of Foundation alone has the default one.
const std::vector<objc::Id>& CommonModes() {
    // Built at the first call and kept for the process, so a mode whose library is loaded later is
    // not in it.
    static const std::vector<objc::Id> common = [] {
        std::vector<objc::Id> modes;
        for (const char* name : {"NSDefaultRunLoopMode", "NSModalPanelRunLoopMode", "NSEventTrackingRunLoopMode"})
            if (objc::Id concrete = foundationMode(name)) modes.push_back(concrete);
        return modes;
    }();
    return common;
}

namespace {

Original originalAddPort, originalRemovePort, originalAddTimer, originalPerform;

// Each mode message sends the platform's own once per concrete mode.
template <typename Object>
void forEachMode(const Original& original, objc::Id self, objc::Sel selector, Object object, objc::Id mode) {
    // A timer added for the common modes with AppKit loaded is thus added three times, once for
    // each concrete mode.
    for (objc::Id concrete : concreteModes(mode)) original.call<void>(self, selector, object, concrete);
}

void addPort(objc::Id self, objc::Sel selector, objc::Id port, objc::Id mode) noexcept {
    guarded("addPort:forMode:", 0, [&] { forEachMode(originalAddPort, self, selector, port, mode); return 0; });
}

void removePort(objc::Id self, objc::Sel selector, objc::Id port, objc::Id mode) noexcept {
    guarded("removePort:forMode:", 0, [&] { forEachMode(originalRemovePort, self, selector, port, mode); return 0; });
}

void addTimer(objc::Id self, objc::Sel selector, objc::Id timer, objc::Id mode) noexcept {
    guarded("addTimer:forMode:", 0, [&] { forEachMode(originalAddTimer, self, selector, timer, mode); return 0; });
}

void perform(objc::Id self, objc::Sel selector, objc::Sel action, objc::Id target, objc::Id argument,
             objc::NSUInteger order, objc::Id modes) noexcept {
    guarded("performSelector:target:argument:order:modes:", 0, [&] {
        // Takes the temporary array made below and stays open until the original call has
        // returned.
        objc::AutoreleasePool pool;
        objc::Id expanded = modes;
        if (modes) {
            expanded = objc::send<objc::Id>(objc::lookUpClass("NSMutableArray"), "array");
            auto count = objc::send<objc::NSUInteger>(modes, "count");
            // Modes keep their order and each is listed once: default followed by common gives
            // default, modal panel, event tracking, not default twice.
            for (objc::NSUInteger index = 0; index < count; ++index)
                for (objc::Id concrete : concreteModes(objc::send<objc::Id>(modes, "objectAtIndex:", index)))
                    if (!objc::send<objc::BOOL>(expanded, "containsObject:", concrete))
                        objc::send(expanded, "addObject:", concrete);
        }
        originalPerform.call<void>(self, selector, action, target, argument, order, expanded);
        return 0;
    });
}

// The run loop is its own CoreFoundation counterpart in Corvane's CoreFoundation.
objc::Id getCFRunLoop(objc::Id self, objc::Sel) noexcept { return self; }

}  // namespace

// To be run once: a second run would save the wrappers as the originals, and each would then call
// itself without end.
void AddRunLoopMethods() {
    objc::ClassRef cls = objc::lookUpClass("NSRunLoop");
    originalAddPort = replace(cls, "addPort:forMode:", objc::function_cast<objc::Imp>(&addPort));
    originalRemovePort = replace(cls, "removePort:forMode:", objc::function_cast<objc::Imp>(&removePort));
    originalAddTimer = replace(cls, "addTimer:forMode:", objc::function_cast<objc::Imp>(&addTimer));
    originalPerform =
        replace(cls, "performSelector:target:argument:order:modes:", objc::function_cast<objc::Imp>(&perform));
    // The encoding reads: a pointer result, 16 bytes of arguments, self at offset 0 and the
    // selector at 8.
    add(cls, "getCFRunLoop", objc::function_cast<objc::Imp>(&getCFRunLoop), "^v16@0:8");
}

}  // namespace gnustep
