/*
 * Opens PDF data with poppler and serves the C calls that query documents and pages, fit a page
 * into a rectangle and draw it. Both create calls end in documentOf, which gathers the bytes, the
 * poppler document and the objects read from it in one shared PDFContents. A locked document is
 * still returned, but reports no pages and grants no permissions until
 * CGPDFDocumentUnlockWithPassword opens it and has its objects read again.
 */
#include <poppler-document.h>

#include <climits>
#include <cmath>

#include "platform/coregraphics/Context.h"
#include "platform/coregraphics/DataProvider.h"
#include "platform/coregraphics/PDFDocument.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/RegularFile.h"
#include "platform/gnustep/foundation/URLAdditions.h"

using coregraphics::PDFContents;
using coregraphics::PDFDocument;
using coregraphics::PDFPage;
using framework::guarded;

namespace {

// Poppler counts a document's bytes in an int.
constexpr std::size_t kLargestDocument = INT_MAX;

// The bytes move into the contents before poppler loads them, because load_from_raw_data keeps
// pointing at the buffer instead of copying it. The vector must therefore not be changed or freed
// while facts is in use.
CGPDFDocumentRef documentOf(std::vector<uint8_t> bytes) {
    auto contents = std::make_shared<PDFContents>();
    contents->bytes = std::move(bytes);
    // The upper limit keeps the cast to int below from overflowing; empty input is refused before
    // poppler sees it.
    if (contents->bytes.empty() || contents->bytes.size() > kLargestDocument) return nullptr;
    contents->facts.reset(poppler::document::load_from_raw_data(reinterpret_cast<const char*>(contents->bytes.data()),
                                                                int(contents->bytes.size())));
    // A file that needs a password does not end here: poppler returns it as a locked document.
    if (!contents->facts) return nullptr;
    auto document = coregraphics::make<CGPDFDocumentRef, PDFDocument>(contents);
    // A plain back pointer, set without a retain. A counted one would form a cycle, as the
    // document is made with a share of the contents.
    contents->document = document;
    coregraphics::stateOf<PDFDocument>(document)->ReadObjects();
    return document;
}

// A parameter named document hides this function, so the entry points that call it name theirs
// reference.
PDFDocument* document(CGPDFDocumentRef reference) { return coregraphics::stateOf<PDFDocument>(reference); }

// The facts of an opened document; nullptr for anything else.
const poppler::document* factsOf(CGPDFDocumentRef reference) {
    PDFDocument* state = document(reference);
    return state ? state->Contents().facts.get() : nullptr;
}

const PDFPage* page(CGPDFPageRef reference) { return coregraphics::stateOf<PDFPage>(reference); }

// Cairo's fields in the order a, b, c, d, tx, ty. Both libraries compute x as a*x + c*y + tx, so
// the values carry over without transposing.
CGAffineTransform transformOf(const cairo_matrix_t& m) { return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}; }

}  // namespace

