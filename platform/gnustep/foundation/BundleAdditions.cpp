/*
 * Puts methods on NSBundle and its metaclass so that bundles with a Contents/ folder answer for
 * their information, executable, standard folders and resources. Instance methods read
 * -bundlePath, build a BundleLayout from it and answer from that, or call the implementation saved
 * in originals. The class-level resource search goes on to GNUstep's code with its root moved to
 * Contents/. The folder URLs and executableURL send the matching path message instead of calling
 * the function here, so they follow whatever that method answers. AddBundleMethods fills
 * originals, so it has to run before any replacement is called.
 */
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/BundleLayout.h"
#include "platform/gnustep/foundation/ElfFile.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

// GNUstep's bundles read nothing of the macOS layout (Contents/). These methods answer it from the one
// bundle reader and leave the flat layout to GNUstep. Everything starts from -bundlePath, so a bundle
// whose path comes from elsewhere (the CoreFoundation layer's) answers the same way.

namespace gnustep {

namespace {

using objc::Id;
using objc::Sel;

// The replaced implementations, for what stays GNUstep's.
struct Originals {
    // Filled by AddBundleMethods from what put returns. Only methods that still hand some calls to
    // GNUstep have an entry; the folder paths, for instance, are answered here for both layouts
    // and keep none.
    Original resourcePaths, classPathForResource, classPathsForResources, classURLForResource, infoDictionary,
        developmentLocalization, executablePath, cleanPathCache;
} originals;

// A nil path becomes "", which HasContents takes for a bundle without Contents/ and the folder
// methods answer with nil.
std::string pathOf(Id bundle) {
    Id path = objc::send<Id>(bundle, "bundlePath");
    return path ? objc::toString(path).ToUTF8() : std::string();
}

// Nil goes in and nil comes out, so callers can pass on a lookup that found nothing without
// testing it first.
Id fileURL(Id path, bool isDirectory) {
    if (!path) return nullptr;
    return objc::send<Id>(objc::lookUpClass("NSURL"), "fileURLWithPath:isDirectory:", path,
                          static_cast<objc::BOOL>(isDirectory));
}

// The information dictionary is kept where GNUstep keeps its own, and released with the bundle.
Ivar infoIvar() {
    static Ivar ivar = class_getInstanceVariable(objc::lookUpClass("NSBundle"), "_infoDict");
    return ivar;
}

// A Contents/ bundle reads its Info.plist at the first call and answers from the ivar afterwards.
// ReadInfo gives an empty dictionary for a missing or broken file, and that is kept too, so the
// file is not tried again for this bundle object.
Id info(Id self, Sel selector) {
    return guarded<Id>("-[NSBundle infoDictionary]", nullptr, [&]() -> Id {
        BundleLayout layout(pathOf(self));
        if (!layout.IsContents()) return originals.infoDictionary.call<Id>(self, selector);
        if (Id kept = object_getIvar(self, infoIvar())) return kept;
        // take() gives up the reference, which from here on belongs to the ivar. Were it released
        // here as well, the bundle would keep a pointer to a dead dictionary.
        Id read = layout.ReadInfo().take();
        object_setIvar(self, infoIvar(), read);
        return read;
    });
}

// The region comes through the infoDictionary message, so it uses the dictionary already kept by
// the bundle. A missing or empty region, or one that is no string, gives nil.
Id developmentLocalization(Id self, Sel selector) {
    return guarded<Id>("-[NSBundle developmentLocalization]", nullptr, [&]() -> Id {
        if (!BundleLayout::HasContents(pathOf(self)))
            return originals.developmentLocalization.call<Id>(self, selector);
        std::string region = InfoString(objc::send<Id>(self, "infoDictionary"), "CFBundleDevelopmentRegion");
        return region.empty() ? nullptr : AutoreleasedString(region);
    });
}

// Works for both layouts: the dictionary is asked for by message, so a flat bundle supplies
// GNUstep's own and a Contents/ bundle the one read by info. The result is "" when no regular file
// is found.
std::string executableOf(Id self) {
    BundleLayout layout(pathOf(self));
    return layout.ExecutablePath(objc::send<Id>(self, "infoDictionary"));
}

// Only a Contents/ bundle is answered from the layout. The preflight and the architectures use
// executableOf directly, so for a flat bundle they do not go through GNUstep's executablePath.
Id executablePath(Id self, Sel selector) {
    return guarded<Id>("-[NSBundle executablePath]", nullptr, [&]() -> Id {
        if (!BundleLayout::HasContents(pathOf(self))) return originals.executablePath.call<Id>(self, selector);
        std::string path = executableOf(self);
        return path.empty() ? nullptr : AutoreleasedString(path);
    });
}

Id executableURL(Id self, Sel) {
    return guarded<Id>("-[NSBundle executableURL]", nullptr,
                       [&] { return fileURL(objc::send<Id>(self, "executablePath"), false); });
}

// The standard folders, as paths and as URLs.
template <const char* Name>
Id folderPath(Id self, Sel) {
    // One body serves each standard folder, with the name fixed at compile time because a method
    // implementation has no room for an extra argument. The path is put together without looking
    // at the disk, so a folder that does not exist still gets one. The empty path is caught first,
    // since Folder would otherwise answer "/Resources", a folder at the root of the file system.
    return guarded<Id>("-[NSBundle standard folder]", nullptr, [&]() -> Id {
        std::string path = pathOf(self);
        return path.empty() ? nullptr : AutoreleasedString(BundleLayout(path).Folder(Name));
    });
}

// Takes the selector of the path method, not the folder's name: resourceURL sends resourcePath and
// marks the result as a directory.
template <const char* PathSelector>
Id folderURL(Id self, Sel) {
    return guarded<Id>("-[NSBundle standard folder URL]", nullptr,
                       [&] { return fileURL(objc::send<Id>(self, PathSelector), true); });
}

// Named arrays because a string literal cannot be a template argument. The receipt is a file two
// levels down, but Folder only joins text, so for /Apps/Foo.app with Contents/ it gives
// /Apps/Foo.app/Contents/_MASReceipt/receipt.
constexpr char kResources[] = "Resources", kPlugIns[] = "PlugIns", kFrameworks[] = "Frameworks",
               kSharedFrameworks[] = "SharedFrameworks", kSharedSupport[] = "SharedSupport",
               kReceipt[] = "_MASReceipt/receipt";
// Selectors for folderURL. They do not always resemble the folder: builtInPlugInsPath answers
// PlugIns and privateFrameworksPath answers Frameworks.
constexpr char kResourcePath[] = "resourcePath", kPlugInsPath[] = "builtInPlugInsPath",
               kFrameworksPath[] = "privateFrameworksPath", kSharedFrameworksPath[] = "sharedFrameworksPath",
               kSharedSupportPath[] = "sharedSupportPath";

// Gives the place where the receipt would be, whether or not a file is there; nil only when the
// bundle has no path or no URL can be made.
Id receiptURL(Id self, Sel) {
    return guarded<Id>("-[NSBundle appStoreReceiptURL]", nullptr, [&]() -> Id {
        std::string path = pathOf(self);
        return path.empty() ? nullptr : fileURL(AutoreleasedString(BundleLayout(path).Folder(kReceipt)), false);
    });
}

// Preflight: the bundle has an executable and it is an ELF object of this machine.
bool preflight(Id self, Id* error) {
    // Two failures are told apart: no executable found at all, reported against the bundle's path,
    // and a file that cannot be read as ELF or does not suit this process, reported against the
    // executable. The caller may pass a null error, and on success it is left untouched.
    std::string executable = executableOf(self);
    if (executable.empty()) {
        if (error) *error = FileError(kFileNoSuchFile, pathOf(self), "The bundle " + pathOf(self) + " has no executable.");
        return false;
    }
    std::optional<ElfFile> elf = ElfFile::Read(executable);
    if (!elf || !elf->RunsHere() || !elf->IsSharedObject()) {
        if (error) *error = FileError(kExecutableNotLoadable, executable, "The executable " + executable + " is not loadable here.");
        return false;
    }
    return true;
}

// The lambda turns the bool into 1 or 0, and 0 is also the answer given to guarded as its
// fallback.
objc::BOOL preflightAndReturnError(Id self, Sel, Id* error) {
    return guarded<objc::BOOL>("-[NSBundle preflightAndReturnError:]", 0, [&] { return preflight(self, error) ? 1 : 0; });
}

objc::BOOL loadAndReturnError(Id self, Sel, Id* error) {
    return guarded<objc::BOOL>("-[NSBundle loadAndReturnError:]", 0, [&]() -> objc::BOOL {
        // Asked first, so a bundle already in memory answers YES even if its file has since gone
        // or changed. Of a BOOL answer only the lowest bit is tested.
        if (objc::send<objc::BOOL>(self, "isLoaded") & 1) return 1;
        // The preflight has already filled in the error with the exact reason, so nothing is
        // written over it. The general message below is for a file that passed the preflight and
        // still failed in -load.
        if (!preflight(self, error)) return 0;
        if (objc::send<objc::BOOL>(self, "load") & 1) return 1;
        if (error) *error = FileError(kExecutableNotLoadable, pathOf(self), "The executable of " + pathOf(self) + " did not load.");
        return 0;
    });
}

// Each step hands its failure on as an empty optional: no executable, a file that is not read as
// ELF, or a machine without a code all end as nil. Otherwise the array holds exactly one number,
// as an ELF file is built for one machine.
Id executableArchitectures(Id self, Sel) {
    return guarded<Id>("-[NSBundle executableArchitectures]", nullptr, [&]() -> Id {
        std::string executable = executableOf(self);
        std::optional<ElfFile> elf = executable.empty() ? std::nullopt : ElfFile::Read(executable);
        std::optional<int32_t> code = elf ? elf->Architecture() : std::nullopt;
        if (!code) return nullptr;
        Id number = objc::send<Id>(objc::lookUpClass("NSNumber"), "numberWithInt:", *code);
        return objc::send<Id>(objc::lookUpClass("NSArray"), "arrayWithObject:", number);
    });
}

// Where each root searched keeps its resources ("" for the root itself), looked at once: every resource
// search passes here, one per image file type when an image is looked up by name. GNUstep keeps what it
// read of a bundle's folders until its path cache is cleaned, and then this is forgotten too.
class SearchRoots {
public:
    // Returns a copy made under the lock, because Forget may empty the map as soon as the lock is
    // released. For /Apps/Foo.app with Contents/ the stored value is /Apps/Foo.app/Contents; for a
    // flat root it is "", which is remembered as well, so flat roots are not looked at again
    // either.
    std::string For(const std::string& root) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto known = roots_.find(root);
        if (known == roots_.end())
            known = roots_.emplace(root, BundleLayout::HasContents(root) ? BundleLayout(root).Support() : "").first;
        return known->second;
    }
    void Forget() {
        std::lock_guard<std::mutex> lock(mutex_);
        roots_.clear();
    }

private:
    // Guards roots_, which searches on several threads may read and fill at once.
    std::mutex mutex_;
    std::unordered_map<std::string, std::string> roots_;
};

SearchRoots& searchRoots() {
    static auto& shared = *new SearchRoots;  // kept for the whole run: bundles are searched until the end
    return shared;
}

// A root that holds Contents/ is searched there. A nil root finds nothing: GNUstep raises for it
// inside the lock of its path cache, and every later lookup would then wait for that lock for ever.
Id resourcePaths(Id self, Sel selector, Id root, Id subPath, Id localization) {
    return guarded<Id>("+[NSBundle _bundleResourcePathsWithRootPath:…]", nullptr, [&]() -> Id {
        if (!root) return objc::send<Id>(objc::lookUpClass("NSArray"), "array");
        // The subpath and localization stay as they are; only the root moves, so GNUstep searches
        // below /Apps/Foo.app/Contents instead of /Apps/Foo.app. An empty answer leaves the
        // caller's root in place.
        if (std::string contents = searchRoots().For(objc::toString(root).ToUTF8()); !contents.empty())
            root = AutoreleasedString(contents);
        return originals.resourcePaths.call<Id>(self, selector, root, subPath, localization);
    });
}

// Both caches have to go together. If the roots were kept, a bundle that gained or lost its
// Contents/ folder would still be searched in the old place after GNUstep had forgotten its own
// paths.
void cleanPathCache(Id self, Sel selector) {
    guarded<int>("-[NSBundle cleanPathCache]", 0, [&] {
        originals.cleanPathCache.call<void>(self, selector);
        searchRoots().Forget();
        return 0;
    });
}

// A nil directory is answered here, before GNUstep's search can start with a nil root.
Id classPathForResource(Id self, Sel selector, Id name, Id type, Id bundlePath) {
    return guarded<Id>("+[NSBundle pathForResource:ofType:inDirectory:]", nullptr, [&]() -> Id {
        return bundlePath ? originals.classPathForResource.call<Id>(self, selector, name, type, bundlePath) : nullptr;
    });
}

Id classPathsForResources(Id self, Sel selector, Id type, Id bundlePath) {
    return guarded<Id>("+[NSBundle pathsForResourcesOfType:inDirectory:]", nullptr, [&]() -> Id {
        // The plural form answers an empty array where the single lookup answers nil, so callers
        // can go through the result without a test.
        if (!bundlePath) return objc::send<Id>(objc::lookUpClass("NSArray"), "array");
        return originals.classPathsForResources.call<Id>(self, selector, type, bundlePath);
    });
}

Id classURLForResource(Id self, Sel selector, Id name, Id extension, Id subdirectory, Id bundleURL) {
    return guarded<Id>("+[NSBundle URLForResource:withExtension:subdirectory:inBundleWithURL:]", nullptr, [&]() -> Id {
        // Covers a nil URL as well as one without a path, since a message to nil answers nil;
        // neither reaches GNUstep's search.
        if (!objc::send<Id>(bundleURL, "path")) return nullptr;
        return originals.classURLForResource.call<Id>(self, selector, name, extension, subdirectory, bundleURL);
    });
}

// The URL forms of the path lookups that GNUstep lacks.
Id urlsOf(Id paths) {
    // Keeps the order of the paths. Nil paths count as zero, so the result is then an empty array
    // and not nil.
    Id urls = objc::send<Id>(objc::lookUpClass("NSMutableArray"), "array");
    auto count = objc::send<objc::NSUInteger>(paths, "count");
    for (objc::NSUInteger i = 0; i < count; ++i)
        objc::send(urls, "addObject:", fileURL(objc::send<Id>(paths, "objectAtIndex:", i), false));
    return urls;
}

Id URLsForResources(Id self, Sel, Id extension, Id subdirectory) {
    return guarded<Id>("-[NSBundle URLsForResourcesWithExtension:subdirectory:]", nullptr, [&] {
        return urlsOf(objc::send<Id>(self, "pathsForResourcesOfType:inDirectory:", extension, subdirectory));
    });
}

Id localizedURLsForResources(Id self, Sel, Id extension, Id subdirectory, Id localization) {
    return guarded<Id>("-[NSBundle URLsForResourcesWithExtension:subdirectory:localization:]", nullptr, [&] {
        return urlsOf(objc::send<Id>(self, "pathsForResourcesOfType:inDirectory:forLocalization:", extension,
                                     subdirectory, localization));
    });
}

// Here self is the class, so bundleWithURL: goes to the class that was asked. A URL that yields no
// bundle gives nil, while a bundle without matches gives an empty array.
Id classURLsForResources(Id self, Sel, Id extension, Id subdirectory, Id bundleURL) {
    return guarded<Id>("+[NSBundle URLsForResourcesWithExtension:subdirectory:inBundleWithURL:]", nullptr, [&]() -> Id {
        Id bundle = objc::send<Id>(self, "bundleWithURL:", bundleURL);
        return bundle ? objc::send<Id>(bundle, "URLsForResourcesWithExtension:subdirectory:", extension, subdirectory)
                      : nullptr;
    });
}

Id URLForImageResource(Id self, Sel, Id name) {
    return guarded<Id>("-[NSBundle URLForImageResource:]", nullptr,
                       [&] { return fileURL(objc::send<Id>(self, "pathForImageResource:", name), false); });
}

// Lets functions with different argument lists be passed to put as one type. Each must begin with
// the receiver and the selector and match the type string given beside it.
template <typename F>
objc::Imp imp(F function) {
    return objc::function_cast<objc::Imp>(function);
}

}  // namespace

