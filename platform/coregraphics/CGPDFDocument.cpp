#include <poppler-document.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/coregraphics/Context.h"
#include "platform/coregraphics/DataProvider.h"
#include "platform/coregraphics/PDFDocument.h"

using coregraphics::PDFContents;
using coregraphics::PDFDocument;
using coregraphics::PDFPage;

namespace {

CGPDFDocumentRef documentOf(std::vector<char> bytes) {
    auto contents = std::make_shared<PDFContents>();
    contents->bytes = std::move(bytes);
    if (contents->bytes.empty()) return nullptr;
    contents->facts.reset(poppler::document::load_from_raw_data(contents->bytes.data(), int(contents->bytes.size())));
    if (!contents->facts) return nullptr;
    auto document = coregraphics::make<CGPDFDocumentRef, PDFDocument>(contents);
    contents->document = document;
    coregraphics::stateOf<PDFDocument>(document)->ReadObjects();
    return document;
}

PDFDocument* document(CGPDFDocumentRef reference) { return coregraphics::stateOf<PDFDocument>(reference); }

// The facts of an opened document; nullptr for anything else.
const poppler::document* factsOf(CGPDFDocumentRef reference) {
    PDFDocument* state = document(reference);
    return state ? state->Contents().facts.get() : nullptr;
}

const PDFPage* page(CGPDFPageRef reference) { return coregraphics::stateOf<PDFPage>(reference); }

CGAffineTransform transformOf(const cairo_matrix_t& m) { return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}; }

}  // namespace

