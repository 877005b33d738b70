/*
 * Carries out calendar arithmetic by forwarding to Foundation's NSCalendar: splitting dates into
 * components, building dates from them, and asking for the ranges and positions of units.
 * Arguments are unwrapped with NativeOf and 32-bit numbers widened to NSUInteger before the send.
 * Object answers go through WrapUnowned, while ranges and ordinals pass through FromNativeLocation
 * so that "not found" survives the narrowing. The calendar's settings live in the native object,
 * and a setter changes how later calls on it answer.
 */
#include "wrappers/cocoa/datetime/NSCalendar.h"

#include "platform/objc/Send.h"
#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/datetime/NSDate.h"
#include "wrappers/cocoa/datetime/NSDateComponents.h"
#include "wrappers/cocoa/datetime/NSLocale.h"
#include "wrappers/cocoa/datetime/NSTimeZone.h"
#include "wrappers/core/CocoaClasses.h"

namespace Cocoa {

namespace {
// Both fields of a native answer may be the platform's "not found".
NSRange narrowed(NSRange native) { return {FromNativeLocation(native.location), FromNativeLocation(native.length)}; }
}  // namespace

// The class is looked up by name on the first call and kept for later ones.
objc::ClassRef NSCalendar::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSCalendar");
    return cls;
}

void NSCalendar::Constructor(const framework::String& identifier) {
    // The Owned string has to stay in scope until the initializer has read it.
    objc::Owned native = objc::toNSString(identifier);
    objc::Id allocated = Allocate(framework::String("NSCalendar"));
    // The wrapper takes the initializer's result, not the allocated pointer, since an initializer
    // may answer another object or nil. The true hands over the reference it returns.
    NSObject::Constructor(InitializeWith(allocated, "initWithCalendarIdentifier:", native.get()), true);
}

// Several units are combined with a bitwise or. Fields that were not asked for are left undefined
// in the result, so request each unit that will be read.
framework::Ref<NSDateComponents> NSCalendar::Components(uint32_t units, const framework::Ref<NSDate>& date) const {
    return WrapUnowned<NSDateComponents>(
        objc::send<objc::Id>(id(), "components:fromDate:", objc::NSUInteger{units}, NativeOf(date.get())));
}

// The requested units decide how the span is divided: from 1 March to 15 April at the same hour is
// 1 month and 14 days with month and day units, but 45 days with the day unit alone. The fields
// are negative when the second date is the earlier one.
framework::Ref<NSDateComponents> NSCalendar::Components(uint32_t units, const framework::Ref<NSDate>& from,
                                                        const framework::Ref<NSDate>& to) const {
    return WrapUnowned<NSDateComponents>(
        objc::send<objc::Id>(id(), "components:fromDate:toDate:options:", objc::NSUInteger{units}, NativeOf(from.get()),
                             NativeOf(to.get()), objc::NSUInteger{0}));
}

// A day that does not exist in the target month is pulled back to its last day: in the Gregorian
// calendar, 31 January plus one month is 28 or 29 February. With options of zero, overflow carries
// into the larger units.
framework::Ref<NSDate> NSCalendar::DateByAddingComponents(const framework::Ref<NSDateComponents>& span,
                                                          const framework::Ref<NSDate>& date, uint32_t options) const {
    return WrapUnowned<NSDate>(objc::send<objc::Id>(id(),
                                                    "dateByAddingComponents:toDate:options:", NativeOf(span.get()),
                                                    NativeOf(date.get()), objc::NSUInteger{options}));
}

framework::Ref<NSDate> NSCalendar::DateFromComponents(const framework::Ref<NSDateComponents>& fields) const {
    objc::Id native = NativeOf(fields.get());
    // The test is on the native pointer, after NativeOf, and not on the Ref alone.
    if (!native) return nullptr;
    return WrapUnowned<NSDate>(objc::send<objc::Id>(id(), "dateFromComponents:", native));
}

