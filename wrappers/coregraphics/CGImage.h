#pragma once
#include "platform/framework/gui/Picture.h"
#include "wrappers/cocoa/graphics/NSImage.h"
#include "wrappers/coregraphics/CGColor.h"
#include "wrappers/coregraphics/CGColorSpace.h"
#include "wrappers/coregraphics/CGDataProvider.h"

namespace CoreGraphics {

// A Quartz image: its geometry and pixel format, images derived from it (copies, masked images, an image mask
// of its grey levels, the control renderings), and its passage to and from pictures and Cocoa images. An image
// counts as nil when it holds no reference; then the properties answer 0 and the derivations nil.
class CGImage : public CoreFoundation::CFType {
public:
    CGImage() = default;
    CGImage(CoreFoundation::CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }
    // A copy; no reference for an image that counts as nil.
    explicit CGImage(const framework::Ref<CGImage>& image);
    // The image with its pixels inside the colours' range left out, the colours' 0-1 values taken to the
    // image's samples. A nil colour gives a plain copy; colours of different component counts, or fewer
    // than the image's components, give no reference.
    CGImage(const framework::Ref<CGImage>& image, const framework::Ref<CGColor>& lowColor,
            const framework::Ref<CGColor>& highColor);
    // The image in another space of the same components; a nil space gives a plain copy.
    CGImage(const framework::Ref<CGImage>& image, const framework::Ref<CGColorSpace>& space);
    // The image shown through the mask; a nil mask gives a plain copy.
    CGImage(const framework::Ref<CGImage>& image, const framework::Ref<CGImage>& mask);

    framework::Ref<CGColorSpace> ColorSpace() const;
    // An image mask that paints where the image is dark; nil for an image that counts as nil.
    framework::Ref<CGImage> CreateMask() const;
    framework::Ref<CGDataProvider> DataProvider() const;
    int32_t GetAlphaInfo() const;
    framework::Ref<Cocoa::NSImage> MakeNSImage() const;
    // A picture of the image's size with the image drawn over it; OutOfBoundsException for an empty image.
    framework::Ref<framework::gui::Picture> MakePicture() const;
    // The picture's pixels as they are now; nil for a nil picture.
    static framework::Ref<CGImage> NewCGImage(const framework::Ref<framework::gui::Picture>& p);
    framework::Ref<CGImage> TransformDisabled() const;
    framework::Ref<CGImage> TransformNone() const;
    framework::Ref<CGImage> TransformSelected() const;

    int32_t BitsPerComponent() const;
    int32_t BitsPerPixel() const;
    int32_t BytesPerRow() const;
    int32_t Height() const;
    bool IsMask() const;
    int32_t Width() const;

    static CFTypeID ClassID();
    framework::String ClassName() const override { return "CoreGraphics.CGImage"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }

private:
    CGImageRef ref() const { return static_cast<CGImageRef>(const_cast<void*>(Reference())); }
    // The HIToolbox rendering of that transform code; nil when HIToolbox reports an error.
    framework::Ref<CGImage> Transform(int32_t transform) const;
    void CopyOf(const framework::Ref<CGImage>& image);
};

}  // namespace CoreGraphics
