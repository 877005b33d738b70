/*
 * Binds C functions by name out of system libraries, checks the answers for names that cannot be
 * found, and reads the system version through Gestalt. The version is state shared across the
 * process: setting it changes both what Gestalt answers and the generation number.
 */
#include <gtest/gtest.h>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/System.h"

using namespace framework;

namespace {

TEST(System, BindsFunctionsOfTheLoadedLibrariesByName) {
    EXPECT_TRUE(System::IsFunctionAvailable("strlen", "Cocoa.framework"));
    EXPECT_TRUE(System::IsFunctionAvailable("strlen", "/System/Library/Frameworks/Cocoa.framework/Cocoa"));
    // The signature in the template argument is the caller's word alone; a name carries no type to
    // check it against.
    auto length = System::BindFunction<std::size_t(const char*)>("strlen", "Cocoa.framework");
    EXPECT_EQ(length("corvane"), 7u);
}

TEST(System, RaisesFunctionNotFoundForMissingFunctionsAndLibraries) {
    EXPECT_FALSE(System::IsFunctionAvailable("NoSuchFunctionAnywhere", "Cocoa.framework"));
    EXPECT_FALSE(System::IsFunctionAvailable("strlen", "Nowhere.framework"));
    EXPECT_THROW(System::FunctionAddress("NoSuchFunctionAnywhere", "Carbon.framework"), FunctionNotFoundException);
}

TEST(System, GestaltAnswersTheEmulatedVersion) {
    int32_t major = 0, minor = -1, patch = -1, other = 7;
    EXPECT_TRUE(System::Gestalt("sys1", major));
    EXPECT_TRUE(System::Gestalt("sys2", minor));
    EXPECT_TRUE(System::Gestalt("sys3", patch));
    // Parts 10, 10 and 0 give 100000 + 1000 + 0 = 101000. The -1 starts show that a zero was
    // really written.
    EXPECT_EQ(major * 10000 + minor * 100 + patch, 101000);
    EXPECT_FALSE(System::Gestalt("ram ", other));
    EXPECT_EQ(other, 7);

    uint32_t generation = System::EmulatedVersionGeneration();
    System::SetEmulatedVersionForTesting(10, 6, 8);
    EXPECT_NE(System::EmulatedVersionGeneration(), generation);
    EXPECT_TRUE(System::Gestalt("sys3", patch));
    EXPECT_EQ(patch, 8);
}

}  // namespace
