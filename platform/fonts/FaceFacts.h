#pragma once
// What FreeType reads from a face's own tables, in font units.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/fonts/FontIndex.h"

typedef struct FT_FaceRec_* FT_Face;

namespace fonts {

struct VerticalFacts {
    bool present = false;  // the face has a vertical header
    int ascender = 0, descender = 0, lineGap = 0, maxAdvance = 0;
};

struct FaceFacts {
    int unitsPerEm = 0;
    int ascender = 0, descender = 0, lineGap = 0;  // descender negative
    int averageAdvance = 0, maxAdvance = 0, minLeftBearing = 0, minRightBearing = 0;
    int capHeight = 0, xHeight = 0;
    double italicAngle = 0;                        // degrees, negative leaning right
    int underlinePosition = 0, underlineThickness = 0;  // position negative: below the baseline
    int64_t glyphCount = 0;
    bool fixedPitch = false;
    VerticalFacts vertical;
};

// Raises std::runtime_error when FreeType cannot open the face's file. Read once per face and kept.
const FaceFacts& FactsOf(const Face& face);

// The character code that the face's character map gives the named glyph ("A" gives 65); 0 when the
// face has no glyph of that name or no character reaches it.
uint32_t CharacterForGlyphName(const Face& face, std::string_view glyphName);

// An open FreeType face of the index entry, closed when the holder goes. FreeType faces are not shared
// between threads: each holder is the caller's own.
struct FaceCloser {
    void operator()(FT_Face face) const;
};
using FreeTypeFace = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;
FreeTypeFace OpenFace(const Face& face);  // raises std::runtime_error when it cannot be opened

}  // namespace fonts
