#include <stdexcept>

#include "platform/gnustep/Additions.h"
#include "platform/gnustep/Replacement.h"
#include "platform/gnustep/StringSearch.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

// -[NSString localizedStandardCompare:]: the order a file browser shows names in, letter case ignored,
// accented letters beside their plain ones and digit runs of any script compared by value: the layer's own
// compare, a total order in every locale (GNUstep's numeric comparison is none outside the locales it
// collates with ICU, the POSIX locale of a plain Linux session among them).
objc::NSInteger localizedStandardCompare(objc::Id self, objc::Sel, objc::Id other) noexcept {
    return guarded("localizedStandardCompare", objc::NSInteger{0}, [&]() -> objc::NSInteger {
        if (!other) throw std::invalid_argument("no string to compare with");
        return StringSearch::Compare(objc::charactersOf(self), objc::charactersOf(other),
                                     StringSearch::kCaseInsensitive | StringSearch::kNumeric);
    });
}

}  // namespace

void AddStringMethods() {
    class_addMethod(objc_getClass("NSString"), sel_registerName("localizedStandardCompare:"),
                    objc::function_cast<objc::Imp>(&localizedStandardCompare), "q24@0:8@16");
}

}  // namespace gnustep
