#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/NativeErrors.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/wrappers/cocoa/text/StyledText.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/graphics/NSColor.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/cocoa/text/NSFont.h"
#include "wrappers/cocoa/text/NSFontManager.h"
#include "wrappers/cocoa/text/NSMutableAttributedString.h"
#include "wrappers/cocoa/text/NSMutableParagraphStyle.h"

using Cocoa::NSAttributedString;
using Cocoa::NSDictionary;
using Cocoa::NSRange;
using framework::Ref;
using framework::String;
using objc::Id;

namespace {

using styled::fontAt;
using RTFReading = styled::Test;

Ref<Cocoa::NSData> dataOf(const std::string& bytes) {
    return framework::New<Cocoa::NSData>(objc::send<Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:", bytes.data(),
                                                        static_cast<objc::NSUInteger>(bytes.size())),
                                         false);
}

Ref<NSAttributedString> read(const std::string& rtf) { return NSAttributedString::CreateFromRTF(dataOf(rtf)); }

String textOf(const std::string& rtf) {
    auto text = read(rtf);
    return text ? text->StringValue() : String("<nil>");
}

Id attributeAt(const NSAttributedString& text, const char* name, int32_t index) {
    NSRange run;
    return text.StringAttribute(name, index, run);
}

objc::NSInteger integerAt(const NSAttributedString& text, const char* name, int32_t index) {
    Id value = attributeAt(text, name, index);
    return value ? objc::send<objc::NSInteger>(value, "integerValue") : 0;
}

std::string linkAt(const NSAttributedString& text, int32_t index) {
    Id link = attributeAt(text, "NSLink", index);
    if (link && (objc::send<objc::BOOL>(link, "isKindOfClass:", objc::lookUpClass("NSURL")) & 1))
        link = objc::send<Id>(link, "absoluteString");
    return link ? objc::toString(link).ToUTF8() : "";
}

struct Case {
    const char* rtf;
    const char* text;
};

TEST_F(RTFReading, ReadsTheTextOfValidDocuments) {
    const Case cases[] = {
        // The fallback after \u is skipped, as many characters as \uc says, in the scope of its group.
        {"{\\rtf1\\ansi\\uc1 caf\\u233?s}", "cafés"},
        {"{\\rtf1\\ansi\\uc2 {\\uc0 a\\u233 b}\\u233XYc{\\uc1\\u233\\'e9d}\\u-200?e}", "aébécédＸe"},
        {"{\\rtf1\\ansi\\uc1 x\\u233{}y}", "xéy"},
        // Text after a table row, and the table's cells and rows as tabs and lines.
        {"{\\rtf1\\ansi\\trowd\\cellx1000\\cellx2000 A\\cell B\\cell\\row\\pard after\\par}", "A\tB\t\nafter\n"},
        // A font table entry without a family word, in a group of its own or at the table's level.
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0 Hello}", "Hello"},
        {"{\\rtf1\\ansi{\\fonttbl\\f0 Times;\\f1\\fswiss Arial;}\\f1 Two fonts}", "Two fonts"},
        // Code pages: the document's, a font's charset, double-byte characters.
        {"{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80}", "café €"},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1}", "Аб"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset128 MS Gothic;}}\\f0 \\'82\\'a0\\'82\\'a2}", "あい"},
        {"{\\rtf1\\mac \\'8e}", "é"},
        // Special characters and symbols.
        {"{\\rtf1 a\\tab b\\line c\\emdash\\endash\\~\\{\\}\\\\\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
         "a\tb\u2028c\u2014\u2013\u00a0{}\\\u2022\u2018\u2019\u201c\u201d"},
        {"{\\rtf1 one\\par two\\\ntwo\\page three}", "one\ntwo\ntwo\fthree"},
        // Destinations: unknown starred ones, tables of the document, hidden text and \bin data are not text.
        {"{\\rtf1{\\*\\unknown {nested} x}{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}{\\colortbl;\\red1;}"
         "{\\*\\generator W;}a{\\v hidden}b{\\*\\x \\bin4 }}}}}c}",
         "abc"},
        {"{\\rtf1 line\r\nbreaks\r\n are not text}", "linebreaks are not text"},
        {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://x.invalid/\"}{\\fldrslt link}} after}", "link after"},
        // Not RTF, or nothing at all.
        {"plain text", "<nil>"},
        {"", "<nil>"},
    };
    for (const Case& each : cases) EXPECT_EQ(textOf(each.rtf), String(each.text)) << each.rtf;
}

