/*
 * Tests sets of characters wrapped around native Cocoa objects, immutable and editable. The tests
 * build a set from a range, a string, a bitmap or a file, and then question it through membership,
 * superset checks and the text of its members. Bitmaps are the common thread: BitmapRepresentation
 * writes one, the creators read it back, and two superset checks in opposite directions stand in
 * for equality. A wrapper of nothing, an empty range and a missing file are tried beside the
 * ordinary cases, because each has its own answer. Edits must stay within the set they are made
 * on.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/MemoryBlock.h"
#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/strings/NSCharacterSet.h"
#include "wrappers/cocoa/strings/NSMutableCharacterSet.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/core/CocoaClasses.h"

using Cocoa::NSCharacterSet;
using Cocoa::NSMakeRange;
using Cocoa::NSMutableCharacterSet;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

// U+1F600, which UTF-16 writes as the surrogate pair 0xD83D 0xDE00; the tests below tell the whole
// character from its halves.
const char* kFace = "\xF0\x9F\x98\x80";
constexpr uint32_t kFaceCodePoint = 0x1F600;
// Lies in plane 2, so its bitmap has to pass over plane 1, which has no members.
constexpr uint32_t kIdeograph = 0x2A6D6;

// The platform's own layout of a set of one code point: one bitmap over all code points, cut after it.
Ref<Cocoa::NSData> cutBitmapOf(uint32_t codePoint) {
    // The block ends with the byte that holds the code point's bit. 0x1F600 gives 16064 + 1 bytes
    // with 0x01 in the last, and 0x2A6D6 gives 21722 + 1 bytes with 0x40, as 0x2A6D6 % 8 is 6. The
    // remainder is taken before the shift.
    auto block = New<framework::MemoryBlock>(codePoint / 8 + 1);
    block->SetUInt8Value(codePoint / 8, 1 << codePoint % 8);
    return Cocoa::NSData::CreateWithMemoryBlock(block, block->Size());
}

TEST(NSCharacterSet, AllowedCharactersReadsOnlyWhatTheBitmapHolds) {
    // The bitmaps here hold the basic plane alone, or a further plane for a set of one face: every one
    // must be read within its own length.
    String capitals = NSCharacterSet::CharacterSetWithRange(NSMakeRange(65, 26))->AllowedCharacters();
    EXPECT_EQ(capitals.ToUTF8(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_TRUE(capitals.Encoding()->Equals(*objc::unicharEncoding()));

    String none = NSCharacterSet::CharacterSetWithRange(NSMakeRange(65, 0))->AllowedCharacters();
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_TRUE(none.Encoding()->Equals(*objc::unicharEncoding()));

    // AllowedCharacters lists the basic plane's members, so a set of one face gives no text
    // although membership and the plane test both find it. The neighbour 0x1F601 guards against a
    // range that reaches one too far.
    auto faces = NSCharacterSet::CharacterSetWithRange(NSMakeRange(kFaceCodePoint, 1));
    EXPECT_TRUE(faces->AllowedCharacters().IsEmpty());
    EXPECT_TRUE(faces->LongCharacterIsMember(kFaceCodePoint));
    EXPECT_FALSE(faces->LongCharacterIsMember(kFaceCodePoint + 1));
    EXPECT_TRUE(faces->HasMemberInPlane(1));
    EXPECT_FALSE(faces->HasMemberInPlane(0));

    // Members come out in code point order, not in the order of the source string.
    EXPECT_EQ(NSCharacterSet::CreateFromString("cab")->AllowedCharacters().ToUTF8(), "abc");
    // The bit for U+FFFF is bit 7 of byte 8191, the last one of the basic plane, so a loop that
    // stops a step early would lose it. One UTF-16 unit makes two bytes.
    EXPECT_EQ(NSCharacterSet::CreateFromString("\xEF\xBF\xBF")->AllowedCharacters().LenB(), 2u);  // U+FFFF, last of the plane
    // New without arguments wraps no native set, which is an error to read and not an empty set.
    EXPECT_THROW(New<NSCharacterSet>()->AllowedCharacters(), framework::NilObjectException);
}

TEST(NSCharacterSet, BitmapRepresentationRoundTrips) {
    auto letters = NSMutableCharacterSet::CharacterSetWithCharactersInString("xyz");
    // Puts a member outside the basic plane, which the text of the set will not show; hence the
    // separate membership check below.
    letters->AddCharacters(NSMakeRange(kFaceCodePoint, 1));
    auto bitmap = letters->BitmapRepresentation();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_GT(bitmap->Length(), 8192);  // the face's plane follows the basic one
    auto back = NSCharacterSet::CharacterSetWithBitmapRepresentation(bitmap);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->AllowedCharacters().ToUTF8(), "xyz");
    EXPECT_TRUE(back->LongCharacterIsMember(kFaceCodePoint));
    // Superset in both directions means equal members, including those AllowedCharacters leaves
    // out.
    EXPECT_TRUE(back->IsSupersetOfSet(letters));
    EXPECT_TRUE(letters->IsSupersetOfSet(back));

    auto mutableBack = NSMutableCharacterSet::CharacterSetWithBitmapRepresentation(bitmap);
    ASSERT_NE(mutableBack, nullptr);
    // The edit goes to the set read from the bitmap; letters must still answer xyz afterwards, so
    // the two may not share their members.
    mutableBack->AddCharacters(String("a"));
    EXPECT_EQ(mutableBack->AllowedCharacters().ToUTF8(), "axyz");
    EXPECT_EQ(letters->AllowedCharacters().ToUTF8(), "xyz");

    // No bitmap at all is the empty set's bitmap.
    for (const Ref<Cocoa::NSData>& none : {Ref<Cocoa::NSData>(), New<Cocoa::NSData>()}) {
        auto empty = NSCharacterSet::CharacterSetWithBitmapRepresentation(none);
        ASSERT_NE(empty, nullptr);
        EXPECT_TRUE(empty->AllowedCharacters().IsEmpty());
        EXPECT_NE(NSMutableCharacterSet::CharacterSetWithBitmapRepresentation(none), nullptr);
    }
}

// Pins the byte layout: 8192 bytes for the basic plane, then for each further plane with members
// one byte with the plane number and 8192 bytes of bits. A code point n, counted within its plane,
// is bit n % 8 of byte n / 8.
TEST(NSCharacterSet, BitmapHoldsTheBasicPlaneThenEachFurtherPlaneWithMembers) {
    struct Case {
        const char* name;
        Ref<NSCharacterSet> set;
        int32_t length;
        std::vector<std::pair<std::size_t, uint8_t>> bytes;  // offset, value
    };
    // Offsets worked out: q is 113 = 14 * 8 + 1, so byte 14 holds 0x02, and 0xE9 is 233 = 29 * 8 +
    // 1. The ideograph 0x2A6D6 is 0xA6D6 within plane 2, which is byte 8193 + 5338 with bit 6, or
    // 0x40. In its inverse plane 1 has members too and comes first, so plane 2's number stands at
    // 8192 + 8193 and the bit's byte turns to 0xBF; sixteen further planes follow the basic one.
    const Case cases[] = {
        {"q and e acute", NSCharacterSet::CreateFromString("q\xC3\xA9"), 8192, {{14, 0x02}, {29, 0x02}}},
        {"empty", NSCharacterSet::CreateFromString(""), 8192, {{0, 0}, {8191, 0}}},
        {"a face", NSCharacterSet::CharacterSetWithRange(NSMakeRange(kFaceCodePoint, 1)), 8192 + 8193,
         {{0, 0}, {8191, 0}, {8192, 1}, {8193 + 0xF600 / 8, 0x01}}},
        // Editable sets, and sets made from them, whose storage ends short of their last plane.
        {"an editable face", NSMutableCharacterSet::CharacterSetWithBitmapRepresentation(cutBitmapOf(kFaceCodePoint)),
         8192 + 8193, {{8192, 1}, {8193 + 0xF600 / 8, 0x01}}},
        {"an editable ideograph", NSMutableCharacterSet::CharacterSetWithBitmapRepresentation(cutBitmapOf(kIdeograph)),
         8192 + 8193, {{8192, 2}, {8193 + 0xA6D6 / 8, 0x40}}},
        {"an editable copy",
         NSCharacterSet::CharacterSetWithBitmapRepresentation(cutBitmapOf(kIdeograph))->MakeMutableCopy(),
         8192 + 8193, {{8192, 2}, {8193 + 0xA6D6 / 8, 0x40}}},
        {"a copy of an editable face",
         New<NSCharacterSet>(
             NSMutableCharacterSet::CharacterSetWithBitmapRepresentation(cutBitmapOf(kFaceCodePoint))->Copy_(), true),
         8192 + 8193, {{8192, 1}, {8193 + 0xF600 / 8, 0x01}}},
        {"the inverse of an editable ideograph",
         NSMutableCharacterSet::CharacterSetWithBitmapRepresentation(cutBitmapOf(kIdeograph))->InvertedSet(),
         8192 + 16 * 8193,
         {{0, 0xFF}, {8192, 1}, {8192 + 8193, 2}, {8192 + 8193 + 1 + 0xA6D6 / 8, 0xBF}, {8192 + 15 * 8193, 16}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bitmap = c.set->BitmapRepresentation();
        ASSERT_NE(bitmap, nullptr);
        // The length is settled first, as a fatal check, so that the offsets read below lie within
        // the block.
        ASSERT_EQ(bitmap->Length(), c.length);
        auto block = bitmap->Data();
        for (const auto& [offset, value] : c.bytes) EXPECT_EQ(block->UInt8Value(offset), value) << "byte " << offset;
        auto mutableBack = NSMutableCharacterSet::CharacterSetWithBitmapRepresentation(bitmap);
        // The mutable result is converted to the base reference so that both kinds fit one list.
        // Reading back must keep the exact members whichever class reads.
        for (const Ref<NSCharacterSet>& back :
             {NSCharacterSet::CharacterSetWithBitmapRepresentation(bitmap), Ref<NSCharacterSet>(mutableBack)}) {
            ASSERT_NE(back, nullptr);
            EXPECT_TRUE(back->IsSupersetOfSet(c.set));
            EXPECT_TRUE(c.set->IsSupersetOfSet(back));
        }
    }
}

TEST(NSCharacterSet, SetsReadFromBitmapFiles) {
    // mkdtemp overwrites the six X characters in place, so this has to be a writable array and not
    // a pointer to a literal.
    char folder[] = "/tmp/corvane-charsetXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    auto file = New<framework::FolderItem>(String(folder) + "/capitals.bitmap");
    auto bitmap = NSCharacterSet::CharacterSetWithRange(NSMakeRange(65, 26))->BitmapRepresentation();
    ASSERT_TRUE(bitmap->WriteToFile(file, true));

    auto capitals = NSCharacterSet::CreateFromFile(file);
    ASSERT_NE(capitals, nullptr);
    EXPECT_EQ(capitals->AllowedCharacters().ToUTF8(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    auto editable = NSMutableCharacterSet::CharacterSetWithContentsOfFile(file);
    ASSERT_NE(editable, nullptr);
    // Takes out 24 code points from 66, B to Y, so that A and Z are left.
    editable->RemoveCharacters(NSMakeRange(66, 24));
    EXPECT_EQ(editable->AllowedCharacters().ToUTF8(), "AZ");
    // A bitmap with a further plane reads back from its file.
    auto faces = New<framework::FolderItem>(String(folder) + "/faces.bitmap");
    ASSERT_TRUE(NSCharacterSet::CharacterSetWithRange(NSMakeRange(kFaceCodePoint, 1))->BitmapRepresentation()->WriteToFile(
        faces, true));
    auto editableFaces = NSMutableCharacterSet::CharacterSetWithContentsOfFile(faces);
    // The text of the set is empty for a face, so membership is what proves that plane 1 came back
    // from the file.
    for (const Ref<NSCharacterSet>& read : {NSCharacterSet::CreateFromFile(faces), Ref<NSCharacterSet>(editableFaces)}) {
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->LongCharacterIsMember(kFaceCodePoint));
        EXPECT_TRUE(read->AllowedCharacters().IsEmpty());
    }

    auto missing = New<framework::FolderItem>(String(folder) + "/none.bitmap");
    auto unreadable = New<framework::FolderItem>(String(folder) + "/locked.bitmap");
    ASSERT_TRUE(bitmap->WriteToFile(unreadable, true));
    chmod(unreadable->NativePath().ToUTF8().c_str(), 0);
    if (access(unreadable->NativePath().ToUTF8().c_str(), R_OK) != 0) {  // not so for the superuser
        EXPECT_EQ(NSCharacterSet::CreateFromFile(unreadable), nullptr);
    }
    EXPECT_EQ(NSCharacterSet::CreateFromFile(missing), nullptr);
    EXPECT_EQ(NSCharacterSet::CreateFromFile(nullptr), nullptr);
    EXPECT_EQ(NSMutableCharacterSet::CharacterSetWithContentsOfFile(missing), nullptr);
    EXPECT_EQ(NSMutableCharacterSet::CharacterSetWithContentsOfFile(nullptr), nullptr);
    // The files go first because rmdir removes nothing but an empty folder. The locked one can be
    // unlinked too, as that needs rights on the folder and not on the file; none.bitmap was never
    // written.
    unlink(file->NativePath().ToUTF8().c_str());
    unlink(unreadable->NativePath().ToUTF8().c_str());
    unlink(faces->NativePath().ToUTF8().c_str());
    rmdir(folder);
}

// CharacterIsMember looks at the first UTF-16 unit of its text and ignores the rest, so ab counts
// as a.
TEST(NSCharacterSet, MembershipOfTheFirstCodeUnit) {
    auto a = NSCharacterSet::CreateFromString("a");
    EXPECT_TRUE(a->CharacterIsMember("a"));
    EXPECT_TRUE(a->CharacterIsMember("ab"));
    EXPECT_FALSE(a->CharacterIsMember("b"));
    EXPECT_FALSE(a->CharacterIsMember(""));  // no code unit to test, nothing read past the text

    auto inverted = a->InvertedSet();
    EXPECT_FALSE(inverted->CharacterIsMember("a"));
    EXPECT_TRUE(inverted->CharacterIsMember("b"));

    // A character beyond the basic plane is tested by its high surrogate.
    auto highSurrogate = NSCharacterSet::CharacterSetWithRange(NSMakeRange(0xD83D, 1));
    // The text starts with 0xD83D, so a set of that lone unit matches, while the set that holds
    // 0x1F600 itself does not. LongCharacterIsMember is the call for whole code points.
    EXPECT_TRUE(highSurrogate->CharacterIsMember(kFace));
    EXPECT_FALSE(NSCharacterSet::CharacterSetWithRange(NSMakeRange(kFaceCodePoint, 1))->CharacterIsMember(kFace));
}

TEST(NSCharacterSet, CharactersBeyondTheBasicPlaneAreMembersWhole) {
    // Neither the character's low 16 bits nor its surrogate halves are members.
    struct Case {
        const char* text;
        // Strangers are the values a wrong split would produce: for 0x1F600 the low 16 bits 0xF600
        // and the halves 0xD83D and 0xDE00.
        std::vector<uint32_t> members, strangers;
    };
    // The second literal is broken before b because a hex escape takes in every hex digit that
    // follows, and b is one.
    const Case cases[] = {
        {kFace, {kFaceCodePoint}, {0xF600, 0xD83D, 0xDE00}},
        {"a\xF0\x9F\x98\x80" "b", {'a', kFaceCodePoint, 'b'}, {0xF600, 0xD83D, 0xDE00}},
        {"\xF0\x9D\x84\x9E\xC3\xA9", {0x1D11E, 0xE9}, {0xD11E, 0xD834, 0xDD1E}},  // G clef, e acute
    };
    auto expectMembership = [](const Ref<NSCharacterSet>& set, const std::vector<uint32_t>& codePoints, bool member) {
        for (uint32_t codePoint : codePoints)
            EXPECT_EQ(set->LongCharacterIsMember(codePoint), member) << std::hex << "U+" << codePoint;
    };
    // New alone leaves a wrapper without a native set, so Constructor must run before the set is
    // edited.
    auto emptySet = [] {
        auto set = New<NSMutableCharacterSet>();
        set->Constructor();
        return set;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto added = emptySet(), addedAsText = emptySet();
        added->AddCharacters(String(c.text));
        addedAsText->AddCharactersInString(c.text);
        for (const Ref<NSCharacterSet>& set :
             {NSCharacterSet::CreateFromString(c.text),
              Ref<NSCharacterSet>(NSMutableCharacterSet::CharacterSetWithCharactersInString(c.text)),
              Ref<NSCharacterSet>(added), Ref<NSCharacterSet>(addedAsText)}) {
            expectMembership(set, c.members, true);
            expectMembership(set, c.strangers, false);
        }

        // These sets begin with members and strangers alike, so that a removal by halves or by low
        // 16 bits would show as a missing stranger.
        auto removed = emptySet(), removedAsText = emptySet();
        for (const auto& set : {removed, removedAsText})
            for (const auto* codePoints : {&c.members, &c.strangers})
                for (uint32_t codePoint : *codePoints) set->AddCharacters(NSMakeRange(codePoint, 1));
        removed->RemoveCharacters(String(c.text));
        removedAsText->RemoveCharactersInString(New<Cocoa::NSString>(String(c.text)));
        for (const auto& set : {removed, removedAsText}) {
            expectMembership(set, c.members, false);
            expectMembership(set, c.strangers, true);
        }
    }
}

TEST(NSCharacterSet, StandardSetsAndSupersets) {
    using Maker = Ref<NSCharacterSet> (*)();
    for (Maker make : {&NSCharacterSet::AlphanumericCharacterSet, &NSCharacterSet::CapitalizedLetterCharacterSet,
                       &NSCharacterSet::ControlCharacterSet, &NSCharacterSet::DecimalDigitCharacterSet,
                       &NSCharacterSet::DecomposableCharacterSet, &NSCharacterSet::IllegalCharacterSet,
                       &NSCharacterSet::LetterCharacterSet, &NSCharacterSet::LowercaseLetterCharacterSet,
                       &NSCharacterSet::NewlineCharacterSet, &NSCharacterSet::NonBaseCharacterSet,
                       &NSCharacterSet::PunctuationCharacterSet, &NSCharacterSet::SymbolCharacterSet,
                       &NSCharacterSet::UppercaseLetterCharacterSet,
                       &NSCharacterSet::WhitespaceAndNewlineCharacterSet, &NSCharacterSet::WhitespaceCharacterSet}) {
        auto first = make(), second = make();
        ASSERT_NE(first, nullptr);
        EXPECT_NE(first, second);
        // Dropping the first wrapper must leave the second usable, even if both stand for one
        // native object.
        first.reset();
        // The false tells the wrapper that id() merely lends the native set; true, as used with
        // Copy_ above, hands over a reference.
        EXPECT_TRUE(second->IsSupersetOfSet(New<NSCharacterSet>(second->id(), false)));
    }
    EXPECT_TRUE(NSCharacterSet::DecimalDigitCharacterSet()->CharacterIsMember("7"));
    EXPECT_TRUE(NSCharacterSet::LetterCharacterSet()->IsSupersetOfSet(NSCharacterSet::CreateFromString("abc")));
    EXPECT_FALSE(NSCharacterSet::CreateFromString("abc")->IsSupersetOfSet(NSCharacterSet::LetterCharacterSet()));
}

TEST(NSCharacterSet, MutableCopyIsSeparate) {
    auto original = NSCharacterSet::CreateFromString("a");
    // Separate in both directions: the edit does not reach the original, and the copy outlives the
    // original's release.
    auto copy = original->MakeMutableCopy();
    copy->AddCharacters(String("b"));
    EXPECT_TRUE(copy->CharacterIsMember("b"));
    EXPECT_FALSE(original->CharacterIsMember("b"));
    original.reset();
    EXPECT_TRUE(copy->CharacterIsMember("a"));
}

TEST(NSMutableCharacterSet, EditsInPlace) {
    auto set = New<NSMutableCharacterSet>();
    set->Constructor();
    EXPECT_FALSE(set->CharacterIsMember("A"));
    set->AddCharacters(NSMakeRange(65, 26));
    EXPECT_TRUE(set->CharacterIsMember("A"));
    EXPECT_TRUE(set->CharacterIsMember("Z"));
    EXPECT_FALSE(set->CharacterIsMember("a"));

    set->RemoveCharacters(NSMakeRange(66, 0));
    EXPECT_TRUE(set->CharacterIsMember("B"));
    set->RemoveCharacters(NSMakeRange(66, 24));  // leaves A and Z
    EXPECT_EQ(set->AllowedCharacters().ToUTF8(), "AZ");
    // AZ gains x, y and z, then loses y and x, which leaves AZz. The null and the empty NSString
    // wrapper remove nothing.
    set->AddCharacters(String("xy"));
    set->AddCharactersInString("z");
    set->RemoveCharacters(String("y"));
    set->RemoveCharactersInString(New<Cocoa::NSString>(String("x")));
    set->RemoveCharactersInString(nullptr);
    set->RemoveCharactersInString(New<Cocoa::NSString>());
    EXPECT_EQ(set->AllowedCharacters().ToUTF8(), "AZz");

    // Inverting twice must restore the exact members, which the text check after the second call
    // confirms.
    set->Invert();
    EXPECT_FALSE(set->CharacterIsMember("A"));
    EXPECT_TRUE(set->CharacterIsMember("B"));
    set->Invert();
    EXPECT_EQ(set->AllowedCharacters().ToUTF8(), "AZz");

    // AZz and AQ share A alone. The two method names are run on equal sets because the first call
    // would change the operand of the second.
    auto other = NSMutableCharacterSet::CharacterSetWithCharactersInString("AQ");
    auto viaIntersect = NSMutableCharacterSet::CharacterSetWithCharactersInString("AZz");
    set->FormIntersectionWithCharacterSet(other);
    viaIntersect->Intersect(other);
    EXPECT_EQ(set->AllowedCharacters().ToUTF8(), "A");
    EXPECT_EQ(viaIntersect->AllowedCharacters().ToUTF8(), "A");
    set->FormUnionWithCharacterSet(NSCharacterSet::CreateFromString("b"));
    set->Union(NSCharacterSet::CreateFromString("c"));
    EXPECT_EQ(set->AllowedCharacters().ToUTF8(), "Abc");

    // A null operand is refused before anything changes, so the set still reads Abc after both
    // throws.
    EXPECT_THROW(set->FormUnionWithCharacterSet(nullptr), framework::NilObjectException);
    EXPECT_THROW(set->FormIntersectionWithCharacterSet(nullptr), framework::NilObjectException);
    EXPECT_EQ(set->AllowedCharacters().ToUTF8(), "Abc");
    set->Union(nullptr);  // handed to the platform, which raises nothing for it
}

TEST(NSMutableCharacterSet, CreatorsAndStandardSetsAreMutable) {
    auto digits = NSMutableCharacterSet::DecimalDigitCharacterSet();
    // The digits come as an editable set of the caller's own; adding A must not show up in the
    // standard set asked for afterwards.
    digits->AddCharacters(NSMakeRange(65, 1));
    EXPECT_TRUE(digits->CharacterIsMember("A"));
    EXPECT_TRUE(digits->CharacterIsMember("1"));
    EXPECT_FALSE(NSCharacterSet::DecimalDigitCharacterSet()->CharacterIsMember("A"));
    EXPECT_NE(NSMutableCharacterSet::AlphanumericCharacterSet(), NSMutableCharacterSet::AlphanumericCharacterSet());
    using Maker = Ref<NSMutableCharacterSet> (*)();
    for (Maker make : {&NSMutableCharacterSet::AlphanumericCharacterSet,
                       &NSMutableCharacterSet::CapitalizedLetterCharacterSet, &NSMutableCharacterSet::ControlCharacterSet,
                       &NSMutableCharacterSet::DecimalDigitCharacterSet, &NSMutableCharacterSet::DecomposableCharacterSet,
                       &NSMutableCharacterSet::IllegalCharacterSet, &NSMutableCharacterSet::LetterCharacterSet,
                       &NSMutableCharacterSet::LowercaseLetterCharacterSet, &NSMutableCharacterSet::NewlineCharacterSet,
                       &NSMutableCharacterSet::NonBaseCharacterSet, &NSMutableCharacterSet::PunctuationCharacterSet,
                       &NSMutableCharacterSet::SymbolCharacterSet, &NSMutableCharacterSet::UppercaseLetterCharacterSet,
                       &NSMutableCharacterSet::WhitespaceAndNewlineCharacterSet,
                       &NSMutableCharacterSet::WhitespaceCharacterSet})
        ASSERT_NE(make(), nullptr);

    EXPECT_EQ(NSMutableCharacterSet::CharacterSetWithRange(NSMakeRange(97, 3))->AllowedCharacters().ToUTF8(), "abc");
    auto fromString = NSMutableCharacterSet::CharacterSetWithCharactersInString("ba");
    fromString->AddCharacters(String("c"));
    EXPECT_EQ(fromString->AllowedCharacters().ToUTF8(), "abc");
}

}  // namespace
