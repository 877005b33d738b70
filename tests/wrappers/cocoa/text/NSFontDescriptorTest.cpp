/*
 * Checks font descriptors from creation through matching to the fonts they lead to, using the
 * DejaVu families as known data, so the expected face counts and names depend on those fonts being
 * installed. The fixture supplies a descriptor that names only a family and a key set that demands
 * only the family. The tests combine the two to see which faces match, then look at traits,
 * derived descriptors, null arguments and reference counts.
 */
#include <gtest/gtest.h>

#include "tests/harness/SharedApplication.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/collections/NSSet.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/cocoa/text/NSFont.h"
#include "wrappers/cocoa/text/NSFontDescriptor.h"

using Cocoa::NSFontDescriptor;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

class NSFontDescriptorTest : public testing::Test {
protected:
    void SetUp() override { testing_support::SharedApplication(); }

    // Builds a dictionary with the family as its single entry. Both strings are wrapped as
    // NSString because the dictionary is made from raw object ids, and the named locals keep those
    // objects alive during the call.
    static Ref<NSFontDescriptor> ofFamily(const char* family) {
        Cocoa::NSString key(NSFontDescriptor::NSFontFamilyAttribute()), value{String(family)};
        return NSFontDescriptor::FontDescriptorWithFontAttributes(Cocoa::NSDictionary::CreateFromObject(key.id(), value.id()));
    }
    static Ref<Cocoa::NSSet> familyKey() {
        return Cocoa::NSSet::CreateWithObject(New<Cocoa::NSString>(NSFontDescriptor::NSFontFamilyAttribute()));
    }
};

TEST_F(NSFontDescriptorTest, MatchingFiltersOnTheMandatoryKeys) {
    auto mono = ofFamily("DejaVu Sans Mono");
    ASSERT_NE(mono, nullptr);
    // The descriptor has no attribute but the family, so demanding all keys and demanding the
    // family key must find the same four faces.
    for (const Ref<Cocoa::NSSet>& keys : {familyKey(), Ref<Cocoa::NSSet>()}) {  // nil keys: all of them
        auto matches = mono->MatchingFontDescriptorsWithMandatoryKeys(keys);
        ASSERT_EQ(matches.size(), 4u);
        // rfind with position 0 can only match at the start, so this tests for a prefix. The face
        // names differ after it.
        for (const auto& match : matches) EXPECT_EQ(match->PostscriptName().ToUTF8().rfind("DejaVuSansMono", 0), 0u);
    }
    auto one = mono->MatchingFontDescriptorWithMandatoryKeys(familyKey());
    ASSERT_NE(one, nullptr);
    EXPECT_NE(Cocoa::NSFont::FontWithDescriptor(one, 12.0f), nullptr);

    // A descriptor for an unknown family can still be made. Only matching shows that it leads
    // nowhere: the list form is empty, the single form null.
    auto missing = ofFamily("No Such Family");
    EXPECT_TRUE(missing->MatchingFontDescriptorsWithMandatoryKeys(familyKey()).empty());
    EXPECT_EQ(missing->MatchingFontDescriptorWithMandatoryKeys(familyKey()), nullptr);
}

TEST_F(NSFontDescriptorTest, AFontsDescriptorCarriesItsFacesTraits) {
    struct Case { const char* font; uint32_t traits; };
    // Traits are bits: italic 1 and bold 2 add up to 3 for the bold oblique face, and 0x40 marks a
    // condensed one.
    for (const Case& c : {Case{"DejaVuSans-BoldOblique", 3}, Case{"DejaVuSans", 0}, Case{"DejaVuSansCondensed", 0x40}}) {
        auto descriptor = Cocoa::NSFont::FontWithName(c.font, 12)->FontDescriptor();
        ASSERT_NE(descriptor, nullptr);
        EXPECT_EQ(descriptor->SymbolicTraits(), c.traits) << c.font;
        EXPECT_EQ(descriptor->PostscriptName(), String(c.font));
    }
}

TEST_F(NSFontDescriptorTest, DerivationsAndNilArguments) {
    auto named = NSFontDescriptor::FontDescriptorWithName("DejaVuSerif", 14.0f);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->PostscriptName(), String("DejaVuSerif"));
    EXPECT_EQ(named->Matrix(), nullptr);
    auto unmatrixed = named->FontDescriptorWithMatrix(nullptr);  // no matrix: the descriptor without one
    ASSERT_NE(unmatrixed, nullptr);
    EXPECT_EQ(unmatrixed->PostscriptName(), String("DejaVuSerif"));
    // Adding null attributes still returns a descriptor instead of null.
    EXPECT_NE(named->FontDescriptorByAddingAttributes(nullptr), nullptr);
    auto family = named->FontDescriptorWithFamily("DejaVu Sans");
    ASSERT_NE(family, nullptr);
    auto value = family->ObjectForKey(NSFontDescriptor::NSFontFamilyAttribute());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->ClassName(), String("Cocoa.NSObject"));  // always a plain wrapper
    EXPECT_EQ(family->ObjectForKey("NoSuchKey"), nullptr);
    EXPECT_NE(NSFontDescriptor(nullptr).id(), nullptr);  // a nil dictionary crosses as nil
}

TEST_F(NSFontDescriptorTest, AttributeKeysAreThePlatformsConstants) {
    EXPECT_EQ(NSFontDescriptor::NSFontFamilyAttribute(), String("NSFontFamilyAttribute"));
    EXPECT_EQ(NSFontDescriptor::NSFontNameAttribute(), String("NSFontNameAttribute"));
}

TEST_F(NSFontDescriptorTest, OwnershipIsBalanced) {
    // The wrapper returned by ofFamily is gone when the lambda ends, so the extra retain gives the
    // harness a reference of its own.
    ownership::ExpectBalanced({{"NSFontDescriptor",
                                [] { return objc::send<objc::Id>(ofFamily("DejaVu Serif")->id(), "retain"); },
                                ownership::wrapAs<NSFontDescriptor>()}});
    std::vector<std::pair<const char*, Ref<Cocoa::NSObject>>> made{{"constructor", New<NSFontDescriptor>(nullptr)}};
    ownership::ExpectEachHoldsOne(made);
}

}  // namespace
