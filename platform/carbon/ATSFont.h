#pragma once
// Apple Type Services' font lookup over the one font index: a font reference is a face's stable nonzero
// number there, names come back as new CF strings, and metrics are fractions of the em.
#include "platform/carbon/Files.h"
#include "platform/carbon/MacTypes.h"
#include "platform/corefoundation/CFString.h"

extern "C" {

typedef UInt32 ATSFontRef;
typedef UInt32 ATSOptionFlags;
enum { kATSOptionFlagsDefault = 0 };
enum { kInvalidFont = 0 };

// The record the metrics functions fill: a version, then CGFloats (8 bytes on this platform).
struct ATSFontMetrics {
    UInt32 version;
    double ascent;
    double descent;  // negative: below the baseline
    double leading;
    double avgAdvanceWidth;
    double maxAdvanceWidth;
    double minLeftSideBearing;
    double minRightSideBearing;
    double stemWidth;
    double stemHeight;
    double capHeight;
    double xHeight;
    double italicAngle;         // degrees
    double underlinePosition;   // negative: below the baseline
    double underlineThickness;
};

// The face whose full name ("DejaVu Sans Bold") or PostScript name ("DejaVuSans-Bold") it is; kInvalidFont
// for none.
ATSFontRef ATSFontFindFromName(CFStringRef name, ATSOptionFlags options);
ATSFontRef ATSFontFindFromPostScriptName(CFStringRef name, ATSOptionFlags options);
// A new CF string the caller releases; paramErr, leaving the name alone, for an unknown reference.
OSStatus ATSFontGetName(ATSFontRef font, ATSOptionFlags options, CFStringRef* name);
OSStatus ATSFontGetPostScriptName(ATSFontRef font, ATSOptionFlags options, CFStringRef* name);
// paramErr for an unknown reference; the vertical record stays as it is, with paramErr, for a face that has
// no vertical header.
OSStatus ATSFontGetHorizontalMetrics(ATSFontRef font, ATSOptionFlags options, ATSFontMetrics* metrics);
OSStatus ATSFontGetVerticalMetrics(ATSFontRef font, ATSOptionFlags options, ATSFontMetrics* metrics);
// The face's file through the Carbon file layer; paramErr for an unknown reference, fnfErr when it is gone.
OSStatus ATSFontGetFileReference(ATSFontRef font, FSRef* file);
OSStatus ATSFontGetFileSpecification(ATSFontRef font, FSSpec* file);

}  // extern "C"
