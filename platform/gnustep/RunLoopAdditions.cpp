#include <dlfcn.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "platform/gnustep/Additions.h"
#include "platform/gnustep/Replacement.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

objc::Id foundationMode(const char* name) {
    auto* mode = static_cast<objc::Id*>(dlsym(RTLD_DEFAULT, name));
    return mode ? *mode : nullptr;
}

bool isCommon(objc::Id mode) {
    static const objc::Id common = foundationMode("NSRunLoopCommonModes");
    return mode && common && objc::send<objc::BOOL>(mode, "isEqualToString:", common);
}

// Foundation's loop runs only concrete modes: the common modes stand for the default, modal-panel and
// event-tracking modes; any other mode stands for itself.
std::vector<objc::Id> concreteModes(objc::Id mode) {
    if (!isCommon(mode)) return {mode};
    static const std::vector<objc::Id> common = {foundationMode("NSDefaultRunLoopMode"),
                                                 foundationMode("NSModalPanelRunLoopMode"),
                                                 foundationMode("NSEventTrackingRunLoopMode")};
    return common;
}

Original originalAddPort, originalRemovePort, originalAddTimer, originalPerform;

// Each mode message sends the platform's own once per concrete mode.
template <typename Object>
void forEachMode(const Original& original, objc::Id self, objc::Sel selector, Object object, objc::Id mode) {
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
        objc::AutoreleasePool pool;
        objc::Id expanded = modes;
        if (modes) {
            expanded = objc::send<objc::Id>(objc::lookUpClass("NSMutableArray"), "array");
            auto count = objc::send<objc::NSUInteger>(modes, "count");
            for (objc::NSUInteger index = 0; index < count; ++index)
                for (objc::Id concrete : concreteModes(objc::send<objc::Id>(modes, "objectAtIndex:", index)))
                    if (!objc::send<objc::BOOL>(expanded, "containsObject:", concrete))
                        objc::send(expanded, "addObject:", concrete);
        }
        originalPerform.call<void>(self, selector, action, target, argument, order, expanded);
        return 0;
    });
}

// GNUstep keeps posted events in its display server's queue, which no run-loop source watches, and
// -acceptInputForMode:beforeDate: goes on waiting, firing the timers that fall due, until a watched source
// has input or its date passes. So an event posted while the loop waited (by a timer that ends a sheet,
// say) sat in the queue until X input or some later timer's date came. Each post now also makes a
// descriptor readable that the loop watches in the modes events are read in.
int postedEventSignal() {
    static const int descriptor = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return descriptor;
}

void takePostedEventSignal(objc::Id, objc::Sel, void*, int, void*, objc::Id) noexcept {
    std::uint64_t posts = 0;
    [[maybe_unused]] ssize_t taken = read(postedEventSignal(), &posts, sizeof posts);  // none: taken already
}

// Events are read on the main thread: its loop watches the descriptor from the first post made there.
void watchPostedEvents() {
    static const objc::Id watcher = [] {
        objc::ClassBuilder builder(objc::lookUpClass("NSObject"), "CorvanePostedEventWatcher");
        builder.AddMethod(objc::selector("receivedEvent:type:extra:forMode:"),
                          objc::function_cast<objc::Imp>(&takePostedEventSignal), "v44@0:8^v16i24^v28@36");
        objc::Id made = objc::send<objc::Id>(builder.Register(), "new");  // kept for the run, as the loop keeps watching
        constexpr int kReadableDescriptor = 0;                             // RunLoopEventType ET_RDESC
        objc::Id loop = objc::send<objc::Id>(objc::lookUpClass("NSRunLoop"), "currentRunLoop");
        for (objc::Id mode : concreteModes(foundationMode("NSRunLoopCommonModes")))
            objc::send(loop, "addEvent:type:watcher:forMode:",
                       reinterpret_cast<void*>(static_cast<std::intptr_t>(postedEventSignal())), kReadableDescriptor,
                       made, mode);
        return made;
    }();
    (void)watcher;
}

Original originalPostEvent;

void postEvent(objc::Id self, objc::Sel selector, objc::Id event, objc::BOOL atStart) noexcept {
    guarded("postEvent:atStart:", 0, [&] {
        originalPostEvent.call<void>(self, selector, event, atStart);
        if (postedEventSignal() < 0) return 0;
        if (objc::send<objc::BOOL>(objc::lookUpClass("NSThread"), "isMainThread")) watchPostedEvents();
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t written = write(postedEventSignal(), &one, sizeof one);  // fails only when full
        return 0;
    });
}

// The run loop is its own CoreFoundation counterpart in Corvane's CoreFoundation.
objc::Id getCFRunLoop(objc::Id self, objc::Sel) noexcept { return self; }

}  // namespace

void AddRunLoopMethods() {
    objc::ClassRef cls = objc::lookUpClass("NSRunLoop");
    originalAddPort = replace(cls, "addPort:forMode:", objc::function_cast<objc::Imp>(&addPort));
    originalRemovePort = replace(cls, "removePort:forMode:", objc::function_cast<objc::Imp>(&removePort));
    originalAddTimer = replace(cls, "addTimer:forMode:", objc::function_cast<objc::Imp>(&addTimer));
    originalPerform =
        replace(cls, "performSelector:target:argument:order:modes:", objc::function_cast<objc::Imp>(&perform));
    originalPostEvent = replace(objc::lookUpClass("GSDisplayServer"), "postEvent:atStart:",
                                objc::function_cast<objc::Imp>(&postEvent));
    add(cls, "getCFRunLoop", objc::function_cast<objc::Imp>(&getCFRunLoop), "^v16@0:8");
}

}  // namespace gnustep
