/*
 * Exercises the CGFont wrapper on real faces: what it answers, what it refuses, and how cloning
 * applies variations. Fonts are found by PostScript name through ATSFont and handed to
 * CGFont::Create. Results the wrapper returns as collections are read through their Reference()
 * with the plain CoreFoundation calls. The variation case first copies a face into HOME, so that
 * step has to stay ahead of its font lookup.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/framework/FrameworkExceptions.h"
#include "tests/wrappers/coregraphics/QuartzOwnership.h"
#include "wrappers/coregraphics/CGFont.h"

using namespace CoreGraphics;
using ATSForFonts::ATSFont;
using CoreFoundation::Owned;
using framework::New;
using framework::Ref;

namespace {

// The -1 start value stays in place if the number cannot be read, and it differs from the numbers
// expected below. The looked-up value goes on unchecked, so pass keys the dictionary holds.
double numberAt(CFDictionaryRef dictionary, CFStringRef key) {
    double value = -1;
    CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(dictionary, key)), kCFNumberDoubleType, &value);
    return value;
}

TEST(CGFont, MadeFromAnATSFontAnswersItsNameAndHasNoVariations) {
    auto font = CGFont::Create(ATSFont::FindFromPostScriptName("DejaVuSans"));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->PostScriptName(), "DejaVuSans");
    EXPECT_FALSE(font->VariationAxes());
    EXPECT_FALSE(font->Variations());
    EXPECT_TRUE(font->CanCreatePostScriptSubset(kCGFontPostScriptFormatType42));
    EXPECT_FALSE(font->CanCreatePostScriptSubset(kCGFontPostScriptFormatType1));
    // Both failures give a nil Ref, unlike a refused Clone, which gives a wrapper with a null
    // reference.
    EXPECT_FALSE(CGFont::Create(nullptr));
    EXPECT_FALSE(CGFont::Create(New<ATSFont>(0xFFFFFFFu)));  // no installed face has it
}

TEST(CGFont, CloneOfNilRaisesAndARefusedCloneIsAFontWithoutAReference) {
    auto font = CGFont::Create(ATSFont::FindFromPostScriptName("DejaVuSans"));
    try {
        font->Clone(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const framework::NilObjectException& e) {
        EXPECT_EQ(e.Message, "CGFont.Clone: variations cannot be nil.");
    }
    // The dictionary is empty but not nil, so no exception is due; the refusal comes from the
    // empty CGFont having no native font to copy.
    auto refused = CGFont().Clone(New<CoreFoundation::CFDictionary>(std::vector<Ref<CoreFoundation::CFType>>{},
                                                                     std::vector<Ref<CoreFoundation::CFType>>{}));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->IsNULL());
}

// The fixture face is installed in the case's own HOME before the font index is first read.
TEST(CGFontVariations, AxesAndValuesFollowTheCopy) {
    std::filesystem::path fonts = std::filesystem::path(std::getenv("HOME")) / ".fonts";
    std::filesystem::create_directories(fonts);
    // Without an overwrite option copy_file throws if the target exists, so HOME must start
    // without this face.
    std::filesystem::copy_file(std::filesystem::path(std::getenv("CORVANE_SOURCE_DIR")) /
                                   "tests/wrappers/coregraphics/fixtures/CorvaneVariable.ttf",
                               fonts / "CorvaneVariable.ttf");
    auto font = CGFont::Create(ATSFont::FindFromPostScriptName("CorvaneVariable-Regular"));
    ASSERT_TRUE(font);
    auto axes = font->VariationAxes();
    ASSERT_TRUE(axes);
    ASSERT_EQ(axes->Count(), 1);
    auto axis = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(axes->Reference()), 0));
    EXPECT_EQ(numberAt(axis, kCGFontVariationAxisMinValue), 100);
    EXPECT_EQ(numberAt(axis, kCGFontVariationAxisMaxValue), 900);
    EXPECT_EQ(numberAt(axis, kCGFontVariationAxisDefaultValue), 400);
    // Borrowed from the axis dictionary, so it is valid only while axes is alive; it serves as the
    // key for the request and for both lookups at the end.
    auto name = static_cast<CFStringRef>(CFDictionaryGetValue(axis, kCGFontVariationAxisName));
    Owned<CFNumberRef> heavy{[] { double v = 700; return CFNumberCreate(nullptr, kCFNumberDoubleType, &v); }()};
    const void* key = name;
    const void* value = heavy.get();
    // The true hands the created dictionary's count to the wrapper. The type callbacks retain key
    // and value, so heavy still releases its own count.
    auto wanted = New<CoreFoundation::CFDictionary>(
        CFDictionaryCreate(nullptr, &key, &value, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks), true);
    auto copy = font->Clone(wanted);
    ASSERT_FALSE(copy->IsNULL());
    EXPECT_EQ(numberAt(static_cast<CFDictionaryRef>(copy->Variations()->Reference()), name), 700);
    // The original must keep its default of 400, which shows that 700 went to the copy alone.
    EXPECT_EQ(numberAt(static_cast<CFDictionaryRef>(font->Variations()->Reference()), name), 400);
}

TEST(CGFont, OwnershipIsBalanced) {
    auto font = CGFont::Create(ATSFont::FindFromPostScriptName("DejaVuSans"));
    quartz_ownership::ExpectBalanced({
        {"CGFont", font->Reference(), [](const void* r, bool owns) { CGFont w(r, owns); }},
        {"CGFont asked", font->Reference(),
         [](const void* r, bool owns) {
             CGFont w(r, owns);
             w.PostScriptName();
             w.VariationAxes();
         }},
    });
}

}  // namespace
