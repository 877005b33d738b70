// Writes the fuzzers' seed corpora into the folder given, one folder per target: the Info.plists and
// property lists the tests write (each in XML and in the binary form the layer's own writer makes of it),
// the same lists as bundles' information, and the URLs, HTML, TXT records, UUIDs, locale identifiers,
// serialized RTFD documents, styled RTF documents and texts the tests and callers use, laid out as each
// target reads its input; small PDF documents (plain, with pages of their own boxes and turns, and locked)
// and sound files (WAV and AIFF).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/objc/AutoreleasePool.h"
#include "tests/harness/RedPixelsPNG.h"

using CoreFoundation::Owned;
using namespace std::string_literals;

namespace {

const char* const kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const char* const kDoctype =
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

struct PropertyList {
    const char* name;
    std::string xml;
};

const PropertyList kLists[] = {
    {"plugin-info", std::string(kHead) + kDoctype +
                        "<plist version=\"1.0\">\n<dict>\n\t<key>CFBundleShortVersionString</key>\n\t<string>2.3.1</string>\n"
                        "\t<key>CFBundleName</key>\n\t<string>Alpha</string>\n</dict>\n</plist>\n"},
    {"road-info", std::string(kHead) +
                      "<plist version=\"1.0\">\n<dict>\n<key>CFBundleShortVersionString</key><string>12.4.1</string>\n"
                      "<key>CFBundleName</key><string>Délai</string>\n</dict>\n</plist>\n"},
    {"bundle-info", std::string(kHead) +
                        "<plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>com.example.x</string>"
                        "<key>CFBundleShortVersionString</key><string>12.4</string>"
                        "<key>CFBundleExecutable</key><string>Fixture</string>"
                        "<key>CFBundleDevelopmentRegion</key><string>en</string></dict></plist>\n"},
    {"every-kind", std::string(kHead) +
                       "<plist version=\"1.0\"><dict>"
                       "<key>nested</key><array><array><integer>-7</integer><real>2.5</real></array>"
                       "<dict><key>yes</key><true/><key>no</key><false/></dict></array>"
                       "<key>date</key><date>2021-03-04T05:06:07Z</date>"
                       "<key>data</key><data>AAEC/w==</data>"
                       "<key>text</key><string>Grüße 日本 ✓</string>"
                       "<key>big</key><integer>9000000000</integer>"
                       "</dict></plist>"},
};

// Indexes into the targets' table of encodings (fuzz::EncodingAt).
constexpr char kUTF8 = 0, kMacRoman = 1, kLatin1 = 2, kASCII = 4, kUTF16 = 5, kUTF16LE = 7, kNonLossyASCII = 9;
// The end of a string that the targets read with a length of its own.
const std::string kEnd = "\\;";

struct Seed {
    const char* target;
    std::string bytes;
};

std::string utf16le(const std::string& ascii) {
    std::string out;
    for (char c : ascii) out += c, out += '\0';
    return out;
}

// URL: the base, the string, then whether a file URL names a folder and the encoding of both texts.
std::string url(const std::string& base, const std::string& text, char encoding = kUTF8, bool folder = false) {
    return base + kEnd + text + char(folder) + encoding;
}

std::string bigEndian(std::size_t value, int width) {
    std::string out;
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xff);
    return out;
}
// RTFD data as Foundation's archiver writes a package: a folder file wrapper holding TXT.rtf and,
// when given, a picture.
std::string classNamed(int number, const std::string& name, int version) {
    return "\x31"s + static_cast<char>(number) + bigEndian(name.size(), 2) + name + bigEndian(version, 4);
}
std::string bytesArray(const std::string& bytes) { return "\x15" + bigEndian(bytes.size(), 4) + "\x02" + bytes; }
std::string latin1(int object, const std::string& text, bool firstString) {
    return "\x30"s + static_cast<char>(object) + (firstString ? classNamed(5, "NSString", 1) + '\0' : "\xb1\x05"s) +
           "\x26" + bigEndian(text.size(), 4) + "\x25" + bigEndian(5, 4) + bytesArray(text);
}
std::string regularFile(int object, int name, const std::string& contents, bool firstData) {
    return "\x30"s + static_cast<char>(object) + "\xb1\x01\x25" + bigEndian(1, 4) + "\xb0" + static_cast<char>(name) + "\x90" +
           "\x30" + static_cast<char>(object + 1) + (firstData ? classNamed(6, "NSData", 0) + '\0' : "\xb1\x06"s) + "\x26" +
           bigEndian(contents.size(), 4) + "\x02"s + '\0' + bytesArray(contents) + "\x90";
}
std::string rtfd(const std::string& rtf, const std::string& picture = {}) {
    int objects = picture.empty() ? 5 : 8;
    std::string out = "GNUstep archive000f4240:00000006:0000000" + std::to_string(objects) + ":00000000:";
    out += "\x30\x01" + classNamed(1, "NSFileWrapper", 0) + classNamed(2, "NSObject", 0) + '\0' + "\x25" + bigEndian(0, 4) +
           "\x90\x90\x30\x02" + classNamed(3, "NSMutableDictionary", 0) + classNamed(4, "NSDictionary", 0) + '\0' + "\x26" +
           bigEndian(picture.empty() ? 1 : 2, 4);
    out += latin1(3, "TXT.rtf", true) + regularFile(4, 3, rtf, true);
    if (!picture.empty()) out += latin1(6, "pic.png", false) + regularFile(7, 6, picture, false);
    return out + "\x90";
}
// Plain text: the index of the encoding, whether the options name it, then the text.
std::string plain(char encoding, bool named, const std::string& text) { return std::string(1, encoding) + char(named) + text; }
using testfiles::bytesOfHex;
using testfiles::kRedPixelsPNG;

