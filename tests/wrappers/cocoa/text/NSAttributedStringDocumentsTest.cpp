#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework/FolderItem.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/TextEncoding.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/harness/RedPixelsPNG.h"
#include "tests/harness/TestFiles.h"
#include "tests/wrappers/cocoa/text/StyledText.h"
#include "wrappers/cocoa/bundles/NSError.h"
#include "wrappers/cocoa/bundles/NSFileWrapper.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/cocoa/text/NSMutableAttributedString.h"
#include "wrappers/cocoa/text/NSText.h"
#include "wrappers/cocoa/text/NSTextAttachment.h"
#include "wrappers/core/NSGeometry.h"

using Cocoa::NSAttributedString;
using Cocoa::NSData;
using Cocoa::NSDictionary;
using Cocoa::NSRange;
using framework::New;
using framework::Ref;
using framework::String;
using objc::Id;

namespace {

using styled::constant;
using NSAttributedStringDocumentsTest = styled::Test;

Ref<NSData> dataOf(const std::string& bytes) {
    Id data = objc::send<Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:", bytes.data(),
                             static_cast<objc::NSUInteger>(bytes.size()));
    return New<NSData>(data, false);
}

std::string bytesOf(const Ref<NSData>& data) {
    auto* bytes = static_cast<const char*>(objc::send<const void*>(data->id(), "bytes"));
    return std::string(bytes, static_cast<std::size_t>(data->Length()));
}

Ref<NSDictionary> ofType(void* type) {
    return NSDictionary::CreateFromObject(constant(NSAttributedString::NSDocumentTypeDocumentOption()), constant(type));
}

Ref<Cocoa::NSURL> fileURL(const std::string& path) {
    return Cocoa::NSURL::CreateWithFile(New<framework::FolderItem>(String(path)));
}

// "Hello " and a picture, as RTFD data: the writer's own form of a package with TXT.rtf and pic.png.
std::string rtfdWithPicture() {
    auto text = New<Cocoa::NSMutableAttributedString>("Hello ", styled::withFont("DejaVuSans-Bold", 14));
    auto wrapper = New<Cocoa::NSFileWrapper>(dataOf("picture bytes"));
    objc::send(wrapper->id(), "setPreferredFilename:", objc::toNSString("pic.png").get());
    text->AppendAttributedString(NSAttributedString::CreateFromAttachment(New<Cocoa::NSTextAttachment>(wrapper)));
    return bytesOf(text->RTFD({0, text->Length()}, nullptr));
}

std::string attachedContents(const NSAttributedString& text, int32_t index) {
    Id attachment = objc::send<Id>(text.id(), "attribute:atIndex:effectiveRange:",
                                   constant(NSAttributedString::NSAttachmentAttributeName()),
                                   static_cast<objc::NSUInteger>(index), static_cast<NSRange*>(nullptr));
    Id contents = objc::send<Id>(objc::send<Id>(attachment, "fileWrapper"), "regularFileContents");
    return contents ? bytesOf(New<NSData>(contents, false)) : std::string();
}

TEST_F(NSAttributedStringDocumentsTest, RTFDDataReadsBackWithItsPicture) {
    std::string rtfd = rtfdWithPicture();
    Ref<NSDictionary> attributes;
    auto read = NSAttributedString::CreateFromRTFD(dataOf(rtfd), attributes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->StringValue(), String("Hello \xEF\xBF\xBC"));
    EXPECT_EQ(styled::fontAt(*read, 0)->FontName(), String("DejaVuSans-Bold"));
    EXPECT_EQ(attachedContents(*read, 6), "picture bytes");
    ASSERT_NE(attributes, nullptr);
    EXPECT_EQ(objc::toString(attributes->Value(constant(NSAttributedString::NSDocumentTypeDocumentAttribute()))),
              String("NSRTFD"));
}

