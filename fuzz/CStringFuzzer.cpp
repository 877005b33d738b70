// Feeds bytes to the CoreFoundation layer's C-string conversions as a caller would: text made of bytes
// (and of a C string) in one encoding, written back into a buffer of a given size in another. A write
// answers true only with the whole text and its closing zero inside the buffer, and never touches a byte
// past it (the buffer is exactly that large); nothing escapes and nothing is kept.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/corefoundation/Owned.h"

using CoreFoundation::Owned;

using namespace std::string_view_literals;

namespace {

void write(CFStringRef string, CFStringEncoding encoding, std::size_t size) {
    std::vector<char> buffer(size);
    if (!CFStringGetCString(string, buffer.data(), static_cast<CFIndex>(size), encoding)) return;
    fuzz::Require(size > 0 && std::memchr(buffer.data(), '\0', size) != nullptr);
    Owned<CFStringRef> back(CFStringCreateWithCString(nullptr, buffer.data(), encoding));
}

void run(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    CFStringEncoding from = fuzz::EncodingAt(input.ConsumeIntegral<uint8_t>());
    CFStringEncoding to = fuzz::EncodingAt(input.ConsumeIntegral<uint8_t>());
    auto bufferSize = input.ConsumeIntegralInRange<std::size_t>(0, 64);
    std::string bytes = input.ConsumeRemainingBytesAsString();

    Owned<CFStringRef> string(fuzz::NewString(bytes, from));
    Owned<CFStringRef> fromCString(CFStringCreateWithCString(nullptr, bytes.c_str(), from));
    for (CFStringRef text : {string.get(), fromCString.get()}) {
        if (!text) continue;
        CFIndex length = CFStringGetLength(text);
        CFIndex most = CFStringGetMaximumSizeForEncoding(length, to);
        write(text, to, bufferSize);
        // Room enough for any text of the length, by the layer's own measure.
        if (most >= 0 && most < (1 << 20)) write(text, to, static_cast<std::size_t>(most) + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::Prepare({}, run, "caf\xc3\xa9\x08\x00\x00"sv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) { return fuzz::RunOne(run, data, size); }
