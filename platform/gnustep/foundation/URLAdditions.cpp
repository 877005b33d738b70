#include <fcntl.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gnustep/foundation/URLAdditions.h"

#include "platform/framework/Decimal.h"
#include "platform/framework/LibraryOnDemand.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/PathText.h"
#include "platform/framework/RegularFile.h"
#include "platform/framework/URLPath.h"
#include "platform/objc/NativeStrings.h"
#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

bool is(objc::Id key, const char* symbol) {
    objc::Id named = Constant(symbol);
    return named && (objc::send<objc::BOOL>(key, "isEqualToString:", named) & 1);
}

objc::Id number(bool value) {
    return objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithBool:", static_cast<objc::BOOL>(value));
}

objc::Id number(long long value) {
    return objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithLongLong:", value);
}

objc::Id date(const struct timespec& time) {
    double seconds = static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
    return objc::send<objc::Id>(objc::lookUpClass("NSDate"), "dateWithTimeIntervalSince1970:", seconds);
}


// The POSIX path of a file URL; nothing for a URL of another scheme.
std::optional<std::string> pathOf(objc::Id url) {
    if (!(objc::send<objc::BOOL>(url, "isFileURL") & 1)) return std::nullopt;
    return FilePath(url);
}

std::string baseName(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    auto slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string folderOf(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    auto slash = trimmed.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : trimmed.substr(0, slash);
}

// What one lstat/statx of the item tells; the item itself, a link as a link.
struct Item {
    std::string path;
    struct statx info {};
};

std::optional<Item> itemAt(const std::string& path, int& failure) {
    Item item{path};
    unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
    if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, mask, &item.info) != 0) {
        failure = errno;
        return std::nullopt;
    }
    return item;
}

struct timespec timeOf(const struct statx_timestamp& stamp) { return {stamp.tv_sec, stamp.tv_nsec}; }

// The names a folder's ".hidden" file lists, one a line: the desktop's way of hiding a name that does
// not begin with a dot.
std::vector<std::string> hiddenNames(const std::string& folder) {
    std::vector<std::string> names;
    const auto bytes = framework::RegularFile::Read(folder + "/.hidden");
    std::istringstream list(bytes ? std::string(bytes->begin(), bytes->end()) : std::string());
    for (std::string line; std::getline(list, line);)
        if (!line.empty()) names.push_back(line);
    return names;
}

bool isHidden(const std::string& path) {
    std::string name = baseName(path);
    if (name.size() > 1 && name[0] == '.' && name != "..") return true;
    for (const std::string& listed : hiddenNames(folderOf(path)))
        if (listed == name) return true;
    return false;
}

objc::Id resourceType(mode_t mode) {
    switch (mode & S_IFMT) {
        case S_IFDIR: return Constant("NSURLFileResourceTypeDirectory");
        case S_IFREG: return Constant("NSURLFileResourceTypeRegular");
        case S_IFLNK: return Constant("NSURLFileResourceTypeSymbolicLink");
        case S_IFIFO: return Constant("NSURLFileResourceTypeNamedPipe");
        case S_IFCHR: return Constant("NSURLFileResourceTypeCharacterSpecial");
        case S_IFBLK: return Constant("NSURLFileResourceTypeBlockSpecial");
        case S_IFSOCK: return Constant("NSURLFileResourceTypeSocket");
        default: return Constant("NSURLFileResourceTypeUnknown");
    }
}

// A mount point sits on another device than its folder, or is its own folder ("/").
bool isVolume(const Item& item) {
    struct stat parent {};
    std::string above = item.path + "/..";
    if (!S_ISDIR(item.info.stx_mode) || stat(above.c_str(), &parent) != 0) return false;
    return makedev(item.info.stx_dev_major, item.info.stx_dev_minor) != parent.st_dev ||
           item.info.stx_ino == parent.st_ino;
}

// GIO, with the GObject system it starts, opened at the first question for a display name or content type:
// loaded with the library it would be part of every client's start.
struct Gio {
    decltype(&g_object_unref) unref = nullptr;
    decltype(&g_file_new_for_path) fileForPath = nullptr;
    decltype(&g_file_query_info) queryInfo = nullptr;
    decltype(&g_file_info_get_display_name) displayName = nullptr;
    decltype(&g_file_info_get_content_type) contentType = nullptr;
    decltype(&g_content_type_get_description) description = nullptr;
};

