/*
 * Wraps Foundation's NSDate, a fixed instant, and converts it to and from the framework's own
 * Date. The constructors bind the wrapper to a native date, and the shared creators go through
 * classAnswer or WrapUnowned to wrap dates they do not own. Instants cross over as seconds since
 * 1970, while the GMT offset is supplied separately on the way back. Date arithmetic answers
 * another wrapper and leaves this one's native date unchanged.
 */
#include "wrappers/cocoa/datetime/NSDate.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/objc/Send.h"
#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/datetime/NSLocale.h"
#include "wrappers/cocoa/datetime/NSTimeZone.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/SystemVersion.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
// Initialized at program load for the sake of the registration, which links the native class name
// to this wrapper.
const bool registered = RegisterWrapper<NSDate>("NSDate");

// For class methods without arguments; the selector must contain no colon and must answer a date.
framework::Ref<NSDate> classAnswer(const char* selector) {
    return WrapUnowned<NSDate>(objc::send<objc::Id>(NSDate::ClassRef(), selector));
}

// For selectors with exactly one argument, a double. Passing the seconds as a double matters,
// because the native method expects a floating-point argument.
framework::Ref<NSDate> classAnswer(const char* selector, double seconds) {
    return WrapUnowned<NSDate>(objc::send<objc::Id>(NSDate::ClassRef(), selector, seconds));
}
}  // namespace

objc::ClassRef NSDate::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSDate");
    return cls;
}

// A plain initializer gives the current moment. True hands its owned reference to the wrapper,
// unlike the Date overload below, which gets an object it does not own.
void NSDate::Constructor() { NSObject::Constructor(Initialize(Allocate(framework::String("NSDate"))), true); }

// Only the instant is taken from the Date; its GMT offset is not passed on, because a native date
// has no zone.
void NSDate::Constructor(const framework::Ref<framework::Date>& date) {
    if (!date) throw framework::NilObjectException("NSDate.Constructor: Date argument cannot be nil.");
    // The class creator answers an autoreleased date: the wrapper adds its own reference.
    NSObject::Constructor(
        objc::send<objc::Id>(NSClassFromString("NSDate"), "dateWithTimeIntervalSince1970:", date->SecondsFrom1970()),
        false);
}

// A negative number gives a moment in the past: -60 is one minute ago.
void NSDate::Constructor(double secondsFromNow) {
    NSObject::Constructor(
        InitializeWith(Allocate(framework::String("NSDate")), "initWithTimeIntervalSinceNow:", secondsFromNow), true);
}

void NSDate::Constructor(double seconds, const framework::Ref<NSDate>& since) {
    NSObject::Constructor(InitializeWith(Allocate(framework::String("NSDate")),
                                         "initWithTimeInterval:sinceDate:", seconds, NativeOf(since.get())),
                          true);
}

framework::Ref<NSDate> NSDate::AddTimeInterval(double seconds) const {
    // The message sent below arrived with Mac OS X 10.6, so older systems get nil without a send.
    // Callers that support them have to check the result.
    if (!SystemVersion::IsAtLeast10_6()) return nullptr;
    return WrapUnowned<NSDate>(objc::send<objc::Id>(id(), "dateByAddingTimeInterval:", seconds));
}

// Ascending means that this date is the earlier one, descending that it is the later one.
NSComparisonResult NSDate::Compare(const framework::Ref<NSDate>& other) const {
    return static_cast<NSComparisonResult>(objc::send<objc::NSInteger>(id(), "compare:", NativeOf(other.get())));
}

framework::String NSDate::Description(const framework::Ref<NSLocale>& locale) const {
    return objc::toString(objc::send<objc::Id>(id(), "descriptionWithLocale:", NativeOf(locale.get())));
}

// The format uses strftime-like conversions such as %Y-%m-%d. The locale is a dictionary here, not
// the NSLocale that the other overload takes.
framework::String NSDate::Description(const framework::String& format, const framework::Ref<NSTimeZone>& zone,
                                      const framework::Ref<NSDictionary>& locale) const {
    objc::Owned nativeFormat = objc::toNSString(format);
    return objc::toString(objc::send<objc::Id>(id(), "descriptionWithCalendarFormat:timeZone:locale:",
                                               nativeFormat.get(), NativeOf(zone.get()), NativeOf(locale.get())));
}

