#pragma once
#include <cstdint>
#include <vector>

#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSDictionary;

// A native locale. The class answers the user's and the system's locales, the platform's lists of
// codes, the conversions of locale identifiers, and the texts of the locale keys and calendar names.
class NSLocale : public NSObject {
public:
    // The platform's language-direction numbers, passed on unchanged.
    enum NSLocaleLanguageDirection : uint32_t {
        NSLocaleLanguageDirectionUnknown = 0,
        NSLocaleLanguageDirectionLeftToRight = 1,
        NSLocaleLanguageDirectionRightToLeft = 2,
        NSLocaleLanguageDirectionTopToBottom = 3,
        NSLocaleLanguageDirectionBottomToTop = 4,
    };

    using NSObject::NSObject;
    NSLocale() = default;
    // The locale of the identifier; a wrapper of nothing when the platform makes none.
    explicit NSLocale(const framework::String& identifier) { NSLocale::Constructor(identifier); }

    using NSObject::Constructor;
    virtual void Constructor(const framework::String& identifier);

    // The display name of a value of a locale key; the value is the raw native object, not retained.
    virtual framework::String DisplayName(const framework::String& key, objc::Id value) const;
    virtual framework::String LocaleIdentifier() const;
    // The raw native value of a locale key, neither retained nor wrapped; nil when there is none.
    virtual objc::Id LocaleObject(const framework::String& key) const;

    // A new wrapper on each call; nil when the platform answers none.
    static framework::Ref<NSLocale> AutoupdatingCurrentLocale();
    static framework::Ref<NSLocale> CurrentLocale();
    static framework::Ref<NSLocale> SystemLocale();
    static framework::Ref<NSDictionary> Components(const framework::String& identifier);

    // One string per native element, in the platform's order; empty, never nil, when it answers none.
    static std::vector<framework::String> AvailableLocaleIdentifiers();
    static std::vector<framework::String> CommonISOCurrencyCodes();
    static std::vector<framework::String> ISOCountryCodes();
    static std::vector<framework::String> ISOCurrencyCodes();
    static std::vector<framework::String> ISOLanguageCodes();
    static std::vector<framework::String> PreferredLanguages();

    static framework::String CanonicalLocaleIdentifier(const framework::String& identifier);
    static NSLocaleLanguageDirection CharacterDirection(const framework::String& language);
    static NSLocaleLanguageDirection LineDirection(const framework::String& language);
    static framework::String LocaleID(const framework::Ref<NSDictionary>& components);
    static framework::String LocaleIDFromWindowsLocaleCode(uint32_t code);
    static uint32_t WindowsLocaleCodeFromLocaleID(const framework::String& identifier);

    // The texts of the platform's constants, looked up anew on each call; empty where it has none.
    static framework::String NSBuddhistCalendar();
    static framework::String NSChineseCalendar();
    static framework::String NSGregorianCalendar();
    static framework::String NSHebrewCalendar();
    static framework::String NSIndianCalendar();
    static framework::String NSIslamicCalendar();
    static framework::String NSIslamicCivilCalendar();
    static framework::String NSISO8601Calendar();
    static framework::String NSJapaneseCalendar();
    static framework::String NSPersianCalendar();
    static framework::String NSRepublicOfChinaCalendar();
    static framework::String NSLocaleAlternateQuotationBeginDelimiterKey();
    static framework::String NSLocaleAlternateQuotationEndDelimiterKey();
    static framework::String NSLocaleCalendar();
    static framework::String NSLocaleCollationIdentifier();
    static framework::String NSLocaleCollatorIdentifier();
    static framework::String NSLocaleCountryCode();
    static framework::String NSLocaleCurrencyCode();
    static framework::String NSLocaleCurrencySymbol();
    static framework::String NSLocaleDecimalSeparator();
    static framework::String NSLocaleExemplarCharacterSet();
    static framework::String NSLocaleGroupingSeparator();
    static framework::String NSLocaleIdentifier();
    static framework::String NSLocaleLanguageCode();
    static framework::String NSLocaleMeasurementSystem();
    static framework::String NSLocaleQuotationBeginDelimiterKey();
    static framework::String NSLocaleQuotationEndDelimiterKey();
    static framework::String NSLocaleScriptCode();
    static framework::String NSLocaleUsesMetricSystem();
    static framework::String NSLocaleVariantCode();

    framework::String ClassName() const override { return "Cocoa.NSLocale"; }

private:
    static objc::ClassRef ClassRef();
};

}  // namespace Cocoa
