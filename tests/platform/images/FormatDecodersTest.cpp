// The format decoders against ImageMagick's reading of the same files (made by ImageMagick at test time or
// by hand where it writes no such file), and a sweep of damaged copies of small valid files.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/images/DecodedImage.h"
#include "tests/harness/TestFiles.h"

using gnustep::DecodedFrame;
using gnustep::DecodedImage;
using gnustep::DecodeLimits;
using Model = DecodedFrame::Model;
using Bytes = std::vector<uint8_t>;
using Decoder = std::optional<DecodedImage> (*)(const uint8_t*, std::size_t, const DecodeLimits&);

namespace {

// The system's ImageMagick: the one CI has.
const char* const kConvert = "/usr/bin/convert";

// A folder of the test's own, removed at the end.
struct Folder {
    // Empty when no folder could be made; remove_all of an empty path then has nothing to remove.
    std::string path;
    Folder() {
        // mkdtemp writes the letters it picks over the six X's in the string's own buffer, so
        // pattern has to be a writable string and is read only after the call.
        std::string pattern = std::filesystem::temp_directory_path().string() + "/decoded-XXXXXX";
        path = mkdtemp(pattern.data()) ? pattern : "";
    }
    // The files go with the object, so a Folder must outlive whatever still reads them. Pass it by
    // reference: a copy would delete the folder at the copy's own end.
    ~Folder() { std::filesystem::remove_all(path); }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// Runs the command through the shell and returns what it printed, or nothing if the pipe cannot be
// opened. The exit status is dropped, so a failed command shows only in its output or in the files
// it should have written.
std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[1 << 14];
    // Read to the end before pclose, since a command blocked on a full pipe would not finish.
    // Appending by count keeps zero bytes.
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, read);
    // pclose waits for the command to end, so the files it writes are complete by the time run
    // returns.
    pclose(pipe);
    return out;
}

Bytes bytesOf(const std::string& path) {
    const std::string text = testfiles::read(path);
    return Bytes(text.begin(), text.end());
}

// A picture of every kind of pixel: gradients, a pattern, and alpha from clear to opaque (or all or nothing).
enum class Alpha { None, Graded, Binary };
// Builds a PAM file in memory: a text header, then the samples row by row. Width and height must
// be at least 2, because the gradients divide by width - 1 and height - 1. In a picture 37 wide,
// column 18 has red 18 * 255 / 36 = 127.
std::string pam(std::size_t width, std::size_t height, Alpha alpha, bool deep = false) {
    const int depth = alpha == Alpha::None ? 3 : 4;
    std::string out = "P7\nWIDTH " + std::to_string(width) + "\nHEIGHT " + std::to_string(height) + "\nDEPTH " +
                      std::to_string(depth) + "\nMAXVAL " + (deep ? "65535" : "255") + "\nTUPLTYPE " +
                      (alpha == Alpha::None ? "RGB" : "RGB_ALPHA") + "\nENDHDR\n";
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x) {
            // Binary alpha is clear where x / 4 + y / 3 is a multiple of 3, giving blocks 4 wide
            // and 3 high: in the top row columns 0 to 3 are clear and 4 to 11 opaque. Graded alpha
            // wraps at 256, so column 7 of that row has 259 % 256 = 3.
            const unsigned a = alpha == Alpha::Binary ? ((x / 4 + y / 3) % 3 ? 255 : 0) : (x * 37 + y * 11) % 256;
            const unsigned samples[4] = {static_cast<unsigned>(x * 255 / (width - 1)), static_cast<unsigned>(y * 255 / (height - 1)),
                                         static_cast<unsigned>((x * y * 7 + x) % 256), a};
            for (int c = 0; c < depth; ++c) {
                // PAM stores 16-bit samples high byte first. The low byte follows a pattern of its
                // own, so that dropping it or swapping the two changes the value: at x = 1, y = 0
                // of a picture 37 wide, red is 7 * 256 + 53 = 1845.
                if (deep) out += static_cast<char>(samples[c]);
                out += static_cast<char>(deep ? (x * 53 + y * 29 + c * 17) % 256 : samples[c]);
            }
        }
    return out;
}

