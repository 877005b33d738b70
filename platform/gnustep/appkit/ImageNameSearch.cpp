// Looking an image up by name tries the name with each of GNUstep's image file types in turn (some 240
// where ImageMagick is installed), first in the main bundle and then in the Images folder of every
// library: a first look-up cost hundreds of resource searches, most of them for a name that is nowhere.
// While a look-up is under way, a place found to hold nothing of that name, in any type, answers the
// remaining types at once. Nothing is kept past the look-up, so a file added or an image named since is
// found the next time exactly as before.
#include <dirent.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

using objc::Id;
using objc::Sel;

Original imageNamed, pathForResource, pathForLibraryResource;

// What the look-ups under way on this thread found empty; forgotten when the outermost one ends.
struct LookUp {
    int depth = 0;
    std::set<std::string> emptyRoots;      // root, subfolder and name
    std::set<std::string> emptyLibraries;  // subfolder and name
    bool librariesEmpty = true;            // every root the library search under way looked in
};
thread_local LookUp lookUp;

class LookUpScope {
public:
    LookUpScope() { ++lookUp.depth; }
    ~LookUpScope() {
        if (--lookUp.depth > 0) return;
        lookUp.emptyRoots.clear();
        lookUp.emptyLibraries.clear();
    }
    LookUpScope(const LookUpScope&) = delete;
    LookUpScope& operator=(const LookUpScope&) = delete;
};

std::string key(std::initializer_list<std::string> parts) {
    std::string joined;
    for (const std::string& part : parts) joined.append(part).push_back('\0');
    return joined;
}

bool bears(std::string_view entry, const std::string& name) {
    return entry.substr(0, name.size()) == name && (entry.size() == name.size() || entry[name.size()] == '.');
}

// No folder that a search of the root looks in holds the name, bare or with any extension.
bool holdsNothingNamed(Id root, Id subPath, const std::string& name) {
    Id folders = objc::send<Id>(objc::lookUpClass("NSBundle"), "_bundleResourcePathsWithRootPath:subPath:localization:",
                                root, subPath, Id{nullptr});
    auto count = objc::send<objc::NSUInteger>(folders, "count");
    for (objc::NSUInteger i = 0; i < count; ++i) {
        std::string path = objc::toUTF8(objc::send<Id>(folders, "objectAtIndex:", i));
        std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(path.c_str()), closedir);
        while (dirent* entry = folder ? readdir(folder.get()) : nullptr)
            if (bears(entry->d_name, name)) return false;
    }
    return true;
}

Id imageNamedSearched(Id self, Sel selector, Id name) {
    return guarded<Id>("+[NSImage imageNamed:]", nullptr, [&] {
        LookUpScope scope;
        return imageNamed.call<Id>(self, selector, name);
    });
}

// Every resource search of a bundle comes here with the bundle's root.
Id pathForResourceSearched(Id self, Sel selector, Id name, Id extension, Id root, Id subPath) {
    return guarded<Id>("+[NSBundle _pathForResource:ofType:inRootPath:inDirectory:]", nullptr, [&]() -> Id {
        std::string bare = objc::toUTF8(name);
        if (lookUp.depth == 0 || bare.empty()) return pathForResource.call<Id>(self, selector, name, extension, root, subPath);
        std::string place = key({objc::toUTF8(root), objc::toUTF8(subPath), bare});
        if (lookUp.emptyRoots.count(place)) return nullptr;
        Id found = pathForResource.call<Id>(self, selector, name, extension, root, subPath);
        if (!found && holdsNothingNamed(root, subPath, bare)) lookUp.emptyRoots.insert(place);
        else lookUp.librariesEmpty = false;
        return found;
    });
}

// Searches the Images folder (or another) of each library in turn, through the bundle searches above.
Id pathForLibraryResourceSearched(Id self, Sel selector, Id name, Id extension, Id subPath) {
    return guarded<Id>("+[NSBundle pathForLibraryResource:ofType:inDirectory:]", nullptr, [&]() -> Id {
        if (lookUp.depth == 0) return pathForLibraryResource.call<Id>(self, selector, name, extension, subPath);
        std::string place = key({objc::toUTF8(subPath), objc::toUTF8(name)});
        if (lookUp.emptyLibraries.count(place)) return nullptr;
        bool outer = lookUp.librariesEmpty;
        lookUp.librariesEmpty = true;
        Id found = pathForLibraryResource.call<Id>(self, selector, name, extension, subPath);
        if (!found && lookUp.librariesEmpty && !objc::toUTF8(name).empty()) lookUp.emptyLibraries.insert(place);
        lookUp.librariesEmpty = outer;
        return found;
    });
}

template <typename F>
objc::Imp imp(F function) {
    return objc::function_cast<objc::Imp>(function);
}

}  // namespace

void AddImageNameSearchMethods() {
    // Neither class is initialised yet: a replacement given to this runtime now would be reached through
    // the dispatch table that such classes share, before +initialize made the locks their look-ups take,
    // so each class's own method entry takes it.
    imageNamed = replaceBeforeFirstUse(metaclassOf("NSImage"), "imageNamed:", imp(&imageNamedSearched));
    objc::ClassRef bundle = metaclassOf("NSBundle");
    pathForResource =
        replaceBeforeFirstUse(bundle, "_pathForResource:ofType:inRootPath:inDirectory:", imp(&pathForResourceSearched));
    pathForLibraryResource =
        replaceBeforeFirstUse(bundle, "pathForLibraryResource:ofType:inDirectory:", imp(&pathForLibraryResourceSearched));
}

}  // namespace gnustep
