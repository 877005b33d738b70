#pragma once
#include "platform/coregraphics/CoreGraphics.h"
#include "platform/framework/Object.h"
#include "platform/framework/String.h"

namespace CoreGraphics {

// A holder of a PDF array of a document: the pointer is borrowed, never retained or released, and
// valid only while the native document lives.
class CGPDFArray : public framework::Object {
public:
    CGPDFArray() = default;
    explicit CGPDFArray(void* value) : CGPDFArrayRef(value) {}

    virtual void Operator_Convert(void* value) { CGPDFArrayRef = value; }
    framework::String ClassName() const override { return "CoreGraphics.CGPDFArray"; }

private:
    void* CGPDFArrayRef = nullptr;
};

}  // namespace CoreGraphics