// Answers one of the two existing wrappers instead of making a third, so a caller can compare the
// result with either by identity. When the platform picks neither and answers nil, the result is
// nil.
framework::Ref<NSDate> NSDate::Earlier(const framework::Ref<NSDate>& other) {
    objc::Id answer = objc::send<objc::Id>(id(), "earlierDate:", NativeOf(other.get()));
    if (!answer) return nullptr;
    // The native pointers are compared to learn which side won. shared_from_this needs this
    // wrapper to be held by a Ref already; on a wrapper built on the stack it would throw.
    return answer == id() ? std::static_pointer_cast<NSDate>(shared_from_this()) : other;
}

// Mirrors Earlier, with the same identity rule and the same need for a Ref to this wrapper.
framework::Ref<NSDate> NSDate::later(const framework::Ref<NSDate>& other) {
    objc::Id answer = objc::send<objc::Id>(id(), "laterDate:", NativeOf(other.get()));
    if (!answer) return nullptr;
    return answer == id() ? std::static_pointer_cast<NSDate>(shared_from_this()) : other;
}

// Fractions of a second count, so two dates that print alike may still differ.
bool NSDate::IsEqual(const framework::Ref<NSDate>& other) const {
    return (objc::send<objc::BOOL>(id(), "isEqualToDate:", NativeOf(other.get())) & 1) != 0;
}

framework::Ref<framework::Date> NSDate::Operator_ConvertDate() const {
    // The framework's Date is shown in the offset a new Date receives.
    double offset = framework::New<framework::Date>()->GMTOffset();
    // The seconds fix the instant, and the offset only sets how it is displayed.
    return framework::New<framework::Date>(TimeIntervalSince1970(), offset);
}

// Rebinds this wrapper through the Date constructor, so a nil date throws here too.
void NSDate::Operator_Convert(const framework::Ref<framework::Date>& date) { Constructor(date); }

// Measured against the clock at the time of the call, so repeated calls give falling values; a
// date in the past gives a negative one.
double NSDate::TimeInterval() const { return objc::send<double>(id(), "timeIntervalSinceNow"); }

// Positive when this date is later than the other: 10:05 against 10:00 gives 300.
double NSDate::TimeInterval(const framework::Ref<NSDate>& other) const {
    return objc::send<double>(id(), "timeIntervalSinceDate:", NativeOf(other.get()));
}

double NSDate::TimeIntervalSince1970() const { return objc::send<double>(id(), "timeIntervalSince1970"); }

// The reference date is 1 January 2001 in UTC, so this is 978307200 less than the value since 1970
// for the same instant.
double NSDate::TimeIntervalSinceReference() const { return objc::send<double>(id(), "timeIntervalSinceReferenceDate"); }

// The variant holds a framework Date, not this wrapper, so code reading it needs no knowledge of
// Cocoa types.
framework::Variant NSDate::VariantValue() const { return framework::Variant(Operator_ConvertDate()); }

framework::Ref<NSDate> NSDate::DateSince(double seconds, const framework::Ref<NSDate>& since) {
    // The same system limit as in AddTimeInterval applies: nil before 10.6.
    if (!SystemVersion::IsAtLeast10_6()) return nullptr;
    return WrapUnowned<NSDate>(
        objc::send<objc::Id>(ClassRef(), "dateWithTimeInterval:sinceDate:", seconds, NativeOf(since.get())));
}

framework::Ref<NSDate> NSDate::DateSince1970(double seconds) {
    return classAnswer("dateWithTimeIntervalSince1970:", seconds);
}

framework::Ref<NSDate> NSDate::DateSinceNow(double seconds) {
    return classAnswer("dateWithTimeIntervalSinceNow:", seconds);
}

// Takes the scale that TimeIntervalSinceReference returns; a value counted from 1970 would land 31
// years too late.
framework::Ref<NSDate> NSDate::DateSinceReference(double seconds) {
    return classAnswer("dateWithTimeIntervalSinceReferenceDate:", seconds);
}

framework::Ref<NSDate> NSDate::DistantFuture() { return classAnswer("distantFuture"); }
framework::Ref<NSDate> NSDate::DistantPast() { return classAnswer("distantPast"); }
framework::Ref<NSDate> NSDate::Now() { return classAnswer("date"); }

}  // namespace Cocoa
