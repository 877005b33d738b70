/*
 * Sends real messages to Foundation objects and checks what crosses into C++: a raised native
 * exception arrives as a C++ exception carrying its name and reason, and text survives conversion
 * to NSString and back.
 */
#include <gtest/gtest.h>

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/ObjCException.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace {

// "new" returns an object the caller must release, and Owned holds that reference for the length
// of a test.
objc::Owned emptyArray() { return objc::Owned(objc::send<objc::Id>(objc::lookUpClass("NSArray"), "new")); }

TEST(ObjCException, NativeExceptionsBecomeObjCExceptionWithNameAndReason) {
    objc::Owned empty = emptyArray();
    try {
        objc::send<objc::Id>(empty.get(), "objectAtIndex:", objc::NSUInteger{5});
        FAIL() << "objectAtIndex: 5 of an empty array must raise";
    } catch (const framework::ObjCException& e) {
        EXPECT_EQ(e.Name, framework::String("NSRangeException"));
        EXPECT_FALSE(e.Reason.IsEmpty());
        EXPECT_NE(std::string(e.what()).find("NSRangeException"), std::string::npos);
        EXPECT_NE(e.Message.ToUTF8().find(e.Reason.ToUTF8()), std::string::npos);
        EXPECT_EQ(e.ClassName(), framework::String("ObjCException"));
    }
    try {
        objc::send<objc::Id>(empty.get(), "noSuchSelectorAnywhere");
        FAIL() << "an unknown selector must raise";
    } catch (const objc::ObjCException& e) {
        // Caught under the objc name of the type, where the block above uses the framework one.
        // The native exception's name has to be part of the message.
        EXPECT_NE(e.Message.ToUTF8().find("NSInvalidArgumentException"), std::string::npos) << e.what();
    }
}

TEST(ObjCException, IsAFrameworkRuntimeException) {
    objc::Owned empty = emptyArray();
    EXPECT_THROW(objc::send<objc::Id>(empty.get(), "objectAtIndex:", objc::NSUInteger{0}), framework::RuntimeException);
}

TEST(NSStringBridge, TextCrossesBothWays) {
    const char* samples[] = {"", "Pro Tools", "Größe – 日本"};
    for (const char* sample : samples) {
        objc::Owned native = objc::toNSString(sample);
        // Comparing bytes catches a changed encoding or normalization as well as lost characters.
        EXPECT_EQ(objc::toString(native.get()).Bytes(), sample);
    }
    EXPECT_TRUE(objc::toString(nullptr).IsEmpty());
}

}  // namespace
