/*
 * Builds run-loop sources on NSRunLoop by turning a signal into a performSelector request aimed at
 * the source object. The object itself carries no state: context, flags and memberships sit in one
 * process-wide table behind a mutex. Signalling sets a flag and schedules the perform on the run
 * loops the source was added to; the first to get there clears the flag and runs the callback, and
 * the others find nothing to do. Adding a source that is already signalled schedules it too, so
 * signal and add may come in either order.
 */
#include "platform/corefoundation/CFRunLoop.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/corefoundation/Guard.h"
#include "platform/corefoundation/Objects.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/foundation/RunLoopAdditions.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Owned.h"

// NSObject's own deallocation, which a class of ours ends its dealloc with.

using namespace corefoundation;

namespace {

constexpr const char* kSourceClass = "CorvaneRunLoopSource";
constexpr const char* kPerform = "corvanePerform";

// Uses the framework's own string object when its symbol is loaded, and otherwise makes a string
// from the symbol's name. The made string's reference is not given back, as the result goes into a
// global.
CFStringRef foundationMode(const char* name) {
    if (auto mode = static_cast<objc::Id*>(dlsym(RTLD_DEFAULT, name)); mode && *mode) return fromId<CFStringRef>(*mode);
    return fromId<CFStringRef>(objc::toNSString(name).take());
}

// Kept by value under the source's address. The entry outlives invalidation and goes when the
// object is deallocated.
struct SourceState {
    CFRunLoopSourceContext context;
    CFIndex order;
    bool valid = true;
    // Set by a signal and cleared just before the callback runs; signals that come in between
    // merge into the pending one.
    bool signalled = false;
};

// A source added to a run loop in a mode: the run loop holds one reference to the source.
struct Membership {
    objc::Id runLoop;
    // A plain pointer that still owns one reference: code that takes an entry out must wrap it in
    // an Owned, and let that go after the lock.
    objc::Id source;
    objc::Owned mode;
};

// The sources and where they were added, for callers on any thread. No callback runs and no source is
// released while the lock is held: either may come back into the layer.
struct Sources {
    std::mutex lock;
    std::unordered_map<objc::Id, SourceState> states;
    std::vector<Membership> memberships;

    // The pointer is good while the caller holds the lock; afterwards another thread may erase the
    // entry.
    SourceState* StateOf(objc::Id source) {
        auto at = states.find(source);
        return at == states.end() ? nullptr : &at->second;
    }

    // Run loop and source match by address, the mode by its text, so an equal string from
    // elsewhere finds the entry.
    std::vector<Membership>::iterator Find(objc::Id runLoop, objc::Id source, objc::Id mode) {
        return std::find_if(memberships.begin(), memberships.end(), [&](const Membership& m) {
            return m.runLoop == runLoop && m.source == source && sameMode(m.mode.get(), mode);
        });
    }

    static bool sameMode(objc::Id a, objc::Id b) { return objc::send<objc::BOOL>(a, "isEqualToString:", b); }
};

Sources& sources() {
    static auto& kept = *new Sources;  // sources are still released while statics go
    return kept;
}

// A mode holds what was added to it, and what was added to the common modes when it is one of them.
bool holdsSource(Sources& kept, objc::Id runLoop, objc::Id source, objc::Id mode) {
    if (kept.Find(runLoop, source, mode) != kept.memberships.end()) return true;
    // Example: a source added under the common modes and asked for in the default mode has no
    // entry of its own there, so the answer hangs on whether gnustep::CommonModes() lists the
    // default mode.
    auto common = kept.Find(runLoop, source, toId(kCFRunLoopCommonModes));
    if (common == kept.memberships.end()) return false;
    std::vector<objc::Id> modes = gnustep::CommonModes();
    return std::any_of(modes.begin(), modes.end(), [&](objc::Id concrete) { return Sources::sameMode(concrete, mode); });
}

// Counts callbacks started on this thread; CFRunLoopRunInMode compares two readings to learn
// whether one ran.
thread_local int performedSources = 0;

// Exceptions are reported and stopped here instead of unwinding into the run loop that sent the
// message.
void performImp(objc::Id self, objc::Sel) {
    try {
        CFRunLoopSourceContext context;
        {
            std::lock_guard guard(sources().lock);
            SourceState* state = sources().StateOf(self);
            if (!state || !state->valid || !state->signalled) return;
            // Cleared before the callback, so a signal raised inside it counts as new and
            // schedules another perform.
            state->signalled = false;
            context = state->context;
        }
        ++performedSources;
        if (context.perform) context.perform(context.info);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Run-loop source callback failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Run-loop source callback failed\n");
    }
}

// Dealloc hook of the source class. The entry is erased first, so a later object at the same
// address meets no old state; the context's release then balances the retain in
// CFRunLoopSourceCreate.
void releaseState(objc::Id self) {
    CFRunLoopSourceContext context{};
    {
        std::lock_guard guard(sources().lock);
        auto at = sources().states.find(self);
        if (at == sources().states.end()) return;
        context = at->second.context;
        sources().states.erase(at);
    }
    if (context.release) context.release(context.info);
}

objc::ClassRef sourceClass() {
    static objc::ClassRef cls = [] {
        if (objc::ClassRef existing = objc::lookUpClass(kSourceClass)) return existing;
        objc::ClassBuilder builder(objc::lookUpClass("NSObject"), kSourceClass);
        // The encoding reads: returns void, 16 bytes of arguments, the object at 0 and the
        // selector at 8.
        builder.AddMethod(objc::selector(kPerform), objc::function_cast<objc::Imp>(&performImp), "v16@0:8");
        builder.AddDealloc<&releaseState>();
        return builder.Register();
    }();
    return cls;
}

// Asks each run loop that holds the source to perform it once, in every mode it was added in.
void schedulePerform(objc::Id source, CFIndex order) {
    objc::AutoreleasePool pool;
    std::vector<std::pair<objc::Id, objc::Id>> requests;  // a run loop and its modes of the source
    {
        std::lock_guard guard(sources().lock);
        std::vector<objc::Id> loops;
        for (const Membership& m : sources().memberships)
            if (m.source == source && std::find(loops.begin(), loops.end(), m.runLoop) == loops.end())
                loops.push_back(m.runLoop);
        // One request per run loop, not per membership. Example: entries (A, x), (A, y) and (B, x)
        // give the loops A and B, and the requests A with [x, y] and B with [x].
        for (objc::Id loop : loops) {
            std::vector<objc::Id> modes;
            for (const Membership& m : sources().memberships)
                if (m.source == source && m.runLoop == loop) modes.push_back(m.mode.get());  // the run loop expands the common modes
            requests.emplace_back(loop, objc::send<objc::Id>(objc::lookUpClass("NSArray"), "arrayWithObjects:count:",
                                                             modes.data(), static_cast<objc::NSUInteger>(modes.size())));
        }
    }
    // The order parameter is unsigned, and -1 would turn into the largest value there; negative
    // orders become 0 instead.
    for (auto [loop, modes] : requests)
        objc::send(loop, "performSelector:target:argument:order:modes:", objc::selector(kPerform), source, objc::Id{},
                   static_cast<objc::NSUInteger>(order < 0 ? 0 : order), modes);
}

}  // namespace

