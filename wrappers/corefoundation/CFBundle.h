#pragma once
#include "platform/corefoundation/CFBundle.h"
#include "platform/corefoundation/StringBridge.h"
#include "platform/framework/FolderItem.h"
#include "wrappers/corefoundation/CFArray.h"
#include "wrappers/corefoundation/CFDictionary.h"
#include "wrappers/corefoundation/CFURL.h"

namespace CoreFoundation {

// A bundle: the road to data symbols and string constants looked up by name, and to frameworks
// loaded by name. Missing bundles, symbols and folders are answers (nil, ""), not errors.
class CFBundle : public CFType {
public:
    CFBundle();  // the main bundle
    CFBundle(CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }

    // The main bundle: the same wrapper on every call.
    static framework::Ref<CFBundle> Application();
    // A new wrapper at each call; nil when no bundle has the identifier.
    static framework::Ref<CFBundle> NewCFBundleFromID(const framework::String& id);
    // Nil for a nil or null URL and for a URL that names no bundle.
    static framework::Ref<CFBundle> NewCFBundleFromURL(const framework::Ref<CFURL>& url);
    // The bundles of the folder's sub-folders; an array wrapper of NULL (never nil) when there are none.
    static framework::Ref<CFArray> NewCFBundlesFromFolder(const framework::Ref<CFURL>& folder);

    // The symbol's address, valid while the bundle's code stays loaded; nil when it is absent.
    void* DataPointerNotRetained(const framework::String& name) const;
    void* FunctionPointerForName(const framework::String& name) const;
    // The string constant held by the named data symbol; the empty string when there is none.
    framework::CFStringRef StringPointerRetained(const framework::String& name) const;
    framework::Ref<CFDictionary> InfoDictionary() const;
    // The value wrapped by its type; nil when the key is absent.
    framework::Ref<CFType> InfoDictionaryValue(const framework::String& key) const;
    // Loads the bundle's code; False for a null bundle. Raises the platform's error as MacOSError.
    bool Load();
    framework::Ref<CFURL> ExecutableFile() const;
    framework::Ref<CFURL> FrameworksDirectory() const;
    framework::Ref<CFURL> ResourcesDirectory() const;
    framework::Ref<CFURL> SupportFilesDirectory() const;
    // Looks nothing up: always raises RuntimeException.
    framework::Ref<CFURL> Resource(const framework::String& name, const framework::String& type,
                                   const framework::String& subFolder) const;

    framework::Ref<CFURL> URL() const;
    // Raises NilObjectException when the bundle has no folder.
    framework::Ref<framework::FolderItem> FolderItemValue() const;
    framework::String Identifier() const;

    static CFTypeID ClassID();
    framework::String ClassName() const override { return "CoreFoundation.CFBundle"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }

private:
    CFBundleRef ref() const { return static_cast<CFBundleRef>(const_cast<void*>(Reference())); }
    static framework::Ref<CFBundle> NewCFBundle(CFTypeRef ref, bool hasOwnership);
    static framework::Ref<CFURL> MakeCFURL(CFTypeRef ref, bool hasOwnership);
};

}  // namespace CoreFoundation
