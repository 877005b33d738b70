/*
 * Lets callers format and parse dates through Cocoa's formatter while seeing framework strings and
 * Refs. A formatter is made by one of the Constructors, adjusted through pairs of overloads that
 * share a name, where the one with an argument sets, and then used through StringValue and
 * DateValue. Settings shape the conversions that follow them, so they come first. The static
 * methods work without an instance.
 */
#pragma once
#include <cstdint>

#include "wrappers/core/NSObject.h"

namespace Cocoa {

// Forward declarations are enough while these classes appear just as the argument of Ref in
// declarations; a caller that uses a returned object includes its header.
class NSArray;
class NSCalendar;
class NSDate;
class NSLocale;
class NSTimeZone;

// A native date formatter: dates to text and back, by a pattern or by styles, with its settings and
// its lists of era, month, weekday and quarter names. Every setting lives in the native formatter.
class NSDateFormatter : public NSObject {
public:
    // Cocoa's date-formatter numbers, passed on unchanged.
    enum NSDateFormatterStyle : int32_t {
        // Leaves out the part it is given for: as the time style, it makes a text that holds the
        // date alone.
        NSDateFormatterNoStyle = 0,
        NSDateFormatterShortStyle = 1,
        NSDateFormatterMediumStyle = 2,
        NSDateFormatterLongStyle = 3,
        NSDateFormatterFullStyle = 4,
    };
    enum NSDateFormatterBehavior : int32_t {
        // The behaviour numbers have gaps, so they cannot serve as an index or a loop range.
        NSDateFormatterBehaviorDefault = 0,
        NSDateFormatterBehavior10_0 = 1000,
        NSDateFormatterBehavior10_4 = 1040,
    };

    using NSObject::NSObject;
    NSDateFormatter() = default;  // holds nothing until a Constructor makes a formatter
    NSDateFormatter(const framework::String& format, bool allowNaturalLanguage) {
        // The qualified call names this class's own Constructor; a derived class's override cannot
        // run here, because the derived part does not exist yet.
        NSDateFormatter::Constructor(format, allowNaturalLanguage);
    }

    using NSObject::Constructor;
    // Binds a formatter with Cocoa's default settings. The using line above keeps the base class's
    // overloads visible, which these declarations would otherwise hide.
    virtual void Constructor();
    virtual void Constructor(const framework::String& format, bool allowNaturalLanguage);
    virtual framework::String DateFormat() const;
    // Takes a Unicode date pattern: yyyy-MM-dd writes 5 March 2012 as 2012-03-05.
    virtual void DateFormat(const framework::String& format);
    // Nil when the text does not parse.
    virtual framework::Ref<NSDate> DateValue(const framework::String& text) const;
    // The empty string for an absent date, without a send.
    virtual framework::String StringValue(const framework::Ref<NSDate>& date) const;

    // The pattern of a template in a locale (options 0).
    static framework::String LocalizedDateFormat(const framework::String& dateTemplate,
                                                 const framework::Ref<NSLocale>& locale);
    // Empty before 10.6.
    static framework::String LocalizedString(const framework::Ref<NSDate>& date, NSDateFormatterStyle dateStyle,
                                             NSDateFormatterStyle timeStyle);
    // Class-wide, unlike FormatterBehavior, which belongs to one formatter.
    static NSDateFormatterBehavior DefaultFormatterBehavior();
    static void DefaultFormatterBehavior(NSDateFormatterBehavior behavior);

    // Has no setter here: the flag is chosen when the formatter is made, by the Constructor that
    // takes a format.
    bool AllowsNaturalLanguage() const;
    framework::String AMSymbol() const;
    void AMSymbol(const framework::String& symbol);
    NSDateFormatterStyle DateStyle() const;
    void DateStyle(NSDateFormatterStyle style);
    bool DoesRelativeDateFormatting() const;
    void DoesRelativeDateFormatting(bool relative);  // nothing before 10.6
    NSDateFormatterBehavior FormatterBehavior() const;
    void FormatterBehavior(NSDateFormatterBehavior behavior);
    // A lenient formatter guesses at text that does not quite fit the pattern, so DateValue can
    // answer a date where a strict one answers nil.
    bool Lenient() const;
    void Lenient(bool lenient);
    framework::String PMSymbol() const;
    void PMSymbol(const framework::String& symbol);
    NSDateFormatterStyle TimeStyle() const;
    void TimeStyle(NSDateFormatterStyle style);