extern "C" {

const CFRunLoopMode kCFRunLoopDefaultMode = foundationMode("NSDefaultRunLoopMode");
const CFRunLoopMode kCFRunLoopCommonModes = foundationMode("NSRunLoopCommonModes");

CFTypeID CFRunLoopGetTypeID(void) {
    static const CFTypeID id = CorvaneCFRegisterType("NSRunLoop", "CFRunLoop");
    return id;
}

CFRunLoopRef CFRunLoopGetCurrent(void) {
    return guarded(nullptr, [] { return fromId<CFRunLoopRef>(shared("NSRunLoop", "currentRunLoop")); });
}

CFRunLoopRef CFRunLoopGetMain(void) {
    return guarded(nullptr, [] { return fromId<CFRunLoopRef>(shared("NSRunLoop", "mainRunLoop")); });
}

int32_t CFRunLoopRunInMode(CFRunLoopMode mode, CFTimeInterval seconds, Boolean returnAfterSourceHandled) {
    return guarded(kCFRunLoopRunFinished, [&]() -> int32_t {
        objc::Id loop = toId(CFRunLoopGetCurrent());
        objc::Owned until(create("NSDate", "initWithTimeIntervalSinceNow:", seconds));
        int before = performedSources;
        // The body comes before the time check, so a call with 0 seconds still makes one pass.
        do {
            objc::AutoreleasePool pool;
            if (!objc::send<objc::BOOL>(loop, "runMode:beforeDate:", toId(mode), until.get())) return kCFRunLoopRunFinished;
            // A return from the pass does not say what it handled; the counter does.
            if (returnAfterSourceHandled && performedSources != before) return kCFRunLoopRunHandledSource;
        } while (objc::send<double>(until.get(), "timeIntervalSinceNow") > 0);
        return kCFRunLoopRunTimedOut;
    });
}

void CFRunLoopWakeUp(CFRunLoopRef) {
    // Foundation's loop wakes for its own performs and timers; there is nothing further to rouse.
}

void CFRunLoopAddSource(CFRunLoopRef runLoop, CFRunLoopSourceRef source, CFRunLoopMode mode) {
    guarded([&] {
        if (!runLoop || !mode) return;
        SourceState added;
        {
            std::lock_guard guard(sources().lock);
            SourceState* state = sources().StateOf(toId(source));
            // Turns away a null, unknown or invalidated source, and a repeat of the same run loop
            // and mode, so a pair has one entry.
            if (!state || !state->valid || sources().Find(toId(runLoop), toId(source), toId(mode)) != sources().memberships.end())
                return;
            sources().memberships.push_back({toId(runLoop), objc::retained(toId(source)).take(), objc::retained(toId(mode))});
            added = *state;
        }
        if (added.context.schedule) added.context.schedule(added.context.info, runLoop, mode);
        // A signal given before this add made no request on this run loop, so one is made now. Run
        // loops asked earlier get a second request, which does nothing once the flag is down.
        if (added.signalled) schedulePerform(toId(source), added.order);
    });
}

void CFRunLoopRemoveSource(CFRunLoopRef runLoop, CFRunLoopSourceRef source, CFRunLoopMode mode) {
    guarded([&] {
        // Both must be declared outside the locked block: dropping the last reference to the
        // source runs releaseState, which takes the same mutex.
        objc::Owned held, heldMode;  // the run loop's references, given back once the entry is gone
        CFRunLoopSourceContext context{};
        {
            std::lock_guard guard(sources().lock);
            auto at = sources().Find(toId(runLoop), toId(source), toId(mode));
            if (at == sources().memberships.end()) return;
            held = objc::Owned(at->source);
            heldMode = std::move(at->mode);
            sources().memberships.erase(at);
            if (SourceState* state = sources().StateOf(toId(source))) context = state->context;
        }
        // The source is still held here, so info has not been released when cancel sees it.
        if (context.cancel) context.cancel(context.info, runLoop, fromId<CFStringRef>(heldMode.get()));
    });
}

Boolean CFRunLoopContainsSource(CFRunLoopRef runLoop, CFRunLoopSourceRef source, CFRunLoopMode mode) {
    return guarded(0, [&] {
        std::lock_guard guard(sources().lock);
        return Boolean(holdsSource(sources(), toId(runLoop), toId(source), toId(mode)));
    });
}

CFTypeID CFRunLoopSourceGetTypeID(void) {
    return guarded(kCFNotATypeID, [] {
        // Registers the class before its name is tied to a type ID.
        sourceClass();
        static const CFTypeID id = CorvaneCFRegisterType(kSourceClass, "CFRunLoopSource");
        return id;
    });
}

CFRunLoopSourceRef CFRunLoopSourceCreate(CFAllocatorRef, CFIndex order, CFRunLoopSourceContext* context) {
    if (!context || context->version != 0 || !context->perform) return nullptr;
    return guarded(nullptr, [&] {
        objc::Owned source(objc::send<objc::Id>(objc::send<objc::Id>(sourceClass(), "alloc"), "init"));
        SourceState state{*context, order};
        // retain may hand back a different pointer; that one is what the callbacks and the final
        // release receive.
        if (context->retain) state.context.info = const_cast<void*>(context->retain(context->info));
        std::lock_guard guard(sources().lock);
        sources().states[source.get()] = state;
        return fromId<CFRunLoopSourceRef>(source.take());
    });
}

void CFRunLoopSourceSignal(CFRunLoopSourceRef source) {
    guarded([&] {
        CFIndex order = 0;
        {
            std::lock_guard guard(sources().lock);
            SourceState* state = sources().StateOf(toId(source));
            // Three signals before the callback runs lead to one perform. With no run loop holding
            // the source, the flag stays set until CFRunLoopAddSource acts on it.
            if (!state || !state->valid || state->signalled) return;
            state->signalled = true;
            order = state->order;
        }
        schedulePerform(toId(source), order);
    });
}

void CFRunLoopSourceInvalidate(CFRunLoopSourceRef source) {
    guarded([&] {
        objc::Owned keep = objc::retained(toId(source));  // the last run loop may hold the last reference
        std::vector<Membership> removed;
        CFRunLoopSourceContext context{};
        {
            std::lock_guard guard(sources().lock);
            SourceState* state = sources().StateOf(toId(source));
            if (!state || !state->valid) return;
            // A perform already queued now finds the source invalid and returns, and a second
            // invalidation ends above without calling cancel again.
            state->valid = false;
            context = state->context;
            auto& memberships = sources().memberships;
            // Entries of other sources keep their order at the front; this source's gather at the
            // back and are moved out, to be released after the lock.
            auto kept = std::stable_partition(memberships.begin(), memberships.end(),
                                              [&](const Membership& m) { return m.source != toId(source); });
            std::move(kept, memberships.end(), std::back_inserter(removed));
            memberships.erase(kept, memberships.end());
        }
        // Runs per membership: a source in two modes of one run loop gets cancel twice, with a
        // different mode each time.
        for (Membership& m : removed) {
            objc::Owned held(m.source);
            objc::send(m.runLoop, "cancelPerformSelectorsWithTarget:", m.source);
            if (context.cancel) context.cancel(context.info, fromId<CFRunLoopRef>(m.runLoop), fromId<CFStringRef>(m.mode.get()));
        }
    });
}

Boolean CFRunLoopSourceIsValid(CFRunLoopSourceRef source) {
    std::lock_guard guard(sources().lock);
    SourceState* state = sources().StateOf(toId(source));
    return state && state->valid;
}

// Gives the order as passed at creation, negative ones included; the raise to 0 happens in
// schedulePerform.
CFIndex CFRunLoopSourceGetOrder(CFRunLoopSourceRef source) {
    std::lock_guard guard(sources().lock);
    SourceState* state = sources().StateOf(toId(source));
    return state ? state->order : 0;
}

}  // extern "C"
