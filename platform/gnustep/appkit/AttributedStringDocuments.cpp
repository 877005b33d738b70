#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/framework/AsciiCase.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/RegularFile.h"
#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/gnustep/foundation/URLAdditions.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"
#include "platform/text/ArchivedFileWrapper.h"
#include "platform/text/HTMLText.h"
#include "platform/text/RTFDPackage.h"
#include "platform/text/RTFText.h"

// Attributed strings read documents from data, file wrappers, files and URLs. GNUstep's readers trust
// what they read: damaged serialized RTFD crashes its unarchiver, a package whose TXT.rtf is no regular
// file raises, text not valid in its encoding raises, and an HTML file reads as nothing. These readers
// answer nil instead, with an error where the caller asked for one; RTF and RTFD packages go to the
// project's RTF reader, HTML to its HTML reader and serialized RTFD to a checked reader of its own.

namespace gnustep {

namespace {

using objc::Id;
using objc::Owned;
using objc::Sel;

constexpr objc::NSInteger kFileReadCorruptFile = 259, kFileReadInapplicableStringEncoding = 261;
constexpr objc::NSUInteger kUTF8 = 4, kUnicode = 10;

Original originalInitWithData, originalInitWithURL;

bool equal(Id a, Id b) { return a && b && (objc::send<objc::BOOL>(a, "isEqual:", b) & 1); }
bool is(Id object, const char* selector) { return object && (objc::send<objc::BOOL>(object, selector) & 1); }
Id option(Id options, const char* key) { return options ? objc::send<Id>(options, "objectForKey:", Constant(key)) : nullptr; }
Id newObject(const char* className) { return objc::send<Id>(objc::lookUpClass(className), "alloc"); }

void fail(Id* error, objc::NSInteger code, const std::string& description, const std::string& path = {}) {
    if (error) *error = FileError(code, path, description);
}

// The string read by the body becomes self; when the body reads nothing or fails, self goes and nil is
// answered.
template <typename Body>
Id readInto(const char* name, Id self, Body body) {
    Owned read = guarded<Owned>(name, Owned(), body);
    if (!read.get()) {
        objc::send(self, "release");
        return nullptr;
    }
    return objc::send<Id>(self, "initWithAttributedString:", read.get());
}

Owned readRTFDWrapper(Id wrapper, Id* documentAttributes) {
    Owned files = RTFDPackage::Wrapper(wrapper);
    return RTFDPackage::Read(files.get(), documentAttributes);
}

Owned readRTFDData(Id data, Id* documentAttributes) {
    std::string_view bytes = BytesOf(data);
    Owned wrapper = ArchivedFileWrapper::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return readRTFDWrapper(wrapper.get(), documentAttributes);
}

// The HTML reader raises on text that is no UTF-8: such a document reads as nothing.
Owned readHTML(Id data, Id options, Id* documentAttributes) {
    try {
        return Owned(ReadHTML(data, option(options, "NSBaseURLDocumentOption"), documentAttributes));
    } catch (...) {
        return {};
    }
}

Id initWithRTFD(Id self, Sel, Id data, Id* documentAttributes) {
    return readInto("-[NSAttributedString initWithRTFD:documentAttributes:]", self,
                    [&] { return readRTFDData(data, documentAttributes); });
}

Id initWithRTFDFileWrapper(Id self, Sel, Id wrapper, Id* documentAttributes) {
    return readInto("-[NSAttributedString initWithRTFDFileWrapper:documentAttributes:]", self,
                    [&] { return readRTFDWrapper(wrapper, documentAttributes); });
}

bool startsWithCaseless(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return framework::AsciiLower(a) == framework::AsciiLower(b);
           });
}

// The type the options name, or else the one the data shows: RTF by its opening, HTML by its root
// element, plain text otherwise.
Id documentType(Id data, Id options) {
    if (Id named = option(options, "NSDocumentTypeDocumentOption")) return named;
    std::string_view bytes = BytesOf(data);
    if (bytes.starts_with("{\\rtf")) return Constant("NSRTFTextDocumentType");
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    bytes.remove_prefix(std::min(bytes.size(), bytes.find_first_not_of(" \t\r\n")));
    if (startsWithCaseless(bytes, "<html") || startsWithCaseless(bytes, "<!doctype html")) return Constant("NSHTMLTextDocumentType");
    return Constant("NSPlainTextDocumentType");
}

// Plain text is in the encoding the options name, else UTF-16 after a byte-order mark, else UTF-8.
bool validText(Id data, Id options) {
    std::string_view bytes = BytesOf(data);
    objc::NSUInteger encoding = kUTF8;
    if (Id named = option(options, "NSCharacterEncodingDocumentOption"))
        encoding = objc::send<objc::NSUInteger>(named, "unsignedIntegerValue");
    else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        encoding = kUnicode;
    Owned text(objc::send<Id>(newObject("NSString"), "initWithData:encoding:", data, encoding));
    return text.get() != nullptr;
}

using Reader = Owned (*)(Id data, Id options, Id* documentAttributes);

Owned readRTFOf(Id data, Id, Id* documentAttributes) { return Owned(ReadRTF(data, documentAttributes)); }
Owned readRTFDOf(Id data, Id, Id* documentAttributes) { return readRTFDData(data, documentAttributes); }

// The reader of a type other than plain text, or none for a type no reader takes.
Reader readerOf(Id type) {
    if (equal(type, Constant("NSRTFTextDocumentType"))) return &readRTFOf;
    if (equal(type, Constant("NSRTFDTextDocumentType"))) return &readRTFDOf;
    if (equal(type, Constant("NSHTMLTextDocumentType"))) return &readHTML;
    return nullptr;
}

