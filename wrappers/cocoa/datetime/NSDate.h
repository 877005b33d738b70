#pragma once
#include "platform/framework/Date.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSDictionary;
class NSLocale;
class NSTimeZone;

// A native date: one instant, the date type of the whole library. It converts to and from the
// framework's Date by the seconds since 1970-01-01 00:00:00 GMT.
class NSDate : public NSObject {
public:
    using NSObject::NSObject;
    NSDate() = default;  // holds nothing until a Constructor binds a date
    // The same instant as the framework date; NilObjectException for nil, before anything is sent.
    explicit NSDate(const framework::Ref<framework::Date>& date) { NSDate::Constructor(date); }
    explicit NSDate(double secondsFromNow) { NSDate::Constructor(secondsFromNow); }
    NSDate(double seconds, const framework::Ref<NSDate>& since) { NSDate::Constructor(seconds, since); }

    using NSObject::Constructor;
    virtual void Constructor();  // the current instant
    virtual void Constructor(const framework::Ref<framework::Date>& date);
    virtual void Constructor(double secondsFromNow);
    virtual void Constructor(double seconds, const framework::Ref<NSDate>& since);

    // Nil before 10.6.
    virtual framework::Ref<NSDate> AddTimeInterval(double seconds) const;
    virtual NSComparisonResult Compare(const framework::Ref<NSDate>& other) const;
    virtual framework::String Description(const framework::Ref<NSLocale>& locale) const;
    virtual framework::String Description(const framework::String& format, const framework::Ref<NSTimeZone>& zone,
                                          const framework::Ref<NSDictionary>& locale) const;
    using NSObject::Description;
    // The receiver itself when the platform answers its own date, else the argument as it was passed.
    virtual framework::Ref<NSDate> Earlier(const framework::Ref<NSDate>& other);
    virtual framework::Ref<NSDate> later(const framework::Ref<NSDate>& other);
    virtual bool IsEqual(const framework::Ref<NSDate>& other) const;

    // A new framework Date in the offset a new Date gets, whatever zone the instant was made in.
    virtual framework::Ref<framework::Date> Operator_ConvertDate() const;
    using NSObject::Operator_Convert;
    virtual void Operator_Convert(const framework::Ref<framework::Date>& date);

    virtual double TimeInterval() const;  // from now to this date
    virtual double TimeInterval(const framework::Ref<NSDate>& other) const;  // from the other to this date
    virtual double TimeIntervalSince1970() const;
    virtual double TimeIntervalSinceReference() const;
    framework::Variant VariantValue() const override;  // the framework Date

    // A new wrapper on each call. DateSince is nil before 10.6.
    static framework::Ref<NSDate> DateSince(double seconds, const framework::Ref<NSDate>& since);
    static framework::Ref<NSDate> DateSince1970(double seconds);
    static framework::Ref<NSDate> DateSinceNow(double seconds);
    static framework::Ref<NSDate> DateSinceReference(double seconds);
    static framework::Ref<NSDate> DistantFuture();
    static framework::Ref<NSDate> DistantPast();
    static framework::Ref<NSDate> Now();

    static objc::ClassRef ClassRef();

    framework::String ClassName() const override { return "Cocoa.NSDate"; }
};

}  // namespace Cocoa
