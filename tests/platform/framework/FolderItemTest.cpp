/*
 * Exercises FolderItem on real files: reading paths and URLs, listing folders, following links,
 * creating, deleting and moving. The fixture gives each test a scratch folder, and its write and
 * read go round FolderItem, so results are checked against the disk itself. Failures show in three
 * ways: a text that is no path throws, a lookup that finds nothing gives null, and a failed change
 * leaves a code in the item's LastErrorCode.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <barrier>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/FolderItem.h"
#include "platform/carbon/Files.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/System.h"
#include "tests/harness/EveryLocale.h"
#include "tests/harness/ScratchVolume.h"

using namespace framework;

namespace {

// A scratch folder inside the test's own home folder.
class FolderItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::string(std::getenv("HOME")) + "/scratch";
        // mkdir fails if the folder exists already, so each test needs a home without a scratch
        // folder in it.
        ASSERT_EQ(mkdir(root.c_str(), 0755), 0);
    }
    void write(const std::string& relative, const std::string& bytes = "x") {
        std::ofstream(root + "/" + relative, std::ios::binary) << bytes;
    }
    // Takes a full path, unlike write, which works relative to root. A file that can't be opened
    // reads as an empty text.
    static std::string read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Makes a new item at each call, so no listing is carried over from an earlier one.
    Ref<FolderItem> item(const std::string& relative = "") {
        return New<FolderItem>(String(relative.empty() ? root : root + "/" + relative));
    }
    std::string root;
};

TEST(FolderItemPaths, ReadsNativeShellAndURLPaths) {
    struct Case {
        const char* text;
        int32_t mode;
        const char* path;
    };
    // Native paths lose doubled slashes, "." parts and the final slash. URLs are unescaped byte by
    // byte, so %C3%A9 becomes the two bytes of one accented letter, and localhost counts as no
    // host at all.
    for (const Case& c : {Case{"/a//b/./c/", FolderItem::PathTypeNative, "/a/b/c"},
                          Case{"/", FolderItem::PathTypeNative, "/"},
                          Case{"/tmp/with space", FolderItem::PathTypeShell, "/tmp/with space"},
                          Case{"file:///a%20b/caf%C3%A9/", FolderItem::PathTypeURL, "/a b/caf\xC3\xA9"},
                          Case{"FILE://localhost/x%27y", FolderItem::PathTypeURL, "/x'y"}}) {
        EXPECT_EQ(FolderItem(c.text, c.mode).Path(), c.path) << c.text;
    }
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(FolderItem("relative/name").Path(), std::string(cwd) + "/relative/name");
}

TEST(FolderItemPaths, FileURLSchemesReadInAnyCaseInEveryLocale) {
    testing_support::ExpectSameInEveryLocale([] {
        std::string wrong;
        for (const char* url : {"FILE:///tmp/", "File://localhost/tmp", "fIlE:///tmp"}) {
            try {
                if (FolderItem(url, FolderItem::PathTypeURL).Path() != "/tmp") wrong += url + std::string(" ");
            } catch (const UnsupportedFormatException&) {
                wrong += url + std::string(" refused ");
            }
        }
        return wrong;
    });
}

TEST(FolderItemPaths, RefusesTextsThatAreNoPath) {
    struct Case {
        const char* text;
        int32_t mode;
    };
    // In turn: a text with no path in it, another scheme, a foreign host, an escape cut short, an
    // escape that yields a zero byte, and a path with colons.
    for (const Case& c : {Case{"", FolderItem::PathTypeNative}, Case{"http://host/x", FolderItem::PathTypeURL},
                          Case{"file://otherhost/x", FolderItem::PathTypeURL}, Case{"file:///a%2", FolderItem::PathTypeURL},
                          Case{"file:///a%00b", FolderItem::PathTypeURL}, Case{"Macintosh HD:x", FolderItem::PathTypeAbsolute}}) {
        EXPECT_THROW(FolderItem(c.text, c.mode), UnsupportedFormatException) << c.text;
        // The same refusal seen through the other entry point: the constructor throws where
        // GetFolderItem answers null.
        EXPECT_EQ(GetFolderItem(c.text, c.mode), nullptr) << c.text;
    }
}

TEST_F(FolderItemTest, URLPathEscapesAndMarksFolders) {
    write("it's caf\xC3\xA9 #1");
    auto file = item("it's caf\xC3\xA9 #1");
    // An unescaped # would start a fragment and cut the name short when the URL is read back; the
    // round trip two lines on depends on these escapes.
    EXPECT_EQ(file->URLPath().ToUTF8(), "file://" + root + "/it%27s%20caf%C3%A9%20%231");
    // The final slash marks a folder, and appears in the URL though not in NativePath.
    EXPECT_EQ(item()->URLPath().ToUTF8(), "file://" + root + "/");
    EXPECT_EQ(FolderItem(file->URLPath(), FolderItem::PathTypeURL).Path(), file->Path());
    EXPECT_EQ(item()->NativePath().ToUTF8(), root);  // a folder's path has no trailing "/"
}

TEST_F(FolderItemTest, NumbersAFoldersItemsInByteOrderOfTheirNames) {
    // Written out of order on purpose. By bytes "." is 0x2E, "B" 0x42, "a" 0x61 and the accented
    // letter starts with 0xC3, so capitals come before small letters and accents last. Hidden
    // files count too.
    for (const char* name : {"b", "\xC3\xA9t\xC3\xA9", "a", ".hidden", "B"}) write(name);
    auto folder = item();
    ASSERT_EQ(folder->Count(), 5);
    std::vector<std::string> names;
    for (int32_t i = 1; i <= folder->Count(); ++i) names.push_back(folder->Item(i)->Name().ToUTF8());
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "B", "a", "b", "\xC3\xA9t\xC3\xA9"}));
    // Items are numbered from 1 to Count, so 0 and 6 both fall outside the five.
    EXPECT_EQ(folder->Item(0), nullptr);
    EXPECT_EQ(folder->Item(6), nullptr);
    EXPECT_EQ(item("a")->Count(), 0);
    EXPECT_EQ(item("a")->Item(1), nullptr);
}

TEST_F(FolderItemTest, NamesOfAnyBytesAreListedAndCrossToNSStringAndBackByteForByte) {
    // Some of these names are not valid UTF-8, yet must survive the trip through NSString without
    // losing a byte.
    const std::vector<std::string> names = {"\n", "  spaces  ", "#1", "%41", "-dash", "?", "caf\xC3\xA9",
                                            "t\xE9t\xE9.dlog", "\xEE\xBE\x80", "\xFF\xFE"};  // in byte order
    // Each file holds its own name, so reading it back proves which file a path led to.
    for (const std::string& name : names) write(name, name);
    auto folder = item();
    ASSERT_EQ(folder->Count(), static_cast<int32_t>(names.size()));
    for (int32_t i = 1; i <= folder->Count(); ++i) {
        // Items count from 1 and the vector from 0; the pairing holds because names is written in
        // the order the folder lists them.
        const std::string& name = names[i - 1];
        SCOPED_TRACE(name);
        auto listed = folder->TrueItem(i);
        ASSERT_NE(listed, nullptr);
        EXPECT_EQ(listed->Name().Bytes(), name);
        EXPECT_EQ(listed->NativePath().Bytes(), root + "/" + name);
        String crossed = objc::toString(objc::toNSString(listed->Name()).get());
        EXPECT_EQ(crossed.Bytes(), name);
        auto child = folder->Child(crossed);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(read(objc::toString(objc::toNSString(child->NativePath()).get()).ToUTF8()), name);
    }
}

TEST_F(FolderItemTest, ItemsKeepTheLastCountsListingWhileCountReadsTheFolderAnew) {
    for (const char* name : {"b", "c"}) write(name);
    auto folder = item();
    EXPECT_EQ(folder->Item(1)->Name(), "b");  // an Item before any Count lists the folder itself
    ASSERT_EQ(folder->Count(), 2);

    write("a");
    // Both changes are made behind the item's back, which still holds the listing "b", "c".
    ASSERT_EQ(unlink((root + "/c").c_str()), 0);
    EXPECT_EQ(folder->Item(1)->Name(), "b");  // numbered as the last Count saw the folder
    EXPECT_EQ(folder->Item(2), nullptr);      // "c" is gone since
    EXPECT_EQ(folder->TrueItem(2), nullptr);
    EXPECT_EQ(item()->Item(1)->Name(), "a");  // a new item sees the folder as it is now

    // Counting again replaces the old listing, so the numbers below follow the folder's new
    // contents.
    ASSERT_EQ(folder->Count(), 2);  // "a", "b"
    EXPECT_EQ(folder->Item(1)->Name(), "a");
    EXPECT_EQ(folder->Item(2)->Name(), "b");

    // A walk that empties the folder, counting again each turn, ends.
    while (folder->Count() > 0) folder->Item(1)->Delete();
    // Since each turn counted again, Item(1) was an item still there. With a single count before
    // the loop, the second Item(1) would have named the one just deleted and been null.
    EXPECT_EQ(item()->Count(), 0);
}

TEST_F(FolderItemTest, ResolvesLinksOnlyWhereAsked) {
    ASSERT_EQ(mkdir((root + "/target").c_str(), 0755), 0);
    ASSERT_EQ(symlink((root + "/target").c_str(), (root + "/link").c_str()), 0);
    ASSERT_EQ(symlink((root + "/nowhere").c_str(), (root + "/broken").c_str()), 0);
    auto folder = item();

    auto link = folder->TrueChild("link");
    // TrueChild leaves the link in place: its name and path are the link's own, though Directory
    // already looks at what it points to.
    EXPECT_TRUE(link->Alias());
    EXPECT_TRUE(link->Directory());
    EXPECT_EQ(link->Name().ToUTF8(), "link");
    // Child goes on to the target, so the result carries the target's path and is no alias any
    // more.
    EXPECT_EQ(folder->Child("link")->Path(), root + "/target");
    EXPECT_FALSE(folder->Child("link")->Alias());
    EXPECT_EQ(folder->TrueItem(2)->Path(), root + "/link");  // broken, link, target
    EXPECT_EQ(folder->Item(2)->Path(), root + "/target");

    auto broken = folder->Child("broken");  // a broken link stays itself
    // Exists asks about the link, Directory about its target, hence true for one and false for the
    // other.
    EXPECT_TRUE(broken->Exists());
    EXPECT_TRUE(broken->Alias());
    EXPECT_FALSE(broken->Directory());
}

TEST_F(FolderItemTest, ChildAndParentWalkTheTree) {
    write("file");
    auto folder = item();
    // A missing child is still an item, so that it can be created; one level deeper there is no
    // folder to hold it, and the answer is null.
    EXPECT_EQ(folder->Child("missing")->Path(), root + "/missing");
    EXPECT_FALSE(folder->Child("missing")->Exists());
    EXPECT_EQ(folder->Child("missing")->Child("deeper"), nullptr);  // no folder to hold it
    EXPECT_EQ(folder->Child("file")->Child("x"), nullptr);
    // Each of these would name the folder itself, its parent or something further down, not a
    // direct child.
    for (const char* name : {"", ".", "..", "a/b"}) EXPECT_EQ(folder->Child(name), nullptr) << name;
    EXPECT_EQ(folder->Child("file")->Parent()->Path(), root);
    EXPECT_EQ(FolderItem("/tmp").Parent()->Path(), "/");
    EXPECT_EQ(FolderItem("/").Parent(), nullptr);

    // GetFolderItem follows the same rule: the last part may be missing, but not the folder around
    // it.
    EXPECT_NE(GetFolderItem(String(root + "/missing")), nullptr);
    EXPECT_EQ(GetFolderItem(String(root + "/missing/deeper")), nullptr);
}

TEST_F(FolderItemTest, CreatesAndDeletesReportingErrorCodes) {
    auto folder = item("made");
    folder->CreateAsFolder();
    EXPECT_EQ(folder->LastErrorCode(), 0);
    EXPECT_TRUE(folder->Directory());
    folder->CreateAsFolder();
    // An error from the system comes back as its negated errno, while a missing file has a
    // constant of its own. Each operation replaces the code of the one before.
    EXPECT_EQ(folder->LastErrorCode(), -EEXIST);

    write("made/inside");
    // Delete does not reach into folders: this one has to be emptied first.
    folder->Delete();
    EXPECT_EQ(folder->LastErrorCode(), -ENOTEMPTY);
    EXPECT_TRUE(folder->Child("inside")->Exists());
    folder->Child("inside")->Delete();
    folder->Delete();
    EXPECT_EQ(folder->LastErrorCode(), 0);
    EXPECT_FALSE(folder->Exists());
    folder->Delete();
    EXPECT_EQ(folder->LastErrorCode(), FolderItem::FileNotFound);
    auto deep = item("a/b");
    // Folders on the way are not created, so the missing "a" makes this fail.
    deep->CreateAsFolder();
    EXPECT_EQ(deep->LastErrorCode(), FolderItem::FileNotFound);
}

TEST_F(FolderItemTest, MovesIntoFoldersAndToNewNamesButNeverOverAnItem) {
    write("file", "moved");
    write("other", "kept");
    item("into")->CreateAsFolder();

    auto file = item("file");
    // An existing folder as destination means moving into it under the old name.
    file->MoveFileTo(item("into"));
    EXPECT_EQ(file->LastErrorCode(), 0);
    EXPECT_EQ(read(root + "/into/file"), "moved");
    // The item keeps its old path after the move, so it now names nothing; the test goes on with a
    // new item.
    EXPECT_FALSE(file->Exists());

    auto moved = item("into/file");
    // A destination that does not exist, in a folder that does, is taken as the new name.
    moved->MoveFileTo(item("renamed"));
    EXPECT_EQ(read(root + "/renamed"), "moved");

    auto renamed = item("renamed");
    // An existing file as destination is refused, and both files must keep their contents.
    renamed->MoveFileTo(item("other"));
    EXPECT_NE(renamed->LastErrorCode(), 0);
    EXPECT_EQ(read(root + "/renamed"), "moved");
    EXPECT_EQ(read(root + "/other"), "kept");

    renamed->MoveFileTo(item("missing/x"));
    // A missing destination folder and a missing source give different codes, so a caller can tell
    // them apart.
    EXPECT_EQ(renamed->LastErrorCode(), FolderItem::DestDoesNotExistError);
    auto gone = item("gone");
    gone->MoveFileTo(item("into"));
    EXPECT_EQ(gone->LastErrorCode(), FolderItem::FileNotFound);
    EXPECT_THROW(renamed->MoveFileTo(nullptr), NilObjectException);
}

// exFAT through FUSE has no no-replace rename. While another thread creates the target names with O_EXCL,
// no move replaces a file that thread made: where it made one, the move is refused and its file stays.
TEST_F(FolderItemTest, AMoveOnAVolumeWithoutNoReplaceRenameNeverReplacesAFileMadeMeanwhile) {
    testing_support::ScratchVolume exfat(testing_support::ScratchVolume::ExFat, root + "/exfat", "64m");
    // Mounting may not be possible on this machine, in which case the test is skipped with the
    // reason.
    if (!exfat.Mounted()) GTEST_SKIP() << exfat.Reason();
    constexpr int kMoves = 300;
    auto target = [&](int i) { return exfat.Path() + "/taken" + std::to_string(i); };
    // Each round meets here twice: first to let both threads go at the same moment, then to make
    // sure both are done before the outcome is read. Both loops must arrive the same number of
    // times, so leaving one early would hang the other.
    std::barrier together(2);
    std::vector<char> made(kMoves);
    std::thread racer([&] {
        for (int i = 0; i < kMoves; ++i) {
            together.arrive_and_wait();
            int fd = open(target(i).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            // O_EXCL creates the file only if the name is free, so made stays false when the move
            // got there first. It is written before the second meeting and read after it, and so
            // needs no lock.
            made[i] = fd >= 0 && ::write(fd, "theirs", 6) == 6;
            if (fd >= 0) close(fd);
            together.arrive_and_wait();
        }
    });
    int replaced = 0;
    for (int i = 0; i < kMoves; ++i) {
        write("exfat/ours", "ours");
        auto ours = item("exfat/ours");
        together.arrive_and_wait();
        ours->MoveFileTo(New<FolderItem>(String(target(i))));
        together.arrive_and_wait();
        // Counts a round only if the other thread made its file: then a move that reports success,
        // or contents other than "theirs", means the file was replaced.
        if (made[i] && (ours->LastErrorCode() == 0 || read(target(i)) != "theirs")) ++replaced;
        // A refused move leaves the source behind; it is removed so that each round starts alike.
        unlink((root + "/exfat/ours").c_str());
    }
    racer.join();
    EXPECT_EQ(replaced, 0) << "of " << kMoves << " moves";
}

}  // namespace

namespace {

TEST_F(FolderItemTest, ComesBackFromACarbonFileReferenceAndKnowsItsVolume) {
    write("file");
    // The target is relative, so it resolves next to the link itself.
    ASSERT_EQ(symlink("file", (root + "/link").c_str()), 0);
    auto makeRef = System::BindFunction<decltype(FSPathMakeRefWithOptions)>("FSPathMakeRefWithOptions", "Carbon.framework");
    for (const std::string& name : {std::string("file"), std::string("link")}) {
        auto block = New<MemoryBlock>(80);
        std::string path = root + "/" + name;
        // Without this option the reference made for "link" would name "file", and the path could
        // not come back as the link's.
        ASSERT_EQ(makeRef(reinterpret_cast<const UInt8*>(path.c_str()), kFSPathMakeRefDoNotFollowLeafSymlink,
                          reinterpret_cast<FSRef*>(block->Data()), nullptr),
                  noErr);
        auto back = FolderItem::CreateFromMacFSRef(block);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Path(), path);  // a link comes back as the link itself
    }
    EXPECT_EQ(FolderItem::CreateFromMacFSRef(New<MemoryBlock>(80)), nullptr);  // zero bytes name nothing
    // A block shorter than the 80 bytes used for a reference is refused, not read past its end.
    EXPECT_EQ(FolderItem::CreateFromMacFSRef(New<MemoryBlock>(8)), nullptr);
    EXPECT_EQ(FolderItem::CreateFromMacFSRef(nullptr), nullptr);

    EXPECT_EQ(FolderItem("/").MacVRefNum(), -100);  // the start-up volume
    // An item that does not exist, in a folder that does not either, still reports the volume its
    // path would lie on.
    EXPECT_EQ(item("missing/deeper")->MacVRefNum(), item()->MacVRefNum());
    EXPECT_LT(item("file")->MacVRefNum(), 0);
}

}  // namespace
