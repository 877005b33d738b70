// Feeds an information file and a folder name to the bundle readers as a caller would: a bundle folder of
// that name, in the macOS layout or flat, with the bytes as its Info.plist, read through CFBundleCreate,
// through the listing of its parent folder, and (in the macOS layout) as a Foundation bundle. Every call
// answers a value or its failure value, lets nothing escape and keeps nothing of a broken file (the leak
// checker watches); the information is always a dictionary.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/corefoundation/Owned.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

using CoreFoundation::Owned;

namespace {

using objc::Id;

CFStringRef text(const char* utf8) { return CFStringCreateWithCString(nullptr, utf8, kCFStringEncodingUTF8); }

CFURLRef folderURL(const std::string& path) {
    return CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const uint8_t*>(path.data()),
                                                   static_cast<CFIndex>(path.size()), 1);
}

// A name the file system takes for one folder entry.
std::string entryName(std::string name) {
    for (char& c : name)
        if (c == '/' || c == '\0') c = '_';
    return name.empty() || name == "." || name == ".." ? "Fuzz.bundle" : name;
}

void askBundle(CFBundleRef bundle) {
    static const CFStringRef keys[] = {text("CFBundleExecutable"), text("CFBundleIdentifier"), text("CFBundleName")};
    if (!bundle) return;
    CFBundleGetIdentifier(bundle);
    CFDictionaryRef info = CFBundleGetInfoDictionary(bundle);
    fuzz::Require(info && CFGetTypeID(info) == CFDictionaryGetTypeID());
    for (CFStringRef key : keys) CFBundleGetValueForInfoDictionaryKey(bundle, key);
    for (CFURLRef (*copy)(CFBundleRef) : {CFBundleCopyBundleURL, CFBundleCopyExecutableURL, CFBundleCopyPrivateFrameworksURL,
                                          CFBundleCopyResourcesDirectoryURL, CFBundleCopySupportFilesDirectoryURL})
        Owned<CFURLRef> url(copy(bundle));
    CFBundleIsExecutableLoaded(bundle);
}

void askFoundationBundle(const std::string& path) {
    Id nativePath = objc::send<Id>(objc::lookUpClass("NSString"), "stringWithUTF8String:", path.c_str());
    Id bundle = nativePath ? objc::send<Id>(objc::lookUpClass("NSBundle"), "bundleWithPath:", nativePath) : nullptr;
    if (!bundle) return;
    Id info = objc::send<Id>(bundle, "infoDictionary");
    fuzz::Require(info && (objc::send<objc::BOOL>(info, "isKindOfClass:", objc::lookUpClass("NSDictionary")) & 1));
    for (const char* selector : {"bundleIdentifier", "executablePath", "developmentLocalization", "resourcePath"})
        objc::send<Id>(bundle, selector);
}

void run(const uint8_t* data, std::size_t size) {
    static unsigned long count = 0;
    FuzzedDataProvider input(data, size);
    bool contents = input.ConsumeBool();
    std::string name = entryName(input.ConsumeRandomLengthString(255));
    std::string info = input.ConsumeRemainingBytesAsString();

    // A folder of its own for each input: Foundation keeps every bundle it made, by path.
    std::string parent = fuzz::ScratchFolder() + "/" + std::to_string(++count), path = parent + "/" + name;
    std::string support = contents ? path + "/Contents" : path;
    std::filesystem::create_directories(support);
    std::ofstream(support + "/Info.plist", std::ios::binary) << info;

    Owned<CFURLRef> url(folderURL(path)), parentURL(folderURL(parent));
    Owned<CFBundleRef> bundle(url.get() ? CFBundleCreate(nullptr, url.get()) : nullptr);
    askBundle(bundle.get());
    static const CFStringRef type = text("bundle");
    for (CFStringRef bundleType : {CFStringRef{}, type}) {
        Owned<CFArrayRef> listed(parentURL.get() ? CFBundleCreateBundlesFromDirectory(nullptr, parentURL.get(), bundleType) : nullptr);
        for (CFIndex i = 0, listedCount = listed.get() ? CFArrayGetCount(listed.get()) : 0; i < listedCount; ++i)
            askBundle(static_cast<CFBundleRef>(const_cast<void*>(CFArrayGetValueAtIndex(listed.get(), i))));
    }
    // A flat bundle is GNUstep's own layout, whose information GNUstep reads itself.
    if (contents) askFoundationBundle(path);
    std::filesystem::remove_all(parent);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::Prepare({"NSBundle", "NSURL", "NSFileManager"}, run,
                         "A.bundle\\;<plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>x</string></dict></plist>\x01");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) { return fuzz::RunOne(run, data, size); }
