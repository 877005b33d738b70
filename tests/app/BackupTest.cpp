/*
 * Exercises the backup and restore of settings through the main window, and on its own the
 * asynchronous file operation, with real files below HOME. The fixture points the special folders
 * at user, computer and users under HOME; a case then lays out sample sets from one table and
 * opens a window. Calling a button's action handler fills a list of source and destination pairs,
 * and the case ticks the copy timer by hand until it is off. Trees, attributes and log lines are
 * then compared. Cases about permissions work in a death test's child, which gives up root and
 * answers by exit code and stderr.
 */
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/engine/FolderItemAsyncOperation.h"
#include "app/mainwindow.h"
#include "platform/framework/SpecialFolder.h"
#include "platform/framework/gui/MsgBox.h"
#include "platform/objc/AutoreleasePool.h"
#include "tests/harness/AccessLists.h"
#include "tests/harness/AnotherUser.h"
#include "tests/harness/StartedWindow.h"
#include "tests/harness/TestFiles.h"

namespace fs = std::filesystem;
using framework::FolderItem;
using framework::New;
using framework::String;
using namespace framework::gui;

namespace {

using testfiles::read;
using testfiles::write;
using testing_support::becomeAnotherUser;

// Every file and link of a tree with its contents, by relative path; a single file maps "" to its bytes.
std::map<std::string, std::string> contents(const fs::path& root) {
    std::map<std::string, std::string> found;
    // The root's own status is read without following a link, so a link to a folder is not walked
    // as a tree. A root that does not exist gives an empty map: a copy that was never made differs
    // from a set with files, but two missing trees compare equal.
    if (!fs::is_directory(fs::symlink_status(root))) {
        if (fs::exists(root)) found[""] = read(root);
        return found;
    }
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string relative = fs::relative(entry.path(), root).string();
        // is_regular_file follows links, so the link test has to come first, or a link to a file
        // would be read as that file. What is neither a link nor a file gets a trailing slash and
        // no contents, so an empty folder lost on the way still shows as a difference, and a named
        // pipe is noted without being opened.
        if (entry.is_symlink()) found[relative] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file()) found[relative] = read(entry.path());
        else found[relative + "/"] = "";
    }
    return found;
}

// The message box hook is global and may hold references to a test's local variables, so it must
// not outlast the test that set it. The body of this destructor runs before the base class is torn
// down, so the hook is already gone by then.
struct Started : testing_support::StartedWindow {
    ~Started() { SetMsgBoxHookForTesting(nullptr); }
};

// A settings item: its place under the re-rooted computer, where its backup lands and what the
// backup's pair names as its destination.
struct SetItem {
    const char* live;
    const char* landed;
    // Either the folder that receives the item under its own name, or the full name of the copy.
    // DAE Prefs names Library/Preferences and lands one level below it; DigiSetup.OSX names
    // Library/Preferences/DigiSetup.OSX, the same as where it lands. Log lines are checked against
    // this field, files on disk against the landed one.
    const char* destination;
};

// In the order the backup appends them.
const SetItem kItems[] = {
    {"user/Library/Preferences/Pro Tools 10 Prefs", "Library/Preferences/Pro Tools 10 Prefs", "Library/Preferences"},
    {"user/Library/Preferences/Pro Tools Prefs", "Library/Preferences/Pro Tools Prefs", "Library/Preferences"},
    {"user/Library/Preferences/Avid/Pro Tools/Pro Tools Prefs", "Library/Preferences/Avid/Pro Tools/Pro Tools Prefs",
     "Library/Preferences/Avid/Pro Tools/Pro Tools Prefs"},
    {"user/Library/Preferences/DigiSetup.OSX", "Library/Preferences/DigiSetup.OSX", "Library/Preferences/DigiSetup.OSX"},
    {"user/Library/Preferences/DAE Prefs", "Library/Preferences/DAE Prefs", "Library/Preferences"},
    {"user/Library/Preferences/Avid/Pro Tools/DSIPrefs", "Library/Preferences/Avid/Pro Tools/DSIPrefs",
     "Library/Preferences/Avid/Pro Tools/DSIPrefs"},
    {"user/Library/Preferences/Avid/Pro Tools/InstalledAAXPlugIns",
     "Library/Preferences/Avid/Pro Tools/InstalledAAXPlugIns", "Library/Preferences/Avid/Pro Tools/InstalledAAXPlugIns"},
    {"user/Library/Preferences/com.digidesign.ProTools.plist", "Library/Preferences/com.digidesign.ProTools.plist",
     "Library/Preferences/com.digidesign.ProTools.plist"},
    {"user/Library/Preferences/com.avid.ProTools.plist", "Library/Preferences/com.avid.ProTools.plist",
     "Library/Preferences/com.avid.ProTools.plist"},
    {"computer/Library/Application Support/Digidesign/Plug-In Settings",
     "Library/Application Support/Digidesign/Plug-In Settings", "Library/Application Support/Digidesign"},
    {"user/Documents/Pro Tools/Plug-In Settings", "Pro Tools/Plug-In Settings", "Pro Tools"},
    {"computer/Applications/Avid/Pro Tools/Plug-In Maps", "Avid/Pro Tools/Plug-In Maps", "Avid/Pro Tools"},
    {"computer/Applications/Digidesign/Pro Tools/Plug-In Maps", "Digidesign/Pro Tools/Plug-In Maps", "Digidesign/Pro Tools"},
    {"user/Documents/Pro Tools/Plug-In Maps", "Pro Tools/Plug-In Maps", "Pro Tools"},
    {"computer/Applications/Avid/Pro Tools/IO Settings", "Avid/Pro Tools/IO Settings", "Avid/Pro Tools"},
    {"computer/Applications/Digidesign/Pro Tools/IO Settings", "Digidesign/Pro Tools/IO Settings", "Digidesign/Pro Tools"},
    {"user/Documents/Pro Tools/IO Settings", "Pro Tools/IO Settings", "Pro Tools"},
    {"computer/Applications/Avid/Pro Tools/Session Templates", "Avid/Pro Tools/Session Templates", "Avid/Pro Tools"},
    {"computer/Applications/Digidesign/Pro Tools/Session Templates", "Digidesign/Pro Tools/Session Templates",
     "Digidesign/Pro Tools"},
    {"computer/Applications/Avid/Pro Tools/Track Presets", "Avid/Pro Tools/Track Presets", "Avid/Pro Tools"},
    {"computer/Applications/Digidesign/Pro Tools/Track Presets", "Digidesign/Pro Tools/Track Presets",
     "Digidesign/Pro Tools"},
    {"user/Documents/Pro Tools/Session Templates", "Pro Tools/Session Templates", "Pro Tools"},
    {"user/Documents/Pro Tools/Track Presets", "Pro Tools/Track Presets", "Pro Tools"},
    {"computer/Library/Application Support/Digidesign/Pro Tools/Databases/Catalogs",
     "Library/Application Support/Digidesign/Pro Tools/Databases/Catalogs",
     "Library/Application Support/Digidesign/Pro Tools/Databases"},
    {"computer/Library/Application Support/Digidesign/Pro Tools/Databases/Unicode/Catalogs",
     "Library/Application Support/Digidesign/Pro Tools/Databases/Unicode/Catalogs",
     "Library/Application Support/Digidesign/Pro Tools/Databases/Unicode"},
    {"computer/Library/Application Support/Avid/Pro Tools/Databases/Unicode/Catalogs",
     "Library/Application Support/Avid/Pro Tools/Databases/Unicode/Catalogs",
     "Library/Application Support/Avid/Pro Tools/Databases/Unicode"},
    {"users/Shared/Pro Tools/Workspace.wksp", "Shared/Workspace.wksp", "Shared/Workspace.wksp"},
    {"computer/Library/Application Support/Euphonix/UserSets/MC2User/MC_User_Set_Root",
     "Euphonix/UserSets/MC_User_Set_Root", "Euphonix/UserSets"},
};

