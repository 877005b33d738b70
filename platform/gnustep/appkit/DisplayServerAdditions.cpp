#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/gnustep/foundation/RunLoopAdditions.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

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
        for (objc::Id mode : CommonModes())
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

}  // namespace

void AddDisplayServerMethods() {
    originalPostEvent = replace(objc::lookUpClass("GSDisplayServer"), "postEvent:atStart:",
                                objc::function_cast<objc::Imp>(&postEvent));
}

}  // namespace gnustep
