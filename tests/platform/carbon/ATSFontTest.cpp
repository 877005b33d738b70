/*
 * Checks what a font reference answers about its names, metrics and file, using the DejaVu Sans
 * Bold face that must be installed at the path spelled out below. Each test looks the face up
 * again through bold(), so no state passes between them. Reference 0 means no font, and the
 * queries must answer it with an error.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/carbon/ATSFont.h"
#include "platform/corefoundation/Owned.h"
#include "platform/corefoundation/StringBridge.h"

namespace {

ATSFontRef bold() {
    framework::CFStringRef name("DejaVuSans-Bold");
    return ATSFontFindFromPostScriptName(name, kATSOptionFlagsDefault);
}

TEST(ATSFontLookup, NamesComeBackAsNewStrings) {
    ASSERT_NE(bold(), 0u);
    CFStringRef name = nullptr;
    ASSERT_EQ(ATSFontGetName(bold(), kATSOptionFlagsDefault, &name), noErr);
    // The caller owns the string it gets and must release it; a count of 1 shows that nobody else
    // holds it.
    CoreFoundation::Owned<CFStringRef> owned(name);
    EXPECT_EQ(CFGetRetainCount(name), 1);
    EXPECT_EQ(framework::StringFromCFString(name), framework::String("DejaVu Sans Bold"));
    CFStringRef untouched = nullptr;
    EXPECT_NE(ATSFontGetPostScriptName(0, kATSOptionFlagsDefault, &untouched), noErr);
    EXPECT_EQ(untouched, nullptr);
    EXPECT_EQ(ATSFontFindFromName(nullptr, kATSOptionFlagsDefault), 0u);
}

TEST(ATSFontLookup, AFaceWithoutAVerticalHeaderLeavesTheRecord) {
    ATSFontMetrics metrics{};
    EXPECT_NE(ATSFontGetVerticalMetrics(bold(), kATSOptionFlagsDefault, &metrics), noErr);
    // The record started zeroed, so 0 here shows the failed call wrote no ascent.
    EXPECT_EQ(metrics.ascent, 0);
    EXPECT_EQ(ATSFontGetHorizontalMetrics(bold(), kATSOptionFlagsDefault, &metrics), noErr);
    EXPECT_GT(metrics.ascent, 0);
    EXPECT_LT(metrics.descent, 0);
    EXPECT_NE(ATSFontGetHorizontalMetrics(0, kATSOptionFlagsDefault, &metrics), noErr);
}

TEST(ATSFontLookup, FilesComeAsReferencesAndSpecifications) {
    FSRef reference{};
    ASSERT_EQ(ATSFontGetFileReference(bold(), &reference), noErr);
    UInt8 path[1024] = {};
    ASSERT_EQ(FSRefMakePath(&reference, path, sizeof path), noErr);
    EXPECT_STREQ(reinterpret_cast<const char*>(path), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    FSSpec specification{};
    ASSERT_EQ(ATSFontGetFileSpecification(bold(), &specification), noErr);
    // The name is a Pascal string: name[0] holds the length, here 19, and the text starts at
    // name[1] with no terminator to rely on.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(specification.name) + 1, specification.name[0]),
              "DejaVuSans-Bold.ttf");
    EXPECT_EQ(ATSFontGetFileReference(0, &reference), paramErr);
}

}  // namespace
