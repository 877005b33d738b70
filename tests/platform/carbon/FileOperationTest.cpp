#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/carbon/FileOperation.h"
#include "tests/harness/TestFiles.h"

using carbon::FileOperation;

namespace {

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
    int fd = open(big.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, int64_t{4} << 30), 0);  // sparse: reading it takes long, storing it nothing
    close(fd);
    FileOperation operation;
    ASSERT_EQ(operation.Copy(big, target, "big", FileOperation::SkipPreflight), noErr);
    EXPECT_EQ(operation.Cancel(), noErr);
    FileOperation::Status status = finished(operation);
    EXPECT_EQ(status.stage, FileOperation::Complete);
    EXPECT_EQ(status.error, userCanceledErr);
    EXPECT_NE(access((target + "/big").c_str(), F_OK), 0);
    EXPECT_EQ(std::system(("test -z \"$(ls -A '" + target + "')\"").c_str()), 0);
}

}  // namespace
