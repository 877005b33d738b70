/*
 * Turns dates into text and text into dates by sending messages to a native formatter. A
 * Constructor allocates and binds that formatter, and the instance methods then reach it through
 * id(). Settings are not copied into the wrapper: small helpers convert text, flags, enum numbers
 * and objects on their way to and from the native side. The static methods send to the class
 * instead and need no formatter. Selectors are plain strings, so a misspelt one compiles and fails
 * when it is sent.
 */
#include "wrappers/cocoa/datetime/NSDateFormatter.h"

#include "platform/objc/Send.h"
#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/datetime/NSCalendar.h"
#include "wrappers/cocoa/datetime/NSDate.h"
#include "wrappers/cocoa/datetime/NSLocale.h"
#include "wrappers/cocoa/datetime/NSTimeZone.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/SystemVersion.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
// Runs during static initialisation, with no caller: it gives the registry the native class name
// together with this wrapper type. The bool gives the call a place to run and is not read in the
// code below.
const bool registered = RegisterWrapper<NSDateFormatter>("NSDateFormatter");

objc::BOOL native(bool value) { return value ? 1 : 0; }
bool fromNative(objc::BOOL value) { return (value & 1) != 0; }

// Converts the native string before returning, so the text getters hand out a framework string and
// not the native one.
framework::String stringAnswer(objc::Id receiver, const char* getter) {
    return objc::toString(objc::send<objc::Id>(receiver, getter));
}

void sendString(objc::Id receiver, const char* setter, const framework::String& text) {
    // The named owner lives until the end of the scope, so the native text outlasts the send.
    // After that the formatter relies on its own hold on the text.
    objc::Owned nativeText = objc::toNSString(text);
    objc::send(receiver, setter, nativeText.get());
}

// The native style and behaviour numbers are NSUInteger wide.
NSDateFormatter::NSDateFormatterStyle style(objc::NSUInteger value) {
    // The enum has a fixed 32-bit underlying type, so a small number without an enumerator still
    // survives the cast and can be sent back unchanged.
    return static_cast<NSDateFormatter::NSDateFormatterStyle>(value);
}
NSDateFormatter::NSDateFormatterBehavior behavior(objc::NSUInteger value) {
    return static_cast<NSDateFormatter::NSDateFormatterBehavior>(value);
}
// Goes through uint32_t so that the sign is not extended: -1 becomes 4294967295, where a direct
// cast to a 64-bit NSUInteger would give 18446744073709551615. The listed styles and behaviours
// are not negative and arrive as they are, 4 as 4.
objc::NSUInteger wide(int32_t value) { return static_cast<objc::NSUInteger>(static_cast<uint32_t>(value)); }
}  // namespace

objc::ClassRef NSDateFormatter::ClassRef() {
    // Looked up on the first call and kept for the life of the process, so later class-level sends
    // skip the search by name.
    static const objc::ClassRef cls = NSClassFromString("NSDateFormatter");
    return cls;
}

// The shared path of the getters that answer an object. The template is defined here and not in
// the header, so its uses have to stay in this file, with the header of the Wrapper type included
// above.
template <typename Wrapper>
framework::Ref<Wrapper> NSDateFormatter::objectProperty(const char* getter) const {
    return WrapUnowned<Wrapper>(objc::send<objc::Id>(id(), getter));
}

// Takes the base pointer so that calendars, dates, locales, zones and arrays share one path.
// Converting a derived pointer to it needs the full class, so the forward declarations in the
// header are not enough for the callers below.
void NSDateFormatter::setObjectProperty(const char* setter, const NSObject* value) {
    objc::send(id(), setter, NativeOf(value));
}

void NSDateFormatter::Constructor() {
    // What gets bound is the result of the initialiser, not of Allocate, since a Cocoa init may
    // answer a different object. An object made this way belongs to its maker, unlike the getters'
    // answers, so it does not go through WrapUnowned.
    NSObject::Constructor(Initialize(Allocate(framework::String("NSDateFormatter"))), true);
}

void NSDateFormatter::Constructor(const framework::String& format, bool allowNaturalLanguage) {
    objc::Owned nativeFormat = objc::toNSString(format);
    NSObject::Constructor(
        InitializeWith(Allocate(framework::String("NSDateFormatter")),
                       "initWithDateFormat:allowNaturalLanguage:", nativeFormat.get(), native(allowNaturalLanguage)),
        true);
}

framework::String NSDateFormatter::DateFormat() const { return stringAnswer(id(), "dateFormat"); }
void NSDateFormatter::DateFormat(const framework::String& format) { sendString(id(), "setDateFormat:", format); }

