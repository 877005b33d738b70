/*
 * Wraps AppKit's bitmap image representation: it builds one from planes, images, a focused view or
 * encoded data, reads and writes its pixels, and encodes it again. Constructors allocate and
 * initialize a native object and hand the owned result to the base class, while class-side
 * creators and converted results are wrapped with a reference of their own. Instance calls go to
 * the wrapped object and class queries go to the cached bitmap class. Pixel access shares a cached
 * byte count per native object, which sizes the blocks it reads into and checks the blocks it
 * writes from. Calls that need a newer system test its version first.
 */
#include "wrappers/cocoa/graphics/NSBitmapImageRep.h"

#include <algorithm>
#include <cstring>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/Scheduler.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/graphics/CIImage.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/graphics/NSColor.h"
#include "wrappers/cocoa/graphics/NSColorspace.h"
#include "wrappers/cocoa/services/NSPasteboard.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/Frameworks.h"
#include "wrappers/core/SystemVersion.h"
#include "wrappers/coregraphics/CGImage.h"

namespace Cocoa {

using framework::MemoryBlock;
using framework::Ref;
using framework::String;
using objc::Id;

namespace {

// The native plane calls work on an array of five pointers, so this sizes both the array given at
// construction and the one filled by BitmapDataPlanes.
constexpr std::size_t kPlaneSlots = 5;

// The five plane pointers the native side reads: a shorter block is NULL-padded, and five NULLs become
// no array at all, which the platform takes as "allocate your own".
struct PlaneArray {
    // Picks the pointer to send. With 8-byte pointers the array takes 40 bytes: a block of 8 bytes
    // holding one plane fills slot 0, leaves slots 1 to 4 NULL and sends the local copy; a block
    // of 40 bytes or more is sent directly. The slots are zeroed by their initializer before this
    // body runs, which is what provides the padding.
    explicit PlaneArray(MemoryBlock& block) {
        // The smaller of the two sizes bounds the copy, so neither a short block is read past its
        // end nor a long one written past the slots.
        std::memcpy(slots, block.Data(), std::min(block.Size(), sizeof slots));
        bool allNull = std::all_of(std::begin(slots), std::end(slots), [](void* slot) { return slot == nullptr; });
        // The result may point into this object's own slots or into the block, so both must
        // outlive the native call, and a copied PlaneArray would still point at the original's
        // slots.
        native = allNull ? nullptr : block.Size() >= sizeof slots ? reinterpret_cast<void**>(block.Data()) : slots;
    }
    void* slots[kPlaneSlots] = {};
    void** native = nullptr;
};

}  // namespace

objc::ClassRef NSBitmapImageRep::ClassRef() {
    // The class is looked up on the first call and kept; a function-local static is initialized
    // once even when threads race to it.
    static const objc::ClassRef cls = NSClassFromString("NSBitmapImageRep");
    return cls;
}

// Construction: alloc and init, the wrapper taking over the reference they give.

void NSBitmapImageRep::InitWith(const char* selector, Id argument) {
    // An initializer may answer a different object from the one allocated, so its result, not the
    // allocated one, goes to Constructor; true hands over the reference.
    Constructor(InitializeWith(Allocate("NSBitmapImageRep"), selector, argument), true);
}

NSBitmapImageRep::NSBitmapImageRep() {
    Constructor(InitializeWith(Allocate("NSBitmapImageRep"), "initForIncrementalLoad"), true);
}

// Shared body of the two plane constructors. A null bitmapFormat chooses the message without that
// argument, so selector and pointer must agree: the selector with bitmapFormat: takes eleven
// arguments, the other ten. A mismatch would shift the row and pixel sizes into the wrong places.
void NSBitmapImageRep::InitWithPlanes(const char* selector, const Ref<MemoryBlock>& planes, int32_t pixelsWide,
                                      int32_t pixelsHigh, int32_t bitsPerSample, int32_t samplesPerPixel,
                                      bool hasAlpha, bool isPlanar, const String& colorSpaceName,
                                      const uint32_t* bitmapFormat, int32_t bytesPerRow, int32_t bitsPerPixel) {
    // Tested before the block is dereferenced and before a native object is allocated, so a nil
    // block leaves nothing to release.
    if (!planes) throw framework::NilObjectException("");
    // A named local, because the initializer may read its slots; the color space name below is
    // likewise held until the call is over.
    PlaneArray array(*planes);
    objc::Owned space = objc::toNSString(colorSpaceName);
    Id allocated = Allocate("NSBitmapImageRep");
    using objc::NSInteger;
    // The 32-bit values are widened explicitly, since the native parameters are pointer-sized
    // integers and the argument types determine how the message is passed.
    Id rep = bitmapFormat
                 ? InitializeWith(allocated, selector, array.native, NSInteger{pixelsWide}, NSInteger{pixelsHigh},
                                  NSInteger{bitsPerSample}, NSInteger{samplesPerPixel}, ToBOOL(hasAlpha),
                                  ToBOOL(isPlanar), space.get(), objc::NSUInteger{*bitmapFormat},
                                  NSInteger{bytesPerRow}, NSInteger{bitsPerPixel})
                 : InitializeWith(allocated, selector, array.native, NSInteger{pixelsWide}, NSInteger{pixelsHigh},
                                  NSInteger{bitsPerSample}, NSInteger{samplesPerPixel}, ToBOOL(hasAlpha),
                                  ToBOOL(isPlanar), space.get(), NSInteger{bytesPerRow}, NSInteger{bitsPerPixel});
    Constructor(rep, true);
}

NSBitmapImageRep::NSBitmapImageRep(const Ref<MemoryBlock>& planes, int32_t pixelsWide, int32_t pixelsHigh,
                                   int32_t bitsPerSample, int32_t samplesPerPixel, bool hasAlpha, bool isPlanar,
                                   const String& colorSpaceName, int32_t bytesPerRow, int32_t bitsPerPixel) {
    // The null pointer for the format goes with this selector, which has no bitmapFormat: part.
    InitWithPlanes("initWithBitmapDataPlanes:pixelsWide:pixelsHigh:bitsPerSample:samplesPerPixel:hasAlpha:isPlanar:"
                   "colorSpaceName:bytesPerRow:bitsPerPixel:",
                   planes, pixelsWide, pixelsHigh, bitsPerSample, samplesPerPixel, hasAlpha, isPlanar, colorSpaceName,
                   nullptr, bytesPerRow, bitsPerPixel);
}

NSBitmapImageRep::NSBitmapImageRep(const Ref<MemoryBlock>& planes, int32_t pixelsWide, int32_t pixelsHigh,
                                   int32_t bitsPerSample, int32_t samplesPerPixel, bool hasAlpha, bool isPlanar,
                                   const String& colorSpaceName, uint32_t bitmapFormat, int32_t bytesPerRow,
                                   int32_t bitsPerPixel) {
    // The address of the parameter marks the format as present, even when its value is 0; it stays
    // valid because it is read during this call.
    InitWithPlanes("initWithBitmapDataPlanes:pixelsWide:pixelsHigh:bitsPerSample:samplesPerPixel:hasAlpha:isPlanar:"
                   "colorSpaceName:bitmapFormat:bytesPerRow:bitsPerPixel:",
                   planes, pixelsWide, pixelsHigh, bitsPerSample, samplesPerPixel, hasAlpha, isPlanar, colorSpaceName,
                   &bitmapFormat, bytesPerRow, bitsPerPixel);
}

NSBitmapImageRep::NSBitmapImageRep(const Ref<CoreGraphics::CGImage>& image) {
    // On an older system the constructor ends here, before Constructor is called, so no native
    // representation is created.
    if (!SystemVersion::IsAtLeast10_5()) return;
    // The cast removes const merely to fit the argument type; a nil image is sent as nil.
    InitWith("initWithCGImage:", image ? static_cast<Id>(const_cast<void*>(image->Reference())) : nullptr);
}

NSBitmapImageRep::NSBitmapImageRep(const Ref<CIImage>& image) {
    // The same version rule as for a CGImage: below 10.5 nothing is allocated or sent.
    if (!SystemVersion::IsAtLeast10_5()) return;
    InitWith("initWithCIImage:", NativeOf(image.get()));
}

NSBitmapImageRep::NSBitmapImageRep(NSRect focusedViewRect) {
    Constructor(InitializeWith(Allocate("NSBitmapImageRep"), "initWithFocusedViewRect:", focusedViewRect), true);
}

NSBitmapImageRep::NSBitmapImageRep(const Ref<NSData>& data) { InitWith("initWithData:", NativeOf(data.get())); }

// Class-side creation.

Ref<NSBitmapImageRep> NSBitmapImageRep::CreateWithData(const Ref<NSData>& data) {
    // CreateWith receives the class explicitly, so the message goes to the bitmap class and the
    // answer is wrapped as a bitmap representation.
    return CreateWith<NSBitmapImageRep>(ClassRef(), "imageRepWithData:", NativeOf(data.get()));
}

Ref<NSBitmapImageRep> NSBitmapImageRep::CreateWithFile(const Ref<framework::FolderItem>& file) {
    // A nil file answers nil before its path is asked for.
    if (!file) return nullptr;
    // The path object is a temporary that lives until the end of this full expression, which
    // covers the send; storing its get() result for later use would leave it dangling.
    return CreateWith<NSBitmapImageRep>(ClassRef(), "imageRepWithContentsOfFile:", PathOf(file).get());
}

Ref<NSBitmapImageRep> NSBitmapImageRep::CreateWithPasteboard(const Ref<NSPasteboard>& pasteboard) {
    return CreateWith<NSBitmapImageRep>(ClassRef(), "imageRepWithPasteboard:", NativeOf(pasteboard.get()));
}

Ref<NSBitmapImageRep> NSBitmapImageRep::CreateWithURL(const Ref<NSURL>& url) {
    return CreateWith<NSBitmapImageRep>(ClassRef(), "imageRepWithContentsOfURL:", NativeOf(url.get()));
}

std::vector<Ref<NSBitmapImageRep>> NSBitmapImageRep::CreatesWithData(const Ref<NSData>& data) {
    return CreatesWith<NSBitmapImageRep>(ClassRef(), "imageRepsWithData:", NativeOf(data.get()));
}

std::vector<Ref<NSBitmapImageRep>> NSBitmapImageRep::CreatesWithFile(const Ref<framework::FolderItem>& file) {
    // The plural form answers an empty list for a nil file, where the single form answers nil.
    if (!file) return {};
    return CreatesWith<NSBitmapImageRep>(ClassRef(), "imageRepsWithContentsOfFile:", PathOf(file).get());
}

std::vector<Ref<NSBitmapImageRep>> NSBitmapImageRep::CreatesWithPasteboard(const Ref<NSPasteboard>& pasteboard) {
    return CreatesWith<NSBitmapImageRep>(ClassRef(), "imageRepsWithPasteboard:", NativeOf(pasteboard.get()));
}

std::vector<Ref<NSBitmapImageRep>> NSBitmapImageRep::CreatesWithURL(const Ref<NSURL>& url) {
    return CreatesWith<NSBitmapImageRep>(ClassRef(), "imageRepsWithContentsOfURL:", NativeOf(url.get()));
}

// Format queries and the registry, asked of the bitmap class.

bool NSBitmapImageRep::CanInitWithData(const Ref<NSData>& data) { return NSImageRep::CanInitWithData(ClassRef(), data); }

bool NSBitmapImageRep::CanInitWithPasteboard(const Ref<NSPasteboard>& pasteboard) {
    // The base class's function does the work; naming this class as the receiver makes the answer
    // concern bitmaps rather than image representations in general.
    return NSImageRep::CanInitWithPasteboard(ClassRef(), pasteboard);
}

objc::ClassRef NSBitmapImageRep::ClassForData(const Ref<NSData>& data) {
    return NSImageRep::ClassForData(ClassRef(), data);
}

objc::ClassRef NSBitmapImageRep::ClassForFileType(const String& type) {
    // The three lookups by type name differ in selector alone: this one takes a file type, the
    // next a pasteboard type and the last a general type.
    return ClassFor(ClassRef(), "imageRepClassForFileType:", type);
}

objc::ClassRef NSBitmapImageRep::ClassForPasteboardType(const String& type) {
    return ClassFor(ClassRef(), "imageRepClassForPasteboardType:", type);
}

objc::ClassRef NSBitmapImageRep::ClassForType(const String& type) {
    return ClassFor(ClassRef(), "imageRepClassForType:", type);
}

// The plain lists and the unfiltered ones below go through the same helper. In AppKit the
// unfiltered lists leave out types that are readable only through filter services.
std::vector<String> NSBitmapImageRep::ImageFileTypes() { return TypeList(ClassRef(), "imageFileTypes"); }
std::vector<String> NSBitmapImageRep::ImagePasteboardTypes() { return TypeList(ClassRef(), "imagePasteboardTypes"); }
std::vector<String> NSBitmapImageRep::ImageTypes() { return TypeList(ClassRef(), "imageTypes"); }
std::vector<String> NSBitmapImageRep::ImageUnfilteredFileTypes() {
    return TypeList(ClassRef(), "imageUnfilteredFileTypes");
}
std::vector<String> NSBitmapImageRep::ImageUnfilteredPasteboardTypes() {
    return TypeList(ClassRef(), "imageUnfilteredPasteboardTypes");
}
std::vector<String> NSBitmapImageRep::ImageUnfilteredTypes() { return TypeList(ClassRef(), "imageUnfilteredTypes"); }

std::vector<objc::ClassRef> NSBitmapImageRep::RegisteredImageRepClasses() { return RegisteredClasses(ClassRef()); }

void NSBitmapImageRep::RegisterImageRepClass(objc::ClassRef representationClass) {
    // Registering and unregistering share one helper and differ in the selector; the class passed
    // in is the argument, while the bitmap class is the receiver.
    Register(ClassRef(), "registerImageRepClass:", representationClass);
}

void NSBitmapImageRep::UnregisterImageRepClass(objc::ClassRef representationClass) {
    Register(ClassRef(), "unregisterImageRepClass:", representationClass);
}

// Layout: sizes and counts are NSIntegers natively.

uint32_t NSBitmapImageRep::BitmapFormat() const {
    // The native value is as wide as a pointer, so it is received at full width and then cut to 32
    // bits; the signed counts below are handled the same way.
    return static_cast<uint32_t>(objc::send<objc::NSUInteger>(Operator_Convert(), "bitmapFormat"));
}
int32_t NSBitmapImageRep::BitsPerPixel() const {
    return static_cast<int32_t>(objc::send<objc::NSInteger>(Operator_Convert(), "bitsPerPixel"));
}
int32_t NSBitmapImageRep::BytesPerPlane() const {
    return static_cast<int32_t>(objc::send<objc::NSInteger>(Operator_Convert(), "bytesPerPlane"));
}
int32_t NSBitmapImageRep::BytesPerRow() const {
    return static_cast<int32_t>(objc::send<objc::NSInteger>(Operator_Convert(), "bytesPerRow"));
}
Ref<NSColorspace> NSBitmapImageRep::ColorSpace() const {
    // The selector exists from 10.6 on; sending it on an older system would raise, so nil is
    // answered instead.
    if (!SystemVersion::IsAtLeast10_6()) return nullptr;
    return WrapUnowned<NSColorspace>(objc::send<Id>(Operator_Convert(), "colorSpace"));
}
bool NSBitmapImageRep::IsPlanar() const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "isPlanar")); }
int32_t NSBitmapImageRep::NumberOfPlanes() const {
    return static_cast<int32_t>(objc::send<objc::NSInteger>(Operator_Convert(), "numberOfPlanes"));
}
int32_t NSBitmapImageRep::SamplesPerPixel() const {
    return static_cast<int32_t>(objc::send<objc::NSInteger>(Operator_Convert(), "samplesPerPixel"));
}

