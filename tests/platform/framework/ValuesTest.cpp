/*
 * Pins down how the framework's value types behave: strings and their encodings, variants,
 * dictionaries, regular expressions, hex text, memory blocks and weak references. Most tests
 * compare literal results, but the caseless search is checked against two independent sources,
 * ICU's folding for single characters and a slow search written straight from the definition.
 * Where many cases run in one loop, mismatches are gathered as text and compared with an empty
 * string at the end, so one run shows them together. Number conversions run inside a locale
 * harness, since the decimal point must not follow the locale.
 */
#include <glib.h>
#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework/Date.h"
#include "platform/framework/Dictionary.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/Hex.h"
#include "platform/framework/MemoryBlock.h"
#include "platform/framework/Pair.h"
#include "platform/framework/RegEx.h"
#include "platform/framework/TextEncoding.h"
#include "platform/framework/Variant.h"
#include "platform/framework/WeakRef.h"
#include "tests/harness/EveryLocale.h"

using namespace framework;

namespace {

TEST(String, EqualityIgnoresCaseButKeepsTheBytes) {
    String upper("Pro Tools"), lower("pro tools");
    EXPECT_EQ(upper, lower);
    EXPECT_EQ(upper.Bytes(), "Pro Tools");
    // Mode 0 tells upper from lower case, unlike the == above, so the same two strings differ
    // here.
    EXPECT_NE(String::Compare(upper, lower, 0), 0);
    EXPECT_EQ(String("Äpfel"), String("äPFEL"));
    // Order ignores case as well: by bytes "Banana" would come first, as B is 0x42 and a is 0x61.
    EXPECT_LT(String("apple"), String("Banana"));
}

TEST(String, ConvertsBetweenEncodingsAndRefusesAStringWithoutOne) {
    String text("café");
    String roman = text.ConvertEncoding(Encodings::MacRoman());
    // The é takes two bytes in UTF-8 and one in MacRoman, so five bytes become four.
    EXPECT_EQ(roman.Bytes(), std::string("caf\x8E", 4));
    EXPECT_EQ(roman, text);  // one text in two encodings
    EXPECT_EQ(roman.ToUTF8(), "café");

    // A null encoding means the bytes have no known meaning as text, so there is nothing to
    // convert from and the conversion throws rather than guess.
    String raw = String::FromBytes("\x8E", nullptr);
    EXPECT_EQ(raw.Encoding(), nullptr);
    EXPECT_THROW(raw.ConvertEncoding(Encodings::UTF8()), UnsupportedFormatException);
    // Neither 0xFF nor 0xFE can occur in UTF-8, so the text fails at its first byte.
    EXPECT_THROW(String::FromBytes("\xff\xfe", Encodings::UTF8()).ConvertEncoding(Encodings::MacRoman()),
                 UnsupportedFormatException);
    // A conversion that failed half-way leaves nothing behind for the next one of the same kind.
    EXPECT_THROW(String::FromBytes("ab\xC3", Encodings::UTF8()).ConvertEncoding(Encodings::UTF16()),
                 UnsupportedFormatException);
    // UTF-16 comes out big-endian and without a mark. The length 8 is given because the literal
    // holds zero bytes, at which a plain C string would end.
    EXPECT_EQ(text.ConvertEncoding(Encodings::UTF16()).Bytes(), std::string("\0c\0a\0f\0\xE9", 8));
    EXPECT_EQ(text.ConvertEncoding(Encodings::MacRoman()).Bytes(), roman.Bytes());
}

// UTF-16 that names no order reads a byte-order mark, which is no part of the text; without one it is
// big-endian.
TEST(TextEncoding, AByteOrderMarkTellsTheOrderOfUTF16) {
    // The literals are split after the mark because a hex escape takes in every hex digit that
    // follows: "\xFEc" would be read as one escape. The lengths count two bytes of mark and eight
    // of text.
    const std::string littleEndian("\xFF\xFE" "c\0a\0f\0\xE9\0", 10), bigEndian("\xFE\xFF" "\0c\0a\0f\0\xE9", 10);
    for (const std::string& bytes : {littleEndian, bigEndian, bigEndian.substr(2)}) {
        EXPECT_EQ(TextEncoding::Convert(bytes, *Encodings::UTF16(), *Encodings::UTF8()), "café");
        // Converting UTF-16 to itself is no plain copy: the mark is dropped and little-endian
        // input is swapped, so all three inputs end as the same eight bytes.
        EXPECT_EQ(TextEncoding::Convert(bytes, *Encodings::UTF16(), *Encodings::UTF16()), bigEndian.substr(2));
    }
    // The order named is the order read, a mark or not.
    EXPECT_EQ(TextEncoding::Convert(littleEndian, *Encodings::UTF16LE(), *Encodings::UTF8()), "\uFEFFcafé");
}

// UTF-16 of an odd count is cut short, a mark before it or not, whatever it is converted into, its own
// encoding included.
TEST(TextEncoding, UTF16CutShortIsRefusedWithOrWithoutAMark) {
    // Each has half a unit left over: 2 + 5 bytes, 2 + 3 bytes, and 3 bytes with no mark. An even
    // total would hide the fault being tested.
    const std::string marked("\xFF\xFE" "a\0b\0c", 7), bigMark("\xFE\xFF" "\0a\0", 5), unmarked("\0a\0", 3);
    const std::pair<std::string, Ref<TextEncoding>> cutShort[] = {
        {marked, Encodings::UTF16()},   {bigMark, Encodings::UTF16()},  {unmarked, Encodings::UTF16()},
        {unmarked, Encodings::UTF16BE()}, {marked.substr(2), Encodings::UTF16LE()}};
    // Five inputs into four targets make 20 conversions, and each must throw. The pairs where
    // source and target are the same matter most, since a shortcut that copies the bytes would let
    // them through.
    for (const auto& [bytes, from] : cutShort)
        for (const Ref<TextEncoding>& to : {Encodings::UTF16LE(), Encodings::UTF16BE(), Encodings::UTF16(),
                                            Encodings::UTF8()})
            EXPECT_THROW(TextEncoding::Convert(bytes, *from, *to), UnsupportedFormatException)
                << from->InternetName() << " " << bytes.size() << " bytes to " << to->InternetName();
}

// Turns a few UTF-16 units into UTF-8. The result must fit the 64 bytes of the buffer; callers
// pass one code point or a folding of at most 8 units, which is at most 24 bytes.
std::string utf8Of(const std::u16string& units) {
    char out[64];
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(out, sizeof out, &length, reinterpret_cast<const UChar*>(units.data()),
                static_cast<int32_t>(units.size()), &status);
    return std::string(out, static_cast<std::size_t>(length));
}

// ICU's full case folding of the code point, as UTF-8.
std::string icuFolded(UChar32 c) {
    // A code point takes one or two UTF-16 units, and the append macro moves length on by as many
    // as it wrote.
    UChar one[2], fold[8];
    int32_t length = 0;
    U16_APPEND_UNSAFE(one, length, c);
    UErrorCode status = U_ZERO_ERROR;
    int32_t folded = u_strFoldCase(fold, 8, one, length, U_FOLD_CASE_DEFAULT, &status);
    return utf8Of(std::u16string(reinterpret_cast<const char16_t*>(fold), static_cast<std::size_t>(folded)));
}

// A caseless find answers in the caller's characters, for every code point whose folding changes its length
// in bytes or characters (ẞ, İ, ΐ, ﬁ, K, ...), after it, before it and as the text found.
TEST(String, CaselessFindsAnswerInTheTextsOwnCharacters) {
    // Mismatches are collected here rather than asserted one by one, so that a broken search gives
    // a single failure listing the code points.
    std::ostringstream wrong;
    int checked = 0;
    for (UChar32 c = 0x80; c <= 0x10FFFF; ++c) {
        // Surrogates are halves of a UTF-16 pair and not characters, so they have no UTF-8 form to
        // search in.
        if (U_IS_SURROGATE(c) || !u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_CASEFOLDED)) continue;
        std::u16string units;
        units += c <= 0xFFFF ? std::u16string(1, char16_t(c))
                             : std::u16string{char16_t(U16_LEAD(c)), char16_t(U16_TRAIL(c))};
        const std::string own = utf8Of(units), fold = icuFolded(c);
        if (own.size() == fold.size() && fold.size() == static_cast<std::size_t>(U8_LENGTH(c))) continue;
        ++checked;
        // Take ẞ, which folds to "ss". In "abẞxẞ" the X is found at 4, counting a, b, ẞ, x; a
        // position taken from the folded text "abssxss" would be 5. The other rows put the
        // character before the start position, use its folding as the needle, or search for the
        // character itself.
        const std::pair<std::size_t, std::size_t> answers[] = {
            {String::InStr(1, own + "x", "X"), 2},
            {String::InStr(1, "ab" + own + "x" + own, "X"), 4},
            {String::InStr(2, own + own + "x", "x"), 3},
            {String::InStr(3, "x" + own + "x", "x"), 3},
            {String::InStr(1, "a" + own, fold), 2},
            {String::InStr(1, "a" + fold + "b", own + "B"), 2},
            {String::InStr(1, own + own, own), 1},
            {String::InStr(2, own + "x" + own, own), 3}};
        for (const auto& [got, expected] : answers)
            if (got != expected) wrong << std::hex << "U+" << c << ": " << std::dec << got << " for " << expected << "; ";
    }
    // Guards against a loop that skipped nearly everything and so passed without testing.
    EXPECT_GT(checked, 100);
    EXPECT_EQ(wrong.str(), "");
    // A match that begins or ends inside one character's folding is none.
    EXPECT_EQ(String::InStr(1, "\xE1\xBA\x9E", "s"), 0u);        // ẞ folds to "ss"
    // "xf" would end in the middle of ﬁ, so it is no match, while "xfi" on the next line takes in
    // the whole character and is found at 1.
    EXPECT_EQ(String::InStr(1, "x\xEF\xAC\x81", "xf"), 0u);      // ﬁ folds to "fi"
    EXPECT_EQ(String::InStr(1, "x\xEF\xAC\x81", "xfi"), 1u);
}

