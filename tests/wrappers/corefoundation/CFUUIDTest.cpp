#include <gtest/gtest.h>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "wrappers/corefoundation/CFUUID.h"

using namespace CoreFoundation;
using framework::String;

namespace {

TEST(CFUUID, NewUUIDsDifferInTextAndBytes) {
    CFUUID a, b;
    EXPECT_EQ(a.StringValue().LenB(), 36u);
    EXPECT_NE(a.StringValue(), b.StringValue());
    EXPECT_NE(a.GetBytes(), b.GetBytes());
    EXPECT_FALSE(a.Equals(&b));
}

TEST(CFUUID, BytesAndTextRoundTrip) {
    CFUUID original;
    CFUUID fromBytes(original.GetBytes());
    EXPECT_EQ(fromBytes.StringValue(), original.StringValue());
    CFUUID fromText(original.StringValue());
    EXPECT_EQ(fromText.GetBytes(), original.GetBytes());
    EXPECT_TRUE(fromText.Equals(&original));
    EXPECT_EQ(fromText.Hash(), original.Hash());

    CFUUID::CFUUIDBytes bytes;
    bytes.SetStringValue(String::FromBytes(std::string("\x01\x23\x45\x67\x89\xAB\xCD\xEF\x10\x32\x54\x76\x98\xBA\xDC\xFE", 16), nullptr));
    CFUUID known(bytes);
    EXPECT_EQ(known.StringValue(), "01234567-89AB-CDEF-1032-547698BADCFE");
    EXPECT_EQ(CFUUID(String("01234567-89ab-cdef-1032-547698badcfe")).GetBytes().StringValue().Bytes(), bytes.StringValue().Bytes());
    EXPECT_EQ(known.VariantValue().StringValue(), known.StringValue());
}

TEST(CFUUID, BytesStringValueTakesSixteenBytesAndZeroFills) {
    CFUUID::CFUUIDBytes bytes;
    bytes.SetStringValue(String::FromBytes(std::string(20, '\x7F'), nullptr));
    EXPECT_EQ(bytes.StringValue().Bytes(), std::string(16, '\x7F'));
    bytes.SetStringValue(String::FromBytes("ab", nullptr));
    EXPECT_EQ(bytes.StringValue().Bytes(), std::string("ab") + std::string(14, '\0'));
}

TEST(CFUUID, TextThatIsNoUUIDGivesTheNullUUID) {
    for (const char* text : {"", "not a uuid", "01234567-89AB-CDEF-1032-547698BADCF"}) {
        CFUUID uuid{String(text)};
        EXPECT_TRUE(uuid.IsNULL()) << text;
        EXPECT_EQ(uuid.StringValue(), "");
        EXPECT_EQ(uuid.GetBytes(), CFUUID::CFUUIDBytes{});
        EXPECT_EQ(uuid.VariantValue().Type(), framework::Variant::TypeString);
        EXPECT_EQ(uuid.VariantValue().StringValue(), "");
    }
}

TEST(CFUUID, TheFactoryWrapsAUUIDReferenceAsCFUUID) {
    Owned<CFUUIDRef> uuid{CFUUIDCreate(nullptr)};
    EXPECT_EQ(CFUUID::ClassID(), CFUUID::ClassID());
    EXPECT_EQ(CFGetTypeID(uuid.get()), CFUUID::ClassID());
    auto wrapper = CFType::NewObject(uuid.get(), false, 0);
    EXPECT_EQ(wrapper->ClassName(), "CoreFoundation.CFUUID");
    EXPECT_EQ(CFType::TypeDescription(CFUUID::ClassID()), "CFUUID");
}

}  // namespace
