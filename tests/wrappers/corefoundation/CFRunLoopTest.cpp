/*
 * Checks the run loop wrapper and the native source behaviour beneath it. A Counter is handed to a
 * native source as its info pointer, and the source's callbacks count into it when the source is
 * scheduled, performed, cancelled or destroyed. The tests use the current thread's own loop, which
 * outlives each test, so a source that was added must be removed or invalidated before its Counter
 * goes.
 */
#include <gtest/gtest.h>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "wrappers/corefoundation/CFRunLoop.h"

using namespace CoreFoundation;
using framework::New;
using framework::Ref;

namespace {

struct Counter {
    int performed = 0, scheduled = 0, cancelled = 0, released = 0;
};

// The source keeps only the counter's address, so the counter must be declared before the source
// and outlive it. The context itself may be local, because the create call copies it. With no
// retain callback set, release runs once, when the source is destroyed.
Owned<CFRunLoopSourceRef> newSource(Counter& counter) {
    CFRunLoopSourceContext context{};
    context.info = &counter;
    context.release = [](const void* info) { ++static_cast<Counter*>(const_cast<void*>(info))->released; };
    context.schedule = [](void* info, CFRunLoopRef, CFRunLoopMode) { ++static_cast<Counter*>(info)->scheduled; };
    context.cancel = [](void* info, CFRunLoopRef, CFRunLoopMode) { ++static_cast<Counter*>(info)->cancelled; };
    context.perform = [](void* info) { ++static_cast<Counter*>(info)->performed; };
    return Owned<CFRunLoopSourceRef>{CFRunLoopSourceCreate(nullptr, 0, &context)};
}

TEST(CFRunLoop, CurrentEqualsMainOnTheMainThread) {
    auto current = CFRunLoop::Current(), main = CFRunLoop::Main();
    // The two wrappers are separate objects around one native loop, so their addresses differ
    // while Equals holds.
    EXPECT_NE(current.get(), main.get());
    EXPECT_TRUE(current->Equals(main.get()));
    EXPECT_EQ(current->ClassName(), "CoreFoundation.CFRunLoop");
    EXPECT_EQ(CFRunLoop::DefaultMode(), CFRunLoop::DefaultMode());
    EXPECT_EQ(CFRunLoop::DefaultMode(), static_cast<const void*>(kCFRunLoopDefaultMode));
    EXPECT_NE(CFRunLoop::DefaultMode(), static_cast<const void*>(kCFRunLoopCommonModes));
}

TEST(CFRunLoop, SourcesAreAddedTestedAndRemovedInTheCommonModes) {
    Counter counter;
    {
        auto native = newSource(counter);
        auto source = New<CFRunLoopSource>(native.get(), false);
        auto loop = CFRunLoop::Current();
        EXPECT_FALSE(loop->ContainsSource(nullptr));
        // Neither a null reference nor a wrapper without a source may reach the loop; the single
        // schedule counted below confirms that only the real one did.
        loop->AddSource(nullptr);
        loop->AddSource(New<CFRunLoopSource>());
        loop->AddSource(source);
        EXPECT_TRUE(loop->ContainsSource(source));
        EXPECT_TRUE(CFRunLoopContainsSource(CFRunLoopGetMain(), native.get(), kCFRunLoopCommonModes));
        // The default mode belongs to the common modes, so a source added to those is found in it
        // too.
        EXPECT_TRUE(CFRunLoopContainsSource(CFRunLoopGetMain(), native.get(), kCFRunLoopDefaultMode));
        EXPECT_EQ(counter.scheduled, 1);
        loop->RemoveSource(source);
        EXPECT_FALSE(loop->ContainsSource(source));
        EXPECT_EQ(counter.cancelled, 1);
        CFRunLoop null;
        EXPECT_FALSE(null.ContainsSource(source));
    }
    // The inner block has ended, so the owner, the wrapper and the loop have all let go. One
    // retain too many would leave this at 0.
    EXPECT_EQ(counter.released, 1);
}

TEST(CFRunLoop, ASignalledSourcePerformsOnceInTheDefaultMode) {
    Counter counter;
    auto native = newSource(counter);
    CFRunLoopAddSource(CFRunLoopGetCurrent(), native.get(), kCFRunLoopCommonModes);
    // An unsignalled source does not run: the loop waits its 0.05 seconds and reports a timeout.
    EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.05, true), kCFRunLoopRunTimedOut);
    EXPECT_EQ(counter.performed, 0);
    // Signals only mark the source, so two before the loop runs merge into one perform. The true
    // passed to the run makes it return after that source and not wait out the full second.
    CFRunLoopSourceSignal(native.get());
    CFRunLoopSourceSignal(native.get());
    EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 1, true), kCFRunLoopRunHandledSource);
    EXPECT_EQ(counter.performed, 1);
    // Invalidating takes the source out of the loop, which would otherwise keep it, with its
    // pointer to this local counter, after the test. The signal sent afterwards has no effect, so
    // the count stays at 1.
    CFRunLoopSourceInvalidate(native.get());
    EXPECT_FALSE(CFRunLoopSourceIsValid(native.get()));
    EXPECT_FALSE(CFRunLoopContainsSource(CFRunLoopGetCurrent(), native.get(), kCFRunLoopCommonModes));
    CFRunLoopSourceSignal(native.get());
    CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.05, true);
    EXPECT_EQ(counter.performed, 1);
}

}  // namespace
