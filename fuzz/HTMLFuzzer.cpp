// Feeds bytes to the HTML reader as a caller would, through NSAttributedString's HTML initialisers,
// against one of a few base URLs (a scheme-less one among them). Every read answers a string or nil, lets
// nothing escape and keeps nothing of the parsed document (the leak checker watches); a string read is
// written as HTML again, which reads back.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace {

using objc::Id;

struct Range {
    objc::NSUInteger location = 0, length = 0;
};

Id baseURL(uint8_t index) {
    static constexpr std::array<const char*, 4> kBases = {nullptr, "http://host.invalid/base/", "file:///tmp/page.html", "#f"};
    const char* text = kBases[index % kBases.size()];
    return text ? objc::send<Id>(objc::lookUpClass("NSURL"), "URLWithString:", gnustep::AutoreleasedString(text)) : nullptr;
}

Id dataOf(const std::string& bytes) {
    return objc::send<Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:", bytes.data(),
                          static_cast<objc::NSUInteger>(bytes.size()));
}

objc::Owned readHTML(Id data, Id base, Id* attributes) {
    Id allocated = objc::send<Id>(objc::lookUpClass("NSAttributedString"), "alloc");
    return objc::Owned(objc::send<Id>(allocated, "initWithHTML:baseURL:documentAttributes:", data, base, attributes));
}

// The same reader through the document-type road, with the base among the options.
objc::Owned readData(Id data, Id base) {
    Id options = objc::send<Id>(objc::lookUpClass("NSMutableDictionary"), "dictionary");
    objc::send(options, "setObject:forKey:", gnustep::Constant("NSHTMLTextDocumentType"), gnustep::Constant("NSDocumentTypeDocumentOption"));
    if (base) objc::send(options, "setObject:forKey:", base, gnustep::Constant("NSBaseURLDocumentOption"));
    Id allocated = objc::send<Id>(objc::lookUpClass("NSAttributedString"), "alloc");
    return objc::Owned(objc::send<Id>(allocated, "initWithData:options:documentAttributes:error:", data, options,
                                      static_cast<Id*>(nullptr), static_cast<Id*>(nullptr)));
}

void writeAndReadBack(Id text, Id attributes) {
    auto length = objc::send<objc::NSUInteger>(text, "length");
    Id html = objc::send<Id>(text, "dataFromRange:documentAttributes:error:", Range{0, length}, attributes, static_cast<Id*>(nullptr));
    fuzz::Require(html != nullptr);
    objc::Owned again = readHTML(html, nullptr, nullptr);
    fuzz::Require(again.get() != nullptr);
}

void run(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    Id base = baseURL(input.ConsumeIntegral<uint8_t>());
    Id html = dataOf(input.ConsumeRemainingBytesAsString());
    Id attributes = nullptr;
    objc::Owned read = readHTML(html, base, &attributes);
    if (read.get()) writeAndReadBack(read.get(), attributes);
    objc::Owned viaData = readData(html, base);
    fuzz::Require((read.get() == nullptr) == (viaData.get() == nullptr));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::Prepare({"NSAttributedString", "NSMutableAttributedString", "NSURL"}, run,
                         "<title>t</title><p>a <b>b</b> <a href=\"x\">c</a></p>\x01", fuzz::MakeSharedApplication);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) { return fuzz::RunOne(run, data, size); }
