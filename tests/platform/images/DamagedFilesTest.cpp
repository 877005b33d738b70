// Damaged copies of small valid files of every format, made in memory from fixed seeds: cut short, bits
// flipped, random bytes over the header, length fields zero or huge, pieces repeated or spliced from another
// file. Each decoder answers a whole picture or nothing; the sanitizers watch for the rest.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/images/DecodedImage.h"
#include "tests/harness/TestFiles.h"

using gnustep::DecodedImage;
using gnustep::DecodeLimits;
using Bytes = std::vector<uint8_t>;
using Decoder = std::optional<DecodedImage> (*)(const uint8_t*, std::size_t, const DecodeLimits&);

namespace {

struct Format {
    const char* name;
    Decoder decode;
    std::vector<std::string> makings;  // ImageMagick's operations and output, one file each
};

// Small files of the kinds each reader meets, made in one run of ImageMagick.
std::vector<Bytes> validFiles(const Format& format) {
    const std::string folder = std::filesystem::temp_directory_path().string() + "/damaged-" + format.name + "-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    // Without dithering, which costs ImageMagick a second a picture.
    std::string command = "/usr/bin/convert +dither -respect-parentheses";
    for (std::size_t i = 0; i < format.makings.size(); ++i) {
        std::string making = format.makings[i];
        making.replace(making.find('@'), 1, folder + "/" + std::to_string(i));
        command += " \\( -seed 7 -size 16x12 plasma: " + making + " +delete \\)";
    }
    std::system((command + " xc: null: 2>/dev/null").c_str());
    std::vector<Bytes> files;
    for (std::size_t i = 0; i < format.makings.size(); ++i) {
        const std::string name = format.makings[i].substr(format.makings[i].find('@') + 1);
        const std::string text = testfiles::read(folder + "/" + std::to_string(i) + name);
        files.emplace_back(text.begin(), text.end());
    }
    std::filesystem::remove_all(folder);
    return files;
}

// Every damaged copy of one file, with the others of its format to splice from.
std::vector<Bytes> damagedCopies(const Bytes& file, const std::vector<Bytes>& others, uint32_t seed) {
    std::mt19937 random(seed);
    auto below = [&](std::size_t bound) { return bound ? static_cast<std::size_t>(random() % bound) : 0; };
    std::vector<Bytes> copies;
    const std::size_t n = file.size();
    // Cut short at every length up to the first hundred bytes, then at points spread over the rest.
    for (std::size_t length = 0; length < std::min<std::size_t>(n, 100); ++length) copies.emplace_back(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
    for (int i = 0; i < 60 && n > 100; ++i) copies.emplace_back(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(100 + below(n - 100)));
    for (int i = 0; i < 150; ++i) {
        Bytes copy = file;
        for (int flips = 1 + static_cast<int>(below(3)); flips-- > 0;) copy[below(n)] ^= static_cast<uint8_t>(1u << below(8));
        copies.push_back(std::move(copy));
    }
    // Random bytes over the header, where the sizes and counts are.
    for (int i = 0; i < 80; ++i) {
        Bytes copy = file;
        for (std::size_t at = below(std::min<std::size_t>(n, 128)), count = 1 + below(8); count-- > 0 && at < n; ++at)
            copy[at] = static_cast<uint8_t>(random());
        copies.push_back(std::move(copy));
    }
    // Two- and four-byte fields, in either byte order, set to nothing or to the largest they hold.
    static const std::vector<Bytes> kFields = {{0, 0}, {0xFF, 0xFF}, {0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF}, {0x7F, 0xFF, 0xFF, 0xFF},
                                               {0xFF, 0xFF, 0xFF, 0x7F}, {0x00, 0x01, 0x00, 0x00}};
    for (std::size_t at = 0; at + 4 <= std::min<std::size_t>(n, 160); at += 1 + below(2)) {
        Bytes copy = file;
        const Bytes& field = kFields[below(kFields.size())];
        std::copy(field.begin(), field.end(), copy.begin() + static_cast<std::ptrdiff_t>(at));
        copies.push_back(std::move(copy));
    }
    // A piece repeated in place, or the head of this file joined to the tail of another.
    for (int i = 0; i < 40; ++i) {
        Bytes copy = file;
        const std::size_t from = below(n), length = 1 + below(std::min<std::size_t>(n - from, 64)), to = below(n + 1);
        copy.insert(copy.begin() + static_cast<std::ptrdiff_t>(to), file.begin() + static_cast<std::ptrdiff_t>(from),
                    file.begin() + static_cast<std::ptrdiff_t>(from + length));
        copies.push_back(std::move(copy));
        const Bytes& other = others[below(others.size())];
        Bytes joined(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(below(n)));
        joined.insert(joined.end(), other.begin() + static_cast<std::ptrdiff_t>(below(other.size())), other.end());
        copies.push_back(std::move(joined));
    }
    return copies;
}

// A picture handed back is whole and within the limits it was read under.
void expectWhole(const DecodedImage& image, const DecodeLimits& limits) {
    ASSERT_FALSE(image.frames.empty());
    ASSERT_LE(image.frames.size(), limits.maxFrames);
    for (const auto& frame : image.frames) {
        ASSERT_TRUE(limits.Allows(frame.width, frame.height));
        ASSERT_EQ(frame.samples.size(), frame.bytesPerRow() * frame.height);
    }
}

void PrintTo(const Format& format, std::ostream* out) { *out << format.name; }

class DamagedFiles : public testing::TestWithParam<Format> {};

TEST_P(DamagedFiles, AreReadWholeOrNotAtAll) {
    const Format& format = GetParam();
    const std::vector<Bytes> files = validFiles(format);
    // Small limits, so that a copy claiming a large picture is refused rather than read slowly.
    const DecodeLimits limits{1024, std::size_t{1} << 18, 16};
    std::size_t copies = 0, read = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        ASSERT_GT(files[i].size(), 8u) << format.makings[i];
        EXPECT_TRUE(format.decode(files[i].data(), files[i].size(), limits)) << format.makings[i];
        for (const Bytes& copy : damagedCopies(files[i], files, static_cast<uint32_t>(i + 1))) {
            // Copies are handed over in buffers of their own size, so that a read past the end is seen.
            const auto bytes = std::make_unique<uint8_t[]>(copy.size());
            std::copy(copy.begin(), copy.end(), bytes.get());
            const auto image = format.decode(bytes.get(), copy.size(), limits);
            ++copies;
            if (image) ++read, expectWhole(*image, limits);
        }
    }
    RecordProperty("copies", static_cast<int>(copies));
    RecordProperty("read", static_cast<int>(read));
    EXPECT_GT(copies, 2000u);
}

// A codestream of 262149 by 3 pixels in tiles of 5 by 3: the library made room for its 52430 tiles before the
// size was checked, which took the fuzzer's run past its time limit.
const char kTinyTiles[] =
    "\xff\x4f\xff\x51\x00\x2c\x00\x00\x00\x04\x00\x05\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x05\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x0f\x01\x01\x0f\x01\x01\xff\x52"
    "\x00\x0c\x00\x00\x00\x01\x00\x01\x04\x04\x00\x01\xff\x5c\x00\x07\x40\x80\x8c\x88\x90\xff\x64\x00\x25"
    "\x00\x01\x43\x72\x65\x61\x74\x65\x64\x20\x62\x79\x20\xf4\x4f\x70\x65\x6e\x4a\x50\x45\x47\x20\x76\x65"
    "\x72\x73\x69\x6f\x6e\x32\x2e\x35\x2e\x30\xff\x90\xfe\x0c\x08\x03\x7a\x66\x3a\x80\xff\xd9";

TEST(DamagedFiles, ACodestreamOfTinyTilesIsRefusedBeforeTheLibraryReadsIt) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(kTinyTiles);
    EXPECT_FALSE(gnustep::DecodeJPEG2000(bytes, sizeof kTinyTiles - 1, DecodeLimits()));
    EXPECT_FALSE(gnustep::DecodeJPEG2000(bytes, sizeof kTinyTiles - 1, DecodeLimits{1u << 20, std::size_t{1} << 20}));
}

