/*
 * Checks the standard colour spaces against a table of models, component counts and profiles, then
 * rebuilds spaces from their profile data, lists the spaces of a model and looks at the lifetime
 * of the underlying Quartz space. Getters hand out a new wrapper on repeated calls, so the tests
 * compare spaces with Operator_Compare, where 0 means equal, and use reference comparison to show
 * that wrappers are distinct.
 */
#include <gtest/gtest.h>

#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/graphics/NSColor.h"
#include "wrappers/cocoa/graphics/NSColorspace.h"

using Cocoa::NSColorspace;
using framework::Ref;

namespace {

TEST(NSColorspace, StandardSpacesHaveTheirModels) {
    struct Case {
        const char* name;
        Ref<NSColorspace> (*get)();
        NSColorspace::NSColorSpaceModel model;
        // Alpha is not counted: sRGB has 3 here, while a colour made in it has 4.
        int components;
        // Whether the space offers ICC profile data; null is the expected answer for the generic
        // and device rows.
        bool icc;
    };
    const Case cases[] = {
        {"sRGB", &NSColorspace::sRGBColorSpace, NSColorspace::NSRGBColorSpaceModel, 3, true},
        {"Adobe", &NSColorspace::AdobeRGB1998ColorSpace, NSColorspace::NSRGBColorSpaceModel, 3, true},
        {"gamma 2.2", &NSColorspace::GenericGamma22GrayColorSpace, NSColorspace::NSGrayColorSpaceModel, 1, true},
        {"generic RGB", &NSColorspace::GenericRGBColorSpace, NSColorspace::NSRGBColorSpaceModel, 3, false},
        {"device RGB", &NSColorspace::DeviceRGBColorSpace, NSColorspace::NSRGBColorSpaceModel, 3, false},
        {"generic grey", &NSColorspace::GenericGrayColorSpace, NSColorspace::NSGrayColorSpaceModel, 1, false},
        {"device grey", &NSColorspace::DeviceGrayColorSpace, NSColorspace::NSGrayColorSpaceModel, 1, false},
        {"generic CMYK", &NSColorspace::GenericCMYKColorSpace, NSColorspace::NSCMYKColorSpaceModel, 4, false},
        {"device CMYK", &NSColorspace::DeviceCMYKColorSpace, NSColorspace::NSCMYKColorSpaceModel, 4, false},
    };
    for (const Case& c : cases) {
        // Adds the row's name to failure messages, since all rows share the same checks.
        SCOPED_TRACE(c.name);
        auto space = c.get();
        ASSERT_NE(space, nullptr);
        ASSERT_NE(space->id(), nullptr);
        EXPECT_EQ(space->ColorSpaceModel(), c.model);
        EXPECT_EQ(space->NumberOfColorComponents(), c.components);
        EXPECT_EQ(space->ICCProfileData() != nullptr, c.icc);
        EXPECT_EQ(space->ColorSyncProfile(), nullptr);
        auto again = c.get();
        EXPECT_NE(again, space);
        EXPECT_EQ(again->Operator_Compare(space.get()), 0);
    }
    EXPECT_EQ(NSColorspace::AdobeRGB1998ColorSpace()->LocalizedName(), "Adobe RGB (1998)");
    auto color = Cocoa::NSColor::ColorspaceColor(NSColorspace::sRGBColorSpace(), {1.0f, 0.5f, 0.0f, 1.0f});
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->NumberOfComponents(), 4);
}

TEST(NSColorspace, ASpaceReadFromAProfileTakesItsModelAndName) {
    for (auto get : {&NSColorspace::sRGBColorSpace, &NSColorspace::GenericGamma22GrayColorSpace}) {
        auto shared = get();
        objc::Id allocated = objc::send<objc::Id>(objc::lookUpClass("NSColorSpace"), "alloc");
        // The flag is true because alloc and init leave the caller owning a reference, which the
        // wrapper takes over.
        auto read = framework::New<NSColorspace>(
            objc::send<objc::Id>(allocated, "initWithICCProfileData:", shared->ICCProfileData()->id()), true);
        ASSERT_NE(read->id(), nullptr);
        EXPECT_EQ(read->ColorSpaceModel(), shared->ColorSpaceModel());
        EXPECT_EQ(read->NumberOfColorComponents(), shared->NumberOfColorComponents());
        EXPECT_EQ(read->LocalizedName(), shared->LocalizedName());
        // Without this, the comparison above would also pass if both names had fallen back to the
        // same placeholder.
        EXPECT_NE(read->LocalizedName(), "unknown");
    }
    EXPECT_EQ(NSColorspace::sRGBColorSpace()->LocalizedName(), "sRGB IEC61966-2.1");
}

TEST(NSColorspace, AvailableSpacesComeInTheirOrder) {
    auto rgb = NSColorspace::AvailableColorSpaces(NSColorspace::NSRGBColorSpaceModel);
    // Has to stop the test on a mismatch, because the loop below indexes a four-entry array by
    // this size.
    ASSERT_EQ(rgb.size(), 4u);
    // The order is part of the contract: sRGB, generic, device, then Adobe.
    Ref<NSColorspace> expected[] = {NSColorspace::sRGBColorSpace(), NSColorspace::GenericRGBColorSpace(),
                                    NSColorspace::DeviceRGBColorSpace(), NSColorspace::AdobeRGB1998ColorSpace()};
    for (std::size_t i = 0; i < rgb.size(); ++i) EXPECT_EQ(rgb[i]->Operator_Compare(expected[i].get()), 0) << i;
    EXPECT_NE(rgb[0], rgb[1]);
    EXPECT_EQ(NSColorspace::AvailableColorSpaces(NSColorspace::NSGrayColorSpaceModel).size(), 3u);
    EXPECT_EQ(NSColorspace::AvailableColorSpaces(NSColorspace::NSCMYKColorSpaceModel).size(), 2u);
    // A model with no standard space gives an empty list.
    EXPECT_TRUE(NSColorspace::AvailableColorSpaces(NSColorspace::NSLABColorSpaceModel).empty());
}

TEST(NSColorspace, QuartzSpaceIsBorrowedFromTheSpace) {
    auto rgb = NSColorspace::GenericRGBColorSpace();
    void* quartz = rgb->CGColorSpace();
    ASSERT_NE(quartz, nullptr);
    // The count is taken after the first call and must not move on the second: the getter adds no
    // reference, so callers must not release the result.
    objc::NSUInteger count = objc::retainCount(static_cast<objc::Id>(quartz));
    EXPECT_EQ(rgb->CGColorSpace(), quartz);
    EXPECT_EQ(objc::retainCount(static_cast<objc::Id>(quartz)), count);
    EXPECT_NE(NSColorspace::GenericGrayColorSpace()->CGColorSpace(), nullptr);
    // Device CMYK has no Quartz space to lend, so callers need to handle null.
    EXPECT_EQ(NSColorspace::DeviceCMYKColorSpace()->CGColorSpace(), nullptr);
}

}  // namespace
