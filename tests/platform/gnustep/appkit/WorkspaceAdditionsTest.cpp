/*
 * Sends NSWorkspace's performFileOperation message through the Objective-C runtime and checks the
 * outcome on a real file system. A test lays out files, runs operations through the fixture, then
 * looks at the answer, the tag or what is left on disk at either end. Recycling is checked against
 * the trash under the home folder, where a moved item and its .trashinfo record must agree. Within
 * a test, later steps build on files that earlier operations left, so their order matters.
 */
#include <dlfcn.h>
#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/harness/TestFiles.h"

namespace {

using testfiles::home;
using testfiles::read;
using testfiles::write;
using testfiles::exists;

// Sends the native message as a caller of the workspace would, with the operation's own constant.
class Workspace : public ::testing::Test {
protected:
    void SetUp() override {
        folder = home() + "/work";
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    }

    bool perform(const char* operationSymbol, const std::string& source, const std::string& destination,
                 const std::vector<std::string>& names) {
        // dlsym gives the address of the exported variable, not the string it holds, hence the
        // pointer to an Id that is dereferenced in the send below.
        auto* operation = static_cast<objc::Id*>(dlsym(RTLD_DEFAULT, operationSymbol));
        if (!operation) throw std::runtime_error(operationSymbol);
        objc::Owned files{objc::send<objc::Id>(objc::lookUpClass("NSMutableArray"), "new")};
        for (const std::string& name : names) {
            objc::Owned text = objc::toNSString(name);
            // The array retains what it is given, so text may release its own reference at the end
            // of each round.
            objc::send(files.get(), "addObject:", text.get());
        }
        objc::Owned from = objc::toNSString(source), to = objc::toNSString(destination);
        objc::Id workspace = objc::send<objc::Id>(objc::lookUpClass("NSWorkspace"), "sharedWorkspace");
        // No test expects 7, so an operation that leaves the tag unset fails the tag checks
        // instead of passing for a reported 0.
        tag = 7;
        return objc::send<objc::BOOL>(workspace, "performFileOperation:source:destination:files:tag:", *operation,
                                      from.get(), destination.empty() ? nullptr : to.get(), files.get(), &tag);
    }

    bool recycle(const std::string& source, const std::vector<std::string>& names) {
        return perform("NSWorkspaceRecycleOperation", source, "", names);
    }

