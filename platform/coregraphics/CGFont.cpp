/*
 * Makes font objects from faces in the shared font index and reports their names, axes and
 * variations as Core Foundation values. A font pairs a face with a list of axis values; asking for
 * other variations makes a new font over the same face and leaves the first alone. Temporary
 * strings, numbers and dictionaries sit in Owned handles until the collection built from them has
 * taken its own references. What the create and copy calls return belongs to the caller.
 */
#include <stdexcept>

#include "platform/coregraphics/Font.h"
#include "platform/corefoundation/CFNumber.h"
#include "platform/corefoundation/Owned.h"
#include "platform/framework/Guarded.h"

using coregraphics::Font;
using CoreFoundation::Owned;
using framework::guarded;

namespace {

// Constants live for the whole run.
CFStringRef constant(const char* text) { return CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8); }

// Despite its name, constant makes a new string on every call; here the handle takes over that
// reference and releases it.
Owned<CFStringRef> stringOf(const std::string& text) { return Owned<CFStringRef>{constant(text.c_str())}; }

// CFNumberCreate copies the value, so the address of a parameter will do.
Owned<CFNumberRef> numberOf(double value) { return Owned<CFNumberRef>{CFNumberCreate(nullptr, kCFNumberDoubleType, &value)}; }

// Both lists must be of the same length, since the count is taken from the keys. The callbacks
// retain keys and values, so the caller can let go of its own references afterwards; the
// dictionary itself is the caller's to release.
CFDictionaryRef dictionaryOf(const std::vector<const void*>& keys, const std::vector<const void*>& values) {
    return CFDictionaryCreate(nullptr, const_cast<const void**>(keys.data()), const_cast<const void**>(values.data()),
                              CFIndex(keys.size()), &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
}

CFDictionaryRef axisDictionary(const coregraphics::VariationAxis& axis) {
    auto name = stringOf(axis.name);
    auto minimum = numberOf(axis.minimum), maximum = numberOf(axis.maximum), defaultValue = numberOf(axis.defaultValue);
    return dictionaryOf({kCGFontVariationAxisName, kCGFontVariationAxisMinValue, kCGFontVariationAxisMaxValue,
                         kCGFontVariationAxisDefaultValue},
                        {name.get(), minimum.get(), maximum.get(), defaultValue.get()});
}

CGFontRef make(const fonts::Face& face, std::vector<double> values) {
    // Only runtime errors become NULL here; any other exception goes on to the guarded call around
    // it.
    try {
        return coregraphics::make<CGFontRef, Font>(face, std::move(values));
    } catch (const std::runtime_error&) {
        return nullptr;  // the face's file is gone or unreadable
    }
}

}  // namespace

extern "C" {

const CFStringRef kCGFontVariationAxisName = constant("kCGFontVariationAxisName");
const CFStringRef kCGFontVariationAxisMinValue = constant("kCGFontVariationAxisMinValue");
const CFStringRef kCGFontVariationAxisMaxValue = constant("kCGFontVariationAxisMaxValue");
const CFStringRef kCGFontVariationAxisDefaultValue = constant("kCGFontVariationAxisDefaultValue");

CGFontRef CGFontCreateWithPlatformFont(void* platformFontReference) {
    return guarded(nullptr, [&]() -> CGFontRef {
        if (!platformFontReference) return nullptr;
        // The reference points to a 32-bit number, which is read here, so the pointer must lead to
        // at least four readable bytes.
        const fonts::Face* face = fonts::FontIndex::Shared().ByReference(*static_cast<const uint32_t*>(platformFontReference));
        return face ? make(*face, {}) : nullptr;
    });
}

CGFontRef CGFontCreateCopyWithVariations(CGFontRef font, CFDictionaryRef variations) {
    return guarded(nullptr, [&]() -> CGFontRef {
        const Font* state = coregraphics::stateOf<Font>(font);
        if (!state) return nullptr;
        // Starting from the font's present values lets axes missing from the dictionary keep
        // theirs: a font at 700 and 100, asked for 400 on the first axis alone, becomes 400 and
        // 100.
        std::vector<double> values = state->Values();
        // The loop goes over the font's axes and not over the dictionary, so names the font does
        // not know are ignored. A NULL dictionary gives a copy with the same values.
        for (std::size_t i = 0; variations && i < state->Axes().size(); ++i) {
            auto name = stringOf(state->Axes()[i].name);
            auto number = static_cast<CFNumberRef>(CFDictionaryGetValue(variations, name.get()));
            // The number is converted to double, so integer values work as well.
            if (number) CFNumberGetValue(number, kCFNumberDoubleType, &values[i]);
        }
        return make(state->Face(), std::move(values));
    });
}

CFStringRef CGFontCopyPostScriptName(CGFontRef font) {
    return guarded(nullptr, [&]() -> CFStringRef {
        const Font* state = coregraphics::stateOf<Font>(font);
        return state ? constant(state->Face().postScriptName.c_str()) : nullptr;
    });
}

CFArrayRef CGFontCopyVariationAxes(CGFontRef font) {
    return guarded(nullptr, [&]() -> CFArrayRef {
        const Font* state = coregraphics::stateOf<Font>(font);
        // A font without axes gives NULL rather than an empty array.
        if (!state || state->Axes().empty()) return nullptr;
        // These handles keep the dictionaries alive until the array has retained them. The second
        // list holds the Core Foundation pointers themselves, so it stays valid when this vector
        // grows and moves its handles.
        std::vector<Owned<CFDictionaryRef>> axes;
        std::vector<const void*> values;
        for (const auto& axis : state->Axes()) values.push_back(axes.emplace_back(axisDictionary(axis)).get());
        return CFArrayCreate(nullptr, values.data(), CFIndex(values.size()), &kCFTypeArrayCallBacks);
    });
}

CFDictionaryRef CGFontCopyVariations(CGFontRef font) {
    return guarded(nullptr, [&]() -> CFDictionaryRef {
        const Font* state = coregraphics::stateOf<Font>(font);
        if (!state || state->Axes().empty()) return nullptr;
        std::vector<Owned<CFStringRef>> names;
        std::vector<Owned<CFNumberRef>> numbers;
        std::vector<const void*> keys, values;
        // Axes and values run in parallel by index. Every axis is reported, also one that stands
        // at its default.
        for (std::size_t i = 0; i < state->Axes().size(); ++i) {
            keys.push_back(names.emplace_back(stringOf(state->Axes()[i].name)).get());
            values.push_back(numbers.emplace_back(numberOf(state->Values()[i])).get());
        }
        return dictionaryOf(keys, values);
    });
}

// TrueType outlines go out as Type 3 or Type 42 fonts, CFF outlines as Type 1.
bool CGFontCanCreatePostScriptSubset(CGFontRef font, CGFontPostScriptFormat format) {
    return guarded(false, [&]() -> bool {
        const Font* state = coregraphics::stateOf<Font>(font);
        if (!state) return false;
        if (state->Format() == "TrueType") return format == kCGFontPostScriptFormatType3 || format == kCGFontPostScriptFormatType42;
        if (state->Format() == "CFF") return format == kCGFontPostScriptFormatType1;
        // Outlines in any other format cannot be subset in any PostScript form.
        return false;
    });
}

}  // extern "C"
