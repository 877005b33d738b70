/*
 * Answers Carbon File Manager calls from POSIX paths. A reference is looked up in the shared
 * reference table for its path, and lstat then tells what stands there now. An FSSpec holds only a
 * volume number, a folder ID and a name, so volumes and folders are noted in the same table as
 * they are met. A specification can therefore be resolved only when its folder was noted before; a
 * volume's root folder is found through the volume number instead.
 */
#include <glib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/carbon/Errors.h"
#include "platform/carbon/Files.h"
#include "platform/carbon/ReferenceTable.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/RuntimeException.h"
#include "platform/objc/NativeStrings.h"

using framework::guarded;

namespace {

using carbon::ReferenceTable;

// A path with what lstat said of it; info means something only after itemAt has answered noErr.
struct Item {
    std::string path;
    struct stat info {};
};

// Expects an absolute path: "/usr/bin" gives "/usr", "/usr" gives "/", and "/" is its own parent.
std::string parentOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) { return path == "/" ? "" : path.substr(path.rfind('/') + 1); }

// The root already ends in a slash, so joining "/" and "usr" must not give "//usr".
std::string joined(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The item itself: a symbolic link is not followed.
OSErr itemAt(const std::string& path, Item& item) {
    item.path = path;
    return static_cast<OSErr>(carbon::StatusForErrno(lstat(path.c_str(), &item.info) == 0 ? 0 : errno));
}

// A reference stands for a path, not an open item: one whose item has since gone passes the table
// and then fails in lstat, usually with fnfErr.
OSErr itemFor(const FSRef* ref, Item& item) {
    std::string path;
    if (!ReferenceTable::Shared().PathOf(ref, path)) return errFSBadFSRef;
    return itemAt(path, item);
}

// A mount point lies on another device than the folder holding it: st_dev 50 inside a folder of
// st_dev 40 is a root. An unreadable parent counts as a boundary too, so upward walks end there.
bool isVolumeRoot(const Item& item) {
    struct stat parent {};
    return item.path == "/" || lstat(parentOf(item.path).c_str(), &parent) != 0 || parent.st_dev != item.info.st_dev;
}

// Climbs until the device changes. With a volume mounted at /media/disk, the item /media/disk/a/b
// moves root to /media/disk/a and then to /media/disk, where the loop stops.
FSVolumeRefNum volumeOf(const Item& item) {
    // The root file system is met first, so that it is the start-up volume.
    static const bool rootFirst = [] {
        Item root;
        if (itemAt("/", root) == noErr) ReferenceTable::Shared().VolumeNumber(root.info.st_dev, "/");
        return true;
    }();
    (void)rootFirst;
    std::string root = item.path;
    for (Item at = item; !isVolumeRoot(at);) {
        root = parentOf(at.path);
        if (itemAt(root, at) != noErr) break;
    }
    return ReferenceTable::Shared().VolumeNumber(item.info.st_dev, root);
}

// A volume's root folder is 2; other items take their inode number, kept clear of the reserved IDs.
UInt32 nodeIDOf(const Item& item) {
    if (isVolumeRoot(item)) return fsRtDirID;
    // Only the low 32 bits are kept: inode 0x100000005 becomes 5, which is below 16 and so turns
    // into 0x80000005.
    auto id = static_cast<UInt32>(item.info.st_ino);
    return id < 16 ? id | 0x80000000u : id;
}

// The folder's node ID, remembered so that a specification can name the folder by it.
UInt32 noteFolder(const Item& folder) {
    UInt32 id = nodeIDOf(folder);
    ReferenceTable::Shared().NoteFolder(volumeOf(folder), id, folder.path);
    return id;
}

// Also notes the parent folder, which is what lets a specification with this ID be resolved later.
// A volume's root, or an item whose parent cannot be read, gets fsRtParID.
UInt32 parentIDOf(const Item& item) {
    Item parent;
    if (isVolumeRoot(item) || itemAt(parentOf(item.path), parent) != noErr) return fsRtParID;
    return noteFolder(parent);
}

// A name that is no UTF-8 keeps its bytes (see objc::StrayBytes), so the name leads back to the item.
OSErr fillName(const std::string& name, HFSUniStr255* out) {
    std::u16string units = objc::charactersOfUTF8(name);
    // The limit counts UTF-16 units, so a character outside the basic plane takes two of the 255.
    if (units.size() > 255) return bdNamErr;
    out->length = static_cast<UInt16>(units.size());
    std::memcpy(out->unicode, units.data(), units.size() * sizeof(UniChar));
    return noErr;
}

// The classic file-name encoding is Mac OS Roman; a name it cannot hold in 63 bytes has no specification.
OSErr fillSpec(FSVolumeRefNum volume, UInt32 parentID, const std::string& name, FSSpec* spec) {
    gsize written = 0;
    std::unique_ptr<gchar, decltype(&g_free)> roman(
        g_convert(name.c_str(), static_cast<gssize>(name.size()), "MACINTOSH", "UTF-8", nullptr, &written, nullptr),
        g_free);
    // The length is measured after conversion: "é" is two bytes in UTF-8 but one here. The
    // specification is untouched until this check has passed.
    if (!roman || written > 63) return bdNamErr;
    std::memset(spec, 0, sizeof *spec);
    spec->vRefNum = volume;
    // An ID with the top bit set turns negative, 0x80000005 becoming -2147483643; readers cast it
    // back to UInt32 and get the same ID.
    spec->parID = static_cast<SInt32>(parentID);
    spec->name[0] = static_cast<unsigned char>(written);
    std::memcpy(spec->name + 1, roman.get(), written);
    return noErr;
}

// A Pascal string keeps its length in the first byte and has no closing zero. The empty result
// matters to callers, which take it for the folder itself.
std::string fromRoman(const unsigned char* pascal) {
    if (!pascal || pascal[0] == 0) return "";
    std::unique_ptr<gchar, decltype(&g_free)> utf8(
        g_convert(reinterpret_cast<const char*>(pascal + 1), pascal[0], "UTF-8", "MACINTOSH", nullptr, nullptr, nullptr),
        g_free);
    return utf8 ? utf8.get() : "";
}

OSStatus makeRef(const std::string& path, bool followLeaf, FSRef* ref, Boolean* isDirectory) {
    std::string target;
    try {
        target = framework::AbsolutePath(path.empty() ? "." : path);  // an empty path is the current folder
    } catch (const framework::RuntimeException&) {
        return fnfErr;  // the current folder is gone
    }
    if (followLeaf) {
        // realpath resolves links anywhere in the path, not just the last one. For a dangling link
        // it fails, and the reference is then made to the link itself.
        std::unique_ptr<char, decltype(&std::free)> real(realpath(target.c_str(), nullptr), std::free);
        if (real) target = real.get();
    }
    Item item;
    if (OSErr error = itemAt(target, item)) return error;
    ReferenceTable::Shared().Fill(item.path, ref);
    // Taken from lstat, so a link to a folder that was not followed is reported as no directory.
    if (isDirectory) *isDirectory = S_ISDIR(item.info.st_mode);
    return noErr;
}

}  // namespace