// One run of ImageMagick over groups of (input and operations, output): each group is read, worked and written
// in parentheses of its own, so that the run starts once for every file of a test.
using Groups = std::vector<std::pair<std::string, std::string>>;
void convertEach(const Groups& groups) {
    // Without dithering, which costs ImageMagick a second a picture.
    std::string command = std::string(kConvert) + " +dither -respect-parentheses";
    // The backslashes keep the parentheses from the shell. With -respect-parentheses a setting
    // such as -depth or -compress ends with its group, and +delete drops the group's images once
    // written, so neither reaches the next group. Inputs go into the command as they are, so a
    // caller quotes what the shell would expand.
    for (const auto& [input, output] : groups) command += " \\( " + input + " -write " + output + " +delete \\)";
    run(command + " xc: null: 2>&1");
}


// The frame's samples as ImageMagick writes them raw in the layout named: gray, rgba or cmyka.
std::vector<unsigned> samplesIn(const DecodedFrame& frame, const std::string& layout) {
    std::vector<unsigned> out;
    // The value of a fully opaque alpha at this depth, for frames that carry none.
    const unsigned most = frame.bitsPerSample == 16 ? 65535 : 255;
    const int per = frame.samplesPerPixel();
    for (std::size_t i = 0; i < frame.width * frame.height; ++i) {
        std::vector<unsigned> pixel;
        for (int c = 0; c < per; ++c) {
            // Samples are interleaved and counted straight through the picture, so this relies on
            // rows that follow one another without padding.
            const std::size_t at = i * static_cast<std::size_t>(per) + static_cast<std::size_t>(c);
            unsigned value = frame.samples[at];
            // A 16-bit sample starts at byte at * 2. The copy fills the two low bytes of value,
            // which holds on a little-endian machine, and the raw files are asked for with -endian
            // LSB to match.
            if (frame.bitsPerSample == 16) std::memcpy(&value, &frame.samples[at * 2], 2), value &= 0xFFFF;
            pixel.push_back(value);
        }
        // Grey with alpha is compared as rgba, so the grey is repeated in front: {90, 200} becomes
        // {90, 90, 90, 200}. Grey without alpha stays a single sample.
        if (frame.model == Model::Grey && layout != "gray") pixel.insert(pixel.begin(), {pixel[0], pixel[0]});
        // The layouts other than gray end in an alpha, so a frame without one is given an opaque
        // one. ImageMagick's side then has to be opaque as well.
        if (!frame.alpha && layout != "gray") pixel.push_back(most);
        out.insert(out.end(), pixel.begin(), pixel.end());
    }
    return out;
}

// Used both for the raw file ImageMagick is asked to write and for the samples taken from our
// frame, so the two line up. Plain grey is the one layout without alpha; CMYK has five samples a
// pixel whether or not the frame has alpha.
std::string layoutOf(const DecodedFrame& frame) {
    return frame.model == Model::CMYK ? "cmyka" : frame.model == Model::Grey && !frame.alpha ? "gray" : "rgba";
}

// Turns raw output of 8 or 16 bits a sample into numbers, low byte first: the bytes 0x34 0x12 give
// 0x1234, or 4660. An incomplete sample at the end is left out, and an empty file gives an empty
// list, which expectSame then reports as too short.
std::vector<unsigned> samplesOfRaw(const std::string& raw, int bits) {
    std::vector<unsigned> out;
    const std::size_t size = static_cast<std::size_t>(bits / 8);
    for (std::size_t i = 0; i + size <= raw.size(); i += size)
        out.push_back(size == 1 ? uint8_t(raw[i]) : unsigned(uint8_t(raw[i])) | unsigned(uint8_t(raw[i + 1])) << 8);
    return out;
}

