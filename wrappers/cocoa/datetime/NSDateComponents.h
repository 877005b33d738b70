#pragma once
#include <cstdint>

#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSCalendar;
class NSDate;
class NSTimeZone;

// A native set of calendar fields: a date in a calendar, or a span of time. An undefined field reads
// 2147483647, and 2147483647 sets a field undefined.
class NSDateComponents : public NSObject {
public:
    using NSObject::NSObject;
    NSDateComponents() = default;

    // Nil before 10.7.
    framework::Ref<NSCalendar> Calendar() const;
    void Calendar(const framework::Ref<NSCalendar>& calendar);
    framework::Ref<NSDate> DateComponent() const;
    framework::Ref<NSTimeZone> TimeZone() const;
    void TimeZone(const framework::Ref<NSTimeZone>& zone);  // nothing before 10.7

    int32_t Day() const;
    void Day(int32_t value);
    int32_t Era() const;
    void Era(int32_t value);
    int32_t Hour() const;
    void Hour(int32_t value);
    bool isLeapMonth() const;
    void isLeapMonth(bool value);
    int32_t Minute() const;
    void Minute(int32_t value);
    int32_t Month() const;
    void Month(int32_t value);
    int32_t Quarter() const;        // 0 before 10.6
    void Quarter(int32_t value);    // nothing before 10.7
    int32_t Second() const;
    void Second(int32_t value);
    int32_t Week() const;
    void Week(int32_t value);
    int32_t Weekday() const;
    void Weekday(int32_t value);
    int32_t WeekdayOrdinal() const;
    void WeekdayOrdinal(int32_t value);
    int32_t WeekOfMonth() const;    // 0 before 10.7
    void WeekOfMonth(int32_t value);  // nothing before 10.7
    int32_t WeekOfYear() const;     // 0 before 10.7
    void WeekOfYear(int32_t value);
    int32_t Year() const;
    void Year(int32_t value);
    int32_t YearForWeekOfYear() const;    // 0 before 10.7
    void YearForWeekOfYear(int32_t value);  // nothing before 10.7

    framework::String ClassName() const override { return "Cocoa.NSDateComponents"; }
};

}  // namespace Cocoa
