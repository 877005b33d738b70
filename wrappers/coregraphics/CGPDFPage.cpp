/*
 * Reads the geometry, number, rotation and dictionary of one PDF page from Quartz.
 * CGPDFDocument::Page makes such wrappers, and Document leads back from the page to its document.
 */
#include "wrappers/coregraphics/CGPDFPage.h"

#include "wrappers/coregraphics/CGPDFDocument.h"
#include "wrappers/coregraphics/QuartzFunction.h"

namespace CoreGraphics {

CGRect CGPDFPage::BoxRect(::CGPDFBox box) const {
    // The null rectangle means no rectangle, unlike one of zero size: a union with it leaves the
    // other rectangle as it was.
    if (IsNULL()) return CGRectNull();
    return QuartzFunction<decltype(::CGPDFPageGetBoxRect)>("CGPDFPageGetBoxRect")(ref(), box);
}

framework::Ref<CGPDFDictionary> CGPDFPage::Dictionary() const {
    if (IsNULL()) return nullptr;
    return framework::New<CGPDFDictionary>(QuartzFunction<decltype(::CGPDFPageGetDictionary)>("CGPDFPageGetDictionary")(ref()));
}

framework::Ref<CGPDFDocument> CGPDFPage::Document() const {
    if (IsNULL()) return nullptr;
    auto get = QuartzFunction<decltype(::CGPDFPageGetDocument)>("CGPDFPageGetDocument");
    // This is a new wrapper over the same native document, not the object that Page was called on.
    return framework::New<CGPDFDocument>(get(ref()), false);
}

CGAffineTransform CGPDFPage::DrawingTransform(::CGPDFBox box, CGRect rect, int32_t quarterTurns, bool preserveAspectRatio) const {
    if (IsNULL()) return CGAffineTransformIdentity();
    auto get = QuartzFunction<decltype(::CGPDFPageGetDrawingTransform)>("CGPDFPageGetDrawingTransform");
    // Quartz takes degrees: 1 turn passes 90, -1 passes -90.
    return get(ref(), box, rect, quarterTurns * 90, preserveAspectRatio);
}

int32_t CGPDFPage::Number() const {
    if (IsNULL()) return 0;
    return int32_t(QuartzFunction<decltype(::CGPDFPageGetPageNumber)>("CGPDFPageGetPageNumber")(ref()));
}

int32_t CGPDFPage::RotationAngleInDegrees() const {
    if (IsNULL()) return 0;
    return QuartzFunction<decltype(::CGPDFPageGetRotationAngle)>("CGPDFPageGetRotationAngle")(ref());
}

CFTypeID CGPDFPage::ClassID() {
    static const CFTypeID id = ::CGPDFPageGetTypeID();
    return id;
}

}  // namespace CoreGraphics
