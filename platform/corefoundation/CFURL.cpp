/*
 * Implements the C URL calls over Foundation's URL objects, together with bookmarks that remember
 * a file by its path. Paths given as text, as bytes or in HFS style end up in fileURL, while the
 * calls that hand out a path or reach a file get it from the gnustep path helpers. Parts of a URL
 * are either asked of the object through copyPart or cut from its absolute string. A bookmark is
 * written by bookmarkOf and read back by CFURLCreateByResolvingBookmarkData, and the two must
 * agree on the record's layout.
 */
#include "platform/corefoundation/CFURL.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/corefoundation/CFData.h"
#include "platform/corefoundation/CFError.h"
#include "platform/corefoundation/Guard.h"
#include "platform/corefoundation/Objects.h"
#include "platform/corefoundation/Owned.h"
#include "platform/framework/Hex.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/URLPath.h"
#include "platform/gnustep/foundation/URLAdditions.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Owned.h"

using namespace corefoundation;

namespace {

// Marks the start of a bookmark record. sizeof also counts the terminating zero, so the mark takes
// 17 bytes, in writing and in reading alike. Changing the text makes records that were saved
// earlier unreadable.
constexpr char kBookmarkMagic[] = "CorvaneBookmark1";
constexpr CFIndex kNoSuchFile = 260;  // Cocoa's read error for a missing file
constexpr CFIndex kFileNotFound = 4;  // Cocoa's error for an item that is gone
constexpr CFIndex kNotAnAlias = 259;  // Cocoa's read error for a file not in the expected format
constexpr CFIndex kReadUnknown = 256;  // Cocoa's read error for a cause it cannot name

// The caller owns the string: take gives up the reference that would otherwise be released here.
objc::Id nsString(const std::string& text) { return objc::toNSString(framework::String(text.c_str())).take(); }
std::string text(objc::Id string) { return objc::toString(string).ToUTF8(); }

CFStringRef keyConstant(const char* name) { return fromId<CFStringRef>(nsString(name)); }

// No URL for a path holding a NUL: no file name holds one, and the text before it names another file.
CFURLRef fileURL(const std::string& path, bool isDirectory) {
    if (path.empty() || path.find('\0') != std::string::npos) return nullptr;
    objc::AutoreleasePool pool;
    // Foundation's URL takes a relative path from the current folder, and keeps ".." as written.
    objc::Owned string = objc::toNSString(framework::String(path));
    // The caller says whether the path is a directory, so Foundation need not look at the disk,
    // and the item does not have to exist.
    return fromId<CFURLRef>(create("NSURL", "initFileURLWithPath:isDirectory:", string.get(), objc::BOOL(isDirectory ? 1 : 0)));
}

// The file URL's path, byte for byte, for the roads that reach the file: resolved against its base, or its
// own relative part. Empty for a URL that names no file.
std::string filePath(CFURLRef url, bool resolveAgainstBase) {
    return resolveAgainstBase ? gnustep::FilePath(toId(url)) : gnustep::RelativeFilePath(toId(url));
}

// Converts an HFS path to a POSIX one by dropping the volume and exchanging the two separators.
// "Disk:Users:a/b" becomes "/Users/a:b". A path without a colon names just a volume and gives "/".
std::string hfsToPosix(const std::string& hfs) {
    // The first component names the volume, which is the root here; "/" inside a name is ":" on disk.
    std::size_t colon = hfs.find(':');
    std::string rest = colon == std::string::npos ? "" : hfs.substr(colon + 1);
    std::string posix(1, '/');
    // Both characters are exchanged in a single pass; two replacements one after the other would
    // turn the first result back.
    for (char c : rest) posix += c == ':' ? '/' : (c == '/' ? ':' : c);
    return posix;
}

// Gives NULL both for a missing part and for an empty one, so callers see one kind of absence. The
// part is retained before the pool drains, and the caller owns it.
CFStringRef copyPart(CFURLRef url, const char* selector) {
    if (!url) return nullptr;
    return guarded(nullptr, [&]() -> CFStringRef {
        objc::AutoreleasePool pool;
        objc::Id part = objc::send<objc::Id>(toId(url), selector);
        if (!part || !objc::send<objc::NSUInteger>(part, "length")) return nullptr;
        return fromId<CFStringRef>(objc::send<objc::Id>(part, "retain"));
    });
}

// A bookmark records the item's absolute path.
CFDataRef bookmarkOf(const std::string& path) {
    // The layout is the mark with its zero, then the path without one: "/tmp/a" gives 17 + 6 = 23
    // bytes. The length of the data marks the end of the path.
    std::string record = std::string(kBookmarkMagic, sizeof kBookmarkMagic) + path;
    return CFDataCreate(nullptr, reinterpret_cast<const uint8_t*>(record.data()), static_cast<CFIndex>(record.size()));
}

// Where a symbolic link points, as an absolute path; the target need not exist, as an alias may
// outlive its original.
std::optional<std::string> linkTarget(const std::string& link) {
    std::string target(PATH_MAX, '\0');
    ssize_t length = readlink(link.c_str(), target.data(), target.size());
    // readlink adds no terminating zero and cuts a long target silently, so a result that fills
    // the buffer may be incomplete and is refused.
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
    target.resize(static_cast<std::size_t>(length));
    // A relative target counts from the folder of the link, not from the current one: "../c" in
    // "/a/b/link" becomes "/a/b/../c".
    if (target.front() != '/') target = link.substr(0, link.rfind('/') + 1) + target;
    // realpath allocates the answer with malloc, hence the deleter. It fails when the target does
    // not exist, and then the joined path is used as it stands, with any ".." still in it.
    std::unique_ptr<char, decltype(&std::free)> canonical(realpath(target.c_str(), nullptr), &std::free);
    return canonical ? std::string(canonical.get()) : target;
}

// Decodes percent escapes in one pass, except those that stand for a byte in leaveEscaped. With
// "&" in that list, "a%20b%26c" becomes "a b%26c". The comparison is by byte, so a non-ASCII
// character in the list counts as each of its UTF-8 bytes.
std::string unescape(const std::string& escaped, const std::string& leaveEscaped) {
    std::string out;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        // Both digits must lie within the text, so a cut-off escape such as "%4" at the end is
        // copied as it is. The second digit is looked at only when the first is valid.
        const int high = i + 2 < escaped.size() ? framework::HexDigitValue(escaped[i + 1]) : -1;
        const int low = high >= 0 ? framework::HexDigitValue(escaped[i + 2]) : -1;
        if (escaped[i] == '%' && low >= 0) {
            char decoded = static_cast<char>(high * 16 + low);
            if (leaveEscaped.find(decoded) == std::string::npos) {
                out += decoded;
                // Steps over the two digits so that decoded text is not read again: "%2541" gives
                // "%41" and not "A".
                i += 2;
                continue;
            }
        }
        // For an escape that is kept, only the "%" is copied here; its digits follow in the next
        // rounds as ordinary characters.
        out += escaped[i];
    }
    return out;
}

