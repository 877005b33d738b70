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

// A bitmap representation's samples as a Quartz image of the same layout.
CGImageRef imageOfRepresentation(objc::Id rep) {
    auto samples = objc::send<objc::NSInteger>(rep, "samplesPerPixel");
    auto bitsPerSample = objc::send<objc::NSInteger>(rep, "bitsPerSample");
    bool alpha = objc::send<objc::BOOL>(rep, "hasAlpha");
    if (objc::send<objc::BOOL>(rep, "isPlanar") || bitsPerSample != 8 || samples < 1 || samples > 4) return nullptr;
    auto format = objc::send<objc::NSUInteger>(rep, "bitmapFormat");  // 1: alpha first, 2: not premultiplied
    uint32_t info = kCGImageAlphaNone;
    if (alpha) info = (format & 1) ? ((format & 2) ? kCGImageAlphaFirst : kCGImageAlphaPremultipliedFirst)
                                   : ((format & 2) ? kCGImageAlphaLast : kCGImageAlphaPremultipliedLast);
    auto width = static_cast<size_t>(objc::send<objc::NSInteger>(rep, "pixelsWide"));
    auto height = static_cast<size_t>(objc::send<objc::NSInteger>(rep, "pixelsHigh"));
    auto bytesPerRow = static_cast<size_t>(objc::send<objc::NSInteger>(rep, "bytesPerRow"));
    auto bytes = objc::send<const uint8_t*>(rep, "bitmapData");
    if (!bytes || width == 0 || height == 0) return nullptr;
    CoreFoundation::Owned<CFDataRef> data(CFDataCreate(nullptr, bytes, static_cast<CFIndex>(bytesPerRow * height)));
    CoreFoundation::Owned<CGDataProviderRef> provider(CGDataProviderCreateWithCFData(data.get()));
    const char* spaceName = samples - (alpha ? 1 : 0) == 1 ? "kCGColorSpaceGenericGray" : "kCGColorSpaceGenericRGB";
    CoreFoundation::Owned<CFStringRef> name(CFStringCreateWithCString(nullptr, spaceName, kCFStringEncodingUTF8));
    CoreFoundation::Owned<CGColorSpaceRef> space(CGColorSpaceCreateWithName(name.get()));
    return CGImageCreate(width, height, 8, static_cast<size_t>(objc::send<objc::NSInteger>(rep, "bitsPerPixel")), bytesPerRow,
                         space.get(), info, provider.get(), nullptr, true, kCGRenderingIntentDefault);
}

}  // namespace

Picture::Picture(objc::Owned image) : image_(std::move(image)) {}

Picture::Picture(int width, int height) : Picture(width, height, 32) {}

Picture::Picture(int width, int height, int) {
    if (width < 1 || width > kLargestSide || height < 1 || height > kLargestSide)
        throw OutOfBoundsException("A picture's width and height lie in 1 to 32767.");
    pixels_ = std::make_shared<Pixels>(Pixels{width, height, std::vector<uint8_t>(std::size_t(width) * height * 4, 0)});
}

Ref<Picture> Picture::Open(const Ref<FolderItem>& file) {
    if (!file || !file->Exists() || file->Directory()) return nullptr;
    objc::Id allocated = objc::send<objc::Id>(native::cls("NSImage"), "alloc");
    objc::Owned image(objc::send<objc::Id>(allocated, "initWithContentsOfFile:",
                                           native::autoreleasedString(file->NativePath())));
    if (!image.get() || !objc::send<objc::BOOL>(image.get(), "isValid")) return nullptr;
    return New<Picture>(std::move(image));
}

objc::Id Picture::Handle() const {
    if (!pixels_) return image_.get();
    CoreFoundation::Owned<CGImageRef> now(static_cast<CGImageRef>(CopyOSHandle(0)));
    objc::Id allocated = objc::send<objc::Id>(native::cls("NSImage"), "alloc");
    image_ = objc::Owned(objc::send<objc::Id>(allocated, "initWithCGImage:size:", now.get(), Size{0, 0}));
    return image_.get();
}

int Picture::Width() const {
    return pixels_ ? pixels_->width : int(objc::send<Size>(image_.get(), "size").width);
}

int Picture::Height() const {
    return pixels_ ? pixels_->height : int(objc::send<Size>(image_.get(), "size").height);
}

void* Picture::CopyOSHandle(int32_t type) const {
    if (type != 0) return nullptr;
    Pixels& pixels = Bitmap();
    CoreFoundation::Owned<CFDataRef> copy(CFDataCreate(nullptr, pixels.bytes.data(), static_cast<CFIndex>(pixels.bytes.size())));
    CoreFoundation::Owned<CGDataProviderRef> provider(CGDataProviderCreateWithCFData(copy.get()));
    auto width = static_cast<size_t>(pixels.width), height = static_cast<size_t>(pixels.height);
    return CGImageCreate(width, height, 8, 32, width * 4, deviceRGB().get(), kPixelInfo, provider.get(), nullptr, true,
                         kCGRenderingIntentDefault);
}

CGContextRef Picture::NewQuartzContext() const {
    Pixels& pixels = Bitmap();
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
        auto pixels = std::make_shared<Pixels>(Pixels{std::max(Width(), 1), std::max(Height(), 1), {}});
        ReadNativeImage(*pixels);
        pixels_ = std::move(pixels);
    }
    return *pixels_;
}

// The native image's first bitmap drawn into the pixels, at its size in pixels; transparent when it has none
// the layer reads.
void Picture::ReadNativeImage(Pixels& into) const {
    objc::Id tiff = objc::send<objc::Id>(image_.get(), "TIFFRepresentation");
    objc::Id rep = tiff ? objc::send<objc::Id>(native::cls("NSBitmapImageRep"), "imageRepWithData:", tiff) : nullptr;
    CoreFoundation::Owned<CGImageRef> image(rep ? imageOfRepresentation(rep) : nullptr);
    if (image.get()) {
        into.width = static_cast<int>(CGImageGetWidth(image.get()));
        into.height = static_cast<int>(CGImageGetHeight(image.get()));
    }
    into.bytes.assign(std::size_t(into.width) * into.height * 4, 0);
    if (!image.get()) return;
    CoreFoundation::Owned<CGContextRef> context(CGBitmapContextCreate(into.bytes.data(), std::size_t(into.width),
                                                                      std::size_t(into.height), 8,
                                                                      std::size_t(into.width) * 4, deviceRGB().get(), kPixelInfo));
    CGContextDrawImage(context.get(), CGRect{{0, 0}, {CGFloat(into.width), CGFloat(into.height)}}, image.get());
}

}  // namespace framework::gui