extern "C" {

OSStatus FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory) {
    return FSPathMakeRefWithOptions(path, kFSPathMakeRefDefaultOptions, ref, isDirectory);
}

OSStatus FSPathMakeRefWithOptions(const UInt8* path, OptionBits options, FSRef* ref, Boolean* isDirectory) {
    return guarded(paramErr, [&]() -> OSStatus {
        // An empty path is refused here because makeRef would read it as the current folder.
        if (!path || !ref || !*path) return paramErr;
        return makeRef(reinterpret_cast<const char*>(path), !(options & kFSPathMakeRefDoNotFollowLeafSymlink), ref,
                       isDirectory);
    });
}

OSStatus FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 maxPathSize) {
    return guarded(paramErr, [&]() -> OSStatus {
        Item item;
        if (!path) return paramErr;
        if (OSErr error = itemFor(ref, item)) return error;
        // The closing zero needs room as well: a path of 10 bytes takes a buffer of 11. A smaller
        // buffer is left unwritten.
        if (item.path.size() + 1 > maxPathSize) return paramErr;
        std::memcpy(path, item.path.c_str(), item.path.size() + 1);
        return noErr;
    });
}

OSErr FSMakeFSRefUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name, TextEncoding,
                         FSRef* newRef) {
    return guarded(paramErr, [&]() -> OSErr {
        Item parent;
        // A null name is let through only with length 0, and the empty name is then refused as
        // bdNamErr.
        if (!newRef || (nameLength && !name)) return paramErr;
        if (OSErr error = itemFor(parentRef, parent)) return error;
        if (!S_ISDIR(parent.info.st_mode)) return dirNFErr;
        // The set of forbidden characters below is built with an explicit length of 2, as a plain
        // C string would end at its zero byte.
        std::string child =
            objc::utf8OfCharacters(std::u16string_view(reinterpret_cast<const char16_t*>(name), nameLength));
        // A zero byte would end the path early and name another item.
        if (child.empty() || child == "." || child == ".." ||
            child.find_first_of(std::string("/\0", 2)) != std::string::npos)
            return bdNamErr;
        Item item;
        if (OSErr error = itemAt(joined(parent.path, child), item)) return error;
        ReferenceTable::Shared().Fill(item.path, newRef);
        return noErr;
    });
}