const Format kFormats[] = {
    {"png", gnustep::DecodePNG, {"-write @.png", "-colors 8 -write PNG8:@.png", "-alpha set -channel A -fx 'i/w' -write @.png",
                                 "-interlace PNG -write @.png", "-colorspace Gray -depth 16 -write @.png"}},
    {"jpeg", gnustep::DecodeJPEG, {"-write @.jpg", "-interlace JPEG -write @.jpg", "-colorspace CMYK -write @.jpg",
                                   "-colorspace Gray -write @.jpg"}},
    {"gif", gnustep::DecodeGIF, {"-write @.gif", "-alpha set -channel A -fx 'i<8' -interlace GIF -write @.gif",
                                 "\\( +clone -crop 6x5+3+2 \\) -loop 2 -write @.gif",
                                 "-resize 32x24 -colors 64 -write @.gif"}},
    {"tiff", gnustep::DecodeTIFF, {"-compress LZW -write @.tif", "-colorspace Gray -compress RLE -write @.tif",
                                   "-alpha set -compress Zip -define tiff:tile-geometry=16x16 -write @.tif",
                                   "-colorspace CMYK -write @.tif", "\\( +clone -colors 12 \\) -write @.tif",
                                   "-depth 16 -interlace Plane -write @.tif"}},
    {"bmp", gnustep::DecodeBMP, {"-write BMP3:@.bmp", "-colors 30 -type Palette -write BMP3:@.bmp",
                                 "-colors 30 -type Palette -compress RLE -write BMP3:@.bmp", "-colors 9 -type Palette -write BMP3:@.bmp",
                                 "-define bmp:subtype=RGB565 -write BMP:@.bmp", "-alpha set -write BMP:@.bmp",
                                 "-colors 30 -write BMP2:@.bmp"}},
    {"jpeg2000", gnustep::DecodeJPEG2000, {"-write @.jp2", "-alpha set -write @.jp2", "-colorspace Gray -write @.j2k",
                                           "-quality 30 -write @.j2k"}},
};

INSTANTIATE_TEST_SUITE_P(EveryFormat, DamagedFiles, testing::ValuesIn(kFormats),
                         [](const testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

}  // namespace
