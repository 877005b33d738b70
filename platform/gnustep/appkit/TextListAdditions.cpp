#include <optional>
#include <string>

#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

// GNUstep's lists count alphabetic markers from "b" and leave roman formats as written. These numbers
// letters from "a" (27 is "aa") and writes roman numerals; every other format stays GNUstep's.

namespace gnustep {

namespace {

using objc::Id;
using objc::Sel;

Original originalMarker;

std::string alphabetic(objc::NSInteger number, char first) {
    std::string letters;
    for (; number > 0; number = (number - 1) / 26) letters.insert(letters.begin(), static_cast<char>(first + (number - 1) % 26));
    return letters;
}

std::string roman(objc::NSInteger number, bool upper) {
    static const struct { int value; const char* digits; } steps[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"},
        {50, "l"},   {40, "xl"},  {10, "x"},  {9, "ix"},   {5, "v"},   {4, "iv"}, {1, "i"}};
    std::string numeral;
    for (const auto& step : steps)
        for (; number >= step.value; number -= step.value) numeral += step.digits;
    if (upper)
        for (char& c : numeral) c = static_cast<char>(c - 'a' + 'A');
    return numeral;
}

// The item's text for a placeholder written here, or nothing where GNUstep's own answer stands. Letters
// and numerals start at 1: a number below that has neither and is written in decimals.
std::optional<std::string> itemText(const std::string& placeholder, objc::NSInteger number) {
    const bool lowerAlpha = placeholder == "{lower-alpha}" || placeholder == "{lower-latin}";
    const bool upperAlpha = placeholder == "{upper-alpha}" || placeholder == "{upper-latin}";
    const bool lowerRoman = placeholder == "{lower-roman}", upperRoman = placeholder == "{upper-roman}";
    if (!lowerAlpha && !upperAlpha && !lowerRoman && !upperRoman) return std::nullopt;
    if (number <= 0) return std::to_string(number);
    if (lowerAlpha || upperAlpha) return alphabetic(number, lowerAlpha ? 'a' : 'A');
    return roman(number, upperRoman);
}

Id markerForItemNumber(Id self, Sel selector, objc::NSInteger number) {
    return guarded<Id>("-[NSTextList markerForItemNumber:]", nullptr, [&]() -> Id {
        std::string format = objc::toString(objc::send<Id>(self, "markerFormat")).ToUTF8();
        auto open = format.find('{');
        auto close = format.find('}', open);
        if (open != std::string::npos && close != std::string::npos) {
            if (std::optional<std::string> text = itemText(format.substr(open, close - open + 1), number))
                return AutoreleasedString(format.replace(open, close - open + 1, *text));
        }
        return originalMarker.call<Id>(self, selector, number);
    });
}

}  // namespace

void AddTextListMethods() {
    originalMarker = replace(objc::lookUpClass("NSTextList"), "markerForItemNumber:", objc::function_cast<objc::Imp>(&markerForItemNumber));
}

}  // namespace gnustep
