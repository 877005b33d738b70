#pragma once
#include "platform/coregraphics/CoreGraphics.h"
#include "platform/framework/Object.h"
#include "platform/framework/String.h"

namespace CoreGraphics {

// A holder of a PDF dictionary of a document: the pointer is borrowed, never retained or released, and
// valid only while the native document lives.
class CGPDFDictionary : public framework::Object {
public:
    CGPDFDictionary() = default;
    explicit CGPDFDictionary(void* value) : CGPDFDictionaryRef(value) {}

    virtual void Operator_Convert(void* value) { CGPDFDictionaryRef = value; }
    framework::String ClassName() const override { return "CoreGraphics.CGPDFDictionary"; }

private:
    void* CGPDFDictionaryRef = nullptr;
};

}  // namespace CoreGraphics
