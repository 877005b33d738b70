#pragma once
#include <cstdint>
#include <vector>

#include "platform/framework/MemoryBlock.h"
#include "wrappers/cocoa/graphics/NSGraphicsContext.h"
#include "wrappers/cocoa/graphics/NSImageRep.h"

namespace Cocoa {

class CIImage;
class NSArray;
class NSColor;
class NSColorspace;

// A native bitmap image representation: pixels in memory, read and written, and encoded as files.
class NSBitmapImageRep : public NSImageRep {
public:
    enum NSImageRepLoadStatus : int32_t {
        NSImageRepLoadStatusUnknownType = -1,
        NSImageRepLoadStatusReadingHeader = -2,
        NSImageRepLoadStatusWillNeedAllData = -3,
        NSImageRepLoadStatusInvalidData = -4,
        NSImageRepLoadStatusUnexpectedEOF = -5,
        NSImageRepLoadStatusCompleted = -6
    };
    enum NSTIFFCompression : uint32_t {
        NSTIFFCompressionNone = 1,
        NSTIFFCompressionCCITTFAX3 = 3,
        NSTIFFCompressionCCITTFAX4 = 4,
        NSTIFFCompressionLZW = 5,
        NSTIFFCompressionJPEG = 6,
        NSTIFFCompressionNEXT = 32766,
        NSTIFFCompressionPackBits = 32773,
        NSTIFFCompressionOldJPEG = 32865
    };
    enum NSBitmapImageFileType : uint32_t {
        NSTIFFFileType = 0,
        NSBMPFileType = 1,
        NSGIFFileType = 2,
        NSJPEGFileType = 3,
        NSPNGFileType = 4,
        NSJPEG2000FileType = 5
    };

    using NSImageRep::NSImageRep;
    // An empty representation, filled by IncrementalLoad.
    NSBitmapImageRep();
    // Over the caller's planes: the block holds up to five plane pointers (all NULL: the representation
    // allocates its own). The pixel memory stays the caller's. NilObjectException for a nil block.
    NSBitmapImageRep(const framework::Ref<framework::MemoryBlock>& planes, int32_t pixelsWide, int32_t pixelsHigh,
                     int32_t bitsPerSample, int32_t samplesPerPixel, bool hasAlpha, bool isPlanar,
                     const framework::String& colorSpaceName, int32_t bytesPerRow, int32_t bitsPerPixel);
    NSBitmapImageRep(const framework::Ref<framework::MemoryBlock>& planes, int32_t pixelsWide, int32_t pixelsHigh,
                     int32_t bitsPerSample, int32_t samplesPerPixel, bool hasAlpha, bool isPlanar,
                     const framework::String& colorSpaceName, uint32_t bitmapFormat, int32_t bytesPerRow,
                     int32_t bitsPerPixel);
    explicit NSBitmapImageRep(const framework::Ref<CoreGraphics::CGImage>& image);
    // The image rendered at its extent.
    explicit NSBitmapImageRep(const framework::Ref<CIImage>& image);
    explicit NSBitmapImageRep(NSRect focusedViewRect);
    explicit NSBitmapImageRep(const framework::Ref<NSData>& data);

    // Class-side creation; these address the bitmap class and make bitmap wrappers.
    static framework::Ref<NSBitmapImageRep> CreateWithData(const framework::Ref<NSData>& data);
    static framework::Ref<NSBitmapImageRep> CreateWithFile(const framework::Ref<framework::FolderItem>& file);
    static framework::Ref<NSBitmapImageRep> CreateWithPasteboard(const framework::Ref<NSPasteboard>& pasteboard);
    static framework::Ref<NSBitmapImageRep> CreateWithURL(const framework::Ref<NSURL>& url);
    static std::vector<framework::Ref<NSBitmapImageRep>> CreatesWithData(const framework::Ref<NSData>& data);
    static std::vector<framework::Ref<NSBitmapImageRep>> CreatesWithFile(
        const framework::Ref<framework::FolderItem>& file);
    static std::vector<framework::Ref<NSBitmapImageRep>> CreatesWithPasteboard(
        const framework::Ref<NSPasteboard>& pasteboard);
    static std::vector<framework::Ref<NSBitmapImageRep>> CreatesWithURL(const framework::Ref<NSURL>& url);

    // Format queries and the registry, asked of the bitmap class.
    static bool CanInitWithData(const framework::Ref<NSData>& data);
    static bool CanInitWithPasteboard(const framework::Ref<NSPasteboard>& pasteboard);
    static objc::ClassRef ClassForData(const framework::Ref<NSData>& data);
    static objc::ClassRef ClassForFileType(const framework::String& type);
    static objc::ClassRef ClassForPasteboardType(const framework::String& type);
    static objc::ClassRef ClassForType(const framework::String& type);
    static std::vector<framework::String> ImageFileTypes();
    static std::vector<framework::String> ImagePasteboardTypes();
    static std::vector<framework::String> ImageTypes();
    static std::vector<framework::String> ImageUnfilteredFileTypes();
    static std::vector<framework::String> ImageUnfilteredPasteboardTypes();
    static std::vector<framework::String> ImageUnfilteredTypes();
    static std::vector<objc::ClassRef> RegisteredImageRepClasses();
    static void RegisterImageRepClass(objc::ClassRef representationClass);
    static void UnregisterImageRepClass(objc::ClassRef representationClass);