const Seed kSeeds[] = {
    // Serialized RTFD.
    {"rtfd", rtfd("{\\rtf1\\ansi{\\fonttbl\\f0\\fnil Sans;}\\f0 Hello {\\b bold}}")},
    {"rtfd", rtfd("{\\rtf1 a{{\\NeXTGraphic pic.png \\width0 \\height0}\\'AC}b}", "\x89PNG\r\n\x1a\n")},
    {"rtfd", rtfd("{\\rtf1}")},
    // Plain text in the readers' encodings (indexes into the target's table).
    {"plaintext", plain(0, true, "caf\xc3\xa9 \xe2\x9c\x93")},
    {"plaintext", plain(0, false, "plain text\nsecond line")},
    {"plaintext", plain(2, true, "caf\xe9")},
    {"plaintext", plain(3, true, "caf\x8e")},
    {"plaintext", plain(5, false, "\xff\xfe" + utf16le("wide"))},
    {"plaintext", plain(7, true, utf16le("little"))},
    {"plaintext", plain(8, true, std::string("\0\0\0a\0\0\0b", 8))},
    {"plaintext", plain(0, false, "<html><body><p>Hi</p></body></html>")},
    {"url", url("http://host.invalid/base/", "sub/page.html?q=1&r=%20#frag")},
    {"url", url("", "file:///tmp/a%20b/c.txt")},
    {"url", url("http://user:pw@host.invalid:8080/p/q/", "../up;params?x=1#y")},
    {"url", url("file:///home/me/", "Documents/", kUTF8, true)},
    {"url", url("", "/Volumes/Disk/file name.txt")},
    {"url", url("https://[::1]:443/", "//other.invalid/x")},
    {"url", url("", "mailto:someone@example.invalid")},
    {"url", url("http://host.invalid/", "caf\x8e", kMacRoman)},
    {"url", url("", "data:text/plain,hi")},
    {"url", url(utf16le("http://host.invalid/"), utf16le("a/b"), kUTF16LE)},
    // HTML: the document, then the base URL's index (none, http, file, no scheme).
    {"html", "<title>T</title><b>Hi</b> there\x00"s},
    {"html", "<p>one</p><p>two<br>three</p>\x01"},
    {"html", "<i>a</i>  <u>b</u>\n<script>x()</script>&amp;\x01"},
    {"html", "<a href=\"sub/page.html\">link</a> <a href=\"../x\">up</a>\x01"},
    {"html", "<!DOCTYPE x SYSTEM \"/etc/hostname\"><p>&ext; <img src=\"http://host.invalid/i.png\"></p>\x02"},
    {"html", "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>x</title></head><body><h1>H</h1><ul><li>one</li>"
             "<li>two</li></ul><blockquote><em>e</em> <strong>s</strong></blockquote><div>caf\xc3\xa9 \xe2\x80\x94 &lt;&amp;&gt;"
             "</div></body></html>\x00"s},
    {"html", "<a href=\"#top\">t</a><a href=\"mailto:x@host.invalid\">m</a>\x03"},
    // RTF: styled documents with the font and colour tables, Unicode and code-page characters, fields,
    // tables and a picture of 2x1 red pixels (PNG, as hex and as \bin data).
    {"rtf", "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Helvetica;}{\\f1 Times;}}"
            "{\\colortbl;\\red255\\green0\\blue0;}\\paperw12240\\margl1440\\f0\\fs24 Hello {\\b bold} "
            "{\\i\\cf1 red} {\\ul u}{\\uldb d}{\\strike s}{\\super x}{\\sub y}\\par}"},
    {"rtf", "{\\rtf1\\ansi\\uc1 caf\\u233?s {\\uc0\\u26085} \\'e9\\emdash\\~\\line\\tab\\bullet"
            "{\\fonttbl{\\f2\\fcharset128 G;}}{\\f2\\'82\\'a0}\\par}"},
    {"rtf", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://host.invalid/a\"}{\\fldrslt link}} "
            "\\trowd\\cellx1000\\cellx2000 A\\cell B\\cell\\row\\pard\\qc\\li400\\fi-200\\tx720 after\\par}"},
    {"rtf", "{\\rtf1{\\*\\generator x;}{\\info{\\title t}}{\\pict\\pngblip\\picwgoal600\\pichgoal300 " + kRedPixelsPNG +
            "}{{\\NeXTGraphic red.png \\width0 \\height0}\\'ac}{{\\NeXTGraphic folder \\width0 \\height0}\\'ac}{\\*\\shppict{\\pict\\pngblip\\bin" + std::to_string(kRedPixelsPNG.size() / 2) + " " + bytesOfHex(kRedPixelsPNG) + "}}}"},
    // TXT records: length-prefixed key=value strings.
    {"txt", "\x03" "a=b" "\x01" "c"},
    {"txt", "\x00"s},
    {"txt", "\x09" "txtvers=1" "\x0b" "path=/a/b/c" "\x02" "=x" "\x04" "flag"},
    {"txt", "\x05" "k=\xff\x00z" "\x03" "k=y"s},
    {"txt", "\x09" "n\xc3\xa9" "=caf\xc3\xa9" "\x00"s},
    // UUIDs: the text, then its encoding.
    {"uuid", "68753A44-4D6F-1226-9C60-0050E4C00067"s + kUTF8},
    {"uuid", "68753a44-4d6f-1226-9c60-0050e4c00067"s + kASCII},
    {"uuid", "{68753A44-4D6F-1226-9C60-0050E4C00067}"s + kUTF8},
    {"uuid", "68753A444D6F12269C600050E4C00067"s + kLatin1},
    {"uuid", utf16le("00000000-0000-0000-0000-000000000000") + kUTF16LE},
    // Locale identifiers.
    {"locale", "en_US"}, {"locale", "en-us"}, {"locale", "fr_FR@calendar=buddhist"}, {"locale", "zh-Hant-TW"},
    {"locale", "sr_Latn_RS@currency=EUR;collation=phonebook"}, {"locale", "ja_JP_TRADITIONAL"}, {"locale", "root"},
    {"locale", "x-private"}, {"locale", "de_DE_PREEURO"},
    // C strings: the bytes, then the size of the buffer written into, the encoding written and the one read.
    {"cstring", "caf\xc3\xa9\x08"s + kMacRoman + kUTF8},
    {"cstring", "plain text\x20"s + kUTF16 + kASCII},
    {"cstring", "\xe9t\xe9\x04"s + kUTF8 + kLatin1},
    {"cstring", "\\u00e9 and \\U0001F600\x10"s + kUTF8 + kNonLossyASCII},
    {"cstring", utf16le("wide") + "\x0c"s + kNonLossyASCII + kUTF16LE},
};