// Damaged serialized RTFD reads as nothing: cut short, a length made huge, random bytes, a picture's
// contents missing. Each used to crash the archiver's reader.
TEST_F(NSAttributedStringDocumentsTest, DamagedRTFDDataReadsAsNothing) {
    std::string rtfd = rtfdWithPicture();
    std::size_t rtfLength = rtfd.find("{\\rtf") - 5;  // the array count of TXT.rtf's bytes
    std::string huge = rtfd;
    huge.replace(rtfLength, 4, "\x7f\xff\xff\xff");
    std::string counted = rtfd;
    counted.replace(33, 8, "7fffffff");
    for (const std::string& bytes : {std::string("\x8a\x11\xf0\x03\x7f"), huge, rtfd.substr(0, rtfd.size() / 2),
                                     rtfd.substr(0, 60), std::string("GNUstep archive"), std::string()}) {
        EXPECT_EQ(NSAttributedString::CreateFromRTFD(dataOf(bytes)), nullptr) << bytes.size();
    }
    // The object count of the header only bounds the numbers; the document still reads.
    EXPECT_NE(NSAttributedString::CreateFromRTFD(dataOf(counted)), nullptr);
}

// A wrapper of a regular file is the text alone; a link is no document.
TEST_F(NSAttributedStringDocumentsTest, RTFDWrappersOfOneFileReadAsTheirText) {
    Ref<NSDictionary> attributes;
    auto file = New<Cocoa::NSFileWrapper>(dataOf("{\\rtf1 hello}"));
    auto read = NSAttributedString::CreateFromRTFD(file, attributes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->StringValue(), String("hello"));
    auto link = New<Cocoa::NSFileWrapper>(Cocoa::NSURL::CreateWithString("file:///tmp/x"));
    EXPECT_EQ(NSAttributedString::CreateFromRTFD(link, attributes), nullptr);
}

// Every byte of the archive with each of three bits flipped, and the data cut short at every length: no
// crash, leak or exception, whatever each reads as. The RTF text inside is the RTF reader's own matter.
TEST_F(NSAttributedStringDocumentsTest, FlippedBitsAndCutsOfRTFDDataAreSurvived) {
    std::string rtfd = rtfdWithPicture();
    auto type = ofType(NSAttributedString::NSRTFDTextDocumentType());
    const std::size_t rtfStart = rtfd.find("{\\rtf"), rtfEnd = rtfd.rfind("}}") + 2;
    for (std::size_t at = 0; at < rtfd.size(); ++at) {
        for (int bit : {0, 3, 7}) {
            if (at >= rtfStart && at < rtfEnd) break;
            std::string flipped = rtfd;
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
            NSAttributedString::CreateFromRTFD(dataOf(flipped));
        }
        Ref<NSDictionary> attributes;
        Ref<Cocoa::NSError> error;
        NSAttributedString cut(dataOf(rtfd.substr(0, at)), type, attributes, error);
        EXPECT_EQ(cut.id(), nullptr) << at;
        EXPECT_NE(error, nullptr) << at;
    }
    std::mt19937 random(48);
    for (int i = 0; i < 300; ++i) {
        std::string noise = rtfd.substr(0, 60);
        for (int n = 0; n < 40; ++n) noise.push_back(static_cast<char>(random()));
        EXPECT_EQ(NSAttributedString::CreateFromRTFD(dataOf(noise)), nullptr);
    }
}

class Package : public NSAttributedStringDocumentsTest {
protected:
    void SetUp() override {
        NSAttributedStringDocumentsTest::SetUp();
        folder = testfiles::home() + "/note.rtfd";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        alarm(60);  // a reader that waits on a FIFO ends the test instead of hanging it
    }
    void TearDown() override { alarm(0); }

    void writeText(const std::string& rtf) { testfiles::write(folder + "/TXT.rtf", rtf); }

    // The package read by path, by both URL readers and as a file wrapper: all agree.
    Ref<NSAttributedString> read() {
        Ref<NSDictionary> attributes;
        auto byPath = NSAttributedString::CreateFromFile(New<framework::FolderItem>(String(folder)), attributes);
        auto byURL = NSAttributedString::CreateFromURL(fileURL(folder), attributes);
        auto byOptions = NSAttributedString::CreateFromURL(fileURL(folder), nullptr, attributes);
        Ref<Cocoa::NSError> error;
        auto wrapper = New<Cocoa::NSFileWrapper>(fileURL(folder), 0, error);
        auto byWrapper = NSAttributedString::CreateFromRTFD(wrapper, attributes);
        EXPECT_EQ(byPath == nullptr, byURL == nullptr);
        EXPECT_EQ(byPath == nullptr, byOptions == nullptr);
        EXPECT_EQ(byPath == nullptr, byWrapper == nullptr);
        if (byPath && byWrapper) EXPECT_EQ(byPath->StringValue(), byWrapper->StringValue());
        return byPath;
    }