// Pixels.

Ref<MemoryBlock> NSBitmapImageRep::BitmapData() {
    // The block is laid over the native memory rather than filled with a copy, so writes through
    // it change the image.
    auto* data = objc::send<unsigned char*>(Operator_Convert(), "bitmapData");
    // A negative count is raised to 0 before the cast, as -1 would otherwise become the largest
    // std::size_t. For 50 rows of 400 bytes the block covers 20000 bytes.
    return MemoryBlock::Over(data, static_cast<std::size_t>(std::max(BytesPerPlane(), 0)));
}

Ref<MemoryBlock> NSBitmapImageRep::BitmapDataPlanes() {
    // The native call fills in up to five pointers, so the array must have all five slots; those
    // not filled stay NULL.
    unsigned char* planes[kPlaneSlots] = {};
    objc::send<void>(Operator_Convert(), "getBitmapDataPlanes:", planes);
    // Covers the first plane alone. In a planar bitmap the samples of the other planes lie outside
    // this block.
    return MemoryBlock::Over(planes[0], static_cast<std::size_t>(std::max(BytesPerPlane(), 0)));
}

// Gives the size that GetPixel allocates and SetPixel requires. With four samples per pixel and an
// 8-byte NSUInteger that is 32 bytes, whatever the bitmap's own bits per sample.
std::size_t NSBitmapImageRep::PixelBytes() {
    // The count is asked again when the wrapper holds a different native object. The second test
    // keeps a null object from matching the initial null key and passing off the starting 0 as a
    // cached answer.
    if (pixelBytesOf_ != Operator_Convert() || !pixelBytesOf_) {
        // The native calls read and write one NSUInteger per sample.
        pixelBytes_ = static_cast<std::size_t>(std::max(SamplesPerPixel(), 0)) * sizeof(objc::NSUInteger);
        // The key is set after the count has been obtained, so if the query throws, the new object
        // is not recorded with an old size.
        pixelBytesOf_ = Operator_Convert();
    }
    return pixelBytes_;
}

