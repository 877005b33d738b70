#pragma once
// PDF documents and their pages. Part of CoreGraphics.h, which includes it after its own types.
#ifdef __cplusplus
extern "C" {
#endif

typedef struct __CGPDFDocument* CGPDFDocumentRef;
// Objects of a document, valid while the document lives; never counted.
typedef struct CGPDFArray* CGPDFArrayRef;
typedef struct CGPDFDictionary* CGPDFDictionaryRef;

typedef enum CGPDFBox { kCGPDFMediaBox = 0, kCGPDFCropBox = 1, kCGPDFBleedBox = 2, kCGPDFTrimBox = 3, kCGPDFArtBox = 4 } CGPDFBox;

// NULL when the source holds no readable PDF. A document that needs a password has no pages until unlocked.
CGPDFDocumentRef CGPDFDocumentCreateWithURL(CFURLRef url);
CGPDFDocumentRef CGPDFDocumentCreateWithProvider(CGDataProviderRef provider);
size_t CGPDFDocumentGetNumberOfPages(CGPDFDocumentRef document);
// Pages count from 1; NULL outside the document. The document keeps the page.
CGPDFPageRef CGPDFDocumentGetPage(CGPDFDocumentRef document, size_t pageNumber);
void CGPDFDocumentGetVersion(CGPDFDocumentRef document, int* majorVersion, int* minorVersion);
bool CGPDFDocumentIsEncrypted(CGPDFDocumentRef document);
bool CGPDFDocumentIsUnlocked(CGPDFDocumentRef document);
bool CGPDFDocumentUnlockWithPassword(CGPDFDocumentRef document, const char* password);
bool CGPDFDocumentAllowsPrinting(CGPDFDocumentRef document);
bool CGPDFDocumentAllowsCopying(CGPDFDocumentRef document);
CGPDFDictionaryRef CGPDFDocumentGetCatalog(CGPDFDocumentRef document);
CGPDFDictionaryRef CGPDFDocumentGetInfo(CGPDFDocumentRef document);
CGPDFArrayRef CGPDFDocumentGetID(CGPDFDocumentRef document);

// A box a page leaves out comes from its parents or, for the bleed, trim and art boxes, the crop box.
CGRect CGPDFPageGetBoxRect(CGPDFPageRef page, CGPDFBox box);
// The document while it lives; a page keeps what it reads and draws alive on its own.
CGPDFDocumentRef CGPDFPageGetDocument(CGPDFPageRef page);
size_t CGPDFPageGetPageNumber(CGPDFPageRef page);
int CGPDFPageGetRotationAngle(CGPDFPageRef page);
CGPDFDictionaryRef CGPDFPageGetDictionary(CGPDFPageRef page);
// The box into the rectangle: turned by the page's rotation plus rotate (a multiple of 90 degrees), centred,
// scaled down to fit (keeping its proportions when asked) and never up.
CGAffineTransform CGPDFPageGetDrawingTransform(CGPDFPageRef page, CGPDFBox box, CGRect rect, int rotate,
                                               bool preserveAspectRatio);

#ifdef __cplusplus
}
#endif
