/*
 * Tests the run loop, pipe and port wrappers by driving real loops and real bytes. Delayed
 * messages go to a target class built at run time, whose method appends the argument to a
 * file-wide vector; the test then runs the loop briefly and inspects that vector. The port test
 * swaps a run loop method for a recorder in the same style. Both vectors hold bare ids for
 * comparison and must be cleared before use.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/bundles/NSFileHandle.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/datetime/NSDate.h"
#include "wrappers/cocoa/services/NSPipe.h"
#include "wrappers/cocoa/services/NSPort.h"
#include "wrappers/cocoa/services/NSRunLoop.h"
#include "wrappers/corefoundation/CFRunLoop.h"


using framework::New;
using framework::Ref;

namespace {

// The arguments each delayed message reached its target with.
std::vector<objc::Id> performed;

// Stores the id without retaining it, which suffices because the test keeps the argument alive
// while it compares.
void record(objc::Id, objc::Sel, objc::Id argument) { performed.push_back(argument); }

// The class is registered on the first call and reused afterwards, as its name can be registered
// once. The true flag passes the alloc/init reference to the wrapper.
Ref<Cocoa::NSObject> makeTarget() {
    static objc::ClassRef cls = [] {
        objc::ClassRef made = objc_allocateClassPair(objc_getClass("NSObject"), "CorvaneTestPerformTarget", 0);
        class_addMethod(made, sel_registerName("record:"), objc::function_cast<objc::Imp>(&record), "v24@0:8@16");
        objc_registerClassPair(made);
        return made;
    }();
    return New<Cocoa::NSObject>(objc::send<objc::Id>(objc::send<objc::Id>(cls, "alloc"), "init"), true);
}

Ref<Cocoa::NSDate> soon() {
    return Cocoa::WrapUnowned<Cocoa::NSDate>(
        objc::send<objc::Id>(objc::lookUpClass("NSDate"), "dateWithTimeIntervalSinceNow:", 0.05));
}

// The limit date, 0.05 seconds ahead, keeps the call from waiting indefinitely when nothing is
// due.
void runDefaultModeBriefly() {
    auto loop = Cocoa::NSRunLoop::Current();
    loop->Run(Cocoa::NSRunLoop::NSDefaultRunLoopMode(), soon());
}

TEST(NSRunLoop, PerformSelectorFiresOnceWithItsArgumentUnlessCancelled) {
    auto loop = Cocoa::NSRunLoop::Current();
    auto target = makeTarget();
    auto argument = New<Cocoa::NSObject>(objc::toNSString("arg").take(), true);
    const framework::String defaultMode = Cocoa::NSRunLoop::NSDefaultRunLoopMode();
    ASSERT_FALSE(defaultMode.IsEmpty());

    struct Case {
        const char* name;
        std::vector<framework::String> modes;
        bool cancel;
        size_t fired;
    };
    // The default mode belongs to the common modes, so a message queued for the common modes must
    // also arrive while the loop runs in the default mode.
    for (const Case& c : {Case{"default mode", {defaultMode}, false, 1}, Case{"cancelled", {defaultMode}, true, 0},
                          Case{"common modes", {Cocoa::NSRunLoop::NSRunLoopCommonModes()}, false, 1}}) {
        SCOPED_TRACE(c.name);
        performed.clear();
        // A delay of 0 still queues the message until the loop runs, which leaves room for the
        // cancel on the next line to withdraw it.
        loop->PerformSelector("record:", target, argument, 0, c.modes);
        if (c.cancel) loop->CancelPerformSelector("record:", target, argument);
        runDefaultModeBriefly();
        // The second run would expose a message that repeats: in the default mode case the vector
        // must still hold one entry, and in the cancelled case none.
        runDefaultModeBriefly();
        // Stops the test on a wrong count, so that the index below cannot read past the end.
        ASSERT_EQ(performed.size(), c.fired);
        if (c.fired) {
            EXPECT_EQ(performed[0], argument->id());
        }
    }
}

TEST(NSRunLoop, WrappersOfOneLoopAndItsCoreFoundationCounterpart) {
    auto loop = Cocoa::NSRunLoop::Current();
    // Each call makes a new wrapper, so the references differ while the loops they wrap compare
    // equal.
    EXPECT_NE(loop, Cocoa::NSRunLoop::Current());
    EXPECT_TRUE(*loop == *Cocoa::NSRunLoop::Current());
    EXPECT_EQ(loop->CFRunLoop()->Reference(), static_cast<const void*>(CFRunLoopGetCurrent()));
    EXPECT_EQ(loop->LimitDate("Corvane.NoSuchMode"), nullptr);
    EXPECT_THROW(New<Cocoa::NSRunLoop>(nullptr, false)->Run(), framework::NilObjectException);
}

// The ports the run loop was given while the recorder stood in for its own method.
std::vector<objc::Id> addedPorts;

// Stands in for addPort:forMode: and does not forward, so the port is recorded but not scheduled
// on the loop.
void recordAdded(objc::Id, objc::Sel, objc::Id port, objc::Id) { addedPorts.push_back(port); }

TEST(NSRunLoop, AddPortPassesTheVeryPort) {
    auto loop = Cocoa::NSRunLoop::Current();
    auto port = New<Cocoa::NSPort>(objc::send<objc::Id>(objc::lookUpClass("NSPort"), "port"), false);
    Method method = class_getInstanceMethod(objc::lookUpClass("NSRunLoop"), objc::selector("addPort:forMode:"));
    // Replaces the method for the whole class and keeps the previous implementation, which is put
    // back straight after the call and before an assertion can leave the test.
    objc::Imp own = method_setImplementation(method, objc::function_cast<objc::Imp>(&recordAdded));
    addedPorts.clear();
    loop->AddPort(port, Cocoa::NSRunLoop::NSDefaultRunLoopMode());
    method_setImplementation(method, own);
    ASSERT_EQ(addedPorts.size(), 1u);
    EXPECT_EQ(addedPorts[0], port->id());
}

TEST(NSPipe, CarriesBytesFromTheWriteEndToTheReadEnd) {
    auto pipe = Cocoa::NSPipe::NewPipe();
    ASSERT_NE(pipe, nullptr);
    pipe->WriteHandle()->Write(Cocoa::WrapUnowned<Cocoa::NSData>(
        objc::send<objc::Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:", "ping", objc::NSUInteger{4})));
    // ReadAll reads to end of file, which arrives only once the write end is closed; with it open,
    // the read would block.
    pipe->WriteHandle()->Close();
    auto read = pipe->ReadHandle()->ReadAll();
    ASSERT_NE(read->id(), nullptr);
    EXPECT_EQ(objc::send<objc::NSUInteger>(read->id(), "length"), 4u);
    // The bytes carry no terminating zero, since 4 were written, so the length is given
    // explicitly.
    EXPECT_EQ(std::string(static_cast<const char*>(objc::send<const void*>(read->id(), "bytes")), 4), "ping");

    auto nothing = New<Cocoa::NSPipe>(nullptr, false);
    // A pipe wrapper around nil does not raise: it returns handle wrappers that themselves hold
    // nil.
    ASSERT_NE(nothing->ReadHandle(), nullptr);
    EXPECT_EQ(nothing->ReadHandle()->id(), nullptr);
    EXPECT_EQ(nothing->WriteHandle()->id(), nullptr);
}

TEST(Ownership, RunLoopPipeAndPortWrappersLeaveTheCountAsTheyFoundIt) {
    // The loop, pipe and port all come from calls that return unowned references, so each factory
    // retains its object first.
    ownership::ExpectBalanced({
        {"NSRunLoop", [] { return objc::retained(Cocoa::NSRunLoop::Current()->id()).take(); },
         ownership::wrapAs<Cocoa::NSRunLoop>()},
        {"NSPipe", [] { return objc::retained(objc::send<objc::Id>(objc::lookUpClass("NSPipe"), "pipe")).take(); },
         ownership::wrapAs<Cocoa::NSPipe>()},
        {"NSPort", [] { return objc::retained(objc::send<objc::Id>(objc::lookUpClass("NSPort"), "port")).take(); },
         ownership::wrapAs<Cocoa::NSPort>()},
    });
}

}  // namespace