Ref<MemoryBlock> NSBitmapImageRep::GetPixel(int32_t x, int32_t y) {
    // The native call writes one integer per sample with no length argument, so the block must
    // already have the full size.
    auto pixel = framework::New<MemoryBlock>(PixelBytes());
    objc::send<void>(Operator_Convert(), "getPixel:atX:y:", pixel->Data(), objc::NSInteger{x}, objc::NSInteger{y});
    return pixel;
}

void NSBitmapImageRep::SetPixel(const Ref<MemoryBlock>& pixel, int32_t x, int32_t y) {
    if (!pixel) return;
    // The native side learns no length and would read past a short block. With four samples of 8
    // bytes, 24 bytes raise the exception and 32 pass; a longer block is accepted and its extra
    // bytes are not needed.
    if (pixel->Size() < PixelBytes())
        throw framework::OutOfBoundsException("The pixel block holds fewer samples than a pixel has");
    objc::send<void>(Operator_Convert(), "setPixel:atX:y:", pixel->Data(), objc::NSInteger{x}, objc::NSInteger{y});
}

Ref<NSColor> NSBitmapImageRep::GetColor(int32_t x, int32_t y) {
    // The color answered is not owned by the caller, so the wrapper takes its own reference.
    return WrapUnowned<NSColor>(
        objc::send<Id>(Operator_Convert(), "colorAtX:y:", objc::NSInteger{x}, objc::NSInteger{y}));
}

