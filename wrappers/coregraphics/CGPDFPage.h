#pragma once
#include "platform/coregraphics/CoreGraphics.h"
#include "wrappers/coregraphics/CGPDFDictionary.h"
#include "wrappers/coregraphics/CoreGraphics.h"
#include "wrappers/corefoundation/CFType.h"

namespace CoreGraphics {

class CGPDFDocument;

// A page of a PDF document. A wrapper without a page answers each member with its empty value and binds
// nothing.
class CGPDFPage : public CoreFoundation::CFType {
public:
    CGPDFPage() = default;
    CGPDFPage(CoreFoundation::CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }

    virtual CGRect BoxRect(::CGPDFBox box) const;  // CGRectNull without a page
    virtual framework::Ref<CGPDFDictionary> Dictionary() const;
    virtual framework::Ref<CGPDFDocument> Document() const;
    // quarterTurns × 90 degrees are added to the page's rotation; the identity without a page.
    virtual CGAffineTransform DrawingTransform(::CGPDFBox box, CGRect rect, int32_t quarterTurns, bool preserveAspectRatio) const;
    int32_t Number() const;
    int32_t RotationAngleInDegrees() const;

    static CFTypeID ClassID();
    framework::String ClassName() const override { return "CoreGraphics.CGPDFPage"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }

private:
    CGPDFPageRef ref() const { return static_cast<CGPDFPageRef>(const_cast<void*>(Reference())); }
};

}  // namespace CoreGraphics
