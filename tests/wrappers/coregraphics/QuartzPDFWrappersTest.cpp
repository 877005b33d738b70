/*
 * Exercises the CGPDFDocument and CGPDFPage wrappers on fixture files: opening, page lookup,
 * encryption, geometry, drawing and reference counts. Documents come from a path through open, or
 * from a data provider, and pages come from documents. Drawing goes through a CGContext wrapper
 * into a bitmap in memory, whose bytes are then read directly. Failure to open shows as a nil Ref,
 * while wrappers built without a native object answer fixed empty values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/corefoundation/Owned.h"
#include "tests/wrappers/coregraphics/QuartzOwnership.h"
#include "wrappers/coregraphics/CGContext.h"
#include "wrappers/coregraphics/CGPDFDocument.h"
#include "wrappers/coregraphics/CGPDFPage.h"

using namespace CoreGraphics;
using CoreFoundation::Owned;
using framework::New;
using framework::Ref;

namespace {

// Alpha first in a little-endian 32-bit word puts the bytes in memory as B, G, R, A, so alpha is
// at offset 3 of a pixel.
constexpr int32_t kCairoPixels = kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little;

// CORVANE_SOURCE_DIR must be set, since the result of getenv goes straight into a std::string.
std::string fixture(const char* name) {
    return std::string(std::getenv("CORVANE_SOURCE_DIR")) + "/tests/wrappers/coregraphics/fixtures/" + name;
}

// The result is nil when the file is missing or holds no PDF, so check it before use.
Ref<CGPDFDocument> open(const char* name) {
    return CGPDFDocument::Create(CoreFoundation::CFURL::CreateFromPOSIXPath(fixture(name), false));
}

void expectRect(const CGRect& rect, double x, double y, double width, double height) {
    EXPECT_EQ(rect.origin.x, x);
    EXPECT_EQ(rect.origin.y, y);
    EXPECT_EQ(rect.size.width, width);
    EXPECT_EQ(rect.size.height, height);
}

TEST(CGPDFDocument, AnswersItsPagesVersionAndBoxes) {
    // The same file is opened by URL and by data provider, and both routes must give identical
    // answers.
    for (auto document : {open("three-pages.pdf"),
                          CGPDFDocument::Create(New<CGDataProvider>(CoreFoundation::CFURL::CreateFromPOSIXPath(
                              fixture("three-pages.pdf"), false)))}) {
        ASSERT_TRUE(document);
        EXPECT_EQ(document->PageCount(), 3);
        EXPECT_EQ(document->MajorVersion(), 1);
        EXPECT_EQ(document->MinorVersion(), 4);
        EXPECT_FALSE(document->IsEncrypted());
        EXPECT_TRUE(document->IsUnlocked());
        EXPECT_TRUE(document->AllowsPrinting());
        EXPECT_TRUE(document->AllowsCopying());
        EXPECT_TRUE(document->Catalog());
        EXPECT_TRUE(document->Info());
        auto page = document->Page(1);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->Number(), 1);
        EXPECT_EQ(page->RotationAngleInDegrees(), 0);
        expectRect(page->BoxRect(kCGPDFMediaBox), 0, 0, 595, 842);
        expectRect(page->BoxRect(kCGPDFArtBox), 0, 0, 595, 842);  // left out: the crop box, which is the media box
        EXPECT_TRUE(page->Dictionary());
        // Compares native references, because the page may answer with a different wrapper object
        // around the same document.
        EXPECT_EQ(page->Document()->Reference(), document->Reference());
        EXPECT_EQ(document->Page(3)->Number(), 3);
        // Pages count from 1, so 0 and 4 are the nearest numbers outside a three-page document.
        EXPECT_FALSE(document->Page(0));
        EXPECT_FALSE(document->Page(4));
    }
}

TEST(CGPDFDocument, SourcesWithoutAPDFGiveNil) {
    // The typed empty Ref picks the overload; a bare nullptr would fit both the URL and the data
    // provider versions.
    EXPECT_FALSE(CGPDFDocument::Create(Ref<CoreFoundation::CFURL>()));
    EXPECT_FALSE(CGPDFDocument::Create(New<CoreFoundation::CFURL>()));
    EXPECT_FALSE(CGPDFDocument::Create(Ref<CGDataProvider>()));
    // This file exists but is not a PDF, a different failure from the missing file after it.
    EXPECT_FALSE(open("make-pdfs.sh"));
    EXPECT_FALSE(open("missing.pdf"));
}

TEST(CGPDFDocument, AnEncryptedDocumentOpensWithItsPassword) {
    auto document = open("locked.pdf");
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->IsEncrypted());
    EXPECT_FALSE(document->IsUnlocked());
    // Until it is unlocked, the document exists but shows no pages, so a count of 0 does not mean
    // an empty file.
    EXPECT_EQ(document->PageCount(), 0);
    EXPECT_FALSE(document->Page(1));
    EXPECT_EQ(document->MajorVersion(), 1);  // the header's, while poppler reads nothing of the locked file
    EXPECT_EQ(document->MinorVersion(), 7);
    // A failed attempt must leave the document locked yet still able to accept the right password
    // afterwards.
    document->Unlock("wrong");
    EXPECT_FALSE(document->IsUnlocked());
    document->Unlock("secret");
    EXPECT_TRUE(document->IsUnlocked());
    EXPECT_EQ(document->PageCount(), 3);
    EXPECT_TRUE(document->Page(1));
}

TEST(CGPDFDocument, PermissionsAndRotationComeFromTheFile) {
    auto printOnly = open("print-only.pdf");
    ASSERT_TRUE(printOnly);
    // Encrypted and unlocked are separate answers: this file opens without a call to Unlock, yet
    // its restrictions still apply.
    EXPECT_TRUE(printOnly->IsEncrypted());
    EXPECT_TRUE(printOnly->IsUnlocked());
    EXPECT_TRUE(printOnly->AllowsPrinting());
    EXPECT_FALSE(printOnly->AllowsCopying());
    auto turned = open("turned.pdf")->Page(1);
    EXPECT_EQ(turned->RotationAngleInDegrees(), 90);
    // The A4 box turned a quarter, fitted into a rectangle half its size around (100, 100).
    CGAffineTransform t = turned->DrawingTransform(kCGPDFMediaBox, CGRectMake(0, 0, 200, 200), 0, true);
    // Turned, the page is 842 wide and 595 high. The width is the tighter fit: 200 / 842 is about
    // 0.238, against 200 / 595, about 0.336.
    double scale = 200.0 / 842;
    // With x' = c*y + tx and y' = b*x + ty, the page turns clockwise: its top edge, y = 842, lands
    // at x' = 200.
    EXPECT_NEAR(t.a, 0, 1e-9);
    EXPECT_NEAR(t.b, -scale, 1e-9);
    EXPECT_NEAR(t.c, scale, 1e-9);
    EXPECT_NEAR(t.d, 0, 1e-9);
    // The offsets send the box's centre (297.5, 421) to (100, 100). Here tx comes to 0 and ty to
    // about 170.7.
    EXPECT_NEAR(t.tx, 100 - scale * 421, 1e-9);
    EXPECT_NEAR(t.ty, 100 + scale * 297.5, 1e-9);
    // A whole turn more changes nothing; a rectangle larger than the box never scales it up.
    CGAffineTransform again = turned->DrawingTransform(kCGPDFMediaBox, CGRectMake(0, 0, 200, 200), 4, true);
    EXPECT_NEAR(again.b, t.b, 1e-9);
    CGAffineTransform large = open("three-pages.pdf")->Page(1)->DrawingTransform(kCGPDFMediaBox, CGRectMake(0, 0, 2000, 2000), 0, true);
    // Fitting would allow 2000 / 842, about 2.38, but the scale stops at 1.
    EXPECT_EQ(large.a, 1);
    EXPECT_EQ(large.d, 1);
}

TEST(CGPDFPage, WithoutAPageAnswersItsEmptyValues) {
    CGPDFPage none;
    CGRect null = none.BoxRect(kCGPDFMediaBox);
    // The structs are compared byte by byte, so even the sign of a zero counts. The leading ::
    // names the native constant rather than a name from the CoreGraphics namespace.
    EXPECT_EQ(std::memcmp(&null, &::CGRectNull, sizeof null), 0);
    // The rotation argument of 1 must have no effect when there is no page to turn.
    CGAffineTransform identity = none.DrawingTransform(kCGPDFMediaBox, CGRectMake(0, 0, 1, 1), 1, true);
    EXPECT_EQ(std::memcmp(&identity, &::CGAffineTransformIdentity, sizeof identity), 0);
    EXPECT_EQ(none.Number(), 0);
    EXPECT_EQ(none.RotationAngleInDegrees(), 0);
    EXPECT_FALSE(none.Dictionary());
    EXPECT_FALSE(none.Document());
    CGPDFDocument noDocument;
    EXPECT_FALSE(noDocument.Catalog());
    EXPECT_FALSE(noDocument.Page(1));
    EXPECT_EQ(noDocument.PageCount(), 0);
}

// The page keeps what it draws alive after its document wrapper and native document have gone. It draws in
// its own space whatever its rotation.
TEST(CGPDFPage, APageWithABarAtItsTopDrawsItIntoTheTopRows) {
    for (const char* file : {"three-pages.pdf", "turned.pdf"}) {
        SCOPED_TRACE(file);
        // The document wrapper is a temporary that dies at the end of this statement, leaving the
        // page on its own.
        auto page = open(file)->Page(1);
        ASSERT_TRUE(page);
        // Document() still answers a wrapper here, but one with a null reference, so holding a
        // page does not keep its document reachable.
        EXPECT_FALSE(page->Document()->Reference());
        constexpr int kWidth = 60, kHeight = 84;
        // Declared before the native context, so the buffer is destroyed after the context that
        // draws into it.
        std::vector<uint8_t> pixels(kWidth * kHeight * 4, 0);
        Owned<CGColorSpaceRef> space{CGColorSpaceCreateDeviceRGB()};
        Owned<CGContextRef> native{CGBitmapContextCreate(pixels.data(), kWidth, kHeight, 8, kWidth * 4, space.get(), kCairoPixels)};
        CGContext context(native.get(), false);
        // Maps the 595 by 842 page onto 60 by 84 pixels. The origin is at the bottom-left, so the
        // page's top lands in row 0 of the buffer.
        context.ScaleCTM(kWidth / 595.0, kHeight / 842.0);
        context.DrawPDFPage(page);
        // The buffer is read directly below, so drawing still pending has to reach it first.
        context.Flush();
        // Rows count from the top: (30, 2) reads byte (2 * 60 + 30) * 4 + 3 = 603.
        auto alphaAt = [&](int x, int row) { return pixels[(row * kWidth + x) * 4 + 3]; };
        EXPECT_EQ(alphaAt(30, 2), 255);  // the bar: the top tenth
        EXPECT_EQ(alphaAt(30, 40), 0);   // the rest is left clear
        EXPECT_EQ(alphaAt(30, 80), 0);
    }
}

TEST(CoreGraphicsOwnership, PDFDocumentsAndPagesLeaveTheCountAsTheyFoundIt) {
    auto document = open("three-pages.pdf");
    auto page = document->Page(2);
    quartz_ownership::ExpectBalanced({
        {"CGPDFDocument", document->Reference(),
         [](const void* r, bool owns) {
             // Page and Info create further wrappers inside the measured lifetime, so a count they
             // failed to give back would show up too.
             CGPDFDocument w(r, owns);
             w.Page(1);
             w.Info();
         }},
        {"CGPDFPage", page->Reference(),
         [](const void* r, bool owns) {
             CGPDFPage w(r, owns);
             w.Document();
         }},
    });
    // The wrappers made in the block may hold the document while they live, so the count is
    // compared only after the block has destroyed them.
    CFIndex before = CFGetRetainCount(document->Reference());
    {
        auto id = document->ID();
        auto catalog = document->Catalog();
        auto info = page->Dictionary();
    }
    EXPECT_EQ(CFGetRetainCount(document->Reference()), before);
}

}  // namespace
