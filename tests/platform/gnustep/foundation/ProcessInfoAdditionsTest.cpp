/*
 * Checks that NSProcessInfo reports the emulated system version, first 10.10.0 and then the one
 * set by the test.
 */
#include <gtest/gtest.h>

#include "platform/framework/System.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace {

// Returned by value, so the fields must match the method's own struct in order and size.
struct OperatingSystemVersion {
    objc::NSInteger major, minor, patch;
};

TEST(ProcessInfoAdditions, OperatingSystemVersionAnswersTheEmulatedVersion) {
    objc::Id info = objc::send<objc::Id>(objc::lookUpClass("NSProcessInfo"), "processInfo");
    ASSERT_TRUE(objc::send<objc::BOOL>(info, "respondsToSelector:", objc::selector("operatingSystemVersion")));
    auto version = objc::send<OperatingSystemVersion>(info, "operatingSystemVersion");
    EXPECT_EQ(version.major, 10);
    EXPECT_EQ(version.minor, 10);
    EXPECT_EQ(version.patch, 0);

    // Reading again through the same object shows that the first answer was not kept.
    framework::System::SetEmulatedVersionForTesting(10, 9, 5);
    version = objc::send<OperatingSystemVersion>(info, "operatingSystemVersion");
    EXPECT_EQ(version.minor, 9);
    EXPECT_EQ(version.patch, 5);
}

}  // namespace