void AddBundleMethods() {
    objc::ClassRef bundle = objc::lookUpClass("NSBundle");
    // Class methods live in the metaclass, which is the class of the class object. Entries put on
    // meta answer + methods and those put on bundle answer - methods.
    auto meta = reinterpret_cast<objc::ClassRef>(object_getClass(objc::as_id(bundle)));
    // The type strings give the return type and argument size, then each argument with its offset:
    // "@40@0:8@16@24@32" returns an object and takes 40 bytes, with self at 0, the selector at 8
    // and three objects at 16, 24 and 32. A changed signature needs its string changed too.
    originals.resourcePaths =
        put(meta, "_bundleResourcePathsWithRootPath:subPath:localization:", imp(&resourcePaths), "@40@0:8@16@24@32");
    originals.classPathForResource =
        put(meta, "pathForResource:ofType:inDirectory:", imp(&classPathForResource), "@40@0:8@16@24@32");
    originals.classPathsForResources =
        put(meta, "pathsForResourcesOfType:inDirectory:", imp(&classPathsForResources), "@32@0:8@16@24");
    originals.classURLForResource = put(meta, "URLForResource:withExtension:subdirectory:inBundleWithURL:",
                                        imp(&classURLForResource), "@48@0:8@16@24@32@40");
    put(meta, "URLsForResourcesWithExtension:subdirectory:inBundleWithURL:", imp(&classURLsForResources),
        "@40@0:8@16@24@32");

    originals.infoDictionary = put(bundle, "infoDictionary", imp(&info), "@16@0:8");
    originals.developmentLocalization =
        put(bundle, "developmentLocalization", imp(&developmentLocalization), "@16@0:8");
    originals.executablePath = put(bundle, "executablePath", imp(&executablePath), "@16@0:8");
    originals.cleanPathCache = put(bundle, "cleanPathCache", imp(&cleanPathCache), "v16@0:8");
    put(bundle, "executableURL", imp(&executableURL), "@16@0:8");
    put(bundle, "executableArchitectures", imp(&executableArchitectures), "@16@0:8");
    // C is the unsigned char behind BOOL, and ^@ is the pointer to an object through which the
    // error is returned.
    put(bundle, "preflightAndReturnError:", imp(&preflightAndReturnError), "C24@0:8^@16");
    put(bundle, "loadAndReturnError:", imp(&loadAndReturnError), "C24@0:8^@16");

    put(bundle, "resourcePath", imp(&folderPath<kResources>), "@16@0:8");
    put(bundle, "builtInPlugInsPath", imp(&folderPath<kPlugIns>), "@16@0:8");
    put(bundle, "privateFrameworksPath", imp(&folderPath<kFrameworks>), "@16@0:8");
    put(bundle, "sharedFrameworksPath", imp(&folderPath<kSharedFrameworks>), "@16@0:8");
    put(bundle, "sharedSupportPath", imp(&folderPath<kSharedSupport>), "@16@0:8");
    put(bundle, "resourceURL", imp(&folderURL<kResourcePath>), "@16@0:8");
    put(bundle, "builtInPlugInsURL", imp(&folderURL<kPlugInsPath>), "@16@0:8");
    put(bundle, "privateFrameworksURL", imp(&folderURL<kFrameworksPath>), "@16@0:8");
    put(bundle, "sharedFrameworksURL", imp(&folderURL<kSharedFrameworksPath>), "@16@0:8");
    put(bundle, "sharedSupportURL", imp(&folderURL<kSharedSupportPath>), "@16@0:8");
    put(bundle, "appStoreReceiptURL", imp(&receiptURL), "@16@0:8");
    put(bundle, "URLsForResourcesWithExtension:subdirectory:", imp(&URLsForResources), "@32@0:8@16@24");
    put(bundle, "URLsForResourcesWithExtension:subdirectory:localization:", imp(&localizedURLsForResources),
        "@40@0:8@16@24@32");
    put(bundle, "URLForImageResource:", imp(&URLForImageResource), "@24@0:8@16");
}

}  // namespace gnustep
