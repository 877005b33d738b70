#include "platform/gnustep/RTFDPackage.h"

#include <algorithm>
#include <string_view>

#include "platform/framework/RegularFile.h"
#include "platform/gnustep/NativeErrors.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

using objc::Id;
using objc::Owned;

struct Range {
    objc::NSUInteger location = 0, length = 0;
};

constexpr std::string_view kPicture = "{\\NeXTGraphic";
// The picture's place in the text: an object replacement character, in a group of its own so that its
// fallback count does not outlive it.
constexpr std::string_view kPlaceholder = "{\\uc0\\u-4 }";
constexpr unsigned short kObjectReplacement = 0xFFFC;
constexpr unsigned char kNotSign = 0xAC;

bool safeName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// The end of the group opening at the index (just past its closing brace), or npos when it never closes.
std::size_t groupEnd(const std::string& text, std::size_t open) {
    std::size_t depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '\\') ++i;
        else if (text[i] == '{') ++depth;
        else if (text[i] == '}' && --depth == 0) return i + 1;
    }
    return std::string::npos;
}

// The picture's file name: the text after the control word, up to the next control word or group end.
std::string pictureName(const std::string& group) {
    std::size_t start = group.find_first_not_of(' ', kPicture.size());
    std::size_t end = start == std::string::npos ? start : group.find_first_of("\\}", start);
    if (end == std::string::npos) return {};
    std::string name = group.substr(start, end - start);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\r' || name.back() == '\n')) name.pop_back();
    return name;
}

// Past the character a writer puts after a picture's group to stand for it in readers without pictures.
std::size_t pastStandIn(const std::string& text, std::size_t at) {
    if (at < text.size() && static_cast<unsigned char>(text[at]) == kNotSign) return at + 1;
    if (text.compare(at, 4, "\\'ac") == 0 || text.compare(at, 4, "\\'AC") == 0) return at + 4;
    return at;
}

// Puts a placeholder character in place of each picture group, whatever the RTF reader makes of
// pictures, and answers the pictures' names in the order of their placeholders.
std::vector<std::string> replacePictures(std::string& text) {
    std::vector<std::string> names;
    for (std::size_t at = text.find(kPicture); at != std::string::npos; at = text.find(kPicture, at)) {
        std::size_t end = groupEnd(text, at);
        if (end == std::string::npos) break;
        names.push_back(pictureName(text.substr(at, end - at)));
        text.replace(at, pastStandIn(text, end) - at, kPlaceholder);
        at += kPlaceholder.size();
    }
    return names;
}

Owned attachment(const std::string& name, const std::vector<uint8_t>& contents) {
    Owned data(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSData"), "alloc"), "initWithBytes:length:",
                              contents.data(), static_cast<objc::NSUInteger>(contents.size())));
    Owned wrapper(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSFileWrapper"), "alloc"),
                                 "initRegularFileWithContents:", data.get()));
    objc::send(wrapper.get(), "setPreferredFilename:", AutoreleasedString(name));
    return Owned(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSTextAttachment"), "alloc"), "initWithFileWrapper:",
                                wrapper.get()));
}

// The placeholders that carry no attachment yet, in order.
std::vector<objc::NSUInteger> placeholders(Id text) {
    std::vector<objc::NSUInteger> found;
    Id string = objc::send<Id>(text, "string");
    Id key = Constant("NSAttachmentAttributeName");
    Owned mark(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSString"), "alloc"), "initWithCharacters:length:",
                              &kObjectReplacement, objc::NSUInteger{1}));
    auto length = objc::send<objc::NSUInteger>(string, "length");
    for (Range search{0, length};;) {
        Range at = objc::send<Range>(string, "rangeOfString:options:range:", mark.get(), objc::NSUInteger{0}, search);
        if (at.length == 0) break;
        if (!objc::send<Id>(text, "attribute:atIndex:effectiveRange:", key, at.location, static_cast<Range*>(nullptr)))
            found.push_back(at.location);
        search = Range{at.location + 1, length - at.location - 1};
    }
    return found;
}

// Each placeholder becomes its picture's attachment, or goes when the picture's file cannot be read.
void attachPictures(Id text, const std::vector<std::string>& names, const RTFDPackage::Items& items) {
    std::vector<objc::NSUInteger> places = placeholders(text);
    for (std::size_t i = std::min(places.size(), names.size()); i-- > 0;) {
        auto contents = safeName(names[i]) ? items(names[i]) : std::nullopt;
        if (!contents) {
            objc::send(text, "deleteCharactersInRange:", Range{places[i], 1});
            continue;
        }
        Owned attached = attachment(names[i], *contents);
        objc::send(text, "addAttribute:value:range:", Constant("NSAttachmentAttributeName"), attached.get(),
                   Range{places[i], 1});
    }
}

Id rtfdAttributes(Id read) {
    Id attributes = read ? objc::send<Id>(read, "mutableCopy") : objc::send<Id>(objc::lookUpClass("NSMutableDictionary"), "new");
    objc::send(attributes, "setObject:forKey:", Constant("NSRTFDTextDocumentType"), Constant("NSDocumentTypeDocumentAttribute"));
    return objc::send<Id>(attributes, "autorelease");
}

}  // namespace

Owned RTFDPackage::Read(const Items& items, Id* documentAttributes) {
    std::optional<std::vector<uint8_t>> rtf = items("TXT.rtf");
    if (!rtf) return {};
    std::string text(rtf->begin(), rtf->end());
    std::vector<std::string> names = replacePictures(text);
    Owned data(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSData"), "alloc"), "initWithBytes:length:", text.data(),
                              static_cast<objc::NSUInteger>(text.size())));
    Id attributes = nullptr;
    Owned read(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSMutableAttributedString"), "alloc"),
                              "initWithRTF:documentAttributes:", data.get(), &attributes));
    if (!read.get()) return {};
    if (!names.empty()) attachPictures(read.get(), names, items);
    if (documentAttributes) *documentAttributes = rtfdAttributes(attributes);
    return read;
}

RTFDPackage::Items RTFDPackage::Folder(const std::string& path) {
    return [path](const std::string& name) -> std::optional<std::vector<uint8_t>> {
        if (!safeName(name)) return std::nullopt;
        return framework::RegularFile::Read(path + "/" + name);
    };
}

// A regular file wrapper holds the text alone, as a package of TXT.rtf and nothing else.
RTFDPackage::Items RTFDPackage::Wrapper(Id wrapper) {
    return [wrapper](const std::string& name) -> std::optional<std::vector<uint8_t>> {
        bool folder = objc::send<objc::BOOL>(wrapper, "isDirectory") & 1;
        Id child = folder ? objc::send<Id>(objc::send<Id>(wrapper, "fileWrappers"), "objectForKey:", AutoreleasedString(name))
                          : (name == "TXT.rtf" ? wrapper : nullptr);
        if (!child || !(objc::send<objc::BOOL>(child, "isRegularFile") & 1)) return std::nullopt;
        Id contents = objc::send<Id>(child, "regularFileContents");
        auto* bytes = static_cast<const uint8_t*>(objc::send<const void*>(contents, "bytes"));
        auto length = objc::send<objc::NSUInteger>(contents, "length");
        return bytes ? std::vector<uint8_t>(bytes, bytes + length) : std::vector<uint8_t>{};
    };
}

}  // namespace gnustep
