/*
 * Checks the user defaults wrapper by storing values through its typed setters and reading them
 * back through its getters. A setter and its getter share one name and differ in argument count:
 * `IntegerValue("i", 5)` stores, `IntegerValue("i")` reads. Tests reach the same standard defaults
 * object through one helper, so a key stored earlier in a process can still be there later. Two
 * tests go past that object to the disk: one passes values between two child processes, the other
 * writes the domain file by hand and then synchronizes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/harness/EveryLocale.h"
#include "tests/harness/TestFiles.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/collections/NSNumber.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/cocoa/system/NSUserDefaults.h"

using Cocoa::NSUserDefaults;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

Ref<NSUserDefaults> defaults() { return NSUserDefaults::StandardUserDefaults(); }

// The selector takes the object before the key, so the value goes first here. The new dictionary
// keeps its own hold on both strings, which is why the local owners may release theirs on return.
Ref<Cocoa::NSDictionary> oneEntry(const char* key, const char* value) {
    objc::Owned k = objc::toNSString(key), v = objc::toNSString(value);
    return New<Cocoa::NSDictionary>(
        objc::send<objc::Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:", v.get(), k.get()), false);
}

// A value stored as text is read as the string wrappers read it: held at the integer's ends, correctly
// rounded, whatever the process's LC_NUMERIC.
TEST(NSUserDefaults, NumbersFromTextHoldAtTheirEndsInEveryLocale) {
    testing_support::ExpectSameInEveryLocale([] {
        // Storing and reading both happen inside the callback, so both run under the locale being
        // tried.
        auto d = defaults();
        // A 32-bit integer ends at 2147483647 and -2147483648. 3000000000 must read as the upper
        // end, and -2147483649, one step too low, as the lower end, with no wrapping round.
        d->StringValue("big", "3000000000");
        d->StringValue("small", "-2147483649");
        // Nineteen digits are more than a double's 53 bits can hold. The nearest double is
        // 1234567890123456768, and the literal compared with below rounds to that same value.
        d->StringValue("real", "1234567890123456789");
        // A hundred thousand nines lie far beyond the largest double, about 1.8e308, so the double
        // and float readings are both expected to be infinite.
        d->StringValue("nines", std::string(100000, '9'));
        d->StringValue("signs", "--1");
        // Mismatches are gathered as text and returned, so the callback's result is empty when all
        // readings are right and otherwise names the ones that went wrong.
        std::ostringstream wrong;
        // Seventeen significant digits tell any two doubles apart, so a reading that is off by one
        // bit shows in the message.
        wrong.precision(17);
        if (d->IntegerValue("big") != 2147483647) wrong << "big " << d->IntegerValue("big") << "\n";
        // The lowest value is written as a subtraction because 2147483648 does not fit a 32-bit
        // int, and the minus sign applies only after the literal has its type.
        if (d->IntegerValue("small") != -2147483647 - 1) wrong << "small " << d->IntegerValue("small") << "\n";
        if (d->DoubleValue("real") != 1234567890123456789.0) wrong << "real " << d->DoubleValue("real") << "\n";
        if (d->DoubleValue("nines") != HUGE_VAL) wrong << "nines " << d->DoubleValue("nines") << "\n";
        if (d->FloatValue("nines") != HUGE_VALF) wrong << "nines as float " << d->FloatValue("nines") << "\n";
        if (d->BooleanValue("signs")) wrong << "--1 is true\n";
        return wrong.str();
    });
}

// Everything is stored first, then synchronized, then read, so the checks also show that no key
// disturbed another and that synchronizing dropped nothing.
TEST(NSUserDefaults, TypedValuesRoundTripAndSurviveASynchronize) {
    auto d = defaults();
    d->BooleanValue("b", true);
    d->IntegerValue("i", -2147483647 - 1);
    d->DoubleValue("d", 2.5);
    d->FloatValue("f", 1.25f);
    d->StringValue("s", "caf\xC3\xA9");
    d->ArrayValue("a", New<Cocoa::NSArray>(std::vector<String>{"x", "y"}));
    d->DataValue("data", Cocoa::NSData::CreateWithString("bytes"));
    d->DictionaryValue("dict", oneEntry("k", "v"));
    d->URLValue("u", New<Cocoa::NSURL>(String("https://example.com/p")));
    d->Synchronize();

    EXPECT_TRUE(d->BooleanValue("b"));
    EXPECT_EQ(d->IntegerValue("i"), -2147483647 - 1);
    EXPECT_EQ(d->DoubleValue("d"), 2.5);
    EXPECT_EQ(d->FloatValue("f"), 1.25f);
    EXPECT_EQ(d->StringValue("s"), "caf\xC3\xA9");
    EXPECT_EQ(d->ArrayValue("a")->StringValues(), (std::vector<String>{"x", "y"}));
    // The text has five ASCII characters of one byte each, hence the length 5.
    EXPECT_EQ(d->DataValue("data")->Length(), 5);
    EXPECT_EQ(d->DictionaryValue("dict")->Count(), 1);
    // An assertion that ends the test, because the next check dereferences the pointer.
    ASSERT_NE(d->URLValue("u"), nullptr);
    EXPECT_EQ(d->URLValue("u")->absoluteString(), "https://example.com/p");
}

// The float nearest to a third is 0.3333333432674408 when widened to a double. A value widened or
// computed as a double on the way in would read 0.3333333333333333 instead.
TEST(NSUserDefaults, AFloatCrossesAsThirtyTwoBits) {
    defaults()->FloatValue("third", 1.0f / 3.0f);
    EXPECT_EQ(defaults()->DoubleValue("third"), 0.3333333432674408);
}

TEST(NSUserDefaults, ObjectValueComesBackInItsMostSpecificWrapper) {
    auto d = defaults();
    d->ObjectValue("n", New<Cocoa::NSNumber>(int32_t{7}));
    // The getter's result is held through a general wrapper type; the cast gives null unless the
    // object really was wrapped as a number.
    auto number = std::dynamic_pointer_cast<Cocoa::NSNumber>(d->ObjectValue("n"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->Int32Value(), 7);
    d->StringValue("s", "text");
    EXPECT_NE(std::dynamic_pointer_cast<Cocoa::NSString>(d->ObjectValue("s")), nullptr);
}

// Two kinds of absence are covered: a key with no value, and a key whose value has the wrong type.
// The array, data and dictionary getters answer both with a wrapper that holds a null id, so
// callers must test the id and not the pointer. The object and URL getters answer a missing key
// with a null pointer.
TEST(NSUserDefaults, MissingKeysGiveWrappersOfNothingOrNil) {
    auto d = defaults();
    d->StringValue("text", "not an array");
    for (const char* key : {"never set", "text"}) {
        auto array = d->ArrayValue(key);
        ASSERT_NE(array, nullptr) << key;
        EXPECT_EQ(array->id(), nullptr) << key;
        EXPECT_EQ(d->DataValue(key)->id(), nullptr) << key;
        EXPECT_EQ(d->DictionaryValue(key)->id(), nullptr) << key;
    }
    EXPECT_EQ(d->ObjectValue("never set"), nullptr);
    EXPECT_EQ(d->URLValue("never set"), nullptr);
}

// Nothing is passed both as a null pointer and as a default-built wrapper. All calls use the same
// key, so the one check for 5 afterwards catches any of them that overwrote or deleted it.
TEST(NSUserDefaults, NilValuesLeaveTheStoredValueAndRemoveDeletesIt) {
    auto d = defaults();
    d->IntegerValue("kept", 5);
    d->ObjectValue("kept", nullptr);
    d->ObjectValue("kept", New<Cocoa::NSObject>());
    d->ArrayValue("kept", New<Cocoa::NSArray>());
    d->DataValue("kept", nullptr);
    d->DictionaryValue("kept", nullptr);
    d->URLValue("kept", nullptr);
    EXPECT_EQ(d->IntegerValue("kept"), 5);

    // Once the key is gone the typed getters fall back to false and zero, so a caller can tell a
    // stored zero from a missing key only through the object getter.
    d->Remove("kept");
    EXPECT_EQ(d->ObjectValue("kept"), nullptr);
    EXPECT_FALSE(d->BooleanValue("kept"));
    EXPECT_EQ(d->IntegerValue("kept"), 0);
    EXPECT_EQ(d->FloatValue("kept"), 0.0f);
    EXPECT_EQ(d->DoubleValue("kept"), 0.0);
}

// Registered values are searched after stored ones, so "registered" shows only while the key has
// no value of its own; storing "mine" hides it.
TEST(NSUserDefaults, RegisteredDefaultsShowUntilAValueIsStored) {
    auto d = defaults();
    EXPECT_NO_THROW(d->RegisterDefaults(nullptr));
    d->RegisterDefaults(oneEntry("fallback", "registered"));
    EXPECT_EQ(d->StringValue("fallback"), "registered");
    EXPECT_FALSE(d->ObjectIsForcedForKey("fallback"));
    d->StringValue("fallback", "mine");
    EXPECT_EQ(d->StringValue("fallback"), "mine");
}

// The exception has to come before anything is written, which the null object under the key
// confirms.
TEST(NSUserDefaults, AStringWithoutEncodingStoresNothing) {
    String raw = String("bytes").DefineEncoding(nullptr);
    EXPECT_THROW(defaults()->StringValue("raw", raw), framework::UnsupportedFormatException);
    EXPECT_EQ(defaults()->ObjectValue("raw"), nullptr);
}

// The string is autoreleased, so a caller needs an autorelease pool in place and must not release
// it.
objc::Id nativeString(const char* text) { return objc::send<objc::Id>(objc::lookUpClass("NSString"), "stringWithUTF8String:", text); }

// A date, bytes of every kind and collections nested in each other.
objc::Id crossingObjects() {
    objc::ClassRef nsClass = objc::lookUpClass("NSDictionary");
    // The first byte is zero, so the length must be passed explicitly. 0xFF never occurs in UTF-8,
    // and `<` and `&` need escaping in XML, so a store that treats data as text would damage it.
    const char bytes[] = {'\0', '\xFF', '<', '&', '\n'};
    objc::Id data = objc::send<objc::Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:", static_cast<const void*>(bytes),
                                         objc::NSUInteger{sizeof bytes});
    objc::Id date = objc::send<objc::Id>(objc::lookUpClass("NSDate"), "dateWithTimeIntervalSinceReferenceDate:", 600000000.0);
    objc::Id deep = objc::send<objc::Id>(nsClass, "dictionaryWithObject:forKey:", nativeString("𝄞 deep"), nativeString("k"));
    // Two thirds has no exact binary or decimal form, so dropped digits would make the later
    // equality check fail.
    objc::Id third = objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithDouble:", 2.0 / 3);
    // The null at the end closes the variable argument list. It is given the object type so that a
    // full pointer is passed.
    objc::Id list = objc::send<objc::Id>(objc::lookUpClass("NSArray"), "arrayWithObjects:", deep, third, data, date, objc::Id{nullptr});
    return objc::send<objc::Id>(nsClass, "dictionaryWithObject:forKey:", list, nativeString("list"));
}

// Mixes characters of two, three and four UTF-8 bytes. The doubled backslash makes `\UD83D`
// ordinary text that only looks like an escape, and it must come back undecoded.
constexpr const char* kCrossingText = "café 😀 𝄞 \\UD83D \xE4\xB8\xAD";

// What one process stores and synchronizes, the next process with the same home reads back exactly.
TEST(NSUserDefaults, ValuesReadBackExactlyInTheNextProcess) {
    // In this style the child process runs the test program afresh instead of continuing a fork,
    // so it starts with no defaults already in memory.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The writer leaves through `_Exit`, which skips destructors and exit handlers, so the
    // explicit synchronize is what must have put the values on disk. 5e-324 is the smallest
    // positive double and would turn into zero if its digits were cut.
    EXPECT_EXIT(
        {
            objc::AutoreleasePool pool;
            auto d = defaults();
            d->StringValue("crossing text", kCrossingText);
            d->FloatValue("crossing float", 1.0f / 3.0f);
            d->DoubleValue("crossing double", 0.1);
            d->DoubleValue("crossing tiny", 5e-324);
            d->ObjectValue("crossing objects", New<Cocoa::NSDictionary>(crossingObjects(), false));
            d->Synchronize();
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    // A failed expectation inside a child would not count in the parent, so the reader collects
    // mismatches, prints them to stderr and reports through its exit code. The nested objects are
    // built again and compared by content with `isEqual:`.
    EXPECT_EXIT(
        {
            objc::AutoreleasePool pool;
            auto d = defaults();
            std::string wrong;
            if (d->StringValue("crossing text") != kCrossingText) wrong += "text: " + d->StringValue("crossing text").ToUTF8() + "\n";
            if (d->DoubleValue("crossing float") != 0.3333333432674408 || d->FloatValue("crossing float") != 1.0f / 3.0f)
                wrong += "float\n";
            if (d->DoubleValue("crossing double") != 0.1) wrong += "double\n";
            if (d->DoubleValue("crossing tiny") != 5e-324) wrong += "tiny double\n";
            auto objects = d->ObjectValue("crossing objects");
            if (!objects || !(objc::send<objc::BOOL>(objects->id(), "isEqual:", crossingObjects()) & 1)) wrong += "objects\n";
            std::fputs(wrong.c_str(), stderr);
            std::_Exit(wrong.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// The program's domain file, in the defaults folder that GNUstep.conf names (each test has a HOME of its own).
std::string domainFile() {
    // Needs `GNUSTEP_CONFIG_FILE` in the environment. A setting of `/x/Defaults` and a process
    // named `tests` give `/x/Defaults/tests.plist`.
    objc::AutoreleasePool pool;
    std::string folder;
    std::istringstream settings(testfiles::read(std::getenv("GNUSTEP_CONFIG_FILE")));
    // The prefix must stand at the very start of a line, so indented or commented settings are
    // passed over; if several lines match, the last one counts.
    for (std::string line; std::getline(settings, line);)
        if (line.rfind("GNUSTEP_USER_DEFAULTS_DIR=", 0) == 0) folder = line.substr(line.find('=') + 1);
    objc::Id process = objc::send<objc::Id>(objc::lookUpClass("NSProcessInfo"), "processInfo");
    return folder + "/" + objc::toString(objc::send<objc::Id>(process, "processName")).ToUTF8() + ".plist";
}

// A domain file that GNUstep stored in its own text format reads with its reals whole under every locale.
TEST(NSUserDefaults, AStoredTextFormatDomainReadsTheSameInEveryLocale) {
    testing_support::ExpectSameInEveryLocale([] {
        objc::AutoreleasePool pool;
        // `<*R1.5>` is GNUstep's notation for a real number in a text property list, and `\U00e9`
        // is its escape for é.
        testfiles::write(domainFile(), "{ \"stored real\" = <*R1.5>; \"stored text\" = \"caf\\U00e9\"; }");
        // The defaults object may already have loaded its domain, so it must synchronize after the
        // write to take up the new file before the reads.
        defaults()->Synchronize();
        std::string wrong;
        if (defaults()->DoubleValue("stored real") != 1.5) wrong += "real: " + std::to_string(defaults()->DoubleValue("stored real")) + "\n";
        if (defaults()->StringValue("stored text") != "caf\xC3\xA9") wrong += "text: " + defaults()->StringValue("stored text").ToUTF8() + "\n";
        std::remove(domainFile().c_str());  // the next process starts without it: the file it writes is new to it
        return wrong;
    });
}

TEST(NSUserDefaults, TheStandardWrapperIsSharedAndSnapshotsAreFresh) {
    EXPECT_EQ(defaults(), NSUserDefaults::StandardUserDefaults());
    auto first = defaults()->DictionaryRepresentation();
    defaults()->StringValue("added", "later");
    auto second = defaults()->DictionaryRepresentation();
    // The first snapshot is still alive, so the second cannot have been given its address again;
    // different ids really mean two dictionaries. The count grows by exactly one only if the key
    // "added" was not there before.
    EXPECT_NE(first->id(), second->id());
    EXPECT_EQ(second->Count(), first->Count() + 1);
}

}  // namespace
