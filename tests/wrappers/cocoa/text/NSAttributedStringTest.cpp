/*
 * Checks the attributed string wrapper against the live text system: reading attributes, measuring
 * and drawing, converting to and from RTF and HTML, lists, attachments and reference counts. Most
 * tests build a small string, send it through the wrapper and compare text, fonts and attribute
 * runs with values worked out from character positions. The fixture and the helpers constant,
 * fontAt and withFont come from the shared styled text header. Results come back through out
 * parameters as well as return values, so several tests reuse one run, attributes or error
 * variable and check whether a call changed it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/ObjCException.h"
#include "tests/harness/SharedApplication.h"
#include "tests/harness/TestFiles.h"
#include "tests/harness/WrapperOwnership.h"
#include "tests/wrappers/cocoa/text/StyledText.h"
#include "wrappers/cocoa/bundles/NSError.h"
#include "wrappers/cocoa/bundles/NSFileWrapper.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/graphics/NSColor.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/cocoa/text/NSFont.h"
#include "wrappers/cocoa/text/NSMutableAttributedString.h"
#include "wrappers/cocoa/text/NSMutableParagraphStyle.h"
#include "wrappers/cocoa/text/NSTextAttachment.h"
#include "wrappers/cocoa/text/NSTextBlock.h"
#include "wrappers/cocoa/text/NSTextList.h"
#include "wrappers/cocoa/text/NSTextTable.h"
#include "wrappers/corefoundation/CFAttributedString.h"

using Cocoa::NSAttributedString;
using Cocoa::NSDictionary;
using Cocoa::NSFont;
using Cocoa::NSMutableAttributedString;
using Cocoa::NSRange;
using framework::New;
using framework::Ref;
using framework::String;
using objc::Id;

namespace {

using styled::constant;
using styled::fontAt;
using styled::withFont;
using NSAttributedStringTest = styled::Test;

// The text has two runs: {0, 3} carries font and paragraph style, {3, 4} the font alone.
// AttributeAtIndex accepts either the constant's name or the key behind it, so both spellings must
// reach equal fonts.
TEST_F(NSAttributedStringTest, AttributesReadByConstantNameOrByKey) {
    auto text = New<NSMutableAttributedString>("one two", withFont("DejaVuSans", 12));
    text->AddAttribute("NSParagraphStyleAttributeName", Cocoa::NSParagraphStyle::Default(), {0, 3});
    NSRange run;
    auto bySymbol = text->AttributeAtIndex("NSFontAttributeName", 1, run).ObjectAs<NSFont>();
    auto byKey = text->AttributeAtIndex("NSFont", 1, run).ObjectAs<NSFont>();
    ASSERT_NE(bySymbol, nullptr);
    EXPECT_EQ(*bySymbol, *byKey);
    EXPECT_NE(text->AttributeAtIndex("NSParagraphStyleAttributeName", 0, run).ObjectAs<Cocoa::NSParagraphStyle>(), nullptr);
    // The run is cleared first so that the value compared below can only come from this call. Even
    // for an unknown attribute the run around index 5 is reported: {3, 4}, the part after the
    // paragraph style ends.
    run = {};
    EXPECT_TRUE(text->AttributeAtIndex("NSNoSuchAttributeName", 5, run).IsNull());
    EXPECT_EQ(run, (NSRange{3, 4}));
    // StringAttribute does not translate constant names, so only the real key "NSFont" finds the
    // font.
    EXPECT_EQ(text->StringAttribute("NSFontAttributeName", 0, run), nullptr);  // sent as given
    EXPECT_EQ(text->StringAttribute("NSFont", 0, run), bySymbol->id());
    // Index 0 carries both the font and the paragraph style, hence 2, while FontAttributes leaves
    // the paragraph style out and returns 1.
    EXPECT_EQ(text->StringAttributes(0, run, {0, 7})->Count(), 2);
    EXPECT_EQ(text->FontAttributes({0, 1})->Count(), 1);
}

// Positions in the text: "alpha" is 0 to 4, "beta" 6 to 9, the line break 10 and "gamma" 11 to 15.
// Index 7 lies inside "beta", so a double click there selects {6, 4}.
TEST_F(NSAttributedStringTest, TextBoundariesAndSubstrings) {
    NSAttributedString text("alpha beta\ngamma");
    EXPECT_EQ(text.Length(), 16u);
    EXPECT_EQ(text.DoubleClickRange(7), (NSRange{6, 4}));
    EXPECT_GE(text.NextWord(0, true), 5u);
    // Searching forward from the end has nowhere to go and stays at 16.
    EXPECT_EQ(text.NextWord(16, true), 16u);
    EXPECT_EQ(text.AttributedSubstringFromRange({6, 4})->StringValue(), String("beta"));
    EXPECT_EQ(text.Substring({0, 5})->StringValue(), String("alpha"));
    EXPECT_TRUE(text.IsEqual(New<NSAttributedString>("alpha beta\ngamma")));
    EXPECT_FALSE(text.IsEqual(nullptr));
    // A null list, block or table is answered with 2147483647, the largest signed 32-bit value,
    // which callers must treat as "not found" and not as a position. The same number marks
    // characters outside a list in ListMarkersAndItemNumbers.
    EXPECT_EQ(text.ListIndex(nullptr, 0), 2147483647);
    EXPECT_EQ(text.BlockRange(nullptr, 0).location, 2147483647u);
    EXPECT_EQ(text.TableRange(nullptr, 0).location, 2147483647u);
    EXPECT_GT(text.Size().width, 0);
    // The range would end at 30, beyond the 16 characters. The platform's range exception must
    // arrive as a C++ exception that callers can catch.
    EXPECT_THROW(text.AttributedSubstringFromRange({10, 20}), framework::ObjCException);
    NSAttributedString empty(String(""));
    EXPECT_EQ(empty.Length(), 0u);
    EXPECT_EQ(empty.StringValue(), String(""));
}

// A wrapper may hold a nil object. Its queries then answer zero or false instead of failing, so
// callers that must tell nil from an empty string have to look at id().
TEST_F(NSAttributedStringTest, AWrapperOfNothingAnswersZeros) {
    NSAttributedString none(nullptr, false);
    EXPECT_EQ(none.Length(), 0u);
    EXPECT_FALSE(none.ContainsAttachments());
    EXPECT_EQ(none.Size().width, 0);
    EXPECT_EQ(none.BoundingRect({100, 100}, 0).size.height, 0);
    // The two substring methods differ for a nil object: AttributedSubstringFromRange returns a
    // wrapper whose id is nil, Substring returns no wrapper at all. A null check alone is
    // therefore not enough for the first.
    auto sub = none.AttributedSubstringFromRange({0, 0});
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->id(), nullptr);
    EXPECT_EQ(none.Substring({0, 0}), nullptr);
    // Constructing is stricter than querying: a null attributes dictionary is refused with an
    // exception.
    EXPECT_THROW(NSAttributedString("x", Ref<NSDictionary>()), framework::NilObjectException);
}

TEST_F(NSAttributedStringTest, MeasuresAndDrawsIntoAFocusedView) {
    NSAttributedString text("Measured text", withFont("DejaVuSans", 12));
    Cocoa::NSSize size = text.Size();
    // The limits are loose lower bounds, so small differences in font metrics do not break the
    // test.
    EXPECT_GT(size.width, 50);
    EXPECT_GT(size.height, 10);
    Cocoa::NSRect bounds = text.BoundingRect({400, 400}, 1);  // NSStringDrawingUsesLineFragmentOrigin
    EXPECT_GT(bounds.size.width, 0);
    objc::Owned window(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSWindow"), "alloc"),
                                      "initWithContentRect:styleMask:backing:defer:", Cocoa::NSRect{{0, 0}, {200, 100}},
                                      objc::NSUInteger{0}, objc::NSUInteger{2}, objc::BOOL{0}));
    // By default an NSWindow releases itself when closed. Turning that off keeps the close below
    // from giving up the reference that the window variable still holds.
    objc::send(window.get(), "setReleasedWhenClosed:", objc::BOOL{0});
    Id view = objc::send<Id>(window.get(), "contentView");
    // String drawing goes to the current graphics context, which lockFocus sets to this view. It
    // has to come before the Draw calls and be matched by unlockFocus before the window closes.
    objc::send(view, "lockFocus");
    // Covers the three Draw overloads: at a point, in a rectangle, and in a rectangle with drawing
    // options. The expectation is not fatal, so the focus is still unlocked if one of them throws.
    EXPECT_NO_THROW({
        text.Draw(Cocoa::NSPoint{5, 5});
        text.Draw(Cocoa::NSRect{{5, 30}, {150, 20}});
        text.Draw(Cocoa::NSRect{{5, 60}, {150, 20}}, 1);
    });
    objc::send(view, "unlockFocus");
    objc::send(window.get(), "close");
}

// The accessors return the platform's own constant objects. The string behind one can differ from
// its name: NSFontAttributeName holds "NSFont".
TEST_F(NSAttributedStringTest, ConstantsAreThePlatformsOwnKeys) {
    EXPECT_EQ(NSAttributedString::NSFontAttributeName(), NSAttributedString::NSFontAttributeName());
    EXPECT_EQ(objc::toString(constant(NSAttributedString::NSFontAttributeName())), String("NSFont"));
    int found = 0, lacking = 0;
// The included list uses this macro for its entries, and each use adds one to found or to lacking
// depending on whether the accessor returns null. The totals 73 and 18 make 91 entries, so adding
// a constant to the list means updating one of the two numbers.
#define CORVANE_TEXT_CONSTANT(name) (NSAttributedString::name() ? found : lacking)++;
#include "wrappers/cocoa/text/TextConstants.inc"
#undef CORVANE_TEXT_CONSTANT
    EXPECT_EQ(found, 73);
    EXPECT_EQ(lacking, 18);
    // A constant that the platform does not supply reads as null, so callers have to check before
    // using one as a key.
    EXPECT_EQ(NSAttributedString::NSUnderlineStyleSingle(), nullptr);
    EXPECT_EQ(NSAttributedString::NSTextLayoutSectionsAttribute(), nullptr);
}

// Sends bold red text out as RTF and reads it back, since text, font and colour should all survive
// the format.
TEST_F(NSAttributedStringTest, RTFKeepsTextFontAndColour) {
    auto text = New<NSMutableAttributedString>("Bold red", withFont("DejaVuSans-Bold", 14));
    // With empty braces for the range the colour covers the whole text and not zero characters, as
    // the read at index 2 below relies on.
    text->AddAttribute("NSForegroundColorAttributeName", Cocoa::NSColor::Red(), {});
    auto rtf = text->RTF({0, text->Length()}, nullptr);
    ASSERT_NE(rtf, nullptr);
    Ref<NSDictionary> attributes;
    auto back = NSAttributedString::CreateFromRTF(rtf, attributes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->StringValue(), String("Bold red"));
    EXPECT_EQ(fontAt(*back, 0)->FontName(), String("DejaVuSans-Bold"));
    NSRange run;
    auto colour = back->AttributeAtIndex("NSForegroundColorAttributeName", 2, run).ObjectAs<Cocoa::NSColor>();
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->RedComponent(), 1.0f);
    EXPECT_EQ(colour->GreenComponent(), 0.0f);
    ASSERT_NE(attributes, nullptr);
    // Reading also fills the dictionary with document attributes, among them the type that was
    // recognised.
    EXPECT_EQ(objc::toString(attributes->Value(constant(NSAttributedString::NSDocumentTypeDocumentAttribute()))),
              String("NSRTF"));
    EXPECT_EQ(NSAttributedString::CreateFromRTF(rtf)->StringValue(), String("Bold red"));
    // Null data is handled differently by the two overloads: the one without an attributes
    // parameter throws, the other returns null and leaves the caller's dictionary as it was.
    EXPECT_THROW(NSAttributedString::CreateFromRTF(nullptr), framework::NilObjectException);
    Ref<NSDictionary> untouched;
    EXPECT_EQ(NSAttributedString::CreateFromRTF(nullptr, untouched), nullptr);
    EXPECT_EQ(untouched, nullptr);
}

TEST_F(NSAttributedStringTest, FilesAndErrorsOfDocuments) {
    std::string path = testfiles::home() + "/note.rtf";
    testfiles::write(path, "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;}\\f0\\pard Hello {\\b file}\\par}");
    Ref<NSDictionary> attributes;
    auto read = NSAttributedString::CreateFromFile(framework::GetFolderItem(path), attributes);
    ASSERT_NE(read, nullptr);
    // Only the first 10 characters are compared, "Hello file" being 5 + 1 + 4, because the closing
    // \par may add a line break after them.
    EXPECT_EQ(read->StringValue().Left(10), String("Hello file"));
    // A null file gives a null result and must not disturb the attributes of the earlier read, so
    // the old reference is kept for comparison.
    auto kept = attributes;
    EXPECT_EQ(NSAttributedString::CreateFromFile(nullptr, attributes), nullptr);
    EXPECT_EQ(attributes, kept);

    NSAttributedString text("data");
    Ref<Cocoa::NSError> error;
    // Without document attributes no output type is named, so writing fails and fills in the
    // error.
    EXPECT_EQ(text.Data({0, 4}, nullptr, error), nullptr);
    ASSERT_NE(error, nullptr);
    auto first = error;
    auto rtfType = NSDictionary::CreateFromObject(constant(NSAttributedString::NSDocumentTypeDocumentAttribute()),
                                                  constant(NSAttributedString::NSRTFTextDocumentType()));
    EXPECT_NE(text.Data({0, 4}, rtfType, error), nullptr);
    // A successful call leaves the earlier error in place. Callers must judge success by the
    // returned data, not by whether error is null.
    EXPECT_EQ(error, first);
    auto types = NSAttributedString::TextTypes();
    EXPECT_NE(std::find(types.begin(), types.end(), String("public.rtf")), types.end());
    EXPECT_EQ(text.DocFormat({0, 4}, nullptr), nullptr);
}

TEST_F(NSAttributedStringTest, HTMLReadsAndWritesStyledText) {
    Ref<NSDictionary> attributes;
    // The title goes into the document attributes and not into the text. That leaves "Hi there",
    // where index 0 is in the bold run and index 3 is the "t" of the plain run.
    auto read = NSAttributedString::CreateFromHTML(Cocoa::NSData::CreateWithString("<title>T</title><b>Hi</b> there"),
                                                   attributes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->StringValue(), String("Hi there"));
    EXPECT_EQ(fontAt(*read, 0)->FontName(), String("DejaVuSans-Bold"));
    EXPECT_EQ(fontAt(*read, 3)->FontName(), String("DejaVuSans"));
    ASSERT_NE(attributes, nullptr);
    EXPECT_EQ(objc::toString(attributes->Value(constant(NSAttributedString::NSTitleDocumentAttribute()))), String("T"));
    EXPECT_EQ(objc::toString(attributes->Value(constant(NSAttributedString::NSDocumentTypeDocumentAttribute()))),
              String("NSHTML"));

    Ref<Cocoa::NSError> error;
    // The attributes from the read name HTML as the document type and carry the title. Passing
    // them back makes Data write HTML, and the title is found again in the second read.
    auto html = read->Data({0, read->Length()}, attributes, error);
    ASSERT_NE(html, nullptr);
    EXPECT_EQ(error, nullptr);
    Ref<NSDictionary> again;
    auto back = NSAttributedString::CreateFromHTML(html, again);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEqual(read));
    EXPECT_EQ(objc::toString(again->Value(constant(NSAttributedString::NSTitleDocumentAttribute()))), String("T"));

    struct Case { const char* html; const char* text; };
    // Paragraphs and br both become single line breaks, with none left at the end. White space
    // between elements collapses to one space, script content is dropped and &amp; is decoded. In
    // the last case the unresolved entity stays as typed, and the image adds no character.
    for (const Case& c : {Case{"<p>one</p><p>two<br>three</p>", "one\ntwo\nthree"},
                          Case{"<i>a</i>  <u>b</u>\n<script>x()</script>&amp;", "a b &"},
                          Case{"<a href=\"sub/page.html\">link</a>", "link"},
                          Case{"<!DOCTYPE x SYSTEM \"/etc/hostname\"><p>&ext; <img src=\"http://host.invalid/i.png\"></p>",
                               "&ext;"}}) {
        auto text = NSAttributedString::CreateFromHTML(Cocoa::NSData::CreateWithString(c.html),
                                                       Cocoa::NSURL::CreateWithString("http://host.invalid/base/"));
        ASSERT_NE(text, nullptr) << c.html;
        EXPECT_EQ(text->StringValue(), String(c.text)) << c.html;
    }
    NSRange run;
    // The base ends in a slash, so the relative link is appended below it instead of replacing its
    // last part.
    auto linked = NSAttributedString::CreateFromHTML(Cocoa::NSData::CreateWithString("<a href=\"sub/x\">l</a>"),
                                                     Cocoa::NSURL::CreateWithString("http://host.invalid/base/"));
    EXPECT_EQ(linked->GetURL(0, run)->StringValue(), String("http://host.invalid/base/sub/x"));
    // Empty data yields null, whereas a null data object throws.
    EXPECT_EQ(NSAttributedString::CreateFromHTML(Cocoa::NSData::Create(), nullptr), nullptr);
    EXPECT_THROW(NSAttributedString::CreateFromHTML(nullptr, Ref<Cocoa::NSURL>()), framework::NilObjectException);
    Ref<NSDictionary> none;
    auto accented = New<NSAttributedString>("caf\xC3\xA9 \xE2\x80\x94 <&>");
    // The dictionary from the earlier read is reused because it names HTML as the type. The text
    // mixes accented letters, a dash and the markup characters <, & and >, which have to be
    // escaped when written to read back unchanged.
    auto written = accented->Data({0, accented->Length()}, again, error);
    EXPECT_EQ(NSAttributedString::CreateFromHTML(written, none)->StringValue(), accented->StringValue());
    // The doc format has no converter here: nil both ways.
    EXPECT_EQ(NSAttributedString::CreateFromDocFormat(html, none), nullptr);
}

// HTML whose links are no UTF-8 reads as nothing, and keeps nothing of the parsed document.
TEST_F(NSAttributedStringTest, HTMLThatIsNoUTF8ReadsAsNothing) {
    // The bytes ED A0 80 would encode the surrogate D800, which UTF-8 does not allow. The second
    // string has a valid link and nested elements before the bad one, so a partly built result has
    // to be given up as well.
    for (const char* html : {"<a href=\"\xed\xa0\x80\">x</a>", "<p>a <b><a href=\"ok\">b</a><a href=\"\xed\xa0\x80\">c</a></b></p>"})
        EXPECT_EQ(NSAttributedString::CreateFromHTML(Cocoa::NSData::CreateWithString(html), Ref<Cocoa::NSURL>()), nullptr)
            << html;
}

TEST_F(NSAttributedStringTest, DocumentsReadIntoTheWrapperAndByType) {
    auto rtf = NSAttributedString("plain").RTF({0, 5}, nullptr);
    Ref<NSDictionary> attributes;
    Ref<Cocoa::NSError> error;
    // With null options the format is recognised from the data itself.
    NSAttributedString fromData(rtf, nullptr, attributes, error);
    EXPECT_EQ(fromData.StringValue(), String("plain"));
    EXPECT_NE(attributes, nullptr);
    EXPECT_EQ(error, nullptr);

    auto htmlType = NSDictionary::CreateFromObject(constant(NSAttributedString::NSDocumentTypeDocumentOption()),
                                                   constant(NSAttributedString::NSHTMLTextDocumentType()));
    Cocoa::NSMutableAttributedString html(Cocoa::NSData::CreateWithString("<p>a <b>b</b></p>"), htmlType, attributes, error);
    EXPECT_EQ(html.StringValue(), String("a b"));
    html.DeleteCharactersInRange({0, 2});  // a mutable wrapper reads into a mutable string
    // Deleting {0, 2} removes "a ", so index 0 is now the bold "b".
    EXPECT_EQ(fontAt(html, 0)->FontName(), String("DejaVuSans-Bold"));

    // The base address can also be given in the options dictionary, which takes raw object ids,
    // hence the id() call.
    auto base = NSDictionary::CreateFromObject(constant(NSAttributedString::NSBaseURLDocumentOption()),
                                               Cocoa::NSURL::CreateWithString("http://host.invalid/")->id());
    auto linked = NSAttributedString::CreateFromHTML(Cocoa::NSData::CreateWithString("<a href=\"x\">x</a>"), base, attributes);
    NSRange run;
    EXPECT_EQ(linked->GetURL(0, run)->StringValue(), String("http://host.invalid/x"));

    auto cf = New<CoreFoundation::CFAttributedString>("bridged", nullptr);
    NSAttributedString same(cf);
    // The Core Foundation and Cocoa types are bridged, so the wrapper holds the very same object
    // and makes no copy.
    EXPECT_EQ(same.id(), cf->Reference());
    EXPECT_EQ(same.StringValue(), String("bridged"));
    EXPECT_THROW(NSAttributedString(Ref<CoreFoundation::CFAttributedString>()), framework::NilObjectException);
    EXPECT_FALSE(NSAttributedString::TextUnfilteredTypes().empty());
}

TEST_F(NSAttributedStringTest, ListMarkersAndItemNumbers) {
    struct Case { const char* format; int32_t item; const char* marker; };
    // Letters run like spreadsheet columns: 26 is z, so 27 becomes "aa" and 28 becomes "AB".
    // Characters around the braces are kept, as in "3." and "(AB)".
    for (const Case& c : {Case{"{decimal}.", 3, "3."}, Case{"{lower-alpha}", 1, "a"}, Case{"{lower-alpha}", 27, "aa"},
                          Case{"{lower-alpha}", 2, "b"}, Case{"{upper-roman}", 4, "IV"}, Case{"{lower-roman}", 9, "ix"},
                          Case{"({upper-alpha})", 28, "(AB)"}}) {
        Cocoa::NSTextList list(c.format, 0);
        EXPECT_EQ(list.Marker(c.item), String(c.marker)) << c.format << " " << c.item;
    }
    auto list = New<Cocoa::NSTextList>("{decimal}", 1);
    EXPECT_EQ(list->MarkerFormat(), String("{decimal}"));
    EXPECT_EQ(list->ListOptions(), 1u);
    list->StartingItemNumber(1);
    EXPECT_EQ(list->StartingItemNumber(), 1);

    auto style = New<Cocoa::NSMutableParagraphStyle>(
        objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSMutableParagraphStyle"), "alloc"), "init"), true);
    Id lists = objc::send<Id>(objc::lookUpClass("NSArray"), "arrayWithObject:", list->id());
    objc::send(style->id(), "setTextLists:", lists);
    // Offsets by paragraph: "intro" starts at 0, "one" at 6, "two" at 10, "three" at 14 and
    // "after" at 20. The range {6, 14} therefore covers exactly the three middle paragraphs with
    // their line breaks.
    auto text = New<NSMutableAttributedString>("intro\none\ntwo\nthree\nafter");
    text->AddAttribute("NSParagraphStyleAttributeName", style, {6, 14});
    EXPECT_EQ(text->ListIndex(list, 6), 1);
    // Item numbers count paragraphs from 1, so index 15, inside "three", is item 3. Indexes 0 and
    // 22 lie in paragraphs without the list and are not found.
    EXPECT_EQ(text->ListIndex(list, 15), 3);
    EXPECT_EQ(text->ListIndex(list, 0), 2147483647);
    EXPECT_EQ(text->ListIndex(list, 22), 2147483647);
}

TEST_F(NSAttributedStringTest, AttachmentsAndLinks) {
    auto wrapper = New<Cocoa::NSFileWrapper>(Cocoa::NSData::CreateWithString("contents"));
    wrapper->PreferredFilename("a.txt");
    auto attachment = New<Cocoa::NSTextAttachment>(wrapper);
    EXPECT_EQ(attachment->FileWrapper()->PreferredFilename(), String("a.txt"));
    auto text = NSAttributedString::CreateFromAttachment(attachment);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Length(), 1u);
    // These three bytes are U+FFFC, the object replacement character that stands in the text for
    // an attachment.
    EXPECT_EQ(text->StringValue(), String("\xEF\xBF\xBC"));
    EXPECT_TRUE(text->ContainsAttachments());
    EXPECT_THROW(NSAttributedString::CreateFromAttachment(nullptr), framework::ObjCException);  // the platform refuses nil
    // The setter accepts null and clears the file wrapper, although the constructor below refuses
    // a null one.
    attachment->FileWrapper(nullptr);
    EXPECT_EQ(attachment->FileWrapper(), nullptr);
    EXPECT_THROW(Cocoa::NSTextAttachment(Ref<Cocoa::NSFileWrapper>()), framework::NilObjectException);

    auto linked = New<NSMutableAttributedString>("see here now");
    // A link may be stored as a string or as a URL object, and GetURL returns a URL wrapper for
    // both. "here" occupies {4, 4} and "now" {9, 3}.
    linked->AddAttribute("NSLinkAttributeName", "https://example.org/x", {4, 4});
    linked->AddAttribute("NSLinkAttributeName", Cocoa::NSURL::CreateWithString("file:///tmp/y"), {9, 3});
    NSRange run;
    auto url = linked->GetURL(5, run);
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(url->StringValue(), String("https://example.org/x"));
    EXPECT_EQ(run, (NSRange{4, 4}));
    EXPECT_EQ(linked->GetURL(10, run)->Path(), String("/tmp/y"));
    // Without a link the result is null, but the run is still set: {0, 4} is "see " up to the
    // first link.
    EXPECT_EQ(linked->GetURL(1, run), nullptr);
    EXPECT_EQ(run, (NSRange{0, 4}));
}

TEST_F(NSAttributedStringTest, ParagraphStylesPassTheModeUnchanged) {
    auto defaults = Cocoa::NSParagraphStyle::Default();
    ASSERT_NE(defaults, nullptr);
    // Each call to Default makes a new wrapper, so wrappers must not be compared by address to
    // tell styles apart.
    EXPECT_NE(defaults.get(), Cocoa::NSParagraphStyle::Default().get());
    auto style = New<Cocoa::NSMutableParagraphStyle>(
        objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSMutableParagraphStyle"), "alloc"), "init"), true);
    // Setting this flag does not stop the LineBreakMode setter from working. The mode is not range
    // checked either: 99 is no mode of the platform and still reads back as 99.
    style->NoLongerMutable = true;
    style->LineBreakMode(4);
    EXPECT_EQ(style->LineBreakMode(), 4);
    style->LineBreakMode(99);
    EXPECT_EQ(style->LineBreakMode(), 99);
}

TEST_F(NSAttributedStringTest, OwnershipIsBalanced) {
    // Each row names a class and gives one function that makes a raw object and one that wraps it.
    // A new text wrapper class needs its own row here to be covered.
    ownership::ExpectBalanced(
        {{"NSParagraphStyle", [] { return ownership::made("NSParagraphStyle"); }, ownership::wrapAs<Cocoa::NSParagraphStyle>()},
         {"NSMutableParagraphStyle", [] { return ownership::made("NSMutableParagraphStyle"); },
          ownership::wrapAs<Cocoa::NSMutableParagraphStyle>()},
         {"NSTextList", [] { return ownership::made("NSTextList"); }, ownership::wrapAs<Cocoa::NSTextList>()},
         {"NSTextAttachment", [] { return ownership::made("NSTextAttachment"); },
          ownership::wrapAs<Cocoa::NSTextAttachment>()},
         {"NSTextBlock", [] { return ownership::made("NSTextBlock"); }, ownership::wrapAs<Cocoa::NSTextBlock>()},
         {"NSTextTable", [] { return ownership::made("NSTextTable"); }, ownership::wrapAs<Cocoa::NSTextTable>()}});
}

}  // namespace
