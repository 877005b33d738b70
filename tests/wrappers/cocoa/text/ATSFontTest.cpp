#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <memory>

#include "wrappers/cocoa/text/ATSFont.h"

using ATSForFonts::ATSFont;
using framework::String;

namespace {

// The file fontconfig itself names for the face.
std::string fontconfigFile(const char* postScriptName) {
    FcPattern* pattern = FcPatternBuild(nullptr, FC_POSTSCRIPT_NAME, FcTypeString, postScriptName, nullptr);
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    FcChar8* file = nullptr;
    std::string path = set && set->nfont > 0 && FcPatternGetString(set->fonts[0], FC_FILE, 0, &file) == FcResultMatch
                           ? reinterpret_cast<const char*>(file)
                           : "";
    FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return path;
}

TEST(ATSFont, FindsFontsByFullAndPostScriptName) {
    auto bold = ATSFont::FindFromName("DejaVu Sans Bold");
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->PostScriptName(), String("DejaVuSans-Bold"));
    EXPECT_EQ(bold->Name(), String("DejaVu Sans Bold"));
    auto file = bold->File();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->NativePath().ToUTF8(), fontconfigFile("DejaVuSans-Bold"));

    auto byPostScript = ATSFont::FindFromPostScriptName("DejaVuSans");
    ASSERT_NE(byPostScript, nullptr);
    EXPECT_EQ(byPostScript->Operator_Convert(), ATSFont::FindFromName("DejaVu Sans")->Operator_Convert());
    EXPECT_NE(byPostScript->Operator_Convert(), bold->Operator_Convert());
    for (const char* unknown : {"No Such Font", "", "DejaVuSans-Bold"}) EXPECT_EQ(ATSFont::FindFromName(unknown), nullptr);
    EXPECT_EQ(ATSFont::FindFromPostScriptName("DejaVu Sans"), nullptr);
}

TEST(ATSFont, NoFontAnswersEmptyWithoutAsking) {
    ATSFont none;
    EXPECT_EQ(none.Operator_Convert(), 0u);
    EXPECT_EQ(none.Name(), String(""));
    EXPECT_EQ(none.PostScriptName(), String(""));
    ATSForFonts::ATSFontMetrics zero = none.HorizontalMetrics();
    EXPECT_EQ(zero.ascent, 0);
    EXPECT_EQ(ATSFont(99999).Name(), String(""));  // a reference ATS does not know
    EXPECT_EQ(ATSFont(99999).File(), nullptr);
}

TEST(ATSFont, MetricsAreFractionsOfTheEm) {
    auto sans = ATSFont::FindFromName("DejaVu Sans");
    ASSERT_NE(sans, nullptr);
    ATSForFonts::ATSFontMetrics metrics = sans->HorizontalMetrics();
    EXPECT_DOUBLE_EQ(metrics.ascent, 1901.0 / 2048);
    EXPECT_DOUBLE_EQ(metrics.descent, -483.0 / 2048);
    EXPECT_EQ(metrics.leading, 0);
    EXPECT_DOUBLE_EQ(metrics.underlinePosition, -85.0 / 2048);
    EXPECT_DOUBLE_EQ(metrics.underlineThickness, 90.0 / 2048);
    EXPECT_GT(metrics.capHeight, metrics.xHeight);
    EXPECT_GT(metrics.maxAdvanceWidth, metrics.avgAdvanceWidth);
    EXPECT_LT(ATSFont::FindFromName("DejaVu Sans Oblique")->HorizontalMetrics().italicAngle, 0);
    // No face here has a vertical header: the record stays zero.
    ATSForFonts::ATSFontMetrics vertical = sans->VerticalMetrics();
    EXPECT_EQ(vertical.ascent, 0);
    EXPECT_EQ(vertical.maxAdvanceWidth, 0);
}

}  // namespace
