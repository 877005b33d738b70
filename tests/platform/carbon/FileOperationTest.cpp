#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/carbon/FileOperation.h"
#include "tests/harness/AccessLists.h"
#include "tests/harness/AnotherUser.h"
#include "tests/harness/ScratchVolume.h"
#include "tests/harness/TestFiles.h"

using carbon::FileOperation;

namespace {

using testfiles::exists;
using testfiles::home;
using testfiles::read;
using testfiles::write;

FileOperation::Status finished(const FileOperation& operation) {
    for (int i = 0; i < 1000 && operation.CurrentStatus().stage != FileOperation::Complete; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return operation.CurrentStatus();
}

// A small tree with a mode, a time and a link to keep.
class Tree : public ::testing::Test {
protected:
    void SetUp() override {
        source = home() + "/tree";
        target = home() + "/target";
        ASSERT_EQ(mkdir(source.c_str(), 0750), 0);
        ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
        ASSERT_EQ(mkdir((source + "/sub").c_str(), 0700), 0);
        write(source + "/sub/data", std::string(3 << 20, 'd'));
        write(source + "/tool", "#!/bin/sh\n");
        chmod((source + "/tool").c_str(), 0751);
        ASSERT_EQ(symlink("sub/data", (source + "/link").c_str()), 0);
        struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        utimensat(AT_FDCWD, (source + "/tool").c_str(), times, 0);
        utimensat(AT_FDCWD, (source + "/sub").c_str(), times, 0);
    }
    std::string source, target;
};

TEST_F(Tree, CopyKeepsContentsModesTimesAndLinksAndCountsItsWork) {
    FileOperation operation;
    ASSERT_EQ(operation.Copy(source, target, "copy", 0), noErr);
    FileOperation::Status status = finished(operation);
    ASSERT_EQ(status.stage, FileOperation::Complete);
    EXPECT_EQ(status.error, noErr);
    EXPECT_EQ(status.totalObjects, 5);
    EXPECT_EQ(status.objectsCompleted, 5);
    EXPECT_EQ(status.totalBytes, (3 << 20) + 10);
    EXPECT_EQ(status.bytesCompleted, status.totalBytes);

    std::string copy = target + "/copy";
    EXPECT_EQ(read(copy + "/sub/data"), read(source + "/sub/data"));
    struct stat tool {}, sub {}, top {};
    ASSERT_EQ(stat((copy + "/tool").c_str(), &tool), 0);
    ASSERT_EQ(stat((copy + "/sub").c_str(), &sub), 0);
    ASSERT_EQ(stat(copy.c_str(), &top), 0);
    EXPECT_EQ(tool.st_mode & 07777, 0751u);
    EXPECT_EQ(tool.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(sub.st_mode & 07777, 0700u);
    EXPECT_EQ(sub.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(top.st_mode & 07777, 0750u);
    char link[64] = {};
    ASSERT_GT(readlink((copy + "/link").c_str(), link, sizeof link - 1), 0);
    EXPECT_STREQ(link, "sub/data");
    EXPECT_EQ(operation.Copy(source, target, "again", 0), paramErr);  // one operation per object
}

// Contents the kernel cannot copy file to file: from another file system (a memory one), and a file that
// holds more than its stated size (a /proc file states none).
TEST_F(Tree, CopiesContentsTheKernelCannotCopyDirectly) {
    std::string shared = "/dev/shm/corvane-copy-" + std::to_string(getpid());
    const std::string bytes = std::string(3 << 20, 's') + "tail";  // more than one chunk
    write(shared, bytes);
    ASSERT_TRUE(testfiles::exists(shared));
    FileOperation fromMemory, fromProc;
    ASSERT_EQ(fromMemory.Copy(shared, target, "shared", 0), noErr);
    ASSERT_EQ(fromProc.Copy("/proc/version", target, "version", 0), noErr);
    FileOperation::Status memoryStatus = finished(fromMemory), procStatus = finished(fromProc);
    unlink(shared.c_str());
    EXPECT_EQ(memoryStatus.error, noErr);
    EXPECT_EQ(memoryStatus.bytesCompleted, static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(read(target + "/shared"), bytes);
    EXPECT_EQ(procStatus.error, noErr);
    EXPECT_EQ(read(target + "/version"), read("/proc/version"));
}

TEST_F(Tree, ReplacesAnExistingItemOnlyWhenAskedAndOnlyWithACompleteCopy) {
    write(target + "/tree", "old");
    FileOperation refused;
    EXPECT_EQ(refused.Copy(source, target, "tree", 0), dupFNErr);
    EXPECT_EQ(read(target + "/tree"), "old");

    FileOperation replacing;
    ASSERT_EQ(replacing.Copy(source, target, "tree", FileOperation::Overwrite), noErr);
    EXPECT_EQ(finished(replacing).error, noErr);
    EXPECT_EQ(read(target + "/tree/tool"), "#!/bin/sh\n");
}

TEST_F(Tree, MoveRenamesWithinAVolumeAndReportsStartErrors) {
    FileOperation operation;
    ASSERT_EQ(operation.Move(source, target, "moved", 0), noErr);
    EXPECT_EQ(finished(operation).error, noErr);
    EXPECT_EQ(read(target + "/moved/tool"), "#!/bin/sh\n");
    EXPECT_NE(access(source.c_str(), F_OK), 0);

    FileOperation missing, noFolder, badName;
    EXPECT_EQ(missing.Copy(home() + "/missing", target, "x", 0), fnfErr);
    EXPECT_EQ(noFolder.Copy(target, home() + "/missing", "x", 0), fnfErr);
    EXPECT_EQ(badName.Copy(target, home(), "../x", 0), paramErr);
}

TEST_F(Tree, ACancelledCopyLeavesNothingBehind) {
    std::string big = home() + "/big";
    write(big, std::string(64 << 20, 'x'));  // data, not holes: holes take no time to copy
    FileOperation operation;
    ASSERT_EQ(operation.Copy(big, target, "big", FileOperation::SkipPreflight), noErr);
    EXPECT_EQ(operation.Cancel(), noErr);
    FileOperation::Status status = finished(operation);
    EXPECT_EQ(status.stage, FileOperation::Complete);
    EXPECT_EQ(status.error, userCanceledErr);
    EXPECT_NE(access((target + "/big").c_str(), F_OK), 0);
    EXPECT_EQ(std::system(("test -z \"$(ls -A '" + target + "')\"").c_str()), 0);
}

// What `cp -a` keeps, on volumes the tests make themselves.

using testing_support::ScratchVolume;

FileOperation::Status runToEnd(bool move, const std::string& source, const std::string& folder, const std::string& name) {
    FileOperation operation;
    EXPECT_EQ(move ? operation.Move(source, folder, name, 0) : operation.Copy(source, folder, name, 0), noErr) << source;
    return finished(operation);
}

// The names of the extended attributes of the item itself (a link's own), in the order the volume lists them.
std::vector<std::string> attributeNames(const std::string& path) {
    std::string names(1 << 16, '\0');
    ssize_t length = llistxattr(path.c_str(), names.data(), names.size());
    std::vector<std::string> found;
    for (const char* name = names.data(); name < names.data() + std::max<ssize_t>(length, 0); name += std::strlen(name) + 1)
        found.emplace_back(name);
    return found;
}

// Every extended attribute of the item itself, by name.
std::map<std::string, std::string> attributesOf(const std::string& path) {
    std::map<std::string, std::string> found;
    std::string value(1 << 16, '\0');
    for (const std::string& name : attributeNames(path)) {
        ssize_t size = lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
        found[name] = value.substr(0, static_cast<std::size_t>(std::max<ssize_t>(size, 0)));
    }
    return found;
}

void setAttribute(const std::string& path, const std::string& name, const std::string& value) {
    ASSERT_EQ(setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0), 0) << path << " " << name;
}

// An ext4 volume made as mkfs.ext4 makes it holds an item's attributes in one 4 KB block: what does not
// fit is left out, as `cp -a` leaves it, and the item and the rest of the tree are copied all the same.
TEST(CopiesAsCpA, AttributesTheTargetVolumeCannotHoldAreLeftOutAndTheItemsCopied) {
    ScratchVolume memory(ScratchVolume::Memory, home() + "/memory", "64m");
    ScratchVolume ext4(ScratchVolume::Ext4, home() + "/ext4", "32m");
    for (const ScratchVolume* volume : {&memory, &ext4})
        if (!volume->Mounted()) GTEST_SKIP() << volume->Reason();
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::size_t>> attributes;  // name and size, in the order set
    };
    const Case cases[] = {
        {"one attribute of 60 KB", {{"user.big", 60000}, {"user.small", 10}}},
        {"attributes that fill the block together", {{"user.a", 1500}, {"user.b", 1500}, {"user.c", 1500}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = memory.Path() + "/" + c.name, copy = ext4.Path() + "/" + c.name;
        const std::string probe = ext4.Path() + "/probe";
        write(source + "/file", std::string(1 << 20, 'f'));
        write(probe, "");
        for (const std::string& item : {source, source + "/file"})
            for (const auto& [name, size] : c.attributes) setAttribute(item, name, std::string(size, name.back()));
        // What the target volume takes, tried in the order the source lists them on an item of its own.
        const auto wanted = attributesOf(source + "/file");
        for (const std::string& name : attributeNames(source + "/file"))
            setxattr(probe.c_str(), name.c_str(), wanted.at(name).data(), wanted.at(name).size(), 0);
        const auto taken = attributesOf(probe);
        unlink(probe.c_str());
        ASSERT_LT(taken.size(), c.attributes.size());
        ASSERT_FALSE(taken.empty());

        EXPECT_EQ(runToEnd(false, source, ext4.Path(), c.name).error, noErr);
        EXPECT_EQ(read(copy + "/file"), read(source + "/file"));
        EXPECT_EQ(attributesOf(copy), taken);
        EXPECT_EQ(attributesOf(copy + "/file"), taken);
    }
}

// The access lists and the mode of every item of a copy against its source's: the items that differ.
std::vector<std::string> accessListsThatDiffer(const std::string& source, const std::string& copy,
                                               const std::vector<std::string>& items) {
    auto lists = [](const std::string& path) {
        std::map<std::string, std::string> found;
        for (const auto& [name, value] : attributesOf(path))
            if (name.rfind("system.posix_acl_", 0) == 0) found[name] = value;
        struct stat info {};
        found["mode"] = lstat(path.c_str(), &info) == 0 ? std::to_string(info.st_mode & 07777) : "missing";
        return found;
    };
    std::vector<std::string> differing;
    for (const std::string& item : items)
        if (lists(source + item) != lists(copy + item)) differing.push_back(item);
    return differing;
}

// Copies the tree as another user; answers 0 when it was copied and every item's lists match.
int copyAsAnotherUser(const std::string& source, const std::string& into, const std::vector<std::string>& items) {
    if (!testing_support::becomeAnotherUser()) return 10;
    if (!exists(source)) return 11;
    FileOperation::Status status = runToEnd(false, source, into, "byAnotherUser");
    OSStatus error = status.stage == FileOperation::Complete ? status.error : paramErr;
    auto differing = accessListsThatDiffer(source, into + "/byAnotherUser", items);
    for (const std::string& item : differing) std::fprintf(stderr, "differs: %s\n", item.c_str());
    std::fprintf(stderr, "error %d differing %zu\n", static_cast<int>(error), differing.size());
    return error == noErr && differing.empty() ? 0 : 1;
}

// Copied into a folder whose default list lets another user in, every item keeps exactly the lists its
// source has, none where it has none, and its mode: as root and as an ordinary user.
TEST(CopiesAsCpA, CopiesCarryTheSourcesAccessListsAndNoneTheTargetFolderWouldGive) {
    using namespace testfiles;
    ScratchVolume volume(ScratchVolume::Ext4, home() + "/ext4", "32m");
    if (!volume.Mounted()) GTEST_SKIP() << volume.Reason();
    const std::string source = volume.Path() + "/tree", into = volume.Path() + "/into";
    const std::vector<std::string> items = {"",        "/plain",     "/folder",       "/folder/inner",
                                            "/listed", "/defaulted", "/defaulted/made"};
    if (!exists(source)) {  // a death test's child runs the test again over the tree made
        ASSERT_EQ(mkdir(into.c_str(), 0755), 0);
        setAttribute(into, "system.posix_acl_default",
                     accessList({{Owner, 7}, {NamedUser, 7, 1}, {OwningGroup, 5}, {Mask, 7}, {Others, 0}}));
        write(source + "/plain", "no lists");
        write(source + "/folder/inner", "no lists either");
        write(source + "/listed", "a list of its own");
        setAttribute(source + "/listed", "system.posix_acl_access",
                     accessList({{Owner, 6}, {NamedUser, 4, 2}, {OwningGroup, 4}, {Mask, 4}, {Others, 0}}));
        ASSERT_EQ(mkdir((source + "/defaulted").c_str(), 0750), 0);
        setAttribute(source + "/defaulted", "system.posix_acl_default",
                     accessList({{Owner, 7}, {NamedUser, 5, 2}, {OwningGroup, 5}, {Mask, 5}, {Others, 0}}));
        write(source + "/defaulted/made", "inherits the folder's default");
        for (const auto& [item, mode] : {std::pair{"", 0750}, {"/plain", 0640}, {"/folder", 0750}, {"/folder/inner", 0600}})
            ASSERT_EQ(chmod((source + item).c_str(), static_cast<mode_t>(mode)), 0) << item;
        ASSERT_EQ(std::system(("chown -R 65534:65534 '" + volume.Path() + "'").c_str()), 0);
        testing_support::letAnotherUserReach(home());
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts afresh, so only it drops privileges
    EXPECT_EXIT(std::_Exit(copyAsAnotherUser(source, into, items)), testing::ExitedWithCode(0), "error 0 differing 0");

    EXPECT_EQ(runToEnd(false, source, into, "byRoot").error, noErr);
    EXPECT_EQ(accessListsThatDiffer(source, into + "/byRoot", items), std::vector<std::string>{});
}

// 4 KB of data at each offset given in a file of the size given; the rest is never written.
std::string blockAt(off_t at) { return std::string(4096, static_cast<char>('a' + at % 23)); }

void writeSparse(const std::string& path, off_t size, const std::vector<off_t>& dataAt) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0) << path;
    for (off_t at : dataAt) EXPECT_EQ(pwrite(fd, blockAt(at).data(), 4096, at), 4096);
    EXPECT_EQ(ftruncate(fd, size), 0);
    close(fd);
}

// A copy of such a file keeps its size and data and takes no more room than given.
void expectSparseCopy(const std::string& copy, off_t size, const std::vector<off_t>& dataAt, off_t room) {
    struct stat copied {};
    ASSERT_EQ(stat(copy.c_str(), &copied), 0) << copy;
    EXPECT_EQ(copied.st_size, size);
    EXPECT_LE(copied.st_blocks * 512, room);
    int fd = open(copy.c_str(), O_RDONLY);
    std::string bytes(4096, '\0');
    for (off_t at : dataAt) {
        EXPECT_EQ(pread(fd, bytes.data(), 4096, at), 4096);
        EXPECT_EQ(bytes, blockAt(at)) << at;
    }
    close(fd);
}

// A sparse file of 1 GiB holding 12 KB of data and ending in a hole, copied within one ext4 volume of
// 64 MB and moved onto a memory volume of 16 MB: it stays as sparse, its size and its data kept.
TEST(CopiesAsCpA, HolesStayHolesWithinAVolumeAndAcrossVolumes) {
    ScratchVolume ext4(ScratchVolume::Ext4, home() + "/ext4", "64m");
    ScratchVolume memory(ScratchVolume::Memory, home() + "/memory", "16m");
    for (const ScratchVolume* volume : {&ext4, &memory})
        if (!volume->Mounted()) GTEST_SKIP() << volume->Reason();
    constexpr off_t kSize = off_t{1} << 30;
    const std::vector<off_t> dataAt = {0, off_t{300} << 20, off_t{700} << 20};
    struct Case {
        const char* name;
        bool move;
        std::string folder;
    };
    for (const Case& c :
         {Case{"copied within the volume", false, ext4.Path()}, Case{"moved onto the memory volume", true, memory.Path()}}) {
        SCOPED_TRACE(c.name);
        const std::string source = ext4.Path() + "/" + (c.move ? "moving" : "copying"), copy = c.folder + "/sparse";
        writeSparse(source, kSize, dataAt);

        FileOperation::Status status = runToEnd(c.move, source, c.folder, "sparse");
        EXPECT_EQ(status.error, noErr);
        EXPECT_EQ(status.bytesCompleted, kSize);  // a hole is done by being left out
        expectSparseCopy(copy, kSize, dataAt, 64 << 10);
        EXPECT_EQ(exists(source), !c.move);
        unlink(copy.c_str());
    }
}

// Three names of one file, one of them in a subfolder, and a file whose other name lies outside the
// tree: copied within a volume and moved across volumes, the three stay one file and the other alone.
TEST(CopiesAsCpA, NamesOfOneFileStayNamesOfOneFile) {
    ScratchVolume memory(ScratchVolume::Memory, home() + "/memory", "16m");
    if (!memory.Mounted()) GTEST_SKIP() << memory.Reason();
    const std::string into = home() + "/into";
    ASSERT_EQ(mkdir(into.c_str(), 0755), 0);
    struct Case {
        const char* name;
        bool move;
        std::string source;
    };
    for (const Case& c :
         {Case{"copied", false, home() + "/tree"}, Case{"moved across volumes", true, memory.Path() + "/tree"}}) {
        SCOPED_TRACE(c.name);
        write(c.source + "/a", "one file");
        write(c.source + "/d", "alone in the tree");
        ASSERT_EQ(mkdir((c.source + "/sub").c_str(), 0755), 0);
        for (const char* name : {"/sub/b", "/c"}) ASSERT_EQ(link((c.source + "/a").c_str(), (c.source + name).c_str()), 0);
        ASSERT_EQ(link((c.source + "/d").c_str(), (c.source + "-outside").c_str()), 0);

        EXPECT_EQ(runToEnd(c.move, c.source, into, c.name).error, noErr);
        const std::string copy = into + "/" + c.name;
        struct stat a {}, b {}, d {};
        ASSERT_EQ(stat((copy + "/a").c_str(), &a), 0);
        for (const char* name : {"/sub/b", "/c"}) {
            ASSERT_EQ(stat((copy + name).c_str(), &b), 0);
            EXPECT_EQ(b.st_ino, a.st_ino) << name;
        }
        EXPECT_EQ(a.st_nlink, 3u);
        EXPECT_EQ(read(copy + "/c"), "one file");
        ASSERT_EQ(stat((copy + "/d").c_str(), &d), 0);
        EXPECT_EQ(d.st_nlink, 1u);
        EXPECT_EQ(exists(c.source), !c.move);
    }
}

// Every file and folder under a folder, by its path within it: a file with its contents, a folder ending in "/".
std::vector<std::string> contentsOf(const std::string& folder) {
    std::vector<std::string> found;
    if (!exists(folder)) return found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().string().substr(folder.size() + 1);
        found.push_back(entry.is_directory() ? name + "/" : name + "=" + read(entry.path()));
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Copies as another user; exits with 0 when the copy ends with the error expected.
int copyAsAnotherUserEndsWith(const std::string& source, const std::string& into, const std::string& name,
                              OptionBits options, OSStatus expected) {
    if (!testing_support::becomeAnotherUser()) return 10;
    FileOperation operation;
    if (operation.Copy(source, into, name, options) != noErr) return 11;
    FileOperation::Status status = finished(operation);
    std::fprintf(stderr, "error %d\n", static_cast<int>(status.error));
    return status.stage == FileOperation::Complete && status.error == expected ? 0 : 1;
}

// A folder the user cannot list fails the copy as a file the user cannot read does: no empty folder in its
// place, no old item given up for the copy, and, told to skip what cannot be read, a copy without it.
TEST(CopiesAsCpA, AFolderThatCannotBeListedFailsTheCopyAndKeepsWhatItWouldReplace) {
    if (geteuid() != 0) GTEST_SKIP() << "another user's folder needs root to make";
    const std::string tree = home() + "/tree", into = home() + "/into";
    if (!exists(tree)) {  // a death test's child runs the test again over the trees made
        write(tree + "/open", "anyone reads this");
        write(tree + "/secret/one", "one");
        write(tree + "/secret/two", "two");
        ASSERT_EQ(chmod((tree + "/secret").c_str(), 0700), 0);
        write(into + "/backup/open", "old");
        write(into + "/backup/secret/one", "old one");
        write(into + "/backup/secret/two", "old two");
        ASSERT_EQ(std::system(("chown -R 65534:65534 '" + into + "'").c_str()), 0);
        testing_support::letAnotherUserReach(tree);
        testing_support::letAnotherUserReach(into);
    }
    struct Case {
        const char* name;
        OptionBits options;
        OSStatus error;
        std::vector<std::string> left;  // what the target holds afterwards
    };
    const Case cases[] = {
        {"copy", 0, afpAccessDenied, {}},
        {"backup", FileOperation::Overwrite, afpAccessDenied,
         {"open=old", "secret/", "secret/one=old one", "secret/two=old two"}},
        {"skipped", FileOperation::SkipSourcePermissionErrors, noErr, {"open=anyone reads this"}},
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts afresh, so only it drops privileges
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(std::_Exit(copyAsAnotherUserEndsWith(tree, into, c.name, c.options, c.error)),
                    testing::ExitedWithCode(0), "error");
        EXPECT_EQ(contentsOf(into + "/" + c.name), c.left);
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(into)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"backup", "skipped"})) << "nothing beside the copies";
}

// On exFAT through FUSE, which has no no-replace rename: a folder and a file move within the volume.
TEST(CopiesAsCpA, MovesWithinAVolumeWithoutTheNoReplaceRename) {
    ScratchVolume exfat(ScratchVolume::ExFat, home() + "/exfat", "32m");
    if (!exfat.Mounted()) GTEST_SKIP() << exfat.Reason();
    const std::string from = exfat.Path() + "/a", into = exfat.Path() + "/b";
    write(from + "/docs/letter", "a folder's file");
    write(from + "/note", "a file");
    ASSERT_EQ(mkdir(into.c_str(), 0755), 0);
    const std::vector<std::string> before = contentsOf(from);
    for (const char* name : {"docs", "note"}) EXPECT_EQ(runToEnd(true, from + "/" + name, into, name).error, noErr) << name;
    EXPECT_EQ(contentsOf(from), std::vector<std::string>{});
    EXPECT_EQ(contentsOf(into), before);
}

// Set-id and sticky bits, which exFAT through FUSE refuses, are left out and every item is copied with
// the permissions the volume keeps.
TEST(CopiesAsCpA, ModesTheTargetVolumeRefusesAreLeftOutAndTheItemsCopied) {
    ScratchVolume exfat(ScratchVolume::ExFat, home() + "/exfat", "32m");
    if (!exfat.Mounted()) GTEST_SKIP() << exfat.Reason();
    const std::string tree = home() + "/tree", copy = exfat.Path() + "/tree", probe = exfat.Path() + "/probe";
    const std::pair<const char*, mode_t> items[] = {
        {"/shared", 02775}, {"/shared/tool", 04755}, {"/drop", 01777}, {"/drop/plain", 0640}};
    write(tree + "/shared/tool", "#!/bin/sh\n");
    write(tree + "/drop/plain", "plain");
    for (const auto& [item, mode] : items) ASSERT_EQ(chmod((tree + item).c_str(), mode), 0) << item;

    EXPECT_EQ(runToEnd(false, tree, exfat.Path(), "tree").error, noErr);
    EXPECT_EQ(contentsOf(copy), contentsOf(tree));
    write(probe, "");
    for (const auto& [item, mode] : items) {
        struct stat copied {}, kept {};
        ASSERT_EQ(chmod(probe.c_str(), mode & 0777), 0);
        ASSERT_EQ(stat(probe.c_str(), &kept), 0);
        ASSERT_EQ(stat((copy + item).c_str(), &copied), 0) << item;
        EXPECT_EQ(copied.st_mode & 07777, kept.st_mode & 07777) << item;
    }
}

// A ramfs file tells no holes, yet takes only the pages written, and reading one of its holes gives it a
// page of zeros. A tree of such files, copied twice onto a memory volume smaller than one of them, keeps
// their holes both times, and the source stays as small in memory as it was.
TEST(CopiesAsCpA, ZerosOfAFileWhoseVolumeTellsNoHolesBecomeHoles) {
    ScratchVolume ramfs(ScratchVolume::Ramfs, home() + "/ramfs", "");
    ScratchVolume memory(ScratchVolume::Memory, home() + "/memory", "8m");
    for (const ScratchVolume* volume : {&ramfs, &memory})
        if (!volume->Mounted()) GTEST_SKIP() << volume->Reason();
    struct Case {
        const char* name;
        off_t size;
        std::vector<off_t> dataAt;
        off_t room;  // what the copy may take
    };
    const std::vector<Case> cases = {{"twoBlocks", off_t{64} << 20, {0, off_t{32} << 20}, 16 << 10},
                                     {"lastBlock", off_t{1} << 20, {(off_t{1} << 20) - 4096}, 4096},
                                     {"oneHole", off_t{3} << 20, {}, 0}};
    const std::string tree = ramfs.Path() + "/tree";
    ASSERT_EQ(mkdir(tree.c_str(), 0755), 0);
    std::map<std::string, blkcnt_t> blocks;
    for (const Case& c : cases) {
        writeSparse(tree + "/" + c.name, c.size, c.dataAt);
        struct stat info {};
        ASSERT_EQ(stat((tree + "/" + c.name).c_str(), &info), 0);
        blocks[c.name] = info.st_blocks;
    }
    for (const char* copy : {"first", "second"}) {
        SCOPED_TRACE(copy);
        ASSERT_EQ(runToEnd(false, tree, memory.Path(), copy).error, noErr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            expectSparseCopy(memory.Path() + "/" + copy + "/" + c.name, c.size, c.dataAt, c.room);
            struct stat source {};
            ASSERT_EQ(stat((tree + "/" + c.name).c_str(), &source), 0);
            EXPECT_EQ(source.st_blocks, blocks[c.name]);
        }
    }
}

// At the end every counted item and byte is done, whether the tree was copied or moved.
TEST(CopiesAsCpA, TheStatusAtTheEndHasNothingLeftToDo) {
    ScratchVolume memory(ScratchVolume::Memory, home() + "/memory", "16m");
    if (!memory.Mounted()) GTEST_SKIP() << memory.Reason();
    struct Case {
        const char* name;
        bool move;
        std::string folder;
    };
    for (const Case& c : {Case{"copied", false, home()}, Case{"moved within the volume", true, home()},
                          Case{"moved across volumes", true, memory.Path()}}) {
        SCOPED_TRACE(c.name);
        const std::string source = home() + "/tree";
        write(source + "/a", std::string(1000, 'a'));
        write(source + "/sub/b", std::string(24, 'b'));
        FileOperation::Status status = runToEnd(c.move, source, c.folder, c.name);
        EXPECT_EQ(status.error, noErr);
        EXPECT_EQ(status.totalObjects, 4);
        EXPECT_EQ(status.objectsCompleted, status.totalObjects);
        EXPECT_EQ(status.totalBytes, 1024);
        EXPECT_EQ(status.bytesCompleted, status.totalBytes);
    }
}

}  // namespace

namespace {

// Another program that makes the name with O_CREAT|O_EXCL as soon as the copy's working item appears in
// the folder, and writes its own file there; it exits with 0 when it made the name.
pid_t makeTheNameDuringTheCopy(const std::string& folder, const std::string& name) {
    int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_CREATE) < 0) return -1;
    pid_t child = fork();
    if (child != 0) {
        close(watch);
        return child;
    }
    alignas(inotify_event) char events[4096];
    for (;;) {
        ssize_t got = ::read(watch, events, sizeof events);
        if (got <= 0) _exit(2);
        for (char* at = events; at < events + got;) {
            auto* event = reinterpret_cast<inotify_event*>(at);
            at += sizeof(inotify_event) + event->len;
            if (event->len == 0 || std::strncmp(event->name, ".corvane-", 9) != 0) continue;
            int file = open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (file < 0) _exit(1);
            const bool written = ::write(file, "theirs", 6) == 6;
            _exit(close(file) == 0 && written ? 0 : 3);
        }
    }
}

}  // namespace

