#include "platform/corefoundation/CFURL.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/corefoundation/CFData.h"
#include "platform/corefoundation/CFError.h"
#include "platform/corefoundation/CFNumber.h"
#include "platform/corefoundation/Objects.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Strings.h"

using namespace corefoundation;

namespace {

constexpr char kBookmarkMagic[] = "CorvaneBookmark1";
constexpr CFIndex kNoSuchFile = 260;  // Cocoa's read error for a missing file
constexpr CFIndex kFileNotFound = 4;  // Cocoa's error for an item that is gone

objc::Id nsString(const std::string& text) { return objc::toNSString(framework::String(text.c_str())).take(); }
std::string text(objc::Id string) { return objc::toString(string).ToUTF8(); }

CFStringRef keyConstant(const char* name) { return fromId<CFStringRef>(nsString(name)); }

CFURLRef fileURL(const std::string& path, bool isDirectory) {
    if (path.empty()) return nullptr;
    objc::AutoreleasePool pool;
    objc::Id string = objc::send<objc::Id>(objc::toNSString(framework::String(path.c_str())).get(), "retain");
    objc::Owned held(string);
    return fromId<CFURLRef>(create("NSURL", "initFileURLWithPath:isDirectory:", string, objc::BOOL(isDirectory ? 1 : 0)));
}

// The URL's file path: resolved against its base, or its own relative part.
std::string filePath(CFURLRef url, bool resolveAgainstBase) {
    objc::AutoreleasePool pool;
    objc::Id path = objc::send<objc::Id>(toId(url), resolveAgainstBase ? "path" : "relativePath");
    return text(path);
}

std::string hfsToPosix(const std::string& hfs) {
    // The first component names the volume, which is the root here; "/" inside a name is ":" on disk.
    std::string posix;
    std::size_t colon = hfs.find(':');
    std::string rest = colon == std::string::npos ? "" : hfs.substr(colon + 1);
    posix = "/";
    for (char c : rest) posix += c == ':' ? '/' : (c == '/' ? ':' : c);
    return posix;
}

CFStringRef copyPart(CFURLRef url, const char* selector) {
    if (!url) return nullptr;
    objc::AutoreleasePool pool;
    objc::Id part = objc::send<objc::Id>(toId(url), selector);
    if (!part || !objc::send<objc::NSUInteger>(part, "length")) return nullptr;
    return fromId<CFStringRef>(objc::send<objc::Id>(part, "retain"));
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string unescape(const std::string& escaped, const std::string& leaveEscaped) {
    std::string out;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '%' && i + 2 < escaped.size() + 0 && hexValue(escaped[i + 1]) >= 0 && hexValue(escaped[i + 2]) >= 0) {
            char decoded = static_cast<char>(hexValue(escaped[i + 1]) * 16 + hexValue(escaped[i + 2]));
            if (leaveEscaped.find(decoded) == std::string::npos) {
                out += decoded;
                i += 2;
                continue;
            }
        }
        out += escaped[i];
    }
    return out;
}

CFErrorRef makeError(CFStringRef domain, CFIndex code) { return CFErrorCreate(nullptr, domain, code, nullptr); }

const void* newBoolean(bool value) {
    return objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithBool:", objc::BOOL(value ? 1 : 0));
}
const void* retainedNumber(long long value) {
    return objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithLongLong:", value), "retain");
}
const void* retainedDate(const struct statx_timestamp& time) {
    double seconds = static_cast<double>(time.tv_sec) + time.tv_nsec / 1e9;
    return objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("NSDate"), "dateWithTimeIntervalSince1970:", seconds),
                                "retain");
}
const void* retainedString(const std::string& value) { return nsString(value); }

std::string lastComponent(const std::string& path) {
    if (path == "/") return "/";
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string parentOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos || path == "/") return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool isVolume(const std::string& path, const struct statx& info) {
    if (path == "/") return true;
    struct stat parent{};
    return stat(parentOf(path).c_str(), &parent) == 0 && parent.st_dev != makedev(info.stx_dev_major, info.stx_dev_minor);
}

std::string volumeOf(std::string path, const struct statx& info) {
    while (!isVolume(path, info)) path = parentOf(path);
    return path;
}