// The log of a first backup into a place with no backup folder, one line for each folder made,
// parents before their children. The first two lines start at the backup folder's own name, the
// others are relative to it. The comparison is exact and in order, so a folder added to the backup
// needs its line at the matching place here.
const char* const kTreeLines[] = {
    "Corvane main backup folder doesn't exist. Creating /Corvane...",
    "Corvane sub backup folder doesn't exist. Creating /Corvane/Library...",
    "Corvane sub backup folder doesn't exist. Creating /Library/Preferences...",
    "Corvane sub backup folder doesn't exist. Creating /Library/Preferences/Avid...",
    "Corvane sub backup folder doesn't exist. Creating /Library/Preferences/Avid/Pro Tools...",
    "Corvane sub backup folder doesn't exist. Creating /Library/Application Support...",
    "Corvane sub backup folder doesn't exist. Creating /Library/Application Support/Avid...",
    "Corvane sub backup folder doesn't exist. Creating /Library/Application Support/Avid/Pro Tools...",
    "Corvane sub backup folder doesn't exist. Creating /Library/Application Support/Avid/Pro Tools/Databases...",
    "Corvane sub backup folder doesn't exist. Creating /Library/Application Support/Avid/Pro Tools/Databases/Unicode...",
    "Corvane sub backup folder doesn't exist. Creating /Library/Application Support/Avid/Audio...",
    "Corvane sub backup folder doesn't exist. Creating /Library/Application Support/Digidesign...",
    "Corvane sub backup folder doesn't exist. Creating /Library/Application Support/Digidesign/Pro Tools...",
    "Corvane sub backup folder doesn't exist. Creating /Library/Application Support/Digidesign/Pro Tools/Databases...",
    "Corvane sub backup folder doesn't exist. Creating /Library/Application Support/Digidesign/Pro Tools/Databases/Unicode...",
    "Corvane sub backup folder doesn't exist. Creating /Pro Tools...",
    "Corvane sub backup folder doesn't exist. Creating /Digidesign...",
    "Corvane sub backup folder doesn't exist. Creating /Digidesign/Pro Tools...",
    "Corvane sub backup folder doesn't exist. Creating /Avid...",
    "Corvane sub backup folder doesn't exist. Creating /Avid/Pro Tools...",
    "Corvane sub backup folder doesn't exist. Creating /Shared...",
    "Corvane sub backup folder doesn't exist. Creating /Euphonix...",
    "Corvane sub backup folder doesn't exist. Creating /Euphonix/UserSets...",
};

constexpr std::size_t kLargeFile = 160u << 20;  // long enough to span many timer ticks on a busy machine

// Gives each case its paths and the shared steps: lay out the sets, start a backup, tick it to its
// end. A case creates its sample files before it presses a button, since the handlers build their
// list from what is on disk at that moment.
class Backup : public ::testing::Test {
protected:
    void SetUp() override {
        // HOME has to be set, as a path cannot be built from a null pointer. Everything the
        // fixture makes lies below it, so the cases count on a home of their own and not on a
        // user's real one.
        root = std::getenv("HOME");
        backup = root / "user/Documents/Corvane";
        // The roots are set through a static call and so reach beyond this object. They have to be
        // in place before a window looks up a special folder, which is why the cases create their
        // window in the test body, after this has run.
        framework::SpecialFolder::SetRootsForTesting((root / "user").string(), (root / "computer").string(),
                                                     (root / "users").string());
    }
    void TearDown() override { framework::SpecialFolder::SetRootsForTesting("", "", ""); }

