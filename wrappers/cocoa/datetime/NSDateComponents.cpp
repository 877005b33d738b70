/*
 * Carries calendar fields between callers and the native components object behind id(). Nothing is
 * cached here, so a read shows what the native object holds at that moment. Integer fields pass
 * through field and setField, which swap the platform's undefined marker for the Int32 one; object
 * fields pass through WrapUnowned and NativeOf. Where a method checks the system version first, an
 * older system gets no message, and the caller gets nil, 0 or no effect.
 */
#include "wrappers/cocoa/datetime/NSDateComponents.h"

#include <limits>

#include "platform/objc/Send.h"
#include "wrappers/cocoa/datetime/NSCalendar.h"
#include "wrappers/cocoa/datetime/NSDate.h"
#include "wrappers/cocoa/datetime/NSTimeZone.h"
#include "wrappers/core/SystemVersion.h"

namespace Cocoa {

namespace {

// The platform marks an undefined field with the largest NSInteger; callers know it as the largest Int32.
constexpr int32_t kUndefined = std::numeric_limits<int32_t>::max();
constexpr objc::NSInteger kNativeUndefined = std::numeric_limits<objc::NSInteger>::max();

int32_t field(objc::Id components, const char* getter) {
    objc::NSInteger value = objc::send<objc::NSInteger>(components, getter);
    // The marker is compared at full width before the cast: with a 64-bit NSInteger,
    // 9223372036854775807 cut to 32 bits would come out as -1, which looks like a real field
    // value, instead of 2147483647.
    return value == kNativeUndefined ? kUndefined : static_cast<int32_t>(value);
}

void setField(objc::Id components, const char* setter, int32_t value) {
    // The reverse swap. A value of 12 is widened and sent as 12, while 2147483647 goes out as the
    // native marker and so cannot be stored as an ordinary number.
    objc::send(components, setter, value == kUndefined ? kNativeUndefined : objc::NSInteger{value});
}

}  // namespace

framework::Ref<NSCalendar> NSDateComponents::Calendar() const {
    if (!SystemVersion::IsAtLeast10_7()) return nullptr;
    return WrapUnowned<NSCalendar>(objc::send<objc::Id>(id(), "calendar"));
}

void NSDateComponents::Calendar(const framework::Ref<NSCalendar>& calendar) {
    objc::send(id(), "setCalendar:", NativeOf(calendar.get()));
}

// Cocoa works the date out from the fields and the calendar held by this object, so a calendar has
// to be set first; with none the answer is nil.
framework::Ref<NSDate> NSDateComponents::DateComponent() const {
    if (!SystemVersion::IsAtLeast10_7()) return nullptr;
    return WrapUnowned<NSDate>(objc::send<objc::Id>(id(), "date"));
}

framework::Ref<NSTimeZone> NSDateComponents::TimeZone() const {
    if (!SystemVersion::IsAtLeast10_7()) return nullptr;
    return WrapUnowned<NSTimeZone>(objc::send<objc::Id>(id(), "timeZone"));
}

void NSDateComponents::TimeZone(const framework::Ref<NSTimeZone>& zone) {
    if (SystemVersion::IsAtLeast10_7()) objc::send(id(), "setTimeZone:", NativeOf(zone.get()));
}

int32_t NSDateComponents::Day() const { return field(id(), "day"); }
void NSDateComponents::Day(int32_t value) { setField(id(), "setDay:", value); }
int32_t NSDateComponents::Era() const { return field(id(), "era"); }
void NSDateComponents::Era(int32_t value) { setField(id(), "setEra:", value); }
int32_t NSDateComponents::Hour() const { return field(id(), "hour"); }
void NSDateComponents::Hour(int32_t value) { setField(id(), "setHour:", value); }

// The flag has no undefined state, so it bypasses field; the low bit alone decides the result.
bool NSDateComponents::isLeapMonth() const { return (objc::send<objc::BOOL>(id(), "isLeapMonth") & 1) != 0; }
void NSDateComponents::isLeapMonth(bool value) { objc::send(id(), "setLeapMonth:", objc::BOOL{value ? 1 : 0}); }

int32_t NSDateComponents::Minute() const { return field(id(), "minute"); }
void NSDateComponents::Minute(int32_t value) { setField(id(), "setMinute:", value); }
int32_t NSDateComponents::Month() const { return field(id(), "month"); }
void NSDateComponents::Month(int32_t value) { setField(id(), "setMonth:", value); }

// The fallback is 0, not the undefined marker, so a caller testing for 2147483647 takes an old
// system's answer for a real 0.
int32_t NSDateComponents::Quarter() const { return SystemVersion::IsAtLeast10_6() ? field(id(), "quarter") : 0; }
void NSDateComponents::Quarter(int32_t value) {
    if (SystemVersion::IsAtLeast10_7()) setField(id(), "setQuarter:", value);
}

int32_t NSDateComponents::Second() const { return field(id(), "second"); }
void NSDateComponents::Second(int32_t value) { setField(id(), "setSecond:", value); }
int32_t NSDateComponents::Week() const { return field(id(), "week"); }
void NSDateComponents::Week(int32_t value) { setField(id(), "setWeek:", value); }
int32_t NSDateComponents::Weekday() const { return field(id(), "weekday"); }
void NSDateComponents::Weekday(int32_t value) { setField(id(), "setWeekday:", value); }
int32_t NSDateComponents::WeekdayOrdinal() const { return field(id(), "weekdayOrdinal"); }
void NSDateComponents::WeekdayOrdinal(int32_t value) { setField(id(), "setWeekdayOrdinal:", value); }

int32_t NSDateComponents::WeekOfMonth() const {
    return SystemVersion::IsAtLeast10_7() ? field(id(), "weekOfMonth") : 0;
}
void NSDateComponents::WeekOfMonth(int32_t value) {
    if (SystemVersion::IsAtLeast10_7()) setField(id(), "setWeekOfMonth:", value);
}

int32_t NSDateComponents::WeekOfYear() const { return SystemVersion::IsAtLeast10_7() ? field(id(), "weekOfYear") : 0; }
void NSDateComponents::WeekOfYear(int32_t value) { setField(id(), "setWeekOfYear:", value); }

int32_t NSDateComponents::Year() const { return field(id(), "year"); }
void NSDateComponents::Year(int32_t value) { setField(id(), "setYear:", value); }

// The year that WeekOfYear counts in, which can differ from Year around New Year: by ISO weeks, 1
// January 2012 lies in week 52 of 2011.
int32_t NSDateComponents::YearForWeekOfYear() const {
    return SystemVersion::IsAtLeast10_7() ? field(id(), "yearForWeekOfYear") : 0;
}
void NSDateComponents::YearForWeekOfYear(int32_t value) {
    if (SystemVersion::IsAtLeast10_7()) setField(id(), "setYearForWeekOfYear:", value);
}

}  // namespace Cocoa
