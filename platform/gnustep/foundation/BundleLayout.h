#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/objc/Owned.h"

namespace gnustep {

// Where a bundle folder keeps its parts: in the macOS layout (Contents/Info.plist, Contents/MacOS,
// Contents/Resources) or flat, as GNUstep lays bundles out. Foundation's bundles and the CoreFoundation
// layer's read a bundle through this one reader.
class BundleLayout {
public:
    explicit BundleLayout(std::string path);  // trailing slashes are dropped

    // True for a folder that holds Contents/.
    static bool HasContents(const std::string& path);

    bool IsContents() const { return contents_; }
    const std::string& Path() const { return path_; }
    // The folder that holds the information file, the executable and the resources.
    const std::string& Support() const { return support_; }
    // A standard folder by its macOS name ("Resources", "PlugIns", "Frameworks", "SharedSupport" …);
    // the flat layout keeps its own names for the plug-ins and the private frameworks.
    std::string Folder(const std::string& name) const;
    // The information dictionary, XML or binary; an empty one when the file is missing or unreadable, or
    // when no property-list reader has been handed in. Nothing raised leaves it.
    objc::Owned ReadInfo() const;
    // Reads information files from now on: a new list of the bytes, or nil. The CoreFoundation layer
    // hands in its own readers when it loads: GNUstep's raise and leak on a broken file.
    using PropertyListReader = objc::Owned (*)(const uint8_t* bytes, std::size_t length);
    static void UsePropertyListReader(PropertyListReader reader);
    // The executable the information names (or the one named as the folder), "" when there is none.
    std::string ExecutablePath(objc::Id info) const;

private:
    std::string path_;
    std::string support_;
    bool contents_ = false;
};

// A string value of the information dictionary; "" for none or for another kind of value.
std::string InfoString(objc::Id info, const char* key);

}  // namespace gnustep
