#include <gtest/gtest.h>

#include <string>

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

// Letters and roman numerals start at 1: a list asked for the marker of a lower number writes it in
// decimals, where GNUstep's own counted letters back past "a" ("`" for -1) or left the format as written.
TEST(TextListAdditions, AMarkerBelowOneIsWrittenInDecimals) {
    struct Case { const char* format; objc::NSInteger item; const char* marker; };
    for (const Case& c : {Case{"{lower-alpha}.", 0, "0."}, Case{"{upper-alpha}", -1, "-1"}, Case{"{lower-latin}", -30, "-30"},
                          Case{"({upper-roman})", 0, "(0)"}, Case{"{lower-roman}", -4, "-4"},
                          Case{"{lower-alpha}", 1, "a"}, Case{"{upper-roman}", 9, "IX"}, Case{"{decimal}", -2, "-2"}}) {
        objc::AutoreleasePool pool;
        objc::Owned format = objc::toNSString(c.format);
        objc::Owned list(objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("NSTextList"), "alloc"),
                                              "initWithMarkerFormat:options:", format.get(), objc::NSUInteger{0}));
        objc::Id marker = objc::send<objc::Id>(list.get(), "markerForItemNumber:", c.item);
        EXPECT_EQ(objc::toString(marker).ToUTF8(), c.marker) << c.format << " " << c.item;
    }
}
