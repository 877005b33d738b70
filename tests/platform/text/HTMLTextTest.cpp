#include <gtest/gtest.h>

#include <cstring>

#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace {

// This process has no shared application, so AppKit has no fonts and styling a run raises: the reader
// answers nil and leaves nothing it made behind (the leak checker watches).
TEST(HTMLText, AReadThatFailsWhileStylingKeepsNothing) {
    objc::AutoreleasePool pool;
    for (const char* html : {"<p>one</p><p>two<br>three</p>", "<b>bold</b> <a href=\"x\">link</a> plain"}) {
        objc::Id data = objc::send<objc::Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:", html,
                                             static_cast<objc::NSUInteger>(std::strlen(html)));
        objc::Id allocated = objc::send<objc::Id>(objc::lookUpClass("NSAttributedString"), "alloc");
        objc::Owned read(objc::send<objc::Id>(allocated, "initWithHTML:documentAttributes:", data, static_cast<objc::Id*>(nullptr)));
        EXPECT_EQ(read.get(), nullptr) << html;
    }
}

}  // namespace