TEST_F(RTFReading, CharacterFormattingBecomesAttributes) {
    auto text = read(
        "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss DejaVu Sans;\\f1\\fmodern DejaVu Sans Mono;}"
        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\f0\\fs24 "
        "p{\\b b}{\\i i}{\\f1\\fs40 m}{\\ul u}{\\uldb d}{\\ulth t}{\\strike s}{\\cf1 r}{\\cb2 g}{\\highlight1 h}"
        "{\\super x}{\\sub y}{\\up4 z}"
        "{\\field{\\*\\fldinst{ HYPERLINK \"http://host.invalid/a b\" \\\\o \"tip\"}}{\\fldrslt{\\ul L}}}"
        "{\\plain q}}");
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->StringValue(), String("pbimudtsrghxyzLq"));
    auto manager = Cocoa::NSFontManager::SharedManager();
    EXPECT_EQ(fontAt(*text, 0)->FamilyName(), String("DejaVu Sans"));
    EXPECT_EQ(fontAt(*text, 0)->PointSize(), 12.0f);
    EXPECT_TRUE(manager->TraitsOfFont(fontAt(*text, 1)) & 2);
    EXPECT_FALSE(manager->TraitsOfFont(fontAt(*text, 0)) & 2);
    EXPECT_TRUE(manager->TraitsOfFont(fontAt(*text, 2)) & 1);
    EXPECT_EQ(fontAt(*text, 3)->FamilyName(), String("DejaVu Sans Mono"));
    EXPECT_EQ(fontAt(*text, 3)->PointSize(), 20.0f);
    EXPECT_EQ(integerAt(*text, "NSUnderline", 4), 1);
    EXPECT_EQ(integerAt(*text, "NSUnderline", 5), 9);
    EXPECT_EQ(integerAt(*text, "NSUnderline", 6), 2);
    EXPECT_EQ(integerAt(*text, "NSStrikethrough", 7), 1);
    EXPECT_EQ(integerAt(*text, "NSUnderline", 8), 0);
    Id red = attributeAt(*text, "NSColor", 8);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(objc::send<objc::CGFloat>(red, "redComponent"), 1.0);
    Id blue = attributeAt(*text, "NSBackgroundColor", 9);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(objc::send<objc::CGFloat>(blue, "blueComponent"), 1.0);
    EXPECT_NE(attributeAt(*text, "NSBackgroundColor", 10), nullptr);
    EXPECT_EQ(integerAt(*text, "NSSuperScript", 11), 1);
    EXPECT_EQ(integerAt(*text, "NSSuperScript", 12), -1);
    EXPECT_EQ(objc::send<double>(attributeAt(*text, "NSBaselineOffset", 13), "doubleValue"), 2.0);
    EXPECT_EQ(linkAt(*text, 14), "http://host.invalid/a b");
    EXPECT_EQ(integerAt(*text, "NSUnderline", 14), 1);
    EXPECT_EQ(linkAt(*text, 13), "");
    EXPECT_EQ(integerAt(*text, "NSUnderline", 15), 0);
}

TEST_F(RTFReading, ParagraphFormattingAndDocumentSettings) {
    Ref<NSDictionary> settings;
    auto text = NSAttributedString::CreateFromRTF(
        dataOf("{\\rtf1\\ansi\\paperw12240\\paperh15840\\margl1440\\margb360\\viewscale150"
               "\\pard\\qc\\li400\\fi-200\\ri100\\sb120\\sa240\\tx720\\tqr\\tx1440 one\\par"
               "\\pard two\\par\\qr three}"),
        settings);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->StringValue(), String("one\ntwo\nthree"));
    auto styleAt = [&](int32_t index) { return attributeAt(*text, "NSParagraphStyle", index); };
    Id first = styleAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(objc::send<objc::NSInteger>(first, "alignment"), 2);
    EXPECT_EQ(objc::send<objc::CGFloat>(first, "headIndent"), 20.0);
    EXPECT_EQ(objc::send<objc::CGFloat>(first, "firstLineHeadIndent"), 10.0);
    EXPECT_EQ(objc::send<objc::CGFloat>(first, "tailIndent"), -5.0);
    EXPECT_EQ(objc::send<objc::CGFloat>(first, "paragraphSpacingBefore"), 6.0);
    EXPECT_EQ(objc::send<objc::CGFloat>(first, "paragraphSpacing"), 12.0);
    Id tabs = objc::send<Id>(first, "tabStops");
    ASSERT_EQ(objc::send<objc::NSUInteger>(tabs, "count"), 2u);
    Id second = objc::send<Id>(tabs, "objectAtIndex:", objc::NSUInteger{1});
    EXPECT_EQ(objc::send<objc::CGFloat>(second, "location"), 72.0);
    EXPECT_EQ(objc::send<objc::NSUInteger>(second, "tabStopType"), 1u);
    EXPECT_EQ(objc::send<objc::NSInteger>(styleAt(4), "alignment"), 4);  // \pard: back to natural
    EXPECT_EQ(objc::send<objc::NSInteger>(styleAt(8), "alignment"), 1);  // the last paragraph, without \par
    ASSERT_NE(settings, nullptr);
    auto value = [&](const char* key) {
        return objc::send<Id>(settings->id(), "objectForKey:", gnustep::Constant(key));
    };
    Cocoa::NSSize paper = objc::send<Cocoa::NSSize>(value("NSPaperSizeDocumentAttribute"), "sizeValue");
    EXPECT_EQ(paper.width, 612.0);
    EXPECT_EQ(paper.height, 792.0);
    EXPECT_EQ(objc::send<double>(value("NSLeftMarginDocumentAttribute"), "doubleValue"), 72.0);
    EXPECT_EQ(objc::send<double>(value("NSBottomMarginDocumentAttribute"), "doubleValue"), 18.0);
    EXPECT_EQ(objc::send<double>(value("NSViewZoomDocumentAttribute"), "doubleValue"), 150.0);
    EXPECT_EQ(value("NSRightMarginDocumentAttribute"), nullptr);
    EXPECT_TRUE(objc::send<objc::BOOL>(value("NSDocumentTypeDocumentAttribute"), "isEqual:",
                                       gnustep::Constant("NSRTFTextDocumentType")) & 1);
}

}  // namespace
