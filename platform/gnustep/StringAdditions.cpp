#include <cstdio>
#include <exception>

#include "platform/gnustep/Additions.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

struct CharacterRange {
    objc::NSUInteger location, length;
};

constexpr objc::NSUInteger kCaseInsensitiveSearch = 1;
constexpr objc::NSUInteger kNumericSearch = 64;

// -[NSString localizedStandardCompare:]: the order a file browser shows names in, letter case
// ignored and digit runs compared as numbers, in the user's locale. GNUstep's numeric comparison
// drops the case-insensitive option outside the locales it collates with ICU (the POSIX locale of a
// plain Linux session among them), so both sides are folded to lower case first.
objc::NSInteger localizedStandardCompare(objc::Id self, objc::Sel, objc::Id other) noexcept {
    try {
        objc::Id locale = objc::send<objc::Id>(objc::lookUpClass("NSLocale"), "currentLocale");
        objc::Id folded = objc::send<objc::Id>(self, "lowercaseString");
        objc::Id otherFolded = objc::send<objc::Id>(other, "lowercaseString");
        auto length = objc::send<objc::NSUInteger>(folded, "length");
        return objc::send<objc::NSInteger>(folded, "compare:options:range:locale:", otherFolded,
                                           kCaseInsensitiveSearch | kNumericSearch, CharacterRange{0, length}, locale);
    } catch (const std::exception& caught) {
        std::fprintf(stderr, "localizedStandardCompare: %s\n", caught.what());
    } catch (...) {
        std::fprintf(stderr, "localizedStandardCompare: an unknown exception\n");
    }
    return 0;
}

}  // namespace

void AddStringMethods() {
    class_addMethod(objc_getClass("NSString"), sel_registerName("localizedStandardCompare:"),
                    objc::function_cast<objc::Imp>(&localizedStandardCompare), "q24@0:8@16");
}

}  // namespace gnustep
