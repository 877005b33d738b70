/*
 * Checks the version number and its guards under emulated versions, the numbers and messages that
 * the library's exceptions carry, and the reading of pointers from a memory block. The emulated
 * version is shared state that SystemVersion reads at each call, so a test sets it before it asks.
 * The test of the default sets nothing and needs the version to be at its default when it runs.
 */
#include <gtest/gtest.h>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/System.h"
#include "wrappers/core/LibraryExceptions.h"
#include "wrappers/core/PointerSupport.h"
#include "wrappers/core/SystemVersion.h"

namespace {

TEST(SystemVersion, GuardsFollowTheRunningVersion) {
    struct Case {
        int32_t major, minor, patch;
        // Major times 10000, plus minor times 100, plus patch: 10.9.5 gives 100000 + 900 + 5 =
        // 100905.
        int32_t number;
        bool at5, at6, at7, at8, at10;
    };
    // The 10.6.0 row sits exactly on a guard's lower edge, which counts as reached. The 10.10 row
    // shows that minor versions compare as numbers, 101003 being above 100905. Version 0.0.0
    // passes no guard.
    const Case cases[] = {
        {10, 5, 8, 100508, true, false, false, false, false},
        {10, 6, 0, 100600, true, true, false, false, false},
        {10, 9, 5, 100905, true, true, true, true, false},
        {10, 10, 3, 101003, true, true, true, true, true},
        {0, 0, 0, 0, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        framework::System::SetEmulatedVersionForTesting(c.major, c.minor, c.patch);
        SCOPED_TRACE(c.number);
        EXPECT_EQ(SystemVersion::Number(), c.number);
        EXPECT_EQ(SystemVersion::IsAtLeast10_5(), c.at5);
        EXPECT_EQ(SystemVersion::IsAtLeast10_6(), c.at6);
        EXPECT_EQ(SystemVersion::IsAtLeast10_7(), c.at7);
        EXPECT_EQ(SystemVersion::IsAtLeast10_8(), c.at8);
        EXPECT_EQ(SystemVersion::IsAtLeast10_10(), c.at10);
    }
}

TEST(SystemVersion, DefaultsToTheEmulatedTenTen) { EXPECT_EQ(SystemVersion::Number(), 101000); }

TEST(SystemVersion, RequireRaisesOutsideItsBounds) {
    framework::System::SetEmulatedVersionForTesting(10, 5, 8);
    // A bound of 0 is not checked: as an upper limit it would otherwise refuse 100508.
    EXPECT_NO_THROW(SystemVersion::Require(0, 0, ""));
    try {
        // 100508 lies below the minimum of 100600. FAIL is reached only if the call returns
        // instead of raising.
        SystemVersion::Require(100600, 0, "");
        FAIL();
    } catch (const BadSystemException& e) {
        EXPECT_EQ(e.Message.Bytes(),
                  "The application has called a 'orvalis' method which is not compatible with your OS version.");
    }
    framework::System::SetEmulatedVersionForTesting(10, 6, 0);
    // The minimum is inclusive, so 100600 meets itself.
    EXPECT_NO_THROW(SystemVersion::Require(100600, 0, ""));
    framework::System::SetEmulatedVersionForTesting(10, 9, 5);
    try {
        // 100905 is above the maximum of 100899, and the caller's message arrives unchanged.
        SystemVersion::Require(0, 100899, "too new");
        FAIL();
    } catch (const BadSystemException& e) {
        EXPECT_EQ(e.Message.Bytes(), "too new");
    }
    framework::System::SetEmulatedVersionForTesting(0, 0, 0);
    // Version 0 gets no exemption; it is below a minimum of 1 like any other number.
    EXPECT_THROW(SystemVersion::Require(1, 0, ""), BadSystemException);
}

TEST(LibraryExceptions, CarryTheirNumbers) {
    MacOSError fromCode(-43);
    EXPECT_EQ(fromCode.ErrorNumber, -43);
    EXPECT_TRUE(fromCode.Message.IsEmpty());
    MacOSError fromMessage(framework::String("gone"));
    EXPECT_EQ(fromMessage.ErrorNumber, 0);
    EXPECT_EQ(fromMessage.Message.Bytes(), "gone");
    EXPECT_EQ(orvalisException("x").ErrorNumber, -1);
    EXPECT_EQ(BadSystemException("y").ErrorNumber, 0);
    // Asked through the base class, the name is still that of the object's real type.
    const OSError& base = fromCode;
    EXPECT_EQ(base.ClassName().Bytes(), "MacOSError");
}

TEST(PointerSupport, ReadsPointerSizedSlots) {
    EXPECT_EQ(PointerSupport::SizeOfPointer(), 8);
    EXPECT_EQ(PointerSupport::SizeOfNSUInteger(), 8);
    // 24 bytes hold three 8-byte slots, so index 2 is the last; index 3 would start at offset 24,
    // past the end, and must raise.
    auto block = framework::New<framework::MemoryBlock>(24);
    int markers[3];
    for (int i = 0; i < 3; ++i) block->SetPtrValue(static_cast<std::size_t>(i) * 8, &markers[i]);
    EXPECT_EQ(PointerSupport::PtrAtIndex(block, 2), &markers[2]);
    EXPECT_THROW(PointerSupport::PtrAtIndex(block, 3), framework::OutOfBoundsException);
    EXPECT_THROW(PointerSupport::PtrAtIndex(nullptr, 0), framework::NilObjectException);
}

}  // namespace