    // Every set, files and folders (one with a link and a subfolder), and names the scan must pass over.
    // Made once: a death test's child runs the test body again over the same home.
    void makeFixture(bool largeFile = false) {
        // This file is written after the loop below, so its presence means that the loop came to
        // its end. Without the early return a second pass would throw at create_symlink, because
        // the links are there already.
        if (fs::exists(root / "user/Library/Preferences/DAE Prefs/settings")) return;
        int n = 0;
        for (const SetItem& item : kItems) {
            fs::path live = root / item.live;
            std::string text = std::string(item.live) + " " + std::to_string(++n);
            // Decides whether a sample is a file or a folder from its name alone: an extension,
            // "Prefs" in the last part or the one listed name makes it a file. Workspace.wksp and
            // DSIPrefs become files, IO Settings and Catalogs become folders. A new entry in the
            // table has to fit this rule or be named here.
            if (fs::path(item.live).has_extension() || fs::path(item.live).filename().string().find("Prefs") != std::string::npos ||
                fs::path(item.live).filename() == "InstalledAAXPlugIns") {
                write(live, text);
            } else {
                write(live / "one.txt", text);
                // The item's number is the fill byte and also ends the text, so no two sets have
                // the same contents and a copy taken from the wrong source is noticed. The IO
                // Settings in the user's documents are item 17: their one.txt ends in 17 and
                // two.bin is 4096 bytes of value 17.
                write(live / "sub" / "two.bin", std::string(4096, static_cast<char>(n)));
                // The link's target is relative, so a copied link leads to the one.txt beside it
                // in the copy and not back into the source tree.
                fs::create_symlink("one.txt", live / "link");
            }
        }
        // The loop made DAE Prefs a plain file because its name contains "Prefs". The file has to
        // go before a folder of the same name can take its place; with it, one of the scanned
        // preference items is a folder.
        fs::remove(root / "user/Library/Preferences/DAE Prefs");
        write(root / "user/Library/Preferences/DAE Prefs/settings", "dae");
        // Replaces the short sample with 160 MiB, so that ticks fall while this one file is being
        // copied and its label can be seen. Only the first case asks for it, which spares the
        // others the time.
        if (largeFile) write(root / "user/Library/Preferences/DigiSetup.OSX", std::string(kLargeFile, 'L'));
        // Two near misses: the first has the beginning of a preference file's name without the
        // ending, the second has the ending but does not start with "Pro Tools".
        write(root / "user/Library/Preferences/Pro Tools", "not a prefs file");
        write(root / "user/Library/Preferences/My Pro Tools Prefs", "not one either");
    }