// The bitmap governs only catalogInfo, where fields that were not asked for keep their values.
// Outputs are filled in turn, so an error from a later one leaves the earlier ones written.
OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                       HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef) {
    return guarded(paramErr, [&]() -> OSErr {
        Item item;
        if (OSErr error = itemFor(ref, item)) return error;
        if (catalogInfo) {
            if (whichInfo & kFSCatInfoNodeFlags)
                catalogInfo->nodeFlags = S_ISDIR(item.info.st_mode) ? kFSNodeIsDirectoryMask : 0;
            if (whichInfo & kFSCatInfoVolume) catalogInfo->volume = volumeOf(item);
            if (whichInfo & kFSCatInfoParentDirID) catalogInfo->parentDirID = parentIDOf(item);
            if (whichInfo & kFSCatInfoNodeID) catalogInfo->nodeID = nodeIDOf(item);
        }
        // Done whatever was asked for, so that a folder's node ID can serve as the directory ID in
        // FSMakeFSSpec afterwards.
        if (S_ISDIR(item.info.st_mode)) noteFolder(item);
        if (outName)
            if (OSErr error = fillName(nameOf(item.path), outName)) return error;
        if (fsSpec)
            if (OSErr error = fillSpec(volumeOf(item), parentIDOf(item), nameOf(item.path), fsSpec)) return error;
        if (parentRef) {
            // Nothing lies above a volume's root, so its parent reference is all zero bytes.
            if (isVolumeRoot(item)) std::memset(parentRef->hidden, 0, sizeof parentRef->hidden);
            else ReferenceTable::Shared().Fill(parentOf(item.path), parentRef);
        }
        return noErr;
    });
}

OSErr FSGetVolumeInfo(FSVolumeRefNum volume, ItemCount volumeIndex, FSVolumeRefNum* actualVolume, UInt32 whichInfo,
                      void*, HFSUniStr255* volumeName, FSRef* rootDirectory) {
    return guarded(paramErr, [&]() -> OSErr {
        // Volumes are found by number only; walking them by index or asking for the information
        // record is refused.
        if (volumeIndex != 0 || whichInfo != 0) return paramErr;
        std::string root;
        Item rootItem;
        if (itemAt("/", rootItem) == noErr) volumeOf(rootItem);  // the start-up volume is always known
        if (!ReferenceTable::Shared().VolumeRoot(volume, root)) return nsvErr;
        if (actualVolume) *actualVolume = volume;
        // The name is that of the mount folder: /media/disk gives "disk", and the start-up volume
        // at / gives an empty name.
        if (volumeName)
            if (OSErr error = fillName(nameOf(root), volumeName)) return error;
        if (rootDirectory) ReferenceTable::Shared().Fill(root, rootDirectory);
        return noErr;
    });
}

OSErr FSMakeFSSpec(FSVolumeRefNum vRefNum, SInt32 dirID, ConstStr255Param fileName, FSSpec* spec) {
    return guarded(paramErr, [&]() -> OSErr {
        if (!spec) return paramErr;
        std::string folder;
        auto id = static_cast<UInt32>(dirID);
        // The root folder has the same ID on each volume, so it is resolved by the volume number
        // and need not have been noted.
        bool known = id == fsRtDirID ? ReferenceTable::Shared().VolumeRoot(vRefNum, folder)
                                     : ReferenceTable::Shared().FolderPath(vRefNum, id, folder);
        if (!known) return dirNFErr;
        std::string name = fromRoman(fileName);
        if (name.empty()) {  // the folder's own specification
            Item item;
            if (OSErr error = itemAt(folder, item)) return error;
            return fillSpec(vRefNum, parentIDOf(item), nameOf(folder), spec);
        }
        // A slash would lead into another folder than the one the specification names.
        if (name.find('/') != std::string::npos) return bdNamErr;
        if (OSErr error = fillSpec(vRefNum, id, name, spec)) return error;
        Item item;
        // The specification is complete before this check, so a missing item gives fnfErr together
        // with a usable specification, as needed for an item about to be created.
        return itemAt(joined(folder, name), item);
    });
}

OSErr FSpMakeFSRef(const FSSpec* spec, FSRef* ref) {
    return guarded(paramErr, [&]() -> OSErr {
        if (!spec || !ref) return paramErr;
        std::string folder;
        auto id = static_cast<UInt32>(spec->parID);
        // This parent ID stands for the level above a volume's root, so the root itself is meant
        // and the name is not consulted.
        if (id == fsRtParID) return FSGetVolumeInfo(spec->vRefNum, 0, nullptr, 0, nullptr, nullptr, ref);
        bool known = id == fsRtDirID ? ReferenceTable::Shared().VolumeRoot(spec->vRefNum, folder)
                                     : ReferenceTable::Shared().FolderPath(spec->vRefNum, id, folder);
        if (!known) return dirNFErr;
        std::string name = fromRoman(spec->name);
        Item item;
        // Unlike a specification, a reference needs an existing item; on failure ref stays as it
        // was.
        if (OSErr error = itemAt(name.empty() ? folder : joined(folder, name), item)) return error;
        ReferenceTable::Shared().Fill(item.path, ref);
        return noErr;
    });
}

}  // extern "C"