// For days in the Gregorian calendar this is location 1, length 31; the minimum range has length
// 28.
NSRange NSCalendar::MaximumRangeOfUnit(uint32_t unit) const {
    return narrowed(objc::send<NSRange>(id(), "maximumRangeOfUnit:", objc::NSUInteger{unit}));
}

NSRange NSCalendar::MinimumRangeOfUnit(uint32_t unit) const {
    return narrowed(objc::send<NSRange>(id(), "minimumRangeOfUnit:", objc::NSUInteger{unit}));
}

uint32_t NSCalendar::OrdinalityOfUnit(uint32_t smaller, uint32_t larger, const framework::Ref<NSDate>& date) const {
    // The conversion must run before the cast: on a 64-bit system, casting the native "not found"
    // directly would give 4294967295 instead of 2147483647. Positions count from 1, so 1 February
    // is day 32 of its year.
    return static_cast<uint32_t>(FromNativeLocation(
        objc::send<objc::NSUInteger>(id(), "ordinalityOfUnit:inUnit:forDate:", objc::NSUInteger{smaller},
                                     objc::NSUInteger{larger}, NativeOf(date.get()))));
}

// Unlike the maximum and minimum ranges, this depends on the date: days within a month give length
// 29 for a date in February 2024.
NSRange NSCalendar::RangeOfUnit(uint32_t smaller, uint32_t larger, const framework::Ref<NSDate>& date) const {
    return narrowed(objc::send<NSRange>(id(), "rangeOfUnit:inUnit:forDate:", objc::NSUInteger{smaller},
                                        objc::NSUInteger{larger}, NativeOf(date.get())));
}

uint32_t NSCalendar::FirstWeekday() const {
    return static_cast<uint32_t>(objc::send<objc::NSUInteger>(id(), "firstWeekday"));
}

// Weekdays count from 1, which is Sunday in the Gregorian calendar.
void NSCalendar::FirstWeekday(uint32_t weekday) { objc::send(id(), "setFirstWeekday:", objc::NSUInteger{weekday}); }

framework::String NSCalendar::Identifier() const {
    return objc::toString(objc::send<objc::Id>(id(), "calendarIdentifier"));
}

framework::Ref<NSLocale> NSCalendar::Locale() const {
    return WrapUnowned<NSLocale>(objc::send<objc::Id>(id(), "locale"));
}

void NSCalendar::Locale(const framework::Ref<NSLocale>& locale) {
    objc::send(id(), "setLocale:", NativeOf(locale.get()));
}

uint32_t NSCalendar::MinimumDaysInFirstWeek() const {
    return static_cast<uint32_t>(objc::send<objc::NSUInteger>(id(), "minimumDaysInFirstWeek"));
}

// Decides which week is a year's first. With 4 days and weeks starting on Monday, a year that
// begins on Thursday has 4 days in that week, so it is week 1; one that begins on Friday has 3, so
// it is not.
void NSCalendar::MinimumDaysInFirstWeek(uint32_t days) {
    objc::send(id(), "setMinimumDaysInFirstWeek:", objc::NSUInteger{days});
}

framework::Ref<NSTimeZone> NSCalendar::TimeZone() const {
    return WrapUnowned<NSTimeZone>(objc::send<objc::Id>(id(), "timeZone"));
}

// The zone changes which day an instant falls on: 23:30 in UTC is already 00:30 on the next day
// one hour to the east.
void NSCalendar::TimeZone(const framework::Ref<NSTimeZone>& zone) {
    objc::send(id(), "setTimeZone:", NativeOf(zone.get()));
}

// This calendar follows later changes to the user's settings, while the one from CurrentCalendar
// does not.
framework::Ref<NSCalendar> NSCalendar::AutoupdatingCurrentCalendar() {
    return WrapUnowned<NSCalendar>(objc::send<objc::Id>(ClassRef(), "autoupdatingCurrentCalendar"));
}

framework::Ref<NSCalendar> NSCalendar::CurrentCalendar() {
    return WrapUnowned<NSCalendar>(objc::send<objc::Id>(ClassRef(), "currentCalendar"));
}

}  // namespace Cocoa