// nullptr when the library or one of its functions is missing.
const Gio* gio() {
    static const Gio* bound = []() -> const Gio* {
        static framework::LibraryOnDemand library("libgio-2.0.so.0");
        static Gio functions;
        bool complete = library.Bind(functions.unref, "g_object_unref") && library.Bind(functions.fileForPath, "g_file_new_for_path") &&
                        library.Bind(functions.queryInfo, "g_file_query_info") &&
                        library.Bind(functions.displayName, "g_file_info_get_display_name") &&
                        library.Bind(functions.contentType, "g_file_info_get_content_type") &&
                        library.Bind(functions.description, "g_content_type_get_description");
        return complete ? &functions : nullptr;
    }();
    return bound;
}

using FileInfo = std::unique_ptr<GFileInfo, decltype(&g_object_unref)>;

// GIO's record of one attribute of the item itself (a link as a link); empty when GIO has none.
FileInfo queryInfo(const Gio& gio, const std::string& path, const char* attribute) {
    std::unique_ptr<GFile, decltype(&g_object_unref)> file(gio.fileForPath(path.c_str()), gio.unref);
    return FileInfo(gio.queryInfo(file.get(), attribute, G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, nullptr), gio.unref);
}

std::string displayName(const std::string& path) {
    const Gio* functions = gio();
    FileInfo info = functions ? queryInfo(*functions, path, G_FILE_ATTRIBUTE_STANDARD_DISPLAY_NAME) : FileInfo(nullptr, nullptr);
    const char* name = info ? functions->displayName(info.get()) : nullptr;
    return name ? name : baseName(path);
}

objc::Id folderURL(const std::string& path) {
    objc::Owned folder = objc::toNSString(path);
    return objc::send<objc::Id>(objc::lookUpClass("NSURL"), "fileURLWithPath:isDirectory:", folder.get(),
                                static_cast<objc::BOOL>(1));
}

objc::Id parentURL(const std::string& path) { return path == "/" ? nullptr : folderURL(folderOf(path)); }

// The mount point the item lies on: the highest folder above it on the item's own device.
objc::Id volumeURL(const Item& item) {
    dev_t device = makedev(item.info.stx_dev_major, item.info.stx_dev_minor);
    std::string path = item.path;
    struct stat above {};
    while (path != "/" && stat(folderOf(path).c_str(), &above) == 0 && above.st_dev == device) path = folderOf(path);
    return folderURL(path);
}

bool hasExtension(const std::string& name) {
    auto dot = name.rfind('.');
    return dot != std::string::npos && dot != 0 && dot + 1 < name.size();
}

// A folder in the platform's bundle layout whose name has an extension.
bool isPackage(const Item& item) {
    return S_ISDIR(item.info.stx_mode) && hasExtension(baseName(item.path)) &&
           access((item.path + "/Contents/Info.plist").c_str(), F_OK) == 0;
}

// GIO's content type of the item, or its description; nil when GIO knows none.
objc::Id contentType(const std::string& path, bool description) {
    const Gio* functions = gio();
    FileInfo info = functions ? queryInfo(*functions, path, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE) : FileInfo(nullptr, nullptr);
    const char* type = info ? functions->contentType(info.get()) : nullptr;
    if (!type) return nullptr;
    if (!description) return AutoreleasedString(type);
    std::unique_ptr<gchar, decltype(&g_free)> text(functions->description(type), g_free);
    return text ? AutoreleasedString(text.get()) : nullptr;
}

