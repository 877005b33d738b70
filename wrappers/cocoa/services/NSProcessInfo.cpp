/*
 * Passes queries and settings on to the native process-information object as Objective-C messages
 * and converts the answers to framework or fixed-width C++ types. Instance calls get their target
 * from receiver(), which throws for a nil native object before the message is sent, and the string
 * getters share text() on top of that. Strings going to the platform are held in an objc::Owned
 * local until the message has returned. ProcessInfo() is the shared entry point, and a
 * namespace-scope constant registers the wrapper type under its native class name.
 */
#include "wrappers/cocoa/services/NSProcessInfo.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
// Only the side effect of the initializer matters: it runs during static initialization, and
// nothing here reads the value.
const bool registered = RegisterWrapper<NSProcessInfo>("NSProcessInfo");

// The platform's record, in its own field width.
struct NativeOSVersion {
    // The message returns this structure by value, so field order and width must match the native
    // one; narrowing to int32_t waits until OperatingSystemVersion() has the result.
    objc::NSInteger major, minor, patch;
};
}  // namespace

using framework::String;
using objc::Id;

// Initialization of a local static is thread-safe, so concurrent first calls still make one
// wrapper; if it throws, the next call tries again.
framework::Ref<NSProcessInfo> NSProcessInfo::ProcessInfo() {
    // Kept for the whole run and never torn down, so that no release runs after the runtime is gone.
    static auto* shared = new framework::Ref<NSProcessInfo>(framework::New<NSProcessInfo>(
        objc::send<Id>(NSClassFromString("NSProcessInfo"), "processInfo"), false));
    return *shared;
}

// A message to nil does not fail in Objective-C but answers zero, so without this check a wrapper
// of nothing would report, say, 0 processors.
Id NSProcessInfo::receiver() const {
    if (!id()) throw framework::NilObjectException("The process information is nil");
    return id();
}

String NSProcessInfo::text(const char* selector) const {
    return objc::toString(objc::send<Id>(receiver(), selector));
}

// In Cocoa a disabling call is to be balanced by a later enabling one.
void NSProcessInfo::DisableAutomaticTermination(const String& reason) {
    objc::Owned native = objc::toNSString(reason);
    objc::send(receiver(), "disableAutomaticTermination:", native.get());
}

void NSProcessInfo::EnableAutomaticTermination(const String& reason) {
    objc::Owned native = objc::toNSString(reason);
    objc::send(receiver(), "enableAutomaticTermination:", native.get());
}

void NSProcessInfo::DisableSuddenTermination() { objc::send(receiver(), "disableSuddenTermination"); }
void NSProcessInfo::EnableSuddenTermination() { objc::send(receiver(), "enableSuddenTermination"); }

// The message is typed with the platform's NSUInteger, 64 bits wide on 64-bit systems, and the
// count is narrowed only afterwards.
uint32_t NSProcessInfo::ActiveProcessorCount() const {
    return static_cast<uint32_t>(objc::send<objc::NSUInteger>(receiver(), "activeProcessorCount"));
}

framework::Ref<NSArray> NSProcessInfo::Arguments() const {
    return WrapUnowned<NSArray>(objc::send<Id>(receiver(), "arguments"));
}

bool NSProcessInfo::AutomaticTerminationSupportEnabled() const {
    return FromBOOL(objc::send<objc::BOOL>(receiver(), "automaticTerminationSupportEnabled"));
}

void NSProcessInfo::AutomaticTerminationSupportEnabled(bool enabled) {
    objc::send(receiver(), "setAutomaticTerminationSupportEnabled:", ToBOOL(enabled));
}

framework::Ref<NSDictionary> NSProcessInfo::Environment() const {
    return WrapUnowned<NSDictionary>(objc::send<Id>(receiver(), "environment"));
}

String NSProcessInfo::GloballyUniqueString() const { return text("globallyUniqueString"); }
String NSProcessInfo::HostName() const { return text("hostName"); }
String NSProcessInfo::OperatingSystemName() const { return text("operatingSystemName"); }
String NSProcessInfo::OperatingSystemVersionString() const { return text("operatingSystemVersionString"); }
String NSProcessInfo::ProcessName() const { return text("processName"); }

void NSProcessInfo::ProcessName(const String& name) {
    objc::Owned native = objc::toNSString(name);
    objc::send(receiver(), "setProcessName:", native.get());
}

uint32_t NSProcessInfo::OperatingSystem() const {
    return static_cast<uint32_t>(objc::send<objc::NSUInteger>(receiver(), "operatingSystem"));
}

// Taking the receiver first makes a nil wrapper throw instead of reporting zeros. The selector is
// probed because sending one that the object lacks raises an Objective-C exception. A native
// answer of 10, 9, 5 comes back as major 10, minor 9, patch 5.
NSProcessInfo::OSVersion NSProcessInfo::OperatingSystemVersion() const {
    Id self = receiver();
    if (!objc::send<objc::BOOL>(self, "respondsToSelector:", objc::selector("operatingSystemVersion"))) return {};
    auto native = objc::send<NativeOSVersion>(self, "operatingSystemVersion");
    return {static_cast<int32_t>(native.major), static_cast<int32_t>(native.minor), static_cast<int32_t>(native.patch)};
}

uint64_t NSProcessInfo::PhysicalMemory() const {
    return static_cast<uint64_t>(objc::send<unsigned long long>(receiver(), "physicalMemory"));
}

int32_t NSProcessInfo::ProcessIdentifier() const { return objc::send<int>(receiver(), "processIdentifier"); }

uint32_t NSProcessInfo::ProcessorCount() const {
    return static_cast<uint32_t>(objc::send<objc::NSUInteger>(receiver(), "processorCount"));
}

double NSProcessInfo::SystemUptime() const { return objc::send<double>(receiver(), "systemUptime"); }

}  // namespace Cocoa
