#pragma once
#include "platform/coregraphics/CoreGraphics.h"
#include "wrappers/corefoundation/CFData.h"
#include "wrappers/corefoundation/CFURL.h"

namespace CoreGraphics {

// A Quartz data provider: the bytes behind an image or a PDF document, from CF data or a URL.
class CGDataProvider : public CoreFoundation::CFType {
public:
    CGDataProvider() = default;
    CGDataProvider(CoreFoundation::CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }
    // A nil argument, or data or a URL that Quartz cannot read, leaves the provider without a reference.
    explicit CGDataProvider(const framework::Ref<CoreFoundation::CFData>& data);
    explicit CGDataProvider(const framework::Ref<CoreFoundation::CFURL>& url);

    // A new copy of the bytes, held by the answer alone; a wrapper of nil when Quartz gives none.
    framework::Ref<CoreFoundation::CFData> CopyData() const;

    static CFTypeID ClassID();
    framework::String ClassName() const override { return "CoreGraphics.CGDataProvider"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }
};

}  // namespace CoreGraphics