// The value of one resource key for the item, or nil when the key has none for it (a folder's size,
// a birth time the file system does not keep, a key this platform does not know).
objc::Id valueFor(objc::Id key, const Item& item) {
    const struct statx& info = item.info;
    mode_t type = info.stx_mode & S_IFMT;
    if (is(key, "NSURLIsDirectoryKey")) return number(type == S_IFDIR);
    if (is(key, "NSURLIsRegularFileKey")) return number(type == S_IFREG);
    if (is(key, "NSURLIsSymbolicLinkKey")) return number(type == S_IFLNK);
    if (is(key, "NSURLIsVolumeKey")) return number(isVolume(item));
    if (is(key, "NSURLIsHiddenKey")) return number(isHidden(item.path));
    if (is(key, "NSURLIsReadableKey")) return number(access(item.path.c_str(), R_OK) == 0);
    if (is(key, "NSURLIsWritableKey")) return number(access(item.path.c_str(), W_OK) == 0);
    if (is(key, "NSURLIsExecutableKey")) return number(access(item.path.c_str(), X_OK) == 0);
    if (is(key, "NSURLFileSizeKey") || is(key, "NSURLTotalFileSizeKey"))
        return type == S_IFDIR ? nullptr : number(static_cast<long long>(info.stx_size));
    if (is(key, "NSURLFileAllocatedSizeKey") || is(key, "NSURLTotalFileAllocatedSizeKey"))
        return type == S_IFDIR ? nullptr : number(static_cast<long long>(info.stx_blocks) * 512);
    if (is(key, "NSURLLinkCountKey")) return number(static_cast<long long>(info.stx_nlink));
    if (is(key, "NSURLContentModificationDateKey")) return date(timeOf(info.stx_mtime));
    if (is(key, "NSURLContentAccessDateKey")) return date(timeOf(info.stx_atime));
    if (is(key, "NSURLAttributeModificationDateKey")) return date(timeOf(info.stx_ctime));
    if (is(key, "NSURLCreationDateKey")) return (info.stx_mask & STATX_BTIME) ? date(timeOf(info.stx_btime)) : nullptr;
    if (is(key, "NSURLFileResourceTypeKey")) return resourceType(info.stx_mode);
    if (is(key, "NSURLNameKey")) return AutoreleasedString(baseName(item.path));
    if (is(key, "NSURLLocalizedNameKey")) return AutoreleasedString(displayName(item.path));
    if (is(key, "NSURLPathKey")) return AutoreleasedString(item.path);
    if (is(key, "NSURLParentDirectoryURLKey")) return parentURL(item.path);
    if (is(key, "NSURLVolumeURLKey")) return volumeURL(item);
    if (is(key, "NSURLIsPackageKey")) return number(isPackage(item));
    if (is(key, "NSURLIsSystemImmutableKey")) return number((info.stx_attributes & STATX_ATTR_IMMUTABLE) != 0);
    // The platform counts a symbolic link as an alias file; Linux has no other kind.
    if (is(key, "NSURLIsAliasFileKey")) return number(type == S_IFLNK);
    // Linux has no mount triggers, hidden extensions, user-immutable flag or labels.
    if (is(key, "NSURLIsMountTriggerKey") || is(key, "NSURLHasHiddenExtensionKey") ||
        is(key, "NSURLIsUserImmutableKey"))
        return number(false);
    if (is(key, "NSURLLabelNumberKey")) return number(0LL);
    if (is(key, "NSURLTypeIdentifierKey")) return contentType(item.path, false);
    if (is(key, "NSURLLocalizedTypeDescriptionKey")) return contentType(item.path, true);
    return nullptr;
}

// Reads the item the URL names; on failure answers nil and leaves an error in *error.
std::optional<Item> itemOf(objc::Id url, objc::Id* error) {
    std::optional<std::string> path = pathOf(url);
    if (!path) {
        std::string text = objc::toString(objc::send<objc::Id>(url, "absoluteString")).ToUTF8();
        if (error) *error = FileError(kFileReadUnsupportedScheme, text, "Not a file URL: " + text);
        return std::nullopt;
    }
    int failure = 0;
    std::optional<Item> item = itemAt(*path, failure);
    if (!item && error) *error = ErrnoError(kFileReadUnknown, *path, "Cannot read", failure);
    return item;
}

void report(const char* method, const std::exception* caught) {
    std::fprintf(stderr, "%s: %s\n", method, caught ? caught->what() : "an unknown exception");
}

// -[NSURL getResourceValue:forKey:error:]. YES with nil for a key that has no value for the item.
objc::BOOL getResourceValue(objc::Id self, objc::Sel, objc::Id* value, objc::Id key, objc::Id* error) noexcept {
    try {
        if (value) *value = nullptr;
        std::optional<Item> item = itemOf(self, error);
        if (!item) return 0;
        if (value && key) *value = valueFor(key, *item);
        return 1;
    } catch (const std::exception& caught) {
        report("getResourceValue:forKey:error:", &caught);
    } catch (...) {
        report("getResourceValue:forKey:error:", nullptr);
    }
    return 0;
}