Id refuse(Id self, Id* error, objc::NSInteger code, const std::string& description) {
    objc::send(self, "release");
    fail(error, code, description);
    return nullptr;
}

Id initWithData(Id self, Sel selector, Id data, Id options, Id* documentAttributes, Id* error) {
    static const char* const kName = "-[NSAttributedString initWithData:options:documentAttributes:error:]";
    Id type = guarded<Id>(kName, nullptr, [&] { return documentType(data, options); });
    if (equal(type, Constant("NSPlainTextDocumentType"))) {
        if (!guarded<bool>(kName, false, [&] { return validText(data, options); }))
            return refuse(self, error, kFileReadInapplicableStringEncoding, "The text is not valid in its encoding");
        return originalInitWithData.call<Id>(self, selector, data, options, documentAttributes, error);
    }
    Reader reader = readerOf(type);
    if (!reader) return refuse(self, error, kFileReadUnknown, "The document type is not one the text system reads");
    Id read = readInto(kName, self, [&] { return reader(data, options, documentAttributes); });
    if (!read) fail(error, kFileReadCorruptFile, "The document is damaged or not in its format");
    return read;
}

std::string extensionOf(const std::string& path) {
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return {};
    return framework::AsciiLowercase(path.substr(dot + 1));
}

// The options with the type the file's extension names, when they name none, and the file as the base
// of an HTML document's links.
Id fileOptions(Id options, Id url, const std::string& path) {
    Id filled = options ? objc::send<Id>(options, "mutableCopy") : objc::send<Id>(objc::lookUpClass("NSMutableDictionary"), "new");
    objc::send(filled, "autorelease");
    Id typeKey = Constant("NSDocumentTypeDocumentOption");
    std::string extension = extensionOf(path);
    if (!objc::send<Id>(filled, "objectForKey:", typeKey)) {
        if (extension == "html" || extension == "htm") objc::send(filled, "setObject:forKey:", Constant("NSHTMLTextDocumentType"), typeKey);
        if (extension == "rtfd") objc::send(filled, "setObject:forKey:", Constant("NSRTFDTextDocumentType"), typeKey);
    }
    if (!option(filled, "NSBaseURLDocumentOption")) objc::send(filled, "setObject:forKey:", url, Constant("NSBaseURLDocumentOption"));
    return filled;
}

// A folder reads as an RTFD package; anything else must be a regular file, read as data.
Id readFile(Id self, Id url, Id options, Id* documentAttributes, Id* error) {
    std::string path = FilePath(url);
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        Id read = readInto("-[NSAttributedString initWithURL:options:documentAttributes:error:]", self, [&] {
            Owned files = RTFDPackage::Folder(path);
            return RTFDPackage::Read(files.get(), documentAttributes);
        });
        if (!read) fail(error, kFileReadCorruptFile, "The RTFD package cannot be read", path);
        return read;
    }
    framework::RegularFile file(path);
    std::optional<std::vector<uint8_t>> bytes = file.ReadAll();
    if (!bytes) {
        objc::send(self, "release");
        if (error) *error = ErrnoError(kFileReadUnknown, path, "Cannot read", file.Error() ? file.Error() : EIO);
        return nullptr;
    }
    Id data = AutoreleasedData({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    return objc::send<Id>(self, "initWithData:options:documentAttributes:error:", data, fileOptions(options, url, path),
                          documentAttributes, error);
}

Id initWithURL(Id self, Sel selector, Id url, Id options, Id* documentAttributes, Id* error) {
    if (!is(url, "isFileURL")) return originalInitWithURL.call<Id>(self, selector, url, options, documentAttributes, error);
    bool failed = true;
    Id read = guarded<Id>("-[NSAttributedString initWithURL:options:documentAttributes:error:]", nullptr, [&] {
        Id answer = readFile(self, url, options, documentAttributes, error);
        failed = false;
        return answer;
    });
    if (failed) objc::send(self, "release");
    return read;
}

Id initWithURLAlone(Id self, Sel, Id url, Id* documentAttributes) {
    return objc::send<Id>(self, "initWithURL:options:documentAttributes:error:", url, Id{nullptr}, documentAttributes,
                          static_cast<Id*>(nullptr));
}

Id initWithPath(Id self, Sel, Id path, Id* documentAttributes) {
    Id url = path ? objc::send<Id>(objc::lookUpClass("NSURL"), "fileURLWithPath:", path) : nullptr;
    return objc::send<Id>(self, "initWithURL:options:documentAttributes:error:", url, Id{nullptr}, documentAttributes,
                          static_cast<Id*>(nullptr));
}

}  // namespace

void AddAttributedStringDocumentMethods() {
    objc::ClassRef cls = objc::lookUpClass("NSAttributedString");
    auto put = [cls](const char* selector, auto function, const char* types) {
        return gnustep::put(cls, selector, objc::function_cast<objc::Imp>(function), types);
    };
    put("initWithRTFD:documentAttributes:", &initWithRTFD, "@32@0:8@16^@24");
    put("initWithRTFDFileWrapper:documentAttributes:", &initWithRTFDFileWrapper, "@32@0:8@16^@24");
    originalInitWithData = put("initWithData:options:documentAttributes:error:", &initWithData, "@48@0:8@16@24^@32^@40");
    originalInitWithURL = put("initWithURL:options:documentAttributes:error:", &initWithURL, "@48@0:8@16@24^@32^@40");
    put("initWithURL:documentAttributes:", &initWithURLAlone, "@32@0:8@16^@24");
    put("initWithPath:documentAttributes:", &initWithPath, "@32@0:8@16^@24");
}

}  // namespace gnustep