extern "C" {

CGPDFDocumentRef CGPDFDocumentCreateWithURL(CFURLRef url) {
    return guarded(nullptr, [&]() -> CGPDFDocumentRef {
        // A null URL becomes an empty path, so one test covers both cases.
        std::string path = url ? gnustep::FilePath(objc::as_id(url)) : "";
        if (path.empty()) return nullptr;
        auto bytes = framework::RegularFile::Read(path, kLargestDocument);
        return bytes ? documentOf(std::move(*bytes)) : nullptr;
    });
}

CGPDFDocumentRef CGPDFDocumentCreateWithProvider(CGDataProviderRef provider) {
    return guarded(nullptr, [&]() -> CGPDFDocumentRef {
        const auto* state = coregraphics::stateOf<coregraphics::DataProvider>(provider);
        if (!state) return nullptr;
        const uint8_t* bytes = CFDataGetBytePtr(state->Data());
        // Copied, so the document does not depend on the provider's data afterwards. Empty data
        // gives an empty vector, which documentOf refuses.
        return documentOf(std::vector<uint8_t>(bytes, bytes + CFDataGetLength(state->Data())));
    });
}

size_t CGPDFDocumentGetNumberOfPages(CGPDFDocumentRef document) {
    return guarded(0, [&]() -> size_t {
        const poppler::document* facts = factsOf(document);
        return facts && !facts->is_locked() ? size_t(facts->pages()) : 0;
    });
}

CGPDFPageRef CGPDFDocumentGetPage(CGPDFDocumentRef reference, size_t pageNumber) {
    return guarded(nullptr, [&]() -> CGPDFPageRef {
        PDFDocument* state = document(reference);
        return state ? state->Page(pageNumber) : nullptr;
    });
}

void CGPDFDocumentGetVersion(CGPDFDocumentRef document, int* majorVersion, int* minorVersion) {
    const auto [major, minor] = guarded(std::pair{0, 0}, [&] {
        const PDFDocument* state = coregraphics::stateOf<PDFDocument>(document);
        return state ? state->Version() : std::pair{0, 0};
    });
    // Either pointer may be null. For an invalid document the ones given are set to 0 and not left
    // untouched.
    if (majorVersion) *majorVersion = major;
    if (minorVersion) *minorVersion = minor;
}

// Stays true after a successful unlock, since the file is still an encrypted one;
// CGPDFDocumentIsUnlocked tells whether it can be read.
bool CGPDFDocumentIsEncrypted(CGPDFDocumentRef document) {
    return guarded(false, [&]() -> bool {
        const poppler::document* facts = factsOf(document);
        return facts && (facts->is_locked() || facts->is_encrypted());  // poppler reads no security of a locked file
    });
}

bool CGPDFDocumentIsUnlocked(CGPDFDocumentRef document) {
    return guarded(false, [&]() -> bool {
        const poppler::document* facts = factsOf(document);
        return facts && !facts->is_locked();
    });
}

// The password opens the document as its user's or its owner's.
bool CGPDFDocumentUnlockWithPassword(CGPDFDocumentRef reference, const char* password) {
    return guarded(false, [&]() -> bool {
        PDFDocument* state = document(reference);
        if (!state || !password) return false;
        PDFContents& contents = state->Contents();
        // A document that is already open accepts any non-null password, and the password is not
        // kept.
        if (!contents.facts->is_locked()) return true;
        // The result of unlock is the new locked state, so true would mean failure. The code asks
        // is_locked instead.
        contents.facts->unlock(password, password);
        if (contents.facts->is_locked()) return false;
        // Kept only once it has opened the document, and before the objects are read again.
        contents.password = password;
        state->ReadObjects();
        return !contents.facts->is_locked();
    });
}

// The locked test comes before the permission, so a locked document answers no whatever its
// permissions say.
bool CGPDFDocumentAllowsPrinting(CGPDFDocumentRef document) {
    return guarded(false, [&]() -> bool {
        const poppler::document* facts = factsOf(document);
        return facts && !facts->is_locked() && facts->has_permission(poppler::perm_print);
    });
}

bool CGPDFDocumentAllowsCopying(CGPDFDocumentRef document) {
    return guarded(false, [&]() -> bool {
        const poppler::document* facts = factsOf(document);
        return facts && !facts->is_locked() && facts->has_permission(poppler::perm_copy);
    });
}

CGPDFDictionaryRef CGPDFDocumentGetCatalog(CGPDFDocumentRef reference) {
    return guarded(nullptr, [&]() -> CGPDFDictionaryRef {
        PDFDocument* state = document(reference);
        // The address of a member of the contents, so any valid document gives a non-null result,
        // even if nothing could be read into the catalog. The info dictionary works the same way.
        return state ? &state->Contents().catalog : nullptr;
    });
}

CGPDFDictionaryRef CGPDFDocumentGetInfo(CGPDFDocumentRef reference) {
    return guarded(nullptr, [&]() -> CGPDFDictionaryRef {
        PDFDocument* state = document(reference);
        return state ? &state->Contents().info : nullptr;
    });
}

CGPDFArrayRef CGPDFDocumentGetID(CGPDFDocumentRef reference) {
    return guarded(nullptr, [&]() -> CGPDFArrayRef {
        PDFDocument* state = document(reference);
        // Unlike the catalog and info, an empty identifier is reported as null.
        return state && !state->Contents().id.items.empty() ? &state->Contents().id : nullptr;
    });
}

CGRect CGPDFPageGetBoxRect(CGPDFPageRef reference, CGPDFBox box) {
    return guarded(CGRectNull, [&]() -> CGRect {
        const PDFPage* state = page(reference);
        return state ? state->Box(box) : CGRectNull;
    });
}

CGPDFDocumentRef CGPDFPageGetDocument(CGPDFPageRef reference) {
    return guarded(nullptr, [&]() -> CGPDFDocumentRef {
        const PDFPage* state = page(reference);
        if (!state) return nullptr;
        // Guards the read of the back pointer only. The lock ends with this call and nothing is
        // retained, so it does not keep the document alive for the caller.
        std::lock_guard lock(state->Contents().documentLock);
        return static_cast<CGPDFDocumentRef>(const_cast<void*>(state->Contents().document));
    });
}

size_t CGPDFPageGetPageNumber(CGPDFPageRef reference) {
    return guarded(0, [&]() -> size_t {
        const PDFPage* state = page(reference);
        // Pages count from 1, so 0 cannot be mistaken for a real page.
        return state ? state->Number() : 0;
    });
}

int CGPDFPageGetRotationAngle(CGPDFPageRef reference) {
    return guarded(0, [&]() -> int {
        const PDFPage* state = page(reference);
        return state ? state->Rotation() : 0;
    });
}

CGPDFDictionaryRef CGPDFPageGetDictionary(CGPDFPageRef reference) {
    return guarded(nullptr, [&]() -> CGPDFDictionaryRef {
        const PDFPage* state = page(reference);
        return state ? state->Dictionary() : nullptr;
    });
}

CGAffineTransform CGPDFPageGetDrawingTransform(CGPDFPageRef reference, CGPDFBox box, CGRect rect, int rotate,
                                               bool preserveAspectRatio) {
    return guarded(CGAffineTransformIdentity, [&]() -> CGAffineTransform {
        const PDFPage* state = page(reference);
        if (!state) return CGAffineTransformIdentity;
        CGRect from = state->Box(box);
        // Brings the sum into 0 to 270 and drops any part of a quarter turn. Rotation 90 with
        // rotate -180 gives -90, then 270; a sum of 100 gives 90. Adding 360 is needed because %
        // keeps the sign of a negative sum.
        int angle = ((state->Rotation() + rotate) % 360 + 360) % 360 / 90 * 90;
        bool across = angle == 90 || angle == 270;
        // The box's size as seen after turning, since the scale is applied after the rotation. A
        // 200 by 100 box at 90 degrees counts as 100 by 200; into a 50 by 50 rectangle that gives
        // sx 0.5 and sy 0.25, or 0.25 for both when proportions are kept. A side of zero keeps
        // scale 1 and avoids a division by zero.
        double width = across ? from.size.height : from.size.width, height = across ? from.size.width : from.size.height;
        double sx = width > 0 ? std::min(1.0, rect.size.width / width) : 1;
        double sy = height > 0 ? std::min(1.0, rect.size.height / height) : 1;
        if (preserveAspectRatio) sx = sy = std::min(sx, sy);
        // Box centre to the origin, turned clockwise, scaled, then to the rectangle's centre.
        cairo_matrix_t result, step;
        cairo_matrix_init_translate(&result, -(from.origin.x + from.size.width / 2), -(from.origin.y + from.size.height / 2));
        cairo_matrix_init_rotate(&step, -angle * M_PI / 180);
        // cairo_matrix_multiply applies its first matrix before its second, so each step is added
        // after the earlier ones; the result may be the same matrix as an operand. In the example
        // above, with box and rectangle both at the origin, the corner (0, 0) goes to (-100, -50),
        // (-50, 100), (-12.5, 25) and finally (12.5, 50).
        cairo_matrix_multiply(&result, &result, &step);
        cairo_matrix_init_scale(&step, sx, sy);
        cairo_matrix_multiply(&result, &result, &step);
        cairo_matrix_init_translate(&step, rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
        cairo_matrix_multiply(&result, &result, &step);
        return transformOf(result);
    });
}

// Takes no box or rectangle. To fit the page, a caller first concatenates the result of
// CGPDFPageGetDrawingTransform to the context.
void CGContextDrawPDFPage(CGContextRef c, CGPDFPageRef reference) {
    guarded([&] {
        coregraphics::Context* context = coregraphics::Context::Of(c);
        const PDFPage* state = page(reference);
        if (!context || !state) return;
        context->Draw([&](cairo_t* cairo) {
            if (context->UseUserSpace(cairo)) state->Draw(cairo);
        });
    });
}

}  // extern "C"