// A copy or move without Overwrite whose name another program takes while it copies ends with the
// duplicate-name error: the other program's file, the source and nothing else are left.
TEST(CopiesAsCpA, ANameAnotherProgramMakesDuringTheCopyIsNeverReplaced) {
    ScratchVolume memory(ScratchVolume::Memory, home() + "/memory", "160m");
    if (!memory.Mounted()) GTEST_SKIP() << memory.Reason();
    struct Case {
        const char* name;
        bool move;
        std::string into;
    };
    const std::string bytes(48 << 20, 'b');
    for (const Case& c : {Case{"moved across volumes", true, home() + "/dst"},
                          Case{"copied across volumes", false, home() + "/dst"},
                          Case{"copied within the volume", false, memory.Path() + "/dst"}}) {
        SCOPED_TRACE(c.name);
        const std::string source = memory.Path() + "/big0";
        write(source, bytes);
        ASSERT_EQ(mkdir(c.into.c_str(), 0755), 0);
        pid_t other = makeTheNameDuringTheCopy(c.into, "big0");
        ASSERT_GT(other, 0);
        FileOperation::Status status = runToEnd(c.move, source, c.into, "big0");
        int made = -1;
        ASSERT_EQ(waitpid(other, &made, 0), other);
        ASSERT_TRUE(WIFEXITED(made) && WEXITSTATUS(made) == 0) << "the other program came too late";
        EXPECT_EQ(status.error, dupFNErr);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(c.into)) names.push_back(entry.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{"big0"}) << "no half copy is left";
        EXPECT_TRUE(read(c.into + "/big0") == "theirs") << "the other program's file is kept";
        EXPECT_TRUE(read(source) == bytes) << "the source is kept";
        std::filesystem::remove_all(c.into);
    }
}
