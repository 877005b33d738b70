/*
 * Finds and loads framework bundles by name and reads string constants out of them. LoadFramework
 * first looks through the shared list of loaded bundles and only then calls LoadFrameworkBundle,
 * which gathers candidate folders, loads the first that exists and adds it to the list.
 * StringConstant later searches that same list, so a framework has to be loaded here before its
 * constants can be found, unless the Cocoa bundle supplies them.
 */
#include "wrappers/core/Frameworks.h"

#include <utility>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/Scheduler.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Send.h"
#include "wrappers/core/LibraryExceptions.h"
#include "wrappers/corefoundation/CoreFoundation.h"

// Foundation's search for the standard folders.
extern "C" objc::Id NSSearchPathForDirectoriesInDomains(objc::NSUInteger directory, objc::NSUInteger domains,
                                                        objc::BOOL expandTilde);

namespace Cocoa {

namespace {

using CoreFoundation::CFBundle;
using CoreFoundation::CFURL;
using framework::Ref;
using framework::String;

constexpr objc::NSUInteger kLibraryDirectory = 5;
constexpr objc::NSUInteger kAllDomains = 0xFFFF;
constexpr int32_t kLibraryNotFound = 100002;

// The module's start-up makes the list and its shut-down releases it, with every bundle in it.
struct Module {
    std::vector<Ref<CFBundle>>* loaded = new std::vector<Ref<CFBundle>>;
    // The pointer is cleared before the list is deleted, so a later call to LoadedFrameworks
    // raises an exception instead of touching freed memory.
    ~Module() { delete std::exchange(loaded, nullptr); }
} module;

String frameworkFolderName(const String& name) {
    const String suffix(".framework");
    // Both "AppKit" and "AppKit.framework" give "AppKit.framework".
    return name.RightB(suffix.LenB()) == suffix ? name : name + suffix;
}

std::vector<Ref<CFURL>> libraryCandidates(const String& folderName) {
    std::vector<Ref<CFURL>> candidates;
    objc::AutoreleasePool pool;
    auto folders = framework::New<CoreFoundation::CFArray>(
        NSSearchPathForDirectoriesInDomains(kLibraryDirectory, kAllDomains, 1), false);
    for (int32_t i = 0; i < folders->Count(); ++i) {
        framework::YieldToScheduler();
        String path = CoreFoundation::StringAtIndex(folders, i).Text();
        // A library folder "/Library" and the name "X.framework" give
        // "/Library/Frameworks/X.framework"; whether it exists is checked by the caller.
        auto frameworks = CFURL::CreateFromPOSIXPath(path, true)->AppendComponent("Frameworks", true);
        candidates.push_back(frameworks->AppendComponent(folderName, false));
    }
    return candidates;
}

// The platform's own frameworks stand where no folder holds one: Corvane's layers and GNUstep.
Ref<CFBundle> systemFramework(const String& folderName) {
    // Turns the folder name back into a bundle identifier: "AppKit.framework" becomes
    // "com.apple.AppKit".
    String base = folderName.LeftB(folderName.LenB() - String(".framework").LenB());
    return CFBundle::NewCFBundleFromID("com.apple." + base);
}

}  // namespace

std::vector<Ref<CFBundle>>& LoadedFrameworks() {
    if (!module.loaded) throw framework::NilObjectException("The framework list is gone");
    return *module.loaded;
}

Ref<CFBundle> LoadFrameworkBundle(const String& name, bool searchLibraryFolders) {
    String folderName = frameworkFolderName(name);
    std::vector<Ref<CFURL>> candidates;
    // The application's own frameworks go first, so a copy shipped with it wins over one in a
    // library folder.
    if (auto own = CFBundle::Application()->FrameworksDirectory()) candidates.push_back(own->AppendComponent(folderName, false));
    if (searchLibraryFolders)
        for (auto& candidate : libraryCandidates(folderName)) candidates.push_back(candidate);
    Ref<CFURL> chosen;
    for (const auto& candidate : candidates) {
        framework::YieldToScheduler();
        auto item = candidate->Item();
        if (item && item->Exists()) {
            chosen = candidate;
            break;
        }
    }
    Ref<CFBundle> bundle = chosen ? CFBundle::NewCFBundleFromURL(chosen) : systemFramework(folderName);
    // Only the chosen bundle is tried: if it does not load, the result is nil and later candidates
    // are not considered. The list receives only bundles that loaded.
    if (!bundle || !bundle->Load()) return nullptr;
    LoadedFrameworks().push_back(bundle);
    return bundle;
}

void LoadFramework(const String& name) {
    String fileName = String::InStr(1, name, ".framework") ? name : name + ".framework";
    for (const auto& bundle : LoadedFrameworks()) {
        framework::YieldToScheduler();
        auto folder = bundle->FolderItemValue();
        // A bundle already in the list under this folder name ends the call, so it is neither
        // loaded nor listed a second time.
        if (folder && folder->Name() == fileName) return;
    }
    if (!LoadFrameworkBundle(name, true)) throw MacOSError(kLibraryNotFound, "Library not found: " + fileName);
}

String StringConstant(const String& symbolName) {
    auto cocoa = CFBundle::NewCFBundleFromID("com.apple.Cocoa");
    if (!cocoa) throw framework::NilObjectException("The system has no bundle com.apple.Cocoa");
    String value = cocoa->StringPointerRetained(symbolName).Text();
    // An empty text counts as not found, so the search moves on through the list in load order and
    // stops at the first bundle that gives a value. If none does, the result is empty and nothing
    // is raised.
    for (std::size_t i = 0; value.LenB() == 0 && i < LoadedFrameworks().size(); ++i) {
        framework::YieldToScheduler();
        value = LoadedFrameworks()[i]->StringPointerRetained(symbolName).Text();
    }
    return value;
}

}  // namespace Cocoa
