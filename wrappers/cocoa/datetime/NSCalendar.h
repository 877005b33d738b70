#pragma once
#include <cstdint>

#include "wrappers/core/NSObject.h"
#include "wrappers/core/NSRange.h"

namespace Cocoa {

class NSDate;
class NSDateComponents;
class NSLocale;
class NSTimeZone;

// A native calendar: a calendar system with its first weekday, first-week length, locale and zone.
// Units are the platform's calendar-unit bits, passed unchanged; ranges answer "not found" as 2147483647.
class NSCalendar : public NSObject {
public:
    using NSObject::NSObject;
    NSCalendar() = default;
    // The calendar of the identifier; a wrapper of nothing when the platform knows no such calendar.
    explicit NSCalendar(const framework::String& identifier) { NSCalendar::Constructor(identifier); }

    using NSObject::Constructor;
    virtual void Constructor(const framework::String& identifier);

    virtual framework::Ref<NSDateComponents> Components(uint32_t units, const framework::Ref<NSDate>& date) const;
    // The span between two dates.
    virtual framework::Ref<NSDateComponents> Components(uint32_t units, const framework::Ref<NSDate>& from,
                                                        const framework::Ref<NSDate>& to) const;
    virtual framework::Ref<NSDate> DateByAddingComponents(const framework::Ref<NSDateComponents>& span,
                                                          const framework::Ref<NSDate>& date, uint32_t options) const;
    // Nil for absent fields, without a send: the platform never returns from that message.
    virtual framework::Ref<NSDate> DateFromComponents(const framework::Ref<NSDateComponents>& fields) const;
    virtual NSRange MaximumRangeOfUnit(uint32_t unit) const;
    virtual NSRange MinimumRangeOfUnit(uint32_t unit) const;
    virtual uint32_t OrdinalityOfUnit(uint32_t smaller, uint32_t larger, const framework::Ref<NSDate>& date) const;
    virtual NSRange RangeOfUnit(uint32_t smaller, uint32_t larger, const framework::Ref<NSDate>& date) const;

    uint32_t FirstWeekday() const;
    void FirstWeekday(uint32_t weekday);
    framework::String Identifier() const;
    framework::Ref<NSLocale> Locale() const;
    void Locale(const framework::Ref<NSLocale>& locale);
    uint32_t MinimumDaysInFirstWeek() const;
    void MinimumDaysInFirstWeek(uint32_t days);
    framework::Ref<NSTimeZone> TimeZone() const;
    void TimeZone(const framework::Ref<NSTimeZone>& zone);

    // A new wrapper on each call.
    static framework::Ref<NSCalendar> AutoupdatingCurrentCalendar();
    static framework::Ref<NSCalendar> CurrentCalendar();

    static objc::ClassRef ClassRef();

    framework::String ClassName() const override { return "Cocoa.NSCalendar"; }
};

}  // namespace Cocoa
