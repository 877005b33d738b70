#pragma once
// Quartz fonts: faces of the installed font index, read through FreeType and drawn with cairo's FreeType
// fonts. Part of CoreGraphics.h, which includes it after its own types.
#include "platform/corefoundation/CFArray.h"
#include "platform/corefoundation/CFDictionary.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum CGFontPostScriptFormat {
    kCGFontPostScriptFormatType1 = 1,
    kCGFontPostScriptFormatType3 = 3,
    kCGFontPostScriptFormatType42 = 42
} CGFontPostScriptFormat;

// The keys of one variation axis's dictionary: its name, its smallest, largest and default values.
extern const CFStringRef kCGFontVariationAxisName;
extern const CFStringRef kCGFontVariationAxisMinValue;
extern const CFStringRef kCGFontVariationAxisMaxValue;
extern const CFStringRef kCGFontVariationAxisDefaultValue;

// The reference is the address of a font reference of the ATS layer; NULL when no installed face has it.
CGFontRef CGFontCreateWithPlatformFont(void* platformFontReference);
// A copy set to the values the dictionary gives by axis name; axes it leaves out keep the font's values.
CGFontRef CGFontCreateCopyWithVariations(CGFontRef font, CFDictionaryRef variations);
CFStringRef CGFontCopyPostScriptName(CGFontRef font);
// NULL for a font without variation axes.
CFArrayRef CGFontCopyVariationAxes(CGFontRef font);
CFDictionaryRef CGFontCopyVariations(CGFontRef font);
bool CGFontCanCreatePostScriptSubset(CGFontRef font, CGFontPostScriptFormat format);

#ifdef __cplusplus
}
#endif
