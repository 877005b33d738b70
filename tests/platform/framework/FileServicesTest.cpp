/*
 * Runs the framework's file services against the real file system: special folders, mounted
 * volumes, the desktop opener and binary streams. Files the tests make go under the home folder,
 * which comes from HOME. Environment variables, folder roots and the volume list belong to the
 * whole process, so the tests that replace roots or volumes put them back at their end. The launch
 * tests put a recording script in the opener's place and compare the arguments it wrote down.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/framework/BinaryStream.h"
#include "platform/framework/DesktopLauncher.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/SpecialFolder.h"
#include "platform/framework/Volumes.h"
#include "tests/harness/SpecialFiles.h"
#include "tests/harness/TestFiles.h"

using namespace framework;

namespace {

// HOME must be set, since building a string from a null pointer is undefined. It is read anew at
// each call.
std::string home() { return std::getenv("HOME"); }

TEST(SpecialFolder, MapsTheMacFoldersOntoTheHomeAndTheComputer) {
    // Variables that other desktops honour change nothing: the folders follow the home folder alone.
    setenv("XDG_CONFIG_HOME", "/elsewhere/config", 1);
    setenv("XDG_DOCUMENTS_DIR", "/elsewhere/documents", 1);
    struct Case {
        // A pointer to the function, not its result, so the folder is asked for inside the loop.
        Ref<FolderItem> (*folder)();
        std::string path;
    };
    for (const Case& c : {Case{SpecialFolder::Preferences, home() + "/Library/Preferences"},
                          Case{SpecialFolder::ApplicationData, home() + "/Library/Application Support"},
                          Case{SpecialFolder::UserLibrary, home() + "/Library"},
                          Case{SpecialFolder::Documents, home() + "/Documents"},
                          Case{SpecialFolder::UserHome, home()},
                          Case{SpecialFolder::SharedPreferences, "/Library/Preferences"},
                          Case{SpecialFolder::SharedApplicationData, "/Library/Application Support"},
                          Case{SpecialFolder::Applications, "/Applications"},
                          Case{SpecialFolder::Home, "/home"},
                          Case{SpecialFolder::SharedDocuments, "/home/Shared"}}) {
        EXPECT_EQ(c.folder()->NativePath().ToUTF8(), c.path);
    }
}

TEST(SpecialFolder, FollowsATestRerooting) {
    // The first root replaces the home folder, the second goes in front of /Library and
    // /Applications, and the third replaces /home.
    SpecialFolder::SetRootsForTesting("/u/me", "/machine", "/users");
    EXPECT_EQ(SpecialFolder::Preferences()->Path(), "/u/me/Library/Preferences");
    EXPECT_EQ(SpecialFolder::Documents()->Path(), "/u/me/Documents");
    EXPECT_EQ(SpecialFolder::SharedApplicationData()->Path(), "/machine/Library/Application Support");
    EXPECT_EQ(SpecialFolder::Applications()->Path(), "/machine/Applications");
    EXPECT_EQ(SpecialFolder::SharedDocuments()->Path(), "/users/Shared");
    // The roots would outlast this test, so they are put back, and the next check finds Documents
    // under the real home again.
    SpecialFolder::SetRootsForTesting("", "", "");
    EXPECT_EQ(SpecialFolder::Documents()->Path(), home() + "/Documents");
}

TEST(SpecialFolder, AFreshHomeGetsEachStandardFolderWhenItIsAskedFor) {
    // An empty home, as a new account has: each standard folder is there once asked for, nothing else.
    const std::filesystem::path fresh = home() + "/fresh", missing = home() + "/no such home";
    // The home itself has to be there first: folders are made inside an existing home, while a
    // missing home stays missing, as the end of the test shows.
    std::filesystem::create_directory(fresh);
    SpecialFolder::SetRootsForTesting(fresh.string(), "", "");
    struct Case {
        Ref<FolderItem> (*folder)();
        const char* relative;
    };
    for (const Case& c : {Case{SpecialFolder::Documents, "Documents"}, Case{SpecialFolder::UserLibrary, "Library"},
                          Case{SpecialFolder::Preferences, "Library/Preferences"},
                          Case{SpecialFolder::ApplicationData, "Library/Application Support"}}) {
        // Asking for the folder is what creates it. The next line then looks at the disk without
        // FolderItem, so both views must agree.
        EXPECT_TRUE(c.folder()->Exists()) << c.relative;
        EXPECT_TRUE(std::filesystem::is_directory(fresh / c.relative)) << c.relative;
    }
    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fresh))
        made.push_back(std::filesystem::relative(entry.path(), fresh).string());
    // A directory iterator gives entries in no particular order, so the names are sorted before
    // they are compared.
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"Documents", "Library", "Library/Application Support",
                                              "Library/Preferences"}));

    // A home that is not there is not made.
    SpecialFolder::SetRootsForTesting(missing.string(), "", "");
    // The order matters: Documents is asked for first, and then the disk shows that asking did not
    // create the home.
    EXPECT_FALSE(SpecialFolder::Documents()->Exists());
    EXPECT_FALSE(std::filesystem::exists(missing));
    SpecialFolder::SetRootsForTesting("", "", "");
}

TEST(Volumes, ListsTheRootThenStorageMountsFromMountInfo) {
    // The fifth field is the mount point and the type follows the lone dash; fields such as
    // shared:1 may be absent, so the dash has no fixed position. \040 is an octal escape for a
    // space. Of the seven lines, proc and tmpfs are left out, the second mount of My Disk adds
    // nothing, and the malformed line is skipped, which leaves three roots.
    const char* mountInfo =
        "22 1 0:21 / /proc rw - proc proc rw\n"
        "25 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "30 25 8:17 / /media/My\\040Disk rw shared:5 - vfat /dev/sdb1 rw\n"
        "31 25 0:40 / /dev/shm rw - tmpfs tmpfs rw\n"
        "32 25 8:17 / /media/My\\040Disk rw - vfat /dev/sdb1 rw\n"
        "33 25 8:2 / /boot rw master:3 - ext4 /dev/sda2 rw\n"
        "garbage line\n";
    EXPECT_EQ(VolumeRootsFromMountInfo(mountInfo), (std::vector<std::string>{"/", "/media/My Disk", "/boot"}));

    // This part reads the machine's real mounts, so nothing beyond the root in first place can be
    // expected.
    ASSERT_GE(VolumeCount(), 1);
    EXPECT_EQ(Volume(0)->Path(), "/");
    // Volumes are numbered from 0, so with two of them 0 and 1 are valid, while 2 and -1 give
    // null.
    SetVolumesForTesting(std::vector<std::string>{"/", "/mnt/a"});
    EXPECT_EQ(VolumeCount(), 2);
    EXPECT_EQ(Volume(1)->Path(), "/mnt/a");
    EXPECT_EQ(Volume(2), nullptr);
    EXPECT_EQ(Volume(-1), nullptr);
    // Ends the override, which would otherwise stay for later tests in the same process.
    SetVolumesForTesting(std::nullopt);
}

// A recording opener first on the search path, so the real launch path runs.
class Launcher : public ::testing::Test {
protected:
    void SetUp() override {
        std::string bin = home() + "/bin";
        mkdir(bin.c_str(), 0755);
        // The script writes to a temporary name and renames it when done, so launched() can't read
        // a half-written record.
        std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$HOME/launched.tmp\"\n"
                                            "mv \"$HOME/launched.tmp\" \"$HOME/launched\"\n";
        chmod((bin + "/xdg-open").c_str(), 0755);
        // Goes in front of the old path, so the script is found before an installed xdg-open and
        // the script itself still finds mv.
        setenv("PATH", (bin + ":" + std::getenv("PATH")).c_str(), 1);
    }
    // The argument count and each argument, one a line, once the opener has run.
    static std::string launched() {
        // The opener runs apart from the test, so its record may take a while to appear: 200 tries
        // 50 ms apart wait about 10 seconds, after which an empty text makes the comparison fail.
        for (int i = 0; i < 200; ++i) {
            std::ifstream file(home() + "/launched");
            if (file) {
                std::stringstream text;
                text << file.rdbuf();
                return text.str();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return "";
    }
};

TEST_F(Launcher, LaunchHandsTheItemToTheOpenerAsOneArgument) {
    // A shell would split this name at its spaces, strip its quotes and run the command inside. A
    // count of 1 and an unchanged argument show that no shell read it.
    std::string folder = home() + "/it's a \"folder\" $(touch pwned)";
    mkdir(folder.c_str(), 0755);
    FolderItem(String(folder)).Launch();
    EXPECT_EQ(launched(), "1\n" + folder + "\n");
    // Checked after launched() has waited, so the opener has already run by now.
    EXPECT_NE(access((home() + "/pwned").c_str(), F_OK), 0);
}

TEST_F(Launcher, ShowURLHandsTheURLToTheOpenerAsOneArgument) {
    // The space, the backquotes, & and ; must all arrive as they are: the URL is neither escaped
    // nor cut at a separator.
    ShowURL("https://example.com/a b?x=1&y=`touch pwned`;ls");
    EXPECT_EQ(launched(), "1\nhttps://example.com/a b?x=1&y=`touch pwned`;ls\n");
    EXPECT_NE(access((home() + "/pwned").c_str(), F_OK), 0);
}

TEST(Launch, AnOpenerThatIsMissingIsReportedToTheCaller) {
    // With no opener to be found on the path, the failure has to come back as false instead of
    // passing unnoticed.
    setenv("PATH", "/nonexistent", 1);
    EXPECT_FALSE(OpenWithDesktopApplication("/tmp"));
}

TEST(BinaryStream, WritesAndReadsBackEveryByte) {
    auto file = New<FolderItem>(String(home() + "/data.bin"));
    // The length is given because the text holds a zero byte: without it the string would end
    // after "a".
    const std::string bytes("a\0b\xFF\n", 5);
    {
        // The inner block lets go of this stream before the file is opened again below.
        auto stream = BinaryStream::Create(file);
        ASSERT_NE(stream, nullptr);
        // The text carries no encoding, and reading the bytes back gives a string without one too.
        stream->Write(String::FromBytes(bytes, nullptr));
        EXPECT_EQ(stream->LastErrorCode(), 0);
    }
    EXPECT_EQ(BinaryStream::Create(file), nullptr);  // an existing file is only emptied when asked
    auto stream = BinaryStream::Open(file);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->Length(), 5);
    String read = stream->Read(stream->Length());
    EXPECT_EQ(read.Bytes(), bytes);
    EXPECT_EQ(read.Encoding(), nullptr);
    EXPECT_TRUE(stream->EndOfFile());
    // Positions count bytes from 0, so three of the five bytes are left, and a request for 10
    // returns just those three.
    stream->SetPosition(2);
    EXPECT_EQ(stream->Read(10).Bytes(), bytes.substr(2));

    // A missing file is an ordinary failure and gives null, while a null item is a caller's
    // mistake and throws.
    EXPECT_EQ(BinaryStream::Open(New<FolderItem>(String(home() + "/missing"))), nullptr);
    EXPECT_THROW(BinaryStream::Open(nullptr), NilObjectException);
    auto emptied = BinaryStream::Create(file, /*overwrite=*/true);
    EXPECT_EQ(emptied->Length(), 0);
}