    std::string folder;
};

TEST_F(Package, APictureThatIsARegularFileBecomesAnAttachment) {
    writeText("{\\rtf1\\ansi{\\fonttbl\\f0\\fnil Sans;}\\f0 Hi {{\\NeXTGraphic pic.png \\width0 \\height0}\\'AC} end}");
    testfiles::write(folder + "/pic.png", "picture bytes");
    auto text = read();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->StringValue(), String("Hi \xEF\xBF\xBC end"));
    EXPECT_EQ(attachedContents(*text, 3), "picture bytes");
}

// Read from disk or as a file wrapper, a picture's attachment keeps the file's name and shows its image.
TEST_F(Package, APictureIsDecodedUnderItsFileName) {
    writeText("{\\rtf1\\ansi a{{\\NeXTGraphic red.png \\width0 \\height0}\\'AC}b}");
    testfiles::write(folder + "/red.png", testfiles::bytesOfHex(testfiles::kRedPixelsPNG));
    Ref<NSDictionary> attributes;
    Ref<Cocoa::NSError> error;
    auto wrapper = New<Cocoa::NSFileWrapper>(fileURL(folder), 0, error);
    for (const auto& text : {read(), NSAttributedString::CreateFromRTFD(wrapper, attributes)}) {
        ASSERT_NE(text, nullptr);
        Id attachment = objc::send<Id>(text->id(), "attribute:atIndex:effectiveRange:",
                                       constant(NSAttributedString::NSAttachmentAttributeName()), objc::NSUInteger{1},
                                       static_cast<NSRange*>(nullptr));
        ASSERT_NE(attachment, nullptr);
        EXPECT_EQ(objc::toString(objc::send<Id>(objc::send<Id>(attachment, "fileWrapper"), "preferredFilename")),
                  String("red.png"));
        Id image = objc::send<Id>(objc::send<Id>(attachment, "attachmentCell"), "image");
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(objc::send<Cocoa::NSSize>(image, "size").width, 2.0);
    }
}

// The text itself no regular file: nothing is read, nothing raises.
TEST_F(Package, TextThatIsNoRegularFileReadsAsNothing) {
    const std::string text = folder + "/TXT.rtf";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    testfiles::write(testfiles::home() + "/elsewhere.rtf", "{\\rtf1 linked}");
    for (const Case& c : {Case{"folder", [&] { std::filesystem::create_directory(text); }},
                          Case{"FIFO", [&] { mkfifo(text.c_str(), 0600); }},
                          Case{"dangling link", [&] { symlink("nowhere.rtf", text.c_str()); }},
                          Case{"link loop", [&] { symlink("TXT.rtf", text.c_str()); }},
                          Case{"link to a file outside", [&] { symlink("../elsewhere.rtf", text.c_str()); }},
                          Case{"missing", [] {}}}) {
        std::filesystem::remove_all(text);
        c.make();
        EXPECT_EQ(read(), nullptr) << c.what;
    }
}

// A picture that is no regular file leaves the text without it.
TEST_F(Package, PicturesThatAreNoRegularFilesAreLeftOut) {
    writeText("{\\rtf1\\ansi a{{\\NeXTGraphic p.png \\width0 \\height0}\\'AC}b{{\\NeXTGraphic ../x \\width0 \\height0}\\'AC}c}");
    testfiles::write(testfiles::home() + "/x", "outside the package");
    mkfifo((folder + "/p.png").c_str(), 0600);
    auto text = read();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->StringValue(), String("abc"));
}

// The text and every attachment's file contents, as one run of bytes.
std::string everythingIn(const NSAttributedString& text) {
    std::string all = text.StringValue().ToUTF8();
    for (uint32_t i = 0; i < text.Length(); ++i) all += attachedContents(text, static_cast<int32_t>(i));
    return all;
}

