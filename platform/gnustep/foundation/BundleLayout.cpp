/*
 * Works out where a bundle folder keeps its parts and reads its information file and executable
 * name from there. The constructor looks for Contents/ once and fixes the support folder, on which
 * the folder, information and executable lookups all build. Parsing is left to a process-wide
 * reader function that has to be handed in before the first read.
 */
#include "platform/gnustep/foundation/BundleLayout.h"

#include <sys/stat.h>

#include <optional>

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/RegularFile.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

// stat follows links, so a Contents that links to a folder counts as one.
bool isFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

objc::Owned emptyDictionary() { return objc::Owned(objc::send<objc::Id>(objc::lookUpClass("NSDictionary"), "new")); }

BundleLayout::PropertyListReader reader = nullptr;

bool isKindOf(objc::Id object, const char* className) {
    return object && (objc::send<objc::BOOL>(object, "isKindOfClass:", objc::lookUpClass(className)) & 1);
}

}  // namespace

// A lone "/" is kept, while "/Apps/Foo.app//" becomes "/Apps/Foo.app"; ExecutablePath needs this
// to find the folder's name after the last slash.
BundleLayout::BundleLayout(std::string path) : path_(std::move(path)) {
    while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
    contents_ = HasContents(path_);
    support_ = contents_ ? path_ + "/Contents" : path_;
}

// Without the test for "", an empty path would ask about /Contents at the root of the file system.
bool BundleLayout::HasContents(const std::string& path) { return !path.empty() && isFolder(path + "/Contents"); }

std::string BundleLayout::Folder(const std::string& name) const {
    if (!contents_ && name == "Frameworks") return support_ + "/PrivateFrameworks";
    return support_ + "/" + name;
}

objc::Owned BundleLayout::ReadInfo() const {
    std::string path = support_ + "/Info.plist";
    objc::Id info = guarded<objc::Id>(path.c_str(), nullptr, [&]() -> objc::Id {
        // Without a reader the file is not even opened.
        const auto bytes = reader ? framework::RegularFile::Read(path) : std::nullopt;
        if (!bytes) return nullptr;
        // Drains what the reader autoreleases. The list itself is owned and leaves through take(),
        // so it outlives the pool.
        objc::AutoreleasePool pool;
        objc::Owned list = reader(bytes->data(), bytes->size());
        return isKindOf(list.get(), "NSDictionary") ? list.take() : nullptr;
    });
    return info ? objc::Owned(info) : emptyDictionary();
}

// Comes too late for a bundle whose infoDictionary was already asked for: NSBundle keeps the empty
// dictionary it got then.
void BundleLayout::UsePropertyListReader(PropertyListReader use) { reader = use; }

std::string BundleLayout::ExecutablePath(objc::Id info) const {
    std::string name = InfoString(info, "CFBundleExecutable");
    if (name.empty()) {
        // Without a slash rfind gives npos, and adding 1 makes it 0, so the whole path is the
        // name. Only the last extension goes: /Apps/Foo.bar.app looks for Foo.bar.
        name = path_.substr(path_.rfind('/') + 1);
        name = name.substr(0, name.rfind('.'));
    }
    // A name with a slash could lead out of the two folders tried below, so it finds nothing.
    if (name.empty() || name.find('/') != std::string::npos) return "";
    for (const std::string& path : {support_ + "/MacOS/" + name, support_ + "/" + name})
        if (isFile(path)) return path;
    return "";
}

// The text is copied into the result before the pool drains. A nil dictionary answers nil for the
// key and so gives "".
std::string InfoString(objc::Id info, const char* key) {
    objc::AutoreleasePool pool;
    objc::Owned nativeKey = objc::toNSString(key);
    objc::Id value = objc::send<objc::Id>(info, "objectForKey:", nativeKey.get());
    return isKindOf(value, "NSString") ? objc::toString(value).ToUTF8() : std::string();
}

}  // namespace gnustep
