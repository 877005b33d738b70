// A client of the CoreFoundation layer alone that loads AppKit (through the wrappers' library) after it has
// used the common modes: what it gave the common modes before and after runs in AppKit's two modes, and an
// event posted while the loop waits in one of them arrives at once. It answers 0 when all of that holds.
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <map>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/harness/ApplicationEvent.h"

namespace {

// Raised by check() and read once at the end of main, so a failed check is counted and the later
// ones still run.
int failures = 0;

void check(bool right, const char* what) {
    if (right) return;
    std::fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
}

// One tick: method serves both timers, so the count is kept under the timer that fired. Cleared
// before a run whose firings are to be counted.
std::map<objc::Id, int> fired;  // by timer
int performed = 0;

void tick(objc::Id, objc::Sel, objc::Id timer) { ++fired[timer]; }

// dlsym answers the address of the exported variable, so the string object itself is one
// dereference away. AppKit's names resolve only once its library has been loaded with RTLD_GLOBAL;
// until then the answer is null.
objc::Id constant(const char* name) {
    auto* value = static_cast<objc::Id*>(dlsym(RTLD_DEFAULT, name));
    return value ? *value : nullptr;
}

objc::Id currentLoop() { return objc::send<objc::Id>(objc::lookUpClass("NSRunLoop"), "currentRunLoop"); }

objc::Id later(double seconds) {
    return objc::send<objc::Id>(objc::lookUpClass("NSDate"), "dateWithTimeIntervalSinceNow:", seconds);
}

// The timer belongs to no run loop until the caller adds it to a mode. At 0.02 seconds it can fire
// about five times in a run of 0.1.
objc::Id repeatingTimer(objc::Id target) {
    return objc::send<objc::Id>(objc::lookUpClass("NSTimer"), "timerWithTimeInterval:target:selector:userInfo:repeats:",
                                0.02, target, objc::selector("tick:"), objc::Id{nullptr}, objc::BOOL{1});
}

void runMode(objc::Id mode, double seconds) {
    objc::Id until = later(seconds);
    // runMode:beforeDate: may return as soon as it has handled one input, well before the date, so
    // it is called again until the single deadline has passed.
    while (objc::send<double>(until, "timeIntervalSinceNow") > 0)
        objc::send<objc::BOOL>(currentLoop(), "runMode:beforeDate:", mode, until);
}

// Posts an application event, from a timer of the mode the application waits in.
void postEvent(objc::Id, objc::Sel, objc::Id) { testing_support::PostApplicationEvent(false); }

// How long the application waits for an event posted after a tenth of a second.
double secondsForPostedEvent(objc::Id target, objc::Id mode) {
    objc::Id timer = objc::send<objc::Id>(objc::lookUpClass("NSTimer"), "timerWithTimeInterval:target:selector:userInfo:repeats:",
                                          0.1, target, objc::selector("post:"), objc::Id{nullptr}, objc::BOOL{0});
    // Added to the waiting mode alone, so the event is posted only if the loop really runs in that
    // mode.
    objc::send(currentLoop(), "addTimer:forMode:", timer, mode);
    objc::Id app = objc::send<objc::Id>(objc::lookUpClass("NSApplication"), "sharedApplication");
    auto start = std::chrono::steady_clock::now();
    // The mask has all bits set and takes an event of any type. Dequeuing removes it, so it cannot
    // answer the wait in the next mode. Null means the four seconds ran out.
    objc::Id event = objc::send<objc::Id>(app, "nextEventMatchingMask:untilDate:inMode:dequeue:", ~objc::NSUInteger{0},
                                          later(4), mode, objc::BOOL{1});
    check(event != nullptr, "the posted event arrives");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    objc::AutoreleasePool pool;
    objc::ClassBuilder builder(objc::lookUpClass("NSObject"), "LateAppKitTicker");
    builder.AddMethod(objc::selector("tick:"), objc::function_cast<objc::Imp>(&tick), "v24@0:8@16");
    builder.AddMethod(objc::selector("post:"), objc::function_cast<objc::Imp>(&postEvent), "v24@0:8@16");
    objc::Id target = objc::send<objc::Id>(builder.Register(), "new");

    CFRunLoopSourceContext context{};
    context.perform = [](void*) { ++performed; };
    CFRunLoopSourceRef source = CFRunLoopSourceCreate(nullptr, 0, &context);
    // Source and first timer join the common modes while AppKit's modes are still unknown to the
    // process; the checks after the load depend on this order.
    CFRunLoopAddSource(CFRunLoopGetCurrent(), source, kCFRunLoopCommonModes);
    objc::Id before = repeatingTimer(target);
    objc::send(currentLoop(), "addTimer:forMode:", before, constant("NSRunLoopCommonModes"));
    runMode(constant("NSDefaultRunLoopMode"), 0.1);
    check(fired[before] > 0, "a timer of the common modes fires in the default mode");

    // RTLD_GLOBAL lets constant() and the class lookups below find what the library brings in.
    if (!dlopen(CORVANE_WRAPPERS_LIBRARY, RTLD_NOW | RTLD_GLOBAL)) {
        std::fprintf(stderr, "FAILED: %s\n", dlerror());
        return 1;
    }
    // Registered before the application object is made, so the default is in place when it starts.
    // Registered defaults last only for the process.
    objc::Id defaults = objc::send<objc::Id>(objc::lookUpClass("NSUserDefaults"), "standardUserDefaults");
    objc::send(defaults, "registerDefaults:",
               objc::send<objc::Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:",
                                    objc::toNSString("YES").get(), objc::toNSString("GSSuppressAppIcon").get()));
    objc::Id app = objc::send<objc::Id>(objc::lookUpClass("NSApplication"), "sharedApplication");
    objc::send(app, "finishLaunching");
    fired.clear();
    runMode(constant("NSEventTrackingRunLoopMode"), 0.1);
    // A timer that fell overdue during the load fires once at once, so more than one firing is
    // needed to show that it repeats in this mode.
    check(fired[before] > 1, "the timer given before AppKit came fires in its modes, nothing given since");
    objc::Id after = repeatingTimer(target);
    objc::send(currentLoop(), "addTimer:forMode:", after, constant("NSRunLoopCommonModes"));

    for (const char* name : {"NSEventTrackingRunLoopMode", "NSModalPanelRunLoopMode"}) {
        std::fprintf(stderr, "in %s\n", name);
        objc::Id mode = constant(name);
        check(mode && CFRunLoopContainsSource(CFRunLoopGetCurrent(), source, reinterpret_cast<CFRunLoopMode>(mode)),
              "the source is in AppKit's mode");
        fired.clear();
        performed = 0;
        // A signal is used up by one perform, so the count must be exactly 1 after the run: 0
        // means the mode never served the source, 2 that it served it twice.
        CFRunLoopSourceSignal(source);
        runMode(mode, 0.3);
        check(fired[before] > 0, "the timer given before AppKit came fires");
        check(fired[after] > 0, "the timer given after AppKit came fires");
        check(performed == 1, "the signalled source performs");
        // The event is posted after about 0.1 seconds and the wait gives up after 4, so 2
        // separates being woken by the event from merely reaching the deadline.
        check(secondsForPostedEvent(target, mode) < 2, "the posted event arrives at once");
    }
    objc::send(before, "invalidate");
    objc::send(after, "invalidate");
    CFRunLoopSourceInvalidate(source);
    CFRelease(source);
    std::fflush(stderr);
    // _Exit runs no static destructors or exit handlers and need not flush streams, hence the
    // flush before it.
    std::_Exit(failures ? 1 : 0);  // AppKit keeps its objects for the life of the process
}
