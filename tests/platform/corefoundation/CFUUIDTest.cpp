/*
 * Checks the CFUUID functions: random creation, conversion between the sixteen bytes and the
 * hyphenated text, and the answers for malformed or null input. The text helper turns a UUID into
 * UTF-8 for comparison and releases the intermediate string. Round trips start from fixed bytes,
 * so the expected text can be written out in full.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/corefoundation/StringBridge.h"

using CoreFoundation::Owned;

namespace {

std::string text(CFUUIDRef uuid) {
    Owned<CFStringRef> string{CFUUIDCreateString(nullptr, uuid)};
    return framework::StringFromCFString(string.get()).ToUTF8();
}

TEST(CFUUIDLayer, NewUUIDsAreRandomVersionFourInTheHyphenatedForm) {
    Owned<CFUUIDRef> a{CFUUIDCreate(nullptr)}, b{CFUUIDCreate(nullptr)};
    EXPECT_EQ(CFGetTypeID(a.get()), CFUUIDGetTypeID());
    EXPECT_FALSE(CFEqual(a.get(), b.get()));
    // The third group must start with 4, the version, and the fourth with 8, 9, A or B, because
    // the variant fixes its top two bits at 10. The byte checks below test the same two fields
    // without going through the text.
    EXPECT_TRUE(std::regex_match(text(a.get()), std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
        << text(a.get());
    CFUUIDBytes bytes = CFUUIDGetUUIDBytes(a.get());
    EXPECT_EQ(bytes.byte6 >> 4, 4);
    EXPECT_EQ(bytes.byte8 & 0xC0, 0x80);
}

TEST(CFUUIDLayer, BytesAndTextRoundTrip) {
    CFUUIDBytes bytes{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
    Owned<CFUUIDRef> fromBytes{CFUUIDCreateFromUUIDBytes(nullptr, bytes)};
    EXPECT_EQ(text(fromBytes.get()), "01234567-89AB-CDEF-1032-547698BADCFE");
    CFUUIDBytes back = CFUUIDGetUUIDBytes(fromBytes.get());
    EXPECT_EQ(std::memcmp(&back, &bytes, sizeof bytes), 0);

    // Text is written in upper case but accepted in lower case, and the UUID parsed from it must
    // equal the one made from bytes and hash alike.
    framework::CFStringRef lower("01234567-89ab-cdef-1032-547698badcfe");
    Owned<CFUUIDRef> fromText{CFUUIDCreateFromString(nullptr, lower.get())};
    EXPECT_TRUE(CFEqual(fromText.get(), fromBytes.get()));
    EXPECT_EQ(CFHash(fromText.get()), CFHash(fromBytes.get()));
}

TEST(CFUUIDLayer, TextThatIsNoUUIDGivesNothing) {
    // Besides plain nonsense, the list holds near misses: one digit too few, one too many, no
    // hyphens, and a G where a hexadecimal digit belongs.
    for (const char* bad : {"", "not a uuid", "01234567-89AB-CDEF-1032-547698BADCF", "01234567-89AB-CDEF-1032-547698BADCFEE",
                            "0123456789ABCDEF1032547698BADCFE", "G1234567-89AB-CDEF-1032-547698BADCFE"}) {
        framework::CFStringRef string(bad);
        EXPECT_EQ(CFUUIDCreateFromString(nullptr, string.get()), nullptr) << bad;
    }
    EXPECT_EQ(CFUUIDCreateFromString(nullptr, nullptr), nullptr);
    EXPECT_EQ(CFUUIDCreateString(nullptr, nullptr), nullptr);
    // A null UUID gives bytes by value, so there is no null to answer; the first and last bytes
    // are sampled and must be zero.
    CFUUIDBytes none = CFUUIDGetUUIDBytes(nullptr);
    EXPECT_EQ(none.byte0 | none.byte15, 0);
}

}  // namespace
