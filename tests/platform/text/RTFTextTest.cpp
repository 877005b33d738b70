#include <gtest/gtest.h>

#include <string>

#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"
#include "platform/text/RTFText.h"

namespace {

objc::Id dataOf(const std::string& bytes) {
    return objc::send<objc::Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:", bytes.data(),
                                static_cast<objc::NSUInteger>(bytes.size()));
}

// Data that is no RTF document answers nil before any styling, and leaves the attributes asked for unset.
TEST(RTFText, DataThatIsNoRTFAnswersNil) {
    objc::AutoreleasePool pool;
    for (const std::string& bytes : {std::string(), std::string("plain text"), std::string("\n {\\rtx1 x}"),
                                     std::string("\0{\\rtf1 x}", 10)}) {
        objc::Id attributes = nullptr;
        EXPECT_EQ(gnustep::ReadRTF(dataOf(bytes), &attributes), nullptr) << bytes;
        EXPECT_EQ(attributes, nullptr);
    }
    EXPECT_EQ(gnustep::ReadRTF(nullptr, nullptr), nullptr);
}

// This process has no shared application, so AppKit has no fonts and styling a run raises: the reader
// answers nil through the initialiser and leaves nothing it made behind (the leak checker watches).
TEST(RTFText, AReadThatFailsWhileStylingKeepsNothing) {
    objc::AutoreleasePool pool;
    objc::Id allocated = objc::send<objc::Id>(objc::lookUpClass("NSAttributedString"), "alloc");
    objc::Owned read(objc::send<objc::Id>(allocated, "initWithRTF:documentAttributes:",
                                          dataOf("{\\rtf1{\\fonttbl\\f0 Times;}{\\colortbl;\\red9;}\\cf1\\b x\\par}"),
                                          static_cast<objc::Id*>(nullptr)));
    EXPECT_EQ(read.get(), nullptr);
}

}  // namespace
