/*
 * Checks the index of installed fonts, and the facts read out of the font files, against the
 * DejaVu faces. The index hands out pointers to its own faces, and a face found there is what
 * FactsOf, CharacterForGlyphName and OpenFace work from. The tests need the DejaVu fonts
 * installed, and the exact numbers hold for those font files.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/fonts/FaceFacts.h"
#include "platform/fonts/FontIndex.h"

using fonts::FontIndex;

namespace {

// Throws with the missing name, so an absent font fails the test legibly instead of through a null
// dereference. The result refers to the index's own face, not to a copy.
const fonts::Face& face(const char* postScriptName) {
    const fonts::Face* found = FontIndex::Shared().ByPostScriptName(postScriptName);
    if (!found) throw std::runtime_error(std::string("not installed: ") + postScriptName);
    return *found;
}

TEST(FontIndex, FindsFacesByFullNamePostScriptNameAndReference) {
    const FontIndex& index = FontIndex::Shared();
    const fonts::Face* bold = index.ByFullName("DejaVu Sans Bold");
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->postScriptName, "DejaVuSans-Bold");
    EXPECT_EQ(bold->file, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    EXPECT_EQ(bold->families.front(), "DejaVu Sans");
    // Compares pointers: each way of looking a face up has to lead to the same object, not to an
    // equal one.
    EXPECT_EQ(index.ByReference(bold->reference), bold);
    EXPECT_EQ(index.ByPostScriptName("DejaVuSans"), index.ByFullName("DejaVu Sans"));
    // The last name differs from an installed one in its case alone, so matching is
    // case-sensitive.
    for (const char* unknown : {"", "No Such Font", "dejavu sans"}) {
        EXPECT_EQ(index.ByFullName(unknown), nullptr) << unknown;
        EXPECT_EQ(index.ByPostScriptName(unknown), nullptr) << unknown;
    }
    EXPECT_EQ(index.ByReference(0), nullptr);
    // One past the number of faces: with 20 faces, reference 21 must find nothing.
    EXPECT_EQ(index.ByReference(static_cast<uint32_t>(index.Faces().size() + 1)), nullptr);
}

TEST(FontIndex, ReferencesAreNonzeroAndDistinct) {
    std::set<uint32_t> seen;
    for (const fonts::Face& each : FontIndex::Shared().Faces()) {
        EXPECT_NE(each.reference, 0u);
        // second is false when the number was in the set already, which names the face that
        // repeats it.
        EXPECT_TRUE(seen.insert(each.reference).second) << each.postScriptName;
    }
}

TEST(FontIndex, FamiliesHoldTheirMembersWithWidths) {
    auto mono = FontIndex::Shared().Family("DejaVu Sans Mono");
    ASSERT_EQ(mono.size(), 4u);
    for (const fonts::Face* member : mono) EXPECT_TRUE(member->monospaced) << member->postScriptName;
    EXPECT_TRUE(FontIndex::Shared().Family("No Such Family").empty());
    EXPECT_LT(face("DejaVuSansCondensed-Oblique").width, face("DejaVuSans-Oblique").width);
}

TEST(FaceFacts, ReadsTheFacesOwnTables) {
    const fonts::FaceFacts& sans = fonts::FactsOf(face("DejaVuSans"));
    // Lengths are in font units: an ascender of 1901 at 2048 units per em is about 11.14 at size
    // 12. The descender is negative because it lies below the baseline.
    EXPECT_EQ(sans.unitsPerEm, 2048);
    EXPECT_EQ(sans.ascender, 1901);
    EXPECT_EQ(sans.descender, -483);
    EXPECT_EQ(sans.lineGap, 0);
    EXPECT_EQ(sans.underlinePosition, -85);
    EXPECT_EQ(sans.underlineThickness, 90);
    EXPECT_EQ(sans.glyphCount, 6253);
    EXPECT_FALSE(sans.fixedPitch);
    EXPECT_FALSE(sans.vertical.present);
    EXPECT_TRUE(fonts::FactsOf(face("DejaVuSansMono")).fixedPitch);
    // A slant to the right counts as a negative angle.
    EXPECT_LT(fonts::FactsOf(face("DejaVuSans-Oblique")).italicAngle, 0);
}

TEST(FaceFacts, GlyphNamesMapToTheirCharacters) {
    EXPECT_EQ(fonts::CharacterForGlyphName(face("DejaVuSans"), "A"), 65u);
    EXPECT_EQ(fonts::CharacterForGlyphName(face("DejaVuSans"), "space"), 32u);
    // 0 stands for a glyph name without a character.
    EXPECT_EQ(fonts::CharacterForGlyphName(face("DejaVuSans"), "no-such-glyph"), 0u);
}

TEST(FaceFacts, OpensAFaceForDrawing) {
    fonts::FreeTypeFace opened = fonts::OpenFace(face("DejaVuSerif"));
    ASSERT_NE(opened, nullptr);
    // A copy, so that changing its file leaves the shared index untouched.
    fonts::Face missing = face("DejaVuSerif");
    missing.file = "/nonexistent/font.ttf";
    EXPECT_THROW(fonts::OpenFace(missing), std::runtime_error);
}

}  // namespace
