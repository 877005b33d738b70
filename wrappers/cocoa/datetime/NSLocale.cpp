/*
 * Answers questions about locales: how a language or region names things, which codes exist, and
 * how identifiers split and join. Instance methods send to the bound locale; the static questions
 * go to the NSLocale class held by ClassRef. Text arguments are held as native strings until the
 * answer has been read, and native arrays come back as vectors of framework strings. The functions
 * at the end fetch named Cocoa constants that serve as keys or values for the other methods.
 */
#include "wrappers/cocoa/datetime/NSLocale.h"

#include <functional>

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/Frameworks.h"

namespace Cocoa {

namespace {

std::vector<framework::String> stringsOf(objc::Id nativeArray) {
    // A null native array wraps to a null Ref, which becomes an empty vector, so callers cannot
    // tell a missing list from an empty one.
    auto array = WrapUnowned<NSArray>(nativeArray);
    return array ? array->Operator_ConvertStrings() : std::vector<framework::String>{};
}

// The class's answer about the text, read while the native text is still held: an answer may be the
// argument itself.
template <typename R, typename Read = std::identity>
auto answerFor(objc::ClassRef cls, const char* selector, const framework::String& text, Read read = {}) {
    objc::Owned native = objc::toNSString(text);
    // std::identity hands back a reference to the value that send returned, a temporary that ends
    // with this statement. The plain auto return type copies the value out; decltype(auto) would
    // leave callers with a dangling reference.
    return read(objc::send<R>(cls, selector, native.get()));
}

NSLocale::NSLocaleLanguageDirection direction(objc::NSUInteger native) {
    // A cast without a table, so the enum has to keep Cocoa's own numbers.
    return static_cast<NSLocale::NSLocaleLanguageDirection>(native);
}

}  // namespace

objc::ClassRef NSLocale::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSLocale");
    return cls;
}

void NSLocale::Constructor(const framework::String& identifier) {
    objc::Owned native = objc::toNSString(identifier);
    objc::Id allocated = Allocate(framework::String("NSLocale"));
    NSObject::Constructor(InitializeWith(allocated, "initWithLocaleIdentifier:", native.get()), true);
}

// The key says what kind of thing the value is. With the NSLocaleIdentifier key and the native
// string fr_FR, a US English locale answers French (France).
framework::String NSLocale::DisplayName(const framework::String& key, objc::Id value) const {
    objc::Owned nativeKey = objc::toNSString(key);
    return objc::toString(objc::send<objc::Id>(id(), "displayNameForKey:value:", nativeKey.get(), value));
}

framework::String NSLocale::LocaleIdentifier() const {
    return objc::toString(objc::send<objc::Id>(id(), "localeIdentifier"));
}

// Answers the native object unwrapped, because its class depends on the key: a string for
// NSLocaleDecimalSeparator, a number for NSLocaleUsesMetricSystem, a calendar for
// NSLocaleCalendar. No hold on it is added here, so a caller that keeps it has to retain it.
objc::Id NSLocale::LocaleObject(const framework::String& key) const {
    objc::Owned nativeKey = objc::toNSString(key);
    return objc::send<objc::Id>(id(), "objectForKey:", nativeKey.get());
}

// This locale follows later changes to the user's settings, while the one from CurrentLocale keeps
// the settings it was made with.
framework::Ref<NSLocale> NSLocale::AutoupdatingCurrentLocale() {
    return WrapUnowned<NSLocale>(objc::send<objc::Id>(ClassRef(), "autoupdatingCurrentLocale"));
}
framework::Ref<NSLocale> NSLocale::CurrentLocale() {
    return WrapUnowned<NSLocale>(objc::send<objc::Id>(ClassRef(), "currentLocale"));
}
framework::Ref<NSLocale> NSLocale::SystemLocale() {
    return WrapUnowned<NSLocale>(objc::send<objc::Id>(ClassRef(), "systemLocale"));
}

framework::Ref<NSDictionary> NSLocale::Components(const framework::String& identifier) {
    // WrapUnowned is passed as the reading step, so the wrapper is made before the text is let go.
    // For en_US the dictionary holds en under NSLocaleLanguageCode and US under
    // NSLocaleCountryCode.
    return answerFor<objc::Id>(ClassRef(), "componentsFromLocaleIdentifier:", identifier, WrapUnowned<NSDictionary>);
}

std::vector<framework::String> NSLocale::AvailableLocaleIdentifiers() {
    return stringsOf(objc::send<objc::Id>(ClassRef(), "availableLocaleIdentifiers"));
}
std::vector<framework::String> NSLocale::CommonISOCurrencyCodes() {
    return stringsOf(objc::send<objc::Id>(ClassRef(), "commonISOCurrencyCodes"));
}
std::vector<framework::String> NSLocale::ISOCountryCodes() {
    return stringsOf(objc::send<objc::Id>(ClassRef(), "ISOCountryCodes"));
}
std::vector<framework::String> NSLocale::ISOCurrencyCodes() {
    return stringsOf(objc::send<objc::Id>(ClassRef(), "ISOCurrencyCodes"));
}
std::vector<framework::String> NSLocale::ISOLanguageCodes() {
    return stringsOf(objc::send<objc::Id>(ClassRef(), "ISOLanguageCodes"));
}
// Cocoa lists these with the most preferred first, so the order carries meaning and sorting would
// lose it.
std::vector<framework::String> NSLocale::PreferredLanguages() {
    return stringsOf(objc::send<objc::Id>(ClassRef(), "preferredLanguages"));
}

framework::String NSLocale::CanonicalLocaleIdentifier(const framework::String& identifier) {
    // An identifier already in canonical form may come back as the argument itself, so the lambda
    // converts it inside answerFor; converting the result afterwards could read a released string.
    return answerFor<objc::Id>(ClassRef(), "canonicalLocaleIdentifierFromString:", identifier,
                               [](objc::Id canonical) { return objc::toString(canonical); });
}

