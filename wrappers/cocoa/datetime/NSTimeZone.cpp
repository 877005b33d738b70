/*
 * Turns calls on a wrapped time zone into Objective-C messages and converts the answers to
 * framework strings, numbers and wrappers. Instance queries go to the native object behind id(),
 * while the factories and the shared settings go to the class object that ClassRef looks up once
 * and keeps. Objects the platform answers are borrowed and wrapped as such; the name constructor
 * instead hands over a reference it owns.
 */
#include "wrappers/cocoa/datetime/NSTimeZone.h"

#include "platform/framework/Scheduler.h"
#include "platform/objc/Send.h"
#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/datetime/NSDate.h"
#include "wrappers/cocoa/datetime/NSLocale.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"
#include "wrappers/corefoundation/CFArray.h"
#include "wrappers/corefoundation/CoreFoundation.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSTimeZone>("NSTimeZone");

// False for a null reference and for a wrapper that holds nothing, so one test covers both.
bool present(const framework::Ref<NSDate>& date) { return NativeOf(date.get()) != nullptr; }

framework::Ref<NSTimeZone> zoneFor(objc::ClassRef cls, const char* selector, const framework::String& text) {
    // This local owner has to outlive the send, because get() only lends its pointer.
    objc::Owned native = objc::toNSString(text);
    return WrapUnowned<NSTimeZone>(objc::send<objc::Id>(cls, selector, native.get()));
}
}  // namespace

objc::ClassRef NSTimeZone::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSTimeZone");
    return cls;
}

void NSTimeZone::Constructor(const framework::String& name) {
    objc::Owned native = objc::toNSString(name);
    objc::Id allocated = Allocate(framework::String("NSTimeZone"));
    // An initializer may return another object than the allocated one, or nil, so its result is
    // what gets wrapped. The true marks a reference already owned, as Cocoa's init methods give;
    // NextDSTTransition passes false for a borrowed date.
    NSObject::Constructor(InitializeWith(allocated, "initWithName:", native.get()), true);
}

framework::String NSTimeZone::AbbreviationForDate(const framework::Ref<NSDate>& date) const {
    if (!present(date)) return {};
    return objc::toString(objc::send<objc::Id>(id(), "abbreviationForDate:", NativeOf(date.get())));
}

// In seconds, such as 3600 for a one-hour shift. The type given to send must match the native
// return type, since a double comes back in a floating-point register.
double NSTimeZone::DSTOffsetForDate(const framework::Ref<NSDate>& date) const {
    if (!present(date)) return 0;
    return objc::send<double>(id(), "daylightSavingTimeOffsetForDate:", NativeOf(date.get()));
}

bool NSTimeZone::IsDSTForDate(const framework::Ref<NSDate>& date) const {
    if (!present(date)) return false;
    // Only the lowest bit of the native BOOL counts: 1 & 1 gives true, 0 & 1 gives false.
    return (objc::send<objc::BOOL>(id(), "isDaylightSavingTimeForDate:", NativeOf(date.get())) & 1) != 0;
}

bool NSTimeZone::IsEqual(const framework::Ref<NSTimeZone>& other) const {
    return (objc::send<objc::BOOL>(id(), "isEqualToTimeZone:", NativeOf(other.get())) & 1) != 0;
}

framework::String NSTimeZone::LocalizedName(NSTimeZoneNameStyle style, const framework::Ref<NSLocale>& locale) const {
    // The style is widened because the native parameter is an NSInteger, 64 bits on 64-bit
    // platforms, while the enum has 32.
    return objc::toString(objc::send<objc::Id>(id(), "localizedName:locale:", static_cast<objc::NSInteger>(style),
                                               NativeOf(locale.get())));
}

framework::Ref<NSDate> NSTimeZone::NextDSTTransition() const {
    // No nil test: a zone without transitions gives a date wrapper that holds nothing.
    auto next = framework::New<NSDate>();
    next->Constructor(objc::send<objc::Id>(id(), "nextDaylightSavingTimeTransition"), false);
    return next;
}

// Callers test the returned reference itself here; the overload without a date answers a non-null
// wrapper, whose content has to be tested instead.
framework::Ref<NSDate> NSTimeZone::NextDSTTransition(const framework::Ref<NSDate>& after) const {
    return WrapUnowned<NSDate>(
        objc::send<objc::Id>(id(), "nextDaylightSavingTimeTransitionAfterDate:", NativeOf(after.get())));
}

