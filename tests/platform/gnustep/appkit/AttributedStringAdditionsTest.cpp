/*
 * Checks the plain-text export of an attributed string over a chosen range. plainTextOf builds the
 * string, asks for the data and returns it as a C++ string, and the test feeds it ranges that fit
 * and ranges that do not. Ranges that do not fit must surface as a framework::ObjCException
 * carrying the native exception's name.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/ObjCException.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace {

// Passed by value in the message, so its layout has to stay that of NSRange: location, then
// length.
struct Range {
    objc::NSUInteger location, length;
};

// The plain-text data of the range of "abcdef" in UTF-8.
std::string plainTextOf(Range range) {
    objc::AutoreleasePool pool;
    objc::Owned text = objc::toNSString("abcdef");
    objc::Owned styled(objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("NSAttributedString"), "alloc"),
                                            "initWithString:", text.get()));
    objc::Id attributes = objc::send<objc::Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:",
                                               gnustep::Constant("NSPlainTextDocumentType"),
                                               gnustep::Constant("NSDocumentTypeDocumentAttribute"));
    objc::Id error = nullptr;
    objc::Id data = objc::send<objc::Id>(styled.get(), "dataFromRange:documentAttributes:error:", range, attributes, &error);
    // Copies the bytes while the pool still holds the data, as the pool is drained only after the
    // return value is built.
    return std::string(gnustep::BytesOf(data));
}

}  // namespace

// Plain text holds the range's characters only; a range past the end raises, as the other formats' writers do.
TEST(AttributedStringAdditions, PlainTextDataHoldsTheRangeAlone) {
    struct Case { Range range; const char* text; };
    // {6, 0} is allowed, since an empty range may sit right at the end of the six characters.
    for (const Case& c : {Case{{1, 3}, "bcd"}, Case{{0, 6}, "abcdef"}, Case{{6, 0}, ""}, Case{{5, 1}, "f"}})
        EXPECT_EQ(plainTextOf(c.range), c.text) << c.range.location << "+" << c.range.length;
    // {4, 3} would end at 7, and {7, 0} starts past the end although it is empty. In the last, the
    // largest location plus 2 wraps round to 1, so a check that merely added the two would let it
    // through.
    for (Range beyond : {Range{4, 3}, Range{7, 0}, Range{~objc::NSUInteger{0}, 2}}) {
        try {
            plainTextOf(beyond);
            ADD_FAILURE() << beyond.location << "+" << beyond.length << " must raise";
        } catch (const framework::ObjCException& raised) {
            EXPECT_EQ(raised.Name, framework::String("NSRangeException"));
        }
    }
}
