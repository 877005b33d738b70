#pragma once
#include "platform/coregraphics/CoreGraphics.h"
#include "wrappers/cocoa/text/ATSFont.h"
#include "wrappers/corefoundation/CFArray.h"
#include "wrappers/corefoundation/CFDictionary.h"
#include "wrappers/corefoundation/CFType.h"

namespace CoreGraphics {

// Quartz's PostScript font formats, passed to Quartz unchanged.
using CGFontPostScriptFormat = ::CGFontPostScriptFormat;

// A Quartz font made from an ATS font. No member tests the font's own reference before calling Quartz.
class CGFont : public CoreFoundation::CFType {
public:
    CGFont() = default;
    CGFont(CoreFoundation::CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }

    // Nil for a nil font or one that Quartz cannot convert.
    static framework::Ref<CGFont> Create(const framework::Ref<ATSForFonts::ATSFont>& font);
    virtual bool CanCreatePostScriptSubset(CGFontPostScriptFormat format) const;
    // A copy set to the variations; a font without a reference when Quartz refuses. NilObjectException for nil.
    virtual framework::Ref<CGFont> Clone(const framework::Ref<CoreFoundation::CFDictionary>& variations) const;
    // Nil for a font without variation axes.
    virtual framework::Ref<CoreFoundation::CFArray> VariationAxes() const;
    virtual framework::Ref<CoreFoundation::CFDictionary> Variations() const;
    framework::String PostScriptName() const;

    static CFTypeID ClassID();
    framework::String ClassName() const override { return "CoreGraphics.CGFont"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }

private:
    CGFontRef ref() const { return static_cast<CGFontRef>(const_cast<void*>(Reference())); }
};

}  // namespace CoreGraphics