// -[NSURL resourceValuesForKeys:error:]: the keys that have a value for the item, with their values.
objc::Id resourceValuesForKeys(objc::Id self, objc::Sel, objc::Id keys, objc::Id* error) noexcept {
    try {
        std::optional<Item> item = itemOf(self, error);
        if (!item) return nullptr;
        objc::Id values = objc::send<objc::Id>(objc::lookUpClass("NSMutableDictionary"), "dictionary");
        auto count = objc::send<objc::NSUInteger>(keys, "count");
        for (objc::NSUInteger i = 0; i < count; ++i) {
            objc::Id key = objc::send<objc::Id>(keys, "objectAtIndex:", i);
            if (objc::Id value = valueFor(key, *item)) objc::send(values, "setObject:forKey:", value, key);
        }
        return values;
    } catch (const std::exception& caught) {
        report("resourceValuesForKeys:error:", &caught);
    } catch (...) {
        report("resourceValuesForKeys:error:", nullptr);
    }
    return nullptr;
}

// -[NSURL checkResourceIsReachableAndReturnError:]: whether the item the URL names is there.
objc::BOOL checkResourceIsReachable(objc::Id self, objc::Sel, objc::Id* error) noexcept {
    try {
        return itemOf(self, error) ? 1 : 0;
    } catch (const std::exception& caught) {
        report("checkResourceIsReachableAndReturnError:", &caught);
    } catch (...) {
        report("checkResourceIsReachableAndReturnError:", nullptr);
    }
    return 0;
}

bool setTime(const std::string& path, objc::Id value, bool modification, objc::Id* error) {
    if (!value || !(objc::send<objc::BOOL>(value, "isKindOfClass:", objc::lookUpClass("NSDate")) & 1)) {
        if (error) *error = FileError(kFileWriteUnknown, path, "A file date needs a date value");
        return false;
    }
    double seconds = objc::send<double>(value, "timeIntervalSince1970");
    double whole = std::floor(seconds);
    struct timespec given {static_cast<time_t>(whole), static_cast<long>((seconds - whole) * 1e9)};
    struct timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
    times[modification ? 1 : 0] = given;
    if (utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0) return true;
    if (error) *error = ErrnoError(kFileWriteUnknown, path, "Cannot set the date of", errno);
    return false;
}

// Hiding goes through the folder's ".hidden" list, so the item keeps its name; a name that begins
// with a dot is hidden by its name alone and cannot be shown without renaming it.
bool setHidden(const std::string& path, bool hidden, objc::Id* error) {
    std::string name = baseName(path), folder = folderOf(path);
    bool dotted = name.size() > 1 && name[0] == '.';
    if (dotted) {
        if (hidden) return true;
        if (error) *error = FileError(kFileWriteUnknown, path, "A name that begins with a dot is always hidden");
        return false;
    }
    std::vector<std::string> kept;
    bool listed = false;
    for (const std::string& line : hiddenNames(folder)) {
        if (line == name) listed = true;
        else kept.push_back(line);
    }
    if (listed == hidden) return true;
    if (hidden) kept.push_back(name);
    // Written beside the list and renamed over it, so that a failure leaves the old list whole.
    std::string list = folder + "/.hidden", pending = list + ".corvane-new";
    {
        std::ofstream out(pending, std::ios::trunc);
        for (const std::string& line : kept) out << line << '\n';
        out.flush();
        if (out && std::rename(pending.c_str(), list.c_str()) == 0) return true;
    }
    int failure = errno;
    std::remove(pending.c_str());
    if (error) *error = ErrnoError(kFileWriteUnknown, path, "Cannot change the hidden list of", failure);
    return false;
}

// Sets one value; a key that cannot be set on this platform is ignored, as read-only keys are.
bool setValue(const std::string& path, objc::Id value, objc::Id key, objc::Id* error) {
    if (is(key, "NSURLContentModificationDateKey")) return setTime(path, value, true, error);
    if (is(key, "NSURLContentAccessDateKey")) return setTime(path, value, false, error);
    if (is(key, "NSURLIsHiddenKey")) return setHidden(path, value && (objc::send<objc::BOOL>(value, "boolValue") & 1), error);
    return true;
}

objc::BOOL setResourceValue(objc::Id self, objc::Sel, objc::Id value, objc::Id key, objc::Id* error) noexcept {
    try {
        std::optional<Item> item = itemOf(self, error);
        return item && setValue(item->path, value, key, error) ? 1 : 0;
    } catch (const std::exception& caught) {
        report("setResourceValue:forKey:error:", &caught);
    } catch (...) {
        report("setResourceValue:forKey:error:", nullptr);
    }
    return 0;
}