// The GIO content type or its description; "" when GIO knows none.
std::string contentType(const std::string& path, bool description) {
    GFile* file = g_file_new_for_path(path.c_str());
    GFileInfo* info = g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE, G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS,
                                        nullptr, nullptr);
    std::string answer;
    if (info) {
        if (const char* type = g_file_info_get_content_type(info)) {
            if (description) {
                gchar* text = g_content_type_get_description(type);
                answer = text ? text : "";
                g_free(text);
            } else {
                answer = type;
            }
        }
        g_object_unref(info);
    }
    g_object_unref(file);
    return answer;
}

bool hasExtension(const std::string& name) {
    auto dot = name.rfind('.');
    return dot != std::string::npos && dot != 0 && dot + 1 < name.size();
}

// One resource property of the item at path, whose statx record is info; NULL when it does not apply.
const void* resourceValue(CFStringRef key, const std::string& path, const struct statx& info) {
    auto is = [key](CFStringRef candidate) { return CFEqual(key, candidate) != 0; };
    mode_t type = info.stx_mode & S_IFMT;
    std::string name = lastComponent(path);
    if (is(kCFURLIsDirectoryKey)) return newBoolean(type == S_IFDIR);
    if (is(kCFURLIsRegularFileKey)) return newBoolean(type == S_IFREG);
    if (is(kCFURLIsSymbolicLinkKey)) return newBoolean(type == S_IFLNK);
    if (is(kCFURLIsReadableKey)) return newBoolean(access(path.c_str(), R_OK) == 0);
    if (is(kCFURLIsWritableKey)) return newBoolean(access(path.c_str(), W_OK) == 0);
    if (is(kCFURLIsExecutableKey)) return newBoolean(access(path.c_str(), X_OK) == 0);
    if (is(kCFURLIsHiddenKey)) return newBoolean(!name.empty() && name[0] == '.');
    if (is(kCFURLIsVolumeKey)) return newBoolean(isVolume(path, info));
    if (is(kCFURLIsSystemImmutableKey)) return newBoolean((info.stx_attributes & STATX_ATTR_IMMUTABLE) != 0);
    // Linux has no alias files, mount triggers, hidden extensions or user-immutable flag.
    if (is(kCFURLIsAliasFileKey) || is(kCFURLIsMountTriggerKey) || is(kCFURLHasHiddenExtensionKey) ||
        is(kCFURLIsUserImmutableKey))
        return newBoolean(false);
    if (is(kCFURLIsPackageKey))
        return newBoolean(type == S_IFDIR && hasExtension(name) && access((path + "/Contents/Info.plist").c_str(), F_OK) == 0);
    if (is(kCFURLFileSizeKey)) return type == S_IFREG ? retainedNumber(static_cast<long long>(info.stx_size)) : nullptr;
    if (is(kCFURLLinkCountKey)) return retainedNumber(info.stx_nlink);
    if (is(kCFURLTotalFileAllocatedSizeKey)) return retainedNumber(static_cast<long long>(info.stx_blocks) * 512);
    if (is(kCFURLLabelNumberKey)) return retainedNumber(0);
    if (is(kCFURLContentModificationDateKey)) return retainedDate(info.stx_mtime);
    if (is(kCFURLContentAccessDateKey)) return retainedDate(info.stx_atime);
    if (is(kCFURLAttributeModificationDateKey)) return retainedDate(info.stx_ctime);
    if (is(kCFURLCreationDateKey)) return (info.stx_mask & STATX_BTIME) ? retainedDate(info.stx_btime) : nullptr;
    if (is(kCFURLNameKey) || is(kCFURLLocalizedNameKey)) return retainedString(name);
    if (is(kCFURLTypeIdentifierKey) || is(kCFURLLocalizedTypeDescriptionKey)) {
        std::string answer = contentType(path, is(kCFURLLocalizedTypeDescriptionKey));
        return answer.empty() ? nullptr : retainedString(answer);
    }
    if (is(kCFURLParentDirectoryURLKey)) return path == "/" ? nullptr : fileURL(parentOf(path), true);
    if (is(kCFURLVolumeURLKey)) return fileURL(volumeOf(path, info), true);
    return nullptr;  // the localized label, and keys the layer does not know
}

}  // namespace