    // Ticks the timer as its run loop would, until it switches itself off; notes what the window shows.
    void runCopies(mainwindow::mainwindow& window) {
        // The limit keeps a timer that stays on from hanging the test: 20000 ticks with 2 ms of
        // sleep each give a run at least 40 seconds, after which the check of the mode below
        // fails.
        for (int tick = 0; tick < 20000 && window.copyprogresstimer()->Mode() != 0; ++tick) {
            window.copyprogresstimer_Action(*window.copyprogresstimer());
            // Looks at the window only while a copy is under way, since the tick that ends the run
            // has enabled the pages again. The flag is combined with &=, so a single bad tick
            // keeps it false for the rest of the case.
            if (window.copier) {
                pagesDisabledWhileCopying &= !window.corvanepages()->Enabled() && window.copyprogressbar()->Visible() &&
                                             window.copyprogresslabel()->Visible();
                labels.push_back(window.copyprogresslabel()->Text().ToUTF8());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A fatal failure here leaves just this helper. The calling test goes on, so its later
        // checks may fail as well; this one is the cause to look at first.
        ASSERT_EQ(window.copyprogresstimer()->Mode(), 0);
        EXPECT_FALSE(window.copier);
        EXPECT_TRUE(window.copyfilelist.empty());
        EXPECT_TRUE(window.corvanepages()->Enabled());
        EXPECT_FALSE(window.copyprogressbar()->Visible());
        EXPECT_FALSE(window.copyprogresslabel()->Visible());
    }

    void backUpEverything(mainwindow::mainwindow& window) {
        // Empties the log first, so that the lines read afterwards belong to this run. The backup
        // path has to be set before the button's handler is called, because the handler already
        // works out the destinations.
        window.oslabel()->DeleteAllRows();
        window.backuppath = backup.string();
        window.checkallbackup_Action(*window.checkallbackup());
        window.backupselected_Action(*window.backupselected());
        EXPECT_EQ(window.copyprogresstimer()->Mode(), 2);
        runCopies(window);
    }

    fs::path root, backup;
    // Stays true when no tick fell inside a copy, so it proves something only along with an entry
    // in the labels, which are collected in the same branch.
    bool pagesDisabledWhileCopying = true;
    std::vector<std::string> labels;
};

}  // namespace

TEST_F(Backup, CopiesEverySetByteForByteLastPairFirstWithThePagesDisabledMeanwhile) {
    makeFixture(true);
    fs::create_directories(root / "user/Documents");
    Started started;
    auto& window = *started.window;
    backUpEverything(window);

    std::vector<std::string> expected(std::begin(kTreeLines), std::end(kTreeLines));
    // Pairs are taken from the end of the list, so the log names the items in reverse: the
    // MC_User_Set_Root copy comes first and Pro Tools 10 Prefs last. The line shows the pair's
    // destination, which for many items is the receiving folder and not the final name.
    for (auto item = std::rbegin(kItems); item != std::rend(kItems); ++item)
        expected.push_back("Copying: " + (root / item->live).string() + " to: " + (backup / item->destination).string());
    EXPECT_EQ(started.logLines(), expected);
    for (const SetItem& item : kItems) EXPECT_EQ(contents(backup / item.landed), contents(root / item.live)) << item.live;
    EXPECT_FALSE(fs::exists(backup / "Library/Preferences/Pro Tools"));
    EXPECT_FALSE(fs::exists(backup / "Library/Preferences/My Pro Tools Prefs"));
    EXPECT_TRUE(fs::is_symlink(backup / "Pro Tools/IO Settings/link"));
    EXPECT_TRUE(pagesDisabledWhileCopying);
    // The label holds just the last folder and the name, where the log has the full paths. Finding
    // it also proves that at least one tick saw a copy in progress, which gives the check of the
    // disabled pages its weight.
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Copying: Preferences/DigiSetup.OSX"), labels.end());

    // A second backup over the first logs no folder and replaces the copies.
    write(root / "user/Library/Preferences/com.avid.ProTools.plist", "changed");
    window.oslabel()->DeleteAllRows();
    // The boxes and the backup path are still as the first run left them, so the same sets are
    // listed again.
    window.backupselected_Action(*window.backupselected());
    runCopies(window);
    EXPECT_EQ(started.logLines("Corvane").size(), 0u);
    EXPECT_EQ(started.logLines("Copying: ").size(), std::size(kItems));
    EXPECT_EQ(read(backup / "Library/Preferences/com.avid.ProTools.plist"), "changed");
    // Comparing the whole folder shows that the second copy took the place of the first. Had it
    // been put inside the existing folder, there would be an extra IO Settings level in the
    // backup.
    EXPECT_EQ(contents(backup / "Pro Tools/IO Settings"), contents(root / "user/Documents/Pro Tools/IO Settings"));
}

TEST_F(Backup, RestoreAsksTwiceAndNoToEitherChangesNothing) {
    Started started;
    auto& window = *started.window;
    window.backuppath = backup.string();
    window.checkallbackup_Action(*window.checkallbackup());
    window.oslabel()->DeleteAllRows();
    std::vector<std::string> asked;
    // Holds the index of the question that gets No. With 0 the first question is refused and the
    // second must not appear; with 1 the first gets Yes and the second No, so two questions are
    // seen.
    for (int noAt : {0, 1}) {
        asked.clear();
        SetMsgBoxHookForTesting([&](const String& message, int buttons, const String& title) {
            EXPECT_EQ(buttons, 20);
            EXPECT_TRUE(title.IsEmpty());
            asked.push_back(message.ToUTF8());
            // The message has been added already, so the size less one is the index of the
            // question being answered. 7 is the answer No and 6 is Yes.
            return static_cast<int>(asked.size()) - 1 == noAt ? 7 : 6;
        });
        window.restoreselected_Action(*window.restoreselected());
        EXPECT_EQ(asked.size(), static_cast<std::size_t>(noAt + 1));
        EXPECT_EQ(window.oslabel()->RowCount(), 0);
        EXPECT_TRUE(window.copyfilelist.empty());
        EXPECT_EQ(window.copyprogresstimer()->Mode(), 0);
    }
    EXPECT_EQ(asked[0], "Are you sure you want to perform this Restore operation? All files/folders that exist in the "
                        "backup set will replace files/folders in the destination set");
    EXPECT_EQ(asked[1], "Have you double checked and are sure you want to continue? All files/folders that exist in the "
                        "backup set will replace files/folders in the destination set");
}

TEST_F(Backup, RestorePutsEverySetBackWhereItCameFromEuConAndMissingFoldersIncluded) {
    makeFixture();
    Started started;
    auto& window = *started.window;
    backUpEverything(window);

    // Change the live settings, lose two folders that receive restored sets, then restore.
    for (const SetItem& item : kItems) {
        // Each set now differs from its backup. DAE Prefs held no one.txt, so there this adds a
        // file which the backup lacks: the comparison after the restore holds only if the folder
        // is replaced as a whole and not merged.
        fs::path live = root / item.live;
        if (fs::is_directory(live)) write(live / "one.txt", "changed");
        else write(live, "changed");
    }
    // With these gone the restore has to make the receiving folders itself, for Euphonix three
    // levels deep, before a set can be copied into them.
    fs::remove_all(root / "user/Documents/Pro Tools");
    fs::remove_all(root / "computer/Library/Application Support/Euphonix");
    window.oslabel()->DeleteAllRows();
    // Answers Yes to both questions, without which the restore would list nothing.
    SetMsgBoxHookForTesting([](const String&, int, const String&) { return 6; });
    window.restoreselected_Action(*window.restoreselected());
    runCopies(window);

    for (const SetItem& item : kItems) EXPECT_EQ(contents(root / item.live), contents(backup / item.landed)) << item.live;
    auto lines = started.logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Creating " + (root / "user/Documents/Pro Tools").string() + "..."),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Creating " + (root / "computer/Library/Application Support/Euphonix/UserSets/MC2User").string() + "..."),
              lines.end());
    EXPECT_EQ(started.logLines("Error").size(), 0u);
    // The restore visits the sets in its own order and copies the last pair first: the EuCon sets, and the
    // scanned preference files of the versions before 11 at the end.
    auto copying = started.logLines("Copying: ");
    ASSERT_EQ(copying.size(), std::size(kItems));
    EXPECT_EQ(copying.front(), "Copying: " + (backup / "Euphonix/UserSets/MC_User_Set_Root").string() + " to: " +
                                   (root / "computer/Library/Application Support/Euphonix/UserSets/MC2User").string());
    EXPECT_EQ(copying.back(), "Copying: " + (backup / "Library/Preferences/Pro Tools 10 Prefs").string() + " to: " +
                                  (root / "user/Library/Preferences").string());
}

TEST_F(Backup, MissingSetsAreSkippedSilentlyAndAnEmptyRunEndsAtTheFirstTick) {
    fs::create_directories(root / "user/Documents");
    write(root / "user/Library/Preferences/com.avid.ProTools.plist", "only this one");
    Started started;
    auto& window = *started.window;
    backUpEverything(window);
    EXPECT_EQ(started.logLines("Error").size(), 0u);
    // One source exists, so one copy is logged; the other 27 items of the table leave neither an
    // error nor a copy line.
    EXPECT_EQ(started.logLines("Copying: ").size(), 1u);

    window.uncheckallbackup_Action(*window.uncheckallbackup());
    EXPECT_EQ(window.backupeuconusersets()->State(), 0);
    window.backupselected_Action(*window.backupselected());
    EXPECT_TRUE(window.copyfilelist.empty());
    // With nothing listed a single tick must be enough, so it is called once here and not through
    // the loop, which would hide a run that needs more.
    window.copyprogresstimer_Action(*window.copyprogresstimer());
    EXPECT_EQ(window.copyprogresstimer()->Mode(), 0);
    EXPECT_TRUE(window.corvanepages()->Enabled());
}

