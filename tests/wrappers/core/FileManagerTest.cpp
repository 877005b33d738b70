/*
 * Checks the conversions between folder items, POSIX paths and the two older Carbon ways to name a
 * file, the FSRef and the FSSpec. The helpers make real files under the home folder and get
 * references and specifications for them from Carbon itself, so the wrappers are compared with
 * what the system hands out. A specification holds only a volume number, a parent folder ID and a
 * name, so its test also sets the list of volumes that the lookup may use.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/carbon/Files.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/Volumes.h"
#include "wrappers/core/FSRef.h"
#include "wrappers/core/FileManager.h"

using framework::FolderItem;
using framework::New;
using framework::Ref;

namespace {

std::string home() { return std::getenv("HOME"); }

// Fills a new reference the way a caller does: through the block the reference hands out.
Ref<FileManager::FSRef> referenceTo(const std::string& path) {
    auto ref = New<FileManager::FSRef>();
    // Carbon writes straight into the block that the reference holds. This works only because
    // Operator_Convert hands out that block and not a copy.
    auto* bytes = reinterpret_cast<::FSRef*>(ref->Operator_Convert()->Data());
    // The last part of the path is not followed if it is a symbolic link: a reference to a link
    // has to name the link and not its target.
    EXPECT_EQ(FSPathMakeRefWithOptions(reinterpret_cast<const UInt8*>(path.c_str()),
                                       kFSPathMakeRefDoNotFollowLeafSymlink, bytes, nullptr),
              noErr)
        << path;
    return ref;
}

FileManager::FSSpec specOf(const std::string& path) {
    auto ref = referenceTo(path);
    FileManager::FSSpec spec{};
    // No catalog information is asked for; the call serves only to turn the reference into a
    // specification.
    EXPECT_EQ(FSGetCatalogInfo(reinterpret_cast<const ::FSRef*>(ref->Operator_Convert()->Data()), kFSCatInfoNone,
                               nullptr, nullptr, &spec, nullptr),
              noErr);
    return spec;
}

std::string volumeRootOf(FSVolumeRefNum volume) {
    ::FSRef root{};
    // With a volume index of 0 the volume is chosen by its reference number, and only its root
    // folder is asked for.
    EXPECT_EQ(FSGetVolumeInfo(volume, 0, nullptr, 0, nullptr, nullptr, &root), noErr);
    char path[4096];
    EXPECT_EQ(FSRefMakePath(&root, reinterpret_cast<UInt8*>(path), sizeof path), noErr);
    return path;
}

TEST(FileManager, POSIXPathIsTheAbsolutePathWithoutATrailingSlash) {
    std::filesystem::create_directories(home() + "/Folder");
    EXPECT_EQ(FileManager::POSIXPath(New<FolderItem>(home() + "/Folder/")), home() + "/Folder");
    // The root keeps its slash, since nothing would be left of the path without it.
    EXPECT_EQ(FileManager::POSIXPath(New<FolderItem>("/")), "/");
    EXPECT_THROW(FileManager::POSIXPath(nullptr), framework::NilObjectException);
}

TEST(FileManager, AReferenceConvertsBackToItsPathAtAnyLength) {
    std::string file = home() + "/file.txt";
    std::ofstream(file) << "x";
    EXPECT_EQ(referenceTo(file)->FolderItem()->NativePath(), file);

    // Each round adds 201 characters, a slash and a name of 200, until the path has at least 2000.
    // From a home of 10 characters, ten rounds give 2020. The names stay within the usual limit of
    // 255 bytes, so only the whole path is long.
    std::string deep = home();
    while (deep.size() < 2000) deep += "/" + std::string(200, 'd');
    std::filesystem::create_directories(deep);
    std::ofstream(deep + "/end") << "x";
    ASSERT_GE((deep + "/end").size(), 2000u);
    EXPECT_EQ(FileManager::FolderItemFromFSRef(referenceTo(deep + "/end"))->NativePath(), deep + "/end");
    EXPECT_THROW(FileManager::FolderItemFromFSRef(nullptr), framework::NilObjectException);
}

TEST(FSRef, HoldsItsBlockWhateverTheBytes) {
    auto fresh = New<FileManager::FSRef>();
    EXPECT_TRUE(fresh->IsValid());
    EXPECT_EQ(fresh->Operator_Convert()->Size(), 80u);
    EXPECT_EQ(fresh->FolderItem(), nullptr);  // zero bytes name nothing
    EXPECT_FALSE(New<FileManager::FSRef>(nullptr)->IsValid());

    auto block = New<framework::MemoryBlock>(80);
    // The constructor keeps the block it is given, so a later write to the block changes what the
    // reference names.
    FileManager::FSRef shared(block);
    EXPECT_EQ(shared.Operator_Convert(), block);
    std::memcpy(block->Data(), referenceTo("/")->Operator_Convert()->Data(), 80);  // changes the reference itself
    EXPECT_EQ(shared.FolderItem()->NativePath(), "/");
}

TEST(FileManager, ASpecificationIsFoundByWalkingUpToItsVolume) {
    std::string folder = home() + "/one/two";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/caf\xC3\xA9.txt") << "x";
    // The target does not exist, so the lookup below can succeed only by finding the link itself
    // instead of resolving it.
    std::filesystem::create_symlink("/nowhere", folder + "/alias");
    FileManager::FSSpec file = specOf(folder + "/caf\xC3\xA9.txt"), alias = specOf(folder + "/alias");
    // The lookup starts from a volume number, so the list must hold the volume the files lie on,
    // which need not be the one mounted at the root.
    framework::SetVolumesForTesting(std::vector<std::string>{"/", volumeRootOf(file.vRefNum)});

    EXPECT_EQ(FileManager::FolderItemFromFSSpec(file)->NativePath(), folder + "/caf\xC3\xA9.txt");
    Ref<FolderItem> link = FileManager::FolderItemFromFSSpec(alias);
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->Alias());

    // A parent of fsRtParID with an empty name (length byte 0) stands for the volume itself, so
    // there is no folder to walk up through.
    FileManager::FSSpec volume{New<FolderItem>("/")->MacVRefNum(), fsRtParID, {0}};
    EXPECT_EQ(FileManager::FolderItemFromFSSpec(volume)->NativePath(), "/");
    volume.vRefNum = 12345;
    EXPECT_EQ(FileManager::FolderItemFromFSSpec(volume), nullptr);
    // The volume is known here but the parent folder ID is not: that gives nil and no exception,
    // like the unknown volume before it.
    FileManager::FSSpec unknownFolder{file.vRefNum, 0x7654321, {1, 'x'}};
    EXPECT_EQ(FileManager::FolderItemFromFSSpec(unknownFolder), nullptr);
    framework::SetVolumesForTesting(std::nullopt);
}

}  // namespace
