// Feeds bytes to the PDF document reader as a caller would: through a data provider, then every question a
// document and its first pages answer, a password tried, and the first page drawn into a small bitmap.
// Every call answers a value or its failure value, lets nothing escape and keeps nothing (the leak checker
// watches).
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/corefoundation/Owned.h"
#include "platform/coregraphics/CoreGraphics.h"

using CoreFoundation::Owned;

namespace {

// Drawing is the slow part: one page, few pixels.
constexpr std::size_t kPagesAsked = 4, kSide = 24;

void askPage(CGPDFPageRef page) {
    for (int box = kCGPDFMediaBox; box <= kCGPDFArtBox; ++box) CGPDFPageGetBoxRect(page, CGPDFBox(box));
    CGPDFPageGetPageNumber(page);
    CGPDFPageGetRotationAngle(page);
    CGPDFPageGetDictionary(page);
    CGPDFPageGetDocument(page);
    CGPDFPageGetDrawingTransform(page, kCGPDFCropBox, CGRect{{0, 0}, {kSide, kSide}}, 90, true);
}

void draw(CGPDFPageRef page) {
    Owned<CGColorSpaceRef> space(CGColorSpaceCreateDeviceRGB());
    Owned<CGContextRef> context(CGBitmapContextCreate(nullptr, kSide, kSide, 8, 0, space.get(),
                                                      kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little));
    CGContextConcatCTM(context.get(), CGPDFPageGetDrawingTransform(page, kCGPDFMediaBox, CGRect{{0, 0}, {kSide, kSide}}, 0, true));
    CGContextDrawPDFPage(context.get(), page);
}

void run(const uint8_t* data, std::size_t size) {
    Owned<CFDataRef> bytes(CFDataCreate(nullptr, data, static_cast<CFIndex>(size)));
    Owned<CGDataProviderRef> provider(CGDataProviderCreateWithCFData(bytes.get()));
    Owned<CGPDFDocumentRef> document(CGPDFDocumentCreateWithProvider(provider.get()));
    if (!document.get()) return;
    int major = 0, minor = 0;
    CGPDFDocumentGetVersion(document.get(), &major, &minor);
    CGPDFDocumentIsEncrypted(document.get());
    if (!CGPDFDocumentIsUnlocked(document.get())) CGPDFDocumentUnlockWithPassword(document.get(), "user");
    CGPDFDocumentGetVersion(document.get(), &major, &minor);
    CGPDFDocumentAllowsPrinting(document.get());
    CGPDFDocumentAllowsCopying(document.get());
    CGPDFDocumentGetCatalog(document.get());
    CGPDFDocumentGetInfo(document.get());
    CGPDFDocumentGetID(document.get());
    const std::size_t pages = CGPDFDocumentGetNumberOfPages(document.get());
    for (std::size_t number = 0; number <= pages && number <= kPagesAsked; ++number)
        if (CGPDFPageRef page = CGPDFDocumentGetPage(document.get(), number)) askPage(page);
    if (CGPDFPageRef first = CGPDFDocumentGetPage(document.get(), 1)) draw(first);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::Prepare({}, run, "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                                  "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                                  "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 10 10]>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) { return fuzz::RunOne(run, data, size); }