void NSBitmapImageRep::SetColor(const Ref<NSColor>& color, int32_t x, int32_t y) {
    objc::send<void>(Operator_Convert(), "setColor:atX:y:", NativeOf(color.get()), objc::NSInteger{x},
                     objc::NSInteger{y});
}

void NSBitmapImageRep::ColorizeByMappingGray(float midPoint, const Ref<NSColor>& midPointColor,
                                             const Ref<NSColor>& shadowColor, const Ref<NSColor>& lightColor) {
    // The order of the colors matters: midpoint, then shadow for black, then light for white. The
    // midpoint is widened from float because the native parameter is a CGFloat.
    objc::send<void>(Operator_Convert(), "colorizeByMappingGray:toColor:blackMapping:whiteMapping:",
                     static_cast<objc::CGFloat>(midPoint), NativeOf(midPointColor.get()), NativeOf(shadowColor.get()),
                     NativeOf(lightColor.get()));
}

Ref<CoreGraphics::CGImage> NSBitmapImageRep::CGImageValue() {
    if (!SystemVersion::IsAtLeast10_5()) return nullptr;
    // The representation owns the image: the wrapper takes a reference of its own.
    void* image = objc::send<void*>(Operator_Convert(), "CGImage");
    // The false argument says that the reference is not being handed over; passing true would make
    // the wrapper release one that it never took.
    return image ? framework::New<CoreGraphics::CGImage>(image, false) : nullptr;
}

