/*
 * Checks how binary property lists are read, using lists assembled byte by byte instead of stored
 * samples. Tests describe the encoded objects, binaryList wraps them in a header, offset table and
 * trailer, and the result goes to ReadBinaryPropertyList with mutability 0, 1 and 2, or in one
 * test through the public CFPropertyListCreateWithData. A refused list has to give a null object
 * together with a reason in the error text. Accepted lists are checked for their characters, their
 * class and whether repeated references yield one object or several.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/corefoundation/BinaryPropertyList.h"
#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/corefoundation/StringBridge.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

using CoreFoundation::Owned;
using Bytes = std::vector<uint8_t>;

namespace {

// A binary list of the objects given (one-byte offsets and references), object 0 at the top.
Bytes binaryList(const std::vector<Bytes>& objects) {
    // The offset table and the trailer locate everything by position from the start of the list,
    // so these eight header bytes count: object 0 sits at offset 8.
    Bytes list{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    Bytes offsets;
    for (const Bytes& object : objects) {
        // The offset is taken before the object is appended, so it marks the object's first byte.
        // It is cut to one byte, which means that all objects must start below offset 256.
        offsets.push_back(static_cast<uint8_t>(list.size()));
        list.insert(list.end(), object.begin(), object.end());
    }
    uint8_t table = static_cast<uint8_t>(list.size());
    list.insert(list.end(), offsets.begin(), offsets.end());
    Bytes trailer(32, 0);
    // Bytes 6 and 7 of the trailer give the width of an offset and of an object reference, one
    // byte each. The object count and the table position are big-endian 64-bit fields, so their
    // low bytes are 15 and 31. The top object's index, in bytes 16 to 23, stays zero and selects
    // object 0.
    trailer[6] = trailer[7] = 1;
    trailer[15] = static_cast<uint8_t>(objects.size());
    trailer[31] = table;
    list.insert(list.end(), trailer.begin(), trailer.end());
    return list;
}

// UTF-16 text holding a low surrogate with no high one before it.
const Bytes kLoneSurrogate{0x62, 0x00, 'A', 0xDC, 0x00};

TEST(BinaryPropertyList, InvalidUTF16GivesNilAndAReasonInEveryMutability) {
    const Bytes key{0x51, 'k'};
    // The bad string is tried as the top object, as a dictionary value and as an array element, so
    // the failure must also travel up through containers. 0xD1 is a dictionary of one pair, with
    // its key at reference 1 and its value at reference 2; 0xA1 is an array of one element.
    for (const Bytes& list : {binaryList({kLoneSurrogate}), binaryList({{0xD1, 1, 2}, key, kLoneSurrogate}),
                              binaryList({{0xA1, 1}, kLoneSurrogate})}) {
        for (int mutability : {0, 1, 2}) {
            std::string error;
            objc::Owned read = corefoundation::ReadBinaryPropertyList(list.data(), list.size(), mutability, error);
            EXPECT_EQ(read.get(), nullptr) << mutability;
            EXPECT_EQ(error, "String is not valid UTF-16") << mutability;
        }
    }
}

TEST(BinaryPropertyList, EntryPointAnswersTheReasonForInvalidUTF16) {
    Bytes list = binaryList({kLoneSurrogate});
    Owned<CFDataRef> data{CFDataCreate(nullptr, list.data(), static_cast<CFIndex>(list.size()))};
    CFErrorRef error = nullptr;
    Owned<CFPropertyListRef> read{CFPropertyListCreateWithData(nullptr, data.get(), kCFPropertyListMutableContainersAndLeaves, nullptr, &error)};
    // The error is owned before the first assertion, because ASSERT_NE leaves the function at once
    // and the reference must be released on that path too.
    Owned<CFErrorRef> owned{error};
    EXPECT_EQ(read.get(), nullptr);
    ASSERT_NE(error, nullptr);
    Owned<CFStringRef> description{CFErrorCopyDescription(error)};
    EXPECT_EQ(framework::StringFromCFString(description.get()).ToUTF8(), "String is not valid UTF-16");
}

TEST(BinaryPropertyList, ValidUTF16KeepsItsCharactersInEveryMutability) {
    struct Case {
        Bytes string;
        std::string text;
    };
    // "é" and a character outside the basic plane, as a surrogate pair; a leading U+FEFF and U+FFFE, which are
    // characters of the string, not byte-order marks.
    for (const Case& c : {Case{{0x63, 0x00, 0xE9, 0xD8, 0x3D, 0xDE, 0x00}, "\xC3\xA9\xF0\x9F\x98\x80"},
                          Case{{0x62, 0xFE, 0xFF, 0x00, 'x'}, "\xEF\xBB\xBFx"}, Case{{0x61, 0xFE, 0xFF}, "\xEF\xBB\xBF"},
                          Case{{0x63, 0xFF, 0xFE, 0x00, 'A', 0x00, 'B'}, "\xEF\xBF\xBE" "AB"}}) {
        // The marker's low digit counts UTF-16 units, not characters: 0x63 in the first case
        // covers 00E9 and the pair D83D DE00, three units that make two characters and six bytes
        // of UTF-8.
        Bytes list = binaryList({c.string});
        for (int mutability : {0, 1, 2}) {
            std::string error;
            objc::Owned read = corefoundation::ReadBinaryPropertyList(list.data(), list.size(), mutability, error);
            ASSERT_NE(read.get(), nullptr) << error;
            EXPECT_EQ(framework::StringFromCFString(static_cast<CFStringRef>(static_cast<const void*>(read.get()))).ToUTF8(), c.text)
                << mutability;
            // Mutability 1 makes containers changeable but leaves strings immutable, so
            // NSMutableString is expected for 2 alone.
            EXPECT_EQ(objc::send<objc::BOOL>(read.get(), "isKindOfClass:", objc::lookUpClass("NSMutableString")) != 0, mutability == 2);
        }
    }
}

TEST(BinaryPropertyList, DateThatIsNotANumberGivesNilAndAReason) {
    // 0x33 marks a date, stored as a big-endian double. The bytes 7F F8 followed by zeros are a
    // quiet NaN, which is no point in time.
    Bytes list = binaryList({{0x33, 0x7F, 0xF8, 0, 0, 0, 0, 0, 0}});
    for (int mutability : {0, 1, 2}) {
        std::string error;
        objc::Owned read = corefoundation::ReadBinaryPropertyList(list.data(), list.size(), mutability, error);
        EXPECT_EQ(read.get(), nullptr) << mutability;
        EXPECT_EQ(error, "Bad date") << mutability;
    }
}

// Forty arrays, each holding the next one twice: a hundred-odd bytes that unfold into 2^40 arrays.
Bytes doublingArrays() {
    std::vector<Bytes> objects;
    // Array i refers twice to object i + 1, so array 39 points at object 40, the value added after
    // the loop. The objects take 121 bytes, which puts the offset table at 129, still within the
    // single byte binaryList has for it.
    for (uint8_t i = 0; i < 40; ++i) objects.push_back({0xA2, static_cast<uint8_t>(i + 1), static_cast<uint8_t>(i + 1)});
    objects.push_back({0x09});
    return binaryList(objects);
}

TEST(BinaryPropertyList, SharedContainersAreReadOnceWhenImmutableAndRefusedWhenTheyWouldUnfold) {
    Bytes list = doublingArrays();
    std::string error;
    objc::Owned immutable = corefoundation::ReadBinaryPropertyList(list.data(), list.size(), 0, error);
    ASSERT_NE(immutable.get(), nullptr) << error;
    // Both slots must hold the very same pointer, which shows that the object they refer to was
    // built once and shared. Without sharing, 40 levels of doubling could not be read in
    // reasonable time or memory.
    objc::Id first = objc::send<objc::Id>(immutable.get(), "objectAtIndex:", objc::NSUInteger{0});
    EXPECT_EQ(first, objc::send<objc::Id>(immutable.get(), "objectAtIndex:", objc::NSUInteger{1}));
    // Changeable containers may not be shared, since a change through one slot would show in the
    // other. The list would have to be unfolded in full, so it is refused with a reason.
    for (int mutability : {1, 2}) {
        objc::Owned read = corefoundation::ReadBinaryPropertyList(list.data(), list.size(), mutability, error);
        EXPECT_EQ(read.get(), nullptr) << mutability;
        EXPECT_EQ(error, "Property list too large") << mutability;
    }
}

TEST(BinaryPropertyList, SharedValuesAreSeparateObjectsOnlyWhereTheyCanBeChanged) {
    // One array referring three times to one string.
    Bytes list = binaryList({{0xA3, 1, 1, 1}, {0x51, 's'}});
    for (int mutability : {0, 1, 2}) {
        std::string error;
        objc::Owned read = corefoundation::ReadBinaryPropertyList(list.data(), list.size(), mutability, error);
        ASSERT_NE(read.get(), nullptr) << error;
        objc::Id first = objc::send<objc::Id>(read.get(), "objectAtIndex:", objc::NSUInteger{0});
        objc::Id third = objc::send<objc::Id>(read.get(), "objectAtIndex:", objc::NSUInteger{2});
        // Immutable strings can stand in several slots as one object, even inside a mutable array.
        // With mutability 2 the strings can change, so the first and third slots must be different
        // objects that still compare equal.
        EXPECT_EQ(first == third, mutability != 2) << mutability;
        EXPECT_TRUE(objc::send<objc::BOOL>(first, "isEqual:", third)) << mutability;
    }
}

}  // namespace