// Equal samples, but for the colours of pixels both sides leave clear.
void expectSame(const std::vector<unsigned>& ours, const std::vector<unsigned>& expected, std::size_t offset, int per, bool alpha,
                const std::string& what) {
    // Guards the indexing below. Expected may be longer than ours, since the raw file of a
    // composed GIF holds all its frames and offset picks one of them.
    ASSERT_LE(offset + ours.size(), expected.size()) << what;
    // Stops a wholly wrong picture from flooding the log. The count is looked at between pixels,
    // so the last pixel reported can take it past five.
    int faults = 0;
    for (std::size_t i = 0; i < ours.size() && faults < 5; i += static_cast<std::size_t>(per)) {
        const std::size_t last = i + static_cast<std::size_t>(per) - 1;
        // The last sample of a pixel is its alpha. Both sides must be clear for the colours to be
        // skipped; if one alone is, the alpha itself is reported as different.
        if (alpha && ours[last] == 0 && expected[offset + last] == 0) continue;
        for (std::size_t c = i; c <= last; ++c)
            if (ours[c] != expected[offset + c])
                ++faults, ADD_FAILURE() << what << ": pixel " << i / static_cast<std::size_t>(per) << " sample " << c - i
                                        << " is " << ours[c] << ", ImageMagick reads " << expected[offset + c];
    }
}

// ImageMagick shifts a 16-bit BMP's fields of n bits up into 8 (so that a 1-bit alpha of 1 reads 128); ours
// scale them to the whole range. Their samples are compared as the fields' values, scaled as ours are.
void scaleFields(std::vector<unsigned>& samples, const std::array<int, 4>& fieldBits) {
    // Takes samples in the rgba layout, so i % 4 picks red, green, blue or alpha. A width of 0
    // leaves that sample alone, which makes the default of four zeros change nothing.
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (const int bits = fieldBits[i % 4]) {
            const unsigned most = (1u << bits) - 1;
            // The shift recovers the field, and most / 2 rounds to the nearest. A 5-bit field of
            // 17 arrives as 136: 136 >> 3 = 17, and (17 * 255 + 15) / 31 = 140. A 1-bit alpha
            // arriving as 128 becomes 255.
            samples[i] = ((samples[i] >> (8 - bits)) * 255 + most / 2) / most;
        }
}

// A decoded file and how ImageMagick is to read it: frame by frame, or every frame composed (GIF).
struct Decoded {
    std::string name, file;
    DecodedImage image;
    // When set, ImageMagick lays each frame over the ones before it and writes the results one
    // after another into a single raw file. Otherwise each frame has a raw file of its own.
    bool composed = false;
    std::array<int, 4> fieldBits = {};
};

// ImageMagick reads every file in one run, each frame in the layout of ours; the two must agree.
void expectImageMagicksPixels(const Folder& folder, const std::vector<Decoded>& files) {
    Groups groups;
    // The name of the raw file for frame f of file i, such as theirs-2-0. A composed file uses
    // frame 0's name alone.
    auto raw = [&](std::size_t i, std::size_t f) { return folder / ("theirs-" + std::to_string(i) + "-" + std::to_string(f)); };
    for (std::size_t i = 0; i < files.size(); ++i)
        for (std::size_t f = 0; f < (files[i].composed ? 1 : files[i].image.frames.size()); ++f) {
            const DecodedFrame& frame = files[i].image.frames[f];
            // The path is quoted together with its frame number, because the shell could take bare
            // brackets for a pattern. Frame 1 is asked for as 'path[1]', a composed file as 'path'
            // -coalesce.
            const std::string input = "'" + files[i].file + (files[i].composed ? "' -coalesce" : "[" + std::to_string(f) + "]'");
            groups.emplace_back(input + " -depth " + std::to_string(frame.bitsPerSample) + " -endian LSB",
                                layoutOf(frame) + ":" + raw(i, f));
        }
    // Everything is written here, before the first comparison, so the loop below just reads files.
    convertEach(groups);
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].name);
        std::size_t offset = 0;
        // Kept outside the frame loop because the later frames of a composed file go on reading
        // the samples loaded for frame 0.
        std::vector<unsigned> expected;
        for (std::size_t f = 0; f < files[i].image.frames.size(); ++f) {
            const DecodedFrame& frame = files[i].image.frames[f];
            // Checked before samplesIn, which indexes the samples by width and height without a
            // bounds check of its own.
            ASSERT_EQ(frame.samples.size(), frame.bytesPerRow() * frame.height);
            const std::string layout = layoutOf(frame);
            const int per = layout == "gray" ? 1 : layout == "rgba" ? 4 : 5;
            const auto ours = samplesIn(frame, layout);
            // A composed file is loaded once, and offset then moves on by a frame at a time: a 37
            // by 23 frame in rgba takes 3404 samples, so the third starts at 6808. Other files are
            // loaded anew for each frame and start from 0.
            if (f == 0 || !files[i].composed) {
                expected = samplesOfRaw(testfiles::read(raw(i, f)), frame.bitsPerSample);
                scaleFields(expected, files[i].fieldBits);
                offset = 0;
            }
            expectSame(ours, expected, offset, per, layout != "gray", "frame " + std::to_string(f));
            offset += ours.size();
        }
    }
}