extern "C" {

CGPDFDocumentRef CGPDFDocumentCreateWithURL(CFURLRef url) {
    char path[4096];
    if (!url || !CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<uint8_t*>(path), sizeof path)) return nullptr;
    std::ifstream file(path, std::ios::binary);
    return documentOf(std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
}

CGPDFDocumentRef CGPDFDocumentCreateWithProvider(CGDataProviderRef provider) {
    const auto* state = coregraphics::stateOf<coregraphics::DataProvider>(provider);
    if (!state) return nullptr;
    auto bytes = reinterpret_cast<const char*>(CFDataGetBytePtr(state->Data()));
    return documentOf(std::vector<char>(bytes, bytes + CFDataGetLength(state->Data())));
}

size_t CGPDFDocumentGetNumberOfPages(CGPDFDocumentRef document) {
    const poppler::document* facts = factsOf(document);
    return facts && !facts->is_locked() ? size_t(facts->pages()) : 0;
}

CGPDFPageRef CGPDFDocumentGetPage(CGPDFDocumentRef reference, size_t pageNumber) {
    PDFDocument* state = document(reference);
    return state ? state->Page(pageNumber) : nullptr;
}

void CGPDFDocumentGetVersion(CGPDFDocumentRef document, int* majorVersion, int* minorVersion) {
    int major = 0, minor = 0;
    if (const poppler::document* facts = factsOf(document)) facts->get_pdf_version(&major, &minor);
    if (majorVersion) *majorVersion = major;
    if (minorVersion) *minorVersion = minor;
}

bool CGPDFDocumentIsEncrypted(CGPDFDocumentRef document) {
    const poppler::document* facts = factsOf(document);
    return facts && (facts->is_locked() || facts->is_encrypted());  // poppler reads no security of a locked file
}

bool CGPDFDocumentIsUnlocked(CGPDFDocumentRef document) {
    const poppler::document* facts = factsOf(document);
    return facts && !facts->is_locked();
}

// The password opens the document as its user's or its owner's.
bool CGPDFDocumentUnlockWithPassword(CGPDFDocumentRef reference, const char* password) {
    PDFDocument* state = document(reference);
    if (!state || !password) return false;
    PDFContents& contents = state->Contents();
    if (!contents.facts->is_locked()) return true;
    contents.facts->unlock(password, password);
    if (contents.facts->is_locked()) return false;
    contents.password = password;
    state->ReadObjects();
    return !contents.facts->is_locked();
}

bool CGPDFDocumentAllowsPrinting(CGPDFDocumentRef document) {
    const poppler::document* facts = factsOf(document);
    return facts && !facts->is_locked() && facts->has_permission(poppler::perm_print);
}

bool CGPDFDocumentAllowsCopying(CGPDFDocumentRef document) {
    const poppler::document* facts = factsOf(document);
    return facts && !facts->is_locked() && facts->has_permission(poppler::perm_copy);
}

CGPDFDictionaryRef CGPDFDocumentGetCatalog(CGPDFDocumentRef reference) {
    PDFDocument* state = document(reference);
    return state ? &state->Contents().catalog : nullptr;
}

CGPDFDictionaryRef CGPDFDocumentGetInfo(CGPDFDocumentRef reference) {
    PDFDocument* state = document(reference);
    return state ? &state->Contents().info : nullptr;
}

CGPDFArrayRef CGPDFDocumentGetID(CGPDFDocumentRef reference) {
    PDFDocument* state = document(reference);
    return state && !state->Contents().id.items.empty() ? &state->Contents().id : nullptr;
}

CGRect CGPDFPageGetBoxRect(CGPDFPageRef reference, CGPDFBox box) {
    const PDFPage* state = page(reference);
    return state ? state->Box(box) : CGRectNull;
}

CGPDFDocumentRef CGPDFPageGetDocument(CGPDFPageRef reference) {
    const PDFPage* state = page(reference);
    if (!state) return nullptr;
    std::lock_guard lock(state->Contents().documentLock);
    return static_cast<CGPDFDocumentRef>(const_cast<void*>(state->Contents().document));
}

size_t CGPDFPageGetPageNumber(CGPDFPageRef reference) {
    const PDFPage* state = page(reference);
    return state ? state->Number() : 0;
}

int CGPDFPageGetRotationAngle(CGPDFPageRef reference) {
    const PDFPage* state = page(reference);
    return state ? state->Rotation() : 0;
}

CGPDFDictionaryRef CGPDFPageGetDictionary(CGPDFPageRef reference) {
    const PDFPage* state = page(reference);
    return state ? state->Dictionary() : nullptr;
}

CGAffineTransform CGPDFPageGetDrawingTransform(CGPDFPageRef reference, CGPDFBox box, CGRect rect, int rotate,
                                               bool preserveAspectRatio) {
    const PDFPage* state = page(reference);
    if (!state) return CGAffineTransformIdentity;
    CGRect from = state->Box(box);
    int angle = ((state->Rotation() + rotate) % 360 + 360) % 360 / 90 * 90;
    bool across = angle == 90 || angle == 270;
    double width = across ? from.size.height : from.size.width, height = across ? from.size.width : from.size.height;
    double sx = width > 0 ? std::min(1.0, rect.size.width / width) : 1;
    double sy = height > 0 ? std::min(1.0, rect.size.height / height) : 1;
    if (preserveAspectRatio) sx = sy = std::min(sx, sy);
    // Box centre to the origin, turned clockwise, scaled, then to the rectangle's centre.
    cairo_matrix_t result, step;
    cairo_matrix_init_translate(&result, -(from.origin.x + from.size.width / 2), -(from.origin.y + from.size.height / 2));
    cairo_matrix_init_rotate(&step, -angle * M_PI / 180);
    cairo_matrix_multiply(&result, &result, &step);
    cairo_matrix_init_scale(&step, sx, sy);
    cairo_matrix_multiply(&result, &result, &step);
    cairo_matrix_init_translate(&step, rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
    cairo_matrix_multiply(&result, &result, &step);
    return transformOf(result);
}

void CGContextDrawPDFPage(CGContextRef c, CGPDFPageRef reference) {
    coregraphics::Context* context = coregraphics::Context::Of(c);
    const PDFPage* state = page(reference);
    if (!context || !state) return;
    context->Draw([&](cairo_t* cairo) {
        if (context->UseUserSpace(cairo)) state->Draw(cairo);
    });
}

}  // extern "C"
