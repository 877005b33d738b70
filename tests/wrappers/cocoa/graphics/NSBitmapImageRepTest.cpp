/*
 * Exercises bitmap representations from raw planes through pixels, colours, Quartz and Core Image
 * conversions, encoding, loading and drawing. Most tests build a picture with rgbaRep from a small
 * function giving the sample at x, y and s, so the same function tells later what a pixel should
 * be. Encoded data is read back by AppKit or by ImageMagick's command line tools, through files in
 * HOME. The current graphics context is shared by the whole process, so the drawing tests set it
 * and clear it themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "tests/harness/SharedApplication.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/collections/NSNumber.h"
#include "wrappers/cocoa/graphics/CIImage.h"
#include "wrappers/cocoa/graphics/NSBitmapImageRep.h"
#include "wrappers/cocoa/graphics/NSColor.h"
#include "wrappers/cocoa/graphics/NSColorspace.h"
#include "wrappers/cocoa/graphics/NSGraphicsContext.h"
#include "wrappers/coregraphics/CGImage.h"

using Cocoa::NSBitmapImageRep;
using Cocoa::NSImageRep;
using framework::MemoryBlock;
using framework::Ref;

namespace {

// The planes block: pointers in the machine's order, as many as given.
Ref<MemoryBlock> planesOf(std::vector<void*> pointers) {
    auto block = framework::New<MemoryBlock>(pointers.size() * sizeof(void*));
    // SetPtrValue takes a byte offset, so the index is multiplied by the size of a pointer.
    for (std::size_t i = 0; i < pointers.size(); ++i) block->SetPtrValue(i * sizeof(void*), pointers[i]);
    return block;
}

// A representation of its own memory, width × height R G B A, filled by the pixel function.
Ref<NSBitmapImageRep> rgbaRep(int width, int height, uint8_t (*sample)(int x, int y, int s)) {
    // The single null plane pointer makes the representation allocate its own memory. Rows are
    // width * 4 bytes with no padding, which the index arithmetic below relies on.
    auto rep = framework::New<NSBitmapImageRep>(planesOf({nullptr}), width, height, 8, 4, true, false,
                                                "NSCalibratedRGBColorSpace", width * 4, 32);
    auto data = rep->BitmapData();
    // Sample s of (x, y) lies at (y * width + x) * 4 + s: for a width of 4, the green of (1, 1) is
    // byte 21.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int s = 0; s < 4; ++s) data->SetUInt8Value(static_cast<std::size_t>((y * width + x) * 4 + s), sample(x, y, s));
    return rep;
}

// Neighbouring pixels differ and values wrap at 256: green at (2, 1) is 74 + 11 + 50 = 135. Alpha
// is 255 throughout, so premultiplying leaves the colours as they are.
uint8_t gradient(int x, int y, int s) { return s == 3 ? 255 : static_cast<uint8_t>((x * 37 + y * 11 + s * 50) % 256); }
uint8_t flat(int, int, int s) { return s == 3 ? 255 : 128; }

// Copies the bytes out, so the result does not depend on the block, which is released on return.
std::vector<uint8_t> bytesOf(const Ref<Cocoa::NSData>& data) {
    auto block = data->Data();
    return {block->Data(), block->Data() + block->Size()};
}

// The width and height that AppKit, or else ImageMagick, reads from the encoded bytes.
std::pair<int, int> decodedSize(const Ref<Cocoa::NSData>& data, const char* extension) {
    // The file and the identify command are needed only when the wrapper reads nothing from the
    // data.
    if (auto decoded = NSBitmapImageRep::CreateWithData(data)) return {decoded->PixelsWide(), decoded->PixelsHigh()};
    std::string path = std::string(std::getenv("HOME")) + "/decoded." + extension;
    data->WriteToFile(framework::New<framework::FolderItem>(path), true);
    std::FILE* identify = popen(("identify -format '%w %h' " + path + " 2>/dev/null").c_str(), "r");
    int width = 0, height = 0;
    // Anything but two numbers gives 0 by 0, which matches no size asked for, so an unreadable
    // file fails the caller's comparison.
    if (identify && std::fscanf(identify, "%d %d", &width, &height) != 2) width = height = 0;
    if (identify) pclose(identify);
    return {width, height};
}

TEST(NSBitmapImageRep, CallersPlanesAreItsMemory) {
    // Four rows of 16 bytes, zeroed. The representation works directly in this memory, so the
    // vector must outlive it and must not be resized; being declared first, it is destroyed last.
    std::vector<uint8_t> pixels(64, 0);
    auto rep = framework::New<NSBitmapImageRep>(planesOf({pixels.data()}), 4, 4, 8, 4, true, false,
                                                "NSCalibratedRGBColorSpace", 16, 32);
    ASSERT_NE(rep->id(), nullptr);
    EXPECT_EQ(rep->BitmapData()->Data(), pixels.data());
    EXPECT_EQ(rep->BitmapDataPlanes()->Data(), pixels.data());
    EXPECT_EQ(rep->BytesPerRow(), 16);
    EXPECT_EQ(rep->SamplesPerPixel(), 4);
    EXPECT_EQ(rep->PixelsWide(), 4);
    EXPECT_FALSE(rep->IsPlanar());

    // Row 1 starts at byte 16 and pixel 1 lies 4 bytes further, which is byte 20, or 4 * 5.
    pixels[4 * 5 + 0] = 10, pixels[4 * 5 + 1] = 20, pixels[4 * 5 + 2] = 30, pixels[4 * 5 + 3] = 255;  // (1, 1)
    auto pixel = rep->GetPixel(1, 1);
    // A pixel block holds one NSUInteger for each sample whatever the sample's depth, so sample s
    // is read at byte s * 8.
    ASSERT_EQ(pixel->Size(), 4 * sizeof(objc::NSUInteger));
    EXPECT_EQ(pixel->UInt64Value(0), 10u);
    // The pixel at (3, 2) starts at 2 * 16 + 3 * 4 = 44, the range compared next.
    rep->SetPixel(pixel, 3, 2);
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + 44, pixels.begin() + 48), (std::vector<uint8_t>{10, 20, 30, 255}));
    // Four samples need 32 bytes on a 64-bit machine. A block of 4 is refused by an exception,
    // while a null block, below, raises none.
    EXPECT_THROW(rep->SetPixel(framework::New<MemoryBlock>(4), 0, 0), framework::OutOfBoundsException);
    rep->SetPixel(nullptr, 0, 0);
    EXPECT_EQ(rep->GetPixel(9, 9)->UInt64Value(0), 0u);  // outside: reads 0

    auto colour = rep->GetColor(1, 1);
    ASSERT_NE(colour, nullptr);
    // Components run from 0 to 1, so the stored 10 reads as about 0.039. The tolerance is smaller
    // than one step of 1/255.
    EXPECT_NEAR(colour->RedComponent(), 10 / 255.0, 1e-3);
    EXPECT_NEAR(colour->BlueComponent(), 30 / 255.0, 1e-3);
    rep->SetColor(Cocoa::NSColor::ColorWithRGBACalibrated(1, 0, 0, 1), 0, 0);
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
}

// A pixel nothing drew is fully transparent: its colour has zero components, not a division by its alpha.
TEST(NSBitmapImageRep, ATransparentPixelHasZeroComponentsInEveryModel) {
    struct Case {
        const char* space;
        int colours;
        uint32_t format;  // 2: the samples are not premultiplied
    };
    // The colours are counted without alpha. Grey, RGB and CMYK models are covered, with formats 0
    // and 2 where both appear, because the way a colour is worked out from its samples may depend
    // on either.
    const Case cases[] = {{"NSCalibratedRGBColorSpace", 3, 0}, {"NSCalibratedRGBColorSpace", 3, 2},
                          {"NSDeviceRGBColorSpace", 3, 0},     {"NSCalibratedWhiteColorSpace", 1, 0},
                          {"NSDeviceWhiteColorSpace", 1, 2},   {"NSDeviceBlackColorSpace", 1, 0},
                          {"NSDeviceCMYKColorSpace", 4, 0},    {"NSDeviceCMYKColorSpace", 4, 2}};
    for (const Case& c : cases) {
        // One sample more for alpha. CMYK thus has 5 samples, 40 bits a pixel and 10 bytes for a
        // row of two pixels.
        const int samples = c.colours + 1;
        auto rep = framework::New<NSBitmapImageRep>(planesOf({nullptr}), 2, 2, 8, samples, true, false, c.space,
                                                    c.format, 2 * samples, 8 * samples);
        ASSERT_NE(rep->id(), nullptr) << c.space;
        // The whole picture, 4 pixels of one byte a sample, is set to zero, so that alpha is 0
        // whatever the fresh memory held.
        std::fill_n(rep->BitmapData()->Data(), 4 * samples, uint8_t{0});
        auto colour = rep->GetColor(1, 1);
        ASSERT_NE(colour, nullptr) << c.space;
        // The alpha is among the components, hence as many zeros as samples. A NaN from 0 divided
        // by 0 would not compare equal to 0 and would fail here.
        EXPECT_EQ(colour->Components(), std::vector<float>(static_cast<std::size_t>(samples), 0.0f))
            << c.space << " " << c.format;
    }
}

TEST(NSBitmapImageRep, PlaneBlocksOfEveryLength) {
    // A missing block is an error, unlike a block whose pointers are null, which asks the
    // representation to allocate its memory.
    EXPECT_THROW(NSBitmapImageRep(nullptr, 4, 4, 8, 4, true, false, "NSCalibratedRGBColorSpace", 16, 32),
                 framework::NilObjectException);
    // Five null pointers for a picture that keeps its samples in one plane: the extra entries must
    // not disturb the allocation.
    auto allocating = framework::New<NSBitmapImageRep>(planesOf(std::vector<void*>(5, nullptr)), 4, 4, 8, 4, true,
                                                       false, "NSCalibratedRGBColorSpace", 16, 32);
    ASSERT_NE(allocating->id(), nullptr);
    EXPECT_NE(allocating->BitmapData()->Data(), nullptr);

    std::vector<uint8_t> r(16), g(16), b(16);
    // One plane for each colour and no alpha: 4 bytes a row, 8 bits a pixel within a plane, and 4
    // * 4 = 16 bytes a plane.
    auto planar = framework::New<NSBitmapImageRep>(planesOf({r.data(), g.data(), b.data()}), 4, 4, 8, 3, false,
                                                   true, "NSCalibratedRGBColorSpace", 0u, 4, 8);
    ASSERT_NE(planar->id(), nullptr);
    EXPECT_EQ(planar->NumberOfPlanes(), 3);
    EXPECT_EQ(planar->BytesPerPlane(), 16);
    EXPECT_TRUE(planar->IsPlanar());
    // Index 5 is row 1, column 1 of the green plane. In the pixel block green is sample 1, at byte
    // 8.
    g[5] = 99;
    EXPECT_EQ(planar->GetPixel(1, 1)->UInt64Value(8), 99u);
}

TEST(NSBitmapImageRep, ColourSpacesConvertAndRetag) {
    auto rep = rgbaRep(4, 3, gradient);
    auto space = rep->ColorSpace();
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->ColorSpaceModel(), Cocoa::NSColorspace::NSRGBColorSpaceModel);
    // Converting computes new samples for another model, so going from RGB to grey works and keeps
    // the size.
    auto grey = rep->ConvertToColorSpace(Cocoa::NSColorspace::GenericGrayColorSpace(),
                                         Cocoa::NSGraphicsContext::NSColorRenderingIntentDefault);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->PixelsWide(), 4);
    EXPECT_EQ(grey->PixelsHigh(), 3);
    EXPECT_EQ(grey->ColorSpace()->ColorSpaceModel(), Cocoa::NSColorspace::NSGrayColorSpaceModel);
    // Retagging only puts another label on the samples, and RGB samples cannot pass for CMYK, so
    // the answer is null.
    EXPECT_EQ(rep->RetagToColorSpace(Cocoa::NSColorspace::GenericCMYKColorSpace()), nullptr);
    auto retagged = rep->RetagToColorSpace(Cocoa::NSColorspace::sRGBColorSpace());
    ASSERT_NE(retagged, nullptr);
    // Green at (2, 1) is 135 before and after: the space changed, the number did not.
    EXPECT_EQ(retagged->GetPixel(2, 1)->UInt64Value(8), rep->GetPixel(2, 1)->UInt64Value(8));
}

TEST(NSBitmapImageRep, QuartzImagesCarryThePixels) {
    auto rep = rgbaRep(20, 10, gradient);
    auto image = rep->CGImageValue();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 20);
    EXPECT_EQ(image->Height(), 10);
    auto back = framework::New<NSBitmapImageRep>(image);
    ASSERT_NE(back->id(), nullptr);
    EXPECT_EQ(back->PixelsWide(), 20);
    // Three corners and an inner point, which a flipped, mirrored or shifted picture would not all
    // match.
    for (auto [x, y] : {std::pair{0, 0}, {19, 0}, {7, 3}, {19, 9}})
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(back->GetPixel(x, y)->UInt64Value(s * 8), rep->GetPixel(x, y)->UInt64Value(s * 8)) << x << "," << y;

    // The const is cast away only because the message takes a plain pointer.
    objc::Id ciImage = objc::send<objc::Id>(objc::lookUpClass("CIImage"), "imageWithCGImage:",
                                            const_cast<void*>(image->Reference()));
    auto fromCoreImage = framework::New<NSBitmapImageRep>(framework::New<Cocoa::CIImage>(ciImage, false));
    ASSERT_NE(fromCoreImage->id(), nullptr);
    EXPECT_EQ(fromCoreImage->PixelsHigh(), 10);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(fromCoreImage->GetPixel(7, 3)->UInt64Value(s * 8), rep->GetPixel(7, 3)->UInt64Value(s * 8));

    // The rectangle is passed by reference and given no size. The call fills in 20 by 10 from the
    // picture and leaves the origin at (5, 6).
    Cocoa::NSRect proposed{{5, 6}, {0, 0}};
    auto proposedImage = rep->CGImageForProposedRect(proposed, nullptr, nullptr);
    ASSERT_NE(proposedImage, nullptr);
    EXPECT_EQ(proposedImage->Width(), 20);
    EXPECT_EQ(proposed.size.width, 20);
    EXPECT_EQ(proposed.size.height, 10);
    EXPECT_EQ(proposed.origin.x, 5);
}

TEST(NSBitmapImageRep, CompressionAndProperties) {
    auto types = NSBitmapImageRep::TIFFCompressionTypes();
    using C = NSBitmapImageRep;
    // The order is compared along with the contents.
    EXPECT_EQ(types, (std::vector<C::NSTIFFCompression>{C::NSTIFFCompressionNone, C::NSTIFFCompressionCCITTFAX3,
                                                        C::NSTIFFCompressionCCITTFAX4, C::NSTIFFCompressionLZW,
                                                        C::NSTIFFCompressionJPEG, C::NSTIFFCompressionNEXT,
                                                        C::NSTIFFCompressionPackBits, C::NSTIFFCompressionOldJPEG}));
    for (auto type : types) EXPECT_NE(NSBitmapImageRep::TIFFCompressionTypeLocalizedName(type), "") << type;

    auto rep = rgbaRep(8, 8, flat);
    rep->SetCompression(C::NSTIFFCompressionLZW, 0.5f);
    // Both variables start at values other than the expected ones, so a call that wrote nothing
    // would show.
    C::NSTIFFCompression compression = C::NSTIFFCompressionNone;
    float factor = 0;
    rep->GetCompression(compression, factor);
    EXPECT_EQ(compression, C::NSTIFFCompressionLZW);
    EXPECT_FLOAT_EQ(factor, 0.5f);
    EXPECT_TRUE(rep->CanBeCompressed(C::NSTIFFCompressionLZW));

    // One colour over 64 by 64 pixels is highly repetitive, so LZW has to come out shorter than
    // the uncompressed file.
    auto big = rgbaRep(64, 64, flat);
    auto lzw = big->TIFFRepresentation(C::NSTIFFCompressionLZW, 0);
    auto plain = big->TIFFRepresentation(C::NSTIFFCompressionNone, 0);
    ASSERT_NE(lzw, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_LT(lzw->Length(), plain->Length());

    const auto key = NSBitmapImageRep::NSImageGamma();
    EXPECT_EQ(key, "NSImageGamma");
    EXPECT_EQ(NSBitmapImageRep::NSImageGamma(), key);
    // Nothing has set the property yet, so the answer is null rather than a wrapper of some
    // default.
    EXPECT_EQ(rep->GetProperty(key), nullptr);
    rep->SetProperty(key, framework::New<Cocoa::NSNumber>(double{2.2}));
    auto gamma = rep->GetProperty(key);
    ASSERT_NE(gamma, nullptr);
    // The property comes back as a plain object wrapper, whatever class was stored, so its number
    // is read by sending the message directly.
    EXPECT_EQ(gamma->ClassName(), "Cocoa.NSObject");
    EXPECT_DOUBLE_EQ(objc::send<double>(gamma->id(), "doubleValue"), 2.2);
}

TEST(NSBitmapImageRep, EveryFileTypeEncodesEverySize) {
    using C = NSBitmapImageRep;
    const std::pair<C::NSBitmapImageFileType, const char*> types[] = {
        {C::NSTIFFFileType, "tiff"}, {C::NSBMPFileType, "bmp"}, {C::NSGIFFileType, "gif"},
        {C::NSJPEGFileType, "jpg"},  {C::NSPNGFileType, "png"}, {C::NSJPEG2000FileType, "jp2"}};
    // Six formats at three sizes make 18 encodings. A side of 1 is the smallest picture there is,
    // where rounding in rows or blocks would show.
    for (auto [type, extension] : types)
        for (int side : {1, 8, 64}) {
            SCOPED_TRACE(std::string(extension) + " at " + std::to_string(side));
            auto data = rgbaRep(side, side, gradient)->Representation(type, nullptr);
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(decodedSize(data, extension), std::make_pair(side, side));
        }
    auto rep = rgbaRep(64, 64, gradient);
    // Answers the length of the JPEG at a given factor. The key string is owned by the lambda
    // until it returns, so it lives through the encoding.
    auto factorOf = [&](double factor) {
        objc::Owned key = objc::toNSString(C::NSImageCompressionFactor());
        auto properties =
            Cocoa::NSDictionary::CreateFromObject(key.get(), framework::New<Cocoa::NSNumber>(double{factor})->id());
        return rep->Representation(C::NSJPEGFileType, properties)->Length();
    };
    // The two lengths are compared only with each other, so the test does not depend on the
    // encoder's exact output.
    EXPECT_LT(factorOf(0.2), factorOf(1.0));
}

// The straight R G B A rows, from the top, that ImageMagick reads from the encoded bytes; empty when it reads none.
std::vector<uint8_t> magickPixels(const Ref<Cocoa::NSData>& data, const char* extension) {
    std::string path = std::string(std::getenv("HOME")) + "/magick." + extension;
    data->WriteToFile(framework::New<framework::FolderItem>(path), true);
    // Raw output on the pipe: 4 bytes a pixel with no header, so the byte count alone tells
    // whether the size is right.
    std::FILE* convert = popen(("convert " + path + " -depth 8 rgba:- 2>/dev/null").c_str(), "r");
    std::vector<uint8_t> pixels;
    if (!convert) return pixels;
    // The character is kept as an int, because a pixel byte of 255 has to stay distinct from EOF.
    for (int c; (c = std::fgetc(convert)) != EOF;) pixels.push_back(static_cast<uint8_t>(c));
    pclose(convert);
    return pixels;
}

// On 8 by 8 pixels red depends only on x and green only on y, so all 64 colours differ. The
// largest, at (7, 7), is 220, 195, 44, so nothing wraps.
uint8_t sixtyFour(int x, int y, int s) {
    const uint8_t rgb[] = {uint8_t(10 + 30 * x), uint8_t(20 + 25 * y), uint8_t(30 + x + y)};  // (0, 0) is 10, 20, 30
    return s == 3 ? 255 : rgb[s];
}
// On 16 by 16 pixels v runs from 0 to 255 and red alone tells the pixels apart. At (15, 15) v is
// 255, giving 255, 0 and 1785 % 256 = 249.
uint8_t twoFiftySix(int x, int y, int s) {
    const int v = y * 16 + x;
    const uint8_t rgb[] = {uint8_t(v), uint8_t(255 - v), uint8_t(v * 7 % 256)};
    return s == 3 ? 255 : rgb[s];
}
// Alternates like a chessboard: pixels with an even x + y are opaque, such as (1, 1) with 7, 8, 9,
// and the others are clear. In 5 by 3 that makes 8 opaque and 7 clear pixels.
uint8_t halfClear(int x, int y, int s) { return s == 3 ? ((x + y) % 2 ? 0 : 255) : uint8_t(1 + x + y * 5 + s); }

TEST(NSBitmapImageRep, GIFKeepsTheExactColoursOfPicturesOfAtMost256) {
    struct Case {
        const char* name;
        int width, height;
        uint8_t (*sample)(int, int, int);
    };
    // The cases cover a palette filled to its 256 entries, one with a single entry, and one that
    // also needs an entry for transparency.
    for (const Case& c : {Case{"64 colours", 8, 8, sixtyFour}, Case{"256 colours", 16, 16, twoFiftySix},
                          Case{"one colour", 3, 2, flat}, Case{"clear pixels", 5, 3, halfClear}}) {
        SCOPED_TRACE(c.name);
        auto rep = rgbaRep(c.width, c.height, c.sample);
        auto gif = rep->Representation(NSBitmapImageRep::NSGIFFileType, nullptr);
        ASSERT_NE(gif, nullptr);
        auto pixels = magickPixels(gif, "gif");
        // An ASSERT, because the loop below indexes by position. An output too short would
        // otherwise be read past its end.
        ASSERT_EQ(pixels.size(), std::size_t(c.width * c.height * 4));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const uint8_t* p = &pixels[std::size_t(y * c.width + x) * 4];
                // For a clear pixel only the alpha is compared; the colour behind it is left open.
                if (c.sample(x, y, 3) == 0) {
                    EXPECT_EQ(p[3], 0) << x << "," << y;
                    continue;
                }
                // Compared without tolerance: a palette that merged two near colours would fail.
                EXPECT_EQ(std::vector<int>(p, p + 4), (std::vector<int>{c.sample(x, y, 0), c.sample(x, y, 1),
                                                                          c.sample(x, y, 2), 255}))
                    << x << "," << y;
            }
    }
}

TEST(NSBitmapImageRep, GIFOfManyColoursComesCloseInAPalette) {
    auto gif = rgbaRep(64, 64, gradient)->Representation(NSBitmapImageRep::NSGIFFileType, nullptr);
    ASSERT_NE(gif, nullptr);
    auto pixels = magickPixels(gif, "gif");
    ASSERT_EQ(pixels.size(), std::size_t(64 * 64 * 4));
    std::set<std::vector<uint8_t>> colours;
    long error = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint8_t* p = &pixels[std::size_t(y * 64 + x) * 4];
            // Alpha is left out, so the set counts colours alone.
            colours.insert({p, p + 3});
            for (int s = 0; s < 3; ++s) error += std::abs(p[s] - gradient(x, y, s));
        }
    // A GIF palette holds at most 256 colours. The lower bound keeps a very coarse palette from
    // passing.
    EXPECT_LE(colours.size(), 256u);
    EXPECT_GT(colours.size(), 64u);
    // The limit is 49152, summed over 4096 pixels of three channels. Single pixels may be further
    // off as long as the whole stays close.
    EXPECT_LT(error, 4 * 64 * 64 * 3);  // four levels a channel on average
}

TEST(NSBitmapImageRep, FilesOfSeveralPagesGiveEveryRepresentation) {
    // The array comes from alloc and init, so the reference is the test's own and Owned releases
    // it at the end.
    objc::Owned reps{objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("NSMutableArray"), "alloc"), "init")};
    // The array retains each representation, so the temporary wrapper may go at the end of the
    // statement.
    for (int side : {2, 3, 4}) objc::send<void>(reps.get(), "addObject:", rgbaRep(side, side, flat)->id());
    auto tiff = NSBitmapImageRep::TIFFRepresentation(framework::New<Cocoa::NSArray>(reps.get(), false));
    ASSERT_NE(tiff, nullptr);
    std::string path = std::string(std::getenv("HOME")) + "/pages.tiff";
    auto file = framework::New<framework::FolderItem>(path, framework::FolderItem::PathTypeNative);
    ASSERT_TRUE(tiff->WriteToFile(file, true));

    auto bitmaps = NSBitmapImageRep::CreatesWithFile(file);
    ASSERT_EQ(bitmaps.size(), 3u);
    auto generic = NSImageRep::CreatesWithFile(file);
    ASSERT_EQ(generic.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The sides 2, 3 and 4 tell the pages apart, so this checks their order as well as their
        // number.
        EXPECT_EQ(bitmaps[i]->PixelsWide(), i + 2);
        EXPECT_EQ(generic[i]->PixelsWide(), i + 2);
        // The generic reader answers wrappers of the base class even though the pages are bitmaps.
        EXPECT_EQ(generic[i]->ClassName(), "Cocoa.NSImageRep");
    }
    // A null file is treated as nothing to read: empty lists and a null Ref, without an exception.
    EXPECT_TRUE(NSImageRep::CreatesWithFile(nullptr).empty());
    EXPECT_EQ(NSImageRep::CreateWithFile(nullptr), nullptr);
    EXPECT_TRUE(NSBitmapImageRep::CreatesWithFile(nullptr).empty());

    auto classes = NSImageRep::RegisteredImageRepClasses();
    EXPECT_NE(std::find(classes.begin(), classes.end(), objc::lookUpClass("NSBitmapImageRep")), classes.end());
    EXPECT_EQ(NSImageRep::ClassForFileType("tiff"), objc::lookUpClass("NSBitmapImageRep"));
    EXPECT_FALSE(NSBitmapImageRep::ImageFileTypes().empty());
    auto types = NSImageRep::ImageTypes();
    EXPECT_NE(std::find(types.begin(), types.end(), "public.png"), types.end());
    // Counted rather than searched for, so a type listed twice would fail.
    EXPECT_EQ(std::count(types.begin(), types.end(), "public.tiff"), 1);
    EXPECT_FALSE(NSBitmapImageRep::ImageUnfilteredTypes().empty());
    EXPECT_EQ(NSBitmapImageRep::ClassForType("public.jpeg"), objc::lookUpClass("NSBitmapImageRep"));
    EXPECT_EQ(NSImageRep::ClassForType("org.example.none"), nullptr);
}

TEST(NSBitmapImageRep, IncrementalLoadCompletesThePicture) {
    auto png = rgbaRep(20, 10, gradient)->Representation(NSBitmapImageRep::NSPNGFileType, nullptr);
    ASSERT_NE(png, nullptr);
    auto bytes = bytesOf(png);
    auto half = framework::New<MemoryBlock>(bytes.size() / 2);
    std::copy(bytes.begin(), bytes.begin() + static_cast<long>(half->Size()), half->Data());
    auto first = Cocoa::NSData::CreateWithMemoryBlock(half, 0);
    auto rep = framework::New<NSBitmapImageRep>();
    ASSERT_NE(rep->id(), nullptr);
    // False means more data will follow. The status is not checked, since how much half a file
    // yields is up to the decoder.
    rep->IncrementalLoad(first, false);
    // The second call passes the whole file from its first byte, not just the missing half, and
    // true marks it as complete.
    EXPECT_EQ(rep->IncrementalLoad(png, true), NSBitmapImageRep::NSImageRepLoadStatusCompleted);
    EXPECT_EQ(rep->PixelsWide(), 20);
    EXPECT_EQ(rep->PixelsHigh(), 10);
}

TEST(NSBitmapImageRep, DrawingWithoutAContextSendsNothing) {
    // Clears a context that an earlier test in the same process may have left current.
    Cocoa::NSGraphicsContext::CurrentContext(nullptr);
    ASSERT_FALSE(Cocoa::NSGraphicsContext::HasCurrentContext());
    auto rep = rgbaRep(4, 4, flat);
    // The drawing calls have no result to check; the test is that each overload returns normally
    // without a context.
    rep->Draw();
    rep->Draw(Cocoa::NSPoint{1, 1});
    rep->Draw(Cocoa::NSRect{{0, 0}, {8, 8}});
    rep->Draw(Cocoa::NSRect{{0, 0}, {2, 2}}, Cocoa::NSRect{{0, 0}, {8, 8}}, Cocoa::NSImage::NSCompositeSourceOver, 1.0f,
              true, nullptr);
    // Sets the size the picture is drawn at, which is separate from its 4 by 4 pixels.
    rep->Size(Cocoa::NSSize{8, 6});
    EXPECT_EQ(rep->Size().width, 8);
    EXPECT_EQ(rep->Size().height, 6);
    rep->HasAlpha(false);
    EXPECT_FALSE(rep->HasAlpha());
    EXPECT_EQ(rep->ColorSpaceName(), "NSCalibratedRGBColorSpace");
}

// Column 0 is opaque red and the columns after it opaque blue: the inner choice picks the one
// channel that gets 255.
uint8_t redThenBlue(int x, int, int s) { return s == 3 ? 255 : (x == 0 ? s == 0 : s == 2) ? 255 : 0; }

TEST(NSBitmapImageRep, DrawsThePartAskedForIntoTheDestination) {
    testing_support::SharedApplication();
    // Starts as mid grey, 128 in each colour, so a pixel that was not drawn matches neither the 0
    // nor the 255 expected below.
    auto target = rgbaRep(8, 8, flat);
    auto context = Cocoa::NSGraphicsContext::CreateWithBitmapImageRep(target);
    ASSERT_TRUE(context);
    auto source = rgbaRep(2, 1, redThenBlue);
    Cocoa::NSGraphicsContext::CurrentContext(context);
    // The source rectangle covers only the blue pixel at x 1, stretched over all 8 by 8. If the
    // whole source were drawn, red would show on the left. Copy replaces the grey instead of
    // blending with it.
    source->Draw(Cocoa::NSRect{{1, 0}, {1, 1}}, Cocoa::NSRect{{0, 0}, {8, 8}}, Cocoa::NSImage::NSCompositeCopy, 1.0f,
                 false, nullptr);
    // Drawing may be held back until the flush, so it comes before the pixels are read.
    context->Flush();
    // The context draws into this test's own bitmap, so it must not stay current for the tests
    // that follow.
    Cocoa::NSGraphicsContext::CurrentContext(nullptr);
    for (auto [x, y] : {std::pair{0, 0}, {7, 7}, {3, 4}}) {
        auto pixel = target->GetPixel(x, y);
        EXPECT_EQ(pixel->UInt64Value(0), 0u) << x << "," << y;
        // Byte 16 is sample 2, blue.
        EXPECT_EQ(pixel->UInt64Value(16), 255u) << x << "," << y;
    }
}

TEST(Ownership, ImageRepWrappersLeaveTheCountAsTheyFoundIt) {
    auto rep = rgbaRep(2, 2, flat);
    // Each wrapper below lives in a scope of its own, so its reference is already given back when
    // the count is compared again.
    auto before = objc::retainCount(rep->id());
    { auto wrapper = framework::New<NSImageRep>(rep->id(), false); }
    { auto wrapper = framework::New<NSBitmapImageRep>(rep->id(), false); }
    { auto image = rep->CGImageValue(); }
    EXPECT_EQ(objc::retainCount(rep->id()), before);
}

}  // namespace
