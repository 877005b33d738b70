/*
 * Exercises the C++ side of the Objective-C bridge against real Foundation objects: the results of
 * messages, native exceptions turned into C++ ones, reference counts, and text in both directions.
 * Objects the tests own are held in Owned, which releases them when the scope ends, by return or
 * by exception. Text goes from UTF-8 through charactersOfUTF8 to UTF-16, through newNSString to a
 * native string, and back with toUTF8; the tests ask that the bytes come back unchanged even where
 * they are not valid UTF-8.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <random>

#include "platform/objc/Classes.h"
#include "platform/objc/NativeException.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace {

struct Rect {
    // Four doubles make 32 bytes, a size that x86-64 returns through memory rather than registers,
    // so a nil receiver's zeros are checked field by field.
    double x, y, width, height;
};
struct Range {
    // Must keep the layout of Foundation's NSRange, which rangeOfString: returns by value.
    objc::NSUInteger location, length;
};

objc::Owned newObject(const char* className) {
    // new hands its caller a reference, and Owned takes that one over without a retain of its own.
    return objc::Owned(objc::send<objc::Id>(objc::lookUpClass(className), "new"));
}

TEST(Send, NilReceiverAnswersZeroOfEveryResultType) {
    objc::Id none = nullptr;
    EXPECT_EQ(objc::send<int>(none, "intValue"), 0);
    EXPECT_EQ(objc::send<double>(none, "doubleValue"), 0.0);
    EXPECT_EQ(objc::send<objc::Id>(none, "description"), nullptr);
    Rect rect = objc::send<Rect>(none, "frame");
    EXPECT_EQ(rect.x, 0.0);
    EXPECT_EQ(rect.y, 0.0);
    EXPECT_EQ(rect.width, 0.0);
    EXPECT_EQ(rect.height, 0.0);
}

TEST(Send, FloatingPointAndStructureResultsComeBackByTheABI) {
    // This method's result is not the caller's to release, so it stays a plain Id; in an Owned it
    // would be released once too often.
    objc::Id number = objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithDouble:", 2.75);
    EXPECT_EQ(objc::send<double>(number, "doubleValue"), 2.75);

    objc::Owned text = objc::newNSString(u"corvane maintenance");
    objc::Owned find = objc::newNSString(u"maint");
    Range range = objc::send<Range>(text.get(), "rangeOfString:", find.get());
    // "corvane" and the space take places 0 to 7, so the match starts at 8.
    EXPECT_EQ(range.location, 8u);
    EXPECT_EQ(range.length, 5u);
}

// This program links the send path alone: no layer above has installed its own exception type.
TEST(Send, NativeExceptionsComeOutWithNameAndReason) {
    objc::Owned empty = newObject("NSArray");
    try {
        // The braces give the argument the type the method declares; a plain 5 would go as an int.
        objc::send<objc::Id>(empty.get(), "objectAtIndex:", objc::NSUInteger{5});
        FAIL() << "objectAtIndex: 5 of an empty array must raise";
    } catch (const objc::NativeException& e) {
        EXPECT_EQ(e.Name, "NSRangeException");
        EXPECT_FALSE(e.Reason.empty());
        EXPECT_EQ(std::string(e.what()), e.Name + ": " + e.Reason);
    }
    try {
        objc::send<objc::Id>(empty.get(), "noSuchSelectorAnywhere");
        FAIL() << "an unknown selector must raise";
    } catch (const objc::NativeException& e) {
        EXPECT_EQ(e.Name, "NSInvalidArgumentException") << e.what();
    }
}

TEST(Owned, ReleasesOnEveryExitPath) {
    objc::Owned object = newObject("NSObject");
    // The count is measured rather than taken to be 1, and the checks below look at the
    // difference.
    objc::NSUInteger before = objc::retainCount(object.get());
    try {
        objc::Owned extra = objc::retained(object.get());
        EXPECT_EQ(objc::retainCount(object.get()), before + 1);
        throw std::runtime_error("leaving early");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(objc::retainCount(object.get()), before);

    objc::Owned moved = objc::retained(object.get());
    objc::Owned target;
    // Moving hands over the one extra reference: the source is left empty and the count stays one
    // above the start, not two.
    target = std::move(moved);
    EXPECT_EQ(moved.get(), nullptr);
    EXPECT_EQ(objc::retainCount(object.get()), before + 1);
}

// Run under the leak checker and the address checker: an allocation the initialiser kept would leak, one it
// had released already would be released twice.
TEST(Owned, AnInitialiserThatRaisesLeavesNoAllocationBehind) {
    objc::Owned accented = objc::newNSString(u"\u00e9"), key = objc::newNSString(u"key");
    // The nil in nothing is what makes the two collection initialisers raise, and the accented
    // letter, being no UUID, does so for NSUUID.
    objc::Id nothing[] = {nullptr}, keys[] = {key.get()};
    struct Case {
        const char* className;
        std::function<objc::Id(objc::Id)> initialise;
    };
    const Case cases[] = {
        // keeps its reference as it raises
        {"NSUUID", [&](objc::Id a) { return objc::initialise(a, "initWithUUIDString:", accented.get()); }},
        // releases its object before it raises
        {"NSDictionary",
         [&](objc::Id a) {
             return objc::initialise(a, "initWithObjects:forKeys:count:", nothing, keys, objc::NSUInteger{1});
         }},
        // a shared placeholder, which counts no references
        {"NSArray",
         [&](objc::Id a) { return objc::initialise(a, "initWithObjects:count:", nothing, objc::NSUInteger{1}); }},
    };
    for (const Case& c : cases) {
        // Held as a plain Id because an initialiser uses up the reference it is given, even when
        // it raises. An Owned here would release it again.
        objc::Id allocated = objc::send<objc::Id>(objc::lookUpClass(c.className), "alloc");
        EXPECT_THROW(c.initialise(allocated), objc::NativeException) << c.className;
    }
    objc::Id made = objc::initialise(objc::send<objc::Id>(objc::lookUpClass("NSObject"), "alloc"), "init");
    // The path without an exception must neither add nor drop a reference; given then takes over
    // the one there is, so that the test leaves nothing behind.
    EXPECT_EQ(objc::retainCount(made), 1u);
    objc::Owned given(made);
}

TEST(NativeStrings, TextCrossesBothWaysAsUTF16) {
    using namespace std::string_literals;
    // The last sample has a zero inside, so it needs the s suffix: a plain literal would end
    // there. Its first character takes two UTF-16 units and four UTF-8 bytes.
    const std::pair<std::u16string, std::string> samples[] = {
        {u"", ""},
        {u"Pro Tools", "Pro Tools"},
        {u"Größe – 日本", "Größe – 日本"},
        {u"\U0001F600 a\0b"s, "\xF0\x9F\x98\x80 a\0b"s},
    };
    for (const auto& [units, utf8] : samples) {
        objc::Owned native = objc::newNSString(units);
        EXPECT_EQ(objc::toUTF8(native.get()), utf8);
    }
    EXPECT_EQ(objc::toUTF8(nullptr), "");
}

TEST(NativeStrings, BytesThatAreNoUTF8CrossAsPrivateUseCharactersAndComeBackUnchanged) {
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        // In kept, a stray byte b becomes the unit 0xEF00 + b, so 0xE9 is U+EFE9 and can be turned
        // back. In shown, each stray byte becomes U+FFFD, and which byte it was is lost.
        std::u16string kept, shown;
    };
    const Case cases[] = {
        {"t\xE9t\xE9.dlog", u"t\xEFE9t\xEFE9.dlog", u"t\uFFFDt\uFFFD.dlog"},  // Latin-1
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", u"caf\u00E9 \U0001F600", u"caf\u00E9 \U0001F600"},
        {"\x80\xBF", u"\xEF80\xEFBF", u"\uFFFD\uFFFD"},                     // continuation bytes alone
        {"\xC0\xAF", u"\xEFC0\xEFAF", u"\uFFFD\uFFFD"},                     // an overlong "/"
        {"\xED\xA0\x80", u"\xEFED\xEFA0\xEF80", u"\uFFFD\uFFFD\uFFFD"},    // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\xEFF4\xEF90\xEF80\xEF80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xE2\x82", u"\xEFE2\xEF82", u"\uFFFD\uFFFD"},                     // cut short
        {"a\0\xFF"s, u"a\0\xEFFF"s, u"a\0\uFFFD"s},
        // A character of the range that stands for bytes keeps its own bytes so: the mapping stays one to one.
        {"\xEE\xBE\x80", u"\xEFEE\xEFBE\xEF80", u"\xEF80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(objc::charactersOfUTF8(c.bytes), c.kept) << c.bytes;
        EXPECT_EQ(objc::charactersOfUTF8(c.bytes, objc::StrayBytes::Shown), c.shown) << c.bytes;
        // Only the kept form makes the round trip, as the shown one cannot give the bytes back.
        objc::Owned native = objc::newNSString(objc::charactersOfUTF8(c.bytes));
        ASSERT_NE(native.get(), nullptr) << c.bytes;
        EXPECT_EQ(objc::toUTF8(native.get()), c.bytes);
    }
    // Any bytes at all, from a fixed seed: pieces of well-formed text mixed with stray bytes.
    std::mt19937 random(47);
    const std::string pieces[] = {"a", "\xC3\xA9", "\xE2\x98\x83", "\xF0\x9F\x98\x80", "\xEE\xBE\x80", "\xEF\xBF\xBF"};
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        // Lengths run from 0 to 11 pieces, so empty text is tried too. A random byte may also
        // complete or break a sequence with its neighbours.
        for (int length = random() % 12; length > 0; --length) {
            if (random() % 2) bytes += pieces[random() % std::size(pieces)];
            else bytes += static_cast<char>(random() % 256);
        }
        ASSERT_EQ(objc::utf8OfCharacters(objc::charactersOfUTF8(bytes)), bytes);
        // Each round checks the conversion in C++; one in a hundred, 200 in all, also goes through
        // a native string.
        if (round % 100 == 0) {
            objc::Owned native = objc::newNSString(objc::charactersOfUTF8(bytes));
            ASSERT_NE(native.get(), nullptr) << bytes;
            ASSERT_EQ(objc::toUTF8(native.get()), bytes);
        }
    }
    // An unpaired surrogate has no byte to stand for.
    EXPECT_EQ(objc::utf8OfCharacters(u"\xD800" u"a" u"\xDC41"), "\xEF\xBF\xBD" "a\xEF\xBF\xBD");
}

}  // namespace