framework::Ref<NSDate> NSDateFormatter::DateValue(const framework::String& text) const {
    objc::Owned nativeText = objc::toNSString(text);
    // The wrapper is built before nativeText is let go, since locals are destroyed after the
    // return value is made.
    return WrapUnowned<NSDate>(objc::send<objc::Id>(id(), "dateFromString:", nativeText.get()));
}

framework::String NSDateFormatter::StringValue(const framework::Ref<NSDate>& date) const {
    objc::Id nativeDate = NativeOf(date.get());
    // The test is on the native pointer, after NativeOf, so an absent date ends here and
    // stringFromDate: is not sent nil.
    if (!nativeDate) return {};
    return objc::toString(objc::send<objc::Id>(id(), "stringFromDate:", nativeDate));
}

framework::String NSDateFormatter::LocalizedDateFormat(const framework::String& dateTemplate,
                                                       const framework::Ref<NSLocale>& locale) {
    // The answer is a pattern fit for DateFormat, with order and punctuation chosen by the locale:
    // the template MMMd gives MMM d for US English and d MMM for British English.
    objc::Owned nativeTemplate = objc::toNSString(dateTemplate);
    return objc::toString(objc::send<objc::Id>(ClassRef(), "dateFormatFromTemplate:options:locale:",
                                               nativeTemplate.get(), objc::NSUInteger{0}, NativeOf(locale.get())));
}

framework::String NSDateFormatter::LocalizedString(const framework::Ref<NSDate>& date, NSDateFormatterStyle dateStyle,
                                                   NSDateFormatterStyle timeStyle) {
    // An older system's class does not answer this selector and sending it would raise, so the
    // check comes before the send.
    if (!SystemVersion::IsAtLeast10_6()) return {};
    return objc::toString(objc::send<objc::Id>(ClassRef(), "localizedStringFromDate:dateStyle:timeStyle:",
                                               NativeOf(date.get()), wide(dateStyle), wide(timeStyle)));
}

NSDateFormatter::NSDateFormatterBehavior NSDateFormatter::DefaultFormatterBehavior() {
    return behavior(objc::send<objc::NSUInteger>(ClassRef(), "defaultFormatterBehavior"));
}

// Changes a setting of the class, so it is shared by the whole process and not tied to one
// wrapper.
void NSDateFormatter::DefaultFormatterBehavior(NSDateFormatterBehavior value) {
    objc::send(ClassRef(), "setDefaultFormatterBehavior:", wide(value));
}

bool NSDateFormatter::AllowsNaturalLanguage() const {
    return fromNative(objc::send<objc::BOOL>(id(), "allowsNaturalLanguage"));
}

framework::String NSDateFormatter::AMSymbol() const { return stringAnswer(id(), "AMSymbol"); }
void NSDateFormatter::AMSymbol(const framework::String& symbol) { sendString(id(), "setAMSymbol:", symbol); }

NSDateFormatter::NSDateFormatterStyle NSDateFormatter::DateStyle() const {
    return style(objc::send<objc::NSUInteger>(id(), "dateStyle"));
}
void NSDateFormatter::DateStyle(NSDateFormatterStyle value) { objc::send(id(), "setDateStyle:", wide(value)); }

bool NSDateFormatter::DoesRelativeDateFormatting() const {
    return fromNative(objc::send<objc::BOOL>(id(), "doesRelativeDateFormatting"));
}
void NSDateFormatter::DoesRelativeDateFormatting(bool relative) {
    // Before 10.6 the request is dropped without an error, so the formatter goes on writing plain
    // dates, not words such as today.
    if (SystemVersion::IsAtLeast10_6()) objc::send(id(), "setDoesRelativeDateFormatting:", native(relative));
}

NSDateFormatter::NSDateFormatterBehavior NSDateFormatter::FormatterBehavior() const {
    return behavior(objc::send<objc::NSUInteger>(id(), "formatterBehavior"));
}
void NSDateFormatter::FormatterBehavior(NSDateFormatterBehavior value) {
    objc::send(id(), "setFormatterBehavior:", wide(value));
}

// Cocoa names the getter isLenient but the setter setLenient:, so one selector cannot be formed
// from the other by adding set.
bool NSDateFormatter::Lenient() const { return fromNative(objc::send<objc::BOOL>(id(), "isLenient")); }
void NSDateFormatter::Lenient(bool lenient) { objc::send(id(), "setLenient:", native(lenient)); }

framework::String NSDateFormatter::PMSymbol() const { return stringAnswer(id(), "PMSymbol"); }
void NSDateFormatter::PMSymbol(const framework::String& symbol) { sendString(id(), "setPMSymbol:", symbol); }