extern "C" {

#define CORVANE_CFURL_DEFINE_KEY(name) const CFStringRef kCFURL##name##Key = keyConstant("NSURL" #name "Key");
CORVANE_CFURL_KEYS(CORVANE_CFURL_DEFINE_KEY)
#undef CORVANE_CFURL_DEFINE_KEY

CFTypeID CFURLGetTypeID(void) { return kTypeURL; }

CFURLRef CFURLCreateWithString(CFAllocatorRef, CFStringRef string, CFURLRef base) {
    if (!string) return nullptr;
    return fromId<CFURLRef>(create("NSURL", "initWithString:relativeToURL:", toId(string), toId(base)));
}

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef path, CFURLPathStyle style, Boolean isDirectory) {
    if (!path) return nullptr;
    std::string given = text(toId(path));
    if (style == kCFURLHFSPathStyle) return fileURL(hfsToPosix(given), isDirectory);
    if (style != kCFURLPOSIXPathStyle) return nullptr;
    return fileURL(given, isDirectory);
}

CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef, const uint8_t* path, CFIndex length, Boolean isDirectory) {
    if (!path || length <= 0) return nullptr;
    return fileURL(std::string(reinterpret_cast<const char*>(path), static_cast<std::size_t>(length)), isDirectory);
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, uint8_t* buffer, CFIndex size) {
    if (!url || !buffer || size <= 0) return 0;
    std::string path = filePath(url, resolveAgainstBase);
    if (path.empty() || static_cast<CFIndex>(path.size()) + 1 > size) return 0;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return 1;
}

CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle) {
    if (!url) return nullptr;
    return fromId<CFStringRef>(nsString(filePath(url, false)));
}

CFURLRef CFURLCopyAbsoluteURL(CFURLRef url) {
    if (!url) return nullptr;
    return fromId<CFURLRef>(objc::send<objc::Id>(objc::send<objc::Id>(toId(url), "absoluteURL"), "retain"));
}

CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef, CFURLRef url, CFStringRef component, Boolean isDirectory) {
    if (!url || !component) return nullptr;
    objc::AutoreleasePool pool;
    std::string base = text(objc::send<objc::Id>(toId(url), "absoluteString"));
    if (!base.empty() && base.back() != '/') base += '/';
    objc::Id escaped = objc::send<objc::Id>(toId(component), "stringByAddingPercentEscapesUsingEncoding:",
                                            objc::NSUInteger{4});  // UTF-8
    std::string appended = base + text(escaped) + (isDirectory ? "/" : "");
    CFStringRef whole = fromId<CFStringRef>(nsString(appended));
    CFURLRef result = CFURLCreateWithString(nullptr, whole, nullptr);
    CFRelease(whole);
    return result;
}

CFURLRef CFURLCreateCopyDeletingLastPathComponent(CFAllocatorRef, CFURLRef url) {
    if (!url) return nullptr;
    return fromId<CFURLRef>(objc::send<objc::Id>(objc::send<objc::Id>(toId(url), "URLByDeletingLastPathComponent"), "retain"));
}

CFURLRef CFURLGetBaseURL(CFURLRef url) { return url ? fromId<CFURLRef>(objc::send<objc::Id>(toId(url), "baseURL")) : nullptr; }

CFStringRef CFURLGetString(CFURLRef url) {
    return url ? fromId<CFStringRef>(objc::send<objc::Id>(toId(url), "relativeString")) : nullptr;
}

CFStringRef CFURLCopyScheme(CFURLRef url) { return copyPart(url, "scheme"); }
CFStringRef CFURLCopyHostName(CFURLRef url) { return copyPart(url, "host"); }
CFStringRef CFURLCopyUserName(CFURLRef url) { return copyPart(url, "user"); }
CFStringRef CFURLCopyPassword(CFURLRef url) { return copyPart(url, "password"); }
CFStringRef CFURLCopyLastPathComponent(CFURLRef url) { return copyPart(url, "lastPathComponent"); }

CFStringRef CFURLCopyNetLocation(CFURLRef url) {
    if (!url) return nullptr;
    objc::AutoreleasePool pool;
    std::string whole = text(objc::send<objc::Id>(toId(url), "absoluteString"));
    auto start = whole.find("://");
    if (start == std::string::npos) return nullptr;
    start += 3;
    auto end = whole.find_first_of("/?#", start);
    std::string location = whole.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return location.empty() ? nullptr : fromId<CFStringRef>(nsString(location));
}

