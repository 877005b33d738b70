// Feeds bytes to the attributed string's RTFD readers as a caller would, as serialized RTFD data through
// -initWithRTFD: and through the data reader with the RTFD type. Both answer the same: a string, or nil
// (with an error from the data reader); nothing escapes and nothing is kept (the leak checker watches).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace {

using objc::Id;

void run(const uint8_t* data, std::size_t size) {
    Id rtfd = objc::send<Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:", data, static_cast<objc::NSUInteger>(size));
    Id allocated = objc::send<Id>(objc::lookUpClass("NSAttributedString"), "alloc");
    objc::Owned read(objc::send<Id>(allocated, "initWithRTFD:documentAttributes:", rtfd, static_cast<Id*>(nullptr)));
    Id options = objc::send<Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:",
                                gnustep::Constant("NSRTFDTextDocumentType"), gnustep::Constant("NSDocumentTypeDocumentOption"));
    Id error = nullptr;
    allocated = objc::send<Id>(objc::lookUpClass("NSAttributedString"), "alloc");
    objc::Owned viaData(objc::send<Id>(allocated, "initWithData:options:documentAttributes:error:", rtfd, options,
                                       static_cast<Id*>(nullptr), &error));
    fuzz::Require((read.get() == nullptr) == (viaData.get() == nullptr));
    fuzz::Require(viaData.get() != nullptr || error != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::Prepare({"NSAttributedString", "NSMutableAttributedString", "NSFileWrapper", "NSTextAttachment"}, run,
                         std::string_view("GNUstep archive"), fuzz::MakeSharedApplication);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) { return fuzz::RunOne(run, data, size); }