NSDateFormatter::NSDateFormatterStyle NSDateFormatter::TimeStyle() const {
    return style(objc::send<objc::NSUInteger>(id(), "timeStyle"));
}
void NSDateFormatter::TimeStyle(NSDateFormatterStyle value) { objc::send(id(), "setTimeStyle:", wide(value)); }

// Two reads give two wrappers even when the native calendar is the same, so comparing the Refs by
// pointer says nothing about the calendars.
framework::Ref<NSCalendar> NSDateFormatter::Calendar() const { return objectProperty<NSCalendar>("calendar"); }
void NSDateFormatter::Calendar(const framework::Ref<NSCalendar>& value) {
    setObjectProperty("setCalendar:", value.get());
}
framework::Ref<NSDate> NSDateFormatter::DefaultDate() const { return objectProperty<NSDate>("defaultDate"); }
void NSDateFormatter::DefaultDate(const framework::Ref<NSDate>& value) {
    setObjectProperty("setDefaultDate:", value.get());
}
framework::Ref<NSDate> NSDateFormatter::GregorianStartDate() const {
    return objectProperty<NSDate>("gregorianStartDate");
}
void NSDateFormatter::GregorianStartDate(const framework::Ref<NSDate>& value) {
    setObjectProperty("setGregorianStartDate:", value.get());
}
framework::Ref<NSLocale> NSDateFormatter::Locale() const { return objectProperty<NSLocale>("locale"); }
void NSDateFormatter::Locale(const framework::Ref<NSLocale>& value) { setObjectProperty("setLocale:", value.get()); }
framework::Ref<NSTimeZone> NSDateFormatter::TimeZone() const { return objectProperty<NSTimeZone>("timeZone"); }
void NSDateFormatter::TimeZone(const framework::Ref<NSTimeZone>& value) {
    setObjectProperty("setTimeZone:", value.get());
}
// Start of the hundred-year window that places two-digit years when parsing: with 1 January 1950,
// 50 reads as 1950 and 49 as 2049.
framework::Ref<NSDate> NSDateFormatter::TwoDigitStartDate() const {
    return objectProperty<NSDate>("twoDigitStartDate");
}
void NSDateFormatter::TwoDigitStartDate(const framework::Ref<NSDate>& value) {
    setObjectProperty("setTwoDigitStartDate:", value.get());
}
// From here on the settings are lists of names whose position carries the meaning, so a
// replacement list has to keep the native order and length.
framework::Ref<NSArray> NSDateFormatter::EraSymbols() const { return objectProperty<NSArray>("eraSymbols"); }
void NSDateFormatter::EraSymbols(const framework::Ref<NSArray>& names) {
    setObjectProperty("setEraSymbols:", names.get());
}
framework::Ref<NSArray> NSDateFormatter::LongEraSymbols() const { return objectProperty<NSArray>("longEraSymbols"); }
void NSDateFormatter::LongEraSymbols(const framework::Ref<NSArray>& names) {
    setObjectProperty("setLongEraSymbols:", names.get());
}
framework::Ref<NSArray> NSDateFormatter::MonthSymbols() const { return objectProperty<NSArray>("monthSymbols"); }
void NSDateFormatter::MonthSymbols(const framework::Ref<NSArray>& names) {
    setObjectProperty("setMonthSymbols:", names.get());
}
framework::Ref<NSArray> NSDateFormatter::QuarterSymbols() const { return objectProperty<NSArray>("quarterSymbols"); }
void NSDateFormatter::QuarterSymbols(const framework::Ref<NSArray>& names) {
    setObjectProperty("setQuarterSymbols:", names.get());
}
framework::Ref<NSArray> NSDateFormatter::ShortMonthSymbols() const {
    return objectProperty<NSArray>("shortMonthSymbols");
}
void NSDateFormatter::ShortMonthSymbols(const framework::Ref<NSArray>& names) {
    setObjectProperty("setShortMonthSymbols:", names.get());
}
framework::Ref<NSArray> NSDateFormatter::ShortQuarterSymbols() const {
    return objectProperty<NSArray>("shortQuarterSymbols");
}
void NSDateFormatter::ShortQuarterSymbols(const framework::Ref<NSArray>& names) {
    setObjectProperty("setShortQuarterSymbols:", names.get());
}
// Standalone names are for a month written without a day beside it; languages such as Russian use
// a different word form there. They are separate settings from the plain short names.
framework::Ref<NSArray> NSDateFormatter::ShortStandaloneMonthSymbols() const {
    return objectProperty<NSArray>("shortStandaloneMonthSymbols");
}
void NSDateFormatter::ShortStandaloneMonthSymbols(const framework::Ref<NSArray>& names) {
    setObjectProperty("setShortStandaloneMonthSymbols:", names.get());
}
framework::Ref<NSArray> NSDateFormatter::ShortStandaloneQuarterSymbols() const {
    return objectProperty<NSArray>("shortStandaloneQuarterSymbols");
}
void NSDateFormatter::ShortStandaloneQuarterSymbols(const framework::Ref<NSArray>& names) {
    setObjectProperty("setShortStandaloneQuarterSymbols:", names.get());
}
framework::Ref<NSArray> NSDateFormatter::ShortStandaloneWeekdaySymbols() const {
    return objectProperty<NSArray>("shortStandaloneWeekdaySymbols");
}
void NSDateFormatter::ShortStandaloneWeekdaySymbols(const framework::Ref<NSArray>& names) {
    setObjectProperty("setShortStandaloneWeekdaySymbols:", names.get());
}
// Cocoa's weekday lists start with Sunday, so weekday 1 of NSDateComponents is the name at index
// 0.
framework::Ref<NSArray> NSDateFormatter::ShortWeekdaySymbols() const {
    return objectProperty<NSArray>("shortWeekdaySymbols");
}
void NSDateFormatter::ShortWeekdaySymbols(const framework::Ref<NSArray>& names) {
    setObjectProperty("setShortWeekdaySymbols:", names.get());
}
framework::Ref<NSArray> NSDateFormatter::StandaloneMonthSymbols() const {
    return objectProperty<NSArray>("standaloneMonthSymbols");
}
void NSDateFormatter::StandaloneMonthSymbols(const framework::Ref<NSArray>& names) {
    setObjectProperty("setStandaloneMonthSymbols:", names.get());
}
framework::Ref<NSArray> NSDateFormatter::StandaloneQuarterSymbols() const {
    return objectProperty<NSArray>("standaloneQuarterSymbols");
}
void NSDateFormatter::StandaloneQuarterSymbols(const framework::Ref<NSArray>& names) {
    setObjectProperty("setStandaloneQuarterSymbols:", names.get());
}
framework::Ref<NSArray> NSDateFormatter::StandaloneWeekdaySymbols() const {
    return objectProperty<NSArray>("standaloneWeekdaySymbols");
}
void NSDateFormatter::StandaloneWeekdaySymbols(const framework::Ref<NSArray>& names) {
    setObjectProperty("setStandaloneWeekdaySymbols:", names.get());
}
// Names this short can repeat: in English, January, June and July all give J. Look a month up by
// its index, not by searching for its name.
framework::Ref<NSArray> NSDateFormatter::VeryShortMonthSymbols() const {
    return objectProperty<NSArray>("veryShortMonthSymbols");
}
void NSDateFormatter::VeryShortMonthSymbols(const framework::Ref<NSArray>& names) {
    setObjectProperty("setVeryShortMonthSymbols:", names.get());
}
framework::Ref<NSArray> NSDateFormatter::VeryShortStandaloneMonthSymbols() const {
    return objectProperty<NSArray>("veryShortStandaloneMonthSymbols");
}
void NSDateFormatter::VeryShortStandaloneMonthSymbols(const framework::Ref<NSArray>& names) {
    setObjectProperty("setVeryShortStandaloneMonthSymbols:", names.get());
}
framework::Ref<NSArray> NSDateFormatter::VeryShortStandaloneWeekdaySymbols() const {
    return objectProperty<NSArray>("veryShortStandaloneWeekdaySymbols");
}
void NSDateFormatter::VeryShortStandaloneWeekdaySymbols(const framework::Ref<NSArray>& names) {
    setObjectProperty("setVeryShortStandaloneWeekdaySymbols:", names.get());
}
framework::Ref<NSArray> NSDateFormatter::VeryShortWeekdaySymbols() const {
    return objectProperty<NSArray>("veryShortWeekdaySymbols");
}
void NSDateFormatter::VeryShortWeekdaySymbols(const framework::Ref<NSArray>& names) {
    setObjectProperty("setVeryShortWeekdaySymbols:", names.get());
}
// Getter and setter selectors are separate strings; a new pair copied from this one needs both
// changed, or it compiles and reads or writes the wrong list.
framework::Ref<NSArray> NSDateFormatter::WeekdaySymbols() const { return objectProperty<NSArray>("weekdaySymbols"); }
void NSDateFormatter::WeekdaySymbols(const framework::Ref<NSArray>& names) {
    setObjectProperty("setWeekdaySymbols:", names.get());
}

}  // namespace Cocoa
