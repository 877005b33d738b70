#pragma once
#include <cairo.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/corefoundation/Owned.h"
#include "platform/coregraphics/CoreGraphics.h"
#include "platform/coregraphics/PixelFormat.h"
#include "platform/coregraphics/QuartzObject.h"

namespace coregraphics {

// A Quartz image: rows of samples from a data provider in a described layout, or an image mask of one
// component; derived images add a mask image or masking colour ranges. Images never change, so the pixels
// cairo draws are made once, on first need.
class Image : public QuartzObject {
public:
    static constexpr const char* kTypeName = "CGImage";

    struct Layout {
        std::size_t width, height, bitsPerComponent, bitsPerPixel, bytesPerRow;
        CGBitmapInfo info;
    };

    // The image of that layout; nullptr when the layer cannot read it or the provider holds too few bytes.
    static std::unique_ptr<Image> Make(const Layout& layout, CGColorSpaceRef space, CGDataProviderRef provider,
                                       const CGFloat* decode, bool interpolate, bool isMask);
    // A copy that shares the pixels, with another space, a mask or masking colours where given.
    std::unique_ptr<Image> Derived() const;
    void SetSpace(CGColorSpaceRef space);
    void SetMask(CGImageRef mask);
    void SetMaskingColors(std::vector<CGFloat> ranges) { maskingColors_ = std::move(ranges); }

    const Layout& Geometry() const { return layout_; }
    CGColorSpaceRef Space() const { return space_.get(); }
    CGDataProviderRef Provider() const { return provider_.get(); }
    bool IsMask() const { return isMask_; }
    bool Interpolates() const { return interpolate_; }
    std::size_t ColorComponents() const;

    // What cairo draws: ARGB32 premultiplied, the first row on top, mask and masking colours applied. For an
    // image mask, the coverage it paints with.
    cairo_surface_t* Surface() const;
    // The coverage the image gives as a mask: where an image mask paints (1 − sample), or an image's grey
    // level (white shows).
    cairo_surface_t* Coverage() const;

private:
    Image() = default;
    cairo_surface_t* MakeSurface() const;
    cairo_surface_t* MaskSamples() const;
    void ApplyMaskingColors(cairo_surface_t* pixels) const;
    cairo_surface_t* Masked(cairo_surface_t* pixels) const;

    struct SurfaceDeleter {
        void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    };
    using SurfaceHolder = std::shared_ptr<cairo_surface_t>;

    Layout layout_{};
    CoreFoundation::Owned<CGColorSpaceRef> space_;
    CoreFoundation::Owned<CGDataProviderRef> provider_;
    CoreFoundation::Owned<CGImageRef> mask_;
    std::vector<CGFloat> decode_;
    std::vector<CGFloat> maskingColors_;
    bool interpolate_ = false;
    bool isMask_ = false;
    mutable SurfaceHolder surface_;
    mutable SurfaceHolder coverage_;
};

}  // namespace coregraphics