    std::string folder;
    objc::NSInteger tag = 0;
};

TEST_F(Workspace, RecycleMovesEachItemToTheHomeTrashWithItsRecord) {
    const std::string odd = "it's \"caf\xC3\xA9\" \xE2\x98\x83";
    write(folder + "/file.txt", "file");
    ASSERT_EQ(mkdir((folder + "/full").c_str(), 0755), 0);
    write(folder + "/full/inside", "inside");
    write(folder + "/" + odd, "odd");

    for (const std::string& name : {std::string("file.txt"), std::string("full"), odd}) {
        ASSERT_TRUE(recycle(folder, {name})) << name;
        EXPECT_EQ(tag, 0);
        EXPECT_FALSE(exists(folder + "/" + name)) << name;
        std::string trash = home() + "/.local/share/Trash";
        EXPECT_TRUE(exists(trash + "/files/" + name)) << name;
        std::string record = read(trash + "/info/" + name + ".trashinfo");
        auto at = record.find("Path=");
        ASSERT_NE(at, std::string::npos) << record;
        // Takes the rest of the line after the five characters of "Path=". With "Path=/a" at 13
        // and the newline at 20, the length is 20 - 13 - 5 = 2. Without a newline the length is
        // huge and substr stops at the end of the record.
        std::string escaped = record.substr(at + 5, record.find('\n', at) - at - 5);
        std::unique_ptr<char, decltype(&g_free)> path(g_uri_unescape_string(escaped.c_str(), nullptr), g_free);
        EXPECT_EQ(std::string(path.get()), folder + "/" + name);
    }
    EXPECT_EQ(read(home() + "/.local/share/Trash/files/full/inside"), "inside");
}

TEST_F(Workspace, RecycleOfWhatCannotBeTrashedAnswersNoAndLeavesEverything) {
    EXPECT_FALSE(recycle(folder, {"missing"}));
    EXPECT_EQ(tag, -101);  // GIO: not found
    write(folder + "/kept", "kept");
    // A name that is no entry of the folder would take the folder itself or its parent.
    for (const char* name : {"", ".", "..", "../work"}) {
        EXPECT_FALSE(recycle(folder, {name})) << name;
        EXPECT_EQ(tag, -1) << name;
    }
    EXPECT_EQ(read(folder + "/kept"), "kept");
    EXPECT_FALSE(recycle(folder, {"kept", "missing"}));  // every name is tried, the answer covers all
    // The item named before the missing one is gone although the answer is NO: a failure does not
    // undo earlier moves.
    EXPECT_FALSE(exists(folder + "/kept"));
}

TEST_F(Workspace, RecycleOnAMountWithoutATrashAnswersNoAndLeavesTheFile) {
    if (!testfiles::sharedMemoryIsAnotherVolume()) GTEST_SKIP() << "/dev/shm is no separate writable mount here";
    char shmFolder[] = "/dev/shm/corvane-trash-XXXXXX";
    ASSERT_NE(mkdtemp(shmFolder), nullptr);
    // The explicit length keeps the zero byte and what follows it; without it the string would end
    // after "keep".
    std::string bytes("keep\0me\xFF", 8);
    write(std::string(shmFolder) + "/file", bytes);
    EXPECT_FALSE(recycle(shmFolder, {"file"}));
    EXPECT_LE(tag, -100);  // GIO's own refusal
    EXPECT_EQ(read(std::string(shmFolder) + "/file"), bytes);
    // This folder lies outside the test's home, so it is removed by hand, the file first because
    // rmdir takes only an empty folder.
    unlink((std::string(shmFolder) + "/file").c_str());
    rmdir(shmFolder);
}

TEST_F(Workspace, CopyMoveLinkAndDestroyDoWhatTheyName) {
    std::string to = home() + "/to";
    ASSERT_EQ(mkdir(to.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((folder + "/tree").c_str(), 0750), 0);
    write(folder + "/tree/script", "#!/bin/sh\n");
    chmod((folder + "/tree/script").c_str(), 0751);
    ASSERT_EQ(symlink("script", (folder + "/tree/alias").c_str()), 0);
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    // Set last, since writing the file would stamp it with the current time. A time in 2001 shows
    // whether the copy carries it over.
    utimensat(AT_FDCWD, (folder + "/tree/script").c_str(), times, 0);

    ASSERT_TRUE(perform("NSWorkspaceCopyOperation", folder, to, {"tree"}));
    struct stat copied {};
    ASSERT_EQ(stat((to + "/tree/script").c_str(), &copied), 0);
    EXPECT_EQ(copied.st_mode & 07777, 0751u);
    EXPECT_EQ(copied.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(read(to + "/tree/script"), "#!/bin/sh\n");
    char target[64] = {};
    // readlink adds no terminator; the zeroed buffer with its last byte held back supplies one.
    ASSERT_GT(readlink((to + "/tree/alias").c_str(), target, sizeof target - 1), 0);
    EXPECT_STREQ(target, "script");
    EXPECT_TRUE(exists(folder + "/tree/script"));

    write(folder + "/note", "new");
    write(to + "/note", "old");
    EXPECT_FALSE(perform("NSWorkspaceCopyOperation", folder, to, {"note"}));  // never over an item
    EXPECT_FALSE(perform("NSWorkspaceMoveOperation", folder, to, {"note"}));
    EXPECT_EQ(read(to + "/note"), "old");
    EXPECT_EQ(read(folder + "/note"), "new");

    // Clears both names from the destination, because the move that follows would be refused over
    // an existing item.
    ASSERT_TRUE(perform("NSWorkspaceDestroyOperation", to, "", {"note", "tree"}));
    EXPECT_FALSE(exists(to + "/tree"));
    ASSERT_TRUE(perform("NSWorkspaceMoveOperation", folder, to, {"tree", "note"}));
    EXPECT_EQ(read(to + "/tree/script"), "#!/bin/sh\n");
    EXPECT_FALSE(exists(folder + "/tree"));

    // The direction is reversed here: the move has freed the name in the work folder, and the link
    // made there leads back to the moved note.
    ASSERT_TRUE(perform("NSWorkspaceLinkOperation", to, folder, {"note"}));
    ASSERT_GT(readlink((folder + "/note").c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(read(folder + "/note"), "new");
    EXPECT_FALSE(perform("NSWorkspaceCopyOperation", to, "", {"note"}));  // no destination
    EXPECT_FALSE(perform("NSWorkspaceDuplicateOperation", to, "", {"note"}));
    EXPECT_EQ(tag, -1);
}

}  // namespace