CFErrorRef makeError(CFStringRef domain, CFIndex code) { return CFErrorCreate(nullptr, domain, code, nullptr); }

// A missing item stays Foundation's "no such file"; any other failure is handed back as its POSIX cause.
objc::Id posixCause(objc::Id error) {
    if (!error || objc::send<objc::NSInteger>(error, "code") == kNoSuchFile) return error;
    objc::Id info = objc::send<objc::Id>(error, "userInfo");
    objc::Owned key = objc::toNSString("NSUnderlyingErrorKey");
    objc::Id cause = objc::send<objc::Id>(info, "objectForKey:", key.get());
    // The cause still belongs to the error it came from, so the caller must retain it before its
    // pool drains. An error that names no cause is returned itself.
    return cause ? cause : error;
}

}  // namespace

extern "C" {

// Defines one global string for each name in the key list: a name X gives kCFURLXKey with the text
// "NSURLXKey". The strings are made during static initialization and kept for the life of the
// process, so initializers elsewhere must not count on them being ready.
#define CORVANE_CFURL_DEFINE_KEY(name) const CFStringRef kCFURL##name##Key = keyConstant("NSURL" #name "Key");
CORVANE_CFURL_KEYS(CORVANE_CFURL_DEFINE_KEY)
#undef CORVANE_CFURL_DEFINE_KEY

CFTypeID CFURLGetTypeID(void) { return kTypeURL; }

CFURLRef CFURLCreateWithString(CFAllocatorRef, CFStringRef string, CFURLRef base) {
    if (!string) return nullptr;
    return guarded(nullptr, [&] {
        return fromId<CFURLRef>(create("NSURL", "initWithString:relativeToURL:", toId(string), toId(base)));
    });
}

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef path, CFURLPathStyle style, Boolean isDirectory) {
    // Only the HFS and POSIX styles are accepted; another style gives NULL rather than being read
    // as one of these.
    if (!path || (style != kCFURLHFSPathStyle && style != kCFURLPOSIXPathStyle)) return nullptr;
    return guarded(nullptr, [&] {
        std::string given = text(toId(path));
        return fileURL(style == kCFURLHFSPathStyle ? hfsToPosix(given) : given, isDirectory);
    });
}

CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef, const uint8_t* path, CFIndex length, Boolean isDirectory) {
    if (!path || length <= 0) return nullptr;
    // A Linux path may be any bytes: those that are no UTF-8 are kept in the URL's escapes.
    return guarded(nullptr, [&] {
        return fileURL(std::string(reinterpret_cast<const char*>(path), static_cast<std::size_t>(length)), isDirectory);
    });
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, uint8_t* buffer, CFIndex size) {
    if (!url || !buffer || size <= 0) return 0;
    return guarded(0, [&]() -> Boolean {
        std::string path = gnustep::DecodedPath(toId(url), resolveAgainstBase);
        // The closing zero needs room too: "/tmp" takes a size of 5. When the path does not fit,
        // the buffer is left untouched, so no shortened path can name another file.
        if (path.empty() || static_cast<CFIndex>(path.size()) + 1 > size) return 0;
        std::memcpy(buffer, path.c_str(), path.size() + 1);
        return 1;
    });
}

CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle) {
    if (!url) return nullptr;
    return guarded(nullptr, [&]() -> CFStringRef {
        // Passing false leaves the base out, so a relative URL gives a relative path. Callers who
        // want the full path resolve the URL first.
        std::string path = gnustep::DecodedPath(toId(url), false);
        return path.empty() ? nullptr : fromId<CFStringRef>(nsString(path));
    });
}

CFURLRef CFURLCopyAbsoluteURL(CFURLRef url) {
    if (!url) return nullptr;
    return guarded(nullptr, [&] { return fromId<CFURLRef>(copied(toId(url), "absoluteURL")); });
}

CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef, CFURLRef url, CFStringRef component, Boolean isDirectory) {
    if (!url || !component) return nullptr;
    return guarded(nullptr, [&] {
        objc::AutoreleasePool pool;
        std::string base = text(objc::send<objc::Id>(toId(url), "absoluteString"));
        if (!base.empty() && base.back() != '/') base += '/';
        std::string appended = base + framework::URLEscapedPath(text(toId(component))) + (isDirectory ? "/" : "");
        // Owned releases the joined string after the URL is made. The string is already absolute,
        // so the new URL gets no base.
        CoreFoundation::Owned<CFStringRef> whole{fromId<CFStringRef>(nsString(appended))};
        return CFURLCreateWithString(nullptr, whole.get(), nullptr);
    });
}

CFURLRef CFURLCreateCopyDeletingLastPathComponent(CFAllocatorRef, CFURLRef url) {
    if (!url) return nullptr;
    return guarded(nullptr, [&]() -> CFURLRef {
        // The check comes first because only a URL whose path can be taken apart has a last
        // component to delete; otherwise the answer is NULL.
        if (!gnustep::CanDeriveComponents(toId(url))) return nullptr;
        return fromId<CFURLRef>(copied(toId(url), "URLByDeletingLastPathComponent"));
    });
}

CFURLRef CFURLGetBaseURL(CFURLRef url) {
    if (!url) return nullptr;
    return guarded(nullptr, [&] { return fromId<CFURLRef>(objc::send<objc::Id>(toId(url), "baseURL")); });
}