Ref<NSBitmapImageRep> NSBitmapImageRep::ConvertToColorSpace(const Ref<NSColorspace>& space,
                                                            NSGraphicsContext::NSColorRenderingIntent renderingIntent) {
    // The answer is another representation in its own wrapper.
    return WrapUnowned<NSBitmapImageRep>(
        objc::send<Id>(Operator_Convert(), "bitmapImageRepByConvertingToColorSpace:renderingIntent:",
                       NativeOf(space.get()), objc::NSInteger{renderingIntent}));
}

Ref<NSBitmapImageRep> NSBitmapImageRep::RetagToColorSpace(const Ref<NSColorspace>& space) {
    // Retagging keeps the sample values and changes the space they are read in, whereas converting
    // above recomputes the samples. It needs 10.6, and below that nil is answered.
    if (!SystemVersion::IsAtLeast10_6()) return nullptr;
    return WrapUnowned<NSBitmapImageRep>(
        objc::send<Id>(Operator_Convert(), "bitmapImageRepByRetaggingWithColorSpace:", NativeOf(space.get())));
}

NSBitmapImageRep::NSImageRepLoadStatus NSBitmapImageRep::IncrementalLoad(const Ref<NSData>& data, bool complete) {
    // The enumeration has a fixed 32-bit signed type, so an answer that matches none of the named
    // negative states still passes through the cast as a plain number.
    return static_cast<NSImageRepLoadStatus>(objc::send<objc::NSInteger>(
        Operator_Convert(), "incrementalLoadFromData:complete:", NativeOf(data.get()), ToBOOL(complete)));
}

