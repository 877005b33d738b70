#include "platform/corefoundation/CFRunLoop.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "platform/corefoundation/Guard.h"
#include "platform/corefoundation/Objects.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Owned.h"

// NSObject's own deallocation, which a class of ours ends its dealloc with.

using namespace corefoundation;

namespace {

constexpr const char* kSourceClass = "CorvaneRunLoopSource";
constexpr const char* kPerform = "corvanePerform";

CFStringRef foundationMode(const char* name) {
    if (auto mode = static_cast<objc::Id*>(dlsym(RTLD_DEFAULT, name)); mode && *mode) return fromId<CFStringRef>(*mode);
    return fromId<CFStringRef>(objc::toNSString(name).take());
}

struct SourceState {
    CFRunLoopSourceContext context;
    CFIndex order;
    bool valid = true;
    bool signalled = false;
};

// A source added to a run loop in a mode: the run loop holds one reference to the source.
struct Membership {
    objc::Id runLoop;
    objc::Id source;
    objc::Owned mode;
};

std::unordered_map<objc::Id, SourceState>& sources() {
    static std::unordered_map<objc::Id, SourceState> table;
    return table;
}

std::vector<Membership>& memberships() {
    static std::vector<Membership> table;
    return table;
}

thread_local int performedSources = 0;

SourceState* stateOf(CFRunLoopSourceRef source) {
    auto at = sources().find(toId(source));
    return at == sources().end() ? nullptr : &at->second;
}

std::vector<Membership>::iterator findMembership(CFRunLoopRef runLoop, CFRunLoopSourceRef source, CFRunLoopMode mode) {
    return std::find_if(memberships().begin(), memberships().end(), [&](const Membership& m) {
        return m.runLoop == toId(runLoop) && m.source == toId(source) &&
               objc::send<objc::BOOL>(m.mode.get(), "isEqualToString:", toId(mode));
    });
}

void performImp(objc::Id self, objc::Sel) {
    try {
        SourceState* state = stateOf(fromId<CFRunLoopSourceRef>(self));
        if (!state || !state->valid || !state->signalled) return;
        state->signalled = false;
        ++performedSources;
        if (state->context.perform) state->context.perform(state->context.info);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Run-loop source callback failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Run-loop source callback failed\n");
    }
}

void releaseState(objc::Id self) {
    auto at = sources().find(self);
    if (at != sources().end()) {
        CFRunLoopSourceContext context = at->second.context;
        sources().erase(at);
        if (context.release) context.release(context.info);
    }
}

objc::ClassRef sourceClass() {
    static objc::ClassRef cls = [] {
        if (objc::ClassRef existing = objc::lookUpClass(kSourceClass)) return existing;
        objc::ClassBuilder builder(objc::lookUpClass("NSObject"), kSourceClass);
        builder.AddMethod(objc::selector(kPerform), objc::function_cast<objc::Imp>(&performImp), "v16@0:8");
        builder.AddDealloc<&releaseState>();
        return builder.Register();
    }();
    return cls;
}

// Asks each run loop that holds the source to perform it once, in every mode it was added in.
void schedulePerform(objc::Id source, CFIndex order) {
    std::vector<objc::Id> loops;
    for (const Membership& m : memberships())
        if (m.source == source && std::find(loops.begin(), loops.end(), m.runLoop) == loops.end()) loops.push_back(m.runLoop);
    objc::AutoreleasePool pool;
    for (objc::Id loop : loops) {
        std::vector<objc::Id> modes;
        for (const Membership& m : memberships())
            if (m.source == source && m.runLoop == loop) modes.push_back(m.mode.get());  // the run loop expands the common modes
        objc::Id array = objc::send<objc::Id>(objc::lookUpClass("NSArray"), "arrayWithObjects:count:", modes.data(),
                                              static_cast<objc::NSUInteger>(modes.size()));
        objc::send(loop, "performSelector:target:argument:order:modes:", objc::selector(kPerform), source, objc::Id{},
                   static_cast<objc::NSUInteger>(order < 0 ? 0 : order), array);
    }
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
        do {
            objc::AutoreleasePool pool;
            if (!objc::send<objc::BOOL>(loop, "runMode:beforeDate:", toId(mode), until.get())) return kCFRunLoopRunFinished;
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
        SourceState* state = stateOf(source);
        if (!runLoop || !mode || !state || !state->valid || findMembership(runLoop, source, mode) != memberships().end())
            return;
        memberships().push_back({toId(runLoop), objc::retained(toId(source)).take(), objc::retained(toId(mode))});
        if (state->context.schedule) state->context.schedule(state->context.info, runLoop, mode);
        if (state->signalled) schedulePerform(toId(source), state->order);
    });
}

void CFRunLoopRemoveSource(CFRunLoopRef runLoop, CFRunLoopSourceRef source, CFRunLoopMode mode) {
    guarded([&] {
        auto at = findMembership(runLoop, source, mode);
        if (at == memberships().end()) return;
        objc::Owned held(at->source);  // the run loop's reference, given back once the entry is gone
        objc::Owned heldMode(at->mode.take());
        memberships().erase(at);
        if (SourceState* state = stateOf(source); state && state->context.cancel)
            state->context.cancel(state->context.info, runLoop, fromId<CFStringRef>(heldMode.get()));
    });
}

Boolean CFRunLoopContainsSource(CFRunLoopRef runLoop, CFRunLoopSourceRef source, CFRunLoopMode mode) {
    return guarded(0, [&] { return Boolean(findMembership(runLoop, source, mode) != memberships().end()); });
}

CFTypeID CFRunLoopSourceGetTypeID(void) {
    return guarded(kCFNotATypeID, [] {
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
        if (context->retain) state.context.info = const_cast<void*>(context->retain(context->info));
        sources()[source.get()] = state;
        return fromId<CFRunLoopSourceRef>(source.take());
    });
}

void CFRunLoopSourceSignal(CFRunLoopSourceRef source) {
    guarded([&] {
        SourceState* state = stateOf(source);
        if (!state || !state->valid || state->signalled) return;
        state->signalled = true;
        schedulePerform(toId(source), state->order);
    });
}

void CFRunLoopSourceInvalidate(CFRunLoopSourceRef source) {
    guarded([&] {
        SourceState* state = stateOf(source);
        if (!state || !state->valid) return;
        objc::Owned keep = objc::retained(toId(source));  // the last run loop may hold the last reference
        state->valid = false;
        for (auto at = memberships().begin(); at != memberships().end();) {
            if (at->source != toId(source)) {
                ++at;
                continue;
            }
            objc::send(at->runLoop, "cancelPerformSelectorsWithTarget:", at->source);
            CFRunLoopRef loop = fromId<CFRunLoopRef>(at->runLoop);
            CFStringRef mode = fromId<CFStringRef>(at->mode.get());
            if (state->context.cancel) state->context.cancel(state->context.info, loop, mode);
            objc::Owned held(at->source);
            at = memberships().erase(at);
        }
    });
}

Boolean CFRunLoopSourceIsValid(CFRunLoopSourceRef source) {
    SourceState* state = stateOf(source);
    return state && state->valid;
}

CFIndex CFRunLoopSourceGetOrder(CFRunLoopSourceRef source) {
    SourceState* state = stateOf(source);
    return state ? state->order : 0;
}

}  // extern "C"
