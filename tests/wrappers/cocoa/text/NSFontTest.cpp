/*
 * Checks what the NSFont wrapper hands back from the platform: fonts by role, by name, by matrix
 * and by descriptor, the metrics read out of a face, and the settings that the user fonts leave in
 * the defaults. The tests share one fixture, which asks for the shared application before a font
 * is looked up. Expected names are DejaVu faces, so the tests need those installed and chosen as
 * the platform's standard fonts. The closing tests go below the wrapper, to reference counts and
 * to the factory that picks a wrapper class for a native object.
 */
#include <gtest/gtest.h>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "tests/harness/SharedApplication.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/text/NSFont.h"
#include "wrappers/cocoa/text/NSFontDescriptor.h"
#include "wrappers/core/CocoaClasses.h"

using Cocoa::NSFont;
using framework::New;
using framework::String;

namespace {

class NSFontTest : public testing::Test {
protected:
    void SetUp() override { testing_support::SharedApplication(); }
};

TEST_F(NSFontTest, StandardFontsByRoleAndSize) {
    auto system = NSFont::SystemFontOfSize(12.3);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->FontName(), String("DejaVuSans"));
    // The expected value is the float nearest 12.3. A double 12.3 would compare unequal to 12.3f,
    // so the size has to come back in single precision.
    EXPECT_EQ(system->PointSize(), 12.3f);
    EXPECT_EQ(NSFont::BoldSystemFontOfSize(13)->FontName(), String("DejaVuSans-Bold"));
    EXPECT_EQ(NSFont::UserFixedPitchFont(0)->FontName(), String("DejaVuSansMono"));
    // Holds only for a size that a float represents exactly: 13.0 survives the round trip, while a
    // double 12.3 would come back changed and fail.
    EXPECT_EQ(NSFont::SystemFontSize(), static_cast<double>(static_cast<float>(NSFont::SystemFontSize())));
    EXPECT_GT(NSFont::SmallSystemFontSize(), 0);
    EXPECT_GT(NSFont::SystemFontSizeForControlSize(NSFont::NSSmallControlSize), 0);
    // The braces deduce one element type for the list, so these functions must keep the same
    // signature and stay without overloads.
    for (auto make : {&NSFont::LabelFont, &NSFont::MenuFont, &NSFont::MessageFont, &NSFont::ToolTipsFont,
                      &NSFont::UserFont, &NSFont::TitleBarFont, &NSFont::PaletteFont, &NSFont::MenuBarFont}) {
        auto font = make(11);
        ASSERT_NE(font, nullptr);
        EXPECT_FALSE(font->FontName().IsEmpty());
    }
}

TEST_F(NSFontTest, FontsByNameAndMatrix) {
    EXPECT_EQ(NSFont::FontWithName("No Such Font", 12), nullptr);
    // An unknown name answers null through the matrix form just as through the size form; neither
    // substitutes another face nor raises.
    EXPECT_EQ(NSFont::FontWithName("No Such Font", NSFont::NSFontMatrix{12, 0, 0, 12, 0, 0}), nullptr);
    NSFont::NSFontMatrix matrix{24, 0, 0, 24, 0, 0};
    auto font = NSFont::FontWithName("DejaVuSerif", matrix);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Matrix(), matrix);
    // The matrix scales both axes by 24 without skew or offset, and the point size is read back as
    // that scale.
    EXPECT_EQ(font->PointSize(), 24);
    EXPECT_EQ(font->FamilyName(), String("DejaVu Serif"));
}

TEST_F(NSFontTest, AWrapperOfNothingAnswersZeros) {
    // The wrapper holds nil, yet its getters may still be called: numbers and rectangles come back
    // zero, the name empty and the derived font null.
    NSFont none(nullptr, false);
    EXPECT_EQ(none.Matrix(), NSFont::NSFontMatrix{});
    EXPECT_EQ(none.PointSize(), 0);
    EXPECT_EQ(none.BoundingRectForFont().size.width, 0);
    EXPECT_EQ(none.FontName(), String(""));
    EXPECT_EQ(none.ScreenFont(), nullptr);
}

TEST_F(NSFontTest, PitchGlyphsAndUnderlineComeFromTheFace) {
    auto mono = NSFont::FontWithName("DejaVuSansMono", 12);
    auto sans = NSFont::FontWithName("DejaVuSans", 12);
    ASSERT_NE(mono, nullptr);
    ASSERT_NE(sans, nullptr);
    EXPECT_TRUE(mono->IsFixedPitch());
    EXPECT_FALSE(sans->IsFixedPitch());
    EXPECT_EQ(sans->NumberOfGlyphs(), 6253);
    // The face's own figure is divided by 2048 and scaled by the size: -85 / 2048 * 12 is about
    // -0.498, and the thickness below, 90 / 2048 * 12, about 0.527. The comparison allows for
    // float rounding.
    EXPECT_FLOAT_EQ(sans->UnderlinePosition(), static_cast<float>(-85.0 / 2048 * 12));
    EXPECT_FLOAT_EQ(sans->UnderlineThickness(), static_cast<float>(90.0 / 2048 * 12));
    uint32_t glyph = sans->GlyphWithName("A");
    EXPECT_EQ(glyph, 65u);  // the glyph the layout manager makes for "A"
    EXPECT_GT(sans->AdvancementForGlyph(glyph).width, 0);
    // Zero stands for a name the face does not have, so callers can test the result before using
    // the glyph.
    EXPECT_EQ(sans->GlyphWithName("no-such-glyph"), 0u);
}

