#pragma once
#include <cstdint>
#include <vector>

#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSDate;
class NSDictionary;
class NSLocale;

// A native time zone. The class makes zones by name or abbreviation and answers the local, system and
// default zones, the known zone names, the abbreviation dictionary and the version of the zone data.
class NSTimeZone : public NSObject {
public:
    // The platform's name styles, passed on unchanged.
    enum NSTimeZoneNameStyle : int32_t {
        NSTimeZoneNameStyleStandard = 0,
        NSTimeZoneNameStyleShortStandard = 1,
        NSTimeZoneNameStyleDaylightSaving = 2,
        NSTimeZoneNameStyleShortDaylightSaving = 3,
        NSTimeZoneNameStyleGeneric = 4,
        NSTimeZoneNameStyleShortGeneric = 5,
    };

    using NSObject::NSObject;
    NSTimeZone() = default;
    // The zone of the name; a wrapper of nothing when the platform knows no such zone.
    explicit NSTimeZone(const framework::String& name) { NSTimeZone::Constructor(name); }

    using NSObject::Constructor;
    virtual void Constructor(const framework::String& name);

    // An absent date answers the empty value without a send.
    virtual framework::String AbbreviationForDate(const framework::Ref<NSDate>& date) const;
    virtual double DSTOffsetForDate(const framework::Ref<NSDate>& date) const;
    virtual bool IsDSTForDate(const framework::Ref<NSDate>& date) const;
    // An absent argument is passed as nil.
    virtual bool IsEqual(const framework::Ref<NSTimeZone>& other) const;
    virtual framework::String LocalizedName(NSTimeZoneNameStyle style, const framework::Ref<NSLocale>& locale) const;
    // Always a wrapper, one of nothing when the zone has no further transition.
    virtual framework::Ref<NSDate> NextDSTTransition() const;
    // Nil when the zone has no transition after the date.
    virtual framework::Ref<NSDate> NextDSTTransition(const framework::Ref<NSDate>& after) const;
    virtual int32_t SecondsFromGMTForDate(const framework::Ref<NSDate>& date) const;

    // For the current moment.
    framework::String Abbreviation() const;
    double DSTOffset() const;
    bool IsDST() const;
    framework::String Name() const;
    int32_t SecondsFromGMT() const;

    // A new wrapper on each call; nil when the platform answers none.
    static framework::Ref<NSTimeZone> CreateFromAbbreviation(const framework::String& abbreviation);
    static framework::Ref<NSTimeZone> CreateFromName(const framework::String& name);
    static framework::Ref<NSTimeZone> LocalTimeZone();
    static framework::Ref<NSTimeZone> SystemTimeZone();
    static framework::Ref<NSTimeZone> DefaultTimeZone();
    static void DefaultTimeZone(const framework::Ref<NSTimeZone>& zone);  // nil is sent for an absent zone
    // Asks the platform to forget its system zone; answers nil whatever it does.
    static framework::Ref<NSTimeZone> ResetSystemTimeZone();
    static std::vector<framework::String> KnownTimeZoneNames();
    static framework::Ref<NSDictionary> AbbreviationDictionary();
    static void AbbreviationDictionary(const framework::Ref<NSDictionary>& abbreviations);
    static framework::String DataVersion();

    framework::String ClassName() const override { return "Cocoa.NSTimeZone"; }

private:
    static objc::ClassRef ClassRef();
    static framework::Ref<NSTimeZone> DefaultTimeZone_();
    // Sends nothing for an absent zone.
    static void DefaultTimeZone_(const framework::Ref<NSTimeZone>& zone);
};

}  // namespace Cocoa