// InStr by its definition over the whole text: the first character at or after the start from which whole
// folded characters spell the folded needle. A text that is no UTF-8 is bytes, which nothing folds.
std::size_t inStrDefined(std::size_t start, const std::string& text, const String& find) {
    // ASCII is tested separately because g_utf8_validate, given a length, refuses zero bytes, and
    // one of the texts below contains them.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const bool characters = ascii || g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
    // One entry for each character, or for each byte when the text is not UTF-8, so an index plus
    // one is the position InStr should answer.
    std::vector<std::string> folds;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t next = characters ? static_cast<std::size_t>(g_utf8_next_char(text.data() + at) - text.data())
                                            : at + 1;
        if (!characters || next - at == 1) {
            folds.push_back(characters ? String(text.substr(at, 1)).CaseFolded() : text.substr(at, 1));
        } else {
            // GLib returns a new string that the caller owns; push_back copies it, so it can be
            // freed straight away.
            gchar* fold = g_utf8_casefold(text.data() + at, static_cast<gssize>(next - at));
            folds.push_back(fold);
            g_free(fold);
        }
        at = next;
    }
    const std::string target = find.CaseFolded();
    // Start 0 counts as 1. The index may equal the number of characters so that an empty needle is
    // found just past the end: in a text of three characters, start 4 answers 4 and start 5
    // answers 0.
    for (std::size_t i = start > 0 ? start - 1 : 0; i <= folds.size(); ++i) {
        std::string run;
        // Whole foldings are added until the run is at least as long as the target. For ẞ and the
        // needle "s" the run is "ss", which is too long and so differs.
        for (std::size_t j = i; j < folds.size() && run.size() < target.size(); ++j) run += folds[j];
        if (run == target) return i + 1;
    }
    return 0;
}