// Compression: the platform's compression is a 4-byte enumeration and its factor a float.

bool NSBitmapImageRep::CanBeCompressed(NSTIFFCompression compression) {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "canBeCompressedUsing:", compression));
}

void NSBitmapImageRep::GetCompression(NSTIFFCompression& compression, float& factor) {
    // The locals start from the caller's values, so whatever the native call leaves unwritten goes
    // back unchanged. They also give it plain storage to write to, away from the caller's
    // enumeration.
    uint32_t nativeCompression = compression;
    float nativeFactor = factor;
    objc::send<void>(Operator_Convert(), "getCompression:factor:", &nativeCompression, &nativeFactor);
    compression = static_cast<NSTIFFCompression>(nativeCompression);
    factor = nativeFactor;
}

void NSBitmapImageRep::SetCompression(NSTIFFCompression compression, float factor) {
    objc::send<void>(Operator_Convert(), "setCompression:factor:", compression, factor);
}

std::vector<NSBitmapImageRep::NSTIFFCompression> NSBitmapImageRep::TIFFCompressionTypes() {
    std::vector<NSTIFFCompression> types;
    // The list stays the platform's; its count is an NSInteger.
    const uint32_t* list = nullptr;
    objc::NSInteger count = 0;
    // The call fills in both the list pointer and the count, so it takes the address of each.
    objc::send<void>(ClassRef(), "getTIFFCompressionTypes:count:", &list, &count);
    // No list means no types, whatever the count says; a count of 0 also ends in an empty vector.
    if (!list) return types;
    for (objc::NSInteger i = 0; i < count; ++i) {
        // Gives other framework threads a turn on each pass, so code on them may run between two
        // entries.
        framework::YieldToScheduler();
        types.push_back(static_cast<NSTIFFCompression>(list[i]));
    }
    return types;
}

String NSBitmapImageRep::TIFFCompressionTypeLocalizedName(NSTIFFCompression compression) {
    // The name is held by a reference of its own while it is converted to a framework string.
    objc::Owned name = objc::retained(objc::send<Id>(ClassRef(), "localizedNameForTIFFCompressionType:", compression));
    return objc::toString(name.get());
}

// Properties.

Ref<NSObject> NSBitmapImageRep::GetProperty(const String& key) {
    objc::Owned name = objc::toNSString(key);
    // The value's type depends on the key, so it is wrapped as a plain NSObject, and callers must
    // find out what it is before using it as a number or data.
    return WrapUnowned<NSObject>(objc::send<Id>(Operator_Convert(), "valueForProperty:", name.get()));
}

