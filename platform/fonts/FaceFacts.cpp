/*
 * Opens indexed faces with FreeType, copies their metrics out of the face record and its sfnt
 * tables, and finds the character behind a glyph name. Opening and closing both change the shared
 * library object, so OpenFace and FaceCloser take the same lock; reading a face already open does
 * not take it. FactsOf looks in its cache first and opens a face only on a miss, and the temporary
 * holder closes it once the facts are copied.
 */
#include "platform/fonts/FaceFacts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

namespace fonts {

namespace {

// One FreeType library for the run; opening and closing faces on it is serialised.
std::mutex& libraryLock() {
    // Allocated and not freed, so a face closed while statics are being destroyed still finds a
    // live mutex.
    static auto& lock = *new std::mutex;
    return lock;
}

FT_Library library() {
    static FT_Library shared = [] {
        FT_Library made = nullptr;
        // A throw leaves the static uninitialised, so the next call tries again.
        if (FT_Init_FreeType(&made) != 0) throw std::runtime_error("FreeType cannot start");
        return made;
    }();
    return shared;
}

VerticalFacts verticalOf(FT_Face face) {
    VerticalFacts vertical;
    auto* header = static_cast<TT_VertHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_VHEA));
    // Returns the defaults, present false and zero metrics, unless the face has both vertical
    // metrics and the header.
    if (!FT_HAS_VERTICAL(face) || !header) return vertical;
    vertical.present = true;
    vertical.ascender = header->Ascender;
    vertical.descender = header->Descender;
    vertical.lineGap = header->Line_Gap;
    vertical.maxAdvance = header->advance_Height_Max;
    return vertical;
}

// The top of the character's outline in font units; 0 when the face lacks it.
int glyphTop(FT_Face face, FT_ULong character) {
    FT_UInt glyph = FT_Get_Char_Index(face, character);
    // Glyph 0 is the missing-glyph shape, so its height must not count. Loading unscaled keeps the
    // metrics in font units and needs no size set on the face.
    if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0) return 0;
    return static_cast<int>(face->glyph->metrics.horiBearingY);
}

FaceFacts factsOf(FT_Face face) {
    FaceFacts facts;
    facts.unitsPerEm = face->units_per_EM;
    facts.ascender = face->ascender;
    facts.descender = face->descender;
    // The height is the distance between baselines and the descender is negative, so adding it
    // takes its depth off: 1200 - 900 + (-200) leaves a gap of 100.
    facts.lineGap = face->height - face->ascender + face->descender;
    facts.maxAdvance = face->max_advance_width;
    facts.underlinePosition = face->underline_position;
    facts.underlineThickness = face->underline_thickness;
    facts.glyphCount = face->num_glyphs;
    facts.fixedPitch = FT_IS_FIXED_WIDTH(face);
    if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
        facts.minLeftBearing = hhea->min_Left_Side_Bearing;
        facts.minRightBearing = hhea->min_Right_Side_Bearing;
    }
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF, so a non-null pointer alone does
    // not prove there is data.
    if (os2 && os2->version != 0xFFFF) facts.averageAdvance = os2->xAvgCharWidth;
    // Older tables carry no cap and x heights: the tops of "H" and "x" give them.
    bool heightsListed = os2 && os2->version != 0xFFFF && os2->version >= 2;
    facts.capHeight = heightsListed ? os2->sCapHeight : glyphTop(face, 'H');
    facts.xHeight = heightsListed ? os2->sxHeight : glyphTop(face, 'x');
    // The angle is 16.16 fixed point: -786432 / 65536 gives -12 degrees.
    if (auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST)))
        facts.italicAngle = static_cast<double>(post->italicAngle) / 65536.0;
    facts.vertical = verticalOf(face);
    return facts;
}

}  // namespace

void FaceCloser::operator()(FT_Face face) const {
    std::lock_guard<std::mutex> lock(libraryLock());
    FT_Done_Face(face);
}

FreeTypeFace OpenFace(const Face& face) {
    std::lock_guard<std::mutex> lock(libraryLock());
    FT_Face opened = nullptr;
    if (FT_New_Face(library(), face.file.c_str(), face.index, &opened) != 0)
        throw std::runtime_error("FreeType cannot open " + face.file);
    return FreeTypeFace(opened);
}

// The cache is keyed by reference alone, so the face must carry the one the index gave it. Map
// entries do not move on insertion, which keeps returned references valid as the cache grows.
const FaceFacts& FactsOf(const Face& face) {
    static auto& lock = *new std::mutex;
    static auto& read = *new std::map<uint32_t, FaceFacts>;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (auto at = read.find(face.reference); at != read.end()) return at->second;
    }
    // Read outside the cache lock, so a slow file does not hold up other lookups. Two threads may
    // both read the same face; emplace keeps the first result and both get that entry.
    FaceFacts facts = factsOf(OpenFace(face).get());
    std::lock_guard<std::mutex> guard(lock);
    return read.emplace(face.reference, facts).first->second;
}

uint32_t CharacterForGlyphName(const Face& face, std::string_view glyphName) {
    FreeTypeFace opened = OpenFace(face);
    // A string_view need not end in a null, which FreeType's name lookup requires.
    std::string name(glyphName);
    FT_UInt wanted = FT_Get_Name_Index(opened.get(), name.c_str());
    if (wanted == 0) return 0;
    FT_UInt glyph = 0;
    // Walks the character map in ascending code order until FreeType reports glyph 0, so a glyph
    // reached by several characters gives the lowest code.
    for (FT_ULong code = FT_Get_First_Char(opened.get(), &glyph); glyph != 0;
         code = FT_Get_Next_Char(opened.get(), code, &glyph))
        if (glyph == wanted) return static_cast<uint32_t>(code);
    return 0;
}

}  // namespace fonts
