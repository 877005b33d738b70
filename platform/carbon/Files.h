#pragma once
// Carbon file references. An FSRef is 80 opaque bytes that name an item through a process-wide table,
// so a path of any length has one; the same path always gives the same bytes. An FSRef names the item
// itself (a symbolic link is not followed), and a reference to an item that has gone answers fnfErr.
// Volumes are the mounted file systems, numbered -100, -101, … in the order this process meets them
// (the root file system first); a volume's root folder has the node ID 2 and the parent ID 1.
#include "platform/carbon/MacTypes.h"

extern "C" {

struct FSRef {
    UInt8 hidden[80];
};
typedef SInt16 FSVolumeRefNum;

#pragma pack(push, 2)
struct FSSpec {
    FSVolumeRefNum vRefNum;
    SInt32 parID;
    Str63 name;  // a length byte, then the name in the classic Mac OS Roman encoding
};
#pragma pack(pop)

struct HFSUniStr255 {
    UInt16 length;
    UniChar unicode[255];
};

enum { fsRtParID = 1, fsRtDirID = 2 };
enum { kFSInvalidVolumeRefNum = 0 };

typedef UInt32 FSCatalogInfoBitmap;
enum {
    kFSCatInfoNone = 0,
    kFSCatInfoNodeFlags = 0x2,
    kFSCatInfoVolume = 0x4,
    kFSCatInfoParentDirID = 0x8,
    kFSCatInfoNodeID = 0x10,
};
enum { kFSNodeIsDirectoryMask = 0x10 };

// The catalogue record: the fields this layer fills, then room for the rest of the platform's record.
struct FSCatalogInfo {
    UInt16 nodeFlags;
    FSVolumeRefNum volume;
    UInt32 parentDirID;
    UInt32 nodeID;
    UInt8 otherInfo[132];
};

enum { kFSPathMakeRefDefaultOptions = 0, kFSPathMakeRefDoNotFollowLeafSymlink = 1 };

// A path (UTF-8, absolute or from the current folder) to a reference; the leaf link is followed
// unless the option says not to. fnfErr when the item does not exist.
OSStatus FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory);
OSStatus FSPathMakeRefWithOptions(const UInt8* path, OptionBits options, FSRef* ref, Boolean* isDirectory);
// The reference's path, with a closing zero byte; paramErr when it does not fit in maxPathSize bytes.
OSStatus FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 maxPathSize);
// The item of that name (UTF-16) in the folder parentRef names; the text-encoding hint is not needed.
OSErr FSMakeFSRefUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                         TextEncoding textEncodingHint, FSRef* newRef);
// Any output may be null. A volume's root folder has no parent: parentRef then is all zero bytes.
OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                       HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef);
// The root folder (and name) of a volume given by its number; volumeIndex must be 0 and whichInfo
// kFSCatInfoNone, since the layer keeps no further volume information. nsvErr for an unknown volume.
OSErr FSGetVolumeInfo(FSVolumeRefNum volume, ItemCount volumeIndex, FSVolumeRefNum* actualVolume,
                      UInt32 whichInfo, void* info, HFSUniStr255* volumeName, FSRef* rootDirectory);
// The specification of fileName in folder dirID of the volume; an empty name gives the folder's own
// specification. A folder is found by its ID when this process has met it (through a reference or a
// specification) or when it is a volume's root. fnfErr, with the specification filled in, when the
// item does not exist; dirNFErr for an unknown folder; bdNamErr for a name that the 63-byte Mac OS Roman
// field cannot hold.
OSErr FSMakeFSSpec(FSVolumeRefNum vRefNum, SInt32 dirID, ConstStr255Param fileName, FSSpec* spec);
OSErr FSpMakeFSRef(const FSSpec* spec, FSRef* ref);

}  // extern "C"
