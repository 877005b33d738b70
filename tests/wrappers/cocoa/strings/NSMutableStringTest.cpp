/*
 * Exercises the editable string wrapper: appending, inserting, deleting and replacing in place,
 * and the ways to construct one. Positions and lengths count UTF-16 code units, so one character
 * beyond the basic plane takes two. Null or empty text appended changes nothing, while a range or
 * index outside the text raises the platform's exception and leaves the text as it was.
 */
#include <gtest/gtest.h>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/ObjCException.h"
#include "wrappers/cocoa/strings/NSMutableString.h"
#include "wrappers/core/CocoaClasses.h"

using Cocoa::NSMakeRange;
using Cocoa::NSMutableString;
using Cocoa::NSString;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

const char* kFace = "\xF0\x9F\x98\x80";  // beyond the basic plane: two UTF-16 code units

TEST(NSMutableString, AddingAppendsToTheLeftOperandAndAnswersIt) {
    auto m = New<NSMutableString>(String("ab"));
    auto s = New<NSString>(String("cd"));
    // The sum is the left operand itself, not a new string; each further sum therefore lengthens
    // m.
    Ref<NSString> sum = m + s;
    EXPECT_EQ(sum, m);
    EXPECT_EQ(m->StringValue(), "abcd");
    EXPECT_EQ(s->StringValue(), "cd");

    // Through the base class too: the operation is the mutable string's own.
    Ref<NSString> asBase = m;
    EXPECT_EQ(asBase + s, m);
    EXPECT_EQ(m->StringValue(), "abcdcd");

    EXPECT_EQ(m + nullptr, m);
    m->Append(Ref<NSString>());
    m->Append(New<NSString>());
    EXPECT_EQ(m->StringValue(), "abcdcd");
}

TEST(NSMutableString, EditsCountUTF16CodeUnits) {
    auto m = New<NSMutableString>(String(kFace));
    EXPECT_EQ(m->Length(), 2);
    m->Insert("a", 0);
    m->Append(String("b"));
    EXPECT_EQ(m->StringValue(), std::string("a") + kFace + "b");
    // The text is a, two units of the face, b; units 1 and 2 take the face out whole.
    m->Delete(NSMakeRange(1, 2));
    EXPECT_EQ(m->StringValue(), "ab");
    m->Replace(NSMakeRange(0, 1), kFace);
    EXPECT_EQ(m->StringValue(), std::string(kFace) + "b");
    m->Delete(NSMakeRange(0, 0));
    m->Append(String(""));
    EXPECT_EQ(m->Length(), 3);

    // The length is 3, so index 4, a range that ends at 7 and a range that starts at 4 all lie
    // outside.
    EXPECT_THROW(m->Insert("x", 4), objc::ObjCException);
    EXPECT_THROW(m->Delete(NSMakeRange(2, 5)), objc::ObjCException);
    EXPECT_THROW(m->Replace(NSMakeRange(4, 1), "x"), objc::ObjCException);
    EXPECT_EQ(m->Length(), 3);
}

TEST(NSMutableString, ConstructionAndCreators) {
    auto face = std::string(kFace) + "x";
    EXPECT_EQ(New<NSMutableString>(String(face))->StringValue(), face);
    EXPECT_EQ(NSMutableString::CreateWithString(String(face))->StringValue(), face);
    EXPECT_EQ(NSMutableString::CreateWithString(String(face))->Length(), 3);
    EXPECT_EQ(NSMutableString::CreateWithString(New<NSString>(String("abc")))->StringValue(), "abc");
    EXPECT_EQ(New<NSMutableString>(New<NSString>(String("abc")))->StringValue(), "abc");
    EXPECT_THROW(New<NSMutableString>(Ref<NSString>()), objc::ObjCException);

    EXPECT_EQ(NSMutableString::Create()->Length(), 0);
    auto withCapacity = NSMutableString::CreateWithCapacity(100);
    EXPECT_EQ(withCapacity->Length(), 0);
    // Twice the capacity asked for: it is a hint, not a limit.
    withCapacity->Append(String(std::string(200, 'x')));
    EXPECT_EQ(withCapacity->Length(), 200);

    auto byCapacity = New<NSMutableString>();
    byCapacity->Constructor(uint32_t{10});
    EXPECT_EQ(byCapacity->Length(), 0);
    auto empty = New<NSMutableString>();
    empty->Constructor();
    empty->Append(String("z"));
    EXPECT_EQ(empty->StringValue(), "z");

    // The bytes go over unconverted, whatever encoding the string carries: only the argument counts.
    String latin1 = String("\xC3\xA9").ConvertEncoding(framework::Encodings::ISOLatin1());
    // In Latin-1 the letter is the single byte 0xE9, which is not valid UTF-8 (4), so no native
    // string results; as Latin-1 (5) it reads correctly. ASCII (1) refuses the bytes 0xC3 0xA9 in
    // turn.
    EXPECT_EQ(New<NSMutableString>(latin1, 4)->id(), nullptr);
    EXPECT_EQ(New<NSMutableString>(latin1, 5)->StringValue(), "\xC3\xA9");
    EXPECT_EQ(New<NSMutableString>(String::FromBytes("\xC3\xA9", nullptr), 4)->StringValue(), "\xC3\xA9");
    EXPECT_EQ(New<NSMutableString>(String::FromBytes("\xC3\xA9", nullptr), 1)->id(), nullptr);
}

TEST(NSMutableString, AssigningAStringMakesAMutableWrapper) {
    // The conversion from String builds the wrapper directly, without New, and Append then works
    // on it as usual.
    NSMutableString m = String("abc");
    m.Append(String("d"));
    EXPECT_EQ(m.StringValue(), "abcd");
    EXPECT_EQ(m.ClassName(), "Cocoa.NSMutableString");
}

}  // namespace
