// Feeds bytes to the RTF reader as a caller would, through NSAttributedString's RTF initialiser, with and
// without document attributes, and as the text of an RTFD package whose files are a picture and a folder.
// Every read answers a string or nil, lets nothing escape and keeps nothing (the leak checker watches);
// the reads agree.
#include <cstddef>
#include <cstdint>

#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"
#include "platform/text/RTFText.h"
#include "tests/harness/RedPixelsPNG.h"

namespace {

using objc::Id;

objc::Owned readRTF(Id data, Id* attributes) {
    Id allocated = objc::send<Id>(objc::lookUpClass("NSAttributedString"), "alloc");
    return objc::Owned(objc::send<Id>(allocated, "initWithRTF:documentAttributes:", data, attributes));
}

Id packageFiles = nullptr;  // kept for the whole run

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
    objc::Owned package(gnustep::ReadRTF(data, nullptr, packageFiles));
    fuzz::Require((read.get() == nullptr) == (package.get() == nullptr));
}

// A package's files by name, as RTFD text names them: a picture and a folder.
void makePackageFiles() {
    fuzz::MakeSharedApplication();
    std::string png = testfiles::bytesOfHex(testfiles::kRedPixelsPNG);
    Id data = objc::send<Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:", png.data(),
                             static_cast<objc::NSUInteger>(png.size()));
    objc::Owned picture(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSFileWrapper"), "alloc"),
                                       "initRegularFileWithContents:", data));
    objc::Owned folder(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSFileWrapper"), "alloc"),
                                      "initDirectoryWithFileWrappers:",
                                      objc::send<Id>(objc::lookUpClass("NSDictionary"), "dictionary")));
    packageFiles = objc::send<Id>(objc::lookUpClass("NSMutableDictionary"), "new");
    objc::send(packageFiles, "setObject:forKey:", picture.get(), gnustep::AutoreleasedString("red.png"));
    objc::send(packageFiles, "setObject:forKey:", folder.get(), gnustep::AutoreleasedString("folder"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::Prepare({"NSAttributedString", "NSMutableAttributedString", "NSURL", "NSParagraphStyle", "NSColor"}, run,
                         "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;}{\\colortbl;\\red255\\green0\\blue0;}\\f0\\cf1 "
                         "{\\b a}\\u233?\\par}",
                         makePackageFiles);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) { return fuzz::RunOne(run, data, size); }