void NSBitmapImageRep::SetProperty(const String& key, const Ref<NSObject>& value) {
    // The native key string is held in a local so that it lives until the message has been sent.
    objc::Owned name = objc::toNSString(key);
    objc::send<void>(Operator_Convert(), "setProperty:withValue:", name.get(), NativeOf(value.get()));
}

// Each key is read from its constant once and kept for the run.
#define CORVANE_PROPERTY_KEY(Name)                           \
    String NSBitmapImageRep::Name() {                        \
        static const String key = StringConstant(#Name);     \
        return key;                                          \
    }
// The macro turns each method name into the text of the constant to look up, so the two must stay
// identical: renaming one of these methods would also change the symbol it asks for.
CORVANE_PROPERTY_KEY(NSImageColorSyncProfileData)
CORVANE_PROPERTY_KEY(NSImageCompressionFactor)
CORVANE_PROPERTY_KEY(NSImageCompressionMethod)
CORVANE_PROPERTY_KEY(NSImageCurrentFrame)
CORVANE_PROPERTY_KEY(NSImageCurrentFrameDuration)
CORVANE_PROPERTY_KEY(NSImageDitherTransparency)
CORVANE_PROPERTY_KEY(NSImageEXIFData)
CORVANE_PROPERTY_KEY(NSImageFallbackBackgroundColor)
CORVANE_PROPERTY_KEY(NSImageFrameCount)
CORVANE_PROPERTY_KEY(NSImageGamma)
CORVANE_PROPERTY_KEY(NSImageInterlaced)
CORVANE_PROPERTY_KEY(NSImageLoopCount)
CORVANE_PROPERTY_KEY(NSImageProgressive)
CORVANE_PROPERTY_KEY(NSImageRGBColorTable)
#undef CORVANE_PROPERTY_KEY

// Encodings: the file type is an NSUInteger natively, the factor a float.

Ref<NSData> NSBitmapImageRep::Representation(NSBitmapImageFileType type, const Ref<NSDictionary>& properties) {
    // The type is widened to the native integer, so NSPNGFileType goes out as 4.
    return WrapUnowned<NSData>(objc::send<Id>(Operator_Convert(), "representationUsingType:properties:",
                                              objc::NSUInteger{type}, NativeOf(properties.get())));
}

Ref<NSData> NSBitmapImageRep::Representation(const Ref<NSArray>& representations, NSBitmapImageFileType type,
                                             const Ref<NSDictionary>& properties) {
    // This form encodes several representations into one piece of data. It concerns no single
    // instance, so it is sent to the class, with the array of native representations as an
    // argument.
    return WrapUnowned<NSData>(objc::send<Id>(ClassRef(), "representationOfImageRepsInArray:usingType:properties:",
                                              NativeOf(representations.get()), objc::NSUInteger{type},
                                              NativeOf(properties.get())));
}

Ref<NSData> NSBitmapImageRep::TIFFRepresentation() {
    // Names no compression, leaving the choice to the representation's own setting; the overload
    // below passes a compression and factor for that one call.
    return WrapUnowned<NSData>(objc::send<Id>(Operator_Convert(), "TIFFRepresentation"));
}

Ref<NSData> NSBitmapImageRep::TIFFRepresentation(NSTIFFCompression compression, float factor) {
    return WrapUnowned<NSData>(
        objc::send<Id>(Operator_Convert(), "TIFFRepresentationUsingCompression:factor:", compression, factor));
}

Ref<NSData> NSBitmapImageRep::TIFFRepresentation(const Ref<NSArray>& representations) {
    // The class-side TIFF forms mirror the instance ones, here without a compression and in the
    // last overload with one applied to the whole array.
    return WrapUnowned<NSData>(
        objc::send<Id>(ClassRef(), "TIFFRepresentationOfImageRepsInArray:", NativeOf(representations.get())));
}

Ref<NSData> NSBitmapImageRep::TIFFRepresentation(const Ref<NSArray>& representations, NSTIFFCompression compression,
                                                 float factor) {
    return WrapUnowned<NSData>(objc::send<Id>(ClassRef(),
                                              "TIFFRepresentationOfImageRepsInArray:usingCompression:factor:",
                                              NativeOf(representations.get()), compression, factor));
}

}  // namespace Cocoa
