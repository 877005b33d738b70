// Feeds bytes to the RTF reader as a caller would, through NSAttributedString's RTF initialiser, with and
// without document attributes. Every read answers a string or nil, lets nothing escape and keeps nothing
// (the leak checker watches); both reads agree.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace {

using objc::Id;

objc::Owned readRTF(Id data, Id* attributes) {
    Id allocated = objc::send<Id>(objc::lookUpClass("NSAttributedString"), "alloc");
    return objc::Owned(objc::send<Id>(allocated, "initWithRTF:documentAttributes:", data, attributes));
}

void run(const uint8_t* bytes, std::size_t size) {
    Id data = objc::send<Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:", bytes, static_cast<objc::NSUInteger>(size));
    Id attributes = nullptr;
    objc::Owned read = readRTF(data, &attributes);
    fuzz::Require((read.get() == nullptr) == (attributes == nullptr));
    objc::Owned again = readRTF(data, nullptr);
    fuzz::Require((read.get() == nullptr) == (again.get() == nullptr));
    if (read.get())
        fuzz::Require(objc::send<objc::BOOL>(objc::send<Id>(read.get(), "string"), "isEqualToString:",
                                             objc::send<Id>(again.get(), "string")) & 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::Prepare({"NSAttributedString", "NSMutableAttributedString", "NSURL", "NSParagraphStyle", "NSColor"}, run,
                         "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;}{\\colortbl;\\red255\\green0\\blue0;}\\f0\\cf1 "
                         "{\\b a}\\u233?\\par}",
                         fuzz::MakeSharedApplication);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) { return fuzz::RunOne(run, data, size); }
