#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/coregraphics/CoreGraphics.h"
#include "tests/harness/SpecialFiles.h"
#include "tests/harness/TestFiles.h"

using CoreFoundation::Owned;

namespace {

Owned<CFURLRef> urlOf(const std::string& path) {
    return Owned<CFURLRef>{CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const uint8_t*>(path.data()), static_cast<CFIndex>(path.size()), false)};
}

// Before, a FIFO blocked both readers for ever and a folder named x.pdf let the stream library's failure
// out of the PDF reader; the alarm ends the test's process should one block again.
TEST(QuartzFiles, ReadersRefuseWhatIsNoRegularFileAtOnce) {
    testfiles::HangAlarm alarm(20);
    for (const auto& special : testfiles::makeSpecialFiles(testfiles::home(), ".pdf")) {
        SCOPED_TRACE(special.kind);
        Owned<CFURLRef> url = urlOf(special.path);
        ASSERT_TRUE(url.get());
        EXPECT_EQ(CGDataProviderCreateWithURL(url.get()), nullptr);
        EXPECT_EQ(CGPDFDocumentCreateWithURL(url.get()), nullptr);
    }
}

// The version of a document still locked is the one its header declares: poppler reads none (it used to
// end the process asking for one).
TEST(QuartzFiles, ALockedDocumentAnswersTheVersionItsHeaderDeclares) {
    struct Case {
        const char* encryption;
        int minor;
    };
    for (const Case& c : {Case{"256", 7}, Case{"128 --use-aes=y", 6}}) {
        SCOPED_TRACE(c.encryption);
        const std::string path = testfiles::home() + "/locked.pdf";
        const std::string command = std::string("qpdf --empty --encrypt user owner ") + c.encryption + " -- '" + path + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        ASSERT_EQ(testfiles::read(path).substr(0, 8), "%PDF-1." + std::to_string(c.minor));
        Owned<CGPDFDocumentRef> document{CGPDFDocumentCreateWithURL(urlOf(path).get())};
        ASSERT_TRUE(document.get());
        EXPECT_FALSE(CGPDFDocumentUnlockWithPassword(document.get(), "wrong"));
        ASSERT_FALSE(CGPDFDocumentIsUnlocked(document.get()));
        int major = -1, minor = -1;
        CGPDFDocumentGetVersion(document.get(), &major, &minor);
        EXPECT_EQ(major, 1);
        EXPECT_EQ(minor, c.minor);
        CGPDFDocumentGetVersion(document.get(), nullptr, nullptr);
    }
}

}  // namespace
