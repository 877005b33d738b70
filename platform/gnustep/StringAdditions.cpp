#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/utypes.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/gnustep/Additions.h"
#include "platform/gnustep/Replacement.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

// GNUstep's own switch between its path conventions.
extern "C" const char* GSPathHandling(const char* mode);

namespace gnustep {

namespace {

// The user's locale's collation with digit runs of any script taken by value and letter case ignored
// (accents still count), opened once per thread and locale.
UCollator* standardCollator() {
    objc::Id locale = objc::send<objc::Id>(objc::lookUpClass("NSLocale"), "currentLocale");
    std::string identifier = objc::toUTF8(objc::send<objc::Id>(locale, "localeIdentifier"));
    // A POSIX locale (a plain session's C locale) collates in code-point order, capitals first: names are
    // shown in the root order there.
    if (identifier.ends_with("POSIX")) identifier.clear();
    thread_local std::string openedFor;
    thread_local std::unique_ptr<UCollator, decltype(&ucol_close)> collator{nullptr, &ucol_close};
    if (!collator || identifier != openedFor) {
        UErrorCode status = U_ZERO_ERROR;
        collator.reset(ucol_open(identifier.c_str(), &status));
        if (U_FAILURE(status)) throw std::runtime_error(std::string("no collation: ") + u_errorName(status));
        ucol_setStrength(collator.get(), UCOL_SECONDARY);
        ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
        ucol_setAttribute(collator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        if (U_FAILURE(status)) throw std::runtime_error(std::string("no collation: ") + u_errorName(status));
        openedFor = identifier;
    }
    return collator.get();
}

// The text with each decimal digit of any script as the ASCII digit of its value: ICU's numeric collation
// takes some scripts' digits for letters in some locales (tr, ja), which breaks its order there.
std::u16string withASCIIDigits(const std::u16string& units) {
    std::u16string out;
    out.reserve(units.size());
    for (std::size_t at = 0; at < units.size();) {
        const std::size_t start = at;
        const char32_t c = objc::nextCodePoint(units, at);
        if (u_charType(UChar32(c)) == U_DECIMAL_DIGIT_NUMBER)
            out += char16_t(u'0' + u_charDigitValue(UChar32(c)));
        else
            out.append(units, start, at - start);
    }
    return out;
}

// -[NSString localizedStandardCompare:]: the order a file browser shows names in, in the user's locale,
// letter case ignored and digit runs of any script compared by value. ICU's collation is a total order in
// every locale, where GNUstep's numeric comparison is none outside the locales it collates with ICU.
objc::NSInteger localizedStandardCompare(objc::Id self, objc::Sel, objc::Id other) noexcept {
    return guarded("localizedStandardCompare", objc::NSInteger{0}, [&]() -> objc::NSInteger {
        if (!other) throw std::invalid_argument("no string to compare with");
        const std::u16string a = withASCIIDigits(objc::charactersOf(self));
        const std::u16string b = withASCIIDigits(objc::charactersOf(other));
        return ucol_strcoll(standardCollator(), reinterpret_cast<const UChar*>(a.data()), int32_t(a.size()),
                            reinterpret_cast<const UChar*>(b.data()), int32_t(b.size()));
    });
}

}  // namespace

void AddStringMethods() {
    // On Linux a backslash is part of a name and "C:" no drive: the path methods of strings and URLs keep
    // to the one separator "/" instead of also reading Windows paths.
    GSPathHandling("unix");
    class_addMethod(objc_getClass("NSString"), sel_registerName("localizedStandardCompare:"),
                    objc::function_cast<objc::Imp>(&localizedStandardCompare), "q24@0:8@16");
}

}  // namespace gnustep