struct Case {
    const char* name;
    // Together with deep this picks the source picture, not what the decoder should answer; that
    // is stated by model, hasAlpha and bits below.
    Alpha alpha;
    bool deep;
    const char* options;
    // Just the format prefix and the extension are used, and the name between them is replaced by
    // the case's number. A prefix such as BMP3: makes ImageMagick write that kind of file whatever
    // the extension says.
    const char* output;
    Decoder decode;
    Model model;
    bool hasAlpha;
    int bits;
    std::array<int, 4> fieldBits = {};  // a 16-bit BMP's
};

// The sources are 37 by 23, a size that leaves edges to get wrong: a 24-bit BMP row of 111 bytes
// is padded to 112, a 1-bit row ends 5 bits into its last byte, and 16 by 16 tiles stick out on
// the right and below. The model expected is that of the decoded frame, so palettes count as RGB.
const Case kCases[] = {
    {"bmp 24-bit", Alpha::None, false, "", "BMP3:a.bmp", gnustep::DecodeBMP, Model::RGB, false, 8},
    {"bmp 32-bit with alpha", Alpha::Graded, false, "", "BMP:a.bmp", gnustep::DecodeBMP, Model::RGB, true, 8},
    {"bmp 16-bit 565", Alpha::None, false, "-define bmp:subtype=RGB565", "BMP:a.bmp", gnustep::DecodeBMP, Model::RGB, false, 8, {5, 6, 5, 0}},
    {"bmp 16-bit 1555", Alpha::Binary, false, "-define bmp:subtype=ARGB1555", "BMP:a.bmp", gnustep::DecodeBMP, Model::RGB, true, 8, {5, 5, 5, 1}},
    {"bmp 16-bit 4444", Alpha::Graded, false, "-define bmp:subtype=ARGB4444", "BMP:a.bmp", gnustep::DecodeBMP, Model::RGB, true, 8, {4, 4, 4, 4}},
    {"bmp 8-bit palette", Alpha::None, false, "-colors 200 -type Palette", "BMP3:a.bmp", gnustep::DecodeBMP, Model::RGB, false, 8},
    {"bmp 4-bit palette", Alpha::None, false, "-colors 16 -type Palette", "BMP3:a.bmp", gnustep::DecodeBMP, Model::RGB, false, 8},
    {"bmp 1-bit", Alpha::None, false, "-monochrome", "BMP3:a.bmp", gnustep::DecodeBMP, Model::RGB, false, 8},
    {"bmp RLE8", Alpha::None, false, "-colors 40 -type Palette -compress RLE", "BMP3:a.bmp", gnustep::DecodeBMP, Model::RGB, false, 8},
    {"bmp core header", Alpha::None, false, "-colors 100 -type Palette", "BMP2:a.bmp", gnustep::DecodeBMP, Model::RGB, false, 8},
    {"gif palette", Alpha::None, false, "-colors 30", "a.gif", gnustep::DecodeGIF, Model::RGB, false, 8},
    {"gif of many colours", Alpha::None, false, "", "a.gif", gnustep::DecodeGIF, Model::RGB, false, 8},
    {"gif clear pixels", Alpha::Binary, false, "", "a.gif", gnustep::DecodeGIF, Model::RGB, true, 8},
    {"gif interlaced", Alpha::None, false, "-interlace GIF", "a.gif", gnustep::DecodeGIF, Model::RGB, false, 8},
    {"tiff rgb", Alpha::None, false, "-compress None", "a.tif", gnustep::DecodeTIFF, Model::RGB, false, 8},
    {"tiff lzw", Alpha::None, false, "-compress LZW", "a.tif", gnustep::DecodeTIFF, Model::RGB, false, 8},
    {"tiff packbits", Alpha::None, false, "-compress RLE", "a.tif", gnustep::DecodeTIFF, Model::RGB, false, 8},
    {"tiff deflate", Alpha::None, false, "-compress Zip", "a.tif", gnustep::DecodeTIFF, Model::RGB, false, 8},
    {"tiff rgba", Alpha::Graded, false, "-compress LZW", "a.tif", gnustep::DecodeTIFF, Model::RGB, true, 8},
    {"tiff 16-bit rgb", Alpha::None, true, "-depth 16", "a.tif", gnustep::DecodeTIFF, Model::RGB, false, 16},
    {"tiff grey", Alpha::None, false, "-colorspace Gray", "a.tif", gnustep::DecodeTIFF, Model::Grey, false, 8},
    {"tiff 16-bit grey", Alpha::None, true, "-colorspace Gray -depth 16", "a.tif", gnustep::DecodeTIFF, Model::Grey, false, 16},
    {"tiff grey alpha", Alpha::Graded, false, "-colorspace Gray", "a.tif", gnustep::DecodeTIFF, Model::Grey, true, 8},
    {"tiff 1-bit", Alpha::None, false, "-monochrome", "a.tif", gnustep::DecodeTIFF, Model::Grey, false, 8},
    {"tiff planes, rows from the bottom", Alpha::None, false, "-orient BottomLeft -interlace Plane", "a.tif", gnustep::DecodeTIFF, Model::RGB, false, 8},
    {"tiff rgb rows from the bottom", Alpha::None, false, "-orient BottomLeft", "a.tif", gnustep::DecodeTIFF, Model::RGB, false, 8},
    {"tiff cmyk", Alpha::None, false, "-colorspace CMYK", "a.tif", gnustep::DecodeTIFF, Model::CMYK, false, 8},
    {"tiff palette", Alpha::None, false, "-colors 50 -type Palette", "a.tif", gnustep::DecodeTIFF, Model::RGB, false, 8},
    {"tiff tiled", Alpha::None, false, "-define tiff:tile-geometry=16x16", "a.tif", gnustep::DecodeTIFF, Model::RGB, false, 8},
    {"tiff planes", Alpha::None, false, "-interlace Plane", "a.tif", gnustep::DecodeTIFF, Model::RGB, false, 8},
    {"jp2 rgb", Alpha::None, false, "", "a.jp2", gnustep::DecodeJPEG2000, Model::RGB, false, 8},
    {"jp2 rgba", Alpha::Graded, false, "", "a.jp2", gnustep::DecodeJPEG2000, Model::RGB, true, 8},
    {"jp2 grey", Alpha::None, false, "-colorspace Gray", "a.jp2", gnustep::DecodeJPEG2000, Model::Grey, false, 8},
    {"jp2 lossy", Alpha::None, false, "-quality 40", "a.jp2", gnustep::DecodeJPEG2000, Model::RGB, false, 8},
    {"j2k codestream", Alpha::None, false, "", "a.j2k", gnustep::DecodeJPEG2000, Model::RGB, false, 8},
};

