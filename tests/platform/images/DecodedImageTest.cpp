/*
 * Checks the image decoders against ImageMagick, then checks how their result becomes Objective-C
 * bitmap representations. The pixel tests write a picture with the `convert` tool into the test
 * home folder, decode its bytes, and have the tool read the same file back as raw samples, so a
 * file must be made before it is compared. Both sides are brought to one layout of 8-bit samples
 * and may differ by a tolerance set for each case. Other tests build their input by hand: bare
 * signatures, cut or altered files, a spliced EXIF block, and frames filled with one value.
 */
#include "platform/images/DecodedImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/gnustep/appkit/ImageReading.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"
#include "tests/harness/TestFiles.h"

using gnustep::DecodedFrame;
using gnustep::DecodedImage;

namespace {

// Debian's own ImageMagick: what it makes, and the samples it reads back.
std::string made(const std::string& arguments, const std::string& name, const std::string& encoding = "") {
    // The encoding, such as "PNG48:", goes directly before the path, where ImageMagick takes it as
    // the output format in place of the one the extension implies. A failed run is reported here,
    // yet the function still returns what it reads.
    const std::string path = testfiles::home() + "/" + name;
    EXPECT_EQ(std::system(("/usr/bin/convert " + arguments + " " + encoding + path + " 2>/dev/null").c_str()), 0) << arguments;
    return testfiles::read(path);
}

// 16-bit files are read at 16 bits and rounded to 8 (v + 128) / 257: ImageMagick's own reduction of them
// to 8 bits varies from pixel to pixel.
std::vector<uint8_t> magickSamples(const std::string& name, const char* format, int depth) {
    // The file must already lie in the home folder under this name, put there by made(). MSB order
    // makes each 16-bit sample arrive high byte first, as the reduction below combines them.
    const std::string command = "/usr/bin/convert " + testfiles::home() + "/" + name + " -depth " +
                                std::to_string(depth) + " -endian MSB " + format + ":- 2>/dev/null";
    std::vector<uint8_t> samples;
    std::FILE* convert = popen(command.c_str(), "r");
    // c is an int so that a sample of 255 stays distinct from EOF. If the pipe did not open, the
    // loop ends at once and the empty result fails the caller's size comparison.
    for (int c; convert && (c = std::fgetc(convert)) != EOF;) samples.push_back(static_cast<uint8_t>(c));
    if (convert) pclose(convert);
    // The reduction runs in place: sample i is written at index i after bytes 2i and 2i+1 are
    // read, so no unread byte is overwritten. For example the bytes 80 00 are 32768, and (32768 +
    // 128) / 257 gives 128.
    if (depth == 16)
        for (std::size_t i = 0; i < samples.size() / 2; ++i)
            samples[i] = static_cast<uint8_t>(((samples[2 * i] << 8 | samples[2 * i + 1]) + 128) / 257);
    if (depth == 16) samples.resize(samples.size() / 2);
    return samples;
}

// Decodes under the default limits and without offering room, so the samples end up in the frames
// themselves.
std::optional<DecodedImage> decoded(const std::string& bytes) {
    return gnustep::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The frame's samples in the layout ImageMagick writes for the format named.
std::vector<uint8_t> samplesAs(const DecodedFrame& frame, const std::string& format) {
    // CMYK and opaque RGB samples already have ImageMagick's layout and pass through unchanged.
    if (format == "cmyk" || (format == "rgb" && !frame.alpha && frame.model == DecodedFrame::Model::RGB)) return frame.samples;
    std::vector<uint8_t> out;
    const int spp = frame.samplesPerPixel();
    for (std::size_t i = 0; i < frame.samples.size(); i += spp) {
        const uint8_t* p = &frame.samples[i];
        const bool grey = frame.model == DecodedFrame::Model::Grey;
        // Grey is repeated for all three colours, and alpha is the last sample of its pixel. Grey
        // 40 with alpha 200 becomes 40 40 40 200 for "rgba"; an opaque frame gets 255.
        for (int c = 0; c < 3; ++c) out.push_back(grey ? p[0] : p[c]);
        if (format == "rgba") out.push_back(frame.alpha ? p[spp - 1] : 255);
    }
    return out;
}

// Given room, the decoder writes the samples there and leaves the frame's vector empty; a file of 16-bit
// samples, reduced to 8 bits after reading, keeps them in the frame.
void expectSameInRoom(const std::string& bytes, const DecodedImage& image, bool inRoom) {
    // The buffer outlives the decoding call, because the callback hands out a pointer into it. It
    // is sized once, for the single frame expected, as a second resize could move the samples.
    std::vector<uint8_t> room;
    auto placed = gnustep::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), gnustep::DecodeLimits(),
                                       [&](std::size_t index, const DecodedFrame& layout) {
                                           EXPECT_EQ(index, 0u);
                                           EXPECT_EQ(layout.bitsPerSample, 8);
                                           room.resize(layout.bytesPerRow() * layout.height);
                                           return room.data();
                                       });
    ASSERT_TRUE(placed);
    const DecodedFrame& frame = placed->frames.at(0);
    EXPECT_EQ(frame.samples.empty(), inRoom);
    EXPECT_EQ(inRoom ? room : frame.samples, image.frames.at(0).samples);
}

