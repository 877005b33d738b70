/*
 * Turns RTF source into attributed strings and checks the text and attributes that result, for
 * valid, damaged and cut-short documents. Byte strings go through dataOf() into the wrapper's
 * CreateFromRTF(), or straight into gnustep::ReadRTF(), and the tests then query the string by
 * character index. One test runs the other way first, writing a styled string as RTF and comparing
 * what reads back character by character. The damage and leak tests share kStyled and cut or alter
 * copies of it. The suites are aliases of one fixture, so they share its setup but keep separate
 * names.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/framework/FolderItem.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "platform/text/RTFText.h"
#include "tests/harness/RedPixelsPNG.h"
#include "tests/harness/TestFiles.h"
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

// The length goes along with the pointer, so zero bytes inside \bin data survive.
// dataWithBytes:length: copies the bytes, which lets callers pass a temporary string.
Ref<Cocoa::NSData> dataOf(const std::string& bytes) {
    return framework::New<Cocoa::NSData>(objc::send<Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:", bytes.data(),
                                                        static_cast<objc::NSUInteger>(bytes.size())),
                                         false);
}

// Answers null where the bytes are not taken for RTF, so callers check the reference before they
// use it.
Ref<NSAttributedString> read(const std::string& rtf) { return NSAttributedString::CreateFromRTF(dataOf(rtf)); }

// The "<nil>" marker keeps a refused document apart from one that was read and holds no text.
std::string textOf(const std::string& rtf) {
    auto text = read(rtf);
    return text ? text->StringValue().ToUTF8() : "<nil>";
}

// The name is the attribute's own key, such as "NSLink", not the name of the constant that holds
// it. StringAttribute() also reports the run's extent, which these tests don't need.
Id attributeAt(const NSAttributedString& text, const char* name, int32_t index) {
    NSRange run;
    return text.StringAttribute(name, index, run);
}

// A missing attribute counts as 0, so an expected 0 passes both for an absent attribute and for a
// stored zero.
objc::NSInteger integerAt(const NSAttributedString& text, const char* name, int32_t index) {
    Id value = attributeAt(text, name, index);
    return value ? objc::send<objc::NSInteger>(value, "integerValue") : 0;
}

// Accepts a link stored as an NSURL or as a plain string, and answers an empty string where the
// character has no link.
std::string linkAt(const NSAttributedString& text, int32_t index) {
    Id link = attributeAt(text, "NSLink", index);
    // The & 1 looks at the low bit of the answer alone, so stray higher bits in the returned BOOL
    // can't change the outcome.
    if (link && (objc::send<objc::BOOL>(link, "isKindOfClass:", objc::lookUpClass("NSURL")) & 1))
        link = objc::send<Id>(link, "absoluteString");
    return link ? objc::toString(link).ToUTF8() : "";
}

// One RTF source and the UTF-8 text expected from it, with "<nil>" for input that must be refused.
struct Case {
    const char* rtf;
    const char* text;
};

TEST_F(RTFReading, ReadsTheTextOfValidDocuments) {
    const Case cases[] = {
        // The fallback after \u is skipped, as many characters as \uc says, in the scope of its group.
        {"{\\rtf1\\ansi\\uc1 caf\\u233?s}", "cafés"},
        {"{\\rtf1\\ansi\\uc2 {\\uc0 a\\u233 b}\\u233XYc{\\uc1\\u233\\'e9d}\\u-200??e}", "aébécédＸe"},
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
        // Names and links whose bytes are no UTF-8 lose nothing of the document.
        {"{\\rtf1 a{\\field{\\*\\fldinst HYPERLINK \"http://x.invalid/\\'e9\"}{\\fldrslt b}}"
         "{{\\NeXTGraphic \\'ff.png \\width0 \\height0}\\'ac}{\\fonttbl\\f1 \\'ff;}\\f1 c}",
         "abc"},
        // Not RTF, or nothing at all.
        {"plain text", "<nil>"},
        {"", "<nil>"},
    };
    // The RTF source is the failure message, because the cases share this one assertion.
    for (const Case& each : cases) EXPECT_EQ(textOf(each.rtf), each.text) << each.rtf;
}

// Each format covers a single letter, so a character's index in "pbimudtsrghxyzLq" names the
// format under test: b at 1 is bold, L at 14 is the link. A letter added in the middle shifts the
// indexes after it.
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
    // \fs counts half points, so \fs24 is 12 points and the \fs40 of the "m" is 20.
    EXPECT_EQ(fontAt(*text, 0)->PointSize(), 12.0f);
    // In the font manager's trait mask 1 is italic and 2 is bold. The plain "p" is checked as
    // well, so that a font that is bold throughout can't pass.
    EXPECT_TRUE(manager->TraitsOfFont(fontAt(*text, 1)) & 2);
    EXPECT_FALSE(manager->TraitsOfFont(fontAt(*text, 0)) & 2);
    EXPECT_TRUE(manager->TraitsOfFont(fontAt(*text, 2)) & 1);
    EXPECT_EQ(fontAt(*text, 3)->FamilyName(), String("DejaVu Sans Mono"));
    EXPECT_EQ(fontAt(*text, 3)->PointSize(), 20.0f);
    // 1 is a single underline, 9 a double and 2 a thick one. The "r" at 8 must read 0 again, since
    // the underline ends with its group.
    EXPECT_EQ(integerAt(*text, "NSUnderline", 4), 1);
    EXPECT_EQ(integerAt(*text, "NSUnderline", 5), 9);
    EXPECT_EQ(integerAt(*text, "NSUnderline", 6), 2);
    EXPECT_EQ(integerAt(*text, "NSStrikethrough", 7), 1);
    EXPECT_EQ(integerAt(*text, "NSUnderline", 8), 0);
    // Colour table entries count from 0, and the lone semicolon that opens the table is entry 0.
    // \cf1 is therefore red and \cb2 blue.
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
    // The instruction sits in a nested group and carries an \o switch with a tip. Only the quoted
    // address becomes the link, with its space kept.
    EXPECT_EQ(linkAt(*text, 14), "http://host.invalid/a b");
    EXPECT_EQ(integerAt(*text, "NSUnderline", 14), 1);
    // The neighbours on both sides of the link are checked: "z" has no link, and "q" after \plain
    // has no underline.
    EXPECT_EQ(linkAt(*text, 13), "");
    EXPECT_EQ(integerAt(*text, "NSUnderline", 15), 0);
}

// RTF measures these lengths in twips, 20 to a point. \li400 gives a head indent of 20, and
// \fi-200 is relative to it, so the first line starts at (400 - 200) / 20 = 10. \ri100 becomes -5,
// because a tail indent of 0 or less is measured back from the trailing margin.
TEST_F(RTFReading, ParagraphFormattingAndDocumentSettings) {
    Ref<NSDictionary> settings;
    auto text = NSAttributedString::CreateFromRTF(
        dataOf("{\\rtf1\\ansi\\paperw12240\\paperh15840\\margl1440\\margb360\\viewscale150"
               "\\pard\\qc\\li400\\fi-200\\ri100\\sb120\\sa240\\tx720\\tqr\\tx1440 one\\par"
               "\\pard two\\par\\qr three}"),
        settings);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->StringValue(), String("one\ntwo\nthree"));
    // In "one\ntwo\nthree" the paragraphs start at 0, 4 and 8, the indexes used below.
    auto styleAt = [&](int32_t index) { return attributeAt(*text, "NSParagraphStyle", index); };
    Id first = styleAt(0);
    ASSERT_NE(first, nullptr);
    // Alignments are numbered left 0, right 1, centre 2, justified 3, natural 4.
    EXPECT_EQ(objc::send<objc::NSInteger>(first, "alignment"), 2);
    EXPECT_EQ(objc::send<objc::CGFloat>(first, "headIndent"), 20.0);
    EXPECT_EQ(objc::send<objc::CGFloat>(first, "firstLineHeadIndent"), 10.0);
    EXPECT_EQ(objc::send<objc::CGFloat>(first, "tailIndent"), -5.0);
    EXPECT_EQ(objc::send<objc::CGFloat>(first, "paragraphSpacingBefore"), 6.0);
    EXPECT_EQ(objc::send<objc::CGFloat>(first, "paragraphSpacing"), 12.0);
    Id tabs = objc::send<Id>(first, "tabStops");
    ASSERT_EQ(objc::send<objc::NSUInteger>(tabs, "count"), 2u);
    // \tqr applies to the \tx that follows it, so the second stop is the right-aligned one (type
    // 1), at 1440 / 20 = 72 points.
    Id second = objc::send<Id>(tabs, "objectAtIndex:", objc::NSUInteger{1});
    EXPECT_EQ(objc::send<objc::CGFloat>(second, "location"), 72.0);
    EXPECT_EQ(objc::send<objc::NSUInteger>(second, "tabStopType"), 1u);
    EXPECT_EQ(objc::send<objc::NSInteger>(styleAt(4), "alignment"), 4);  // \pard: back to natural
    EXPECT_EQ(objc::send<objc::NSInteger>(styleAt(8), "alignment"), 1);  // the last paragraph, without \par
    ASSERT_NE(settings, nullptr);
    // Takes the name of the key's constant and looks up the object under the key which that
    // constant holds.
    auto value = [&](const char* key) {
        return objc::send<Id>(settings->id(), "objectForKey:", gnustep::Constant(key));
    };
    // The page settings are twips as well: 12240 / 20 = 612 by 15840 / 20 = 792 points.
    // \viewscale150 is a percentage and passes unscaled.
    Cocoa::NSSize paper = objc::send<Cocoa::NSSize>(value("NSPaperSizeDocumentAttribute"), "sizeValue");
    EXPECT_EQ(paper.width, 612.0);
    EXPECT_EQ(paper.height, 792.0);
    EXPECT_EQ(objc::send<double>(value("NSLeftMarginDocumentAttribute"), "doubleValue"), 72.0);
    EXPECT_EQ(objc::send<double>(value("NSBottomMarginDocumentAttribute"), "doubleValue"), 18.0);
    EXPECT_EQ(objc::send<double>(value("NSViewZoomDocumentAttribute"), "doubleValue"), 150.0);
    // The document names no right margin, so the key is absent; no default is filled in.
    EXPECT_EQ(value("NSRightMarginDocumentAttribute"), nullptr);
    EXPECT_TRUE(objc::send<objc::BOOL>(value("NSDocumentTypeDocumentAttribute"), "isEqual:",
                                       gnustep::Constant("NSRTFTextDocumentType")) & 1);
}

// Indents below 0 are kept at 0, the first line's after the first-line indent is added to the left one;
// the reader's own caller meets no exception.
TEST_F(RTFReading, NegativeIndentsAreClampedAtZero) {
    // The expected values are in points and belong to the style on the document's last character.
    struct Indents {
        std::string rtf;
        objc::CGFloat head, firstLine, tail;
    };
    // With \li-200\fi400 the first line is (-200 + 400) / 20 = 10 while the head indent is held at
    // 0. Clamping the left indent before the sum would give 20 instead. With \li400\fi-600 the sum
    // is -200, so the first line goes to 0 and the head indent stays 20.
    const Indents cases[] = {
        {"{\\rtf1 \\pard\\li-200 text\\par}", 0, 0, 0},
        {"{\\rtf1 \\pard\\li400\\fi-600 text\\par}", 20, 0, 0},
        {"{\\rtf1 \\pard\\li-200\\fi400 text\\par}", 0, 10, 0},
        {"{\\rtf1 \\pard\\fi-200\\ri-200 text\\par}", 0, 0, 0},
        {"{\\rtf1 {\\fie {\\field{\\*\\fldinst HYPERLINK \"http://host.invalid/a\"}{\\fldrslt link}}\n"
         "\\trowd\\cellx2000\\cellx2000 A\\cell \\deffB\\cell\\row\\pard\\qc\\li-200\\tx\\row\\pter\\par}",
         0, 0, 0},
    };
    for (const Indents& each : cases) {
        objc::AutoreleasePool pool;
        objc::Owned read;
        // Calls the reader beneath the wrapper directly, so that an exception leaving it would
        // show here. The local named read hides the helper function of that name inside this loop.
        EXPECT_NO_THROW(read = objc::Owned(gnustep::ReadRTF(dataOf(each.rtf)->id(), nullptr))) << each.rtf;
        ASSERT_NE(read.get(), nullptr) << each.rtf;
        // The length is unsigned, so an empty result would wrap around here; each case has to
        // leave at least one character.
        objc::NSUInteger last = objc::send<objc::NSUInteger>(read.get(), "length") - 1;
        Id style = objc::send<Id>(read.get(), "attribute:atIndex:effectiveRange:",
                                  gnustep::Constant("NSParagraphStyleAttributeName"), last, static_cast<NSRange*>(nullptr));
        EXPECT_EQ(objc::send<objc::CGFloat>(style, "headIndent"), each.head) << each.rtf;
        EXPECT_EQ(objc::send<objc::CGFloat>(style, "firstLineHeadIndent"), each.firstLine) << each.rtf;
        EXPECT_EQ(objc::send<objc::CGFloat>(style, "tailIndent"), each.tail) << each.rtf;
    }
}

}  // namespace

namespace {

// What a run carries that RTF keeps, as one line to compare.
std::string describe(Id text, objc::NSUInteger index) {
    // Goes to the native object, so the same function describes the string that was written and
    // the one read back.
    auto get = [&](const char* key) {
        return objc::send<Id>(text, "attribute:atIndex:effectiveRange:", gnustep::Constant(key), index,
                              static_cast<NSRange*>(nullptr));
    };
    // Absent and stored zero both become "0", so the comparison doesn't care which of the two
    // forms a string uses.
    auto number = [](Id value) { return value ? std::to_string(objc::send<objc::NSInteger>(value, "integerValue")) : "0"; };
    std::string line;
    if (Id font = get("NSFontAttributeName")) {
        Id manager = objc::send<Id>(objc::lookUpClass("NSFontManager"), "sharedFontManager");
        // & 3 keeps the italic and bold bits and drops the other traits, which describe the font
        // rather than the formatting under test.
        line += objc::toString(objc::send<Id>(font, "familyName")).ToUTF8() + " " +
                std::to_string(objc::send<objc::CGFloat>(font, "pointSize")) + " " +
                std::to_string(objc::send<objc::NSUInteger>(manager, "traitsOfFont:", font) & 3);
    }
    if (Id colour = get("NSForegroundColorAttributeName")) {
        // The components are taken after conversion to one RGB space, so colours held in different
        // spaces compare by value. Asking a colour of another space for its red component directly
        // would raise an exception.
        Id rgb = objc::send<Id>(colour, "colorUsingColorSpaceName:", gnustep::Constant("NSCalibratedRGBColorSpace"));
        line += " rgb " + std::to_string(objc::send<objc::CGFloat>(rgb, "redComponent")) + "," +
                std::to_string(objc::send<objc::CGFloat>(rgb, "greenComponent")) + "," +
                std::to_string(objc::send<objc::CGFloat>(rgb, "blueComponent"));
    }
    line += " u" + number(get("NSUnderlineStyleAttributeName")) + " s" + number(get("NSSuperscriptAttributeName"));
    if (Id link = get("NSLinkAttributeName"))
        line += " link " + objc::toString(objc::send<Id>(link, "description")).ToUTF8();
    // A character without a paragraph style is described by the default style, so leaving the
    // style out equals storing the default.
    Id style = get("NSParagraphStyleAttributeName");
    if (!style) style = objc::send<Id>(objc::lookUpClass("NSParagraphStyle"), "defaultParagraphStyle");
    line += " align " + std::to_string(objc::send<objc::NSInteger>(style, "alignment")) + " indents " +
                std::to_string(objc::send<objc::CGFloat>(style, "headIndent")) + "," +
            std::to_string(objc::send<objc::CGFloat>(style, "firstLineHeadIndent"));
    return line;
}

// A weight of 5 is the font manager's normal weight; boldness comes from the traits (2), italics
// likewise (1).
Id font(const char* family, objc::NSUInteger traits, float size) {
    Id manager = objc::send<Id>(objc::lookUpClass("NSFontManager"), "sharedFontManager");
    return objc::send<Id>(manager, "fontWithFamily:traits:weight:size:", gnustep::AutoreleasedString(family),
                          static_cast<unsigned>(traits), 5, size);
}

TEST_F(RTFReading, WhatTheWriterWritesReadsBackWithTheSameTextAndAttributes) {
    objc::AutoreleasePool pool;
    // The ranges below count UTF-16 units, not UTF-8 bytes: "café" takes 4 and "日本" 2. "Bold" is
    // at 6, "Tab" at 11, "café" at 15, "link" at 23, the second line at 28 and "last" at 49. Any
    // change to the text moves them.
    objc::Owned string = objc::toNSString("Plain Bold\tTab café 日本 link\nCentred and indented\nlast");
    objc::Owned text(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSMutableAttributedString"), "alloc"),
                                    "initWithString:", string.get()));
    Id native = text.get();
    auto length = objc::send<objc::NSUInteger>(native, "length");
    auto add = [&](const char* key, Id value, objc::NSUInteger location, objc::NSUInteger count) {
        objc::send(native, "addAttribute:value:range:", gnustep::Constant(key), value, NSRange{uint32_t(location), uint32_t(count)});
    };
    // The base font goes on first over the whole string, because a later attribute of the same key
    // replaces it in its range. In the reverse order the bold and italic fonts would be lost.
    add("NSFontAttributeName", font("DejaVu Sans", 0, 12), 0, length);
    add("NSFontAttributeName", font("DejaVu Sans", 2, 14), 6, 4);
    add("NSFontAttributeName", font("DejaVu Serif", 1, 16), 11, 3);
    add("NSForegroundColorAttributeName",
        objc::send<Id>(objc::lookUpClass("NSColor"), "colorWithCalibratedRed:green:blue:alpha:", objc::CGFloat{1},
                       objc::CGFloat{0}, objc::CGFloat{0}, objc::CGFloat{1}),
        0, 5);
    add("NSUnderlineStyleAttributeName", objc::send<Id>(objc::lookUpClass("NSNumber"), "numberWithInt:", 1), 11, 3);
    add("NSSuperscriptAttributeName", objc::send<Id>(objc::lookUpClass("NSNumber"), "numberWithInt:", 1), 15, 4);
    add("NSLinkAttributeName",
        objc::send<Id>(objc::lookUpClass("NSURL"), "URLWithString:", gnustep::AutoreleasedString("http://host.invalid/x")), 23, 4);
    Id paragraph = objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSMutableParagraphStyle"), "alloc"), "init");
    objc::send(paragraph, "setAlignment:", objc::NSUInteger{2});
    objc::send(paragraph, "setHeadIndent:", objc::CGFloat{20});
    objc::send(paragraph, "setFirstLineHeadIndent:", objc::CGFloat{10});
    // 21 is the 20 characters of the line and its line feed. A paragraph style belongs to the
    // whole paragraph, terminator included, and the loop below compares the character at 48 too.
    add("NSParagraphStyleAttributeName", paragraph, 28, 21);
    // The attributed string holds its own reference to the style, so the one from alloc is given
    // back here. The next paragraph gets a new object, since changing this one would change the
    // style already in the string.
    objc::send(paragraph, "release");
    // The writer writes a natural alignment after another as left (\ql): the last paragraph says left itself.
    paragraph = objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSMutableParagraphStyle"), "alloc"), "init");
    objc::send(paragraph, "setAlignment:", objc::NSUInteger{0});
    add("NSParagraphStyleAttributeName", paragraph, 49, 4);
    objc::send(paragraph, "release");

    Id rtf = objc::send<Id>(native, "RTFFromRange:documentAttributes:", NSRange{0, uint32_t(length)}, static_cast<Id>(nullptr));
    ASSERT_NE(rtf, nullptr);
    auto back = NSAttributedString::CreateFromRTF(framework::New<Cocoa::NSData>(rtf, false));
    ASSERT_NE(back, nullptr);
    // Equal text comes first, because the loop compares by index and means nothing if the two
    // strings differ in length or order.
    ASSERT_EQ(back->StringValue(), objc::toString(string.get()));
    // Characters are compared one by one, so it doesn't matter where either string splits its
    // runs.
    for (objc::NSUInteger index = 0; index < length; ++index)
        EXPECT_EQ(describe(back->id(), index), describe(native, index)) << "at " << index;
}

using testfiles::bytesOfHex;
using testfiles::kRedPixelsPNG;

// The same PNG arrives once as hex digits and once as raw bytes after \bin, whose number must
// match the byte count exactly. The second form also has a \nonshppict twin, which must add
// neither text nor a second attachment. An attachment occupies one character, U+FFFC, here at
// index 1.
TEST_F(RTFReading, PicturesBecomeAttachments) {
    std::string png = bytesOfHex(kRedPixelsPNG);
    for (const std::string& picture : {"{\\pict\\pngblip\\picw2\\pich1\\picwgoal600\\pichgoal300 " + std::string(kRedPixelsPNG) + "}",
                                       "{\\*\\shppict{\\pict\\pngblip\\picwgoal600\\pichgoal300\\bin" +
                                           std::to_string(png.size()) + " " + png + "}}{\\nonshppict{\\pict x}}"}) {
        auto text = read("{\\rtf1\\ansi a" + picture + "b}");
        ASSERT_NE(text, nullptr) << picture;
        ASSERT_EQ(text->StringValue(), String("a\uFFFCb")) << picture;
        Id attachment = attributeAt(*text, "NSAttachment", 1);
        ASSERT_NE(attachment, nullptr) << picture;
        Id image = objc::send<Id>(objc::send<Id>(attachment, "attachmentCell"), "image");
        ASSERT_NE(image, nullptr);
        Cocoa::NSSize size = objc::send<Cocoa::NSSize>(image, "size");
        // The size comes from the goal in twips, not from the pixels: 600 / 20 = 30 by 300 / 20 =
        // 15, though \picw2 and \pich1 say 2 by 1.
        EXPECT_EQ(size.width, 30.0);
        EXPECT_EQ(size.height, 15.0);
        EXPECT_EQ(attributeAt(*text, "NSAttachment", 2), nullptr);
    }
    // Pictures that are no picture, or in a format that is not read, are left out.
    EXPECT_EQ(textOf("{\\rtf1 a{\\pict\\pngblip 0102}{\\pict\\wmetafile8 " + std::string(kRedPixelsPNG) + "}b}"), "ab");
}

}  // namespace

namespace {

using DamagedRTF = styled::Test;

// A \par inside a hyperlink's instruction ended GNUstep's converter with SIGSEGV (a suite of its own, so
// a process of its own).
TEST_F(DamagedRTF, AControlWordInsideAFieldInstructionIsNoCrash) {
    // The broken instruction costs the document nothing else: the link's visible text stays, and
    // the \par at the end still gives its line feed.
    EXPECT_EQ(textOf("{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;}\\f0\\fs24 Hello {\\b bold} "
                     "{\\field{\\*\\fldinst HYPERLINK \"htt\\parp://x.invalid/\"}{\\fldrslt link}} end\\par}"),
              "Hello bold link end\n");
}

// Packs fonts, two code pages, colours, page settings, tabs, a link, a table row, a picture and
// \bin data into one document, so that a cut or a flipped bit can land in many different
// constructs.
const std::string kStyled = std::string("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Helvetica;}"
                                        "{\\f1\\fnil\\fcharset128 Gothic;}}{\\colortbl;\\red255\\green0\\blue0;}"
                                        "\\paperw12240\\margl1440\\pard\\qc\\li200\\tx720 {\\b bold} \\cf1 red\\cf0 "
                                        "\\uc1 caf\\u233?s {\\f1 \\'82\\'a0} \\'e9\\tab{\\field{\\*\\fldinst "
                                        "HYPERLINK \"http://x.invalid/\"}{\\fldrslt link}}\\par\\trowd\\cellx100 A\\cell"
                                        "\\row\\pard after{\\*\\unknown x}{\\pict\\pngblip ") +
                            kRedPixelsPNG + "}{{\\NeXTGraphic red.png \\width0 \\height0}\\'AC}\\bin3 abc\\par}";

// Every read answers a string or nil and lets nothing escape (the sanitizers and the leak checker watch).
void readDamaged(const std::string& bytes) {
    // Declared first and so destroyed last: the settings are released before the pool drains. A
    // pool for each document keeps the thousands of reads below from piling up.
    objc::AutoreleasePool pool;
    Ref<NSDictionary> settings;
    // The overload with settings is used so that the page settings of damaged documents are
    // handled as well.
    EXPECT_NO_THROW(NSAttributedString::CreateFromRTF(dataOf(bytes), settings));
}

TEST_F(RTFReading, DamagedDocumentsReadWithoutFault) {
    // Shows that the undamaged document reads properly, as otherwise the variants would prove
    // little. 14 counts UTF-8 bytes: "bold redcafés" is 13 characters, and the é takes two bytes.
    ASSERT_EQ(textOf(kStyled).substr(0, 14), "bold redcafés");
    // Starts with the empty document and cuts at every second byte, which also lands inside
    // control words and hex pairs.
    for (std::size_t cut = 0; cut < kStyled.size(); cut += 2) readDamaged(kStyled.substr(0, cut));
    // A fixed seed makes each run produce the same documents, so a failure can be repeated.
    uint32_t state = 12345;
    // The product is meant to wrap at 32 bits; unsigned arithmetic makes that well defined.
    auto next = [&] { return state = state * 1664525u + 1013904223u; };
    for (int variant = 0; variant < 1000; ++variant) {
        std::string flipped = kStyled;
        // Flips one to six single bits. The same bit can be drawn twice and so be restored, which
        // makes a variant slightly milder but does no harm.
        for (uint32_t flips = next() % 6 + 1; flips > 0; --flips) flipped[next() % flipped.size()] ^= 1 << (next() % 8);
        readDamaged(flipped);
    }
    for (int variant = 0; variant < 300; ++variant) {
        std::string noise = "{\\rtf1 ";
        // Up to 299 bytes of any value, zero and braces included. The top byte is used because the
        // low bits of such a generator repeat after a short period.
        for (uint32_t count = next() % 300; count > 0; --count) noise += static_cast<char>(next() >> 24);
        readDamaged(noise);
    }
    // Nesting this deep tests a reader that recurses or keeps a stack for groups. The list below
    // closes the groups evenly, leaves them open, and closes far more than were opened.
    const std::string deep = std::string(10000, '{'), shut = std::string(10000, '}');
    std::string repeated;
    for (int i = 0; i < 2000; ++i) repeated += "\\tx720\\u-99999999\\'";
    // These cases aim at limits: numbers past 32 and 64 bits, a \bin count far beyond the data or
    // below zero, input ending in the middle of an escape, link and font groups without their
    // contents, and a control word of 100000 letters.
    for (const std::string& extreme : std::vector<std::string>{
             "{\\rtf1 " + deep + "x" + shut + "}", "{\\rtf1 " + deep + "x", "{\\rtf1 x" + shut + shut,
          "{\\rtf1\\fs99999999999999999999 a\\li-99999999999999 b\\uc99999999999 \\u99999999999 c\\f-2147483649 d}",
          "{\\rtf1\\ansicpg99999999 \\'e9\\cf99999999 x{\\colortbl;\\red999;}\\cf1 y\\deff-5 z}",
          "{\\rtf1 {\\pict\\pngblip\\bin99999999999 " + bytesOfHex(kRedPixelsPNG) + "}}", "{\\rtf1 \\bin-5 x\\bin", "{\\rtf1 \\u",
          "{\\rtf1 \\'", "{\\rtf1 \\'e", "{\\rtf1 " + repeated + "}", "{\\rtf1{\\field{\\fldrslt{\\field{\\fldinst}}}}}}",
          "{\\rtf1{\\fonttbl{\\f0{\\f1{\\*\\panose}}}}\\f0 x}", "{\\rtf1 \\" + std::string(100000, 'a') + " x}"})
        readDamaged(extreme);
}

}  // namespace

namespace {

using RTFLeaks = styled::Test;

// GNUstep's converter kept the strings its scanner made when a document ended early; a process of its own
// lets the leak checker see that reading documents cut short keeps nothing.
TEST_F(RTFLeaks, ReadingDocumentsCutShortKeepsNothing) {
    for (std::size_t cut = 0; cut < kStyled.size(); cut += 7) {
        // The pool drains after every cut, so objects that were merely autoreleased are gone
        // before leaks are counted.
        objc::AutoreleasePool pool;
        read(kStyled.substr(0, cut));
    }
}

// A \\u word naming half of a surrogate pair alone reads as U+FFFD, a whole pair as its character, from
// data and from an RTFD package; nothing made for the text is kept.
TEST_F(RTFLeaks, UnpairedSurrogatesReadAsReplacementCharacters) {
    const std::string rtf = "{\\rtf1\\uc0 a\\u55296 b\\u-9000 c\\u55357\\u56832 \\u-9000\\u55296}";
    const std::string text = "a\uFFFDb\uFFFDc\U0001F600\uFFFD\uFFFD";
    objc::AutoreleasePool pool;
    EXPECT_EQ(textOf(rtf), text);
    std::string package = testfiles::home() + "/surrogates.rtfd";
    // TXT.rtf is the name under which an RTFD package keeps its text.
    testfiles::write(package + "/TXT.rtf", rtf);
    Ref<NSDictionary> attributes;
    auto read = NSAttributedString::CreateFromURL(
        Cocoa::NSURL::CreateWithFile(framework::New<framework::FolderItem>(String(package))), attributes);
    EXPECT_EQ(read ? read->StringValue().ToUTF8() : "<nil>", text);
}

}  // namespace

namespace {

// The text of an RTFD package names each attachment's file; read with the package's files, the file
// becomes the attachment (its picture decoded), and read alone the reference leaves no text behind.
TEST_F(RTFReading, GraphicsOfAPackageBecomeItsAttachments) {
    objc::AutoreleasePool pool;
    // Two hex digits make one byte, hence size() / 2. The decoded string is a temporary that lasts
    // until the call has copied it.
    Id png = objc::send<Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:", bytesOfHex(kRedPixelsPNG).data(),
                            static_cast<objc::NSUInteger>(kRedPixelsPNG.size() / 2));
    objc::Owned file(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSFileWrapper"), "alloc"),
                                    "initRegularFileWithContents:", png));
    // The preferred name becomes the file's name in the package, and the text refers to the
    // attachment by it.
    objc::send(file.get(), "setPreferredFilename:", gnustep::AutoreleasedString("red.png"));
    objc::Owned attachment(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSTextAttachment"), "alloc"),
                                          "initWithFileWrapper:", file.get()));
    objc::Owned text(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSMutableAttributedString"), "alloc"),
                                    "initWithString:", gnustep::AutoreleasedString("before  after")));
    objc::send(text.get(), "insertAttributedString:atIndex:",
               objc::send<Id>(objc::lookUpClass("NSAttributedString"), "attributedStringWithAttachment:", attachment.get()),
               objc::NSUInteger{7});
    // 14 is the 13 characters of "before  after" plus the attachment inserted at 7, between the
    // two spaces.
    Id package = objc::send<Id>(text.get(), "RTFDFileWrapperFromRange:documentAttributes:", NSRange{0, 14},
                                static_cast<Id>(nullptr));
    ASSERT_NE(package, nullptr);
    Id files = objc::send<Id>(package, "fileWrappers");
    Id rtf = objc::send<Id>(objc::send<Id>(files, "objectForKey:", gnustep::AutoreleasedString("TXT.rtf")),
                            "regularFileContents");
    ASSERT_NE(rtf, nullptr);

    // Handing over the package's file wrappers lets the reader resolve the name in the text to the
    // file itself.
    objc::Owned read(gnustep::ReadRTF(rtf, nullptr, files));
    ASSERT_NE(read.get(), nullptr);
    EXPECT_EQ(objc::toString(objc::send<Id>(read.get(), "string")), String("before \uFFFC after"));
    Id kept = objc::send<Id>(read.get(), "attribute:atIndex:effectiveRange:", gnustep::Constant("NSAttachmentAttributeName"),
                             objc::NSUInteger{7}, static_cast<NSRange*>(nullptr));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(objc::toString(objc::send<Id>(objc::send<Id>(kept, "fileWrapper"), "preferredFilename")), String("red.png"));
    Id image = objc::send<Id>(objc::send<Id>(kept, "attachmentCell"), "image");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(objc::send<Cocoa::NSSize>(image, "size").width, 2.0);

    // The same RTF without its files: the reference can't be resolved, so both spaces stay and no
    // U+FFFC stands between them.
    EXPECT_EQ(textOf(std::string(static_cast<const char*>(objc::send<const void*>(rtf, "bytes")),
                                 objc::send<objc::NSUInteger>(rtf, "length"))),
              "before  after");
}

}  // namespace
