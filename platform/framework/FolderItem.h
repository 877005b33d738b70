#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/MemoryBlock.h"
#include "platform/framework/Object.h"
#include "platform/framework/String.h"

namespace framework {

// A file or folder named by its path, with the framework's file operations. The item need not exist;
// its path is absolute and kept without a trailing "/".
class FolderItem : public Object {
public:
    // How a path text is read.
    enum PathMode : int32_t {
        PathTypeAbsolute = 0,  // the classic colon-separated form, which Linux has no use for
        PathTypeShell = 1,     // a POSIX path
        PathTypeURL = 2,       // a "file:" URL with percent escapes
        PathTypeNative = 3,    // a POSIX path
    };

    // Errors that LastErrorCode reports; any other failure reports the negated errno.
    enum ErrorCode : int32_t {
        NoError = 0,
        DestDoesNotExistError = 101,
        FileNotFound = 102,
        AccessDenied = 103,
        NotEnoughMemory = 104,
        FileInUse = 105,
        InvalidName = 106,
    };

    // Raises UnsupportedFormatException for a text that is no path of the given mode. A relative
    // path is taken from the current folder.
    explicit FolderItem(const String& path, int32_t pathMode = PathTypeNative);

    bool Exists() const;     // the item itself (a symbolic link counts, whatever it points to)
    bool Directory() const;  // a folder, or a link to one
    bool Alias() const;      // a symbolic link

    // The folder's items are numbered from 1 in byte order of their names, so every listing of the
    // same folder is the same. Item and Child resolve a link to the item it points to; TrueItem and
    // TrueChild give the link itself. Each answers nil where there is no such item, and Child and
    // TrueChild also when this item is not an existing folder.
    // Freshness: Count reads the folder anew; Item and TrueItem number by the listing the last Count read
    // (reading one if none), so a walk costs one read, and an item gone since that listing answers nil.
    int32_t Count() const;
    Ref<FolderItem> Item(int32_t index) const;
    Ref<FolderItem> TrueItem(int32_t index) const;
    Ref<FolderItem> Child(const String& name) const;
    Ref<FolderItem> TrueChild(const String& name) const;
    Ref<FolderItem> Parent() const;  // nil for the root folder

    String Name() const;
    String NativePath() const;
    String ShellPath() const { return NativePath(); }
    String URLPath() const;  // "file://" and the escaped path, with a trailing "/" for a folder

    // Each sets LastErrorCode. Delete removes a file, a link or an empty folder. MoveFileTo moves the
    // item into an existing destination folder under its own name, or to the destination item's
    // place; it never replaces an item that is there, and it keeps naming the old place.
    void CreateAsFolder();
    void Delete();
    void MoveFileTo(const Ref<FolderItem>& destination);
    int32_t LastErrorCode() const { return lastError_; }

    // Opens the item with the desktop's default application; reports nothing back.
    void Launch(bool activate = true) const;

    // The Carbon volume reference number of the volume that holds the item (or, for an item that does
    // not exist, its nearest existing folder); 0 when there is none.
    int16_t MacVRefNum() const;
    // The item an 80-byte Carbon file reference names, aliases not resolved; nil when it names none or
    // the block is too small to be one.
    static Ref<FolderItem> CreateFromMacFSRef(const Ref<MemoryBlock>& fsRef);

    const std::string& Path() const { return path_; }

    String ClassName() const override { return "FolderItem"; }

private:
    Ref<FolderItem> child(const std::string& name, bool resolveLinks) const;
    Ref<FolderItem> item(int32_t index, bool resolveLinks) const;
    const std::vector<std::string>& listing() const;
    void setError(int errorNumber, bool destinationMissing = false);

    std::string path_;
    int32_t lastError_ = NoError;
    mutable std::optional<std::vector<std::string>> listing_;  // the names, as the last Count read them
};

// A POSIX path made absolute from the current folder, "/a//b/./c/" as "/a/b/c"; ".." stays, because only the
// file system knows where it leads. Raises UnsupportedFormatException for an empty path.
std::string AbsolutePath(const std::string& path);

// An item for a path text of the given mode; nil when the text is no path or a folder on the way to
// the item does not exist.
Ref<FolderItem> GetFolderItem(const String& path, int32_t pathMode = FolderItem::PathTypeNative);

}  // namespace framework
