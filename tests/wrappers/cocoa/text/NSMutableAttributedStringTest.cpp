/*
 * Checks editing of attributed strings through the wrappers: joining, inserting, deleting and
 * replacing, and above all the attribute calls. Those accept the names of platform constants, free
 * keys and two pseudo names that convert fonts instead of storing a value. The tests build text
 * from runs with known fonts, change it, and read the attributes back at indexes next to the run
 * borders. Others cover editing brackets, refused nil arguments and reference counts.
 */
#include <gtest/gtest.h>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/ObjCException.h"
#include "tests/harness/SharedApplication.h"
#include "tests/harness/WrapperOwnership.h"
#include "tests/wrappers/cocoa/text/StyledText.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/graphics/NSColor.h"
#include "wrappers/cocoa/text/NSFont.h"
#include "wrappers/cocoa/text/NSMutableAttributedString.h"
#include "wrappers/cocoa/strings/NSMutableString.h"
#include "wrappers/cocoa/text/NSParagraphStyle.h"
#include "wrappers/core/NSObjectFromVariant.h"

using Cocoa::NSAttributedString;
using Cocoa::NSFont;
using Cocoa::NSMutableAttributedString;
using Cocoa::NSRange;
using framework::New;
using framework::Ref;
using framework::String;
using objc::Id;

