#pragma once
#include "wrappers/cocoa/text/NSParagraphStyle.h"

namespace Cocoa {

// A native paragraph style that can be changed.
class NSMutableParagraphStyle : public NSParagraphStyle {
public:
    using NSParagraphStyle::NSParagraphStyle;

    using NSParagraphStyle::LineBreakMode;
    // Passed to the platform unchanged, whatever the value.
    virtual void LineBreakMode(int32_t mode);

    // A stored flag for the caller; nothing reads it here.
    bool NoLongerMutable = false;

    framework::String ClassName() const override { return "Cocoa.NSMutableParagraphStyle"; }
};

}  // namespace Cocoa
