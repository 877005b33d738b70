/*
 * Finds running applications and queries or controls them through the native NSRunningApplication.
 * The static finders send to the class object and give back a wrapper or nil. Instance methods go
 * through receiver(), which throws for a nil native object; flag() and text() build on it for
 * messages that take no argument and answer a BOOL or a string. Values are asked for at each call
 * and not cached here, so two calls in a row can differ while the application launches, hides or
 * quits.
 */
#include "wrappers/cocoa/services/NSRunningApplication.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/datetime/NSDate.h"
#include "wrappers/cocoa/graphics/NSImage.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSRunningApplication>("NSRunningApplication");
}  // namespace

using framework::Ref;
using framework::String;
using objc::Id;

// The lookup runs once, on the first call, and its result is reused from then on.
objc::ClassRef NSRunningApplication::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSRunningApplication");
    return cls;
}

Ref<NSRunningApplication> NSRunningApplication::CurrentApplication() {
    return WrapUnowned<NSRunningApplication>(
        objc::send<Id>(NSClassFromString("NSRunningApplication"), "currentApplication"));
}

Ref<NSRunningApplication> NSRunningApplication::RunningApplication(int32_t processIdentifier) {
    return WrapUnowned<NSRunningApplication>(
        objc::send<Id>(ClassRef(), "runningApplicationWithProcessIdentifier:", processIdentifier));
}

// An empty result has to be caught before index 0 is read, since objectAtIndex: raises an
// exception on an empty array. With three matches, the one at index 0 is wrapped and the other two
// are ignored.
Ref<NSRunningApplication> NSRunningApplication::RunningApplication(const String& bundleIdentifier) {
    objc::Owned identifier = objc::toNSString(bundleIdentifier);
    Id found = objc::send<Id>(ClassRef(), "runningApplicationsWithBundleIdentifier:", identifier.get());
    if (!found || objc::send<objc::NSUInteger>(found, "count") == 0) return nullptr;
    return WrapUnowned<NSRunningApplication>(objc::send<Id>(found, "objectAtIndex:", objc::NSUInteger{0}));
}

void NSRunningApplication::TerminateAutomaticallyTerminableApplications() {
    objc::send(ClassRef(), "terminateAutomaticallyTerminableApplications");
}

Id NSRunningApplication::receiver() const {
    if (!id()) throw framework::NilObjectException("The running application is nil");
    return id();
}

// Serves state queries and also actions such as terminate, whose native methods equally take no
// argument and answer a BOOL.
bool NSRunningApplication::flag(const char* selector) const {
    return FromBOOL(objc::send<objc::BOOL>(receiver(), selector));
}

String NSRunningApplication::text(const char* selector) const {
    return objc::toString(objc::send<Id>(receiver(), selector));
}

// The zero is spelled as an NSUInteger so that the argument has the width the native method
// declares; a plain 0 would be an int.
bool NSRunningApplication::Activate() {
    return FromBOOL(objc::send<objc::BOOL>(receiver(), "activateWithOptions:", objc::NSUInteger{0}));
}

// For this method and Terminate(), true means that the request was sent, not that the process has
// ended; Terminated() tells when it has.
bool NSRunningApplication::ForceTerminate() { return flag("forceTerminate"); }
bool NSRunningApplication::Terminate() { return flag("terminate"); }
// The BOOL answer is dropped here and in Unhide(), so a caller learns the outcome only from
// Hidden().
void NSRunningApplication::Hide() { flag("hide"); }
void NSRunningApplication::Unhide() { flag("unhide"); }

// LocalizedName() comes first and throws for a nil native object, so no dictionary is returned for
// one. shared_from_this() requires that the wrapper is already held by a shared reference, which
// rules out calling this on a stack object or from a constructor.
Ref<framework::Dictionary> NSRunningApplication::Operator_ConvertDictionary() {
    auto converted = framework::New<framework::Dictionary>();
    converted->SetValue("Localized Name", LocalizedName());
    converted->SetValue("NSRunningApplication object",
                        framework::Variant(std::static_pointer_cast<NSRunningApplication>(shared_from_this())));
    return converted;
}

// The native NSInteger is cast without a check, so a policy the enumeration does not name still
// reaches the caller as its number.
NSRunningApplication::NSApplicationActivationPolicy NSRunningApplication::ActivationPolicy() const {
    return static_cast<NSApplicationActivationPolicy>(objc::send<objc::NSInteger>(receiver(), "activationPolicy"));
}

// The "is" prefix belongs to the native getter; flag() sends the name exactly as given.
bool NSRunningApplication::Active() const { return flag("isActive"); }
String NSRunningApplication::BundleIdentifier() const { return text("bundleIdentifier"); }

// Built with New, not with WrapUnowned as in ExecutableURL(), so a caller cannot detect a missing
// bundle by testing the reference and has to look at the native object inside.
Ref<NSURL> NSRunningApplication::BundleURL() const {
    return framework::New<NSURL>(objc::send<Id>(receiver(), "bundleURL"), false);
}

NSBundle::NSBundleExecutableArchitecture NSRunningApplication::ExecutableArchitecture() const {
    return static_cast<NSBundle::NSBundleExecutableArchitecture>(
        objc::send<objc::NSInteger>(receiver(), "executableArchitecture"));
}

Ref<NSURL> NSRunningApplication::ExecutableURL() const {
    return WrapUnowned<NSURL>(objc::send<Id>(receiver(), "executableURL"));
}

bool NSRunningApplication::FinishedLaunching() const { return flag("isFinishedLaunching"); }
bool NSRunningApplication::Hidden() const { return flag("isHidden"); }
Ref<NSImage> NSRunningApplication::Icon() const { return WrapUnowned<NSImage>(objc::send<Id>(receiver(), "icon")); }
// Cocoa gives no launch date for applications that were not started through Launch Services, so
// callers must be ready for nil.
Ref<NSDate> NSRunningApplication::LaunchDate() const {
    return WrapUnowned<NSDate>(objc::send<Id>(receiver(), "launchDate"));
}
String NSRunningApplication::LocalizedName() const { return text("localizedName"); }
bool NSRunningApplication::OwnsMenuBar() const { return flag("ownsMenuBar"); }
// Cocoa answers -1 for an application that has no process id.
int32_t NSRunningApplication::ProcessIdentifier() const { return objc::send<int>(receiver(), "processIdentifier"); }
bool NSRunningApplication::Terminated() const { return flag("isTerminated"); }

}  // namespace Cocoa