namespace {

using styled::fontAt;
using styled::withFont;
using NSMutableAttributedStringTest = styled::Test;

// Appends one attributed string per tuple of characters, font name and size, so a font changes
// exactly where a tuple ends. The runs "ab" and "cd" give indexes 0 and 1 the first font, 2 and 3
// the second.
Ref<NSMutableAttributedString> runsOf(std::initializer_list<std::tuple<const char*, const char*, float>> runs) {
    auto text = New<NSMutableAttributedString>();
    for (auto [chars, font, size] : runs) text->AppendAttributedString(New<NSAttributedString>(chars, withFont(font, size)));
    return text;
}

TEST_F(NSMutableAttributedStringTest, JoiningKeepsEachOperandsRunsAndLeavesBothAlone) {
    auto bold = New<NSAttributedString>("ab", withFont("DejaVuSans-Bold", 12));
    auto italic = New<NSAttributedString>("cd", withFont("DejaVuSans-Oblique", 12));
    auto joined = bold->Operator_Add(italic);
    EXPECT_EQ(joined->StringValue(), String("abcd"));
    // Neither operand was made as a mutable string, yet the result is one, so a caller may go on
    // editing it.
    EXPECT_NE(std::dynamic_pointer_cast<NSMutableAttributedString>(joined), nullptr);
    // Index 1 is the last character of "ab" and index 2 the first of "cd": the two checks sit on
    // either side of the seam.
    EXPECT_EQ(fontAt(*joined, 1)->FontName(), String("DejaVuSans-Bold"));
    EXPECT_EQ(fontAt(*joined, 2)->FontName(), String("DejaVuSans-Oblique"));
    EXPECT_EQ(bold->StringValue(), String("ab"));
    EXPECT_EQ(italic->Length(), 2u);
    EXPECT_THROW(bold->Operator_Add(nullptr), framework::NilObjectException);
}

TEST_F(NSMutableAttributedStringTest, AllocatingConstructorsMakeAnEditableString) {
    NSMutableAttributedString fromText("abc");
    // Ranges are location and length: {0, 1} takes one character from the front and leaves "bc".
    fromText.DeleteCharactersInRange({0, 1});
    EXPECT_EQ(fromText.StringValue(), String("bc"));
    NSMutableAttributedString copy(New<NSAttributedString>("xyz"));
    copy.InsertAttributedString(New<NSAttributedString>("-"), 1);
    EXPECT_EQ(copy.StringValue(), String("x-yz"));
    NSMutableAttributedString fonted("q", withFont("DejaVuSans", 12));
    // The replacement may be longer than its range: one character becomes two, and the text grows
    // to "rs".
    fonted.ReplaceCharactersInRange({0, 1}, New<Cocoa::NSString>(String("rs")));
    EXPECT_EQ(fonted.MutableString()->StringValue(), String("rs"));
}

TEST_F(NSMutableAttributedStringTest, AttributeNamesResolveToThePlatformsKeys) {
    auto text = New<NSMutableAttributedString>("hello");
    EXPECT_TRUE(text->AddAttribute("NSForegroundColorAttributeName", framework::Color::RGB(255, 0, 0), {3, 0}));
    // A name that is not a platform constant is used as the key unchanged. The number is stored as
    // an object, whose description is read back as "5", and {1, 2} covers indexes 1 and 2.
    EXPECT_TRUE(text->AddAttribute("myKey", 5, {1, 2}));
    NSRange run;
    // The attribute was added under the constant's name but is found under "NSColor", the key
    // which that constant holds. The last argument limits how far the run is searched.
    EXPECT_NE(text->StringAttribute("NSColor", 4, run, {0, 5}), nullptr);
    EXPECT_EQ(run, (NSRange{0, 5}));  // an empty range acts on the whole string
    EXPECT_EQ(text->AttributeAtIndex("myKey", 2, run).ObjectAs<Cocoa::NSObject>()->Description(), String("5"));
    EXPECT_TRUE(text->RemoveAttribute("myKey", {}));
    EXPECT_EQ(text->StringAttribute("myKey", 2, run, {0, 5}), nullptr);
    // With myKey gone everywhere, the absence itself forms one run over the whole text. Before the
    // removal, index 2 belonged to the shorter run {1, 2}.
    EXPECT_EQ(run, (NSRange{0, 5}));
    // Constants the platform lacks and the pseudo names store and remove nothing.
    EXPECT_FALSE(text->AddAttribute("NSNoSuchAttributeName", 1, {}));
    EXPECT_FALSE(text->RemoveAttribute("NSVerticalGlyphFormAttributeName", {}));
    EXPECT_FALSE(text->RemoveAttribute("orvalis_Bold", {}));
    EXPECT_EQ(text->StringAttribute("", 0, run), nullptr);
    // A null value for an ordinary key raises, unlike the pseudo names in the next test, which are
    // passed null and succeed.
    EXPECT_THROW(text->AddAttribute("myKey", framework::Variant::FromPtr(nullptr), {}), std::exception);
}

TEST_F(NSMutableAttributedStringTest, BoldAndItalicConvertEachRunsOwnFont) {
    auto text = runsOf({{"ab", "DejaVuSans", 12}, {"cd", "DejaVuSerif", 20}});
    // The pseudo name converts the font of each run on its own, keeping family and size:
    // DejaVuSans 12 becomes DejaVuSans-Bold 12, and DejaVuSerif 20 becomes DejaVuSerif-Bold 20.
    EXPECT_TRUE(text->AddAttribute("orvalis_Bold", nullptr, {}));
    EXPECT_EQ(fontAt(*text, 0)->FontName(), String("DejaVuSans-Bold"));
    EXPECT_EQ(fontAt(*text, 0)->PointSize(), 12);
    EXPECT_EQ(fontAt(*text, 3)->FontName(), String("DejaVuSerif-Bold"));
    EXPECT_EQ(fontAt(*text, 3)->PointSize(), 20);
    EXPECT_TRUE(text->AddAttribute("orvalis_Italic", nullptr, {0, 2}));
    // Traits add up: the run was already bold and is now oblique as well. The range {0, 2} ends
    // before index 2, whose font stays as it was.
    EXPECT_EQ(fontAt(*text, 1)->FontName(), String("DejaVuSans-BoldOblique"));
    EXPECT_EQ(fontAt(*text, 2)->FontName(), String("DejaVuSerif-Bold"));

    auto plain = New<NSMutableAttributedString>("xy");
    // Text without a font attribute has nothing to convert, so the call answers false and does not
    // bring in a default font.
    EXPECT_FALSE(plain->AddAttribute("orvalis_Bold", nullptr, {}));
    NSRange run;
    EXPECT_EQ(plain->StringAttributes(0, run)->Count(), 0);
}

TEST_F(NSMutableAttributedStringTest, EditingBracketsDoNotNestAndCloseOnFailure) {
    auto text = New<NSMutableAttributedString>("abc");
    text->BeginEditing();
    text->BeginEditing();
    EXPECT_TRUE(text->IsEditing());
    // The method is called inside the caller's open bracket and must leave it open; otherwise the
    // caller's later edits would fall outside it.
    text->Superscript({});
    EXPECT_TRUE(text->IsEditing());
    // One end closes what two begins opened, so the state is a flag and not a depth count.
    text->EndEditing();
    EXPECT_FALSE(text->IsEditing());
    text->EndEditing();  // sent again all the same
    NSRange run;
    EXPECT_NE(text->StringAttribute("NSSuperScript", 0, run), nullptr);
    text->Unscript({});
    // The text has three characters and {2, 5} would end at 7, so the platform raises. No bracket
    // was open before the call, and none may be left open after it.
    EXPECT_THROW(text->Subscript({2, 5}), framework::ObjCException);
    EXPECT_FALSE(text->IsEditing());
    // Here the start itself lies past the end, and the bracket must be closed on this path too.
    EXPECT_THROW(text->FixAttributes({9, 1}), framework::ObjCException);
    EXPECT_FALSE(text->IsEditing());
}

TEST_F(NSMutableAttributedStringTest, NilArgumentsRaiseBeforeSending) {
    auto text = New<NSMutableAttributedString>("abc");
    EXPECT_THROW(text->AppendAttributedString(nullptr), framework::NilObjectException);
    EXPECT_THROW(text->InsertAttributedString(nullptr, 0), framework::NilObjectException);
    // The typed null selects the overload; a bare nullptr would fit both the attributed and the
    // plain string form.
    EXPECT_THROW(text->ReplaceCharactersInRange({0, 1}, Ref<NSAttributedString>()), framework::NilObjectException);
    EXPECT_THROW(text->ReplaceCharactersInRange({0, 1}, Ref<Cocoa::NSString>()), framework::NilObjectException);
    EXPECT_THROW(text->SetAttributedString(nullptr), framework::NilObjectException);
    EXPECT_THROW(text->SetAttributes(nullptr, {0, 1}), framework::NilObjectException);
    // The refused calls must not have changed the text half way.
    EXPECT_EQ(text->StringValue(), String("abc"));
}

TEST_F(NSMutableAttributedStringTest, OwnershipIsBalanced) {
    ownership::ExpectBalanced({{"NSMutableAttributedString", [] { return ownership::made("NSMutableAttributedString"); },
                                ownership::wrapAs<NSMutableAttributedString>()},
                               {"NSAttributedString", [] { return ownership::made("NSAttributedString"); },
                                ownership::wrapAs<NSAttributedString>()}});
}

}  // namespace
