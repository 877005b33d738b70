// Feeds text, read in one of the encodings callers use, to the CoreFoundation layer's UUIDs. A text read
// as a UUID writes back as the one canonical form, which reads as the same bytes; anything else answers
// NULL, lets nothing escape and keeps nothing (the leak checker watches).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/corefoundation/Owned.h"

using CoreFoundation::Owned;

using namespace std::string_view_literals;

namespace {

void run(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    CFStringEncoding encoding = fuzz::EncodingAt(input.ConsumeIntegral<uint8_t>());
    Owned<CFStringRef> text(fuzz::NewString(input.ConsumeRemainingBytesAsString(), encoding));
    if (!text.get()) return;
    Owned<CFUUIDRef> uuid(CFUUIDCreateFromString(nullptr, text.get()));
    if (!uuid.get()) return;
    Owned<CFStringRef> written(CFUUIDCreateString(nullptr, uuid.get()));
    fuzz::Require(written.get() && CFStringGetLength(written.get()) == 36);
    Owned<CFUUIDRef> again(CFUUIDCreateFromString(nullptr, written.get()));
    fuzz::Require(again.get() != nullptr);
    CFUUIDBytes first = CFUUIDGetUUIDBytes(uuid.get()), second = CFUUIDGetUUIDBytes(again.get());
    fuzz::Require(std::memcmp(&first, &second, sizeof first) == 0);
    Owned<CFUUIDRef> fromBytes(CFUUIDCreateFromUUIDBytes(nullptr, first));
    fuzz::Require(CFEqual(fromBytes.get(), uuid.get()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::Prepare({"NSUUID"}, run, "68753A44-4D6F-1226-9C60-0050E4C00067\x00"sv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) { return fuzz::RunOne(run, data, size); }