bool write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// The list in the binary form the layer writes; empty when it cannot be made.
std::string binaryForm(const std::string& xml) {
    Owned<CFDataRef> data(CFDataCreate(nullptr, reinterpret_cast<const uint8_t*>(xml.data()), static_cast<CFIndex>(xml.size())));
    Owned<CFPropertyListRef> list(CFPropertyListCreateWithData(nullptr, data.get(), kCFPropertyListImmutable, nullptr, nullptr));
    Owned<CFDataRef> binary(list.get() ? CFPropertyListCreateData(nullptr, list.get(), kCFPropertyListBinaryFormat_v1_0, 0, nullptr)
                                       : nullptr);
    if (!binary.get()) return {};
    return {reinterpret_cast<const char*>(CFDataGetBytePtr(binary.get())), static_cast<std::size_t>(CFDataGetLength(binary.get()))};
}

// Each list in both forms, as a property list and as a bundle's information (the bundle's folder name,
// the file, then whether the bundle has the macOS layout).
bool writeLists(const std::filesystem::path& folder) {
    for (const PropertyList& list : kLists) {
        std::string binary = binaryForm(list.xml);
        if (binary.empty()) return false;
        for (const auto& [form, bytes] : {std::pair{".plist", list.xml}, std::pair{".bplist", binary}}) {
            std::string name = list.name + std::string(form);
            if (!write(folder / "plist" / name, bytes) || !write(folder / "bundle" / name, std::string(list.name) + ".bundle" + kEnd + bytes + '\x01') ||
                !write(folder / "bundle" / ("flat-" + name), "Flat" + kEnd + bytes + '\x00'))
                return false;
        }
    }
    return true;
}