// Sets the values in the dictionary's key order and stops at the first that fails.
objc::BOOL setResourceValues(objc::Id self, objc::Sel, objc::Id values, objc::Id* error) noexcept {
    try {
        std::optional<Item> item = itemOf(self, error);
        if (!item) return 0;
        objc::Id keys = objc::send<objc::Id>(values, "allKeys");
        auto count = objc::send<objc::NSUInteger>(keys, "count");
        for (objc::NSUInteger i = 0; i < count; ++i) {
            objc::Id key = objc::send<objc::Id>(keys, "objectAtIndex:", i);
            if (!setValue(item->path, objc::send<objc::Id>(values, "objectForKey:", key), key, error)) return 0;
        }
        return 1;
    } catch (const std::exception& caught) {
        report("setResourceValues:error:", &caught);
    } catch (...) {
        report("setResourceValues:error:", nullptr);
    }
    return 0;
}

Original originalInitWithString;

// -[NSURL initWithString:relativeToURL:], through which every URL made of a string and a base passes.
// A NUL in the text is no character of a URL: GNUstep reads the text only up to it, so that the URL would
// name a shorter path, and it is refused (nil) as other text that is no URL.
// GNUstep compares the string's scheme with the base's and reads a NULL one when the base has none, which
// ends the process. A string with a scheme needs no base (GNUstep itself drops a base of another scheme),
// so it is read alone there. GNUstep's own exceptions pass on as before.
objc::Id initWithStringRelativeToURL(objc::Id self, objc::Sel selector, objc::Id string, objc::Id base) {
    bool refused = guarded("-[NSURL initWithString:relativeToURL:]", true, [&] { return string && HoldsNUL(string); });
    if (refused) {
        objc::send(self, "release");
        return nullptr;
    }
    bool alone = guarded("-[NSURL initWithString:relativeToURL:]", false, [&] {
        return base && !objc::send<objc::Id>(base, "scheme") && framework::URLSchemeLength(objc::toString(string).ToUTF8()) > 0;
    });
    return originalInitWithString.call<objc::Id>(self, selector, string, alone ? nullptr : base);
}

// -[NSURL lastPathComponent], of the decoded path: GNUstep's takes a backslash for a separator, where on
// Linux it is part of a name.
objc::Id lastPathComponent(objc::Id self, objc::Sel) {
    return guarded("-[NSURL lastPathComponent]", objc::Id{nullptr},
                   [&] { return AutoreleasedString(framework::PathText::LastComponent(DecodedPath(self, true))); });
}

bool isFile(objc::Id url) { return url && (objc::send<objc::BOOL>(url, "isFileURL") & 1); }

Original originalPort;

// The port as the URL's own text writes it: what follows the host's colon in its authority ("" for none).
std::string portText(objc::Id url) {
    const std::string whole = objc::toUTF8(objc::send<objc::Id>(url, "relativeString"));
    std::string_view text = whole;
    text.remove_prefix(framework::URLSchemeLength(text));
    if (text.substr(0, 2) != "//") return "";
    text = text.substr(2, text.find_first_of("/?#", 2) - 2);
    if (std::size_t at = text.rfind('@'); at != std::string_view::npos) text.remove_prefix(at + 1);
    std::size_t colon = text.find(':', text.starts_with('[') ? std::min(text.find(']'), text.size()) : 0);
    return colon == std::string_view::npos ? "" : std::string(text.substr(colon + 1));
}

// GNUstep keeps the port's low 16 bits: one that does not fit is no port, never another one.
objc::Id port(objc::Id self, objc::Sel selector) noexcept {
    return guarded<objc::Id>("-[NSURL port]", nullptr, [&]() -> objc::Id {
        objc::Id answer = originalPort.call<objc::Id>(self, selector);
        return answer && framework::DecimalInteger(portText(self).c_str()) <= 65535 ? answer : nullptr;
    });
}

// A file URL's own paths, decoded byte for byte as the file roads read them, as the string the layer holds
// for such bytes: GNUstep answers nil for escapes that are no UTF-8 and reads "%EE%BE%80" as a stray byte.
// Nil for a path that names no file. URLs of other schemes stay GNUstep's.
template <std::string (*Decoded)(objc::Id)>
objc::Id decodedPath(objc::Id self, objc::Sel selector, Original& original) {
    if (!isFile(self)) return original.call<objc::Id>(self, selector);
    std::string path = Decoded(self);
    return path.empty() ? nullptr : AutoreleasedString(path);
}