    // Layout.
    uint32_t BitmapFormat() const;
    int32_t BitsPerPixel() const;
    int32_t BytesPerPlane() const;
    int32_t BytesPerRow() const;
    framework::Ref<NSColorspace> ColorSpace() const;
    bool IsPlanar() const;
    int32_t NumberOfPlanes() const;
    int32_t SamplesPerPixel() const;

    // The representation's own pixel memory (the first plane), valid while the representation lives; a block
    // of one plane's bytes.
    virtual framework::Ref<framework::MemoryBlock> BitmapData();
    virtual framework::Ref<framework::MemoryBlock> BitmapDataPlanes();
    // One pixel's samples, one NSUInteger each; outside the bitmap they read 0.
    virtual framework::Ref<framework::MemoryBlock> GetPixel(int32_t x, int32_t y);
    // Samples as GetPixel gives them; a nil block does nothing, one too small for them raises
    // OutOfBoundsException before anything is sent.
    virtual void SetPixel(const framework::Ref<framework::MemoryBlock>& pixel, int32_t x, int32_t y);
    virtual framework::Ref<NSColor> GetColor(int32_t x, int32_t y);
    virtual void SetColor(const framework::Ref<NSColor>& color, int32_t x, int32_t y);
    virtual void ColorizeByMappingGray(float midPoint, const framework::Ref<NSColor>& midPointColor,
                                       const framework::Ref<NSColor>& shadowColor,
                                       const framework::Ref<NSColor>& lightColor);
    virtual framework::Ref<CoreGraphics::CGImage> CGImageValue();
    virtual framework::Ref<NSBitmapImageRep> ConvertToColorSpace(
        const framework::Ref<NSColorspace>& space, NSGraphicsContext::NSColorRenderingIntent renderingIntent);
    // The same samples under another space of as many components; nil for any other.
    virtual framework::Ref<NSBitmapImageRep> RetagToColorSpace(const framework::Ref<NSColorspace>& space);
    virtual NSImageRepLoadStatus IncrementalLoad(const framework::Ref<NSData>& data, bool complete);

    // Compression.
    virtual bool CanBeCompressed(NSTIFFCompression compression);
    virtual void GetCompression(NSTIFFCompression& compression, float& factor);
    virtual void SetCompression(NSTIFFCompression compression, float factor);
    static std::vector<NSTIFFCompression> TIFFCompressionTypes();
    static framework::String TIFFCompressionTypeLocalizedName(NSTIFFCompression compression);

    // Properties, answered as plain objects.
    virtual framework::Ref<NSObject> GetProperty(const framework::String& key);
    virtual void SetProperty(const framework::String& key, const framework::Ref<NSObject>& value);
    static framework::String NSImageColorSyncProfileData();
    static framework::String NSImageCompressionFactor();
    static framework::String NSImageCompressionMethod();
    static framework::String NSImageCurrentFrame();
    static framework::String NSImageCurrentFrameDuration();
    static framework::String NSImageDitherTransparency();
    static framework::String NSImageEXIFData();
    static framework::String NSImageFallbackBackgroundColor();
    static framework::String NSImageFrameCount();
    static framework::String NSImageGamma();
    static framework::String NSImageInterlaced();
    static framework::String NSImageLoopCount();
    static framework::String NSImageProgressive();
    static framework::String NSImageRGBColorTable();

    // Encodings.
    virtual framework::Ref<NSData> Representation(NSBitmapImageFileType type,
                                                  const framework::Ref<NSDictionary>& properties);
    static framework::Ref<NSData> Representation(const framework::Ref<NSArray>& representations,
                                                 NSBitmapImageFileType type,
                                                 const framework::Ref<NSDictionary>& properties);
    virtual framework::Ref<NSData> TIFFRepresentation();
    virtual framework::Ref<NSData> TIFFRepresentation(NSTIFFCompression compression, float factor);
    static framework::Ref<NSData> TIFFRepresentation(const framework::Ref<NSArray>& representations);
    static framework::Ref<NSData> TIFFRepresentation(const framework::Ref<NSArray>& representations,
                                                     NSTIFFCompression compression, float factor);

    framework::String ClassName() const override { return "Cocoa.NSBitmapImageRep"; }

private:
    static objc::ClassRef ClassRef();
    void InitWithPlanes(const char* selector, const framework::Ref<framework::MemoryBlock>& planes,
                        int32_t pixelsWide, int32_t pixelsHigh, int32_t bitsPerSample, int32_t samplesPerPixel,
                        bool hasAlpha, bool isPlanar, const framework::String& colorSpaceName,
                        const uint32_t* bitmapFormat, int32_t bytesPerRow, int32_t bitsPerPixel);
    void InitWith(const char* selector, objc::Id argument);
    // The bytes of one pixel's samples. A representation's samples per pixel never change, so the count is
    // asked once per native object: pixel loops then cost one send per pixel, as direct sends do.
    std::size_t PixelBytes();
    objc::Id pixelBytesOf_ = nullptr;
    std::size_t pixelBytes_ = 0;
};

}  // namespace Cocoa
