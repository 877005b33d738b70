/*
 * Checks the order that localizedStandardCompare: gives to names, and its answer when it is handed
 * nil.
 */
#include <gtest/gtest.h>

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Send.h"

namespace {

objc::NSInteger standardCompare(const char* a, const char* b) {
    objc::Owned left = objc::toNSString(a), right = objc::toNSString(b);
    return objc::send<objc::NSInteger>(left.get(), "localizedStandardCompare:", right.get());
}

TEST(StringAdditions, LocalizedStandardCompareOrdersNamesAsAFileBrowserDoes) {
    // Digits compare as numbers, 2 before 10; character by character, "1" would come before "2"
    // and the result would be reversed.
    EXPECT_EQ(standardCompare("file2", "file10"), -1);
    EXPECT_EQ(standardCompare("File10", "file2"), 1);
    EXPECT_EQ(standardCompare("abc", "ABC"), 0);
    EXPECT_EQ(standardCompare("a", "b"), -1);
    EXPECT_EQ(standardCompare("", "a"), -1);
}

TEST(StringAdditions, LocalizedStandardCompareAnswersSameWhenThePlatformRefuses) {
    objc::Owned left = objc::toNSString("a");
    testing::internal::CaptureStderr();
    // A nil argument yields 0, the same value as equality, and the captured stderr must name the
    // method.
    EXPECT_EQ(objc::send<objc::NSInteger>(left.get(), "localizedStandardCompare:", objc::Id{nullptr}), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("localizedStandardCompare"), std::string::npos);
}

}  // namespace