Original originalPath, originalRelativePath;

objc::Id path(objc::Id self, objc::Sel selector) noexcept {
    return guarded<objc::Id>("-[NSURL path]", nullptr, [&] { return decodedPath<FilePath>(self, selector, originalPath); });
}

objc::Id relativePath(objc::Id self, objc::Sel selector) noexcept {
    return guarded<objc::Id>("-[NSURL relativePath]", nullptr,
                             [&] { return decodedPath<RelativeFilePath>(self, selector, originalRelativePath); });
}

// -[NSURL pathExtension] by the layer's one rule: a name whose dots all lead it ("..e", ".bashrc") has none.
objc::Id pathExtension(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::Id>("-[NSURL pathExtension]", nullptr,
                             [&] { return AutoreleasedString(framework::PathText::Extension(DecodedPath(self, true))); });
}

Original originalInitFileURL, originalInitFileURLAsDirectory;

// A relative path is taken from the current folder, one that begins with "~" too: a file name may begin so.
std::string fromCurrentFolder(const std::string& path) {
    if (framework::PathText::IsAbsolute(path)) return path;
    std::unique_ptr<char, decltype(&std::free)> folder(getcwd(nullptr, 0), &std::free);
    return folder ? framework::PathText::AppendingComponent(folder.get(), path) : path;
}

// Initializes the URL as the text before the path, the path's bytes each escaped as itself (GNUstep escapes the
// characters NSString holds for a name's stray bytes as their UTF-8, which every other program reads as another
// name, and leaves "?" and ";" to end the path) and the text after. A path holding a NUL names no file: nil.
objc::Id initWithEscapedPath(objc::Id self, const std::string& before, const std::string& bytes, const std::string& after) {
    if (bytes.find('\0') != std::string::npos) {
        objc::send(self, "release");
        return nullptr;
    }
    std::string text = before + framework::URLEscapedPath(bytes) + after;
    return objc::send<objc::Id>(self, "initWithString:relativeToURL:", AutoreleasedString(text), objc::Id{nullptr});
}

// A file URL keeps ".." as written: only the file system knows where it leads.
objc::Id fileURL(objc::Id self, const std::string& absolute, bool isDirectory) {
    return initWithEscapedPath(self, "file://", absolute, isDirectory && !absolute.ends_with('/') ? "/" : "");
}

bool givesNoPath(objc::Id path) { return !path || !objc::send<objc::NSUInteger>(path, "length"); }

// GNUstep's own answer (its exception) for no path at all.
objc::Id initFileURLAsDirectory(objc::Id self, objc::Sel selector, objc::Id path, objc::BOOL isDirectory) {
    if (givesNoPath(path)) return originalInitFileURLAsDirectory.call<objc::Id>(self, selector, path, isDirectory);
    return guarded<objc::Id>("-[NSURL initFileURLWithPath:isDirectory:]", nullptr,
                             [&] { return fileURL(self, fromCurrentFolder(objc::toUTF8(path)), isDirectory & 1); });
}

// A folder, or a link to one, is named with a trailing "/".
objc::Id initFileURL(objc::Id self, objc::Sel selector, objc::Id path) {
    if (givesNoPath(path)) return originalInitFileURL.call<objc::Id>(self, selector, path);
    return guarded<objc::Id>("-[NSURL initFileURLWithPath:]", nullptr, [&] {
        struct stat info {};
        std::string bytes = fromCurrentFolder(objc::toUTF8(path));
        return fileURL(self, bytes, stat(bytes.c_str(), &info) == 0 && S_ISDIR(info.st_mode));
    });
}

Original originalInitWithScheme;

// -[NSURL initWithScheme:host:path:]: a relative path is taken from the root.
objc::Id initWithScheme(objc::Id self, objc::Sel selector, objc::Id scheme, objc::Id host, objc::Id path) {
    if (!scheme || !path) return originalInitWithScheme.call<objc::Id>(self, selector, scheme, host, path);
    return guarded<objc::Id>("-[NSURL initWithScheme:host:path:]", nullptr, [&] {
        std::string bytes = objc::toUTF8(path);
        std::string before = objc::toUTF8(scheme) + "://" + objc::toUTF8(host) + (bytes.starts_with('/') ? "" : "/");
        return initWithEscapedPath(self, before, bytes, "");
    });
}

Original originalResourceData;

