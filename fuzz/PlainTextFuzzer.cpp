// Feeds bytes to the attributed string's data reader as plain text, in one of the encodings the readers
// take (named among the options or left to the reader), and as text of no named type. A text reads, or
// answers nil with an error; nothing escapes and nothing is kept.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace {

using objc::Id;

// Foundation's numbers of the encodings: UTF-8, ASCII, Latin 1, Mac Roman, Windows Latin 1, UTF-16 with
// a byte-order mark, UTF-16BE, UTF-16LE and UTF-32.
constexpr std::array<objc::NSUInteger, 9> kEncodings = {4, 1, 5, 30, 12, 10, 0x90000100, 0x94000100, 0x8c000100};

void read(Id text, Id options) {
    Id error = nullptr;
    Id allocated = objc::send<Id>(objc::lookUpClass("NSAttributedString"), "alloc");
    objc::Owned read(objc::send<Id>(allocated, "initWithData:options:documentAttributes:error:", text, options,
                                    static_cast<Id*>(nullptr), &error));
    fuzz::Require(read.get() != nullptr || error != nullptr);
}

void run(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    objc::NSUInteger encoding = kEncodings[input.ConsumeIntegral<uint8_t>() % kEncodings.size()];
    bool named = input.ConsumeBool();
    std::string bytes = input.ConsumeRemainingBytesAsString();
    Id text = objc::send<Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:", bytes.data(),
                             static_cast<objc::NSUInteger>(bytes.size()));
    Id options = objc::send<Id>(objc::lookUpClass("NSMutableDictionary"), "dictionary");
    objc::send(options, "setObject:forKey:", gnustep::Constant("NSPlainTextDocumentType"), gnustep::Constant("NSDocumentTypeDocumentOption"));
    if (named)
        objc::send(options, "setObject:forKey:", objc::send<Id>(objc::lookUpClass("NSNumber"), "numberWithUnsignedInteger:", encoding),
                   gnustep::Constant("NSCharacterEncodingDocumentOption"));
    read(text, options);
    if (!bytes.starts_with("{\\rtf")) read(text, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::Prepare({"NSAttributedString", "NSMutableAttributedString"}, run, std::string_view("\x00\x01" "caf\xc3\xa9", 7),
                         fuzz::MakeSharedApplication);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) { return fuzz::RunOne(run, data, size); }