NSLocale::NSLocaleLanguageDirection NSLocale::CharacterDirection(const framework::String& language) {
    return direction(answerFor<objc::NSUInteger>(ClassRef(), "characterDirectionForLanguage:", language));
}

NSLocale::NSLocaleLanguageDirection NSLocale::LineDirection(const framework::String& language) {
    return direction(answerFor<objc::NSUInteger>(ClassRef(), "lineDirectionForLanguage:", language));
}

// The reverse of Components: en under the language key and US under the country key give en_US.
framework::String NSLocale::LocaleID(const framework::Ref<NSDictionary>& components) {
    return objc::toString(
        objc::send<objc::Id>(ClassRef(), "localeIdentifierFromComponents:", NativeOf(components.get())));
}

framework::String NSLocale::LocaleIDFromWindowsLocaleCode(uint32_t code) {
    // The code goes out as a plain number, with no text to hold: 1033, the Windows code for US
    // English, gives en_US.
    return objc::toString(objc::send<objc::Id>(ClassRef(), "localeIdentifierFromWindowsLocaleCode:", code));
}

uint32_t NSLocale::WindowsLocaleCodeFromLocaleID(const framework::String& identifier) {
    return answerFor<uint32_t>(ClassRef(), "windowsLocaleCodeFromLocaleIdentifier:", identifier);
}

// The functions from here on pass a constant's symbol name, which has to match Cocoa's spelling.
// The string behind it can differ from the name: NSGregorianCalendar holds gregorian. Compare with
// these answers, not with the names.
framework::String NSLocale::NSBuddhistCalendar() { return StringConstant("NSBuddhistCalendar"); }
framework::String NSLocale::NSChineseCalendar() { return StringConstant("NSChineseCalendar"); }
framework::String NSLocale::NSGregorianCalendar() { return StringConstant("NSGregorianCalendar"); }
framework::String NSLocale::NSHebrewCalendar() { return StringConstant("NSHebrewCalendar"); }
framework::String NSLocale::NSIndianCalendar() { return StringConstant("NSIndianCalendar"); }
framework::String NSLocale::NSIslamicCalendar() { return StringConstant("NSIslamicCalendar"); }
framework::String NSLocale::NSIslamicCivilCalendar() { return StringConstant("NSIslamicCivilCalendar"); }
framework::String NSLocale::NSISO8601Calendar() { return StringConstant("NSISO8601Calendar"); }
framework::String NSLocale::NSJapaneseCalendar() { return StringConstant("NSJapaneseCalendar"); }
framework::String NSLocale::NSPersianCalendar() { return StringConstant("NSPersianCalendar"); }
framework::String NSLocale::NSRepublicOfChinaCalendar() { return StringConstant("NSRepublicOfChinaCalendar"); }
framework::String NSLocale::NSLocaleAlternateQuotationBeginDelimiterKey() {
    return StringConstant("NSLocaleAlternateQuotationBeginDelimiterKey");
}
framework::String NSLocale::NSLocaleAlternateQuotationEndDelimiterKey() {
    return StringConstant("NSLocaleAlternateQuotationEndDelimiterKey");
}
// A key for LocaleObject, unlike the calendar constants above, which are identifiers that name a
// calendar.
framework::String NSLocale::NSLocaleCalendar() { return StringConstant("NSLocaleCalendar"); }
framework::String NSLocale::NSLocaleCollationIdentifier() { return StringConstant("NSLocaleCollationIdentifier"); }
framework::String NSLocale::NSLocaleCollatorIdentifier() { return StringConstant("NSLocaleCollatorIdentifier"); }
framework::String NSLocale::NSLocaleCountryCode() { return StringConstant("NSLocaleCountryCode"); }
// For US English the value under this key is USD, and under the symbol key it is the dollar sign.
framework::String NSLocale::NSLocaleCurrencyCode() { return StringConstant("NSLocaleCurrencyCode"); }
framework::String NSLocale::NSLocaleCurrencySymbol() { return StringConstant("NSLocaleCurrencySymbol"); }
framework::String NSLocale::NSLocaleDecimalSeparator() { return StringConstant("NSLocaleDecimalSeparator"); }
framework::String NSLocale::NSLocaleExemplarCharacterSet() { return StringConstant("NSLocaleExemplarCharacterSet"); }
framework::String NSLocale::NSLocaleGroupingSeparator() { return StringConstant("NSLocaleGroupingSeparator"); }
framework::String NSLocale::NSLocaleIdentifier() { return StringConstant("NSLocaleIdentifier"); }
framework::String NSLocale::NSLocaleLanguageCode() { return StringConstant("NSLocaleLanguageCode"); }
framework::String NSLocale::NSLocaleMeasurementSystem() { return StringConstant("NSLocaleMeasurementSystem"); }
framework::String NSLocale::NSLocaleQuotationBeginDelimiterKey() {
    return StringConstant("NSLocaleQuotationBeginDelimiterKey");
}
framework::String NSLocale::NSLocaleQuotationEndDelimiterKey() {
    return StringConstant("NSLocaleQuotationEndDelimiterKey");
}
// The script is a further part of an identifier: zh-Hant_TW has Hant between the language zh and
// the country TW.
framework::String NSLocale::NSLocaleScriptCode() { return StringConstant("NSLocaleScriptCode"); }
framework::String NSLocale::NSLocaleUsesMetricSystem() { return StringConstant("NSLocaleUsesMetricSystem"); }
framework::String NSLocale::NSLocaleVariantCode() { return StringConstant("NSLocaleVariantCode"); }

}  // namespace Cocoa