// Every start, going up as a loop of finds does and then down, on the same strings; and strings whose text
// changes between finds.
TEST(String, CaselessFindsFromEveryStartAnswerAsTheirDefinition) {
    // Between them the texts hold characters of one to four bytes, broken UTF-8, zero bytes,
    // Latin-1, bytes without an encoding, and nothing at all. The literal is split after the ß
    // because the e that follows is a hex digit.
    const String texts[] = {"Pro Tools, Prefs",
                            "Caf\xC3\xA9 ,STRASSE,stra\xC3\x9F" "e,\xE1\xBA\x9E",
                            "\xC4\xB0,x,\xEF\xAC\x81,fi,\xF0\x90\x90\x80\xF0\x90\x90\xA8",
                            String::FromBytes("A\xFF,a,A\xC3\xA9", Encodings::UTF8()),
                            String(std::string("a\0,A,\0", 7)),
                            String::FromBytes("\xE9,\xC9,e", Encodings::ISOLatin1()),
                            String::FromBytes("\xC3\xA9,ss", nullptr),
                            ""};
    const String needles[] = {",", "a", "ss", "SS", "\xC3\x9F", "", "\xC3\xA9", "E,", "fi", "\xF0\x90\x90\xA8"};
    std::ostringstream wrong;
    for (const String& text : texts) {
        // The needles are UTF-8, so a text with an encoding is brought to UTF-8 before the two
        // searches are compared; one without stays as its bytes.
        const std::string comparable = text.Encoding() ? text.ToUTF8() : text.Bytes();
        // There are never more characters than bytes, so this start lies beyond the end of the
        // text, whatever it holds.
        const std::size_t last = text.LenB() + 2;
        for (const String& needle : needles)
            for (std::size_t step = 0; step <= 2 * last + 1; ++step) {
                // Counts up and then back down. With last = 3 the starts are 0, 1, 2, 3, 3, 2, 1,
                // 0, so a position remembered from one find is tried by a later one both ahead of
                // it and behind it.
                const std::size_t start = step <= last ? step : 2 * last + 1 - step;
                const std::size_t got = String::InStr(start, text, needle), expected = inStrDefined(start, comparable, needle);
                if (got != expected) wrong << comparable << " / " << needle.Bytes() << " from " << start << ": " << got << "; ";
            }
    }
    EXPECT_EQ(wrong.str(), "");
    // What a find learnt of a string goes with its text: copied with it, gone when it changes.
    String s("\xC3\xA9\xC3\xA9,");
    EXPECT_EQ(String::InStr(3, s, ","), 3u);
    const String same("ab,xx");
    // Assigning over s replaces two-byte characters with ASCII. A position still remembered from
    // the old text would send the next find to the wrong byte.
    s = same;
    EXPECT_EQ(String::InStr(4, s, "x"), 4u);
    EXPECT_EQ(String::InStr(4, same, "x"), 4u);
    s = String("\xC3\xA9\xC3\xA9,");
    EXPECT_EQ(String::InStr(3, s, ","), 3u);
    // The text is now "éé,é,", with commas at characters 3 and 5, so a find from 4 must answer 5.
    s += String("\xC3\xA9,");
    EXPECT_EQ(String::InStr(4, s, ","), 5u);
    String moved = std::move(s);
    EXPECT_EQ(String::InStr(4, moved, ","), 5u);
    // Broken UTF-8 is searched as bytes, which makes the second comma number 4.
    s = String::FromBytes("\xFF\xFF,,", Encodings::UTF8());
    EXPECT_EQ(String::InStr(4, s, ","), 4u);
    // Back to valid UTF-8: the first comma is character 2 although it is byte 3, so the byte
    // counting of the string before must not linger.
    s = String("\xC3\xA9,,");
    EXPECT_EQ(String::InStr(2, s, ","), 2u);
}