// The picture each case starts from, by its alpha and depth.
std::string sourceOf(const Folder& folder, const Case& c) {
    // Cases with the same alpha and depth share one file, written by the first that asks:
    // source-1.pam for graded alpha, source-0-deep.pam for 16 bits without alpha.
    const std::string path = folder / ("source-" + std::to_string(static_cast<int>(c.alpha)) + (c.deep ? "-deep" : "") + ".pam");
    if (!testfiles::exists(path)) testfiles::write(path, pam(37, 23, c.alpha, c.deep));
    return path;
}

// Works in three passes so that ImageMagick starts only twice: collect and convert all the cases,
// decode each and check its shape and limits, then compare all the pixels together.
TEST(DecodedPixels, EveryKindOfFileReadsAsImageMagickReadsIt) {
    Folder folder;
    Groups groups;
    std::vector<std::string> files;
    for (const Case& c : kCases) {
        // BMP3:a.bmp gives the prefix BMP3:. Without a colon find returns npos, and adding 1 wraps
        // it to 0, so the prefix is empty and the extension decides the format.
        const std::string output = std::string(c.output), colon = output.substr(0, output.find(':') + 1);
        files.push_back(folder / ("case-" + std::to_string(files.size()) + output.substr(output.find('.'))));
        groups.emplace_back(sourceOf(folder, c) + " " + c.options, colon + files.back());
    }
    convertEach(groups);
    std::vector<Decoded> decoded;
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        SCOPED_TRACE(c.name);
        const Bytes bytes = bytesOf(files[i]);
        // How ImageMagick ended is not checked, so a conversion that left an empty file is caught
        // here.
        ASSERT_FALSE(bytes.empty());
        auto image = c.decode(bytes.data(), bytes.size(), DecodeLimits());
        ASSERT_TRUE(image);
        ASSERT_EQ(image->frames.size(), 1u);
        const DecodedFrame& frame = image->frames[0];
        EXPECT_EQ(frame.width, 37u);
        EXPECT_EQ(frame.height, 23u);
        EXPECT_EQ(frame.model, c.model);
        EXPECT_EQ(frame.alpha, c.hasAlpha);
        EXPECT_EQ(frame.bitsPerSample, c.bits);
        // A picture larger than the limits allow is refused: by its side, or by its pixels.
        EXPECT_FALSE(c.decode(bytes.data(), bytes.size(), DecodeLimits{36}));
        // Each limit is one short of what the picture needs: a side of 36 for 37 columns above,
        // and here 850 pixels for 851. The side limit of 32768 is roomy, so that the pixel count
        // alone can refuse the file.
        EXPECT_FALSE(c.decode(bytes.data(), bytes.size(), DecodeLimits{1u << 15, 37 * 23 - 1}));
        // Comes last in the loop because it moves the image away. GIFs are marked as composed, to
        // be read with -coalesce.
        decoded.push_back({c.name, files[i], std::move(*image), c.decode == gnustep::DecodeGIF, c.fieldBits});
    }
    expectImageMagicksPixels(folder, decoded);
}