// A PDF of the numbered objects, with the cross-reference table that finds them and the trailer given.
std::string pdf(const std::vector<std::string>& objects, const std::string& trailer) {
    std::string bytes = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(bytes.size());
        bytes += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t table = bytes.size();
    bytes += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        std::string number = std::to_string(offset);
        bytes += std::string(10 - number.size(), '0') + number + " 00000 n \n";
    }
    return bytes + "trailer\n<</Size " + std::to_string(objects.size() + 1) + " " + trailer + ">>\nstartxref\n" +
           std::to_string(table) + "\n%%EOF\n";
}

const std::string kContent = "0 0 1 rg 2 2 6 6 re f BT /F1 4 Tf 1 1 Td (Hi) Tj ET";

std::vector<Seed> documents() {
    const std::string catalog = "<</Type/Catalog/Pages 2 0 R>>", font = "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>";
    const std::string stream = "<</Length " + std::to_string(kContent.size()) + ">>\nstream\n" + kContent + "\nendstream";
    return {
        {"pdf", pdf({catalog, "<</Type/Pages/Kids[3 0 R]/Count 1>>",
                     "<</Type/Page/Parent 2 0 R/MediaBox[0 0 10 10]/Contents 4 0 R/Resources<</Font<</F1 5 0 R>>>>>>", stream, font},
                    "/Root 1 0 R")},
        {"pdf", pdf({catalog, "<</Type/Pages/Kids[3 0 R 4 0 R]/Count 2>>",
                     "<</Type/Page/Parent 2 0 R/MediaBox[0 0 20 10]/CropBox[1 1 19 9]/Rotate 90>>",
                     "<</Type/Page/Parent 2 0 R/MediaBox[0 0 10 20]/ArtBox[2 2 8 8]/Rotate 270>>",
                     "<</Title(Seed)/Author(\\376\\377\\000A)>>"},
                    "/Root 1 0 R/Info 5 0 R/ID[<00112233445566778899aabbccddeeff><00112233445566778899aabbccddeeff>]")},
        // A standard security handler no password opens: the document stays locked.
        {"pdf", pdf({catalog, "<</Type/Pages/Kids[3 0 R]/Count 1>>", "<</Type/Page/Parent 2 0 R/MediaBox[0 0 10 10]>>",
                     "<</Filter/Standard/V 1/R 2/O<" + std::string(64, 'a') + ">/U<" + std::string(64, 'b') + ">/P -4>>"},
                    "/Root 1 0 R/Encrypt 4 0 R/ID[<00112233445566778899aabbccddeeff><00112233445566778899aabbccddeeff>]")},
    };
}

std::string littleEndian(uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += char(value >> (8 * i) & 0xff);
    return out;
}

// Media inputs: the extension's index (a WAV is 0, an AIFF 1), then the file. Eight 16-bit mono samples at 8 kHz.
std::vector<Seed> sounds() {
    std::string samples;
    for (int i = 0; i < 8; ++i) samples += littleEndian(uint32_t(i * 4000), 2);
    std::string format = littleEndian(1, 2) + littleEndian(1, 2) + littleEndian(8000, 4) + littleEndian(16000, 4) +
                         littleEndian(2, 2) + littleEndian(16, 2);
    std::string wave = "WAVEfmt " + littleEndian(16, 4) + format + "data" + littleEndian(uint32_t(samples.size()), 4) + samples;
    std::string bigSamples;
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) bigSamples += std::string{samples[i + 1], samples[i]};
    // 8000 as an 80-bit extended number: 1.953125 times two to the twelfth.
    std::string rate = "\x40\x0b\xfa" + std::string(7, '\0');
    std::string common = "COMM" + bigEndian(18, 4) + bigEndian(1, 2) + bigEndian(8, 4) + bigEndian(16, 2) + rate;
    std::string sound = "SSND" + bigEndian(uint32_t(8 + bigSamples.size()), 4) + bigEndian(0, 4) + bigEndian(0, 4) + bigSamples;
    std::string aiff = "AIFF" + common + sound;
    return {{"media", '\x00' + "RIFF"s + littleEndian(uint32_t(wave.size()), 4) + wave},
            {"media", '\x01' + "FORM"s + bigEndian(uint32_t(aiff.size()), 4) + aiff}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    objc::AutoreleasePool pool;
    std::filesystem::path folder(argv[1]);
    if (!writeLists(folder)) {
        std::fprintf(stderr, "fuzz_seeds: cannot write the property-list seeds\n");
        return 1;
    }
    int index = 0;
    std::vector<Seed> seeds(std::begin(kSeeds), std::end(kSeeds));
    for (std::vector<Seed> more : {documents(), sounds()}) seeds.insert(seeds.end(), more.begin(), more.end());
    for (const Seed& seed : seeds) {
        if (!write(folder / seed.target / ("seed-" + std::to_string(index++)), seed.bytes)) {
            std::fprintf(stderr, "fuzz_seeds: cannot write the seeds of %s\n", seed.target);
            return 1;
        }
    }
    return 0;
}
