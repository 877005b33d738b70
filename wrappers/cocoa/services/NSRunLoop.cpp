/*
 * Turns run-loop calls into messages to a native NSRunLoop: mode names become temporary NSStrings,
 * wrapper arguments are replaced by their native objects, and answers are wrapped or converted on
 * the way back. Current() and Main() ask the class object cached by ClassRef(), while instance
 * calls go through receiver(), which throws for a nil loop. The wrapper has no fields of its own,
 * so ports, timers and pending messages live in the native loop, and two wrappers of one loop see
 * the same state.
 */
#include "wrappers/cocoa/services/NSRunLoop.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Classes.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/datetime/NSDate.h"
#include "wrappers/cocoa/services/NSPort.h"
#include "wrappers/cocoa/system/NSTimer.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/Frameworks.h"
#include "wrappers/core/WrapperRegistry.h"
#include "wrappers/corefoundation/CFRunLoop.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSRunLoop>("NSRunLoop");
}  // namespace

using framework::Ref;
using framework::String;
using objc::Id;

// The result of the first lookup is kept for the whole run, so the native class has to be
// available before the first call.
objc::ClassRef NSRunLoop::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSRunLoop");
    return cls;
}

// The answer depends on the calling thread, but the wrapper stays tied to the loop it was given,
// even when it is later used from another thread.
Ref<NSRunLoop> NSRunLoop::Current() { return framework::New<NSRunLoop>(objc::send<Id>(ClassRef(), "currentRunLoop"), false); }
Ref<NSRunLoop> NSRunLoop::Main() { return framework::New<NSRunLoop>(objc::send<Id>(ClassRef(), "mainRunLoop"), false); }
String NSRunLoop::NSDefaultRunLoopMode() { return StringConstant("NSDefaultRunLoopMode"); }
String NSRunLoop::NSRunLoopCommonModes() { return StringConstant("NSRunLoopCommonModes"); }

Id NSRunLoop::receiver() const {
    if (!id()) throw framework::NilObjectException("The run loop is nil");
    return id();
}

// The string is made before receiver() is checked; as a local owner it is released on return and
// also when that check throws.
void NSRunLoop::AcceptInput(const String& mode, const Ref<NSDate>& limitDate) {
    objc::Owned name = objc::toNSString(mode);
    objc::send(receiver(), "acceptInputForMode:beforeDate:", name.get(), NativeOf(limitDate.get()));
}

void NSRunLoop::AddPort(const Ref<NSPort>& port, const String& mode) {
    objc::Owned name = objc::toNSString(mode);
    objc::send(receiver(), "addPort:forMode:", NativeOf(port.get()), name.get());
}

void NSRunLoop::RemovePort(const Ref<NSPort>& port, const String& mode) {
    objc::Owned name = objc::toNSString(mode);
    objc::send(receiver(), "removePort:forMode:", NativeOf(port.get()), name.get());
}

void NSRunLoop::AddTimer(const Ref<NSTimer>& timer, const String& mode) {
    objc::Owned name = objc::toNSString(mode);
    objc::send(receiver(), "addTimer:forMode:", NativeOf(timer.get()), name.get());
}

// The loop is checked before the array of modes is built. Two modes give an array of two names,
// which the local reference keeps alive until the message returns. The order is widened to
// NSUInteger, the type the native method takes; Cocoa performs lower orders first.
void NSRunLoop::PerformSelector(const String& selectorName, const Ref<NSObject>& target, const Ref<NSObject>& argument,
                                uint32_t order, const std::vector<String>& modes) {
    Id self = receiver();
    Ref<NSArray> names = modes.empty() ? nullptr : framework::New<NSArray>(modes);
    objc::send(self, "performSelector:target:argument:order:modes:", objc::selector(selectorName.ToUTF8().c_str()),
               NativeOf(target.get()), NativeOf(argument.get()), static_cast<objc::NSUInteger>(order),
               NativeOf(names.get()));
}

// Cocoa cancels a request only when selector, target and argument all match those given to
// PerformSelector(). Rebuilding the selector from its text works because the runtime keeps one
// selector per name.
void NSRunLoop::CancelPerformSelector(const String& selectorName, const Ref<NSObject>& target,
                                      const Ref<NSObject>& argument) {
    objc::send(receiver(), "cancelPerformSelector:target:argument:", objc::selector(selectorName.ToUTF8().c_str()),
               NativeOf(target.get()), NativeOf(argument.get()));
}

void NSRunLoop::CancelPerformSelectors(const Ref<NSObject>& target) {
    objc::send(receiver(), "cancelPerformSelectorsWithTarget:", NativeOf(target.get()));
}

// A Core Foundation "get" function leaves ownership with the loop, hence the false.
Ref<CoreFoundation::CFRunLoop> NSRunLoop::CFRunLoop() {
    return framework::New<CoreFoundation::CFRunLoop>(objc::send<Id>(receiver(), "getCFRunLoop"), false);
}

String NSRunLoop::CurrentMode() { return objc::toString(objc::send<Id>(receiver(), "currentMode")); }

Ref<NSDate> NSRunLoop::LimitDate(const String& mode) {
    objc::Owned name = objc::toNSString(mode);
    return WrapUnowned<NSDate>(objc::send<Id>(receiver(), "limitDateForMode:", name.get()));
}

// Blocks the calling thread while the loop has input sources or timers; with none attached, Cocoa
// returns at once.
void NSRunLoop::Run() { objc::send(receiver(), "run"); }
void NSRunLoop::Run(const Ref<NSDate>& limitDate) { objc::send(receiver(), "runUntilDate:", NativeOf(limitDate.get())); }

// Makes a single pass in one mode, unlike the two overloads above, which keep running the loop.
// Cocoa answers false when the loop could not be started, for instance because the mode has no
// sources or timers.
bool NSRunLoop::Run(const String& mode, const Ref<NSDate>& limitDate) {
    objc::Owned name = objc::toNSString(mode);
    return FromBOOL(objc::send<objc::BOOL>(receiver(), "runMode:beforeDate:", name.get(), NativeOf(limitDate.get())));
}

}  // namespace Cocoa