int32_t NSTimeZone::SecondsFromGMTForDate(const framework::Ref<NSDate>& date) const {
    // Narrowing to 32 bits loses nothing for real offsets: UTC+05:30 gives 5 * 3600 + 30 * 60 =
    // 19800, and zones west of Greenwich are negative.
    return static_cast<int32_t>(objc::send<objc::NSInteger>(id(), "secondsFromGMTForDate:", NativeOf(date.get())));
}

framework::String NSTimeZone::Abbreviation() const {
    return objc::toString(objc::send<objc::Id>(id(), "abbreviation"));
}

double NSTimeZone::DSTOffset() const { return objc::send<double>(id(), "daylightSavingTimeOffset"); }

bool NSTimeZone::IsDST() const { return (objc::send<objc::BOOL>(id(), "isDaylightSavingTime") & 1) != 0; }

framework::String NSTimeZone::Name() const { return objc::toString(objc::send<objc::Id>(id(), "name")); }

int32_t NSTimeZone::SecondsFromGMT() const {
    return static_cast<int32_t>(objc::send<objc::NSInteger>(id(), "secondsFromGMT"));
}

framework::Ref<NSTimeZone> NSTimeZone::CreateFromAbbreviation(const framework::String& abbreviation) {
    return zoneFor(ClassRef(), "timeZoneWithAbbreviation:", abbreviation);
}

framework::Ref<NSTimeZone> NSTimeZone::CreateFromName(const framework::String& name) {
    return zoneFor(ClassRef(), "timeZoneWithName:", name);
}

framework::Ref<NSTimeZone> NSTimeZone::LocalTimeZone() {
    return WrapUnowned<NSTimeZone>(objc::send<objc::Id>(ClassRef(), "localTimeZone"));
}

framework::Ref<NSTimeZone> NSTimeZone::SystemTimeZone() {
    return WrapUnowned<NSTimeZone>(objc::send<objc::Id>(ClassRef(), "systemTimeZone"));
}

framework::Ref<NSTimeZone> NSTimeZone::DefaultTimeZone() { return DefaultTimeZone_(); }

void NSTimeZone::DefaultTimeZone(const framework::Ref<NSTimeZone>& zone) {
    objc::send(ClassRef(), "setDefaultTimeZone:", NativeOf(zone.get()));
}

framework::Ref<NSTimeZone> NSTimeZone::DefaultTimeZone_() {
    return WrapUnowned<NSTimeZone>(objc::send<objc::Id>(ClassRef(), "defaultTimeZone"));
}

void NSTimeZone::DefaultTimeZone_(const framework::Ref<NSTimeZone>& zone) {
    if (NativeOf(zone.get())) DefaultTimeZone(zone);
}

// The reset hands back no zone, so a caller that wants the fresh one asks SystemTimeZone
// afterwards.
framework::Ref<NSTimeZone> NSTimeZone::ResetSystemTimeZone() {
    objc::send(ClassRef(), "resetSystemTimeZone");
    return nullptr;
}

std::vector<framework::String> NSTimeZone::KnownTimeZoneNames() {
    std::vector<framework::String> names;
    objc::Id native = objc::send<objc::Id>(ClassRef(), "knownTimeZoneNames");
    if (!native) return names;
    // NSArray and CFArray are toll-free bridged, so the CFArray wrapper can read the native list;
    // false marks it as borrowed.
    auto array = framework::New<CoreFoundation::CFArray>(static_cast<CFTypeRef>(native), false);
    for (int32_t i = 0; i < array->Count(); ++i) {
        names.push_back(CoreFoundation::StringAtIndex(array, i).Text());
        // The list runs to hundreds of names, so the scheduler gets a turn after each.
        framework::YieldToScheduler();
    }
    return names;
}

framework::Ref<NSDictionary> NSTimeZone::AbbreviationDictionary() {
    return WrapUnowned<NSDictionary>(objc::send<objc::Id>(ClassRef(), "abbreviationDictionary"));
}

// Replaces the whole map. The platform resolves abbreviations through it, so later
// CreateFromAbbreviation calls follow the new entries.
void NSTimeZone::AbbreviationDictionary(const framework::Ref<NSDictionary>& abbreviations) {
    objc::send(ClassRef(), "setAbbreviationDictionary:", NativeOf(abbreviations.get()));
}

framework::String NSTimeZone::DataVersion() {
    return objc::toString(objc::send<objc::Id>(ClassRef(), "timeZoneDataVersion"));
}

}  // namespace Cocoa
