/*
 * Checks a dictionary that keeps string keys apart by case by storing them as the hex text of
 * their bytes, while other keys are stored as they are. Callers pass and receive plain text, and
 * only RawKeys and RawValue show the stored form. The tests follow keys in and out of that form,
 * through bulk assignment, filters, copies and comparison with a plain dictionary, which folds
 * case. Nearly every check of keys goes through texts(), so it also fixes their order.
 */
#include <gtest/gtest.h>

#include "platform/framework/FrameworkExceptions.h"
#include "wrappers/core/DictionaryCaseSensitive.h"

using namespace framework;
using NativeSubclass::DictionaryCaseSensitive;

namespace {

// A key that is not a string is marked with "#", so that the integer 5 ("#5") and the text "5"
// cannot pass for each other in an expected list.
std::vector<std::string> texts(const std::vector<Variant>& keys) {
    std::vector<std::string> out;
    for (const auto& key : keys) out.push_back(key.Type() == Variant::TypeString ? key.StringValue().Bytes() : "#" + key.StringValue().Bytes());
    return out;
}

TEST(DictionaryCaseSensitive, KeysDifferingInCaseAreTwoEntries) {
    DictionaryCaseSensitive d;
    d.SetValue("Name", 1);
    d.SetValue("name", 2);
    EXPECT_EQ(d.Count(), 2u);
    EXPECT_FALSE(d.HasKey("NAME"));
    EXPECT_EQ(d.Value("name").Int32Value(), 2);
    EXPECT_EQ(texts(d.Keys()), (std::vector<std::string>{"Name", "name"}));
    EXPECT_EQ(d.Key(0).StringValue().Encoding(), d.Encoding());
    // Value raises for a missing key, while Lookup hands back the default it was given.
    EXPECT_THROW(d.Value("NAME"), KeyNotFoundException);
    EXPECT_EQ(d.Lookup("NAME", -1).Int32Value(), -1);
    d.RemoveStringKey("Name");
    EXPECT_EQ(texts(d.Keys()), (std::vector<std::string>{"name"}));
}

TEST(DictionaryCaseSensitive, StoresStringKeysAsHexOfTheirBytes) {
    DictionaryCaseSensitive d(nullptr);  // nil encoding: UTF-8
    EXPECT_EQ(d.Encoding()->InternetName(), "UTF-8");
    d.SetValue("Ab", "v");
    d.SetValue(5, "int");
    d.SetValue("5", "text");
    d.SetValue("", "empty");
    // "Ab" is the bytes 41 and 62, hence "4162", and the text "5" is the byte 35. The integer 5 is
    // not encoded, so it cannot collide with the text, and the empty string encodes to an empty
    // key.
    EXPECT_EQ(texts(d.RawKeys()), (std::vector<std::string>{"4162", "#5", "35", ""}));
    EXPECT_EQ(d.RawValue("4162").StringValue().Bytes(), "v");
    // The stored form is not a key for callers: the text "4162" would itself be encoded, to
    // "34313632", which is not there.
    EXPECT_FALSE(d.HasKey("4162"));
    EXPECT_THROW(d.Value("4162"), KeyNotFoundException);
    EXPECT_EQ(texts(d.Keys()), (std::vector<std::string>{"Ab", "#5", "5", ""}));
    // The array keeps one slot for each key in order. The integer key at index 1 gives an empty
    // string; were it left out, "5" would stand at index 1.
    auto strings = d.KeysAsStringArray();
    EXPECT_EQ(strings[1].Bytes(), "");
    EXPECT_EQ(strings[2].Bytes(), "5");
}

TEST(DictionaryCaseSensitive, OneTextInTwoEncodingsIsOneKey) {
    DictionaryCaseSensitive d;
    d.SetValue(String("é"), 1);
    // The two strings hold different bytes, C3 A9 in UTF-8 and 8E in MacRoman. Encoded as they
    // come they would make two entries; as one key, the second value replaces the first.
    d.SetValue(String("é").ConvertEncoding(Encodings::MacRoman()), 2);
    EXPECT_EQ(d.Count(), 1u);
    EXPECT_EQ(d.ValueStringKey("é").Int32Value(), 2);
}

TEST(DictionaryCaseSensitive, AssignArraysIsAllOrNothingAndKeepsOtherEntries) {
    DictionaryCaseSensitive d;
    d.SetValue("keep", 0);
    d.SetValue("a", 1);
    try {
        // Three keys meet four values. The count of 2 afterwards shows that the sizes are compared
        // before anything is stored.
        d.AssignArrays(std::vector<String>{"x", "y", "z"}, std::vector<Variant>{1, 2, 3, 4});
        FAIL();
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.Message.Bytes(), "The key and value arrays must be of the same size.");
    }
    EXPECT_EQ(d.Count(), 2u);
    // Two empty arrays are of the same size, so this is a valid call that changes nothing.
    d.AssignArrays(std::vector<String>{}, std::vector<Variant>{});
    // "a" gets its new value and keeps its place in the order, while "A" is a new entry at the
    // end.
    d.AssignArrays(std::vector<String>{"a", "A"}, std::vector<Variant>{10, 20});
    EXPECT_EQ(texts(d.Keys()), (std::vector<std::string>{"keep", "a", "A"}));
    EXPECT_EQ(d.Value("a").Int32Value(), 10);
    // Pairs are stored one after the other, so unlike the arrays a failure here leaves the earlier
    // ones in the dictionary.
    EXPECT_THROW(d.AssignPairs(std::vector<Ref<Pair>>{MakePair("p", 1), nullptr}), NilObjectException);
    EXPECT_EQ(d.Value("p").Int32Value(), 1);  // stored before the nil
}

