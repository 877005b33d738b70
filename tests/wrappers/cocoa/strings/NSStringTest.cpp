/*
 * Checks the NSString wrapper, and the string bridges beneath it, against fixed answers, the C
 * library's number readers and Python's posixpath. Most tests make a wrapper from a framework
 * String, call its methods and compare the bytes, the UTF-16 length or the exception thrown. The
 * tests about U+FEFF and U+FFFE instead cross tables of makers and operations with tables of texts
 * and compare results unit by unit, since those marks are easily lost at a conversion. The helpers
 * in namespace copies return autoreleased objects, so a caller needs a pool open before using
 * them. The random path test trades NUL-ended records with a python3 child through files in a test
 * folder.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdarg>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/ObjCException.h"
#include "platform/framework/PathText.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Send.h"
#include "platform/corefoundation/StringBridge.h"
#include "wrappers/cocoa/strings/NSMutableString.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "tests/harness/EveryLocale.h"
#include "tests/harness/RunProgram.h"
#include "tests/harness/TestFiles.h"
#include "tests/harness/UnitsText.h"
#include "wrappers/core/CocoaClasses.h"

using Cocoa::NSString;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

// Cocoa's own encoding numbers, as the wrapper's methods that take an encoding expect them.
constexpr NSString::NSStringEncoding kASCII = 1;
constexpr NSString::NSStringEncoding kUTF8 = 4;

// Length and Len count UTF-16 units while Bytes() holds UTF-8, so the two sizes differ once text
// leaves ASCII.
TEST(NSString, TextRoundTripsWithItsUTF16Length) {
    struct Case {
        std::string text;
        int32_t length;
    };
    // The third text is six bytes of UTF-8 but three units: one for the accented letter and a
    // surrogate pair for the face. The fourth passes its size to std::string, because a plain
    // literal would end at the NUL and the embedded zero would go untested.
    const Case cases[] = {{"abc", 3},
                          {"", 0},
                          {"\xC3\xA9\xF0\x9F\x98\x80", 3},  // é and a face beyond the basic plane
                          {std::string("a\0b", 3), 3},
                          {std::string(100000, 'x'), 100000}};
    for (const Case& c : cases) {
        auto native = New<NSString>(String(c.text));
        // A failure prints the byte count and not the text, which can be 100000 characters long.
        EXPECT_EQ(native->Length(), c.length) << c.text.size();
        EXPECT_EQ(native->Len(), static_cast<uint32_t>(c.length));
        EXPECT_EQ(native->StringValue().Bytes(), c.text);
        EXPECT_EQ(String(*native).Bytes(), c.text);
        EXPECT_EQ(NSString::CreateWithString(String(c.text))->StringValue().Bytes(), c.text);
    }
}

// U+FEFF and U+FFFE are characters like any other inside a string: no road that makes one from units, UTF-8
// or the framework's String takes a leading one for a byte-order mark.
TEST(NSString, EveryRoadKeepsLeadingAndEmbeddedByteOrderMarks) {
    using Made = objc::Owned (*)(const std::u16string&);
    // Static so that the lambdas below can name it without capturing it. A lambda with a capture
    // has no conversion to the function pointer type that Made is.
    static auto text = [](const std::u16string& units) { return String(objc::utf8OfCharacters(units)); };
    // Each maker hands back a reference the caller owns. A wrapper made inside a lambda is gone
    // when the lambda returns, so its string is retained first; the CFStringCreate functions
    // already return an owned reference, and retaining that again would leak it.
    const std::vector<std::pair<const char*, Made>> roads = {
        {"newNSString", +[](const std::u16string& units) { return objc::newNSString(units); }},
        {"NSString(String)", +[](const std::u16string& units) { return objc::retained(New<NSString>(text(units))->id()); }},
        {"NSString(UTF-16 String)", +[](const std::u16string& units) {
             return objc::retained(New<NSString>(testing_support::TextOfUnits(units))->id());
         }},
        {"NSString::CreateWithString", +[](const std::u16string& units) {
             return objc::retained(NSString::CreateWithString(text(units))->id());
         }},
        {"NSMutableString(String)", +[](const std::u16string& units) {
             return objc::retained(New<Cocoa::NSMutableString>(text(units))->id());
         }},
        {"NSMutableString::CreateWithString", +[](const std::u16string& units) {
             return objc::retained(Cocoa::NSMutableString::CreateWithString(text(units))->id());
         }},
        {"CFStringRef(String)", +[](const std::u16string& units) {
             return objc::retained(objc::as_id(framework::CFStringRef(text(units)).get()));
         }},
        {"CFStringCreateWithCString", +[](const std::u16string& units) {
             // The C string ends at its first NUL, which is enough here because none of the texts
             // holds U+0000.
             return objc::Owned(objc::as_id(CFStringCreateWithCString(nullptr, text(units).Bytes().c_str(), kCFStringEncodingUTF8)));
         }},
        {"CFStringCreateWithBytes UTF-16LE", +[](const std::u16string& units) {
             // The length is in bytes, two for each unit. The final 0 says that the bytes are not
             // an external representation, so Core Foundation is not asked to look for a
             // byte-order mark.
             return objc::Owned(objc::as_id(CFStringCreateWithBytes(nullptr, reinterpret_cast<const uint8_t*>(units.data()),
                                                                    static_cast<CFIndex>(units.size() * 2), kCFStringEncodingUTF16LE, 0)));
         }},
    };
    // U+FFFE is U+FEFF with its bytes swapped, so a reader that took it for a mark would drop it
    // and could swap the rest as well. The marks stand alone, doubled, mixed, in the middle and at
    // the end, because a reader that strips one leading mark would still pass a text that has them
    // elsewhere.
    const std::u16string texts[] = {u"\uFEFFabc", u"\uFFFEabc", u"\uFEFF\uFEFFx", u"\uFFFE\uFEFFx", u"\uFEFF\uFFFE",
                                    u"\uFEFF",    u"\uFFFE",    u"a\uFEFFb\uFFFEc", u"a\uFEFF\uFEFF", u"\uFEFF\U0001F600"};
    for (const std::u16string& units : texts)
        for (const auto& [road, make] : roads) {
            objc::Owned made = make(units);
            ASSERT_NE(made.get(), nullptr) << road;
            // Units are compared directly, so a dropped or swapped mark shows up even though it is
            // invisible in print; the UTF-8 form serves the message alone.
            EXPECT_EQ(objc::charactersOf(made.get()), units) << road << " " << objc::utf8OfCharacters(units);
        }
}

// A copy or an edit made from a string keeps every unit, whichever class of the cluster holds the text: a
// leading U+FEFF or U+FFFE is a character there, never a byte-order mark.
namespace copies {

using objc::Id;
using objc::NSUInteger;

// Passed by value in messages that take an NSRange, so it must keep that layout: two NSUIntegers,
// location first.
struct Range {
    NSUInteger location, length;
};

// Takes over a reference the caller owns and leaves its release to the current pool. Passing a
// borrowed object here would release it once too often; the result must not be used after the pool
// drains.
Id autoreleased(Id owned) { return objc::send<Id>(owned, "autorelease"); }
Id classNamed(const char* name) { return objc::as_id(objc::lookUpClass(name)); }
// take() gives up the Owned holder's reference, so the pool's release is the one that balances the
// creation.
Id string(const std::u16string& units) { return autoreleased(objc::newNSString(units).take()); }
// Allocates, initialises and autoreleases. The object autoreleased is the one the initialiser
// returns, since in a class cluster it may differ from the one alloc gave.
template <typename... Args>
Id made(const char* cls, const char* initialiser, Args... args) {
    return autoreleased(objc::initialise(objc::send<Id>(classNamed(cls), "alloc"), initialiser, args...));
}
Id attributed(Id text) { return made("NSAttributedString", "initWithString:", text); }

// The one road a format takes, through its list of arguments.
Id formatted(Id format, ...) {
    // initWithFormat:arguments: wants a va_list, and only a function with C variable arguments can
    // make one, which is why this is not a template like made. The list must stay open until the
    // message has returned.
    va_list arguments;
    va_start(arguments, format);
    Id text = objc::send<Id>(objc::send<Id>(classNamed("NSString"), "alloc"), "initWithFormat:arguments:", format, arguments);
    va_end(arguments);
    return autoreleased(text);
}

// Starts a mutable string with the given text, lets the callback change it in place and returns
// that same object, so the result shows the edit and not a copy of it.
template <typename Edit>
Id edited(const char16_t* start, Edit edit) {
    Id text = made("NSMutableString", "initWithString:", string(start));
    edit(text);
    return text;
}

// One operation under test. The expected result is before + text + after: appending z to U+FEFF,
// for example, must give the two units U+FEFF and z.
struct Road {
    const char* name;
    std::u16string before, after;  // what the result holds around the text
    bool mutableResult;  // an attributed string's text is an immutable view
    // May return an autoreleased object or one borrowed from it; the caller must not release the
    // result.
    Id (*run)(Id text);
};

// The outer lambdas capture nothing, so they convert to the plain function pointer in Road. Those
// inside edited may capture the text, because edited takes a callable of any type. A new row needs
// before and after set to whatever its operation leaves around the text.
const Road kRoads[] = {
    {"copy", u"", u"", false, [](Id t) { return autoreleased(objc::send<Id>(t, "copy")); }},
    {"mutableCopy", u"", u"", true, [](Id t) { return autoreleased(objc::send<Id>(t, "mutableCopy")); }},
    {"mutableCopy then copy", u"", u"", false,
     [](Id t) { return autoreleased(objc::send<Id>(autoreleased(objc::send<Id>(t, "mutableCopy")), "copy")); }},
    {"NSString initWithString:", u"", u"", false, [](Id t) { return made("NSString", "initWithString:", t); }},
    {"NSMutableString initWithString:", u"", u"", true, [](Id t) { return made("NSMutableString", "initWithString:", t); }},
    {"NSString stringWithString:", u"", u"", false,
     [](Id t) { return objc::send<Id>(classNamed("NSString"), "stringWithString:", t); }},
    {"NSMutableString stringWithString:", u"", u"", true,
     [](Id t) { return objc::send<Id>(classNamed("NSMutableString"), "stringWithString:", t); }},
    {"stringWithCharacters:length:", u"", u"", false, [](Id t) {
         // The units live in a local that dies on return, so the road relies on
         // stringWithCharacters:length: copying them.
         const std::u16string units = objc::charactersOf(t);
         return objc::send<Id>(classNamed("NSString"), "stringWithCharacters:length:", units.data(), NSUInteger(units.size()));
     }},
    {"initWithFormat: %@", u"", u"", false, [](Id t) { return formatted(string(u"%@"), t); }},
    {"text + empty", u"", u"", false, [](Id t) { return objc::send<Id>(t, "stringByAppendingString:", string(u"")); }},
    {"empty + text", u"", u"", false, [](Id t) { return objc::send<Id>(string(u""), "stringByAppendingString:", t); }},
    {"text + z", u"", u"z", false, [](Id t) { return objc::send<Id>(t, "stringByAppendingString:", string(u"z")); }},
    {"a + text", u"a", u"", false, [](Id t) { return objc::send<Id>(string(u"a"), "stringByAppendingString:", t); }},
    {"appendString:", u"", u"", true, [](Id t) { return edited(u"", [t](Id m) { objc::send(m, "appendString:", t); }); }},
    {"insertString:atIndex:", u"", u"z", true,
     [](Id t) { return edited(u"z", [t](Id m) { objc::send(m, "insertString:atIndex:", t, NSUInteger{0}); }); }},
    {"replaceCharactersInRange:withString:", u"", u"z", true, [](Id t) {
         // The range {0, 1} covers the q, so the text takes its place and the z stays behind it,
         // which is why this row expects z after the text.
         return edited(u"qz", [t](Id m) { objc::send(m, "replaceCharactersInRange:withString:", Range{0, 1}, t); });
     }},
    {"setString:", u"", u"", true, [](Id t) { return edited(u"zz", [t](Id m) { objc::send(m, "setString:", t); }); }},
    {"substringFromIndex:", u"", u"", false, [](Id t) {
         // The a in front moves a leading mark to the middle of the joined string, and cutting at
         // index 1 makes it lead again. A substring that starts with a mark must keep it.
         return objc::send<Id>(objc::send<Id>(string(u"a"), "stringByAppendingString:", t), "substringFromIndex:", NSUInteger{1});
     }},
    {"substringWithRange:", u"", u"", false, [](Id t) {
         // Asks the string for its own length, so the range covers the whole text and becomes {0,
         // 0} for the empty one.
         return objc::send<Id>(t, "substringWithRange:", Range{0, objc::send<NSUInteger>(t, "length")});
     }},
    {"stringByReplacingOccurrencesOfString: (none found)", u"", u"", false, [](Id t) {
         // None of the texts holds U+00A7, so nothing is replaced and the text must come back as
         // it was.
         return objc::send<Id>(t, "stringByReplacingOccurrencesOfString:withString:", string(u"\u00A7"), string(u"r"));
     }},
    {"stringByReplacingOccurrencesOfString: (by the text)", u"", u"", false, [](Id t) {
         // The receiver is exactly the sought character, so the result is the replacement alone,
         // even when that is empty.
         return objc::send<Id>(string(u"\u00A7"), "stringByReplacingOccurrencesOfString:withString:", string(u"\u00A7"), t);
     }},
    {"decomposedStringWithCanonicalMapping", u"", u"", false,
     [](Id t) { return objc::send<Id>(t, "decomposedStringWithCanonicalMapping"); }},
    // Bytes of the text after a mark of their own, as an outside writer makes them: one mark is read.
    {"UTF-16 data after a mark read back", u"", u"", false, [](Id t) {
         // For the text U+FEFF the data holds two marks: the first is read as the byte-order mark
         // and the second must survive as a character. The units are in the machine's own byte
         // order, which is what the added mark declares.
         const std::u16string units = u"\uFEFF" + objc::charactersOf(t);
         Id data = objc::send<Id>(classNamed("NSData"), "dataWithBytes:length:", static_cast<const void*>(units.data()),
                                  NSUInteger(units.size() * 2));
         return made("NSString", "initWithData:encoding:", data, NSUInteger{10});
     }},
    {"UTF-8 after a mark read back", u"", u"", false, [](Id t) {
         // EF BB BF is U+FEFF in UTF-8. Reading the bytes back must drop this one and keep a mark
         // that belongs to the text.
         const std::string bytes = "\xEF\xBB\xBF" + objc::toUTF8(t);
         return made("NSString", "initWithBytes:length:encoding:", static_cast<const void*>(bytes.data()),
                     NSUInteger(bytes.size()), NSUInteger{4});
     }},
    {"NSAttributedString initWithString:", u"", u"", false, [](Id t) { return objc::send<Id>(attributed(t), "string"); }},
    {"NSAttributedString initWithString:attributes:", u"", u"", false, [](Id t) {
         // An empty dictionary: the row tests another initialiser, not attributes.
         Id attributes = objc::send<Id>(classNamed("NSDictionary"), "dictionary");
         Id text = autoreleased(objc::send<Id>(objc::send<Id>(classNamed("NSAttributedString"), "alloc"),
                                               "initWithString:attributes:", t, attributes));
         return objc::send<Id>(text, "string");
     }},
    {"NSMutableAttributedString initWithString:", u"", u"", false,
     [](Id t) { return objc::send<Id>(made("NSMutableAttributedString", "initWithString:", t), "string"); }},
    {"NSMutableAttributedString replaceCharactersInRange:withString:", u"", u"z", false, [](Id t) {
         // As with the plain mutable string, the text replaces the q and the z remains after it.
         Id text = made("NSMutableAttributedString", "initWithString:", string(u"qz"));
         objc::send(text, "replaceCharactersInRange:withString:", Range{0, 1}, t);
         return objc::send<Id>(text, "string");
     }},
    {"NSMutableAttributedString appendAttributedString:", u"", u"", false, [](Id t) {
         Id text = autoreleased(objc::send<Id>(classNamed("NSMutableAttributedString"), "new"));
         objc::send(text, "appendAttributedString:", attributed(t));
         return objc::send<Id>(text, "string");
     }},
    {"NSAttributedString mutableCopy", u"", u"", false,
     [](Id t) { return objc::send<Id>(autoreleased(objc::send<Id>(attributed(t), "mutableCopy")), "string"); }},
};

}  // namespace copies

// Runs each road on each text from each maker that can supply it, so a failure may depend on the
// class that holds the text as much as on the operation.
TEST(NSString, CopiesAndEditsKeepEveryUnit) {
    using namespace copies;
    // Must come before the first helper call, because the strings they make are autoreleased into
    // it. They stay alive through the loops and go when the test ends.
    objc::AutoreleasePool pool;
    // dlsym gives the address of the exported variable, not the string, hence the read through the
    // pointer. It supplies a string object made by the platform and not by the bridge.
    const Id constant = *static_cast<Id*>(dlsym(RTLD_DEFAULT, "NSDefaultRunLoopMode"));
    using Maker = Id (*)(const std::u16string&, Id constant);
    // The same units are built in several ways because the cluster may choose a different concrete
    // class for each. The constant cannot take on other text, so its maker answers null unless the
    // units equal its own.
    const std::pair<const char*, Maker> makers[] = {
        {"constant", [](const std::u16string& units, Id constant) { return units == objc::charactersOf(constant) ? constant : nullptr; }},
        {"UTF-8", [](const std::u16string& units, Id) {
             return autoreleased(objc::newStringOfUTF8(objc::lookUpClass("NSString"), objc::utf8OfCharacters(units)).take());
         }},
        {"characters", [](const std::u16string& units, Id) {
             return autoreleased(objc::newString(objc::lookUpClass("NSString"), units).take());
         }},
        {"mutable", [](const std::u16string& units, Id) {
             return autoreleased(objc::newString(objc::lookUpClass("NSMutableString"), units).take());
         }},
        {"cut from a longer text", [](const std::u16string& units, Id) {
             // U+00E9 and the hyphen are one unit each, so index 2 is where the wanted text
             // begins. For the empty text the index equals the length, which is a valid cut.
             return objc::send<Id>(string(u"\u00E9-" + units), "substringFromIndex:", NSUInteger{2});
         }},
    };
    // None of these characters has a canonical decomposition; the road that decomposes expects its
    // input back unchanged, so a text such as U+00E9 would not fit this table.
    const std::u16string texts[] = {u"\uFEFF",  u"\uFEFFx", u"\uFFFEAB", u"x\uFEFF", u"\uFEFF\uFEFF", u"\uFEFF\U0001F600",
                                    u"NSDefaultRunLoopMode", u""};
    const Id mutableString = classNamed("NSMutableString");
    for (const auto& [maker, make] : makers)
        for (const std::u16string& units : texts) {
            const Id text = make(units, constant);
            // Null means that the maker cannot supply these units, not that it failed.
            if (!text) continue;
            for (const Road& road : kRoads) {
                // Names the concrete class as well as the maker, since two makers may end in the
                // same class.
                SCOPED_TRACE(std::string(road.name) + ", " + maker + " " + object_getClassName(text) + " \"" +
                             objc::utf8OfCharacters(units) + "\"");
                const Id result = road.run(text);
                ASSERT_NE(result, nullptr);
                EXPECT_EQ(objc::charactersOf(result), road.before + units + road.after);
                // The answer is cut to its lowest bit so that it can be compared with a bool as 0
                // or 1.
                EXPECT_EQ(objc::send<objc::BOOL>(result, "isKindOfClass:", mutableString) & 1, road.mutableResult);
            }
        }
    // A copy of nothing is refused as before.
    EXPECT_THROW(made("NSMutableString", "initWithString:", nullptr), framework::ObjCException);
}

TEST(NSString, TextInAnotherEncodingArrivesAsTheSameCharacters) {
    // In Latin-1 the accented letter is a single byte, against two in UTF-8. The wrapper must go
    // by the encoding the String carries: four bytes go in, five bytes of UTF-8 come back, and the
    // length is 4.
    String latin1 = String("caf\xC3\xA9").ConvertEncoding(framework::Encodings::ISOLatin1());
    EXPECT_EQ(New<NSString>(latin1)->StringValue().Bytes(), "caf\xC3\xA9");
    EXPECT_EQ(New<NSString>(latin1)->Length(), 4);
}

TEST(NSString, StringWithoutAnEncodingIsRefusedByTheConversion) {
    String raw = String::FromBytes("abc", nullptr);
    try {
        // The conversion itself must throw, so the line after it is reached only on failure.
        NSString converted = raw;
        FAIL() << "converted " << converted.Len();
    } catch (const framework::UnsupportedFormatException& e) {
        EXPECT_EQ(e.Message, "Unable to convert string with nil encoding.");
    }
    auto empty = New<NSString>();
    EXPECT_THROW(empty->Constructor(raw), framework::UnsupportedFormatException);
    // A refused Constructor leaves the wrapper without a string, so it goes on behaving as a nil
    // one.
    EXPECT_EQ(empty->id(), nullptr);
    // The creator hands the bytes to the general conversion, which reads them as UTF-8.
    EXPECT_EQ(NSString::CreateWithString(raw)->StringValue(), "abc");
}

// The encoding argument decides how the bytes are read, so the String needs none of its own. C3 A9
// is one character as UTF-8 but is not ASCII; there the result is a wrapper holding nil, with no
// exception, and callers have to check id().
TEST(NSString, BytesInAnEncoding) {
    auto accented = New<NSString>(String::FromBytes("\xC3\xA9", nullptr), kUTF8);
    EXPECT_EQ(accented->Length(), 1);
    EXPECT_EQ(accented->StringValue(), "\xC3\xA9");
    auto refused = New<NSString>(String::FromBytes("\xC3\xA9", nullptr), kASCII);
    EXPECT_EQ(refused->id(), nullptr);
    EXPECT_TRUE(refused->StringValue().IsEmpty());
    EXPECT_EQ(New<NSString>(String(""), kASCII)->Length(), 0);
}

// New without arguments gives a wrapper that holds nil; calling Constructor() is what makes a real
// empty string. Both have length 0, but they part elsewhere, as Left(0) below shows.
TEST(NSString, EmptyStringsAndNilWrappers) {
    auto made = New<NSString>();
    made->Constructor();
    EXPECT_EQ(made->Length(), 0);
    EXPECT_EQ(NSString::Create()->Length(), 0);

    auto nothing = New<NSString>();
    EXPECT_TRUE(nothing->StringValue().IsEmpty());
    EXPECT_EQ(nothing->VariantValue().Type(), framework::Variant::TypeString);
    EXPECT_EQ(nothing->Length(), 0);
    EXPECT_EQ(nothing->Hash(), 0u);
    // A nil receiver compares as 0 with anything, which does not mean equal: IsEqual on the same
    // pair is false.
    EXPECT_EQ(nothing->Compare(New<NSString>(String("a"))), 0);
    EXPECT_FALSE(nothing->IsEqual(New<NSString>(String("a"))));
    // Null from a nil wrapper, whereas Left(0) of a real string is an empty string object.
    EXPECT_EQ(nothing->Left(0), nullptr);
    EXPECT_EQ(nothing->Mid(0), nullptr);
    // Not 0, which would be a match at the first character.
    EXPECT_EQ(nothing->Instr(String("a")), Cocoa::kNotFound);
    EXPECT_EQ(nothing->DoubleValue(), 0.0);
    EXPECT_EQ(nothing->PropertyList(), nullptr);
    EXPECT_FALSE(nothing->BooleanValue());
}

TEST(NSString, ConstructorFromANilStringIsThePlatformsRefusal) {
    auto made = New<NSString>();
    // A nil argument raises the platform's exception and does not give an empty string or a nil
    // wrapper.
    EXPECT_THROW(made->Constructor(Ref<NSString>()), objc::ObjCException);
    EXPECT_THROW(NSString::CreateWithString(Ref<NSString>()), objc::ObjCException);
    auto copy = New<NSString>(New<NSString>(String("abc")));
    EXPECT_EQ(copy->StringValue(), "abc");
}

TEST(NSString, VariantValueIsTheText) {
    framework::Variant value = New<NSString>(String("abc"))->VariantValue();
    EXPECT_EQ(value.Type(), framework::Variant::TypeString);
    EXPECT_EQ(value.StringValue(), "abc");
}

TEST(NSString, ComparisonEqualityAndHash) {
    auto a = New<NSString>(String("a")), b = New<NSString>(String("b")), a2 = New<NSString>(String("a"));
    // Operator_Compare answers with the sign as -1, 0 or 1.
    EXPECT_EQ(a->Operator_Compare(b.get()), -1);
    EXPECT_EQ(b->Operator_Compare(a.get()), 1);
    EXPECT_EQ(a->Operator_Compare(a2.get()), 0);
    EXPECT_TRUE(*a < *b);
    EXPECT_TRUE(*a == *a2);
    EXPECT_TRUE(a->IsEqual(a2));
    EXPECT_FALSE(a->IsEqual(b));
    // Equal strings must hash alike. Nothing is asserted about the hashes of different strings,
    // which may collide.
    EXPECT_EQ(a->Hash(), a2->Hash());
}

TEST(NSString, AddingMakesANewStringAndLeavesBothOperands) {
    auto abc = New<NSString>(String("abc")), def = New<NSString>(String("def"));
    Ref<NSString> sum = abc + def;
    EXPECT_NE(sum, abc);
    EXPECT_EQ(sum->StringValue(), "abcdef");
    EXPECT_EQ(abc->StringValue(), "abc");
    EXPECT_EQ(def->StringValue(), "def");
    // With null or a nil wrapper on the right there is nothing to add, and the sum is the left
    // operand itself, not a copy. A null left operand has no such answer and throws.
    EXPECT_EQ(abc + nullptr, abc);
    EXPECT_EQ(abc + New<NSString>(), abc);
    EXPECT_THROW(Ref<NSString>() + abc, framework::NilObjectException);
}

TEST(NSString, CharactersAndSubstrings) {
    auto abcd = New<NSString>(String("abcd"));
    String a = New<NSString>(String("A"))->Char(0);
    // Characters come back as UTF-16 text, so the checks here go through ToUTF8 or count two bytes
    // a unit.
    EXPECT_TRUE(a.Encoding()->Equals(*objc::unicharEncoding()));
    EXPECT_EQ(a.ToUTF8(), "A");
    // The last valid index is 3; one past the end raises.
    EXPECT_THROW(abcd->Char(4), objc::ObjCException);

    String bc = abcd->Chars(Cocoa::NSMakeRange(1, 2));
    // Two units of two bytes each.
    EXPECT_EQ(bc.LenB(), 4u);
    EXPECT_EQ(bc.ToUTF8(), "bc");
    String none = abcd->Chars(Cocoa::NSMakeRange(1, 0));
    EXPECT_TRUE(none.IsEmpty());
    // Even an empty result carries the encoding, so callers can convert it without a special case.
    EXPECT_TRUE(none.Encoding()->Equals(*objc::unicharEncoding()));
    // The range would end at 7 in a string of 4 units, and it is refused instead of being cut
    // short.
    EXPECT_THROW(abcd->Chars(Cocoa::NSMakeRange(2, 5)), objc::ObjCException);
    // The face is a surrogate pair, so both units must be taken for it to convert to UTF-8.
    EXPECT_EQ(New<NSString>(String("\xF0\x9F\x98\x80"))->Chars(Cocoa::NSMakeRange(0, 2)).ToUTF8(), "\xF0\x9F\x98\x80");

    EXPECT_EQ(abcd->Left(0)->Length(), 0);
    EXPECT_EQ(abcd->Left(2)->StringValue(), "ab");
    // A start equal to the length is allowed and gives an empty string.
    EXPECT_EQ(abcd->Mid(4)->Length(), 0);
    EXPECT_EQ(abcd->Mid(1)->StringValue(), "bcd");
    EXPECT_EQ(abcd->Mid(Cocoa::NSMakeRange(1, 2))->StringValue(), "bc");
    EXPECT_THROW(abcd->Mid(Cocoa::NSMakeRange(3, 2)), objc::ObjCException);
}

TEST(NSString, ByteLengthsInAnEncoding) {
    auto e = New<NSString>(String("\xC3\xA9"));
    EXPECT_EQ(e->LenB(kUTF8), 2u);
    // MaxLenB is an upper bound, so the test asks for at least the true size and not for an exact
    // number.
    EXPECT_GE(e->MaxLenB(kUTF8), 2u);
}

TEST(NSString, Encodings) {
    auto encodings = NSString::AvailableStringEncodings();
    ASSERT_FALSE(encodings.empty());
    EXPECT_NE(std::find(encodings.begin(), encodings.end(), kUTF8), encodings.end());
    // Cocoa ends its own list of encodings with a 0, which must not be passed on as an entry.
    EXPECT_EQ(std::find(encodings.begin(), encodings.end(), 0u), encodings.end());
    EXPECT_EQ(NSString::AvailableStringEncodings(), encodings);

    EXPECT_TRUE(New<NSString>(String("abc"))->CanBeConverted(kASCII));
    EXPECT_FALSE(New<NSString>(String("\xC3\xA9"))->CanBeConverted(kASCII));
    EXPECT_FALSE(NSString::LocalizedNameOfStringEncoding(kUTF8).IsEmpty());
    EXPECT_NE(New<NSString>(String("abc"))->FastestEncoding(), 0u);
    EXPECT_NE(New<NSString>(String("abc"))->SmallestEncoding(), 0u);

    String path = New<NSString>(String("/tmp/a"))->FileSystemRepresentation();
    EXPECT_EQ(path.Bytes(), "/tmp/a");
    // The result is a run of bytes for the file system, so it is not labelled with an encoding.
    EXPECT_EQ(path.Encoding(), nullptr);
}

// Numbers are read as the C library reads them in its C locale, whatever the process's locale: integers as
// strtoll in base 10 (the 32-bit one held at its own ends), reals as strtod and strtof, correctly rounded.
TEST(NSString, NumbersFromTextFollowTheCLibraryInEveryLocale) {
    // The numbers sit at and beyond the 32-bit and 64-bit ends, with texts that stop or fail part
    // way. The last two probe rounding: 9007199254740993 is 2^53 + 1, halfway between two doubles,
    // and the final text is just above halfway between 1 and the next float. Read first as a
    // double it becomes the exact halfway value, and narrowing that gives 1, so SingleValue has to
    // read it as a float directly.
    const std::string texts[] = {"42", "  -17", "\t\n+8", "3000000000", "2147483648", "-2147483649",
                                 "-3000000000", "9223372036854775808", "-9223372036854775809",
                                 "99999999999999999999999", "1234567890123456789", std::string(100000, '9'),
                                 "-" + std::string(100000, '9'), "0." + std::string(400, '0') + "1", "1e400",
                                 "-1e400", "0.1", "3,5", "3.5", "2.5e-3x", "--1", "+-1", "  0001", "-0", "",
                                 "abc", "\xD9\xA3", "9007199254740993",
                                 "1.00000005960464477539062500001"};
    testing_support::ExpectSameInEveryLocale([&] {
        // The reference uses an explicit C locale. Plain strtod would follow the process's locale
        // and read "3,5" as 3.5 where the comma is the decimal mark.
        const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
        std::ostringstream wrong;
        // Seventeen significant digits tell any two doubles apart, so a mismatch in the last bit
        // is visible.
        wrong.precision(17);
        for (const std::string& text : texts) {
            auto native = New<NSString>(String(text));
            const long long whole = strtoll_l(text.c_str(), nullptr, 10, c);
            // strtoll already stops at the 64-bit ends, and the clamp then holds the value at the
            // 32-bit ones: "3000000000" gives 2147483647, where a bare cast would wrap round to a
            // negative number.
            const auto narrow = static_cast<int32_t>(std::clamp<long long>(whole, INT32_MIN, INT32_MAX));
            const double real = strtod_l(text.c_str(), nullptr, c);
            const float single = strtof_l(text.c_str(), nullptr, c);
            // Some texts are 100000 digits long, so messages show the first 40 characters.
            const std::string shown = text.substr(0, 40);
            if (native->IntegerValue() != narrow) wrong << shown << " IntegerValue " << native->IntegerValue() << "\n";
            if (native->Int64Value() != whole) wrong << shown << " Int64Value " << native->Int64Value() << "\n";
            if (native->DoubleValue() != real) wrong << shown << " DoubleValue " << native->DoubleValue() << "\n";
            if (native->SingleValue() != single) wrong << shown << " SingleValue " << native->SingleValue() << "\n";
        }
        freelocale(c);
        return wrong.str();
    });
}

// Where the string readers part from the C library: any of Unicode's white space leads a number, and a real
// is written in decimal only (strtod would also read "inf", "nan" and hexadecimal reals).
TEST(NSString, NumbersFromTextSkipUnicodeWhiteSpaceAndReadDecimalRealsOnly) {
    // The integer and the real reader stop at different places: "7e1" is 7 and 70, ".5e1" is 0 and
    // 5. An exponent without digits is left unread, so "1e+" is 1. Some literals are split in two
    // because a hex escape would otherwise swallow the digit that follows it.
    const std::tuple<const char*, int32_t, double> cases[] = {
        {"\xC2\xA0" "5", 5, 5.0}, {"\xE2\x80\x83-2.5", -2, -2.5}, {"\xE3\x80\x80" "7e1", 7, 70.0},
        {"inf", 0, 0.0}, {"-infinity", 0, 0.0}, {"nan", 0, 0.0}, {"0x10", 0, 0.0}, {"0x1p3", 0, 0.0},
        {"1e", 1, 1.0}, {"1e+", 1, 1.0}, {".5e1", 0, 5.0}, {"-.e3", 0, 0.0}, {"2.e2x", 2, 200.0}};
    for (const auto& [text, whole, real] : cases) {
        auto native = New<NSString>(String(text));
        EXPECT_EQ(native->IntegerValue(), whole) << text;
        EXPECT_EQ(native->DoubleValue(), real) << text;
        EXPECT_EQ(native->SingleValue(), static_cast<float>(real)) << text;
    }
}

// YES only for Y, y, T, t or a digit 1-9 after white space, one sign and zeros.
TEST(NSString, BooleanValueSaysYesOnlyForItsWords) {
    // Only the first character after the skipped part counts: "-0t" passes the sign and the zero
    // and meets t, "0.5" meets the point and is NO, and "--1" meets a second sign.
    const std::pair<const char*, bool> cases[] = {
        {"YES", true}, {"yes", true}, {"true", true}, {"T", true}, {" \t1", true}, {"-1", true}, {"+0009", true},
        {"000y", true}, {"-0t", true}, {"--1", false}, {"+-1", false}, {"NO", false}, {"false", false},
        {"0", false}, {"-000", false}, {"", false}, {"x1", false}, {"0.5", false}, {"\xC2\xA0" "1", true}};
    for (const auto& [text, yes] : cases) EXPECT_EQ(New<NSString>(String(text))->BooleanValue(), yes) << text;
}

TEST(NSString, ValuesReadFromTheText) {
    EXPECT_EQ(New<NSString>(String("42"))->IntegerValue(), 42);
    // 2^33 does not fit in 32 bits, so a reader that narrowed the value on the way would fail.
    EXPECT_EQ(New<NSString>(String("8589934592"))->Int64Value(), int64_t{1} << 33);
    EXPECT_EQ(New<NSString>(String("3.5"))->DoubleValue(), 3.5);
    EXPECT_EQ(New<NSString>(String("3.5"))->SingleValue(), 3.5f);
    EXPECT_TRUE(New<NSString>(String("YES"))->BooleanValue());
    EXPECT_FALSE(New<NSString>(String("NO"))->BooleanValue());

    auto list = New<NSString>(String("(a, b)"));
    // The count is taken before parsing and compared after, so that PropertyList neither keeps an
    // extra reference to its receiver nor gives one away.
    objc::NSUInteger before = objc::retainCount(list->id());
    void* parsed = list->PropertyList();
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(objc::send<objc::NSUInteger>(objc::as_id(parsed), "count"), 2u);
    EXPECT_EQ(objc::retainCount(list->id()), before);
    EXPECT_EQ(list->StringValue(), "(a, b)");
}


// A path holding a lone surrogate, which no file name can hold, standardizes to nothing and leaves nothing
// behind; normal forms are made around the lone unit. Well-formed text keeps its answers.
TEST(NSString, PathsAndNormalFormsOfATextHoldingALoneSurrogate) {
    // Standardized and abbreviated are UTF-8, composed is UTF-16: the lone unit has no UTF-8 form,
    // so only the last can express it.
    struct Case {
        std::u16string text;
        std::string standardized, abbreviated;
        std::u16string composed;
    };
    // Taken from the wrapper's own expansion of "~", so the expected path holds for whichever user
    // runs the test.
    const std::string home = New<NSString>(String("~"))->ExpandedPath().Bytes();
    // DC00 is a low surrogate and D9A9 a high one, each without its partner. In the third row the
    // two answers differ on purpose: standardizing removes "a/.." but leaves the letter and its
    // accent apart, while composing joins them and leaves the path's parts alone.
    const Case cases[] = {
        {u"/tmp/a\xDC00/../b", "", "", u"/tmp/a\xDC00/../b"},
        {u"\xD9A9" u"a\u0301", "", "", u"\xD9A9\u00E1"},
        {u"/tmp/a/../e\u0301", "/tmp/e\xCC\x81", "/tmp/e\xCC\x81", u"/tmp/a/../\u00E9"},
        {u"~/x", home + "/x", "~/x", u"~/x"},
    };
    for (const Case& c : cases) {
        auto path = New<NSString>(testing_support::TextOfUnits(c.text));
        EXPECT_EQ(path->StandardizePath().Bytes(), c.standardized);
        EXPECT_EQ(path->AbbreviatedPath().Bytes(), c.abbreviated);
        EXPECT_EQ(objc::charactersOf(path->precomposedStringWithCanonicalMapping()->id()), c.composed);
    }
}


// A dot file keeps its name when its extension is taken away, and a backslash is a character of a name on
// every path road of the string, as "~" is inside a name.
TEST(NSString, PathsKeepDotFilesBackslashesAndTildeNames) {
    struct Case {
        std::string path, withoutExtension, extension, standardized, abbreviated;
    };
    // Note ".." at the root, which standardizes to "/", against the relative "a/..", which stays
    // as written. "scratch..tiff" loses one dot with its extension and keeps the other, and a
    // trailing slash goes even when the names around it are not UTF-8.
    const Case cases[] = {
        {"/h/u/.bashrc", "/h/u/.bashrc", "", "/h/u/.bashrc", "/h/u/.bashrc"},
        {"a/.b", "a/.b", "", "a/.b", "a/.b"},
        {"..", "..", "", "..", ".."},
        {"/..", "/..", "", "/", "/"},
        {"a/..", "a/..", "", "a/..", "a/.."},
        {"/tmp/scratch.tiff", "/tmp/scratch", "tiff", "/tmp/scratch.tiff", "/tmp/scratch.tiff"},
        {"scratch..tiff", "scratch.", "tiff", "scratch..tiff", "scratch..tiff"},
        {"a\\b/c", "a\\b/c", "", "a\\b/c", "a\\b/c"},
        {"C:\\x", "C:\\x", "", "C:\\x", "C:\\x"},
        {"\\", "\\", "", "\\", "\\"},
        {"a/b\\", "a/b\\", "", "a/b\\", "a/b\\"},
        {"\\\\host\\share", "\\\\host\\share", "", "\\\\host\\share", "\\\\host\\share"},
        {"/d/\xff.\xfe/", "/d/\xff", "\xfe", "/d/\xff.\xfe", "/d/\xff.\xfe"},  // a name of bytes that are no UTF-8
    };
    for (const Case& c : cases) {
        auto path = New<NSString>(String(c.path));
        EXPECT_EQ(path->RemoveExtension().Bytes(), c.withoutExtension) << c.path;
        EXPECT_EQ(path->pathExtension()->StringValue().Bytes(), c.extension) << c.path;
        EXPECT_EQ(path->StandardizePath().Bytes(), c.standardized) << c.path;
        EXPECT_EQ(path->AbbreviatedPath().Bytes(), c.abbreviated) << c.path;
    }
    // A name derived from a dot file lands beside it, not in its folder.
    auto bashrc = New<NSString>(String("/h/u/.bashrc"));
    // Had RemoveExtension taken ".bashrc" for an extension, the result would be built from the
    // folder instead.
    EXPECT_EQ(New<NSString>(bashrc->RemoveExtension())->AppendPathExtension(String("bak")).Bytes(), "/h/u/.bashrc.bak");
    // "~" is part of an office lock file's name: it roots nothing there.
    auto lock = New<NSString>(String("~$report.docx"));
    EXPECT_EQ(lock->AppendPathExtension(String("tmp")).Bytes(), "~$report.docx.tmp");
    EXPECT_EQ(New<NSString>(String("~/x"))->PathComponents(), (std::vector<String>{String("~"), String("x")}));
}

// Random paths of dots, dot files, "..", doubled and trailing separators, backslashes, "~" forms and bytes
// that are no UTF-8, standardized: where posixpath.normpath means the same (an absolute path not beginning
// with "//", or a relative one without ".." that does not begin with "."), the answers agree; a "~" path
// standardizes as its expansion does.
TEST(NSString, RandomPathsStandardizeAsNormpathDoes) {
    // A trial import serves as the check for Python, so a machine without it skips the test
    // instead of failing.
    if (testing_support::RunProgram({"python3", "-c", "import posixpath"}) != 0) GTEST_SKIP() << "python3 is not installed";
    const std::vector<std::string> pieces = {"a", "b.c", ".d", "..", ".", "", "\\", "x\\y", "~", "~root", "~$f.docx",
                                             "e.", "\xff\xfe", "\xc3\xa9", "...", "f..g", " "};
    // A fixed seed makes a failing path turn up again on the next run.
    std::mt19937 random(73);
    std::vector<std::string> paths;
    for (int i = 0; i < 2000; ++i) {
        std::string path = random() % 2 ? "/" : "";
        // n counts down to 0, so a path has one to six pieces, each followed by one slash or two.
        for (int n = static_cast<int>(random() % 6); n >= 0; --n) path += pieces[random() % pieces.size()] + (random() % 5 ? "/" : "//");
        // Half the paths lose one trailing slash. There is at least one to remove because the loop
        // above runs at least once.
        if (random() % 2) path.pop_back();
        // A "~" path is compared through its expansion, which python cannot know.
        paths.push_back(framework::PathText::ExpandingTilde(path));
        // True only when the expansion changed the path; both forms must then standardize to the
        // same answer.
        if (path != paths.back())
            EXPECT_EQ(New<NSString>(String(path))->StandardizePath(), New<NSString>(String(paths.back()))->StandardizePath());
    }
    std::string input;
    // NUL cannot occur in these paths, whereas spaces, backslashes and invalid UTF-8 do, so it
    // alone marks where one ends.
    for (const std::string& path : paths) input += path + '\0';
    const std::string folder = testfiles::home();
    testfiles::write(folder + "/paths", input);
    // Works on bytes throughout, so names that are not UTF-8 pass unchanged. Splitting after the
    // final NUL leaves an empty last item, which [:-1] drops; an empty path in the middle keeps
    // its place.
    const char* script =
        "import posixpath, sys\n"
        "paths = open(sys.argv[1] + '/paths', 'rb').read().split(b'\\0')[:-1]\n"
        "open(sys.argv[1] + '/normal', 'wb').write(b''.join(posixpath.normpath(p) + b'\\0' for p in paths))\n";
    ASSERT_EQ(testing_support::RunProgram({"python3", "-c", script, folder}), 0);
    const std::string output = testfiles::read(folder + "/normal");
    std::size_t at = 0, compared = 0;
    for (const std::string& path : paths) {
        const std::size_t end = output.find('\0', at);
        ASSERT_NE(end, std::string::npos);
        const std::string normal = output.substr(at, end - at);
        // The output holds one record for each path in the same order, so the position must move
        // on before the filter below can skip a path, or later paths would be compared with the
        // wrong answers.
        at = end + 1;
        const std::string ours = New<NSString>(String(path))->StandardizePath().Bytes();
        const bool relative = !framework::PathText::IsAbsolute(path);
        const auto names = framework::PathText::Components(path);
        // Outside these limits the rules differ: "a/.." stays as it is here but is "." to
        // normpath, which also drops a leading "./" and keeps exactly two leading slashes. An
        // empty path is "." there as well.
        bool agree = relative ? !path.starts_with('.') && std::find(names.begin(), names.end(), "..") == names.end()
                              : !path.starts_with("//");
        if (!agree || path.empty()) continue;
        EXPECT_EQ(ours, normal) << path;
        ++compared;
    }
    // Guards the filter: if a change to it let few paths through, the loop would pass having
    // compared almost nothing.
    EXPECT_GT(compared, paths.size() / 2);
}

}  // namespace
