#include "platform/corefoundation/CFBundle.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/corefoundation/Guard.h"
#include "platform/corefoundation/Objects.h"
#include "platform/corefoundation/Owned.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/System.h"
#include "platform/gnustep/foundation/BundleLayout.h"
#include "platform/gnustep/foundation/URLAdditions.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Owned.h"

// NSObject's own deallocation: the layer's bundles never ran NSBundle's initialiser, so they end with it.

using namespace corefoundation;

namespace {

constexpr const char* kBundleClass = "CorvaneBundle";
constexpr CFIndex kNoExecutable = 4;          // Cocoa's error for an item that is not there
constexpr CFIndex kExecutableLoadError = 3587;  // Cocoa's error for code that does not load

// A bundle of the layer: a system bundle (a platform library name) or a folder with its own layout.
struct BundleState {
    std::string identifier;
    objc::Owned name;     // the identifier as the bundle answers it; nil when it has none
    std::string library;  // set for the system bundles
    std::string path;     // the folder, for the others
    std::string support;  // the folder that holds Info.plist, MacOS and Resources
    objc::Owned info;
    void* handle = nullptr;  // the loaded code
};

// The layer's bundles and the system ones by identifier, for callers on any thread. Kept for the whole run,
// like the system bundles in it: bundles are still released while statics go.
struct Bundles {
    std::mutex lock;
    std::unordered_map<objc::Id, BundleState> states;
    std::unordered_map<std::string, objc::Id> system;
};

Bundles& bundles() {
    static auto& kept = *new Bundles;
    return kept;
}

// A state lives as long as its bundle, which the caller holds; only its loaded code changes, under the lock.
BundleState* stateOf(CFBundleRef bundle) {
    std::lock_guard guard(bundles().lock);
    auto at = bundles().states.find(toId(bundle));
    return at == bundles().states.end() ? nullptr : &at->second;
}

void* loadedCode(const BundleState& state) {
    std::lock_guard guard(bundles().lock);
    return state.handle;
}

std::string text(objc::Id string) { return string ? objc::toString(string).ToUTF8() : std::string(); }
objc::Owned nsString(const std::string& value) { return objc::toNSString(framework::String(value.c_str())); }

bool isFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

objc::Id identifierImp(objc::Id self, objc::Sel) {
    try {
        BundleState* state = stateOf(fromId<CFBundleRef>(self));
        return state ? state->name.get() : nullptr;
    } catch (...) {
        std::fprintf(stderr, "Bundle identifier failed\n");
        return nullptr;
    }
}

// The bundle's path and information as Foundation's bundle methods ask for them, so that the object
// answers as an NSBundle too.
objc::Id pathImp(objc::Id self, objc::Sel) {
    try {
        BundleState* state = stateOf(fromId<CFBundleRef>(self));
        if (!state || state->path.empty()) return nullptr;
        return objc::send<objc::Id>(nsString(state->path).take(), "autorelease");
    } catch (...) {
        std::fprintf(stderr, "Bundle path failed\n");
        return nullptr;
    }
}

objc::Id infoImp(objc::Id self, objc::Sel) {
    BundleState* state = stateOf(fromId<CFBundleRef>(self));
    return state ? state->info.get() : nullptr;
}

void releaseState(objc::Id self) {
    BundleState released;  // its objects go once the lock is given back
    std::lock_guard guard(bundles().lock);
    auto at = bundles().states.find(self);
    if (at == bundles().states.end()) return;
    released = std::move(at->second);  // loaded code stays loaded, as the platform keeps it
    bundles().states.erase(at);
}

objc::ClassRef bundleClass() {
    static objc::ClassRef cls = [] {
        if (objc::ClassRef existing = objc::lookUpClass(kBundleClass)) return existing;
        objc::ClassBuilder builder(objc::lookUpClass("NSBundle"), kBundleClass);
        builder.AddMethod(objc::selector("bundleIdentifier"), objc::function_cast<objc::Imp>(&identifierImp), "@16@0:8");
        builder.AddMethod(objc::selector("bundlePath"), objc::function_cast<objc::Imp>(&pathImp), "@16@0:8");
        builder.AddMethod(objc::selector("infoDictionary"), objc::function_cast<objc::Imp>(&infoImp), "@16@0:8");
        builder.AddDealloc<&releaseState>();
        return builder.Register();
    }();
    return cls;
}

objc::Id newBundle(BundleState state) {
    if (!state.identifier.empty()) state.name = nsString(state.identifier);
    objc::Id bundle = objc::send<objc::Id>(objc::as_id(bundleClass()), "alloc");
    std::lock_guard guard(bundles().lock);
    bundles().states[bundle] = std::move(state);
    return bundle;
}

std::string libraryFolder() {
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&CFBundleGetTypeID), &info);
    std::string path = info.dli_fname ? info.dli_fname : "";
    return path.substr(0, path.rfind('/') == std::string::npos ? 0 : path.rfind('/'));
}