// A picture that is a link to a file outside the package: every reader leaves it out and never reads the
// file the link leads to, whatever the package is called.
TEST_F(Package, APictureThatIsALinkNeverBringsInTheFileItLeadsTo) {
    testfiles::write(testfiles::home() + "/.ssh/id_rsa", "-----BEGIN OPENSSH PRIVATE KEY----- secret");
    Id view = objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSTextView"), "alloc"), "initWithFrame:",
                             Cocoa::NSRect{{0, 0}, {200, 100}});
    auto text = New<Cocoa::NSText>(view, true);
    Ref<NSDictionary> attributes;
    using Read = std::function<Ref<NSAttributedString>(const std::string&)>;
    const std::pair<const char*, Read> roads[] = {
        {"URL", [&](const std::string& path) { return NSAttributedString::CreateFromURL(fileURL(path), attributes); }},
        {"URL and no options",
         [&](const std::string& path) { return NSAttributedString::CreateFromURL(fileURL(path), nullptr, attributes); }},
        {"URL of the RTFD type",
         [&](const std::string& path) {
             auto type = ofType(NSAttributedString::NSRTFDTextDocumentType());
             return NSAttributedString::CreateFromURL(fileURL(path), type, attributes);
         }},
        {"file",
         [&](const std::string& path) {
             return NSAttributedString::CreateFromFile(New<framework::FolderItem>(String(path)), attributes);
         }},
        {"file wrapper",
         [&](const std::string& path) {
             Ref<Cocoa::NSError> error;
             return NSAttributedString::CreateFromRTFD(New<Cocoa::NSFileWrapper>(fileURL(path), 0, error), attributes);
         }},
        {"text object",
         [&](const std::string& path) -> Ref<NSAttributedString> {
             if (!text->ReadRTFD(New<framework::FolderItem>(String(path)))) return nullptr;
             return New<NSAttributedString>(objc::send<Id>(view, "textStorage"), false);
         }},
    };
    for (const char* name : {"note.rtfd", "note.html", "note.txt"}) {
        const std::string package = testfiles::home() + "/" + name;
        testfiles::write(package + "/TXT.rtf", "{\\rtf1\\ansi a{{\\NeXTGraphic secret.png \\width60 \\height60}\\'AC}b}");
        ASSERT_EQ(symlink("../.ssh/id_rsa", (package + "/secret.png").c_str()), 0);
        for (const auto& [road, read] : roads) {
            SCOPED_TRACE(std::string(name) + " by " + road);
            auto result = read(package);
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(everythingIn(*result).find("secret"), std::string::npos);
            EXPECT_EQ(result->StringValue(), String("ab"));
        }
    }
}

TEST_F(NSAttributedStringDocumentsTest, URLsOfTheRTFDTypeThatHoldNoPackageReadAsNothing) {
    for (const std::string& contents : {std::string(), std::string("{\\rtf1 plain}")}) {
        std::string path = testfiles::home() + "/flat.rtf";
        testfiles::write(path, contents);
        Ref<NSDictionary> attributes;
        EXPECT_EQ(NSAttributedString::CreateFromURL(fileURL(path), ofType(NSAttributedString::NSRTFDTextDocumentType()),
                                                    attributes),
                  nullptr)
            << contents;
    }
}

// Text not valid in its encoding, and a type no reader takes: nil and the error, from data and files.
TEST_F(NSAttributedStringDocumentsTest, TextNotValidInItsEncodingReadsAsNothingWithTheError) {
    struct Case {
        const char* what;
        std::string bytes;
        void* type;
    };
    const Case cases[] = {
        {"invalid UTF-8", "caf\xC3 \xFF\xFE", nullptr},
        {"invalid UTF-8 as plain text", "caf\xC3 \xFF\xFE", NSAttributedString::NSPlainTextDocumentType()},
        {"UTF-16 with flipped bits", std::string("\xFF\xFEh\0i\0\x00\xDC", 8), NSAttributedString::NSPlainTextDocumentType()},
        {"BOM-less UTF-16LE HTML", std::string("<\0p\0>\0h\0i\0", 10), NSAttributedString::NSHTMLTextDocumentType()},
        {"unknown type", "text", NSAttributedString::NSDocFormatTextDocumentType()},
    };
    for (const Case& c : cases) {
        Ref<NSDictionary> attributes;
        Ref<Cocoa::NSError> error;
        NSAttributedString read(dataOf(c.bytes), c.type ? ofType(c.type) : nullptr, attributes, error);
        EXPECT_EQ(read.id(), nullptr) << c.what;
        EXPECT_NE(error, nullptr) << c.what;
    }
    std::string path = testfiles::home() + "/bad.txt";
    testfiles::write(path, cases[0].bytes);
    Ref<NSDictionary> attributes;
    EXPECT_EQ(NSAttributedString::CreateFromURL(fileURL(path), attributes), nullptr);
    EXPECT_EQ(NSAttributedString::CreateFromFile(New<framework::FolderItem>(String(path)), attributes), nullptr);
    // Random bytes in each encoding: a string, or nil and the error; nothing raises.
    std::mt19937 random(48);
    for (objc::NSUInteger encoding : {4ul, 10ul, 0x94000100ul, 0x8c000100ul}) {
        auto options = NSDictionary::CreateFromObject(constant(NSAttributedString::NSCharacterEncodingDocumentOption()),
                                                      objc::send<Id>(objc::lookUpClass("NSNumber"), "numberWithUnsignedInteger:", encoding));
        for (int i = 0; i < 100; ++i) {
            std::string noise(random() % 24, '\0');
            for (char& c : noise) c = static_cast<char>(random());
            Ref<Cocoa::NSError> error;
            NSAttributedString read(dataOf(noise), options, attributes, error);
            EXPECT_TRUE(read.id() != nullptr || error != nullptr) << encoding;
        }
    }
    // Valid text still reads, a byte-order mark telling UTF-16.
    Ref<Cocoa::NSError> error;
    NSAttributedString wide(dataOf(std::string("\xFF\xFEh\0i\0", 6)), nullptr, attributes, error);
    EXPECT_EQ(wide.StringValue(), String("hi"));
}