CFStringRef CFURLGetString(CFURLRef url) {
    if (!url) return nullptr;
    // For a URL made with a base this is the relative text alone; CFURLCopyAbsoluteURL gives the
    // joined form. The string is borrowed, so no pool is opened that could end it before the
    // caller sees it.
    return guarded(nullptr, [&] { return fromId<CFStringRef>(objc::send<objc::Id>(toId(url), "relativeString")); });
}

CFStringRef CFURLCopyScheme(CFURLRef url) { return copyPart(url, "scheme"); }
CFStringRef CFURLCopyHostName(CFURLRef url) { return copyPart(url, "host"); }
CFStringRef CFURLCopyUserName(CFURLRef url) { return copyPart(url, "user"); }
CFStringRef CFURLCopyPassword(CFURLRef url) { return copyPart(url, "password"); }
CFStringRef CFURLCopyLastPathComponent(CFURLRef url) { return copyPart(url, "lastPathComponent"); }

CFStringRef CFURLCopyNetLocation(CFURLRef url) {
    if (!url) return nullptr;
    return guarded(nullptr, [&]() -> CFStringRef {
        objc::AutoreleasePool pool;
        std::string whole = text(objc::send<objc::Id>(toId(url), "absoluteString"));
        auto start = whole.find("://");
        if (start == std::string::npos) return nullptr;
        start += 3;
        auto end = whole.find_first_of("/?#", start);
        std::string location = whole.substr(start, end == std::string::npos ? std::string::npos : end - start);
        return location.empty() ? nullptr : fromId<CFStringRef>(nsString(location));
    });
}

CFStringRef CFURLCopyQueryString(CFURLRef url, CFStringRef charactersToLeaveEscaped) {
    if (!url) return nullptr;
    // Escapes that decode to bytes which are no UTF-8 give no text: NULL.
    return guarded(nullptr, [&]() -> CFStringRef {
        objc::AutoreleasePool pool;
        objc::Id query = objc::send<objc::Id>(toId(url), "query");
        if (!query) return nullptr;
        // NULL asks for the query with its escapes intact, whereas an empty string leaves no
        // character escaped and so decodes them all. The retain keeps the query alive past the
        // pool.
        if (!charactersToLeaveEscaped) return fromId<CFStringRef>(objc::send<objc::Id>(query, "retain"));
        std::string unescaped = unescape(text(query), text(toId(charactersToLeaveEscaped)));
        return objc::isUTF8(unescaped) ? fromId<CFStringRef>(nsString(unescaped)) : nullptr;
    });
}

int32_t CFURLGetPortNumber(CFURLRef url) {
    if (!url) return -1;
    return guarded(-1, [&] {
        objc::Id port = objc::send<objc::Id>(toId(url), "port");
        // A missing port needs its own test, because a message to nil would answer 0, which could
        // not be told from a port number.
        return port ? objc::send<int32_t>(port, "intValue") : -1;
    });
}

Boolean CFURLCanBeDecomposed(CFURLRef url) {
    if (!url) return 0;
    return guarded(0, [&]() -> Boolean {
        objc::AutoreleasePool pool;
        objc::Id scheme = objc::send<objc::Id>(toId(url), "scheme");
        if (!scheme) return 1;  // a relative path
        std::string whole = text(objc::send<objc::Id>(toId(url), "absoluteString"));
        return yes(whole.find(":/") != std::string::npos);
    });
}

