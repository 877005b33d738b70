/*
 * Feeds damaged, truncated and unsupported picture bytes to the image wrappers as data, files and
 * URLs, and expects nil objects or empty lists back. Most pictures are made by convert in the
 * test's home, read back as a string, patched in memory by the byte helpers and wrapped in an
 * NSData. Readings that might crash or hang run in a child process through expectSurvives, and the
 * others run in the test process. The last tests turn to memory left behind, the lists of readable
 * types and retain counts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <string>
#include <vector>

#include "platform/framework/gui/Picture.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "tests/harness/SharedApplication.h"
#include "tests/harness/TestFiles.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/graphics/NSBitmapImageRep.h"
#include "wrappers/cocoa/graphics/NSImage.h"
#include "wrappers/cocoa/graphics/NSImageRep.h"
#include "wrappers/cocoa/system/NSURL.h"

#if defined(__SANITIZE_ADDRESS__)
// Declared by hand because the function comes from the AddressSanitizer runtime, which is linked
// only when the macro above is set.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

using Cocoa::NSBitmapImageRep;
using Cocoa::NSImage;
using Cocoa::NSImageRep;
using framework::New;
using framework::Ref;

namespace {

// A picture made by ImageMagick (Debian's own convert) in the test's home, as bytes.
std::string made(const std::string& arguments, const std::string& name) {
    const std::string path = testfiles::home() + "/" + name;
    // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value.
    // When convert fails, the failure is recorded with its arguments and the read below still
    // runs.
    EXPECT_EQ(std::system(("/usr/bin/convert " + arguments + " " + path + " 2>/dev/null").c_str()), 0) << arguments;
    return testfiles::read(path);
}

// The block has exactly the length of the string. For an empty string the copy is skipped, so
// memcpy is not handed whatever pointer a block of size 0 holds.
Ref<framework::MemoryBlock> blockOf(const std::string& bytes) {
    auto block = New<framework::MemoryBlock>(bytes.size());
    if (!bytes.empty()) std::memcpy(block->Data(), bytes.data(), bytes.size());
    return block;
}

// The length is passed along with the block, narrowed to 32 bits, which is ample for these small
// pictures.
Ref<Cocoa::NSData> dataOf(const std::string& bytes) {
    return Cocoa::NSData::CreateWithMemoryBlock(blockOf(bytes), static_cast<uint32_t>(bytes.size()));
}

// Overwrites in place: as many bytes as over holds are replaced from offset on, so the length
// stays the same while the patch ends inside the string. With offset 6 and four bytes, bytes 6 to
// 9 change. The string is taken by value, so the caller's picture stays whole for the next case.
std::string withBytes(std::string bytes, std::size_t offset, const std::string& over) {
    return bytes.replace(offset, over.size(), over);
}

// Each pair is a byte offset and a bit number from 0, the lowest: {145, 1} toggles the value 2 in
// byte 145. Offsets must lie inside the string, and naming the same pair twice would undo the
// flip.
std::string withFlippedBits(std::string bytes, std::initializer_list<std::pair<std::size_t, int>> flips) {
    for (auto [offset, bit] : flips) bytes[offset] = static_cast<char>(bytes[offset] ^ (1 << bit));
    return bytes;
}

// Nil comes in two forms here: factories may answer a null Ref, while New gives a wrapper whose
// object may be nil. Comparing with nullptr gives 0 for the second form, so one check serves both.
bool isNil(const Ref<Cocoa::NSObject>& wrapper) { return !wrapper || wrapper->Operator_Compare(nullptr) == 0; }

// Runs the reading in a process of its own under an alarm: a crash, a hang or a sanitizer's report there
// fails this case alone. The reading answers whether its answer is the one expected.
void expectSurvives(const char* name, const std::function<bool()>& read) {
    SCOPED_TRACE(name);
    // The block runs in the child. A true answer exits with 0 and a false one with 3, while the
    // alarm's default action ends the process by a signal, which ExitedWithCode(0) rejects too.
    // _Exit leaves without running destructors or exit handlers inherited from the parent.
    EXPECT_EXIT(
        {
            alarm(20);
            std::_Exit(read() ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(DamagedImage, BytesThatCrashedOrHungTheReadersAnswerNil) {
    const std::string gif = made("-size 16x16 gradient:red-blue", "plain.gif");
    const std::string animation = made("-size 8x6 xc:red xc:blue -set delay 20 -loop 3", "animation.gif");
    const std::string tiff = made("-size 32x32 gradient:red-blue -compress lzw", "lzw.tif");
    const std::string cmyk = made("-size 16x16 gradient:red-blue -colorspace cmyk", "cmyk.jpg");
    const std::string jpeg = made("-size 4x4 xc:green", "green.jpg");
    // The JPEG case below overwrites offset 4, which is the segment's length only if the marker
    // stands at bytes 2 and 3. Should convert write another segment first, this stops the test
    // instead of damaging the wrong field.
    ASSERT_EQ(jpeg.substr(2, 2), "\xff\xe0");  // the APP0 segment comes first
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The GIF patch at offset 4 runs over the end of the signature and the screen size that
    // follows it. The TIFF flips name offsets up to 515, so they depend on the size and layout of
    // the file made above.
    const Case bitmaps[] = {
        {"GIF with random bytes over its header", withBytes(gif, 4, "\x44\x20\x82\x3c\xfd\xe6")},
        {"animation claiming a 65535 by 65535 screen", withBytes(animation, 6, "\xff\xff\xff\xff")},
        {"LZW TIFF with bit flips", withFlippedBits(tiff, {{145, 1}, {269, 1}, {515, 7}, {491, 6}})},
        {"LZW TIFF with other bit flips", withFlippedBits(tiff, {{65, 1}, {94, 5}, {181, 4}, {265, 3}})},
    };
    for (const Case& c : bitmaps)
        expectSurvives(c.name, [&] {
            auto rep = NSBitmapImageRep::CreateWithData(dataOf(c.bytes));
            // A decoder may salvage something from the damage, so a representation is accepted as
            // well as nil, provided it has a width.
            return !rep || rep->PixelsWide() > 0;
        });
    expectSurvives("CMYK JPEG cut to 78 bytes", [&] { return !NSBitmapImageRep::CanInitWithData(dataOf(cmyk.substr(0, 78))); });
    // Bytes 4 and 5 hold the segment's length, high byte first, so the patch claims 65535 bytes in
    // a file of a 4 by 4 picture.
    expectSurvives("JPEG whose APP0 length runs past the data",
                   [&] { return !NSImageRep::CanInitWithData(dataOf(withBytes(jpeg, 4, "\xff\xff"))); });
}

TEST(DamagedImage, ShortAndImpossibleFilesLeaveNilImagesWithoutAnException) {
    const std::string png = made("-size 4x4 xc:red", "red.png");
    const std::string bmp = made("-size 4x4 xc:red", "red.bmp");
    const std::string gif = made("-size 4x4 xc:red", "red.gif");
    const std::string j2k = made("-size 4x4 xc:red", "red.j2k");
    // In a PNG the width starts at byte 16, after the signature and the header chunk's length and
    // type, and the height follows at byte 20. The eight bytes set both to 2147483647.
    std::vector<std::pair<std::string, std::string>> inputs = {
        {"empty", ""},
        {"PNG 2^31-1 wide", withBytes(png, 16, std::string("\x7f\xff\xff\xff\x7f\xff\xff\xff", 8))},
    };
    // Lengths 1 to 4 of three formats add 12 inputs to the two above, each with little more than
    // the start of a signature.
    for (std::size_t length = 1; length <= 4; ++length)
        for (const auto& [name, whole] : {std::pair{"BMP", bmp}, std::pair{"GIF", gif}, std::pair{"J2K", j2k}})
            inputs.emplace_back(std::string(name) + " cut to " + std::to_string(length), whole.substr(0, length));
    int index = 0;
    for (const auto& [name, bytes] : inputs) {
        SCOPED_TRACE(name);
        // The index gives each of the 14 inputs a file of its own, damaged0.png to damaged13.png.
        // The name says PNG whatever the bytes are, so the extension cannot lead to the right
        // decoder.
        const std::string path = testfiles::home() + "/damaged" + std::to_string(index++) + ".png";
        testfiles::write(path, bytes);
        auto file = New<framework::FolderItem>(path, framework::FolderItem::PathTypeNative);
        auto data = dataOf(bytes);
        EXPECT_TRUE(isNil(New<NSImage>(data)));
        EXPECT_TRUE(isNil(New<NSImage>(file)));
        EXPECT_TRUE(isNil(New<NSImage>(Cocoa::NSURL::CreateWithFile(file))));
        // The constructor and the factory are separate ways in, and each has to turn a failed
        // reading into nil.
        EXPECT_TRUE(isNil(New<NSBitmapImageRep>(data)));
        EXPECT_TRUE(isNil(NSBitmapImageRep::CreateWithData(data)));
        EXPECT_TRUE(NSBitmapImageRep::CreatesWithData(data).empty());
        EXPECT_TRUE(isNil(NSImageRep::CreateWithFile(file)));
        EXPECT_TRUE(NSImageRep::CreatesWithFile(file).empty());
        EXPECT_FALSE(NSImageRep::CanInitWithData(data));
    }
}

// Bytes no decoder reads, PDF and EPS pictures among them, answer nil from files so named, URLs and data,
// with nothing left allocated: AppKit's PDF representation, chosen by the name, raised and kept what it
// made, and its EPS one took any bytes for a picture that draws nothing.
TEST(DamagedImage, PDFAndEPSFilesAndBytesNoDecoderReadsAnswerNil) {
    const std::string gif = made("-size 4x4 xc:red", "red.gif");
    // In gif.pdf the patch falls on the GIF's screen size, stored low byte first: the width
    // becomes 65535 and the height, 4 before, becomes 3.
    const std::pair<const char*, std::string> files[] = {
        {"text.pdf", "not a picture at all"},
        {"gif.pdf", withBytes(gif, 6, "\xff\xff\x03")},
        {"page.pdf", "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                     "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
                     "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >> endobj\n"
                     "trailer << /Root 1 0 R >>\n%%EOF\n"},
        {"text.eps", "not a picture at all"},
        {"box.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\nnewpath 0 0 moveto 10 10 lineto stroke\n%%EOF\n"},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const std::string path = testfiles::home() + "/" + name;
        testfiles::write(path, bytes);
        auto file = New<framework::FolderItem>(path, framework::FolderItem::PathTypeNative);
        auto url = Cocoa::NSURL::CreateWithFile(file);
        // The data carries no file name, so these answers rest on the bytes alone, while the file
        // and URL readings below also see the extension.
        auto data = dataOf(bytes);
        EXPECT_TRUE(isNil(New<NSImage>(data)));
        EXPECT_FALSE(NSImageRep::CanInitWithData(data));
        EXPECT_TRUE(isNil(New<NSImage>(file)));
        EXPECT_TRUE(isNil(New<NSImage>(url)));
        EXPECT_TRUE(isNil(NSImageRep::CreateWithFile(file)));
        EXPECT_TRUE(NSImageRep::CreatesWithFile(file).empty());
        EXPECT_TRUE(isNil(NSImageRep::CreateWithURL(url)));
        EXPECT_TRUE(NSImageRep::CreatesWithURL(url).empty());
    }
}

TEST(DamagedImage, PathsThatAreNoRegularFileAreRefusedAtOnce) {
    const std::string home = testfiles::home();
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here. A reader that simply opened the path would hang, which is why these cases run
    // under the alarm.
    ASSERT_EQ(mkfifo((home + "/pipe.png").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((home + "/folder.png").c_str(), 0700), 0);
    // The link's target does not exist, so the name is present in the folder but cannot be opened.
    ASSERT_EQ(symlink("nowhere.png", (home + "/dangling.png").c_str()), 0);
    for (const char* name : {"pipe.png", "folder.png", "dangling.png"})
        expectSurvives(name, [&] {
            auto file = New<framework::FolderItem>(home + "/" + name, framework::FolderItem::PathTypeNative);
            // The first reading that is not nil ends the chain with false, and the child then
            // exits with 3.
            return isNil(New<NSImage>(file)) && isNil(New<NSImage>(Cocoa::NSURL::CreateWithFile(file))) &&
                   isNil(NSImageRep::CreateWithFile(file)) && NSBitmapImageRep::CreatesWithFile(file).empty();
        });
}

// Bytes the allocator hands out and has not had back.
std::size_t allocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer replaces malloc with its own allocator, so the count has to come from its
    // runtime.
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Media artwork is whatever picture a file holds, a CMYK JPEG among them (which AppKit's bitmaps did not
// read); ImageMagick's representation, asked for what they did not read, kept the image info of each picture.
TEST(DamagedImage, PicturesOfMediaArtworkAreReadAndLeaveNothingBehind) {
    const auto png = made("-size 64x64 gradient:red-blue", "artwork.png");
    const auto cmyk = made("-size 64x64 gradient:red-blue -colorspace cmyk", "artwork.jpg");
    for (const std::string& bytes : {png, cmyk, std::string("not a picture")}) {
        SCOPED_TRACE(bytes.size());
        auto block = blockOf(bytes);
        const bool picture = framework::gui::Picture::FromData(block) != nullptr;  // the classes' first use costs what it costs
        EXPECT_EQ(picture, bytes != "not a picture");
        // Taken after the first reading, so that classes and caches set up once are already part
        // of the baseline.
        const std::size_t before = allocatedBytes();
        for (int i = 0; i < 40; ++i) {
            // A pool for each round: what a reading autoreleases is released before the next round
            // and does not count as left behind.
            objc::AutoreleasePool pool;
            EXPECT_EQ(framework::gui::Picture::FromData(block) != nullptr, picture);
        }
        // The allowance is 163840 bytes for 40 rounds. A leak of 17 KB a round would come to about
        // 680 KB, well over it, while small allocator noise stays below.
        EXPECT_LT(allocatedBytes(), before + 40 * 4096);  // the leak was 17 KB a question
    }
}

TEST(DamagedImage, TheTypesReadAreTheDecodersFormats) {
    const std::vector<framework::String> decoded = {"tiff", "tif", "gif", "jpeg", "jpg", "png", "bmp", "jp2", "j2k"};
    // Compared as a whole, so the order and the absence of other types count too. NSImage's list
    // may hold more, and there the loop below only looks for each type.
    EXPECT_EQ(NSBitmapImageRep::ImageFileTypes(), decoded);
    auto all = NSImage::ImageFileTypes();
    for (const auto& type : decoded) {
        EXPECT_NE(std::find(all.begin(), all.end(), type), all.end()) << type.ToUTF8();
        EXPECT_EQ(NSImageRep::ClassForFileType(type), objc::lookUpClass("NSBitmapImageRep")) << type.ToUTF8();
    }
    EXPECT_EQ(NSImageRep::ClassForFileType("pnm"), nullptr);  // AppKit's own reader of it is no longer asked
    auto types = NSImageRep::ImageTypes();
    for (const char* type : {"com.microsoft.bmp", "public.jpeg-2000", "public.png"})
        EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << type;
}

// A representation read from data is owned by its wrapper alone, and the data is left as it was found.
TEST(DamagedImage, RepresentationsReadFromDataOwnNothingElse) {
    auto data = dataOf(made("-size 5x3 xc:red", "owned.png"));
    const auto before = objc::retainCount(data->id());
    {
        // Declared before the wrappers, so it is destroyed after them, and autoreleased references
        // are gone before the data's count is compared below.
        objc::AutoreleasePool pool;
        auto rep = New<NSBitmapImageRep>(data);
        ASSERT_NE(rep->id(), nullptr);
        // A count of 1 while the pool is still undrained shows that no autoreleased reference is
        // pending beside the wrapper's own.
        EXPECT_EQ(objc::retainCount(rep->id()), 1u);
        auto image = New<NSImage>(data);
        ASSERT_EQ(image->Representations().size(), 1u);
        EXPECT_EQ(objc::retainCount(image->id()), 1u);
    }
    EXPECT_EQ(objc::retainCount(data->id()), before);
}

}  // namespace