// A title that is no UTF-8 makes the document unreadable whether or not the attributes are asked for.
TEST_F(NSAttributedStringDocumentsTest, HTMLReadsTheSameWithAndWithoutItsAttributes) {
    auto html = dataOf("<title>T<-t three</&\xf0\xff\xffi>a<> </ iuitle>TT</tit");
    Ref<NSDictionary> attributes;
    EXPECT_EQ(NSAttributedString::CreateFromHTML(html, attributes), nullptr);
    EXPECT_EQ(NSAttributedString::CreateFromHTML(html, Ref<Cocoa::NSURL>()), nullptr);
}

// UTF-16 after a byte-order mark, in either order, reads as its text from data and from a file.
TEST_F(NSAttributedStringDocumentsTest, UTF16HTMLAfterAByteOrderMarkReadsAsItsText) {
    const std::string html = "<html><head><meta charset=\"utf-16\"></head><body><p>café naïve ½</p></body></html>";
    for (const auto& [mark, order] : {std::pair{std::string("\xFF\xFE"), framework::Encodings::UTF16LE()},
                                      std::pair{std::string("\xFE\xFF"), framework::Encodings::UTF16BE()}}) {
        std::string bytes = mark + framework::TextEncoding::Convert(html, *framework::Encodings::UTF8(), *order);
        Ref<NSDictionary> attributes;
        auto read = NSAttributedString::CreateFromHTML(dataOf(bytes), attributes);
        EXPECT_EQ(read ? read->StringValue().ToUTF8() : "<nil>", "café naïve ½") << order->InternetName();
        std::string path = testfiles::home() + "/" + order->InternetName() + ".html";
        testfiles::write(path, bytes);
        read = NSAttributedString::CreateFromURL(fileURL(path), attributes);
        EXPECT_EQ(read ? read->StringValue().ToUTF8() : "<nil>", "café naïve ½") << path;
    }
}

TEST_F(NSAttributedStringDocumentsTest, HTMLFilesReadThroughTheHTMLReader) {
    std::string path = testfiles::home() + "/page.html";
    testfiles::write(path, "<html><body><p>Hi <b>there</b> <a href=\"sub/x.html\">link</a></p></body></html>");
    Ref<NSDictionary> attributes;
    auto read = NSAttributedString::CreateFromURL(fileURL(path), attributes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->StringValue(), String("Hi there link"));
    EXPECT_EQ(styled::fontAt(*read, 3)->FontName(), String("DejaVuSans-Bold"));
    NSRange run;
    EXPECT_EQ(read->GetURL(10, run)->StringValue(), String("file://" + testfiles::home() + "/sub/x.html"));
    EXPECT_NE(NSAttributedString::CreateFromFile(New<framework::FolderItem>(String(path)), attributes), nullptr);
    // Special files are refused at once.
    for (const char* special : {"/dev/zero", "/dev/null"})
        EXPECT_EQ(NSAttributedString::CreateFromURL(fileURL(special), attributes), nullptr) << special;
}

}  // namespace
