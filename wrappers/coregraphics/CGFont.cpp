/*
 * Creates Quartz fonts from ATS fonts and reads their variations and PostScript name. Objects that
 * Quartz creates or copies arrive with a count that must be given back, so each goes straight into
 * an owner. Most pass through takenOrNil, which turns a missing result into nil.
 */
#include "wrappers/coregraphics/CGFont.h"

#include "platform/corefoundation/Owned.h"
#include "platform/corefoundation/StringBridge.h"
#include "platform/framework/FrameworkExceptions.h"
#include "wrappers/coregraphics/QuartzFunction.h"

namespace CoreGraphics {

namespace {

// A wrapper taking over Quartz's copy; nil when Quartz copied nothing.
template <typename Wrapper>
framework::Ref<Wrapper> takenOrNil(const void* copy) {
    // Wrapping comes before the test, so a copy that exists already has its owner.
    auto wrapper = framework::New<Wrapper>(copy, true);
    return wrapper->IsNULL() ? nullptr : wrapper;
}

}  // namespace

framework::Ref<CGFont> CGFont::Create(const framework::Ref<ATSForFonts::ATSFont>& font) {
    if (!font) return nullptr;
    uint32_t reference = font->Operator_Convert();
    auto create = QuartzFunction<decltype(::CGFontCreateWithPlatformFont)>("CGFontCreateWithPlatformFont");
    // Quartz takes the address of the ATS reference, not its value, hence the local variable,
    // which only has to last for this call.
    return takenOrNil<CGFont>(create(&reference));
}

bool CGFont::CanCreatePostScriptSubset(CGFontPostScriptFormat format) const {
    auto can = QuartzFunction<decltype(::CGFontCanCreatePostScriptSubset)>("CGFontCanCreatePostScriptSubset");
    return can(ref(), format);
}

framework::Ref<CGFont> CGFont::Clone(const framework::Ref<CoreFoundation::CFDictionary>& variations) const {
    if (!variations) throw framework::NilObjectException("CGFont.Clone: variations cannot be nil.");
    auto copy = QuartzFunction<decltype(::CGFontCreateCopyWithVariations)>("CGFontCreateCopyWithVariations");
    // This does not go through takenOrNil, so callers must test the answer with IsNULL and not for
    // nil.
    return framework::New<CGFont>(copy(ref(), static_cast<CFDictionaryRef>(variations->Reference())), true);
}

framework::Ref<CoreFoundation::CFArray> CGFont::VariationAxes() const {
    return takenOrNil<CoreFoundation::CFArray>(QuartzFunction<decltype(::CGFontCopyVariationAxes)>("CGFontCopyVariationAxes")(ref()));
}

framework::Ref<CoreFoundation::CFDictionary> CGFont::Variations() const {
    return takenOrNil<CoreFoundation::CFDictionary>(QuartzFunction<decltype(::CGFontCopyVariations)>("CGFontCopyVariations")(ref()));
}

framework::String CGFont::PostScriptName() const {
    auto copy = QuartzFunction<decltype(::CGFontCopyPostScriptName)>("CGFontCopyPostScriptName");
    // Owned keeps Quartz's copy alive while the text is read from it.
    CoreFoundation::Owned<::CFStringRef> name(copy(ref()));
    return framework::StringFromCFString(name.get());
}

CFTypeID CGFont::ClassID() {
    static const CFTypeID id = ::CGFontGetTypeID();
    return id;
}

}  // namespace CoreGraphics
