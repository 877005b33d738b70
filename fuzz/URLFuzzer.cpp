// Feeds text to the CoreFoundation layer's URLs as a caller would: a base and a string read in one of the
// encodings callers use, the string made a URL against the base, and the raw bytes made a file URL; every
// part of each URL is then asked for. Every call answers a value or its failure value and lets nothing
// escape; what is made is released (the leak checker watches).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/corefoundation/Owned.h"

using CoreFoundation::Owned;

using namespace std::string_view_literals;

namespace {

CFStringRef text(const char* utf8) { return CFStringCreateWithCString(nullptr, utf8, kCFStringEncodingUTF8); }

void askParts(CFURLRef url) {
    static const CFStringRef component = text("part"), nothing = text("");
    if (!url) return;
    CFURLGetString(url);
    CFURLGetBaseURL(url);
    Owned<CFURLRef> absolute(CFURLCopyAbsoluteURL(url));
    for (CFStringRef (*copy)(CFURLRef) : {CFURLCopyScheme, CFURLCopyHostName, CFURLCopyUserName, CFURLCopyPassword,
                                          CFURLCopyNetLocation, CFURLCopyLastPathComponent})
        Owned<CFStringRef> part(copy(url));
    Owned<CFStringRef> escaped(CFURLCopyQueryString(url, nullptr)), unescaped(CFURLCopyQueryString(url, nothing));
    CFURLGetPortNumber(url);
    CFURLCanBeDecomposed(url);
    for (CFURLPathStyle style : {kCFURLPOSIXPathStyle, kCFURLHFSPathStyle}) Owned<CFStringRef> path(CFURLCopyFileSystemPath(url, style));
    // A buffer exactly as large as asked for: a write past it is seen.
    for (CFIndex size : {CFIndex{1}, CFIndex{16}, CFIndex{4096}}) {
        std::vector<uint8_t> buffer(static_cast<std::size_t>(size));
        if (CFURLGetFileSystemRepresentation(url, 1, buffer.data(), size))
            fuzz::Require(std::string(buffer.begin(), buffer.end()).find('\0') != std::string::npos);
        CFURLGetFileSystemRepresentation(url, 0, buffer.data(), size);
    }
    Owned<CFURLRef> appended(CFURLCreateCopyAppendingPathComponent(nullptr, url, component, 0));
    Owned<CFURLRef> deleted(CFURLCreateCopyDeletingLastPathComponent(nullptr, url));
}

void run(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    CFStringEncoding encoding = fuzz::EncodingAt(input.ConsumeIntegral<uint8_t>());
    bool isDirectory = input.ConsumeBool();
    std::string baseText = input.ConsumeRandomLengthString(512);
    std::string text = input.ConsumeRemainingBytesAsString();

    Owned<CFStringRef> baseString(fuzz::NewString(baseText, encoding)), string(fuzz::NewString(text, encoding));
    // No base text is no base at all.
    Owned<CFURLRef> base(baseString.get() && !baseText.empty() ? CFURLCreateWithString(nullptr, baseString.get(), nullptr) : nullptr);
    Owned<CFURLRef> alone(string.get() ? CFURLCreateWithString(nullptr, string.get(), nullptr) : nullptr);
    Owned<CFURLRef> relative(string.get() ? CFURLCreateWithString(nullptr, string.get(), base.get()) : nullptr);
    Owned<CFURLRef> file(CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const uint8_t*>(text.data()),
                                                                 static_cast<CFIndex>(text.size()), isDirectory));
    Owned<CFURLRef> path(string.get() ? CFURLCreateWithFileSystemPath(nullptr, string.get(), kCFURLPOSIXPathStyle, isDirectory)
                                      : nullptr);
    for (CFURLRef url : {base.get(), alone.get(), relative.get(), file.get(), path.get()}) askParts(url);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::Prepare({"NSURL"}, run, "\x00\x01http://h/b/\\;c?q#f"sv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) { return fuzz::RunOne(run, data, size); }