TEST(DictionaryCaseSensitive, FiltersKeys) {
    DictionaryCaseSensitive d;
    // Two spellings of one name tell folded matching from byte matching: the start "pro" finds
    // both, but only protools in the byte form. The integer 7 passes the empty start text and yet
    // is not found by "7".
    d.AssignPairs(MakePair("ProTools", 1), MakePair("protools", 2), MakePair(7, 3), MakePair("Tools", 4));
    struct Case {
        const char* what;
        std::vector<Variant> got;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"start, empty text", d.KeysThatStartWith(""), {"ProTools", "protools", "#7", "Tools"}},
        {"start", d.KeysThatStartWith("pro"), {"ProTools", "protools"}},
        {"start, bytes", d.KeysThatStartWithB("pro"), {"protools"}},
        {"start, never a non-string", d.KeysThatStartWith("7"), {}},
        {"end, longer than a key", d.KeysThatEndWith("xTools"), {}},
        {"end", d.KeysThatEndWith("TOOLS"), {"ProTools", "protools", "Tools"}},
        {"end, bytes", d.KeysThatEndWithB("Tools"), {"ProTools", "Tools"}},
        {"contain", d.KeysThatContain("OTO"), {"ProTools", "protools"}},
        {"contain, bytes", d.KeysThatContainB("oTo"), {"ProTools"}},
        {"regex, ignoring case", d.KeysThatMatchRegEx("^pro", false, true, true), {"ProTools", "protools"}},
        {"regex, case-sensitive", d.KeysThatMatchRegEx("^pro", true, true, true), {"protools"}},
        {"regex, no match", d.KeysThatMatchRegEx("^zz", false, true, true), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(texts(c.got), c.want) << c.what;
}

TEST(DictionaryCaseSensitive, CopiesAndDifferences) {
    DictionaryCaseSensitive d(Encodings::MacRoman());
    d.SetValue("Name", 1);
    d.SetValue("name", 2);
    auto clone = d.Clone();
    EXPECT_EQ(texts(clone->RawKeys()), texts(d.RawKeys()));
    EXPECT_EQ(clone->Values().size(), 2u);
    EXPECT_EQ(clone->Encoding(), d.Encoding());

    auto plain = d.CloneAsDictionary();
    EXPECT_EQ(plain->Count(), 1u);  // the plain dictionary counts the two as one key
    // The later entry wins the value, though the key keeps the spelling stored first, as the copy
    // back from the plain dictionary shows below.
    EXPECT_EQ(plain->Value("NAME").Int32Value(), 2);

    auto self = std::make_shared<DictionaryCaseSensitive>(d.Encoding());
    self->AssignDictionary(clone);
    EXPECT_EQ(d.ItemsNotIn(self)->Count(), 0u);
    EXPECT_EQ(d.ItemsNotIn(std::make_shared<Dictionary>())->Count(), 2u);
    EXPECT_EQ(texts(d.ItemsNotIn(plain)->Keys()), std::vector<std::string>{});  // plain matching ignores case
    EXPECT_THROW(d.ItemsNotIn(nullptr), NilObjectException);
    // With no entries there is nothing to look up, so a nil argument raises only when the
    // dictionary holds something.
    EXPECT_EQ(DictionaryCaseSensitive().ItemsNotIn(nullptr)->Count(), 0u);

    auto fromPlain = std::make_shared<DictionaryCaseSensitive>(plain, nullptr);
    EXPECT_EQ(texts(fromPlain->Keys()), (std::vector<std::string>{"Name"}));
}

TEST(DictionaryCaseSensitive, DebugKeysShowsLineBreaks) {
    DictionaryCaseSensitive d;
    d.SetValue("a\nb", 1);
    d.SetValue("c", 2);
    // The line feed inside the first key is shown as a backslash and an n, so that a real line end
    // in the result can only be the border between two keys.
    EXPECT_EQ(d.DebugKeys().Bytes(), "a\\nb" + EndOfLine().Bytes() + "c");
}

}  // namespace
