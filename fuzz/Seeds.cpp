// Writes the fuzzer's seed corpus into the folder given: the Info.plists and property lists the tests
// write, each in XML and in the binary form the layer's own writer makes of it.
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/objc/AutoreleasePool.h"

using CoreFoundation::Owned;

namespace {

const char* const kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const char* const kDoctype =
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

struct Seed {
    const char* name;
    std::string xml;
};

const Seed kSeeds[] = {
    {"plugin-info", std::string(kHead) + kDoctype +
                        "<plist version=\"1.0\">\n<dict>\n\t<key>CFBundleShortVersionString</key>\n\t<string>2.3.1</string>\n"
                        "\t<key>CFBundleName</key>\n\t<string>Alpha</string>\n</dict>\n</plist>\n"},
    {"road-info", std::string(kHead) +
                      "<plist version=\"1.0\">\n<dict>\n<key>CFBundleShortVersionString</key><string>12.4.1</string>\n"
                      "<key>CFBundleName</key><string>Délai</string>\n</dict>\n</plist>\n"},
    {"bundle-info", std::string(kHead) +
                        "<plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>com.example.x</string>"
                        "<key>CFBundleShortVersionString</key><string>12.4</string></dict></plist>\n"},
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

bool write(const std::string& path, const uint8_t* bytes, std::size_t length) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(length));
    return static_cast<bool>(file);
}

// The seed in both forms; false when either cannot be made.
bool writeSeed(const std::string& folder, const Seed& seed) {
    const auto* text = reinterpret_cast<const uint8_t*>(seed.xml.data());
    if (!write(folder + "/" + seed.name + ".plist", text, seed.xml.size())) return false;
    Owned<CFDataRef> xml(CFDataCreate(nullptr, text, static_cast<CFIndex>(seed.xml.size())));
    Owned<CFPropertyListRef> list(CFPropertyListCreateWithData(nullptr, xml.get(), kCFPropertyListImmutable, nullptr, nullptr));
    if (!list.get()) return false;
    Owned<CFDataRef> binary(CFPropertyListCreateData(nullptr, list.get(), kCFPropertyListBinaryFormat_v1_0, 0, nullptr));
    return binary.get() && write(folder + "/" + seed.name + ".bplist", CFDataGetBytePtr(binary.get()),
                                 static_cast<std::size_t>(CFDataGetLength(binary.get())));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: plist_seeds <folder>\n");
        return 2;
    }
    objc::AutoreleasePool pool;
    for (const Seed& seed : kSeeds) {
        if (!writeSeed(argv[1], seed)) {
            std::fprintf(stderr, "plist_seeds: cannot write the seed %s\n", seed.name);
            return 1;
        }
    }
    return 0;
}