// The system bundles live for the whole run, like the libraries behind them.
CFBundleRef systemBundle(const std::string& identifier) {
    struct System {
        const char* identifier;
        const char* library;
    };
    static const System systems[] = {{"com.apple.Cocoa", "Cocoa.framework"},
                                     {"com.apple.AppKit", "Cocoa.framework"},
                                     {"com.apple.Foundation", "Cocoa.framework"},
                                     {"com.apple.Carbon", "Carbon.framework"},
                                     {"com.apple.CoreFoundation", "CoreFoundation.framework"},
                                     {"com.apple.CoreMedia", "CoreMedia.framework"},
                                     {"com.apple.OpenDirectory", "OpenDirectory.framework"}};
    for (const System& system : systems) {
        if (identifier != system.identifier) continue;
        {
            std::lock_guard guard(bundles().lock);
            if (auto at = bundles().system.find(identifier); at != bundles().system.end()) return fromId<CFBundleRef>(at->second);
        }
        // The framework's folder stands beside the platform libraries that answer for it; nothing is in it.
        std::string folder = libraryFolder() + "/" + (identifier.c_str() + 10) + ".framework";
        objc::Owned made(newBundle({system.identifier, {}, system.library, folder, "", {}, nullptr}));
        std::lock_guard guard(bundles().lock);
        auto [at, first] = bundles().system.emplace(identifier, made.get());
        if (first) made.take();  // else another thread made it first, and this one goes once unlocked
        return fromId<CFBundleRef>(at->second);
    }
    return nullptr;
}

// A folder bundle in the platform's layout (Contents/Info.plist, Contents/MacOS) or a flat one.
BundleState folderState(const std::string& path) {
    gnustep::BundleLayout layout(path);
    BundleState state;
    state.path = path;
    state.support = layout.Support();
    state.info = layout.ReadInfo();
    state.identifier = gnustep::InfoString(state.info.get(), "CFBundleIdentifier");
    return state;
}

std::string executablePath(const BundleState& state) {
    return gnustep::BundleLayout(state.path).ExecutablePath(state.info.get());
}

// The path of a Foundation bundle (the main bundle) answered by a selector.
std::string foundationPath(CFBundleRef bundle, const char* selector) {
    objc::AutoreleasePool pool;
    return text(objc::send<objc::Id>(toId(bundle), selector));
}

CFURLRef folderURL(const std::string& path, bool isDirectory) {
    if (path.empty()) return nullptr;
    return CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const uint8_t*>(path.data()),
                                                   static_cast<CFIndex>(path.size()), isDirectory ? 1 : 0);
}

std::string urlPath(CFURLRef url) {
    if (!url) return "";
    return gnustep::FilePath(toId(url));
}

void* symbol(CFBundleRef bundle, CFStringRef name) {
    BundleState* state = stateOf(bundle);
    if (!state || !name) return nullptr;
    objc::AutoreleasePool pool;
    std::string symbolName = text(toId(name));
    if (!state->library.empty()) return framework::System::SymbolAddress(symbolName.c_str(), state->library.c_str());
    void* handle = loadedCode(*state);
    return handle ? dlsym(handle, symbolName.c_str()) : nullptr;
}

}  // namespace

extern "C" {

CFTypeID CFBundleGetTypeID(void) { return kTypeBundle; }

CFBundleRef CFBundleGetMainBundle(void) {
    return guarded(nullptr, [] { return fromId<CFBundleRef>(shared("NSBundle", "mainBundle")); });
}

CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef identifier) {
    if (!identifier) return nullptr;
    return guarded(nullptr, [&] {
        objc::AutoreleasePool pool;
        std::string wanted = text(toId(identifier));
        if (CFBundleRef system = systemBundle(wanted)) return system;
        {
            std::lock_guard guard(bundles().lock);
            for (auto& [bundle, state] : bundles().states)
                if (state.handle && state.identifier == wanted) return fromId<CFBundleRef>(bundle);
        }
        return fromId<CFBundleRef>(
            objc::send<objc::Id>(objc::lookUpClass("NSBundle"), "bundleWithIdentifier:", toId(identifier)));
    });
}

CFBundleRef CFBundleCreate(CFAllocatorRef, CFURLRef url) {
    return guarded(nullptr, [&]() -> CFBundleRef {
        std::string path = urlPath(url);
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        if (path.empty() || !isFolder(path)) return nullptr;
        return fromId<CFBundleRef>(newBundle(folderState(path)));
    });
}

CFArrayRef CFBundleCreateBundlesFromDirectory(CFAllocatorRef, CFURLRef directory, CFStringRef bundleType) {
    return guarded(nullptr, [&]() -> CFArrayRef {
        std::string folder = urlPath(directory);
        DIR* listing = folder.empty() ? nullptr : opendir(folder.c_str());
        if (!listing) return nullptr;
        std::vector<std::string> names;
        while (dirent* entry = readdir(listing)) names.emplace_back(entry->d_name);
        closedir(listing);
        std::sort(names.begin(), names.end());
        std::string extension;
        if (bundleType) {
            objc::AutoreleasePool pool;
            extension = '.';
            extension += text(toId(bundleType));
        }
        objc::Owned bundles(create("NSMutableArray", "init"));
        for (const std::string& name : names) {
            if (name == "." || name == "..") continue;
            if (bundleType && (name.size() <= extension.size() ||
                               name.compare(name.size() - extension.size(), extension.size(), extension)))
                continue;
            // A folder that makes no bundle (a file, a name that is no text) is left out; the others are listed.
            CoreFoundation::Owned<CFURLRef> url{folderURL(folder + "/" + name, true)};
            CoreFoundation::Owned<CFBundleRef> bundle{CFBundleCreate(nullptr, url.get())};
            if (bundle.get()) objc::send(bundles.get(), "addObject:", toId(bundle.get()));
        }
        return fromId<CFArrayRef>(bundles.take());
    });
}

