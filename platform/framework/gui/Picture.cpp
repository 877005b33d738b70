/*
 * Holds a picture as a native image or as a block of 32-bit pixels, and converts between them on
 * demand. Bitmap is the turning point: it reads the native image into pixels_, and from then on
 * the pixels decide the size and the handle. Graphics and Quartz contexts draw straight into that
 * buffer, while Handle and CopyOSHandle take snapshots of it. These conversions happen inside
 * const methods, which is why the members are mutable.
 */
#include "platform/framework/gui/Picture.h"

#include "platform/corefoundation/Owned.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/gui/Geometry.h"
#include "platform/framework/gui/Native.h"
#include "platform/objc/Send.h"

namespace framework::gui {

namespace {

constexpr int kLargestSide = 32767;
// Cairo's own pixels: premultiplied ARGB words, B G R A in memory here.
constexpr uint32_t kPixelInfo = kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little;

CoreFoundation::Owned<CGColorSpaceRef> deviceRGB() { return CoreFoundation::Owned<CGColorSpaceRef>(CGColorSpaceCreateDeviceRGB()); }

// The native context's share of the pixels, dropped when Quartz lets go of the context.
void dropPixels(void* share, void*) { delete static_cast<std::shared_ptr<void>*>(share); }

}  // namespace

Picture::Picture(objc::Owned image) : image_(std::move(image)) {}

Picture::Picture(int width, int height) : Picture(width, height, 32) {}

Picture::Picture(int width, int height, int) {
    if (width < 1 || width > kLargestSide || height < 1 || height > kLargestSide)
        throw OutOfBoundsException("A picture's width and height lie in 1 to 32767.");
    // The size_t conversion comes first because the product can exceed an int: the largest picture
    // needs 32767 × 32767 × 4 = 4294705156 bytes. Zero bytes are fully transparent pixels.
    pixels_ = std::make_shared<Pixels>(Pixels{width, height, std::vector<uint8_t>(std::size_t(width) * height * 4, 0)});
}

Ref<Picture> Picture::Open(const Ref<FolderItem>& file) {
    if (!file || !file->Exists() || file->Directory()) return nullptr;
    objc::Id allocated = objc::send<objc::Id>(native::cls("NSImage"), "alloc");
    // Only the result of the init call is owned, since an initializer may release the allocated
    // object and answer another one or nil.
    objc::Owned image(objc::send<objc::Id>(allocated, "initWithContentsOfFile:",
                                           native::autoreleasedString(file->NativePath())));
    if (!image.get() || !objc::send<objc::BOOL>(image.get(), "isValid")) return nullptr;
    return New<Picture>(std::move(image));
}

objc::Id Picture::Handle() const {
    if (!pixels_) return image_.get();
    CoreFoundation::Owned<CGImageRef> now(static_cast<CGImageRef>(CopyOSHandle(0)));
    objc::Id allocated = objc::send<objc::Id>(native::cls("NSImage"), "alloc");
    // Each call replaces image_ and so releases the image of the call before; a caller that needs
    // an earlier handle must retain it. The zero size makes NSImage take its size from the pixel
    // image.
    image_ = objc::Owned(objc::send<objc::Id>(allocated, "initWithCGImage:size:", now.get(), Size{0, 0}));
    return image_.get();
}

int Picture::Width() const {
    // Without pixels this is the native size in points, cut to a whole number. It can change once
    // Bitmap has run: a 100-point image whose Quartz image is 200 pixels wide then answers 200.
    return pixels_ ? pixels_->width : int(objc::send<Size>(image_.get(), "size").width);
}

int Picture::Height() const {
    return pixels_ ? pixels_->height : int(objc::send<Size>(image_.get(), "size").height);
}

void* Picture::CopyOSHandle(int32_t type) const {
    if (type != 0) return nullptr;
    Pixels& pixels = Bitmap();
    // CFDataCreate copies the bytes, so later drawing leaves the returned image unchanged. The
    // provider retains the data and the image retains the provider, so the local owners can let go
    // on return.
    CoreFoundation::Owned<CFDataRef> copy(CFDataCreate(nullptr, pixels.bytes.data(), static_cast<CFIndex>(pixels.bytes.size())));
    CoreFoundation::Owned<CGDataProviderRef> provider(CGDataProviderCreateWithCFData(copy.get()));
    auto width = static_cast<size_t>(pixels.width), height = static_cast<size_t>(pixels.height);
    return CGImageCreate(width, height, 8, 32, width * 4, deviceRGB().get(), kPixelInfo, provider.get(), nullptr, true,
                         kCGRenderingIntentDefault);
}

CGContextRef Picture::NewQuartzContext() const {
    Pixels& pixels = Bitmap();
    // The context only borrows the raw bytes, so it gets its own heap-held share of the buffer.
    // That keeps the pixels alive even if the picture is destroyed first; dropPixels deletes the
    // share when the context is freed.
    auto* share = new std::shared_ptr<void>(pixels_);
    CGContextRef context = CGBitmapContextCreateWithData(
        pixels.bytes.data(), static_cast<size_t>(pixels.width), static_cast<size_t>(pixels.height), 8,
        static_cast<size_t>(pixels.width) * 4, deviceRGB().get(), kPixelInfo, &dropPixels, share);
    if (!context) delete share;  // no context, so no call back
    return context;
}

Ref<gui::Graphics> Picture::Graphics() const {
    if (!graphics_) {
        CoreFoundation::Owned<CGContextRef> context(NewQuartzContext());  // reads the pixels first, so the sides are theirs
        graphics_ = New<gui::Graphics>(std::move(context), Width(), Height());
    }
    return graphics_;
}

Picture::Pixels& Picture::Bitmap() const {
    if (!pixels_) {
        // The native size is a fallback, raised to at least 1 per side; ReadNativeImage replaces
        // it when Quartz supplies an image.
        auto pixels = std::make_shared<Pixels>(Pixels{std::max(Width(), 1), std::max(Height(), 1), {}});
        ReadNativeImage(*pixels);
        // Stored only after the read, so an exception on the way leaves the picture on its native
        // image.
        pixels_ = std::move(pixels);
    }
    return *pixels_;
}

// The native image's pixels at its bitmap's size, as Quartz answers them for it; transparent when it has
// none the layer reads.
void Picture::ReadNativeImage(Pixels& into) const {
    auto image = objc::send<CGImageRef>(image_.get(), "CGImageForProposedRect:context:hints:", static_cast<Rect*>(nullptr),
                                        objc::Id{nullptr}, objc::Id{nullptr});  // the native image keeps it
    if (image) {
        into.width = static_cast<int>(CGImageGetWidth(image));
        into.height = static_cast<int>(CGImageGetHeight(image));
    }
    // The buffer gets its final size before the context below takes its address; resizing it later
    // could move the bytes away from under the context.
    into.bytes.assign(std::size_t(into.width) * into.height * 4, 0);
    if (!image) return;
    CoreFoundation::Owned<CGContextRef> context(CGBitmapContextCreate(into.bytes.data(), std::size_t(into.width),
                                                                      std::size_t(into.height), 8,
                                                                      std::size_t(into.width) * 4, deviceRGB().get(), kPixelInfo));
    CGContextDrawImage(context.get(), CGRect{{0, 0}, {CGFloat(into.width), CGFloat(into.height)}}, image);
}

}  // namespace framework::gui