// The bytes of the file the URL names, read fresh: GNUstep's file handle reads the path with its ".." taken
// as text (another file where a link leads elsewhere), answers nil for names it cannot decode, and keeps what
// it read of a file that changes.
objc::Id resourceData(objc::Id self, objc::Sel selector, objc::BOOL useCache) noexcept {
    return guarded<objc::Id>("-[NSURL resourceDataUsingCache:]", nullptr, [&]() -> objc::Id {
        if (!isFile(self)) return originalResourceData.call<objc::Id>(self, selector, useCache);
        std::string path = FilePath(self);
        if (path.empty()) return nullptr;
        return objc::send<objc::Id>(objc::lookUpClass("NSData"), "dataWithContentsOfFile:", AutoreleasedString(path));
    });
}

}  // namespace

std::string DecodedPath(objc::Id url, bool resolveAgainstBase) {
    if (!url) return "";
    objc::AutoreleasePool pool;
    // The URL's own text, which GNUstep's absolute form changes where it has no base ("file:docs/x" gets
    // "docs" for a host).
    bool own = !resolveAgainstBase || !objc::send<objc::Id>(url, "baseURL");
    std::string text = objc::toUTF8(objc::send<objc::Id>(url, own ? "relativeString" : "absoluteString"));
    return framework::URLPath(text).value_or("");
}

std::string FilePath(objc::Id url) { return isFile(url) ? DecodedPath(url, true) : ""; }

std::string RelativeFilePath(objc::Id url) { return isFile(url) ? DecodedPath(url, false) : ""; }

bool HoldsNUL(objc::Id string) { return objc::charactersOf(string).find(u'\0') != std::u16string::npos; }

bool HasPathToDerive(objc::Id url) {
    objc::AutoreleasePool pool;
    return !((objc::send<objc::BOOL>(url, "isFileURL") & 1) && !objc::send<objc::Id>(url, "path"));
}

bool CanDeriveComponents(objc::Id url) {
    objc::AutoreleasePool pool;
    objc::send<objc::Id>(url, "host");
    return HasPathToDerive(url);
}

void AddURLMethods() {
    objc::ClassRef url = objc_getClass("NSURL");
    originalInitWithString = replace(url, "initWithString:relativeToURL:",
                                     objc::function_cast<objc::Imp>(&initWithStringRelativeToURL));
    replace(url, "lastPathComponent", objc::function_cast<objc::Imp>(&lastPathComponent));
    originalPort = replaceInCluster(url, "port", objc::function_cast<objc::Imp>(&port));
    originalPath = replaceInCluster(url, "path", objc::function_cast<objc::Imp>(&path));
    originalRelativePath = replaceInCluster(url, "relativePath", objc::function_cast<objc::Imp>(&relativePath));
    replaceInCluster(url, "pathExtension", objc::function_cast<objc::Imp>(&pathExtension));
    originalInitFileURL = replaceInCluster(url, "initFileURLWithPath:", objc::function_cast<objc::Imp>(&initFileURL));
    originalInitFileURLAsDirectory = replaceInCluster(url, "initFileURLWithPath:isDirectory:",
                                                      objc::function_cast<objc::Imp>(&initFileURLAsDirectory));
    originalInitWithScheme =
        replaceInCluster(url, "initWithScheme:host:path:", objc::function_cast<objc::Imp>(&initWithScheme));
    originalResourceData =
        replaceInCluster(url, "resourceDataUsingCache:", objc::function_cast<objc::Imp>(&resourceData));
    class_replaceMethod(url, sel_registerName("getResourceValue:forKey:error:"),
                        objc::function_cast<objc::Imp>(&getResourceValue), "C40@0:8^@16@24^@32");
    class_replaceMethod(url, sel_registerName("checkResourceIsReachableAndReturnError:"),
                        objc::function_cast<objc::Imp>(&checkResourceIsReachable), "C24@0:8^@16");
    class_replaceMethod(url, sel_registerName("setResourceValue:forKey:error:"),
                        objc::function_cast<objc::Imp>(&setResourceValue), "C40@0:8@16@24^@32");
    class_replaceMethod(url, sel_registerName("resourceValuesForKeys:error:"),
                        objc::function_cast<objc::Imp>(&resourceValuesForKeys), "@32@0:8@16^@24");
    class_replaceMethod(url, sel_registerName("setResourceValues:error:"),
                        objc::function_cast<objc::Imp>(&setResourceValues), "C32@0:8@16^@24");
}

}  // namespace gnustep