TEST(DecodedImage, SignaturesNameTheFormats) {
    struct Case {
        std::string bytes, type;
    };
    // Signatures containing a zero byte are given with their length, since a string built from the
    // bare literal would end at the first zero.
    for (const Case& c : {Case{"\x89PNG\r\n\x1a\n", "png"}, Case{"\xff\xd8\xff\xe0", "jpeg"}, Case{"GIF87a", "gif"},
                          Case{"GIF89a", "gif"}, Case{std::string("II*\0", 4), "tiff"}, Case{std::string("MM\0*", 4), "tiff"},
                          Case{"BM", "bmp"}, Case{std::string("\0\0\0\x0cjP  \r\n\x87\n", 12), "jp2"},
                          Case{"\xff\x4f\xff\x51", "jp2"}, Case{"\x89PNG", ""}, Case{"GIF8", ""}, Case{"", ""},
                          Case{"%PDF-1.4", ""}}) {
        EXPECT_EQ(gnustep::DecodedTypeOf(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.type)
            << c.bytes;
        // A signature alone names a type but holds no picture, so decoding must still give
        // nothing.
        EXPECT_FALSE(decoded(c.bytes)) << c.bytes;
    }
    EXPECT_EQ(gnustep::DecodedTypeOf(nullptr, 8), "");
}

TEST(DecodedImage, PNGAndJPEGPixelsAreImageMagicks) {
    struct Case {
        std::string arguments;
        const char* name;
        const char* format;  // how ImageMagick writes the samples back
        int tolerance;
        const char* encoding = "";
        int depth = 8;
    };
    // The odd width leaves rows of small samples ending inside a byte: 13 pixels take 2 bytes at 1
    // bit each, with 3 bits unused, and 7 bytes at 4 bits, with half a byte unused.
    const char* picture = "-size 13x7 gradient:'#ff0000'-'#0030c0' -depth 8";
    const std::string translucent = std::string(picture) + " -alpha set -channel A -fx 'i/w' +channel -depth 8";
    // PNG is lossless and must match exactly. JPEG is allowed a difference of 1, since decoders
    // may round differently.
    const Case cases[] = {
        {picture, "rgb.png", "rgb", 0},
        {std::string(picture) + " -depth 16", "rgb16.png", "rgb", 0, "PNG48:", 16},
        {translucent, "rgba.png", "rgba", 0},
        {translucent + " -depth 16", "rgba16.png", "rgba", 0, "PNG64:", 16},
        {"-size 13x7 gradient:white-black -type grayscale -depth 8", "grey.png", "rgb", 0},
        {"-size 13x7 gradient:white-black -type grayscale -depth 16", "grey16.png", "rgb", 0, "", 16},
        {"-size 13x7 gradient:white-black -type grayscale -depth 4", "grey4.png", "rgb", 0},
        {"-size 13x7 gradient:white-black -type bilevel", "grey1.png", "rgb", 0},
        {"-size 13x7 gradient:white-black -type grayscale -alpha set -channel A -fx 'j/h' +channel -depth 8", "greya.png", "rgba", 0},
        {"-size 13x7 gradient:red-blue -colors 5 -type palette", "palette.png", "rgb", 0, "PNG8:"},
        {"-size 13x7 gradient:red-blue -colors 5 -transparent red", "paletteclear.png", "rgba", 0, "PNG8:"},
        {"-size 13x7 gradient:red-blue -depth 8 -interlace PNG", "interlaced.png", "rgb", 0},
        {picture, "rgb.jpg", "rgb", 1},
        {"-size 13x7 gradient:white-black -type grayscale", "grey.jpg", "rgb", 1},
        {"-size 13x7 gradient:red-blue -colorspace cmyk", "cmyk.jpg", "cmyk", 1},
        {"-size 13x7 gradient:red-blue -interlace JPEG", "progressive.jpg", "rgb", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = made(c.arguments, c.name, c.encoding);
        auto image = decoded(bytes);
        ASSERT_TRUE(image);
        expectSameInRoom(bytes, *image, c.depth == 8);
        ASSERT_EQ(image->frames.size(), 1u);
        const DecodedFrame& frame = image->frames[0];
        EXPECT_EQ(frame.width, 13u);
        EXPECT_EQ(frame.height, 7u);
        const auto ours = samplesAs(frame, c.format), theirs = magickSamples(c.name, c.format, c.depth);
        // The sizes must match before the loop, which indexes both vectors by the length of ours.
        ASSERT_EQ(ours.size(), theirs.size());
        // Keeping the largest difference gives one failure for a picture instead of one for each
        // differing sample.
        int largest = 0;
        for (std::size_t i = 0; i < ours.size(); ++i) largest = std::max(largest, std::abs(ours[i] - theirs[i]));
        EXPECT_LE(largest, c.tolerance);
    }
}

TEST(DecodedImage, DamagedPNGAndJPEGGiveNothing) {
    const std::string png = made("-size 16x16 gradient:red-blue", "whole.png");
    const std::string jpeg = made("-size 16x16 gradient:red-blue", "whole.jpg");
    ASSERT_TRUE(decoded(png) && decoded(jpeg));
    // The cuts fall inside the signature, just past PNG's 8 bytes of it, after PNG's header chunk
    // (which ends at byte 33), halfway, and 3 bytes before the end, where only the closing bytes
    // are lost.
    for (const std::string* whole : {&png, &jpeg})
        for (std::size_t length : {std::size_t{3}, std::size_t{9}, std::size_t{40}, whole->size() / 2, whole->size() - 3})
            EXPECT_FALSE(decoded(whole->substr(0, length))) << length;
    std::string huge = png;
    // Width and height start at byte 16, after the 8-byte signature and the chunk's 4-byte length
    // and 4-byte type. Their product here is 2^32, which would wrap to 0 in a 32-bit count.
    huge.replace(16, 8, std::string("\x00\x01\x00\x00\x00\x01\x00\x00", 8));  // 65536 by 65536
    EXPECT_FALSE(decoded(huge));
    gnustep::DecodeLimits small;
    // One less than the 16 x 16 = 256 pixels of both files, so these otherwise valid pictures are
    // refused for their size.
    small.maxPixels = 255;
    const auto bytes = reinterpret_cast<const uint8_t*>(jpeg.data());
    EXPECT_FALSE(gnustep::DecodeJPEG(bytes, jpeg.size(), small));
    EXPECT_FALSE(gnustep::DecodePNG(reinterpret_cast<const uint8_t*>(png.data()), png.size(), small));
}

TEST(DecodedImage, JPEGKeepsItsEXIFBlock) {
    made("-size 8x8 xc:red", "plain.jpg");
    const std::string path = testfiles::home() + "/exif.jpg";
    // A minimal EXIF block (an empty TIFF directory) placed after the start marker.
    const std::string exif = std::string("Exif\0\0MM\0*\0\0\0\x08\0\0", 16);
    std::string bytes = testfiles::read(testfiles::home() + "/plain.jpg");
    // A JPEG segment's length counts its own two bytes but not the marker: 16 + 2 = 18, written
    // high byte first as 00 12.
    const std::size_t length = exif.size() + 2;
    // Offset 2 is just behind the two-byte start marker. The braces build a string of exactly two
    // characters, which keeps the zero high byte.
    bytes.insert(2, "\xff\xe1" + std::string{char(length >> 8), char(length & 0xff)} + exif);
    auto image = decoded(bytes);
    ASSERT_TRUE(image);
    // The decoder hands back the block without its 6-byte "Exif" prefix, so it starts at the TIFF
    // header's "MM".
    EXPECT_EQ(std::string(image->exif.begin(), image->exif.end()), exif.substr(6));
}

// A two-frame animation read into one representation whose current frame chooses the pixels it shows.
TEST(DecodedImage, AnimationFramesShareOneRepresentation) {
    DecodedImage image;
    image.type = "gif";
    image.loopCount = 3;
    // Every sample of a frame has the same value, so one byte of the bitmap tells which frame is
    // shown. The value also sets the delay: 10 gives 0.1 and 200 gives 2.0. The 12 samples are 2 x
    // 2 pixels of three.
    for (uint8_t value : {uint8_t{10}, uint8_t{200}}) {
        DecodedFrame frame;
        frame.width = 2, frame.height = 2, frame.delay = value / 100.0;
        frame.samples.assign(12, value);
        image.frames.push_back(frame);
    }
    objc::AutoreleasePool pool;
    objc::Id reps = gnustep::BitmapRepresentations(image);
    ASSERT_EQ(objc::send<objc::NSUInteger>(reps, "count"), 1u);
    objc::Id rep = objc::send<objc::Id>(reps, "objectAtIndex:", objc::NSUInteger{0});
    auto property = [&](const char* key) { return objc::send<objc::Id>(rep, "valueForProperty:", gnustep::Constant(key)); };
    EXPECT_EQ(objc::send<objc::NSInteger>(property("NSImageFrameCount"), "integerValue"), 2);
    EXPECT_EQ(objc::send<objc::NSInteger>(property("NSImageLoopCount"), "integerValue"), 3);
    EXPECT_EQ(objc::send<uint8_t*>(rep, "bitmapData")[5], 10);
    objc::Id second = objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithInteger:", objc::NSInteger{1});
    // Frames count from 0, so 1 selects the second. The bitmap pointer is asked for again
    // afterwards rather than kept from before the change.
    objc::send(rep, "setProperty:withValue:", gnustep::Constant("NSImageCurrentFrame"), second);
    EXPECT_EQ(objc::send<uint8_t*>(rep, "bitmapData")[5], 200);
    EXPECT_EQ(objc::send<objc::NSInteger>(property("NSImageCurrentFrame"), "integerValue"), 1);
    EXPECT_NEAR(objc::send<float>(property("NSImageCurrentFrameDuration"), "floatValue"), 2.0, 1e-6);

    image.type = "tiff";  // pages are representations of their own
    EXPECT_EQ(objc::send<objc::NSUInteger>(gnustep::BitmapRepresentations(image), "count"), 2u);
}

}  // namespace