TEST(DecodedPixels, AnimatedGIFFramesAreWholePicturesWithTheirDelaysAndLoopCount) {
    Folder folder;
    const std::string screen = folder / "screen.pam", patch = folder / "patch.pam", clear = folder / "clear.pam";
    testfiles::write(screen, pam(37, 23, Alpha::None));
    testfiles::write(patch, pam(9, 7, Alpha::None));
    // Placed at 30,18 as the last frame, this 12 by 10 picture runs to 42,28, past the 37 by 23
    // screen. The patch placed at x = 40 starts beyond the edge.
    testfiles::write(clear, pam(12, 10, Alpha::Binary));
    const std::string file = folder / "animated.gif";
    // Kept, cleared, put back, a frame reaching past the screen's edge and one wholly beyond it, cleared.
    convertEach({{"-delay 20 -loop 3 -dispose None " + screen + " -dispose Background -page +5+3 " + patch +
                      " -dispose Previous -page +10+8 " + clear + " -dispose None -page +20+4 " + patch +
                      " -dispose Background -page +40+3 " + patch + " -dispose None -delay 50 -page +30+18 " + clear,
                  file}});
    const Bytes bytes = bytesOf(file);
    const auto image = gnustep::DecodeGIF(bytes.data(), bytes.size(), DecodeLimits());
    ASSERT_TRUE(image);
    ASSERT_EQ(image->frames.size(), 6u);
    // The file holds the repeats after the first showing: ImageMagick's -loop counts that one too.
    EXPECT_EQ(image->loopCount, 2);
    // ImageMagick's -delay counts hundredths of a second and holds until it is changed, so the
    // five frames after -delay 20 show for 0.2 seconds and the last for 0.5.
    std::vector<double> delays;
    for (const DecodedFrame& frame : image->frames) {
        delays.push_back(frame.delay);
        EXPECT_TRUE(frame.alpha) << "frames share one layout, though the first is opaque";
    }
    EXPECT_EQ(delays, (std::vector<double>{0.2, 0.2, 0.2, 0.2, 0.2, 0.5}));
    // Without its trailer the file still holds every frame; cut inside the last frame it holds no whole picture.
    const auto untrailed = gnustep::DecodeGIF(bytes.data(), bytes.size() - 1, DecodeLimits());
    ASSERT_TRUE(untrailed);
    EXPECT_EQ(untrailed->frames.size(), 6u);
    EXPECT_FALSE(gnustep::DecodeGIF(bytes.data(), bytes.size() - 4, DecodeLimits()));
    // The pixel limit covers the frames together: 5105 is one short of 6 * 851, though each frame
    // alone would fit easily. The next line leaves room for the pixels and allows 5 frames where
    // the file has 6.
    EXPECT_FALSE(gnustep::DecodeGIF(bytes.data(), bytes.size(), DecodeLimits{1u << 15, 37 * 23 * 6 - 1}));
    EXPECT_FALSE(gnustep::DecodeGIF(bytes.data(), bytes.size(), DecodeLimits{1u << 15, 1u << 28, 5}));
    expectImageMagicksPixels(folder, {{"animated", file, *image, true}});
}