TEST_F(NSFontTest, NoFontHasAVerticalVariant) {
    auto sans = NSFont::FontWithName("DejaVuSans", 12);
    EXPECT_FALSE(sans->IsVertical());
    EXPECT_EQ(sans->VerticalFont(), nullptr);
}

TEST_F(NSFontTest, DescriptorFormsTakeTheirObjectsStrictly) {
    EXPECT_THROW(NSFont::FontWithDescriptor(nullptr, 12.0f), framework::NilObjectException);
    auto descriptor = NSFont::FontWithName("DejaVuSans-Bold", 12)->FontDescriptor();
    ASSERT_NE(descriptor, nullptr);
    // A null second argument cannot convert to a float size, so this picks the overload that takes
    // an object there and refuses nil.
    EXPECT_THROW(NSFont::FontWithDescriptor(descriptor, nullptr), framework::NilObjectException);
    // The size argument wins over the descriptor's own: the descriptor came from a font of size
    // 12, and the result is 20.
    auto font = NSFont::FontWithDescriptor(descriptor, 20.0f);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->FontName(), String("DejaVuSans-Bold"));
    EXPECT_EQ(font->PointSize(), 20);
}

TEST_F(NSFontTest, ResettingTheUserFixedPitchFontRemovesItsSettings) {
    objc::Id defaults = objc::send<objc::Id>(objc::lookUpClass("NSUserDefaults"), "standardUserDefaults");
    // Reads the native defaults directly, past the wrapper. For a removed key objectForKey:
    // answers nil, and asking nil for its description gives nil again, which the checks below
    // expect as an empty string.
    auto setting = [&](const char* key) {
        objc::Owned name = objc::toNSString(key);
        return objc::toString(objc::send<objc::Id>(objc::send<objc::Id>(defaults, "objectForKey:", name.get()), "description"));
    };
    NSFont::SetUserFixedPitchFont(NSFont::FontWithName("DejaVuSansMono-Bold", 15));
    EXPECT_EQ(NSFont::UserFixedPitchFont(0)->FontName(), String("DejaVuSansMono-Bold"));
    // The bold font set above gives the reset something to remove. The defaults are shared by the
    // whole process, so the reset also brings back the plain DejaVuSansMono that
    // StandardFontsByRoleAndSize expects.
    NSFont::SetUserFixedPitchFont(nullptr);
    EXPECT_EQ(NSFont::UserFixedPitchFont(0)->FontName(), String("DejaVuSansMono"));
    EXPECT_EQ(setting("NSUserFixedPitchFontSize").ToUTF8().find("inf"), std::string::npos);
    NSFont::SetUserFont(NSFont::FontWithName("DejaVuSerif", 14));
    NSFont::SetUserFont(New<NSFont>(nullptr, false));  // a wrapper of nothing counts as nil
    EXPECT_EQ(setting("NSUserFontSize"), String(""));
    EXPECT_EQ(setting("NSUserFont"), String(""));
}

TEST_F(NSFontTest, OwnershipIsBalanced) {
    // The retain gives the native font a reference that does not depend on the temporary wrapper,
    // which is gone once the lambda returns.
    ownership::ExpectBalanced({{"NSFont",
                                [] { return objc::send<objc::Id>(NSFont::SystemFontOfSize(12)->id(), "retain"); },
                                ownership::wrapAs<NSFont>()}});
}

}  // namespace

namespace {

TEST_F(NSFontTest, TheFactoryWrapsFontsAndManagersButNotDescriptors) {
    auto font = NSFont::SystemFontOfSize(12);
    auto wrapped = Cocoa::NSObjectFromID(font->id(), false, false);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->ClassName(), String("Cocoa.NSFont"));
    objc::Id manager = objc::send<objc::Id>(objc::lookUpClass("NSFontManager"), "sharedFontManager");
    EXPECT_EQ(Cocoa::NSObjectFromID(manager, false, false)->ClassName(), String("Cocoa.NSFontManager"));
    auto descriptor = Cocoa::NSObjectFromID(font->FontDescriptor()->id(), false, false);
    // Both outcomes are accepted, no wrapper at all or one of another class; what must not appear
    // is the descriptor's own wrapper class.
    EXPECT_TRUE(descriptor == nullptr || descriptor->ClassName() != String("Cocoa.NSFontDescriptor"));
}

}  // namespace