    // A new wrapper on each read; nil when the formatter answers none. An absent value sends nil.
    framework::Ref<NSCalendar> Calendar() const;
    void Calendar(const framework::Ref<NSCalendar>& value);
    framework::Ref<NSDate> DefaultDate() const;
    void DefaultDate(const framework::Ref<NSDate>& value);
    framework::Ref<NSDate> GregorianStartDate() const;
    void GregorianStartDate(const framework::Ref<NSDate>& value);
    framework::Ref<NSLocale> Locale() const;
    void Locale(const framework::Ref<NSLocale>& value);
    framework::Ref<NSTimeZone> TimeZone() const;
    void TimeZone(const framework::Ref<NSTimeZone>& value);
    framework::Ref<NSDate> TwoDigitStartDate() const;
    void TwoDigitStartDate(const framework::Ref<NSDate>& value);
    // The name lists below are replaced whole: to change one name, read the list, build a new
    // array with the change and set that.
    framework::Ref<NSArray> EraSymbols() const;
    void EraSymbols(const framework::Ref<NSArray>& names);
    framework::Ref<NSArray> LongEraSymbols() const;
    void LongEraSymbols(const framework::Ref<NSArray>& names);
    framework::Ref<NSArray> MonthSymbols() const;
    void MonthSymbols(const framework::Ref<NSArray>& names);
    framework::Ref<NSArray> QuarterSymbols() const;
    void QuarterSymbols(const framework::Ref<NSArray>& names);
    framework::Ref<NSArray> ShortMonthSymbols() const;
    void ShortMonthSymbols(const framework::Ref<NSArray>& names);
    framework::Ref<NSArray> ShortQuarterSymbols() const;
    void ShortQuarterSymbols(const framework::Ref<NSArray>& names);
    framework::Ref<NSArray> ShortStandaloneMonthSymbols() const;
    void ShortStandaloneMonthSymbols(const framework::Ref<NSArray>& names);
    framework::Ref<NSArray> ShortStandaloneQuarterSymbols() const;
    void ShortStandaloneQuarterSymbols(const framework::Ref<NSArray>& names);
    framework::Ref<NSArray> ShortStandaloneWeekdaySymbols() const;
    void ShortStandaloneWeekdaySymbols(const framework::Ref<NSArray>& names);
    framework::Ref<NSArray> ShortWeekdaySymbols() const;
    void ShortWeekdaySymbols(const framework::Ref<NSArray>& names);
    framework::Ref<NSArray> StandaloneMonthSymbols() const;
    void StandaloneMonthSymbols(const framework::Ref<NSArray>& names);
    framework::Ref<NSArray> StandaloneQuarterSymbols() const;
    void StandaloneQuarterSymbols(const framework::Ref<NSArray>& names);
    framework::Ref<NSArray> StandaloneWeekdaySymbols() const;
    void StandaloneWeekdaySymbols(const framework::Ref<NSArray>& names);
    framework::Ref<NSArray> VeryShortMonthSymbols() const;
    void VeryShortMonthSymbols(const framework::Ref<NSArray>& names);
    framework::Ref<NSArray> VeryShortStandaloneMonthSymbols() const;
    void VeryShortStandaloneMonthSymbols(const framework::Ref<NSArray>& names);
    framework::Ref<NSArray> VeryShortStandaloneWeekdaySymbols() const;
    void VeryShortStandaloneWeekdaySymbols(const framework::Ref<NSArray>& names);
    framework::Ref<NSArray> VeryShortWeekdaySymbols() const;
    void VeryShortWeekdaySymbols(const framework::Ref<NSArray>& names);
    framework::Ref<NSArray> WeekdaySymbols() const;
    void WeekdaySymbols(const framework::Ref<NSArray>& names);

    // The library's own name for the type; the native class is looked up as NSDateFormatter,
    // without the prefix.
    framework::String ClassName() const override { return "Cocoa.NSDateFormatter"; }

private:
    // The native class object, which receives the sends of the static methods.
    static objc::ClassRef ClassRef();
    // Declared here but defined in the source file, so it can be instantiated just there; being
    // private, it is not offered to other code.
    template <typename Wrapper>
    framework::Ref<Wrapper> objectProperty(const char* getter) const;
    void setObjectProperty(const char* setter, const NSObject* value);
};

}  // namespace Cocoa
