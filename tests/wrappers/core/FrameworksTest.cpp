/*
 * Checks loading frameworks by name, reading their string constants, and turning CMTime values
 * into seconds. A loaded framework joins the list that LoadedFrameworks returns, and the tests
 * count that list from empty, so they rely on nothing having been loaded earlier in the same
 * process.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/objc/Classes.h"
#include "wrappers/core/CMTime.h"
#include "wrappers/core/Frameworks.h"
#include "wrappers/core/LibraryExceptions.h"

using framework::String;

namespace {

TEST(Frameworks, StringConstantReadsCocoaByName) {
    EXPECT_EQ(Cocoa::StringConstant("NSWorkspaceRecycleOperation"), "recycle");
    // An unknown constant gives an empty string and no exception, so a caller cannot tell it from
    // a constant whose text is empty.
    EXPECT_EQ(Cocoa::StringConstant("NSNoSuchConstantAnywhere"), "");
}

TEST(Frameworks, AMissingFrameworkRaisesLibraryNotFound) {
    // The name is accepted with or without its extension, and the message shows one ".framework"
    // in both cases.
    for (const char* name : {"NoSuch", "NoSuch.framework"}) {
        try {
            Cocoa::LoadFramework(name);
            FAIL() << name;
        } catch (const MacOSError& e) {
            EXPECT_EQ(e.ErrorNumber, 100002);
            EXPECT_EQ(e.Message, "Library not found: NoSuch.framework");
        }
    }
    // With false as its second argument, a failed load is reported by the result alone, and
    // nothing is added to the list.
    EXPECT_FALSE(Cocoa::LoadFrameworkBundle("NoSuch", false));
    EXPECT_TRUE(Cocoa::LoadedFrameworks().empty());
}

TEST(Frameworks, ASystemFrameworkLoadsOnceAndItsConstantsAreFound) {
    Cocoa::LoadFramework("CoreFoundation");
    // The second spelling names the framework that is already loaded, so the list must still hold
    // one entry.
    Cocoa::LoadFramework("CoreFoundation.framework");
    ASSERT_EQ(Cocoa::LoadedFrameworks().size(), 1u);
    EXPECT_EQ(Cocoa::LoadedFrameworks()[0]->FolderItemValue()->Name(), "CoreFoundation.framework");
    // CoreFoundation constants are read by the same road.
    EXPECT_EQ(Cocoa::StringConstant("kCFErrorDomainPOSIX"), "NSPOSIXErrorDomain");
}

TEST(Frameworks, OpenDirectoryLoadsByNameWithItsClasses) {
    Cocoa::LoadFramework("OpenDirectory");
    ASSERT_EQ(Cocoa::LoadedFrameworks().size(), 1u);
    EXPECT_EQ(Cocoa::LoadedFrameworks()[0]->FolderItemValue()->Name(), "OpenDirectory.framework");
    for (const char* name : {"ODSession", "ODNode"}) EXPECT_TRUE(objc::lookUpClass(name)) << name;
}

TEST(CMTime, SecondsComeFromCoreMedia) {
    struct Case {
        Cocoa::CMTime time;
        double seconds;
    };
    // The fields are value, timescale, flags and epoch: 3 over 2 gives 1.5, and -90000 over 90000
    // gives -1.0 whatever the epoch of 7. The infinity flag outweighs the 1 over 1 beside it.
    for (const Case& c : {Case{{3, 2, kCMTimeFlags_Valid, 0}, 1.5}, Case{{-90000, 90000, kCMTimeFlags_Valid, 7}, -1.0},
                          Case{{1, 1, kCMTimeFlags_Valid | kCMTimeFlags_PositiveInfinity, 0}, INFINITY}})
        EXPECT_EQ(Cocoa::CMTimeGetSeconds(c.time), c.seconds);
    // A time without the valid flag, or with a timescale of 0, has no length in seconds. NaN is
    // not equal even to itself, hence the test with isnan.
    EXPECT_TRUE(std::isnan(Cocoa::CMTimeGetSeconds({1, 1, 0, 0})));
    EXPECT_TRUE(std::isnan(Cocoa::CMTimeGetSeconds({1, 0, kCMTimeFlags_Valid, 0})));
}

}  // namespace
