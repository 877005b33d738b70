#pragma once
#include "platform/coregraphics/CoreGraphics.h"
#include "wrappers/corefoundation/CFType.h"

namespace CoreGraphics {

// A page of a PDF document; its members come with the PDF layer.
class CGPDFPage : public CoreFoundation::CFType {
public:
    CGPDFPage() = default;
    CGPDFPage(CoreFoundation::CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }

    static CFTypeID ClassID();
    framework::String ClassName() const override { return "CoreGraphics.CGPDFPage"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }
};

}  // namespace CoreGraphics