TEST(String, SearchesAndCuts) {
    String s("Pro Tools Preferences");
    EXPECT_EQ(String::InStr(1, s, "tools"), 5u);
    // The byte search does not fold, so "tools" is not found in "Tools".
    EXPECT_EQ(String::InStrB(1, s, "tools"), 0u);
    EXPECT_EQ(s.LeftB(3).Bytes(), "Pro");
    EXPECT_EQ(s.RightB(100).Bytes(), s.Bytes());
    // Left, Right and Len count characters, so a cut never splits one.
    String accented("Caf\xC3\xA9 Prefs");
    EXPECT_EQ(accented.Len(), 10u);
    EXPECT_EQ(accented.Left(4).Bytes(), "Caf\xC3\xA9");
    // Seven characters are eight bytes here, as the é takes two.
    EXPECT_EQ(accented.Right(7).Bytes(), "\xC3\xA9 Prefs");
    EXPECT_EQ(accented.Right(100).Bytes(), accented.Bytes());
    EXPECT_EQ(accented.Left(0).Bytes(), "");
    EXPECT_EQ(String("a\nb").ReplaceAll("\n", "\\n").Bytes(), "a\\nb");
}

TEST(String, NthFieldTakesTheTextBetweenSeparators) {
    struct Case {
        const char* source;
        const char* separator;
        std::size_t field;
        const char* expected;
    };
    // Fields count from 1: "a=b=c" has a, b and c. Field 0, a field past the last, and an empty
    // separator all give empty text rather than raise.
    const Case cases[] = {
        {"v=1.7.0\n", "=", 2, "1.7.0\n"}, {"a=b=c", "=", 2, "b"},  {"a=b=c", "=", 3, "c"},
        {"1.7.0", "=", 2, ""},            {"1.7.0", "=", 1, "1.7.0"}, {"a=", "=", 2, ""},
        {"a::b", "::", 2, "b"},           {"a=b", "=", 0, ""},       {"a=b", "", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(String::NthField(c.source, c.separator, c.field).Bytes(), c.expected) << c.source << " " << c.field;
}

TEST(Variant, CarriesTheFrameworkTypeCodes) {
    struct Case {
        Variant value;
        int32_t type;
    };
    // An array's code is 4096 plus the code of its elements, so one of Int32 values answers 4098.
    const Case cases[] = {
        {Variant(), 0},          {int32_t{7}, 2},           {int64_t{1} << 40, 3},  {1.5f, 4},
        {2.5, 5},                {New<Date>(0.0), 7},       {"text", 8},            {New<Pair>(1, 2), 9},
        {true, 11},              {Color::RGB(1, 2, 3), 16}, {Variant::FromPtr(nullptr), 26},
        {Variant::FromArray({1, 2}, Variant::TypeInt32), 4096 + 2},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.Type(), c.type) << c.value.DebugText().ToUTF8();
}

TEST(Variant, ComparesWithinAKindAndRefusesMixedKinds) {
    EXPECT_EQ(Variant::Compare(5, 5.0), 0);
    EXPECT_EQ(Variant::Compare(int64_t{1} << 40, 3), 1);
    EXPECT_EQ(Variant::Compare("abc", "ABD"), -1);
    // An empty variant sorts before a number instead of raising, though the two are of different
    // kinds.
    EXPECT_EQ(Variant::Compare(Variant(), 1), -1);
    EXPECT_THROW(Variant::Compare("5", 5), TypeMismatchException);
    // Equals answers false for text against a number, where Compare throws, because unequal is a
    // fair answer but an order is not.
    EXPECT_FALSE(Variant("5").Equals(5));
}

TEST(Variant, ConvertsBetweenValues) {
    EXPECT_EQ(Variant("42").Int32Value(), 42);
    EXPECT_EQ(Variant(true).StringValue(), String("True"));
    EXPECT_EQ(Variant(int64_t{-3}).StringValue().Bytes(), "-3");
    EXPECT_THROW(Variant(New<Pair>(1, 2)).StringValue(), TypeMismatchException);
    auto shared = Variant::FromArray({1});
    Variant copy = shared;
    copy.ArrayValue().push_back(2);
    EXPECT_EQ(shared.ArrayValue().size(), 2u);  // arrays are references
}

TEST(Variant, ReadsTextAsANumberWithItsExponent) {
    struct Case {
        const char* text;
        double number;
    };
    // Reading stops at the first character that cannot belong to the number, so "7 apples" is 7,
    // and text that starts with no number is 0.
    for (Case c : {Case{"1e30", 1e30}, Case{"-2.5E-3", -0.0025}, Case{"12.9", 12.9}, Case{"7 apples", 7.0},
                   Case{"abc", 0.0}, Case{"", 0.0}})
        EXPECT_EQ(Variant(c.text).DoubleValue(), c.number) << c.text;
}

TEST(Variant, NumbersAsTextUseADecimalPointInEveryLocale) {
    testing_support::ExpectSameInEveryLocale([] {
        struct Case {
            Variant value;
            const char* text;
        };
        std::string wrong;
        // Doubles are written with up to 15 significant digits, hence the 7 at the end of two
        // thirds, and without trailing zeros.
        for (const Case& c : {Case{1.5, "1.5"}, Case{-0.25f, "-0.25"}, Case{1e-7, "1e-07"}, Case{2.0 / 3, "0.666666666666667"}})
            if (c.value.StringValue().Bytes() != c.text) wrong += c.value.StringValue().Bytes() + " for " + c.text + "\n";
        struct Reading {
            const char* text;
            double number;
        };
        for (const Reading& r : {Reading{"1.5", 1.5}, Reading{"1.5e3", 1500}, Reading{" -0.125x", -0.125}})
            if (Variant(r.text).DoubleValue() != r.number) wrong += std::string(r.text) + " read wrongly\n";
        return wrong;
    });
}

// A single is read once from the text, or the integer, as strtof reads it: through a double a value just past
// the halfway point between two singles would round twice and land on the wrong one.
TEST(Variant, SingleValueRoundsOnceInEveryLocale) {
    testing_support::ExpectSameInEveryLocale([] {
        struct Case {
            Variant value;
            float single;
        };
        std::string wrong;
        // The first two texts lie on either side of the halfway point between FLT_MAX and 2^128,
        // so one stays finite and the other overflows. 16777217.000000001 is just above the middle
        // of 16777216 and 16777218; a double would drop the last digit, and the tie would then go
        // to 16777216. The integer 2^54 + 2^30 + 1 loses its 1 in a double in the same way.
        for (const Case& c : {Case{"3.4028235677973366e38", FLT_MAX}, Case{"3.4028235677973367e38", HUGE_VALF},
                              Case{"1.00000005960464477550", 1.00000011920928955078125f},
                              Case{"-1.00000005960464477550", -1.00000011920928955078125f},
                              Case{"16777217.000000001", 16777218.0f}, Case{" 1.5x", 1.5f}, Case{"abc", 0.0f},
                              Case{int64_t{(1LL << 54) + (1LL << 30) + 1}, 18014400656965632.0f}, Case{0.1, 0.1f},
                              Case{0.25f, 0.25f}})
            if (c.value.SingleValue() != c.single)
                wrong += c.value.DebugText().ToUTF8() + " read as " + std::to_string(c.value.SingleValue()) + "\n";
        return wrong;
    });
}

TEST(Variant, RealsBeyondAnIntegerSaturate) {
    constexpr int64_t kMost64 = INT64_MAX, kLeast64 = INT64_MIN;
    struct Case {
        Variant value;
        int64_t int64;
        int32_t int32;
    };
    // Reals and numeric text stop at the nearest limit: 18446744073709551616 is 2^64 and would
    // wrap to 0 otherwise. Text saying "inf" or "nan" counts as no number and gives 0. An integer
    // variant differs: its low 32 bits are kept, so 3000000000 becomes 3000000000 - 4294967296 =
    // -1294967296.
    for (const Case& c : {Case{"1e19", kMost64, INT32_MAX}, Case{"18446744073709551616", kMost64, INT32_MAX},
                          Case{9223372036854775808.0, kMost64, INT32_MAX}, Case{"-1e19", kLeast64, INT32_MIN},
                          Case{-9223372036854775808.0, kLeast64, INT32_MIN}, Case{3e9, 3000000000, INT32_MAX},
                          Case{-3e9, -3000000000, INT32_MIN}, Case{"inf", 0, 0}, Case{"nan", 0, 0},
                          Case{"-12.9", -12, -12}, Case{int64_t{3000000000}, 3000000000, -1294967296}}) {
        EXPECT_EQ(c.value.Int64Value(), c.int64) << c.value.DebugText().ToUTF8();
        EXPECT_EQ(c.value.Int32Value(), c.int32) << c.value.DebugText().ToUTF8();
    }
}

TEST(Dictionary, KeepsEntryOrderAndMatchesStringKeysWithoutCase) {
    Dictionary d;
    d.SetValue("Name", 1);
    d.SetValue(5, "five");
    // A key that matches replaces the value but keeps the first spelling and its place, so Key(0)
    // stays "Name".
    d.SetValue("NAME", 2);
    // Numeric keys match by value across types: 5.0 finds the entry stored under 5.
    d.SetValue(5.0, "five again");
    ASSERT_EQ(d.Count(), 2u);
    EXPECT_EQ(d.Key(0).StringValue().Bytes(), "Name");
    EXPECT_EQ(d.Value("name").Int32Value(), 2);
    EXPECT_EQ(d.Value(5).StringValue().Bytes(), "five again");
    // Lookup answers the given default for a missing key, whereas Value raises.
    EXPECT_EQ(d.Lookup("missing", -1).Int32Value(), -1);
    EXPECT_THROW(d.Value("missing"), KeyNotFoundException);
    d.Remove("NaMe");
    EXPECT_EQ(d.Count(), 1u);
    // Removing an entry moves the later ones down, so the 5 is now at index 0 and index 1 is out
    // of range.
    EXPECT_EQ(d.Key(0).Int32Value(), 5);
    EXPECT_THROW(d.Key(1), OutOfBoundsException);
}

TEST(RegEx, HonoursItsOptions) {
    RegEx re;
    re.SearchPattern = "a(b+)";
    auto match = re.Search("xABBBy");
    ASSERT_TRUE(match);
    // The whole match counts as expression 0, so one group in the pattern gives a count of 2.
    EXPECT_EQ(match->SubExpressionCount(), 2);
    EXPECT_EQ(match->SubExpressionString(1).Bytes(), "BBB");
    // Options are read when a search runs, so changing them on an object already used takes effect
    // at the next Search.
    re.Options.CaseSensitive = true;
    EXPECT_FALSE(re.Search("xABBBy"));
    re.Options.Greedy = false;
    // The search is still case sensitive, hence the lower-case text. Without greed b+ stops after
    // the one b it needs.
    EXPECT_EQ(re.Search("abbb")->SubExpressionString(1).Bytes(), "b");
    re.SearchPattern = "(";
    // A pattern that cannot be compiled is reported by Search, not by assigning it.
    EXPECT_THROW(re.Search("x"), UnsupportedFormatException);
}

TEST(Hex, RoundTripsAndRejectsBadText) {
    EXPECT_EQ(EncodeHex("Ab").Bytes(), "4162");
    EXPECT_EQ(DecodeHex("4162"), "Ab");
    EXPECT_EQ(DecodeHex("ff"), "\xff");
    // Two digits make a byte, so an odd count is refused rather than padded.
    EXPECT_THROW(DecodeHex("416"), UnsupportedFormatException);
    EXPECT_THROW(DecodeHex("4G"), UnsupportedFormatException);
}

TEST(MemoryBlock, ReadsInItsByteOrderAndChecksBounds) {
    MemoryBlock block(8);
    // Little-endian is the default: the bytes in memory become 04 03 02 01.
    block.SetUInt32Value(0, 0x01020304);
    EXPECT_EQ(block.UInt8Value(0), 0x04);
    // The flag changes how later calls read the bytes, not the bytes themselves, so 04 03 02 01
    // now reads as 0x04030201.
    block.LittleEndian = false;
    EXPECT_EQ(block.UInt32Value(0), 0x04030201u);
    // The whole value must fit: 1 + 8 passes the size of 8, as does 7 + 2 below, although both
    // offsets are inside.
    EXPECT_THROW(block.UInt64Value(1), OutOfBoundsException);
    EXPECT_THROW(block.StringValue(7, 2), OutOfBoundsException);
}

TEST(MemoryBlock, OverAnothersMemoryReadsAndWritesItInPlace) {
    uint8_t memory[6] = {1, 2, 3, 4, 5, 6};
    // The block works on the array itself and not on a copy, so the array has to outlive it. Only
    // four of the six bytes are handed over.
    auto block = MemoryBlock::Over(memory, 4);
    EXPECT_EQ(block->Data(), memory);
    EXPECT_EQ(block->Size(), 4u);
    EXPECT_EQ(block->UInt32Value(0), 0x04030201u);
    block->SetUInt8Value(3, 9);
    EXPECT_EQ(memory[3], 9);
    EXPECT_THROW(block->UInt8Value(4), OutOfBoundsException);  // the bytes past the size stay out of reach
    // Memory that belongs to someone else cannot be grown, so a resize is refused.
    EXPECT_THROW(block->SetSize(8), InvalidArgumentException);
    // Null memory gives an empty block whatever size was asked for.
    EXPECT_EQ(MemoryBlock::Over(nullptr, 16)->Size(), 0u);
}

TEST(WeakRef, DoesNotKeepItsObject) {
    WeakRef weak;
    {
        // This is the only strong reference to the pair. It ends with the block, after which the
        // weak one must answer null.
        auto pair = New<Pair>(1, 2);
        weak = WeakRef(pair);
        EXPECT_EQ(weak.ValueAs<Pair>(), pair);
    }
    EXPECT_EQ(weak.Value(), nullptr);
}

}  // namespace
