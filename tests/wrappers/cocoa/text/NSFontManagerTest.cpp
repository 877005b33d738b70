/*
 * Checks the font manager wrapper: looking fonts up by family, traits and size, listing what is
 * installed, and converting a font to another trait or size. Results are compared with the DejaVu
 * faces, so counts and names hold only where that font set is installed. Much of the care goes
 * into telling two kinds of failure apart, a null result and a wrapper whose id is nil, because
 * methods differ in which one they return.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/framework/FrameworkExceptions.h"
#include "tests/harness/SharedApplication.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/text/NSFont.h"
#include "wrappers/cocoa/text/NSFontDescriptor.h"
#include "wrappers/cocoa/text/NSFontManager.h"

using Cocoa::NSFont;
using Cocoa::NSFontManager;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

class NSFontManagerTest : public testing::Test {
protected:
    void SetUp() override { testing_support::SharedApplication(); }
};

TEST_F(NSFontManagerTest, SharedManagerIsOneWrapperOfOneObject) {
    auto shared = NSFontManager::SharedManager();
    EXPECT_EQ(NSFontManager::SharedManager(), shared);
    // Constructing a manager makes a new wrapper around the same shared object, so these compare
    // equal to it by value, while SharedManager itself returns the same wrapper on both calls.
    NSFontManager one, two;
    EXPECT_TRUE(one == *shared);
    EXPECT_TRUE(two == *shared);
}

TEST_F(NSFontManagerTest, GetFontBuildsSystemAndFamilyFonts) {
    NSFontManager manager;
    struct Case { const char* name; double size; bool bold, italic; const char* font; float points; };
    // "System" stands for the system font, which is DejaVu Sans here. The two flags select the
    // face, for instance bold and italic together give BoldOblique.
    for (const Case& c : {Case{"System", 13, true, true, "DejaVuSans-BoldOblique", 13},
                          Case{"System", 12, false, false, "DejaVuSans", 12},
                          Case{"DejaVu Sans", 12, false, true, "DejaVuSans-Oblique", 12},
                          Case{"DejaVu Sans", 12, true, true, "DejaVuSans-BoldOblique", 12},
                          Case{"DejaVu Sans Mono", 9, true, false, "DejaVuSansMono-Bold", 9}}) {
        auto font = manager.GetFont(c.name, c.size, c.bold, c.italic);
        ASSERT_NE(font, nullptr) << c.name;
        EXPECT_EQ(font->FontName(), String(c.font)) << c.name;
        EXPECT_EQ(font->PointSize(), c.points) << c.name;
    }
    // The requested 40 points are ignored for this name: the small system size, 10, is used
    // instead.
    auto small = manager.GetFont("SmallSystem", 40, false, false);
    EXPECT_EQ(small->PointSize(), static_cast<float>(NSFont::SmallSystemFontSize()));
    EXPECT_EQ(small->PointSize(), 10);

    auto unknown = manager.GetFont("No Such Family", 12, false, false);
    ASSERT_NE(unknown, nullptr);  // a wrapper of nothing, never nil
    EXPECT_EQ(unknown->id(), nullptr);
    // Unlike GetFont above, GetFontFromFamily answers an unknown family with null. In the next
    // call, trait 2 asks for bold.
    EXPECT_EQ(manager.GetFontFromFamily("No Such Family", 0, 12), nullptr);
    EXPECT_EQ(manager.GetFontFromFamily("DejaVu Serif", 2, 12)->FontName(), String("DejaVuSerif-Bold"));
}

TEST_F(NSFontManagerTest, ListsFamiliesFontsAndMembers) {
    NSFontManager manager;
    auto members = manager.AvailableMembersOfFontFamily("DejaVu Sans");
    EXPECT_EQ(members.size(), 9u);
    EXPECT_NE(std::find(members.begin(), members.end(), String("DejaVuSans-Bold")), members.end());
    EXPECT_TRUE(manager.AvailableMembersOfFontFamily("No Such Family").empty());
    auto families = manager.AvailableFontFamilies();
    EXPECT_NE(std::find(families.begin(), families.end(), String("DejaVu Serif")), families.end());
    auto fonts = manager.AvailableFonts();
    EXPECT_NE(std::find(fonts.begin(), fonts.end(), String("DejaVuSansMono")), fonts.end());
    // The explicit uint32_t selects the overload that takes a trait mask, here 2 for bold. The
    // call further down uses the overload that takes a descriptor and finds just the one named
    // face.
    auto bold = manager.AvailableFonts(uint32_t{2});
    EXPECT_NE(std::find(bold.begin(), bold.end(), String("DejaVuSerif-Bold")), bold.end());
    EXPECT_EQ(manager.AvailableFonts(Cocoa::NSFontDescriptor::FontDescriptorWithName("DejaVuSerif-Italic", 12.0f)),
              std::vector<String>{String("DejaVuSerif-Italic")});
    EXPECT_EQ(manager.LocalizedName("DejaVu Sans", ""), String("DejaVu Sans"));
    // Having no collections is accepted, but if there are some, the first must have a name.
    EXPECT_TRUE(manager.CollectionNames().empty() || !manager.CollectionNames().front().IsEmpty());
}

TEST_F(NSFontManagerTest, ConversionsKeepTheFontsWidth) {
    NSFontManager manager;
    auto sans = NSFont::FontWithName("DejaVuSans", 12);
    EXPECT_EQ(manager.ConvertFontToHaveTrait(sans, 1)->FontName(), String("DejaVuSans-Oblique"));
    auto condensed = NSFont::FontWithName("DejaVuSansCondensed", 12);
    EXPECT_EQ(manager.TraitsOfFont(condensed) & 0x40u, 0x40u);
    // Adding bold must keep the condensed width and not fall back to the plain DejaVuSans-Bold.
    EXPECT_EQ(manager.ConvertFontToHaveTrait(condensed, 2)->FontName(), String("DejaVuSansCondensed-Bold"));
    EXPECT_EQ(manager.ConvertFontToSize(sans, 20)->PointSize(), 20);
    // The kind of nothing passed in is the kind that comes back: a null font gives null, a wrapper
    // of nil gives a wrapper of nil.
    EXPECT_EQ(manager.ConvertFontToHaveTrait(nullptr, 1), nullptr);
    auto ofNothing = manager.ConvertFontToHaveTrait(New<NSFont>(nullptr, false), 1);
    ASSERT_NE(ofNothing, nullptr);
    EXPECT_EQ(ofNothing->id(), nullptr);
    EXPECT_EQ(manager.ConvertFontToNotHaveTrait(nullptr, 1), nullptr);
    EXPECT_TRUE(manager.FontHasTraits("DejaVuSans-Bold", 2));
    EXPECT_FALSE(manager.FontHasTraits("DejaVuSans", 2));
}

// An empty list is refused in the same way as a list that holds a null descriptor.
TEST_F(NSFontManagerTest, AddingNoDescriptorsSendsNothing) {
    NSFontManager manager;
    EXPECT_THROW(manager.AddFontDescriptors({}, "Mine"), framework::NilObjectException);
    EXPECT_THROW(manager.AddFontDescriptors({Ref<Cocoa::NSFontDescriptor>()}, "Mine"), framework::NilObjectException);
}

TEST_F(NSFontManagerTest, OwnershipIsBalanced) {
    ownership::ExpectBalanced({{"NSFontManager",
                                [] { return objc::send<objc::Id>(NSFontManager::SharedManager()->id(), "retain"); },
                                ownership::wrapAs<NSFontManager>()}});
}

}  // namespace