// A stream opens only on a regular file: on a FIFO (with or without a reader), a folder, a socket or a
// device every open and create answers nil at once, nothing reaches a reader, and a dangling link's target
// is not made.
TEST(BinaryStream, OpensNoFileThatIsNotRegular) {
    const std::string folder = home() + "/special";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::vector<testfiles::SpecialFile> specials = testfiles::makeSpecialFiles(folder, ".bin");
    // Set before the first open, because opening a FIFO can block until something opens its other
    // end.
    testfiles::HangAlarm alarm(20);
    auto refusesEach = [&](const char* round) {
        for (const testfiles::SpecialFile& special : specials) {
            SCOPED_TRACE(std::string(special.kind) + ", " + round);
            auto item = New<FolderItem>(String(special.path));
            EXPECT_EQ(BinaryStream::Create(item, /*overwrite=*/true), nullptr);
            EXPECT_EQ(BinaryStream::Create(item, /*overwrite=*/false), nullptr);
            EXPECT_EQ(BinaryStream::Open(item, /*readWrite=*/true), nullptr);
            EXPECT_EQ(BinaryStream::Open(item), nullptr);
        }
    };
    refusesEach("no reader");
    // Relies on the FIFO being first in the list. O_NONBLOCK lets this open return without a
    // writer. With a reader present, opening the FIFO for writing would succeed, so the second
    // round checks that it is refused for what it is and not for want of a reader.
    const int reader = open(specials.front().path.c_str(), O_RDONLY | O_NONBLOCK);  // the FIFO's
    ASSERT_GE(reader, 0);
    refusesEach("a reader at the FIFO");
    char byte = 0;
    // 0 means that no writer is there and -1 that nothing is waiting; a result of 1 would be a
    // byte that got through.
    EXPECT_LE(read(reader, &byte, 1), 0);  // nothing reached it
    close(reader);
    EXPECT_FALSE(testfiles::exists(folder + "/nowhere"));
}

}  // namespace