Boolean CFURLCopyResourcePropertyForKey(CFURLRef url, CFStringRef key, void* propertyValue, CFErrorRef* error) {
    auto* value = static_cast<const void**>(propertyValue);
    // Cleared before anything can fail, so the caller never reads an old value after a 0.
    if (value) *value = nullptr;
    return guarded(0, error, kReadUnknown, [&]() -> Boolean {
        // Missing arguments and URLs that are not file URLs give 0 without filling in the error,
        // so a caller must not rely on an error being there.
        if (!url || !key || !value) return 0;
        if (!objc::send<objc::BOOL>(toId(url), "isFileURL")) return 0;
        // The URL is Foundation's, whose resource values read the item: one reading for both layers.
        objc::AutoreleasePool pool;
        // Both start as null so that whatever Foundation leaves unset reads as absent. A success
        // may therefore still carry a null value.
        objc::Id answer = nullptr, reported = nullptr;
        if (!(objc::send<objc::BOOL>(toId(url), "getResourceValue:forKey:error:", &answer, toId(key), &reported) & 1)) {
            // The error is retained because the pool would end it on return; the caller has to
            // release it. The same holds for the value below.
            if (error) *error = fromId<CFErrorRef>(objc::retained(posixCause(reported)).take());
            return 0;
        }
        *value = objc::retained(answer).take();
        return 1;
    });
}

CFDataRef CFURLCreateBookmarkData(CFAllocatorRef, CFURLRef url, CFURLBookmarkCreationOptions, CFArrayRef, CFURLRef,
                                  CFErrorRef* error) {
    return guarded(nullptr, error, kReadUnknown, [&]() -> CFDataRef {
        // The path is resolved against the base, since a record has nothing else to complete it
        // with. The disk is not consulted: only a URL without a path fails here, and a file that
        // does not exist can still be recorded.
        std::string path = url ? filePath(url, true) : "";
        if (path.empty()) {
            if (error) *error = makeError(kCFErrorDomainCocoa, kFileNotFound);
            return nullptr;
        }
        return bookmarkOf(path);
    });
}

CFDataRef CFURLCreateBookmarkDataFromFile(CFAllocatorRef, CFURLRef fileURL, CFErrorRef* error) {
    return guarded(nullptr, error, kReadUnknown, [&]() -> CFDataRef {
        std::string path = fileURL ? filePath(fileURL, true) : "";
        struct stat info{};
        // lstat looks at the link itself. stat would follow it, and the test for a link below
        // would then never succeed.
        if (path.empty() || lstat(path.c_str(), &info) != 0) {
            if (error) *error = makeError(kCFErrorDomainCocoa, kNoSuchFile);
            return nullptr;
        }
        // An ordinary file and a link that cannot be read both end without a target and share one
        // error. On success the bookmark records the item the link points to, not the link.
        std::optional<std::string> target = S_ISLNK(info.st_mode) ? linkTarget(path) : std::nullopt;
        if (!target) {
            if (error) *error = makeError(kCFErrorDomainCocoa, kNotAnAlias);
            return nullptr;
        }
        return bookmarkOf(*target);
    });
}

CFURLRef CFURLCreateByResolvingBookmarkData(CFAllocatorRef, CFDataRef bookmark, CFURLBookmarkResolutionOptions, CFURLRef,
                                            CFArrayRef, Boolean* isStale, CFErrorRef* error) {
    if (isStale) *isStale = 0;
    return guarded(nullptr, error, kReadUnknown, [&]() -> CFURLRef {
        if (!bookmark) return nullptr;
        CFIndex length = CFDataGetLength(bookmark);
        const auto* bytes = reinterpret_cast<const char*>(CFDataGetBytePtr(bookmark));
        std::string record(bytes ? bytes : "", bytes ? static_cast<std::size_t>(length) : 0);
        std::string magic(kBookmarkMagic, sizeof kBookmarkMagic);
        // A path that holds a NUL names no file: read up to it, it would name another one.
        struct stat info{};
        // The order of the tests matters. A record shorter than the mark compares unequal, so the
        // search and the pointer past the mark are reached only with at least 17 bytes present. A
        // record with an empty path fails in stat.
        if (record.compare(0, magic.size(), magic) != 0 || record.find('\0', magic.size()) != std::string::npos ||
            stat(record.c_str() + magic.size(), &info) != 0) {
            if (error) *error = makeError(kCFErrorDomainCocoa, kFileNotFound);
            return nullptr;
        }
        // The directory flag comes from the item found now, not from the time the bookmark was
        // made. Since only a path is stored, an item moved elsewhere is not found again.
        return fileURL(record.substr(magic.size()), S_ISDIR(info.st_mode));
    });
}

}  // extern "C"
