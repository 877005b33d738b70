/*
 * Declares a wrapper through which C++ code finds macOS bundles, asks for their folders, resources
 * and localised texts, and loads or unloads their code. A bundle is obtained through a constructor
 * or a static finder, and the instance members then question the native object it holds. Many
 * locations come in three forms: a path as text, an NSURL, and a folder item made from that URL.
 * Static members that take a bundle path or URL search a bundle without a wrapper for it. Wrapping
 * a bundle and loading its code are separate steps, so Load is needed before relying on its
 * classes being present.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "platform/framework/FolderItem.h"
#include "wrappers/core/NSObject.h"
#include "wrappers/corefoundation/CFError.h"

namespace Cocoa {

// Forward declarations are enough, as these types appear below only as arguments of Ref. Code that
// uses the objects themselves must include their headers, as the implementation does.
class NSAttributedString;
class NSDictionary;
class NSNumber;
class NSURL;

// A native bundle: the application's own, a framework or a loadable plug-in, in the macOS layout
// (Contents/) or the flat one. Every member sends one message; nothing is cached but the class.
class NSBundle : public NSObject {
public:
    // The platform's executable-architecture codes, unchanged.
    enum NSBundleExecutableArchitecture : int32_t {
        // The 64-bit codes are the 32-bit ones plus 0x01000000: 0x07 becomes 0x01000007 for
        // X86_64, and 0x12 becomes 0x01000012 for PPC64. A comparison must therefore use the whole
        // value, since the low byte alone does not tell the two apart.
        NSBundleExecutableArchitectureI386 = 0x00000007,
        NSBundleExecutableArchitecturePPC = 0x00000012,
        NSBundleExecutableArchitectureX86_64 = 0x01000007,
        NSBundleExecutableArchitecturePPC64 = 0x01000012,
        NSBundleExecutableArchitectureARM64 = 0x0100000c,
    };

    using NSObject::NSObject;
    // A folder that holds no bundle leaves the wrapper holding nil.
    explicit NSBundle(const framework::String& path) { NSBundle::Constructor(path); }
    // NilObjectException for a nil item.
    explicit NSBundle(const framework::Ref<framework::FolderItem>& file) { NSBundle::Constructor(file); }
    explicit NSBundle(const framework::Ref<NSURL>& url) { NSBundle::Constructor(url); }  // nil before 10.6

    using NSObject::Constructor;
    // Declaring these overloads would hide those inherited from NSObject, which is why the using
    // declaration above brings them back. They do the work of the C++ constructors and replace the
    // object that the wrapper holds.
    virtual void Constructor(const framework::String& path);
    virtual void Constructor(const framework::Ref<framework::FolderItem>& file);
    virtual void Constructor(const framework::Ref<NSURL>& url);

    // Finding bundles: nil where there is none.
    static framework::Ref<NSBundle> MainBundle();  // nil before 10.6
    // Wrappers are made anew at each call, so bundles from two calls should be compared by their
    // native objects, not by wrapper address.
    static std::vector<framework::Ref<NSBundle>> AllBundles();
    static std::vector<framework::Ref<NSBundle>> AllFrameworks();
    // Despite the verb, this finder and its siblings only give an object for the bundle; they do
    // not load its executable code.
    static framework::Ref<NSBundle> LoadFromPath(const framework::String& path);
    static framework::Ref<NSBundle> LoadFromFile(const framework::Ref<framework::FolderItem>& file);  // nil for nil
    static framework::Ref<NSBundle> LoadFromURL(const framework::Ref<NSURL>& url);
    static framework::Ref<NSBundle> LoadFromIdentifier(const framework::String& identifier);
    // The class must already be known to the runtime, because the name is resolved before the
    // bundle is asked for.
    static framework::Ref<NSBundle> LoadFromClass(const framework::String& className);

    // The bundle and its executable.
    virtual framework::String BundleIdentifier() const;
    virtual framework::String BundlePath() const;
    virtual framework::Ref<NSURL> BundleURL() const;  // nil before 10.6
    virtual framework::String ExecutablePath() const;
    virtual framework::Ref<NSURL> ExecutableURL() const;
    // Made from ExecutableURL, not from ExecutablePath, so an override of the path getter has no
    // effect on it.
    virtual framework::Ref<framework::FolderItem> ExecutableFile() const;
    // Compare the numbers with the enumeration above; the list is empty when the platform answers
    // nil.
    virtual std::vector<framework::Ref<NSNumber>> ExecutableArchitectures() const;

    // Localisations and information.
    virtual framework::String DevelopmentLocalization() const;
    virtual std::vector<framework::String> Localizations() const;
    // This form takes its candidates from the bundle itself, while the static forms below choose
    // from a list supplied by the caller and involve no particular bundle.
    virtual std::vector<framework::String> PreferredLocalizations() const;
    // An empty list sends nil.
    static std::vector<framework::String> PreferredLocalizations(const std::vector<framework::String>& localizations);
    // The preferences take the place of the user's own language settings in the choice. Either
    // list may be empty, and each is then sent as nil independently of the other.
    static std::vector<framework::String> PreferredLocalizations(const std::vector<framework::String>& localizations,
                                                                 const std::vector<framework::String>& preferences);
    // An empty value or table sends nil.
    virtual framework::String LocalizedString(const framework::String& key, const framework::String& value,
                                              const framework::String& table) const;
    virtual framework::Ref<NSAttributedString> ContextHelp(const framework::String& key) const;
    // The dictionary is a wrapper around the platform's own object, not a copy made here, so it
    // should be treated as read-only.
    virtual framework::Ref<NSDictionary> InfoDictionary() const;
    virtual framework::Ref<NSDictionary> LocalizedInfoDictionary() const;
    virtual objc::Id ObjectForInfoDictionaryKey(const framework::String& key) const;  // raw, not retained
    framework::String NSLoadedClasses() const;

    // Code.
    virtual objc::ClassRef PrincipalClass() const;
    // The class belongs to the bundle's code: after a successful Unload the reference must no
    // longer be used. PrincipalClass is bound by the same rule.
    virtual objc::ClassRef LoadClass(const framework::String& className) const;
    virtual bool Load();
    // Before calling this, let go of objects whose classes come from the bundle, since their
    // methods disappear with its code.
    virtual bool Unload();
    bool IsLoaded() const;
    // The error is handed back only when the platform reports one; otherwise it keeps what it held.
    virtual bool LoadAndReturnError(framework::Ref<CoreFoundation::CFError>& error);
    // Asks whether the code could be loaded, without loading it, so IsLoaded is not changed by a
    // good answer. The result and the error follow the same rules as in LoadAndReturnError.
    virtual bool PreflightAndReturnError(framework::Ref<CoreFoundation::CFError>& error);

    // Standard locations: "" or nil where the bundle has none.
    virtual framework::Ref<framework::FolderItem> BundleDirectory() const;
    // Sent without a version test, so before 10.6 the path is still asked for while ResourceURL
    // and ResourcesDirectory give nil. The private and shared frameworks and the shared support
    // folder behave alike.
    virtual framework::String ResourcePath() const;
    virtual framework::Ref<NSURL> ResourceURL() const;  // nil before 10.6
    virtual framework::Ref<framework::FolderItem> ResourcesDirectory() const;
    virtual framework::String BuiltInPlugInsPath() const;
    virtual framework::Ref<NSURL> BuiltInPlugInsURL() const;
    virtual framework::Ref<framework::FolderItem> BuiltInPlugInsDirectory() const;
    virtual framework::String PrivateFrameworksPath() const;
    virtual framework::Ref<NSURL> PrivateFrameworksURL() const;  // nil before 10.6
    virtual framework::Ref<framework::FolderItem> PrivateFrameworksDirectory() const;
    virtual framework::String SharedFrameworksPath() const;
    virtual framework::Ref<NSURL> SharedFrameworksURL() const;  // nil before 10.6
    virtual framework::Ref<framework::FolderItem> SharedFrameworksDirectory() const;
    virtual framework::String SharedSupportPath() const;
    virtual framework::Ref<NSURL> SharedSupportURL() const;  // nil before 10.6
    virtual framework::Ref<framework::FolderItem> SharedSupportDirectory() const;
    // The URL only says where a receipt belongs; a result other than nil does not prove that one
    // is there.
    virtual framework::Ref<NSURL> AppStoreReceiptURL() const;  // nil before 10.7
    virtual framework::Ref<framework::FolderItem> AppStoreReceiptDirectory() const;

    // Resources: "" for a path, nil for a URL or item, an empty array where nothing is found.
    virtual framework::String PathForResource(const framework::String& name, const framework::String& type) const;
    // The subdirectory is relative to the bundle's resources, not an absolute path; a lookup by
    // absolute bundle path is what PathForResourceInBundle offers.
    virtual framework::String PathForResource(const framework::String& name, const framework::String& type,
                                              const framework::String& subdirectory) const;
    virtual framework::String PathForResource(const framework::String& name, const framework::String& type,
                                              const framework::String& subdirectory,
                                              const framework::String& localization) const;
    // The class's own lookups in the bundle folder at a path.
    static framework::String PathForResourceInBundle(const framework::String& name, const framework::String& type,
                                                     const framework::String& bundlePath);
    static std::vector<framework::String> PathsForResourcesInBundle(const framework::String& type,
                                                                    const framework::String& bundlePath);
    virtual framework::String PathForAuxiliaryExecutable(const framework::String& name) const;
    virtual framework::String PathForImageResource(const framework::String& name) const;
    virtual framework::String PathForSoundResource(const framework::String& name) const;
    virtual std::vector<framework::String> PathsForResources(const framework::String& type,
                                                             const framework::String& subdirectory) const;
    virtual std::vector<framework::String> PathsForResources(const framework::String& type,
                                                             const framework::String& subdirectory,
                                                             const framework::String& localization) const;
    virtual framework::Ref<NSURL> URLForResource(const framework::String& name, const framework::String& extension) const;
    virtual framework::Ref<NSURL> URLForResource(const framework::String& name, const framework::String& extension,
                                                 const framework::String& subdirectory) const;
    // The fourth argument makes this a search in the bundle at that URL; no instance takes part,
    // even when it is called through one.
    static framework::Ref<NSURL> URLForResource(const framework::String& name, const framework::String& extension,
                                                const framework::String& subdirectory,
                                                const framework::Ref<NSURL>& bundleURL);
    virtual framework::Ref<NSURL> URLForAuxiliaryExecutable(const framework::String& name) const;
    virtual framework::Ref<NSURL> URLForImageResource(const framework::String& name) const;
    virtual std::vector<framework::Ref<NSURL>> URLsForResources(const framework::String& extension,
                                                                const framework::String& subdirectory) const;
    virtual std::vector<framework::Ref<NSURL>> URLsForResources(const framework::String& extension,
                                                                const framework::String& subdirectory,
                                                                const framework::String& localization) const;
    // The type of the third argument selects the overload: a String means a localisation in this
    // bundle, an NSURL reference means another bundle.
    static std::vector<framework::Ref<NSURL>> URLsForResources(const framework::String& extension,
                                                               const framework::String& subdirectory,
                                                               const framework::Ref<NSURL>& bundleURL);
    virtual framework::Ref<framework::FolderItem> FileForResource(const framework::String& name,
                                                                  const framework::String& extension) const;
    virtual framework::Ref<framework::FolderItem> FileForResource(const framework::String& name,
                                                                  const framework::String& extension,
                                                                  const framework::String& subdirectory) const;
    virtual framework::Ref<framework::FolderItem> FileForAuxiliaryExecutable(const framework::String& name) const;
    virtual framework::Ref<framework::FolderItem> FileForImageResource(const framework::String& name) const;
    // Entries match those of URLsForResources one for one, and a URL that holds nil leaves a nil
    // entry, so test each item before use. An error from creating an item is passed on to the
    // caller, and no list is returned.
    virtual std::vector<framework::Ref<framework::FolderItem>> FilesForResources(const framework::String& extension,
                                                                                 const framework::String& subdirectory) const;
    virtual std::vector<framework::Ref<framework::FolderItem>> FilesForResources(
        const framework::String& extension, const framework::String& subdirectory,
        const framework::String& localization) const;

    // Carries the namespace prefix, unlike the bare NSBundle that is used for registration and for
    // finding the native class, so the two names are not interchangeable.
    framework::String ClassName() const override { return "Cocoa.NSBundle"; }

protected:
    // The item of a file URL; nil for nil or a wrapper of nil. The framework's refusal goes on.
    static framework::Ref<framework::FolderItem> getDirectory(const framework::Ref<NSURL>& url);
    // As getDirectory for a raw URL, but nil for anything that fails.
    static framework::Ref<framework::FolderItem> bundleDirectory(objc::Id url);
    // The folders without the version test or the URL members' dispatch.
    framework::Ref<framework::FolderItem> _BundleDirectory() const;
    // Sends resourceURL straight to the native object, so an override of ResourceURL does not
    // affect it, and failures come back as nil through bundleDirectory.
    framework::Ref<framework::FolderItem> _ResourcesDirectory() const;
    // The receiver for class messages in static members, which have no native object of their own
    // to send to.
    static objc::ClassRef ClassRef();

private:
    // These helpers take a bare selector name that the compiler cannot check: a misspelt one shows
    // only at run time, and the method's return type must fit the helper.
    framework::String text(const char* selector) const;
    framework::Ref<NSURL> url(const char* selector) const;
    bool withError(const char* selector, framework::Ref<CoreFoundation::CFError>& error);
};

}  // namespace Cocoa
