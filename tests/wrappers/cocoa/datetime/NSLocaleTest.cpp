/*
 * Checks the locale wrapper: making locales from identifiers, converting identifiers to and from
 * their parts, and reading keys, display names and platform lists. Most of the work goes through
 * static members that take and return framework strings. Where a call wants a Cocoa object
 * instead, the test makes an NSString and keeps it in an owning holder for as long as its raw
 * pointer is in use. Lists and constants that vary with platform data are checked for membership
 * or presence, not for exact content.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/framework/NSStringBridge.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/datetime/NSLocale.h"

using Cocoa::NSLocale;
using framework::New;
using framework::String;

namespace {

// A linear search by string equality; an empty list simply answers false.
bool contains(const std::vector<String>& list, const String& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

TEST(NSLocale, MadeFromAnIdentifierAndAskedForIt) {
    EXPECT_EQ(New<NSLocale>(String("en_US"))->LocaleIdentifier(), "en_US");
    // A wrapper made without arguments holds no locale and reads as an empty identifier.
    EXPECT_TRUE(New<NSLocale>()->LocaleIdentifier().IsEmpty());

    auto first = NSLocale::CurrentLocale(), second = NSLocale::CurrentLocale();
    ASSERT_NE(first, nullptr);
    // CurrentLocale makes a new wrapper per call, so the references differ while the comparison
    // below finds equal locales.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Operator_Compare(second.get()), 0);
    ASSERT_NE(NSLocale::SystemLocale(), nullptr);
    ASSERT_NE(NSLocale::AutoupdatingCurrentLocale(), nullptr);
}

TEST(NSLocale, ConvertsIdentifiers) {
    // The hyphen becomes an underscore and the region is put in capitals; an identifier already in
    // that form, as on the next line, stays as it is.
    EXPECT_EQ(NSLocale::CanonicalLocaleIdentifier("en-us"), "en_US");
    EXPECT_EQ(NSLocale::CanonicalLocaleIdentifier("fr_FR"), "fr_FR");
    auto components = NSLocale::Components("en_US");
    ASSERT_NE(components, nullptr);
    // The two parts are the language and the country, read one by one below.
    EXPECT_EQ(components->Count(), 2);
    // The dictionary is asked with Cocoa strings as keys. The holders own them and must outlive
    // the lookups, which receive only raw pointers.
    objc::Owned language = objc::toNSString(NSLocale::NSLocaleLanguageCode());
    objc::Owned country = objc::toNSString(NSLocale::NSLocaleCountryCode());
    EXPECT_EQ(objc::toString(components->Value(language.get())), "en");
    EXPECT_EQ(objc::toString(components->Value(country.get())), "US");
    // This is the way back: the same dictionary of parts gives the identifier it came from.
    EXPECT_EQ(NSLocale::LocaleID(components), "en_US");
    // 1033 is the Windows code for US English, and the next line turns it back into the same
    // identifier.
    EXPECT_EQ(NSLocale::WindowsLocaleCodeFromLocaleID("en_US"), 1033u);
    EXPECT_EQ(NSLocale::LocaleIDFromWindowsLocaleCode(1033), "en_US");
    // Arabic runs from right to left and English from left to right, so a fixed answer would fail
    // one of the two.
    EXPECT_EQ(NSLocale::CharacterDirection("ar"), NSLocale::NSLocaleLanguageDirectionRightToLeft);
    EXPECT_EQ(NSLocale::CharacterDirection("en"), NSLocale::NSLocaleLanguageDirectionLeftToRight);
    EXPECT_EQ(NSLocale::LineDirection("en"), NSLocale::NSLocaleLanguageDirectionTopToBottom);
}

// Identifiers longer than ICU's usual buffer keep their canonical form, and one that ICU cannot read answers
// as it is: either stays readable after the caller has let its own string go.
TEST(NSLocale, CanonicalIdentifiersOfAnyLengthAndForm) {
    // Each case pairs an input with its expected canonical form. An input that must come back
    // unchanged is written twice.
    struct Case { std::string in, out; };
    // With the suffix "-us" this base makes 163 characters, and the end of the text must still be
    // rewritten to "_US".
    const std::string many(160, 'a');
    // The cases mix long inputs, a keyword without a name (a@=b), and a short ordinary one. A
    // failure prints the length of the input, which is easier to read than 160 equal letters.
    for (const Case& c : {Case{many, many}, Case{std::string(157, 'a'), std::string(157, 'a')},
                          Case{many + "-us", many + "_US"}, Case{"a@=b", "a@=b"}, Case{"en-us", "en_US"}})
        EXPECT_EQ(NSLocale::CanonicalLocaleIdentifier(String(c.in.c_str())), String(c.out.c_str())) << c.in.size();
}

TEST(NSLocale, AnswersItsKeysAndThePlatformLists) {
    auto locale = New<NSLocale>(String("fr_FR"));
    EXPECT_EQ(objc::toString(locale->LocaleObject(NSLocale::NSLocaleCountryCode())), "FR");
    // An unknown key answers null and does not throw.
    EXPECT_EQ(locale->LocaleObject("no such key"), nullptr);
    // The holder keeps the code alive while DisplayName uses its pointer.
    objc::Owned code = objc::toNSString("de");
    // The name comes in the language of the locale that is asked, so a French locale calls German
    // "allemand".
    EXPECT_EQ(locale->DisplayName(NSLocale::NSLocaleLanguageCode(), code.get()), "allemand");
    // The lists grow and shrink with the platform's data, so each is asked for one well-known
    // entry and not for its size.
    EXPECT_TRUE(contains(NSLocale::ISOCountryCodes(), "FR"));
    EXPECT_TRUE(contains(NSLocale::ISOLanguageCodes(), "fr"));
    EXPECT_TRUE(contains(NSLocale::ISOCurrencyCodes(), "EUR"));
    EXPECT_TRUE(contains(NSLocale::CommonISOCurrencyCodes(), "EUR"));
    EXPECT_TRUE(contains(NSLocale::AvailableLocaleIdentifiers(), "fr_FR"));
    EXPECT_FALSE(NSLocale::PreferredLanguages().empty());
}

TEST(NSLocale, TheConstantsReadTheirTexts) {
    EXPECT_EQ(NSLocale::NSGregorianCalendar(), "gregorian");
    EXPECT_EQ(NSLocale::NSJapaneseCalendar(), "japanese");
    // The loop walks over pointers to static functions of one type, and a constant that reads as
    // empty text fails. A constant added to the wrapper has to be added here as well, since
    // nothing collects them automatically.
    for (auto constant : {&NSLocale::NSBuddhistCalendar,
                          &NSLocale::NSChineseCalendar,
                          &NSLocale::NSHebrewCalendar,
                          &NSLocale::NSIndianCalendar,
                          &NSLocale::NSIslamicCalendar,
                          &NSLocale::NSIslamicCivilCalendar,
                          &NSLocale::NSPersianCalendar,
                          &NSLocale::NSRepublicOfChinaCalendar,
                          &NSLocale::NSLocaleAlternateQuotationBeginDelimiterKey,
                          &NSLocale::NSLocaleAlternateQuotationEndDelimiterKey,
                          &NSLocale::NSLocaleCalendar,
                          &NSLocale::NSLocaleCollationIdentifier,
                          &NSLocale::NSLocaleCollatorIdentifier,
                          &NSLocale::NSLocaleCountryCode,
                          &NSLocale::NSLocaleCurrencyCode,
                          &NSLocale::NSLocaleCurrencySymbol,
                          &NSLocale::NSLocaleDecimalSeparator,
                          &NSLocale::NSLocaleExemplarCharacterSet,
                          &NSLocale::NSLocaleGroupingSeparator,
                          &NSLocale::NSLocaleLanguageCode,
                          &NSLocale::NSLocaleMeasurementSystem,
                          &NSLocale::NSLocaleQuotationBeginDelimiterKey,
                          &NSLocale::NSLocaleQuotationEndDelimiterKey,
                          &NSLocale::NSLocaleScriptCode,
                          &NSLocale::NSLocaleUsesMetricSystem,
                          &NSLocale::NSLocaleVariantCode})
        EXPECT_FALSE(constant().IsEmpty());
}

TEST(NSLocale, OwnershipIsBalanced) {
    // A locale needs an identifier, so the maker sends alloc and the initialiser itself. The
    // wrapper then receives an object with one reference to take over.
    ownership::ExpectBalanced({{"NSLocale",
                                [] {
                                    // The name is released when the lambda returns, after the
                                    // initialiser has used it.
                                    objc::Owned name = objc::toNSString("en_GB");
                                    return objc::send<objc::Id>(ownership::made("NSLocale", "alloc"),
                                                                "initWithLocaleIdentifier:", name.get());
                                },
                                ownership::wrapAs<NSLocale>()}});
    std::vector<std::pair<const char*, framework::Ref<Cocoa::NSObject>>> made = {
        {"constructor", New<NSLocale>(String("de_DE"))}};
    // Here the wrapper's own constructor makes the locale, so this checks the other path by which
    // a wrapper comes to own an object.
    ownership::ExpectEachHoldsOne(made);
}

}  // namespace