TEST_F(Backup, StalePairsOfAnInterruptedRunNeverRunInALaterOne) {
    Started started;
    auto& window = *started.window;
    fs::path live = root / "user/Library/Preferences/com.avid.ProTools.plist";
    write(live, "live settings");
    fs::create_directories(root / "user/Documents");
    write(root / "stale/com.avid.ProTools.plist", "stale");
    // Stands for a pair left over from a run that was broken off. If the backup did not empty the
    // list first, this pair would be at its front and, as pairs are taken from the end, would run
    // last, aiming stale contents at the live file after that had been backed up. This is why the
    // live file is checked as well as the copy.
    window.copyfilelistappend(New<FolderItem>((root / "stale/com.avid.ProTools.plist").string()),
                              New<FolderItem>(live.string()));
    ASSERT_EQ(window.copyfilelist.size(), 1u);
    backUpEverything(window);
    EXPECT_EQ(read(live), "live settings");
    EXPECT_EQ(read(backup / "Library/Preferences/com.avid.ProTools.plist"), "live settings");
}

TEST_F(Backup, FailedCopiesAreLoggedTheRunGoesOnAndSourcesAreKept) {
    makeFixture();
    Started started;
    auto& window = *started.window;
    // The steps of backUpEverything are written out here because the sources have to be spoilt
    // after the list is built and before the first tick. Done earlier, the missing file would
    // simply be skipped when the list is made.
    window.backuppath = backup.string();
    window.checkallbackup_Action(*window.checkallbackup());
    window.backupselected_Action(*window.backupselected());
    // One source vanishes before its start; another holds something no copy can make, part-way in.
    fs::remove(root / "user/Library/Preferences/com.avid.ProTools.plist");
    fs::path maps = root / "user/Documents/Pro Tools/Plug-In Maps";
    ASSERT_EQ(mkfifo((maps / "zz-pipe").c_str(), 0644), 0);
    auto before = contents(maps / "sub");
    runCopies(window);

    auto errors = started.logLines("Error");
    ASSERT_EQ(errors.size(), 2u);
    auto lines = started.logLines();
    auto vanished = std::find(lines.begin(), lines.end(), "Error: -43");
    // Stops the case when the line is absent, as the next check reads the entry after it. The log
    // puts the pair on the line that follows the code, which tells the two failures apart.
    ASSERT_NE(vanished, lines.end());
    EXPECT_EQ(*(vanished + 1), "Whilst copying: " + (root / "user/Library/Preferences/com.avid.ProTools.plist").string() +
                                   " to: " + (backup / "Library/Preferences/com.avid.ProTools.plist").string());
    auto partWay = std::find(lines.begin(), lines.end(), "Error: -50");
    ASSERT_NE(partWay, lines.end());
    EXPECT_EQ(*(partWay - 1), "Copying: " + maps.string() + " to: " + (backup / "Pro Tools").string());
    EXPECT_EQ(*(partWay + 1), "Whilst copying: " + maps.string() + " to: " + (backup / "Pro Tools").string());
    // The source that vanished fails before its start and gets no "Copying" line, while the folder
    // with the pipe fails after it. So 28 items give 27 such lines along with two errors.
    EXPECT_EQ(started.logLines("Copying: ").size(), std::size(kItems) - 1);
    EXPECT_FALSE(fs::exists(backup / "Pro Tools/Plug-In Maps"));
    EXPECT_EQ(contents(maps / "sub"), before);
    EXPECT_EQ(contents(backup / "Pro Tools/IO Settings"), contents(root / "user/Documents/Pro Tools/IO Settings"));
    // Calling rfind with position 0 tests for a prefix. Names that begin so belong to the hidden
    // trees used while copying; a failed copy must not leave one behind in the backup.
    for (const auto& entry : fs::recursive_directory_iterator(backup))
        EXPECT_EQ(entry.path().filename().string().rfind(".corvane-copy", 0), std::string::npos) << entry.path();
}