TEST(DecodedPixels, EveryPageOfATIFFKeepsItsOwnModel) {
    Folder folder;
    const std::string source = folder / "source.pam", file = folder / "pages.tif";
    testfiles::write(source, pam(37, 23, Alpha::Graded));
    // Each page reads the source again in parentheses of its own, so that turning one grey or
    // dropping its alpha leaves the others as they were. The three then go into one file.
    convertEach({{"\\( " + source + " -colorspace Gray \\) \\( " + source + " -alpha off \\) \\( " + source +
                      " -alpha off -colorspace CMYK \\) -compress LZW",
                  file}});
    const Bytes bytes = bytesOf(file);
    const auto image = gnustep::DecodeTIFF(bytes.data(), bytes.size(), DecodeLimits());
    ASSERT_TRUE(image);
    ASSERT_EQ(image->frames.size(), 3u);
    EXPECT_EQ(image->frames[0].model, Model::Grey);
    EXPECT_TRUE(image->frames[0].alpha);
    EXPECT_EQ(image->frames[1].model, Model::RGB);
    EXPECT_EQ(image->frames[2].model, Model::CMYK);
    // As with the GIF, the pages count together: 2552 pixels are allowed where three pages need
    // 2553. The line after it allows 2 frames for 3 pages.
    EXPECT_FALSE(gnustep::DecodeTIFF(bytes.data(), bytes.size(), DecodeLimits{1u << 15, 37 * 23 * 3 - 1}));
    EXPECT_FALSE(gnustep::DecodeTIFF(bytes.data(), bytes.size(), DecodeLimits{1u << 15, 1u << 28, 2}));
    expectImageMagicksPixels(folder, {{"pages", file, *image}});
}