CFStringRef CFBundleGetIdentifier(CFBundleRef bundle) {
    if (!bundle) return nullptr;
    if (BundleState* state = stateOf(bundle)) return fromId<CFStringRef>(state->name.get());
    return guarded(nullptr, [&] { return fromId<CFStringRef>(objc::send<objc::Id>(toId(bundle), "bundleIdentifier")); });
}

CFDictionaryRef CFBundleGetInfoDictionary(CFBundleRef bundle) {
    if (!bundle) return nullptr;
    if (BundleState* state = stateOf(bundle)) return fromId<CFDictionaryRef>(state->info.get());
    return guarded(nullptr, [&] { return fromId<CFDictionaryRef>(objc::send<objc::Id>(toId(bundle), "infoDictionary")); });
}

CFTypeRef CFBundleGetValueForInfoDictionaryKey(CFBundleRef bundle, CFStringRef key) {
    CFDictionaryRef info = CFBundleGetInfoDictionary(bundle);
    if (!info || !key) return nullptr;
    return guarded(nullptr, [&]() -> CFTypeRef { return objc::send<objc::Id>(toId(info), "objectForKey:", toId(key)); });
}

void* CFBundleGetDataPointerForName(CFBundleRef bundle, CFStringRef name) {
    return guarded(nullptr, [&] { return symbol(bundle, name); });
}

void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, CFStringRef name) {
    return guarded(nullptr, [&] { return symbol(bundle, name); });
}

Boolean CFBundleIsExecutableLoaded(CFBundleRef bundle) {
    BundleState* state = stateOf(bundle);
    return state && (!state->library.empty() || loadedCode(*state));
}

Boolean CFBundleLoadExecutableAndReturnError(CFBundleRef bundle, CFErrorRef* error) {
    return guarded(0, error, kExecutableLoadError, [&]() -> Boolean {
        BundleState* state = stateOf(bundle);
        if (!state) return bundle ? 1 : 0;  // a Foundation bundle is the running program's
        if (CFBundleIsExecutableLoaded(bundle)) return 1;
        std::string path = executablePath(*state);
        if (path.empty()) {
            if (error) *error = newError(kNoExecutable, ("The bundle " + state->path + " has no executable.").c_str());
            return 0;
        }
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);  // unlocked: the code's initialisers may call the layer
        {
            std::lock_guard guard(bundles().lock);
            state->handle = handle;
        }
        if (!handle) {
            const char* reason = dlerror();
            if (error) *error = newError(kExecutableLoadError, reason ? reason : "The bundle's code could not be loaded.");
            return 0;
        }
        return 1;
    });
}

CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle) {
    if (!bundle) return nullptr;
    return guarded(nullptr, [&] {
        if (BundleState* state = stateOf(bundle)) return folderURL(state->path, true);
        return folderURL(foundationPath(bundle, "bundlePath"), true);
    });
}

CFURLRef CFBundleCopyExecutableURL(CFBundleRef bundle) {
    if (!bundle) return nullptr;
    return guarded(nullptr, [&] {
        if (BundleState* state = stateOf(bundle))
            return state->library.empty() ? folderURL(executablePath(*state), false) : nullptr;
        return folderURL(foundationPath(bundle, "executablePath"), false);
    });
}

CFURLRef CFBundleCopyPrivateFrameworksURL(CFBundleRef bundle) {
    if (!bundle) return nullptr;
    return guarded(nullptr, [&] {
        if (BundleState* state = stateOf(bundle))
            return state->library.empty() ? folderURL(gnustep::BundleLayout(state->path).Folder("Frameworks"), true)
                                           : nullptr;
        return folderURL(foundationPath(bundle, "privateFrameworksPath"), true);
    });
}

CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef bundle) {
    if (!bundle) return nullptr;
    return guarded(nullptr, [&] {
        if (BundleState* state = stateOf(bundle))
            return state->library.empty() ? folderURL(state->support + "/Resources", true) : nullptr;
        return folderURL(foundationPath(bundle, "resourcePath"), true);
    });
}

CFURLRef CFBundleCopySupportFilesDirectoryURL(CFBundleRef bundle) {
    if (!bundle) return nullptr;
    return guarded(nullptr, [&] {
        if (BundleState* state = stateOf(bundle)) return state->library.empty() ? folderURL(state->support, true) : nullptr;
        return folderURL(foundationPath(bundle, "bundlePath"), true);
    });
}

}  // extern "C"
