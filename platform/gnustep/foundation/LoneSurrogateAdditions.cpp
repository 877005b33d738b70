#include <unicode/unorm2.h>

#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

// The layer keeps lone surrogates in its texts, which GNUstep never makes itself; where one of its methods
// cannot take such a text, it answers here as it does for other text it cannot take, or the text is handled
// here.

// ---- Normal forms ----

// GNUstep answers nil for a text holding a lone surrogate. ICU keeps such a unit where it is (it has no
// decomposition and composes with nothing), so the text around it is normalized as if it were not there.
struct NormalForm {
    const char* selector;
    const UNormalizer2* (*instance)(UErrorCode*);
};

constexpr NormalForm kNormalForms[] = {
    {"decomposedStringWithCanonicalMapping", unorm2_getNFDInstance},
    {"decomposedStringWithCompatibilityMapping", unorm2_getNFKDInstance},
    {"precomposedStringWithCanonicalMapping", unorm2_getNFCInstance},
    {"precomposedStringWithCompatibilityMapping", unorm2_getNFKCInstance},
};
Original normalFormOriginals[std::size(kNormalForms)];

std::u16string normalizedByICU(const std::u16string& units, const NormalForm& form) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* normalizer = form.instance(&status);
    std::u16string result(units.size() * 3 + 16, u'\0');  // a form that grows further asks for its room
    const auto* source = reinterpret_cast<const UChar*>(units.data());
    int32_t length = unorm2_normalize(normalizer, source, static_cast<int32_t>(units.size()),
                                      reinterpret_cast<UChar*>(result.data()), static_cast<int32_t>(result.size()),
                                      &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        result.assign(static_cast<std::size_t>(length) + 1, u'\0');
        status = U_ZERO_ERROR;
        length = unorm2_normalize(normalizer, source, static_cast<int32_t>(units.size()),
                                  reinterpret_cast<UChar*>(result.data()), static_cast<int32_t>(result.size()), &status);
    }
    if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
    result.resize(static_cast<std::size_t>(length));
    return result;
}

template <std::size_t Form>
objc::Id normalized(objc::Id self, objc::Sel selector) noexcept {
    return guarded<objc::Id>(kNormalForms[Form].selector, nullptr, [&]() -> objc::Id {
        const std::u16string units = objc::charactersOf(self);
        if (!objc::holdsLoneSurrogate(units)) return normalFormOriginals[Form].call<objc::Id>(self, selector);
        return objc::send<objc::Id>(objc::newNSString(normalizedByICU(units, kNormalForms[Form])).take(),
                                    "autorelease");
    });
}

template <std::size_t... Form>
void replaceNormalForms(objc::ClassRef string, std::index_sequence<Form...>) {
    ((normalFormOriginals[Form] = replaceBeforeFirstUse(string, kNormalForms[Form].selector,
                                                        objc::function_cast<objc::Imp>(&normalized<Form>))),
     ...);
}

// ---- Methods that raise halfway ----

// An initialiser's refusal: the allocated object goes back, and no object answers.
objc::Id refused(objc::Id allocated) {
    objc::send(allocated, "release");
    return nullptr;
}

// GNUstep's calendar-date parser raises on the C string of such a text and leaks the date it was making, on
// every road that parses a date from text (formatters of the older formats, natural language,
// +dateWithString:): such a text makes no date.
Original originalCalendarDateInit;

objc::Id initCalendarDate(objc::Id self, objc::Sel selector, objc::Id text, objc::Id format, objc::Id locale) noexcept {
    return guarded<objc::Id>("initWithString:calendarFormat:locale:", nullptr, [&]() -> objc::Id {
        if (objc::holdsLoneSurrogate(text)) return refused(self);
        return originalCalendarDateInit.call<objc::Id>(self, selector, text, format, locale);
    });
}

// -stringByStandardizingPath (which the tilde abbreviation uses) raises inside on such a text, catches it and
// leaks its working copy: a path no file name can hold answers nil, as GNUstep's own does, without the leak.
Original originalStandardizingPath;

objc::Id standardizingPath(objc::Id self, objc::Sel selector) noexcept {
    return guarded<objc::Id>("stringByStandardizingPath", nullptr, [&]() -> objc::Id {
        if (objc::holdsLoneSurrogate(self)) return nullptr;
        return originalStandardizingPath.call<objc::Id>(self, selector);
    });
}

}  // namespace

void AddLoneSurrogateMethods() {
    objc::ClassRef string = objc::lookUpClass("NSString");
    replaceNormalForms(string, std::make_index_sequence<std::size(kNormalForms)>());
    originalStandardizingPath = replaceBeforeFirstUse(string, "stringByStandardizingPath",
                                                      objc::function_cast<objc::Imp>(&standardizingPath));
    originalCalendarDateInit = replaceBeforeFirstUse(objc::lookUpClass("NSCalendarDate"),
                                                     "initWithString:calendarFormat:locale:",
                                                     objc::function_cast<objc::Imp>(&initCalendarDate));
}

}  // namespace gnustep