// A BMP of a 40-byte header, a palette and the bytes given.
Bytes bmp(int32_t width, int32_t height, uint16_t bits, uint32_t compression, const std::vector<uint32_t>& palette, const Bytes& data) {
    Bytes out;
    // Appends the value low byte first, as BMP stores its numbers.
    auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    // The pixels start after the 14-byte file header, the 40-byte picture header and 4 bytes for
    // each palette entry: 118 for sixteen colours.
    const uint32_t offset = 54 + static_cast<uint32_t>(palette.size()) * 4;
    out = {'B', 'M'};
    put(offset + static_cast<uint32_t>(data.size()), 4), put(0, 4), put(offset, 4);
    // A negative height would go out in two's complement, which is how a BMP marks rows stored
    // from the top.
    put(40, 4), put(static_cast<uint32_t>(width), 4), put(static_cast<uint32_t>(height), 4), put(1, 2), put(bits, 2);
    // The data is taken as given, so the caller supplies any row padding or run-length codes. 5906
    // and 3937 are pixels per metre across and down, which the resolution checks below rely on.
    put(compression, 4), put(static_cast<uint32_t>(data.size()), 4), put(5906, 4), put(3937, 4);
    put(static_cast<uint32_t>(palette.size()), 4), put(0, 4);
    for (uint32_t colour : palette) put(colour, 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<uint32_t> sixteenColours() {
    std::vector<uint32_t> palette;
    // Packed as 0x00RRGGBB, which put writes as blue, green, red and a zero byte. Entry 5 is red
    // 80, green 180 and blue 355 % 256 = 99. Red differs in each entry, so a wrong index shows.
    for (uint32_t i = 0; i < 16; ++i) palette.push_back((i * 16) << 16 | (255 - i * 15) << 8 | (i * 71 % 256));
    return palette;
}

// Runs, absolute runs of odd and even length, line ends, a move ahead and the end of the picture.
const Bytes kRunLength4 = {0x05, 0x12, 0x00, 0x03, 0x34, 0x50, 0x00, 0x00, 0x00, 0x05, 0x9A, 0xBC, 0xD0, 0x00, 0x02, 0xEE,
                           0x00, 0x00, 0x00, 0x02, 0x03, 0x01, 0x02, 0x78, 0x00, 0x01};
const Bytes kRunLength8 = {0x02, 0x01, 0x00, 0x03, 0x02, 0x03, 0x04, 0x00, 0x00, 0x00, 0x00, 0x02, 0x02, 0x01, 0x03, 0x05, 0x00, 0x01};

// A bottom-up file made top-down: the height negated and the rows in the other order.
Bytes topDown(Bytes file) {
    // Takes the low two bytes of each field, enough for sizes up to 65535. The file must be an
    // uncompressed one of 24 bits a pixel, as the stride below assumes.
    const uint32_t offset = file[10] | file[11] << 8, width = file[18] | file[19] << 8, height = file[22] | file[23] << 8;
    // Rows are padded to a multiple of 4 bytes: 37 pixels take 111 bytes, rounded up to 112.
    const std::size_t stride = (width * 3 + 3) / 4 * 4;
    // A height of 23 becomes 0xFFFFFFE9, stored low byte first.
    const uint32_t negated = static_cast<uint32_t>(-static_cast<int32_t>(height));
    for (int i = 0; i < 4; ++i) file[22 + static_cast<std::size_t>(i)] = static_cast<uint8_t>(negated >> (8 * i));
    // Swaps each row with its mirror and stops halfway, as going on would swap them back. With 23
    // rows there are 11 swaps and the middle row stays.
    for (std::size_t y = 0; y < height / 2; ++y)
        std::swap_ranges(file.begin() + static_cast<std::ptrdiff_t>(offset + y * stride),
                         file.begin() + static_cast<std::ptrdiff_t>(offset + (y + 1) * stride),
                         file.begin() + static_cast<std::ptrdiff_t>(offset + (height - 1 - y) * stride));
    return file;
}

TEST(DecodedPixels, HandMadeBMPsReadAsImageMagickReadsThem) {
    Folder folder;
    const std::string source = folder / "source.pam", bottomUp = folder / "bottom-up.bmp";
    testfiles::write(source, pam(37, 23, Alpha::None));
    convertEach({{source, "BMP3:" + bottomUp}});
    // The checks after the loop pick files by their place in this list, so a new one belongs at
    // the end.
    const std::pair<const char*, Bytes> files[] = {
        {"rle4.bmp", bmp(7, 4, 4, 2, sixteenColours(), kRunLength4)},
        {"rle8.bmp", bmp(5, 3, 8, 1, sixteenColours(), kRunLength8)},
        {"top-down.bmp", topDown(bytesOf(bottomUp))},
        // The fourth byte of plain 32-bit pixels: alpha where any is set, else nothing.
        {"alpha-bytes.bmp", bmp(2, 2, 32, 0, {}, {10, 20, 30, 128, 40, 50, 60, 0, 70, 80, 90, 255, 1, 2, 3, 4})},
        {"zero-bytes.bmp", bmp(2, 2, 32, 0, {}, {10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0, 1, 2, 3, 0})},
    };
    std::vector<Decoded> decoded;
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        // ImageMagick reads from disk the same bytes that the decoder is given from memory.
        testfiles::write(folder / name, std::string(bytes.begin(), bytes.end()));
        auto image = gnustep::DecodeBMP(bytes.data(), bytes.size(), DecodeLimits());
        ASSERT_TRUE(image);
        decoded.push_back({name, folder / name, std::move(*image)});
    }
    EXPECT_TRUE(decoded[3].image.frames[0].alpha);
    EXPECT_FALSE(decoded[4].image.frames[0].alpha);
    // 5906 pixels a metre times 0.0254 is 150.01 an inch, and 3937 gives just under 100, hence the
    // tolerance.
    EXPECT_NEAR(decoded[0].image.frames[0].xDotsPerInch, 150, 0.1);
    EXPECT_NEAR(decoded[0].image.frames[0].yDotsPerInch, 100, 0.1);
    expectImageMagicksPixels(folder, decoded);
}

}  // namespace