namespace {

// Ticks the copy timer as its run loop would, until it switches itself off.
void tickUntilCopied(mainwindow::mainwindow& window) {
    // Makes no gtest checks, because its callers run in a death test's child and judge the outcome
    // by their own return value. When the limit is reached it simply returns, with the timer still
    // on.
    for (int tick = 0; tick < 20000 && window.copyprogresstimer()->Mode() != 0; ++tick) {
        window.copyprogresstimer_Action(*window.copyprogresstimer());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// As an unprivileged user, backs up every set into a backup folder whose "Pro Tools" folder it may not
// write; answers 0 when the failures were logged, the run ended with the pages enabled and no source
// changed.
int backUpWithoutWritePermission(const fs::path& root, const fs::path& backup) {
    // Read before root is given up, to be compared with what is there after the run. The answer 10
    // below tells a failed change of user apart from a failed check, which gives 1.
    auto sources = contents(root / "user/Documents/Pro Tools");
    if (!becomeAnotherUser()) return 10;
    objc::AutoreleasePool pool;  // the child runs the case outside the per-test pool
    Started started;
    auto& window = *started.window;
    window.backuppath = backup.string();
    window.checkallbackup_Action(*window.checkallbackup());
    window.backupselected_Action(*window.backupselected());
    tickUntilCopied(window);
    int errors = 0, copying = 0;
    auto list = window.oslabel();
    for (int row = 0; row < list->RowCount(); ++row) {
        std::string line = list->Cell(row, 0).ToUTF8();
        if (line == "Error: -5000") ++errors;
        if (line.rfind("Copying: ", 0) == 0) ++copying;
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    bool enabled = window.corvanepages()->Enabled() && window.copyprogresstimer()->Mode() == 0;
    bool kept = contents(root / "user/Documents/Pro Tools") == sources;
    bool othersCopied = contents(backup / "Library/Preferences/DigiSetup.OSX") ==
                        contents(root / "user/Library/Preferences/DigiSetup.OSX");
    std::fprintf(stderr, "errors %d copying %d enabled %d kept %d others copied %d\n", errors, copying, enabled, kept,
                 othersCopied);
    // Five items of the table go straight into the "Pro Tools" folder of the backup: Plug-In
    // Settings, Plug-In Maps, IO Settings, Session Templates and Track Presets. Each is refused,
    // yet is still logged as started, so there are 5 errors beside the full 28 copy lines.
    return errors == 5 && copying == static_cast<int>(std::size(kItems)) && enabled && kept && othersCopied ? 0 : 1;
}

}  // namespace

TEST_F(Backup, ACopyIntoAFolderItMayNotWriteIsLoggedAndTheRunEndsWithThePagesEnabled) {
    ASSERT_EQ(geteuid(), 0u) << "this case needs root to drop privileges";
    makeFixture();
    // The fixture is world-readable; the backup folder belongs to the unprivileged user but for one folder.
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    // Naming the deepest folders is enough, since create_directories makes their parents too. The
    // backup then finds its whole tree in place, and the sole obstacle left is the folder it may
    // not write.
    for (const char* folder : {"Library/Preferences/Avid/Pro Tools", "Library/Application Support/Avid/Pro Tools/Databases/Unicode",
                               "Library/Application Support/Avid/Audio", "Library/Application Support/Digidesign/Pro Tools/Databases/Unicode",
                               "Pro Tools", "Digidesign/Pro Tools", "Avid/Pro Tools", "Shared", "Euphonix/UserSets"})
        fs::create_directories(backup / folder);
    for (const auto& entry : fs::recursive_directory_iterator(backup))
        ASSERT_EQ(lchown(entry.path().c_str(), 65534, 65534), 0);
    // The iterator yields what is below the backup folder but not the folder itself, so that one
    // is changed separately. "Pro Tools" goes back to root after the loop, which would otherwise
    // hand it over again. The child repeats these steps, so each has to bear being done twice.
    ASSERT_EQ(chown(backup.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown((backup / "Pro Tools").c_str(), 0, 0), 0);
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts afresh, so only it drops privileges
    // The child must both exit with 0 and have written the summary line to stderr, which is
    // matched as a regular expression. _Exit ends it at once, so the parent's test clean-up does
    // not run a second time in the child.
    EXPECT_EXIT(std::_Exit(backUpWithoutWritePermission(root, backup)), testing::ExitedWithCode(0), "errors 5 copying 28 enabled 1 kept 1 others copied 1");
}

TEST(FolderItemAsyncOperation, CopiesIntoAFolderOrOntoANameAndCountsTheTree) {
    fs::path home = std::getenv("HOME");
    write(home / "tree/a.txt", "alpha");
    write(home / "tree/sub/b.bin", std::string(5000, 'b'));
    fs::create_directories(home / "into");
    write(home / "onto/existing", "old");

    // Runs one copy to its end and hands back the operation for its counters and error code. An
    // operation that did not start skips the loop at once; a started one is polled up to 1000
    // times at 5 ms, so about five seconds at the least before giving up.
    auto copy = [&](const fs::path& source, const fs::path& destination, bool overwrite) {
        auto operation = New<FolderItemAsyncOperation>();
        EXPECT_EQ(operation->Stage(), 0);
        EXPECT_EQ(operation->TotalBytes(), 0);
        EXPECT_EQ(operation->ObjectsComplete(), 0);
        operation->Source = New<FolderItem>(source.string());
        operation->Destination = New<FolderItem>(destination.string());
        operation->Overwrite = overwrite;
        operation->Copy();
        for (int i = 0; i < 1000 && operation->Started(); ++i) {
            operation->UpdateStatus();
            if (operation->Stage() == FolderItemAsyncOperation::StageComplete) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return operation;
    };

    auto into = copy(home / "tree", home / "into", false);
    ASSERT_TRUE(into->Started());
    EXPECT_EQ(into->Stage(), 3);
    EXPECT_EQ(into->ErrorCode(), 0);
    EXPECT_EQ(contents(home / "into/tree"), contents(home / "tree"));
    // 5 bytes of "alpha" and 5000 of b.bin make 5005. The 4 objects are the folder tree itself,
    // a.txt, sub and b.bin, so folders count as well as files.
    EXPECT_EQ(into->TotalBytes(), 5005);
    EXPECT_EQ(into->BytesComplete(), 5005);
    EXPECT_EQ(into->BytesRemaining(), 0);
    EXPECT_EQ(into->TotalObjects(), 4);
    EXPECT_EQ(into->ObjectsComplete(), 4);
    EXPECT_EQ(into->TotalUserVisibleObjects(), 4);
    EXPECT_EQ(into->UserVisibleObjectsComplete(), 4);
    ASSERT_TRUE(into->CurrentItem());
    // After the end the current item is the source that was given, not the last file copied from
    // within it.
    EXPECT_EQ(into->CurrentItem()->NativePath(), String((home / "tree").string()));

    // Onto a name: a new one is taken; an existing one is replaced only with Overwrite.
    auto named = copy(home / "tree/a.txt", home / "onto/renamed", false);
    EXPECT_EQ(read(home / "onto/renamed"), "alpha");
    auto refused = copy(home / "tree/a.txt", home / "onto/existing", false);
    EXPECT_FALSE(refused->Started());
    EXPECT_EQ(refused->ErrorCode(), -48);
    EXPECT_EQ(read(home / "onto/existing"), "old");
    auto replaced = copy(home / "tree/a.txt", home / "onto/existing", true);
    EXPECT_EQ(replaced->ErrorCode(), 0);
    EXPECT_EQ(read(home / "onto/existing"), "alpha");

    // A target folder that does not exist: no start, and the failed look-up's code.
    auto missing = copy(home / "tree", home / "nowhere/deeper", false);
    EXPECT_FALSE(missing->Started());
    EXPECT_EQ(missing->ErrorCode(), -43);
    // No destination: nothing starts and no code is written.
    auto none = New<FolderItemAsyncOperation>();
    none->Source = New<FolderItem>((home / "tree").string());
    none->Copy();
    EXPECT_FALSE(none->Started());
    EXPECT_EQ(none->ErrorCode(), 0);
}

TEST(FolderItemAsyncOperation, MovesAndCancels) {
    fs::path home = std::getenv("HOME");
    write(home / "moving", "m");
    fs::create_directories(home / "to");
    auto move = New<FolderItemAsyncOperation>();
    move->Source = New<FolderItem>((home / "moving").string());
    move->Destination = New<FolderItem>((home / "to").string());
    move->Move();
    for (int i = 0; i < 1000 && move->Stage() != 3; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(5)))
        move->UpdateStatus();
    EXPECT_EQ(read(home / "to/moving"), "m");
    EXPECT_FALSE(fs::exists(home / "moving"));

    // 64 MiB keep the copy busy long enough for the cancel that directly follows its start to
    // arrive before the end.
    write(home / "big", std::string(64u << 20, 'x'));
    auto copy = New<FolderItemAsyncOperation>();
    copy->Source = New<FolderItem>((home / "big").string());
    copy->Destination = New<FolderItem>((home / "to").string());
    copy->Copy();
    copy->Cancel();
    // A cancelled operation also has to be polled until it reaches stage 3. Just then are the code
    // and the removal of the partial file checked.
    for (int i = 0; i < 1000 && copy->Stage() != 3; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(5)))
        copy->UpdateStatus();
    EXPECT_EQ(copy->ErrorCode(), -128);
    EXPECT_FALSE(fs::exists(home / "to/big"));
}

TEST_F(Backup, NamesOfAnyBytesAreBackedUpAndRestoredByteForByte) {
    // A scanned preference file named in Latin-1, and a set's folder holding names of every kind.
    const std::string latin1 = "Pro Tools t\xE9t\xE9 Prefs";
    const fs::path prefs = root / "user/Library/Preferences" / latin1;
    const fs::path settings = root / "user/Documents/Pro Tools/Plug-In Settings";
    write(prefs, "latin-1 prefs");
    // Mixes Latin-1 and UTF-8 names, bytes that cannot occur in UTF-8, a line break, and
    // characters with a meaning in a shell or a URL. Each file holds its own name, so a mix-up of
    // two files would show in the contents.
    for (const char* name : {"t\xE9t\xE9.tfx", "line\nbreak", "-leading dash", "  spaces  ", "100%", "#1", "why?",
                             "caf\xC3\xA9", "\xFF\xFE/inside"})
        write(settings / name, name);
    Started started;
    auto& window = *started.window;
    backUpEverything(window);
    EXPECT_EQ(started.logLines("Error").size(), 0u);
    auto copying = started.logLines("Copying: ");
    EXPECT_NE(std::find(copying.begin(), copying.end(),
                        "Copying: " + prefs.string() + " to: " + (backup / "Library/Preferences").string()),
              copying.end());
    EXPECT_EQ(read(backup / "Library/Preferences" / latin1), "latin-1 prefs");
    EXPECT_EQ(contents(backup / "Pro Tools/Plug-In Settings"), contents(settings));
    EXPECT_EQ(contents(settings).size(), 10u);  // the nine files and the folder that holds the last

    fs::remove(prefs);
    fs::remove_all(settings);
    window.oslabel()->DeleteAllRows();
    SetMsgBoxHookForTesting([](const String&, int, const String&) { return 6; });
    window.restoreselected_Action(*window.restoreselected());
    runCopies(window);
    EXPECT_EQ(started.logLines("Error").size(), 0u);
    EXPECT_EQ(read(prefs), "latin-1 prefs");
    EXPECT_EQ(contents(settings), contents(backup / "Pro Tools/Plug-In Settings"));
}

namespace {

// Every extended attribute of every item of a tree (a link's own), by relative path and name.
std::map<std::string, std::map<std::string, std::string>> attributes(const fs::path& root) {
    std::map<std::string, std::map<std::string, std::string>> found;
    auto note = [&](const fs::path& item) {
        char names[4096];
        ssize_t length = llistxattr(item.c_str(), names, sizeof names);
        // The list is a run of names, each closed by a zero byte, so the step is the length plus
        // one: "user.a" and "user.b" give a length of 14 and start at 0 and 7. A failed call
        // returns -1, which is raised to 0 and reads as no names.
        for (const char* name = names; name < names + std::max<ssize_t>(length, 0); name += std::strlen(name) + 1) {
            char value[4096];
            ssize_t size = lgetxattr(item.c_str(), name, value, sizeof value);
            // An entry is made here and nowhere else, so an item without attributes does not
            // appear in the result. A value that cannot be read is kept as an empty string under
            // its name.
            found[fs::relative(item, root).string()][name] = std::string(value, static_cast<std::size_t>(std::max<ssize_t>(size, 0)));
        }
    };
    // The iterator leaves out the root, so it is noted first; its relative path is ".".
    note(root);
    for (const auto& entry : fs::recursive_directory_iterator(root)) note(entry.path());
    return found;
}

// The attributes a volume takes, tried on a folder of its own: a volume may take none, or not every kind.
std::map<std::string, std::map<std::string, std::string>> takenBy(
    const fs::path& volume, std::map<std::string, std::map<std::string, std::string>> wanted) {
    // The probe has to be a folder, since Linux takes a default access list on folders alone. The
    // attributes of different items are tried on this one folder in turn, and the zero flag lets a
    // later value replace an earlier one of the same name.
    fs::path probe = volume / "probe";
    fs::create_directories(probe);
    for (auto& [item, named] : wanted)
        std::erase_if(named, [&](const auto& attribute) {
            return setxattr(probe.c_str(), attribute.first.c_str(), attribute.second.data(), attribute.second.size(), 0) != 0;
        });
    fs::remove(probe);
    return wanted;
}

}  // namespace

TEST_F(Backup, ExtendedAttributesAndAccessListsSurviveABackupAndARestoreOnTheHomeVolumeAndOnAMemoryOne) {
    makeFixture();
    const fs::path settings = root / "user/Documents/Pro Tools/IO Settings";
    using namespace testfiles;
    // An access list in the byte form that setxattr takes, with 7 for the owner and 5 for the
    // rest, one entry being for user 65534. A list that names a user needs a mask entry too, or
    // the kernel rejects it.
    const std::string acl = accessList({{Owner, 7}, {NamedUser, 5, 65534}, {OwningGroup, 5}, {Mask, 5}, {Others, 5}});
    for (const auto& [item, name, value] :
         {std::tuple{settings / "one.txt", "user.xdg.comment", std::string("a comment")},
          {settings / "sub", "user.xdg.tags", std::string("red,blue")},
          {settings, "user.xdg.comment", std::string("the folder's")},
          {settings / "sub", "system.posix_acl_access", acl},
          {settings / "sub", "system.posix_acl_default", acl}})
        ASSERT_EQ(setxattr(item.c_str(), name, value.data(), value.size(), 0), 0) << item << " " << name;
    // Taken once, before the loop deletes and restores the folder, so both rounds are measured
    // against the first state. The three items are the settings folder, one.txt and sub.
    const auto kept = attributes(settings);
    ASSERT_EQ(kept.size(), 3u);

    struct statfs shared {};
    const bool memory = statfs("/dev/shm", &shared) == 0 && shared.f_type == TMPFS_MAGIC && access("/dev/shm", W_OK) == 0;
    const fs::path onMemory = "/dev/shm/corvane-backup-" + std::to_string(getpid());
    Started started;
    auto& window = *started.window;
    SetMsgBoxHookForTesting([](const String&, int, const String&) { return 6; });
    for (const fs::path& folder : {root / "user/Documents", onMemory}) {
        // Skipping leaves the test at this point, after the round on the home volume has been
        // checked in full.
        if (folder == onMemory && !memory) GTEST_SKIP() << "/dev/shm is no writable tmpfs here: the copy onto one is untried";
        SCOPED_TRACE(folder);
        fs::create_directories(folder);
        // backUpEverything reads this member, so changing it sends the next backup to the other
        // volume, while the live settings stay below HOME.
        backup = folder / "Corvane";
        backUpEverything(window);
        const auto taken = takenBy(folder, kept);
        EXPECT_EQ(attributes(backup / "Pro Tools/IO Settings"), taken);
        // With the live folder gone, the attributes found after the restore can have come only
        // from the backup.
        fs::remove_all(settings);
        window.oslabel()->DeleteAllRows();
        window.restoreselected_Action(*window.restoreselected());
        runCopies(window);
        EXPECT_EQ(attributes(settings), taken);
        EXPECT_EQ(started.logLines("Error").size(), 0u);
    }
    // This folder is outside HOME, so the case removes it itself.
    fs::remove_all(onMemory);
}

namespace {

// As an unprivileged user, backs up every set twice and restores them, one set holding a read-only folder;
// answers 0 when the only hidden tree left is the old copy holding another owner's folder, and the log
// names that one.
int backUpTwiceAndRestoreAsAnotherUser(const fs::path& root, const fs::path& backup) {
    if (!becomeAnotherUser()) return 10;
    objc::AutoreleasePool pool;  // the child runs the case outside the per-test pool
    Started started;
    auto& window = *started.window;
    window.backuppath = backup.string();
    window.checkallbackup_Action(*window.checkallbackup());
    SetMsgBoxHookForTesting([](const String&, int, const String&) { return 6; });
    // The first backup replaces the old copies laid out by the test, the second replaces the
    // copies the first one made, and the restore replaces the live sets. So a read-only folder has
    // to be cleared away both in the backup and among the live settings.
    window.backupselected_Action(*window.backupselected());
    tickUntilCopied(window);
    window.backupselected_Action(*window.backupselected());
    tickUntilCopied(window);
    window.restoreselected_Action(*window.restoreselected());
    tickUntilCopied(window);
    std::vector<std::string> hidden;
    // Folders this user may not read are passed over; without the option the iterator would throw
    // on them and end the child before its summary.
    for (const auto& entry : fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied))
        if (entry.path().filename().string().rfind(".corvane-copy", 0) == 0) hidden.push_back(entry.path().string());
    for (const std::string& line : started.logLines("Error")) std::fprintf(stderr, "%s\n", line.c_str());
    for (const std::string& path : hidden) std::fprintf(stderr, "left: %s\n", path.c_str());
    bool stuckOnly = hidden.size() == 1 && fs::path(hidden[0]).parent_path() == backup / "Pro Tools" &&
                     fs::exists(fs::path(hidden[0]) / "locked/kept");
    // stuckOnly comes first because it proves that there is exactly one hidden path; the index
    // into the list relies on it.
    bool named = stuckOnly &&
                 started.logLines("Could not remove: ") == std::vector<std::string>{"Could not remove: " + hidden[0]};
    auto readOnly = [](const fs::path& path) { return fs::status(path).permissions() == static_cast<fs::perms>(0555); };
    bool modesKept = readOnly(backup / "Pro Tools/IO Settings/sub") &&
                     readOnly(root / "user/Documents/Pro Tools/IO Settings/sub");
    std::fprintf(stderr, "errors %zu stuck only %d named %d modes kept %d\n", started.logLines("Error").size(),
                 stuckOnly, named, modesKept);
    return stuckOnly && named && modesKept ? 0 : 1;
}

}  // namespace

TEST_F(Backup, ReplacedCopiesHoldingReadOnlyFoldersGoAndOneThatCannotGoIsLogged) {
    ASSERT_EQ(geteuid(), 0u) << "this case needs root to drop privileges";
    makeFixture();
    // Removing a file needs write permission on its folder, even for the owner. Mode 0555 on sub
    // therefore stands in the way when a copy holding two.bin has to be deleted.
    ASSERT_EQ(chmod((root / "user/Documents/Pro Tools/IO Settings/sub").c_str(), 0555), 0);
    // An old copy in the backup holds a folder of another owner, which the unprivileged user cannot empty.
    write(backup / "Pro Tools/Track Presets/locked/kept", "kept");
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // The locked folder and the file in it stay with root, while the Track Presets folder
        // around them changes hands. The unprivileged user can thus move the old copy aside but
        // cannot empty it.
        bool locked = entry.path().filename() == "locked" || entry.path().parent_path().filename() == "locked";
        ASSERT_TRUE(locked || lchown(entry.path().c_str(), 65534, 65534) == 0) << entry.path();
    }
    ASSERT_EQ(chown(root.c_str(), 65534, 65534), 0);
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts afresh, so only it drops privileges
    // The error count is part of the expected text alone and does not affect the exit code, so
    // both conditions are needed: exit code 0 for the leftover tree, its log line and the modes,
    // and the text for there being one error in the last run's log.
    EXPECT_EXIT(std::_Exit(backUpTwiceAndRestoreAsAnotherUser(root, backup)), testing::ExitedWithCode(0),
                "errors 1 stuck only 1 named 1 modes kept 1");
}
