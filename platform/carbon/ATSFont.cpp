/*
 * Answers C calls about fonts from the shared font index. The find functions turn a name into a
 * face's reference, kInvalidFont when there is none; the others turn a reference back into its
 * face and read a name, metrics or the file from it. Work on the index runs inside guarded, which
 * is handed kInvalidFont or paramErr as its first argument. The option flags are ignored.
 */
#include "platform/carbon/ATSFont.h"

#include "platform/corefoundation/StringBridge.h"
#include "platform/fonts/FaceFacts.h"
#include "platform/fonts/FontIndex.h"
#include "platform/framework/Guarded.h"

namespace {

using fonts::Face;
using fonts::FontIndex;
using framework::guarded;

// A null name becomes an empty string, so the index is still asked and no null reaches the
// conversion.
std::string textOf(CFStringRef name) { return name ? framework::StringFromCFString(name).ToUTF8() : std::string(); }

ATSFontRef referenceOf(const Face* face) { return face ? face->reference : ATSFontRef{kInvalidFont}; }

// The member pointer chooses which of the face's names to give, so both name getters share the
// checks. On paramErr *name is left as it was; on success the new string is the caller's, as
// nothing here keeps or releases it.
OSStatus copyName(ATSFontRef font, CFStringRef* name, std::string Face::*field) {
    const Face* face = FontIndex::Shared().ByReference(font);
    if (!face || !name) return paramErr;
    *name = framework::StringToCFString(framework::String(face->*field));
    return noErr;
}

ATSFontMetrics horizontalOf(const fonts::FaceFacts& facts) {
    // A double, so that the divisions below keep their fractions: an ascender of 1536 in an em of
    // 2048 gives 0.75. Callers get fractions of the em, to be multiplied by the font size.
    double em = facts.unitsPerEm;
    ATSFontMetrics metrics{};
    metrics.ascent = facts.ascender / em;
    metrics.descent = facts.descender / em;
    metrics.leading = facts.lineGap / em;
    metrics.avgAdvanceWidth = facts.averageAdvance / em;
    metrics.maxAdvanceWidth = facts.maxAdvance / em;
    metrics.minLeftSideBearing = facts.minLeftBearing / em;
    metrics.minRightSideBearing = facts.minRightBearing / em;
    metrics.capHeight = facts.capHeight / em;
    metrics.xHeight = facts.xHeight / em;
    // An angle and not a length, so it is not divided by the em.
    metrics.italicAngle = facts.italicAngle;
    metrics.underlinePosition = facts.underlinePosition / em;
    metrics.underlineThickness = facts.underlineThickness / em;
    return metrics;
}

// Fields not set here, such as capHeight and the side bearings, stay zero from the initialiser.
// Call it only when facts.vertical.present holds.
ATSFontMetrics verticalOf(const fonts::FaceFacts& facts) {
    double em = facts.unitsPerEm;
    ATSFontMetrics metrics{};
    metrics.ascent = facts.vertical.ascender / em;
    metrics.descent = facts.vertical.descender / em;
    metrics.leading = facts.vertical.lineGap / em;
    metrics.maxAdvanceWidth = facts.vertical.maxAdvance / em;
    return metrics;
}

}  // namespace

extern "C" {

// A face FreeType cannot read answers as a missing one does.
ATSFontRef ATSFontFindFromName(CFStringRef name, ATSOptionFlags) {
    return guarded(ATSFontRef{kInvalidFont}, [&] { return referenceOf(FontIndex::Shared().ByFullName(textOf(name))); });
}

ATSFontRef ATSFontFindFromPostScriptName(CFStringRef name, ATSOptionFlags) {
    return guarded(ATSFontRef{kInvalidFont},
                   [&] { return referenceOf(FontIndex::Shared().ByPostScriptName(textOf(name))); });
}

OSStatus ATSFontGetName(ATSFontRef font, ATSOptionFlags, CFStringRef* name) {
    return guarded(paramErr, [&] { return copyName(font, name, &Face::fullName); });
}

OSStatus ATSFontGetPostScriptName(ATSFontRef font, ATSOptionFlags, CFStringRef* name) {
    return guarded(paramErr, [&] { return copyName(font, name, &Face::postScriptName); });
}

OSStatus ATSFontGetHorizontalMetrics(ATSFontRef font, ATSOptionFlags, ATSFontMetrics* metrics) {
    return guarded(paramErr, [&]() -> OSStatus {
        const Face* face = FontIndex::Shared().ByReference(font);
        if (!face || !metrics) return paramErr;
        *metrics = horizontalOf(fonts::FactsOf(*face));
        return noErr;
    });
}

OSStatus ATSFontGetVerticalMetrics(ATSFontRef font, ATSOptionFlags, ATSFontMetrics* metrics) {
    return guarded(paramErr, [&]() -> OSStatus {
        const Face* face = FontIndex::Shared().ByReference(font);
        if (!face || !metrics) return paramErr;
        const fonts::FaceFacts& facts = fonts::FactsOf(*face);
        // A face without vertical metrics is an error and not a set of zeros; *metrics is then
        // left untouched.
        if (!facts.vertical.present) return paramErr;
        *metrics = verticalOf(facts);
        return noErr;
    });
}

OSStatus ATSFontGetFileReference(ATSFontRef font, FSRef* file) {
    return guarded(paramErr, [&]() -> OSStatus {
        const Face* face = FontIndex::Shared().ByReference(font);
        if (!face || !file) return paramErr;
        // The path goes in as UTF-8 and the call's own status is the answer; the null declines the
        // is-a-directory result.
        return FSPathMakeRef(reinterpret_cast<const UInt8*>(face->file.c_str()), file, nullptr);
    });
}

OSStatus ATSFontGetFileSpecification(ATSFontRef font, FSSpec* file) {
    FSRef reference{};
    if (!file) return paramErr;
    // An unknown font ends here with paramErr, before the empty reference could be looked up.
    if (OSStatus status = ATSFontGetFileReference(font, &reference); status != noErr) return status;
    // kFSCatInfoNone with null pointers asks for no catalog data, name or parent, so only the
    // FSSpec is filled.
    return FSGetCatalogInfo(&reference, kFSCatInfoNone, nullptr, nullptr, file, nullptr);
}

}  // extern "C"
