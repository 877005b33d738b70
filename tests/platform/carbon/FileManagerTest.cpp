/*
 * Converts between paths, file references, catalog names and file specifications, and checks that
 * each route leads back to the same item. The tests make real files under HOME, turn them into
 * references with refOf, and compare the result of pathOf with the path they began with. Folders
 * and links must be newly made, so HOME has to start without them. A reference describes an
 * existing item, which is why files are written before refOf is called.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/carbon/Files.h"

namespace {

std::string home() { return std::getenv("HOME"); }
// The pointer borrows the string's buffer. For a temporary, as in bytes(home() + "/missing"), it
// is valid only until the end of the full expression, so it must not be stored.
const UInt8* bytes(const std::string& text) { return reinterpret_cast<const UInt8*>(text.c_str()); }

// A failure comes back as text such as "error -43", so a test can compare an expected error the
// same way as a path.
std::string pathOf(const FSRef& ref) {
    UInt8 path[8192];
    OSStatus result = FSRefMakePath(&ref, path, sizeof path);
    return result == noErr ? std::string(reinterpret_cast<char*>(path)) : "error " + std::to_string(result);
}

// The default options follow a link in the last component; pass
// kFSPathMakeRefDoNotFollowLeafSymlink to get the link itself.
FSRef refOf(const std::string& path, OptionBits options = kFSPathMakeRefDefaultOptions) {
    FSRef ref{};
    EXPECT_EQ(FSPathMakeRefWithOptions(bytes(path), options, &ref, nullptr), noErr) << path;
    return ref;
}

TEST(FileReferences, AFileConvertsBackToTheSamePathAtAnyLength) {
    std::string deep = home();
    // Each round adds 181 characters, a slash and a 180-character name, which keeps every
    // component under the usual limit of 255. From a home of 20 characters it takes 11 rounds: 20
    // + 11 * 181 = 2011.
    while (deep.size() < 2000) {
        deep += "/" + std::string(180, 'd');
        ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    }
    std::string file = deep + "/file";
    std::ofstream(file) << "x";
    ASSERT_GE(file.size(), 2000u);

    FSRef ref{}, again{};
    // Starts as true so that the false expected below must have been written by the call.
    Boolean folder = true;
    ASSERT_EQ(FSPathMakeRef(bytes(file), &ref, &folder), noErr);
    EXPECT_FALSE(folder);
    EXPECT_EQ(pathOf(ref), file);
    ASSERT_EQ(FSPathMakeRef(bytes(deep + "/./file"), &again, nullptr), noErr);
    // Compares every byte, so two spellings of one path must give identical references, with no
    // leftover bytes that differ.
    EXPECT_EQ(std::memcmp(&ref, &again, sizeof ref), 0);

    UInt8 small[16];
    // A buffer that is too short gives an error, not a shortened path that could name another
    // item.
    EXPECT_EQ(FSRefMakePath(&ref, small, sizeof small), paramErr);
    unlink(file.c_str());
    EXPECT_EQ(pathOf(ref), "error " + std::to_string(fnfErr));  // a stale reference names nothing
    FSRef zero{};
    EXPECT_EQ(pathOf(zero), "error " + std::to_string(errFSBadFSRef));
    EXPECT_EQ(FSPathMakeRef(bytes(home() + "/missing"), &again, nullptr), fnfErr);
}

TEST(FileReferences, FollowsALeafLinkOnlyWhenAsked) {
    std::ofstream(home() + "/target") << "x";
    // The link holds a relative name, which is resolved against the folder the link is in.
    ASSERT_EQ(symlink("target", (home() + "/link").c_str()), 0);
    EXPECT_EQ(pathOf(refOf(home() + "/link")), home() + "/target");
    EXPECT_EQ(pathOf(refOf(home() + "/link", kFSPathMakeRefDoNotFollowLeafSymlink)), home() + "/link");
}

TEST(FileReferences, MakesChildReferencesFromUnicodeNames) {
    const std::u16string name = u"caf\u00e9 \u2603";
    std::ofstream(home() + "/caf\xC3\xA9 \xE2\x98\x83") << "x";
    FSRef folder = refOf(home()), child{};
    ASSERT_EQ(FSMakeFSRefUnicode(&folder, name.size(), reinterpret_cast<const UniChar*>(name.data()), 0xFFFF, &child),
              noErr);
    EXPECT_EQ(pathOf(child), home() + "/caf\xC3\xA9 \xE2\x98\x83");
    // The explicit length 7 takes the six units of the existing file's name and the zero after it;
    // without it the string would end at the zero. Such a name must be refused, not cut down to
    // the file that exists.
    const std::u16string missing = u"missing", up = u"..", zero = std::u16string(u"caf\u00e9 \u2603\0x", 7);
    EXPECT_EQ(FSMakeFSRefUnicode(&folder, missing.size(), reinterpret_cast<const UniChar*>(missing.data()), 0, &child),
              fnfErr);
    EXPECT_EQ(FSMakeFSRefUnicode(&folder, up.size(), reinterpret_cast<const UniChar*>(up.data()), 0, &child), bdNamErr);
    EXPECT_EQ(FSMakeFSRefUnicode(&folder, zero.size(), reinterpret_cast<const UniChar*>(zero.data()), 0, &child), bdNamErr);
    FSRef file = refOf(home() + "/caf\xC3\xA9 \xE2\x98\x83");
    // The parent is a file here, and that is reported ahead of the missing child.
    EXPECT_EQ(FSMakeFSRefUnicode(&file, missing.size(), reinterpret_cast<const UniChar*>(missing.data()), 0, &child),
              dirNFErr);
}

TEST(FileReferences, ANameOfAnyBytesLeadsFromItsCatalogNameBackToTheItem) {
    FSRef folder = refOf(home());
    // The first two names are not valid UTF-8, so their UTF-16 catalog names must carry the odd
    // bytes in a form that converts back exactly.
    for (const std::string name : {"t\xE9t\xE9.dlog", "\xFF\xFE", "caf\xC3\xA9", "line\nbreak", "-dash", "100% #1?"}) {
        SCOPED_TRACE(name);
        std::ofstream(home() + "/" + name) << "x";
        HFSUniStr255 catalogName{};
        FSRef item = refOf(home() + "/" + name);
        ASSERT_EQ(FSGetCatalogInfo(&item, kFSCatInfoNone, nullptr, &catalogName, nullptr, nullptr),
                  noErr);
        FSRef child{};
        ASSERT_EQ(FSMakeFSRefUnicode(&folder, catalogName.length, catalogName.unicode, 0xFFFF, &child), noErr);
        EXPECT_EQ(pathOf(child), home() + "/" + name);
    }
}

TEST(FileReferences, CatalogInfoNamesTheVolumeTheParentAndTheName) {
    FSRef root = refOf("/"), parent{};
    FSCatalogInfo info{};
    ASSERT_EQ(FSGetCatalogInfo(&root, kFSCatInfoVolume | kFSCatInfoParentDirID | kFSCatInfoNodeID, &info, nullptr,
                               nullptr, &parent),
              noErr);
    EXPECT_EQ(info.volume, -100);  // the start-up volume
    EXPECT_EQ(info.parentDirID, static_cast<UInt32>(fsRtParID));
    EXPECT_EQ(info.nodeID, static_cast<UInt32>(fsRtDirID));
    // The root has no parent, yet the query succeeds; the parent reference simply names nothing,
    // as a zeroed one does.
    EXPECT_EQ(pathOf(parent), "error " + std::to_string(errFSBadFSRef));

    ASSERT_EQ(mkdir((home() + "/folder").c_str(), 0755), 0);
    std::ofstream(home() + "/folder/na\xC3\xAFve") << "x";
    FSRef file = refOf(home() + "/folder/na\xC3\xAFve"), folder = refOf(home() + "/folder");
    FSCatalogInfo folderInfo{};
    HFSUniStr255 name{};
    // info still holds the root's values from the query above, so only the fields asked for in
    // this mask may be read from it.
    ASSERT_EQ(FSGetCatalogInfo(&file, kFSCatInfoParentDirID | kFSCatInfoNodeFlags, &info, &name, nullptr, &parent), noErr);
    ASSERT_EQ(FSGetCatalogInfo(&folder, kFSCatInfoNodeID | kFSCatInfoNodeFlags, &folderInfo, nullptr, nullptr, nullptr),
              noErr);
    EXPECT_EQ(info.parentDirID, folderInfo.nodeID);
    EXPECT_EQ(info.nodeFlags & kFSNodeIsDirectoryMask, 0);
    EXPECT_NE(folderInfo.nodeFlags & kFSNodeIsDirectoryMask, 0);
    // The length counts UTF-16 units, 5 for this name, although it takes 6 bytes in UTF-8.
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(name.unicode), name.length), u"na\u00efve");
    EXPECT_EQ(pathOf(parent), home() + "/folder");

    FSRef volumeRoot{};
    FSVolumeRefNum actual = 0;
    ASSERT_EQ(FSGetVolumeInfo(-100, 0, &actual, 0, nullptr, nullptr, &volumeRoot), noErr);
    EXPECT_EQ(pathOf(volumeRoot), "/");
    EXPECT_EQ(FSGetVolumeInfo(-3000, 0, nullptr, 0, nullptr, nullptr, &volumeRoot), nsvErr);
}

// Up from a specification with one FSMakeFSSpec call per folder, then down again by name.
std::string pathOf(const FSSpec& spec) {
    std::string name(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]);  // ASCII names in this test
    // This ends the recursion: a parent of fsRtParID marks the specification of a volume's root,
    // whose path comes from the volume itself.
    if (spec.parID == fsRtParID) {
        FSRef root{};
        return FSGetVolumeInfo(spec.vRefNum, 0, nullptr, 0, nullptr, nullptr, &root) == noErr ? pathOf(root) : "?";
    }
    FSSpec parent{};
    // A name of length 0 asks for the folder parID itself. The specification that comes back holds
    // that folder's name and its own parent, one level further up.
    const unsigned char empty[1] = {0};
    if (FSMakeFSSpec(spec.vRefNum, spec.parID, empty, &parent) != noErr) return "?";
    std::string folder = pathOf(parent);
    // The root's path already ends in a slash, so "one" below it gives "/one" and not "//one".
    return folder == "/" ? "/" + name : folder + "/" + name;
}

TEST(FileReferences, SpecificationsWalkUpToTheVolumeAndBack) {
    ASSERT_EQ(mkdir((home() + "/one").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((home() + "/one/two").c_str(), 0755), 0);
    std::ofstream(home() + "/one/two/file") << "x";
    FSRef file = refOf(home() + "/one/two/file"), back{};
    FSSpec spec{};
    ASSERT_EQ(FSGetCatalogInfo(&file, kFSCatInfoNone, nullptr, nullptr, &spec, nullptr), noErr);
    EXPECT_EQ(pathOf(spec), home() + "/one/two/file");
    ASSERT_EQ(FSpMakeFSRef(&spec, &back), noErr);
    EXPECT_EQ(pathOf(back), home() + "/one/two/file");

    // The literal is split because c, a and f are hex digits and would otherwise be read as part
    // of the \x04 escape. The 4 is the length byte, as é takes a single byte in this encoding.
    const unsigned char cafe[] = "\x04" "caf\x8E";  // "café" in Mac OS Roman
    FSSpec named{};
    EXPECT_EQ(FSMakeFSSpec(spec.vRefNum, spec.parID, cafe, &named), fnfErr);  // filled in, though missing
    std::ofstream(home() + "/one/two/caf\xC3\xA9") << "x";
    ASSERT_EQ(FSMakeFSSpec(spec.vRefNum, spec.parID, cafe, &named), noErr);
    ASSERT_EQ(FSpMakeFSRef(&named, &back), noErr);
    EXPECT_EQ(pathOf(back), home() + "/one/two/caf\xC3\xA9");
    // An unknown folder number gives dirNFErr, unlike a missing name in a known folder, which gave
    // fnfErr above.
    EXPECT_EQ(FSMakeFSSpec(spec.vRefNum, 0x7FFFFFF0, cafe, &named), dirNFErr);

    std::ofstream(home() + "/one/two/snow \xE2\x98\x83") << "x";
    FSRef snow = refOf(home() + "/one/two/snow \xE2\x98\x83");
    // Mac OS Roman has no snowman, so a specification cannot hold this name, although a reference
    // to the file can be made.
    EXPECT_EQ(FSGetCatalogInfo(&snow, kFSCatInfoNone, nullptr, nullptr, &spec, nullptr), bdNamErr);
}

}  // namespace
