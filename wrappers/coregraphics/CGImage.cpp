/*
 * Derives Quartz images from other images and carries them to and from pictures and Cocoa images.
 * The deriving constructors check their inputs, then give the newly created native image to
 * Constructor with ownership; an input they turn down leaves the object without a reference, which
 * IsNULL reports. CreateMask and MakePicture draw this image into a context of another kind, and
 * CreateMask then builds its result on the pixels of that drawing.
 */
#include "wrappers/coregraphics/CGImage.h"

#include <cmath>

#include "platform/carbon/HIToolbox.h"
#include "platform/corefoundation/Owned.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/MemoryBlock.h"
#include "platform/framework/Scheduler.h"
#include "wrappers/coregraphics/CGBitmapContext.h"
#include "wrappers/coregraphics/CGContextGraphicsPort.h"
#include "wrappers/coregraphics/QuartzFunction.h"

// The one name supplies both the signature and the string to bind, so the two cannot drift apart.
#define QUARTZ(function) QuartzFunction<decltype(::function)>(#function)

namespace CoreGraphics {

namespace {

bool countsAsNil(const framework::Ref<CGImage>& image) { return !image || image->IsNULL(); }

// Passed unchanged as the options of HICreateTransformedCGImage.
constexpr int32_t kTransformNone = 0, kTransformDisabled = 1, kTransformSelected = 0x4000;

}  // namespace

CGImage::CGImage(const framework::Ref<CGImage>& image) { CopyOf(image); }

void CGImage::CopyOf(const framework::Ref<CGImage>& image) {
    if (!countsAsNil(image)) Constructor(QUARTZ(CGImageCreateCopy)(image->ref()), true);
}

// Quartz compares samples, so an integer image's ranges are the colours' fractions of its largest sample;
// a range per component of the image's space is read, so fewer colour components give no image.
CGImage::CGImage(const framework::Ref<CGImage>& image, const framework::Ref<CGColor>& lowColor,
                 const framework::Ref<CGColor>& highColor) {
    // Only a nil handle is stopped here. An image without a reference is caught later, by CopyOf
    // or by ColorSpace answering nil.
    if (!image) return;
    if (!lowColor || !highColor) {
        CopyOf(image);
        return;
    }
    std::vector<double> low = lowColor->Components(), high = highColor->Components();
    if (low.size() != high.size()) return;
    auto space = image->ColorSpace();
    // Longer colours pass: with four components against a three-component space, eight values are
    // written and Quartz reads the first six.
    if (!space || low.size() < static_cast<std::size_t>(space->ComponentCount())) return;
    // With 8 bits the scale is 2^8 - 1 = 255, so a colour value of 0.2 becomes 51; with 5 bits it
    // is 31. An image that reports no bits keeps the colour values unscaled.
    double scale = image->BitsPerComponent() > 0 ? std::ldexp(1.0, image->BitsPerComponent()) - 1 : 1;
    framework::MemoryBlock ranges(2 * sizeof(CGFloat) * low.size());
    auto* values = reinterpret_cast<CGFloat*>(ranges.Data());
    for (std::size_t i = 0; i < low.size(); ++i) {
        // The bounds are interleaved as Quartz expects them, lowest then highest for each
        // component: lows {0, 0.2} and highs {0.4, 1} at 8 bits give 0, 102, 51, 255.
        values[2 * i] = low[i] * scale;
        values[2 * i + 1] = high[i] * scale;
        framework::YieldToScheduler();
    }
    Constructor(QUARTZ(CGImageCreateWithMaskingColors)(image->ref(), values), true);
}

CGImage::CGImage(const framework::Ref<CGImage>& image, const framework::Ref<CGColorSpace>& space) {
    if (countsAsNil(image)) return;
    if (!space) {
        CopyOf(image);
        return;
    }
    auto spaceRef = static_cast<CGColorSpaceRef>(const_cast<void*>(space->Reference()));
    Constructor(QUARTZ(CGImageCreateCopyWithColorSpace)(image->ref(), spaceRef), true);
}

CGImage::CGImage(const framework::Ref<CGImage>& image, const framework::Ref<CGImage>& mask) {
    if (!image) return;
    if (!mask) {
        CopyOf(image);
        return;
    }
    Constructor(QUARTZ(CGImageCreateWithMask)(image->ref(), mask->ref()), true);
}

framework::Ref<CGColorSpace> CGImage::ColorSpace() const {
    if (IsNULL()) return nullptr;
    // A Core Foundation Get call leaves the reference with its owner. Claiming ownership here
    // would release the image's own colour space once too often.
    return framework::New<CGColorSpace>(QUARTZ(CGImageGetColorSpace)(ref()), false);
}

framework::Ref<CGImage> CGImage::CreateMask() const {
    if (IsNULL()) return nullptr;
    CGBitmapContext grey(Width(), Height(), CGColorSpace::GenericGray(), 32, 8, 0);
    // Drawing into the grey context turns the colours into grey levels. DrawImage takes a wrapper,
    // so a temporary one, without ownership, stands for this image.
    grey.DrawImage(framework::New<CGImage>(ref(), false), CGRectMake(0, 0, Width(), Height()));
    auto levels = grey.CopyImage();
    auto provider = levels ? levels->DataProvider() : nullptr;
    // Failing to get the grey pixels throws, whereas an image without a reference has already
    // answered nil.
    if (!provider) throw framework::NilObjectException("");
    auto providerRef = static_cast<CGDataProviderRef>(const_cast<void*>(provider->Reference()));
    // A mask sample works as inverse alpha, so the grey levels serve as they are: 0 paints fully,
    // 255 not at all, and 64 at about three quarters. The null decode array leaves the samples
    // unmapped, and false turns interpolation off.
    CGImageRef mask = QUARTZ(CGImageMaskCreate)(levels->Width(), levels->Height(), levels->BitsPerComponent(),
                                                levels->BitsPerPixel(), levels->BytesPerRow(), providerRef, nullptr, false);
    return framework::New<CGImage>(mask, true);
}

framework::Ref<CGDataProvider> CGImage::DataProvider() const {
    if (IsNULL()) return nullptr;
    return framework::New<CGDataProvider>(QUARTZ(CGImageGetDataProvider)(ref()), false);
}

int32_t CGImage::GetAlphaInfo() const { return static_cast<int32_t>(QUARTZ(CGImageGetAlphaInfo)(ref())); }

framework::Ref<Cocoa::NSImage> CGImage::MakeNSImage() const {
    // A zero size makes Cocoa take the image's pixel dimensions as the size. The result of
    // allocate and initialize belongs to the caller, so the wrapper below takes ownership.
    objc::Id image = Cocoa::NSObject::InitializeWith(Cocoa::NSObject::Allocate("NSImage"), "initWithCGImage:size:",
                                                     static_cast<const void*>(ref()), Cocoa::NSSize{0, 0});
    return framework::New<Cocoa::NSImage>(image, true);
}

framework::Ref<framework::gui::Picture> CGImage::MakePicture() const {
    framework::Ref<framework::gui::Picture> picture;
    // The first attempt names no depth. If it throws a RuntimeException, the picture is requested
    // again with a depth of 32, and whatever that attempt throws reaches the caller.
    try {
        picture = framework::New<framework::gui::Picture>(Width(), Height());
    } catch (const framework::RuntimeException&) {
    }
    if (!picture) picture = framework::New<framework::gui::Picture>(Width(), Height(), 32);
    CGContextGraphicsPort port(picture->Graphics());
    port.DrawImage(framework::New<CGImage>(ref(), false), CGRectMake(0, 0, picture->Width(), picture->Height()));
    return picture;
}

framework::Ref<CGImage> CGImage::NewCGImage(const framework::Ref<framework::gui::Picture>& p) {
    if (!p) return nullptr;
    // The wrapper takes over the copied handle and releases it when done.
    return framework::New<CGImage>(p->CopyOSHandle(0), true);
}

framework::Ref<CGImage> CGImage::Transform(int32_t transform) const {
    auto create = QuartzFunction<decltype(::HICreateTransformedCGImage)>("HICreateTransformedCGImage");
    CGImageRef result = nullptr;
    // The return value is a status, 0 for success; the image itself arrives through result.
    if (create(ref(), static_cast<OptionBits>(transform), &result) != 0) return nullptr;
    return framework::New<CGImage>(result, true);
}

framework::Ref<CGImage> CGImage::TransformDisabled() const { return Transform(kTransformDisabled); }

framework::Ref<CGImage> CGImage::TransformNone() const { return Transform(kTransformNone); }

framework::Ref<CGImage> CGImage::TransformSelected() const { return Transform(kTransformSelected); }

int32_t CGImage::BitsPerComponent() const {
    return IsNULL() ? 0 : static_cast<int32_t>(QUARTZ(CGImageGetBitsPerComponent)(ref()));
}

int32_t CGImage::BitsPerPixel() const {
    return IsNULL() ? 0 : static_cast<int32_t>(QUARTZ(CGImageGetBitsPerPixel)(ref()));
}

// Rows may be padded, so this can exceed Width × BitsPerPixel / 8, which is 400 for 100 pixels of
// 32 bits. Code that walks the pixels must step from row to row by this value.
int32_t CGImage::BytesPerRow() const {
    return IsNULL() ? 0 : static_cast<int32_t>(QUARTZ(CGImageGetBytesPerRow)(ref()));
}

int32_t CGImage::Height() const { return IsNULL() ? 0 : static_cast<int32_t>(QUARTZ(CGImageGetHeight)(ref())); }

bool CGImage::IsMask() const { return !IsNULL() && QUARTZ(CGImageIsMask)(ref()); }

int32_t CGImage::Width() const { return IsNULL() ? 0 : static_cast<int32_t>(QUARTZ(CGImageGetWidth)(ref())); }

CFTypeID CGImage::ClassID() {
    static const CFTypeID id = ::CGImageGetTypeID();
    return id;
}

}  // namespace CoreGraphics