CFStringRef CFURLCopyQueryString(CFURLRef url, CFStringRef charactersToLeaveEscaped) {
    if (!url) return nullptr;
    objc::AutoreleasePool pool;
    objc::Id query = objc::send<objc::Id>(toId(url), "query");
    if (!query) return nullptr;
    if (!charactersToLeaveEscaped) return fromId<CFStringRef>(objc::send<objc::Id>(query, "retain"));
    return fromId<CFStringRef>(nsString(unescape(text(query), text(toId(charactersToLeaveEscaped)))));
}

int32_t CFURLGetPortNumber(CFURLRef url) {
    if (!url) return -1;
    objc::Id port = objc::send<objc::Id>(toId(url), "port");
    return port ? objc::send<int>(port, "intValue") : -1;
}

Boolean CFURLCanBeDecomposed(CFURLRef url) {
    if (!url) return 0;
    objc::AutoreleasePool pool;
    objc::Id scheme = objc::send<objc::Id>(toId(url), "scheme");
    if (!scheme) return 1;  // a relative path
    std::string whole = text(objc::send<objc::Id>(toId(url), "absoluteString"));
    return yes(whole.find(":/") != std::string::npos);
}

Boolean CFURLCopyResourcePropertyForKey(CFURLRef url, CFStringRef key, void* propertyValue, CFErrorRef* error) {
    auto* value = static_cast<const void**>(propertyValue);
    if (value) *value = nullptr;
    if (error) *error = nullptr;
    if (!url || !key || !value) return 0;
    if (!objc::send<objc::BOOL>(toId(url), "isFileURL")) return 0;
    std::string path = filePath(url, true);
    struct statx info{};
    if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
        int failure = errno;
        if (error) *error = failure == ENOENT || failure == ENOTDIR ? makeError(kCFErrorDomainCocoa, kNoSuchFile)
                                                                     : makeError(kCFErrorDomainPOSIX, failure);
        return 0;
    }
    objc::AutoreleasePool pool;
    const void* answer = resourceValue(key, path, info);
    // Booleans are shared constants; every other value is already the caller's.
    if (answer && CFGetTypeID(answer) == kTypeBoolean) CFRetain(answer);
    *value = answer;
    return 1;
}

CFDataRef CFURLCreateBookmarkData(CFAllocatorRef, CFURLRef url, CFURLBookmarkCreationOptions, CFArrayRef, CFURLRef,
                                  CFErrorRef* error) {
    if (error) *error = nullptr;
    if (!url || !objc::send<objc::BOOL>(toId(url), "isFileURL")) {
        if (error) *error = makeError(kCFErrorDomainCocoa, kFileNotFound);
        return nullptr;
    }
    std::string record = std::string(kBookmarkMagic, sizeof kBookmarkMagic) + filePath(url, true);
    return CFDataCreate(nullptr, reinterpret_cast<const uint8_t*>(record.data()), static_cast<CFIndex>(record.size()));
}

CFURLRef CFURLCreateByResolvingBookmarkData(CFAllocatorRef, CFDataRef bookmark, CFURLBookmarkResolutionOptions, CFURLRef,
                                            CFArrayRef, Boolean* isStale, CFErrorRef* error) {
    if (error) *error = nullptr;
    if (isStale) *isStale = 0;
    if (!bookmark) return nullptr;
    CFIndex length = CFDataGetLength(bookmark);
    const auto* bytes = reinterpret_cast<const char*>(CFDataGetBytePtr(bookmark));
    std::string record(bytes ? bytes : "", bytes ? static_cast<std::size_t>(length) : 0);
    std::string magic(kBookmarkMagic, sizeof kBookmarkMagic);
    struct stat info{};
    if (record.compare(0, magic.size(), magic) != 0 || stat(record.c_str() + magic.size(), &info) != 0) {
        if (error) *error = makeError(kCFErrorDomainCocoa, kFileNotFound);
        return nullptr;
    }
    return fileURL(record.substr(magic.size()), S_ISDIR(info.st_mode));
}

}  // extern "C"
