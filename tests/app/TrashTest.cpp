/*
 * Checks that the buttons which trash preferences, caches, databases and logs move exactly the
 * files they should into the Trash, and that no byte is lost on the way. Each fixture file holds
 * its own relative path as its content, so a file met in the Trash tells where it came from. A
 * test lays the fixture out, takes a snapshot, pushes a button with the message box answered for
 * it, and compares the log, the files left in place and the Trash with the table of expected
 * items. Laying out comes before the snapshot, and it also points the special folders and the
 * volume list at the fixture. The bulk tests run the first nineteen entries of the same table in
 * order.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/mainwindow.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/RuntimeException.h"
#include "platform/framework/SpecialFolder.h"
#include "platform/framework/Volumes.h"
#include "platform/framework/gui/Application.h"
#include "platform/framework/gui/MsgBox.h"
#include "tests/harness/StartedWindow.h"
#include "tests/harness/TestFiles.h"

using framework::String;
using namespace framework::gui;
namespace fs = std::filesystem;

namespace {

// Read once when the program starts, so HOME must be set before then. The fixture deletes and
// rewrites folders below this path, including the Trash, so it has to be a scratch home.
const fs::path kHome = std::getenv("HOME");
const char* const kTrashThisItem = "Are you sure you want to trash this item?";

// The folders the fixture lays out: the re-rooted computer folders and three volumes.
const char* const kFixtureRoots[] = {"user", "computer", "users", "vol1", "vol2", "vol3"};
// Both prefixes end in a slash, so a file name can be added directly.
const std::string kPrefs = "user/Library/Preferences/";
const std::string kAppSupport = "computer/Library/Application Support/";

// Every file of the fixture, relative to the home folder; each holds its own path, so that a file found
// anywhere (in place or in the Trash) names where it came from.
const char* const kFixtureFiles[] = {
    // Pro Tools preferences 7-10, with names that do not match and a sub-folder that is not entered.
    "user/Library/Preferences/Pro Tools 10 Prefs",
    "user/Library/Preferences/Pro Tools 9 Prefs/inside",
    "user/Library/Preferences/Pro Tools Prefs",
    "user/Library/Preferences/pro tools 8 prefs",
    "user/Library/Preferences/Pro Tools",
    "user/Library/Preferences/Pro Tools 10 Prefs.bak",
    "user/Library/Preferences/Sub/Pro Tools Prefs",
    // Pro Tools 11+ and AAE.
    "user/Library/Preferences/Avid/Pro Tools/Pro Tools Prefs",
    "user/Library/Preferences/Avid/Pro Tools/AvidListFile.txt",
    "user/Library/Preferences/Avid/Pro Tools/Last Used.pio",
    "user/Library/Preferences/Avid/Pro Tools/updater.properties",
    "user/Library/Preferences/Avid/Pro Tools/DSIPrefs",
    "user/Library/Preferences/Avid/Pro Tools/InstalledAAXPlugIns/list",
    "user/Library/Preferences/Avid/Pro Tools/Other.txt",
    "user/Library/Preferences/DigiSetup.OSX",
    "user/Library/Preferences/DAE Prefs",
    "user/Library/Preferences/com.digidesign.ProTools.plist",
    "user/Library/Preferences/com.digidesign.ProTools.plist.lockfile",
    "user/Library/Preferences/com.digidesign.ProTools7.plist",
    "user/Library/Preferences/com.digidesign.ProTools.txt",
    "user/Library/Preferences/com.avid.ProTools.plist",
    "user/Library/Preferences/com.apple.audio.AudioMIDISetup.plist",
    "user/Library/Preferences/ByHost/com.apple.MIDI.x.plist",
    "user/Library/Preferences/ByHost/com.apple.midi.lower.plist",
    "user/Library/Preferences/ByHost/com.apple.MIDI.x.txt",
    "user/Library/Preferences/ByHost/other.plist",
    "user/Library/Preferences/com.digidesign.CoreAudioManager.plist",
    "user/Library/Preferences/com.avid.CoreAudioManager.plist",
    "user/Library/Preferences/com.euphonix.eucon.plist",
    "user/Library/Preferences/com.euphonix.eucon.plist.lockfile",
    "user/Library/Preferences/com.Euphonix.EuControl.plist",
    "user/Library/Preferences/com.Euphonix.EuControl.plist.lockfile",
    "user/Library/Preferences/Euphonix/Sets/set1",
    "computer/Library/Preferences/com.euphonix.EuConSystem.plist",
    "computer/Library/Preferences/com.euphonix.EuConSystem.plist.lockfile",
    "computer/Library/Preferences/com.euphonix.install.EuControl.plist",
    "computer/Library/Preferences/other.plist",
    "user/Library/Caches/Waves/cache",
    "user/Library/Caches/com.avid.ProTools/cache",
    "user/Library/Caches/other/cache",
    "user/Library/Logs/AvidLogFiles/a.dlog",
    "user/Library/Logs/AvidLogFiles/b.DLOG",
    "user/Library/Logs/AvidLogFiles/c.txt",
    "user/Library/Logs/AvidLogFiles/old/d.dlog",
    "user/Library/Logs/Avid/x.dlog",
    "user/Library/Logs/Avid/y.log",
    "computer/Library/Application Support/Avid/Pro Tools/Databases/Unicode/Volumes/v1",
    "computer/Library/Application Support/Digidesign/Pro Tools/Databases/Unicode/Volumes/v2",
    "computer/Library/Application Support/Digidesign/Pro Tools/Databases/Volumes/v3",
    "computer/Library/Application Support/Avid/Pro Tools/Databases/Unicode/Catalogs/c1",
    "computer/Library/Application Support/Digidesign/Pro Tools/Databases/Unicode/Catalogs/c2",
    "computer/Library/Application Support/Digidesign/Pro Tools/Databases/Catalogs/c3",
    "users/Shared/Pro Tools/Workspace.wksp",
    "users/Shared/Pro Tools/Workspace.wksp-shm",
    "users/Shared/Pro Tools/Workspace.wksp-wal",
    "users/Shared/Pro Tools/WaveCache.wfm",
    "users/Shared/Pro Tools/Session.ptx",
    "vol1/Digidesign Databases/Volume.ddb",
    "vol1/Digidesign Databases/Other.ddb",
    "vol2/Digidesign Databases/Volume.ddb",
    "vol3/Data/file",
};

struct Item {
    // The control's name, by which the test looks the button up in the window.
    const char* button;
    // Only a pointer is kept, so the text must outlive the table. The workspace question is a
    // constant at namespace scope for that reason.
    const char* question;
    // Paths are relative to the home folder. A folder in the list stands for everything below it,
    // as with "Euphonix", which moves whole and gives one pair of log lines.
    std::vector<std::string> moved;  // in the order of the log
};

// Extends the common question with a second line, so a change to the common wording carries over
// to this one.
const std::string kWorkspaceQuestion = std::string(kTrashThisItem) + framework::EndOfLine().ToUTF8() +
                                       "The Workspace file also contains any catalogues that have been created - yup!";

// The twenty items in the order of the bulk run, the pre-11 catalogues last.
const std::vector<Item>& items() {
    // Files found by pattern are expected in byte order: "10" comes before "9", and the lower-case
    // "pro tools 8 prefs" comes after every name with a capital P. Near misses such as "Pro Tools
    // 10 Prefs.bak" or Other.ddb are in the fixture but not here, so they must stay. Tests use the
    // positions in this table, with index 19 as the item outside the bulk run, so a new item has
    // to go in at its place in the run and the counts have to follow.
    static const std::vector<Item> all = {
        {"deletecorvanebutton7",
         kTrashThisItem,
         {kPrefs + "Pro Tools 10 Prefs", kPrefs + "Pro Tools 9 Prefs", kPrefs + "Pro Tools Prefs",
          kPrefs + "pro tools 8 prefs"}},
        {"deletecorvanebutton11",
         kTrashThisItem,
         {kPrefs + "Avid/Pro Tools/Pro Tools Prefs", kPrefs + "Avid/Pro Tools/AvidListFile.txt",
          kPrefs + "Avid/Pro Tools/Last Used.pio", kPrefs + "Avid/Pro Tools/updater.properties"}},
        {"deletedigisetuposxbutton", kTrashThisItem, {kPrefs + "DigiSetup.OSX"}},
        {"deletedaeprefsbutton", kTrashThisItem, {kPrefs + "DAE Prefs"}},
        {"deleteaaeprefsbutton",
         kTrashThisItem,
         {kPrefs + "Avid/Pro Tools/DSIPrefs", kPrefs + "Avid/Pro Tools/InstalledAAXPlugIns"}},
        {"deletedigiplistbutton",
         kTrashThisItem,
         {kPrefs + "com.digidesign.ProTools.plist", kPrefs + "com.digidesign.ProTools.plist.lockfile",
          kPrefs + "com.digidesign.ProTools7.plist"}},
        {"deleteavidplistbutton", kTrashThisItem, {kPrefs + "com.avid.ProTools.plist"}},
        {"deletedatabasesbutton",
         kTrashThisItem,
         {"vol1/Digidesign Databases/Volume.ddb", "vol2/Digidesign Databases/Volume.ddb"}},
        {"deletevolumesbutton",
         kTrashThisItem,
         {kAppSupport + "Avid/Pro Tools/Databases/Unicode/Volumes",
          kAppSupport + "Digidesign/Pro Tools/Databases/Unicode/Volumes",
          kAppSupport + "Digidesign/Pro Tools/Databases/Volumes"}},
        {"deleteworkspacebutton",
         kWorkspaceQuestion.c_str(),
         {"users/Shared/Pro Tools/Workspace.wksp", "users/Shared/Pro Tools/Workspace.wksp-shm",
          "users/Shared/Pro Tools/Workspace.wksp-wal", "users/Shared/Pro Tools/WaveCache.wfm"}},
        {"deleteappleaudiomidibutton", kTrashThisItem, {kPrefs + "com.apple.audio.AudioMIDISetup.plist"}},
        {"deleteallapplemidibutton",
         kTrashThisItem,
         {kPrefs + "ByHost/com.apple.MIDI.x.plist", kPrefs + "ByHost/com.apple.midi.lower.plist"}},
        {"deletecoreaudiopt7button", kTrashThisItem, {kPrefs + "com.digidesign.CoreAudioManager.plist"}},
        {"deletecoreaudiopt11button", kTrashThisItem, {kPrefs + "com.avid.CoreAudioManager.plist"}},
        {"deletewavescachebutton", kTrashThisItem, {"user/Library/Caches/Waves"}},
        {"deleteavidprotoolscachebutton", kTrashThisItem, {"user/Library/Caches/com.avid.ProTools"}},
        {"deleteeuconbutton",
         kTrashThisItem,
         {kPrefs + "com.euphonix.eucon.plist", kPrefs + "com.euphonix.eucon.plist.lockfile",
          kPrefs + "com.Euphonix.EuControl.plist", kPrefs + "com.Euphonix.EuControl.plist.lockfile",
          kPrefs + "Euphonix", "computer/Library/Preferences/com.euphonix.EuConSystem.plist",
          "computer/Library/Preferences/com.euphonix.EuConSystem.plist.lockfile",
          "computer/Library/Preferences/com.euphonix.install.EuControl.plist"}},
        {"deletelogfilespt8button",
         kTrashThisItem,
         {"user/Library/Logs/AvidLogFiles/a.dlog", "user/Library/Logs/AvidLogFiles/b.DLOG"}},
        {"deletelogfilespt11button", kTrashThisItem, {"user/Library/Logs/Avid/x.dlog"}},
        {"deletecataloguesbutton10",
         "Are you sure you want to trash the (pre 11) user catalogues?",
         {kAppSupport + "Avid/Pro Tools/Databases/Unicode/Catalogs",
          kAppSupport + "Digidesign/Pro Tools/Databases/Unicode/Catalogs",
          kAppSupport + "Digidesign/Pro Tools/Databases/Catalogs"}},
    };
    return all;
}

using testfiles::read;
using testfiles::write;

// Every regular file under the folder, by its path relative to the home folder, with its bytes.
void collect(const fs::path& folder, std::map<std::string, std::string>& files) {
    // A folder can be missing, as the Trash is before the first move, and the iterator would throw
    // on it. A missing folder therefore counts as having no files.
    if (!fs::exists(folder)) return;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), kHome).string()] = read(entry.path());
}

// The home Trash as the freedesktop.org layout has it: the items lie in "files", and a sibling
// folder "info" holds a .trashinfo for each.
fs::path trashFiles() { return kHome / ".local/share/Trash/files"; }

// Looks only below the fixture's own roots, so neither the Trash nor a folder that a test puts
// beside them is counted as in place.
std::map<std::string, std::string> originals() {
    std::map<std::string, std::string> files;
    for (const char* root : kFixtureRoots) collect(kHome / root, files);
    return files;
}

// The bytes of everything in the Trash, each file's bytes being the fixture path it came from.
std::multiset<std::string> trashed() {
    // Names in the Trash are dropped and only the contents compared. A multiset keeps repeats, so
    // a file that arrived twice would be noticed.
    std::map<std::string, std::string> files;
    collect(trashFiles(), files);
    std::multiset<std::string> contents;
    for (const auto& [path, bytes] : files) contents.insert(bytes);
    return contents;
}

// The slash is added so that a name which merely begins the same does not count: "Workspace.wksp"
// covers itself but not "Workspace.wksp-shm", while "Caches/Waves" covers "Caches/Waves/cache".
bool under(const std::string& path, const std::string& top) { return path == top || path.rfind(top + "/", 0) == 0; }

// Lays the fixture out afresh, with an empty Trash, and points the computer's folders and the volume
// list at it.
void layFixture() {
    // The roots are removed whole, so files that an earlier test added inside them go as well.
    for (const char* root : kFixtureRoots) fs::remove_all(kHome / root);
    fs::remove_all(kHome / ".local/share/Trash");
    // The content is the file's own path, which the other helpers rely on to recognise it after a
    // move.
    for (const char* file : kFixtureFiles) write(kHome / file, file);
    framework::SpecialFolder::SetRootsForTesting((kHome / "user").string(), (kHome / "computer").string(),
                                                 (kHome / "users").string());
    framework::SetVolumesForTesting(
        std::vector<std::string>{(kHome / "vol1").string(), (kHome / "vol2").string(), (kHome / "vol3").string()});
}

// The started window, with message boxes answered by the test and every question kept.
struct Started : testing_support::StartedWindow {
    // 6 is yes and 7 is no. The hook reads this field when a question comes up, so a test can
    // change it between two pushes.
    int answer = 6;
    std::vector<std::string> questions;
    Started() {
        window->oslabel()->DeleteAllRows();  // start-up's own lines are not the trash run's
        // Checks the button value and the empty title of every box, whichever test raised it. The
        // hook captures this object, so it must not outlive it.
        SetMsgBoxHookForTesting([this](const String& message, int buttons, const String& title) {
            EXPECT_EQ(buttons, 20);
            EXPECT_TRUE(title.IsEmpty());
            questions.push_back(message.ToUTF8());
            return answer;
        });
    }
    ~Started() {
        // The hook, the volume list and the folder roots are global to the process, so they are
        // put back for the next test. The base class is destroyed after this body, so the hook is
        // already gone by then.
        SetMsgBoxHookForTesting(nullptr);
        framework::SetVolumesForTesting(std::nullopt);
        framework::SpecialFolder::SetRootsForTesting("", "", "");
    }

    // A control that is not a push button gives a null reference.
    framework::Ref<PushButton> button(const char* name) const {
        return std::dynamic_pointer_cast<PushButton>(window->ControlByName(name));
    }

    std::vector<std::string> log() const { return logLines(); }
};

// What a successful move of each path logs.
std::vector<std::string> successLines(const std::vector<std::string>& moved) {
    // Two lines for each path, in the order given, so three moved paths give six lines. The path
    // is logged in full, while the lists hold it relative to the home folder.
    std::vector<std::string> lines;
    for (const std::string& path : moved) {
        lines.push_back("Attempting to delete: " + (kHome / path).string());
        lines.push_back("Success");
    }
    return lines;
}

// The fixture's files that lie under one of the moved paths.
std::multiset<std::string> filesUnder(const std::map<std::string, std::string>& files,
                                      const std::vector<std::string>& moved) {
    // Returns contents, which are the files' original paths, so that the result can be compared
    // directly with trashed(). The tops in one list must not contain each other, or a file would
    // be counted under both.
    std::multiset<std::string> found;
    for (const auto& [path, bytes] : files)
        for (const std::string& top : moved)
            if (under(path, top)) found.insert(bytes);
    return found;
}

// Nothing is lost: every byte of the fixture is either in place or in the Trash.
void expectNothingLost(const std::map<std::string, std::string>& before) {
    // The snapshot must be taken after the last file is written, as a file added later would count
    // as one too many. Contents from both places are put together and compared with the snapshot,
    // so a file that is lost, altered or present in both places fails.
    std::multiset<std::string> all;
    for (const auto& [path, bytes] : originals()) {
        // A file still in place must hold its own path, which shows that nothing was overwritten
        // by another file.
        EXPECT_EQ(bytes, path);
        all.insert(bytes);
    }
    for (const std::string& bytes : trashed()) all.insert(bytes);
    std::multiset<std::string> expected;
    for (const auto& [path, bytes] : before) expected.insert(bytes);
    EXPECT_EQ(all, expected);
}

}  // namespace

TEST(TrashItems, EachButtonMovesExactlyItsCandidatesOnYesAndNothingOnNo) {
    Started started;
    ASSERT_EQ(items().size(), 20u);
    for (const Item& item : items()) {
        SCOPED_TRACE(item.button);
        // Every item starts from a full fixture and an empty Trash, so the moves of the item
        // before cannot hide a mistake in this one.
        layFixture();
        started.window->oslabel()->DeleteAllRows();
        auto before = originals();
        // Without these files the checks after the push could pass with nothing to move, so the
        // test stops here if one is missing.
        for (const std::string& path : item.moved) ASSERT_TRUE(fs::exists(kHome / path)) << path;

        // No comes first, on the untouched fixture: one question, no log line and no change on
        // disk. The same button is then pushed again with yes.
        started.answer = 7;
        started.questions.clear();
        started.button(item.button)->Push();
        EXPECT_EQ(started.questions, std::vector<std::string>{item.question});
        EXPECT_TRUE(started.log().empty());
        EXPECT_EQ(originals(), before);
        EXPECT_TRUE(trashed().empty());

        started.answer = 6;
        started.button(item.button)->Push();
        EXPECT_EQ(started.log(), successLines(item.moved));
        // What must stay is the snapshot less everything under a moved path. Each file is tested
        // alone, as a map of one entry, and kept when no top covers it.
        std::map<std::string, std::string> stayed;
        for (const auto& [path, bytes] : before)
            if (filesUnder({{path, bytes}}, item.moved).empty()) stayed[path] = bytes;
        EXPECT_EQ(originals(), stayed);
        EXPECT_EQ(trashed(), filesUnder(before, item.moved));
        // Looks at the paths themselves, because originals() lists only regular files and would
        // not show an emptied folder left behind.
        for (const std::string& path : item.moved) EXPECT_FALSE(fs::exists(kHome / path)) << path;
        expectNothingLost(before);
    }
}

TEST(TrashItems, AByHostFolderThatIsALinkOrMissingMovesNothing) {
    Started started;
    layFixture();
    fs::path byHost = kHome / kPrefs / "ByHost";
    // The real folder goes outside the fixture's roots and a link takes its place. Its matching
    // files can still be reached through the link, so the empty log shows that the button does not
    // follow it.
    fs::rename(byHost, kHome / "ByHostElsewhere");
    fs::create_directory_symlink(kHome / "ByHostElsewhere", byHost);
    started.window->deleteallapplemidibutton()->Push();
    // Removes the link and not the folder it points to. The second push then meets a ByHost that
    // does not exist.
    fs::remove(byHost);
    started.window->deleteallapplemidibutton()->Push();
    EXPECT_TRUE(started.log().empty());
    EXPECT_TRUE(trashed().empty());
    EXPECT_TRUE(fs::exists(kHome / "ByHostElsewhere/com.apple.MIDI.x.plist"));
}

TEST(TrashItems, MissingLogFoldersAndMissingFilesLogNothing) {
    Started started;
    layFixture();
    fs::remove_all(kHome / "user/Library/Logs");
    fs::remove(kHome / kPrefs / "DAE Prefs");
    // With the questions switched off, the empty log cannot be the result of a refused question.
    started.window->wantconfirmation = false;
    for (auto button : {started.window->deletelogfilespt8button(), started.window->deletelogfilespt11button(),
                        started.window->deletedaeprefsbutton()})
        button->Push();
    EXPECT_TRUE(started.questions.empty());
    EXPECT_TRUE(started.log().empty());
}

TEST(MoveFileListToTrash, SkipsNilAndMissingEntriesAndKeepsTheList) {
    Started started;
    layFixture();
    auto& window = *started.window;
    auto file = [](const std::string& path) { return framework::New<framework::FolderItem>((kHome / path).string()); };
    // An empty list is accepted and logs nothing.
    window.movefilelisttotrash();
    EXPECT_TRUE(started.log().empty());
    // Five entries: a file, a null, a path that does not exist, a second file, and the first file
    // again. By the time the last is reached the file has already gone, so it is skipped like the
    // missing one, and only two moves are logged.
    window.deletefilelist = {file(kPrefs + "DAE Prefs"), nullptr, file(kPrefs + "missing"),
                             file(kPrefs + "DigiSetup.OSX"), file(kPrefs + "DAE Prefs")};
    window.movefilelisttotrash();
    EXPECT_EQ(started.log(), successLines({kPrefs + "DAE Prefs", kPrefs + "DigiSetup.OSX"}));
    // The run does not empty the list; even the null entry is still there. Clearing it is left to
    // the caller.
    EXPECT_EQ(window.deletefilelist.size(), 5u);
    window.movefilelisttotrash();  // none of them is there any more
    // Still the four lines of the first run, two for each moved file, so the second run added
    // none.
    EXPECT_EQ(started.log().size(), 4u);
}

TEST(MoveFileListToTrash, AnEntryWithoutAParentFolderIsRefusedWithoutAsking) {
    Started started;
    auto& window = *started.window;
    // The root has no parent folder. The attempt is logged and refused with -1, and nothing
    // reaches the disk.
    window.deletefilelist = {framework::New<framework::FolderItem>("/")};
    window.movefilelisttotrash();
    EXPECT_EQ(started.log(), (std::vector<std::string>{"Attempting to delete: /", "Error: -1"}));
    EXPECT_TRUE(fs::exists("/"));
}

TEST(MoveFileListToTrash, AFileTheTrashRefusesStaysByteForByteAndTheNextIsTried) {
    // The refusal depends on the file lying on another file system than the home folder, so the
    // test is skipped where /dev/shm does not provide one.
    if (!testfiles::sharedMemoryIsAnotherVolume()) GTEST_SKIP() << "/dev/shm is no separate writable mount here";
    Started started;
    layFixture();
    // A writable array, because mkdtemp replaces the six X characters in place with the name it
    // made.
    char shmFolder[] = "/dev/shm/corvane-volume-XXXXXX";
    ASSERT_NE(mkdtemp(shmFolder), nullptr);
    fs::path refused = fs::path(shmFolder) / "Digidesign Databases" / "Volume.ddb";
    // The length is given because the text contains a zero byte, at which a plain conversion would
    // stop. Four letters, the zero, two letters and 0xFF make 8.
    const std::string bytes("keep\0me\xFF", 8);
    write(refused, bytes);
    // The volume that refuses is listed first, so the success on vol1 shows that the run went on
    // after the error.
    framework::SetVolumesForTesting(std::vector<std::string>{shmFolder, (kHome / "vol1").string()});
    started.window->deletedatabasesbutton()->Push();
    auto log = started.log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], "Attempting to delete: " + refused.string());
    EXPECT_EQ(log[1].rfind("Error: -1", 0), 0u) << log[1];  // the Trash layer's own refusal, -1xx
    EXPECT_EQ(log[2], "Attempting to delete: " + (kHome / "vol1/Digidesign Databases/Volume.ddb").string());
    EXPECT_EQ(log[3], "Success");
    EXPECT_EQ(read(refused), bytes);
    fs::remove_all(shmFolder);
}

TEST(BulkTrash, SelectAllThenTrashSelectedRunsTheNineteenItemsInTheirOrderWithOneQuestion) {
    Started started;
    layFixture();
    auto& window = *started.window;
    auto before = originals();
    // This line is missing from the expected log below, so a confirmed bulk run must clear the log
    // before its first item.
    window.ptlog("an earlier line");
    window.checkalltrash()->Push();
    std::vector<framework::Ref<CheckBox>> boxes;
    for (std::size_t i = 0; i < window.ControlCount(); ++i) {
        if (auto box = std::dynamic_pointer_cast<CheckBox>(window.ControlAt(i))) {
            // The select-all button ticks the boxes whose names begin with "delete" and leaves
            // every other box unticked.
            EXPECT_EQ(box->State(), box->Name.Bytes().rfind("delete", 0) == 0 ? 1 : 0) << box->Name.ToUTF8();
        }
    }

    window.deleteselected_Action(*window.deleteselected());
    EXPECT_EQ(started.questions,
              std::vector<std::string>{"Are you sure you want to perform this bulk trash operation?"});
    std::vector<std::string> expected;
    // Indices 0 to 18, each with its own log lines in table order. The pre-11 catalogues at index
    // 19 are checked below to be still in place.
    for (std::size_t i = 0; i < 19; ++i) {
        auto lines = successLines(items()[i].moved);
        expected.insert(expected.end(), lines.begin(), lines.end());
    }
    EXPECT_EQ(started.log(), expected);
    for (const std::string& path : items()[19].moved) EXPECT_TRUE(fs::exists(kHome / path)) << path;
    // The single items ran without asking, and the flag that makes them ask must be set again once
    // the run is over.
    EXPECT_TRUE(window.wantconfirmation);
    expectNothingLost(before);

    window.uncheckalltrash()->Push();
    for (std::size_t i = 0; i < window.ControlCount(); ++i) {
        if (auto box = std::dynamic_pointer_cast<CheckBox>(window.ControlAt(i))) {
            EXPECT_EQ(box->State(), 0);
        }
    }
}

TEST(BulkTrash, NoEndsItWithTheLogKeptAndAFailingItemEndsTheRunWithTheQuestionsBack) {
    Started started;
    layFixture();
    auto& window = *started.window;
    window.ptlog("an earlier line");
    window.checkalltrash()->Push();
    started.answer = 7;
    window.deleteselected_Action(*window.deleteselected());
    // A bulk run that is refused leaves the log alone, so the earlier line is still there and
    // nothing is added.
    EXPECT_EQ(started.log(), std::vector<std::string>{"an earlier line"});
    EXPECT_TRUE(trashed().empty());

    // The fourth item fails: the three before it ran, none after it does.
    window.deletedaeprefsbutton()->Action = [](PushButton&) { throw framework::RuntimeException("unreadable"); };
    started.answer = 6;
    EXPECT_THROW(window.deleteselected_Action(*window.deleteselected()), framework::RuntimeException);
    // The exception reaches the caller, yet the flag is back. If it stayed off, the next single
    // item would be trashed without a question.
    EXPECT_TRUE(window.wantconfirmation);
    // The third item was moved, the fourth is still there because its handler threw, and the
    // seventh, the Avid property list, was never reached.
    EXPECT_FALSE(fs::exists(kHome / kPrefs / "DigiSetup.OSX"));
    EXPECT_TRUE(fs::exists(kHome / kPrefs / "DAE Prefs"));
    EXPECT_TRUE(fs::exists(kHome / kPrefs / "com.avid.ProTools.plist"));

    // The next single item asks again.
    started.questions.clear();
    started.answer = 7;
    // Shows that the restored flag takes effect: a single push brings the item's own question.
    window.deleteavidplistbutton()->Push();
    EXPECT_EQ(started.questions, std::vector<std::string>{kTrashThisItem});
}

namespace {

// A Linux file name may be any bytes: Latin-1 beside the names that were always handled.
const std::vector<std::string>& anyByteNames() {
    // Each name is awkward in its own way for a .trashinfo, which holds one value per line in
    // percent-encoded form. The line break would cut the value short, and "100%" would be misread
    // if its percent sign were not encoded. The first name is not valid UTF-8, while the last is.
    static const std::vector<std::string> names = {"t\xE9t\xE9",  "line\nbreak", "-leading dash", "  spaces  ",
                                                   "100%",        "#1",          "why?",          "caf\xC3\xA9"};
    return names;
}

std::string percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A percent sign counts only when two characters follow it, so one at the very end is
        // copied as it is. "100%25" becomes "100%", and "%E9" becomes the single byte 0xE9. The
        // two characters must be hexadecimal digits, since std::stoi throws when it finds none.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            // Skips the two digits; the loop's own step passes the percent sign.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The item's Trash entry: its bytes (the fixture path it came from) and its .trashinfo's Path value.
struct TrashEntry {
    std::string bytes, path;
};

// Works from the item's name in the Trash, which is the name of the content in "files" and, with
// .trashinfo added, of its record in "info".
TrashEntry trashEntry(const std::string& name) {
    std::string info = read(kHome / ".local/share/Trash/info" / (name + ".trashinfo"));
    // The search includes the line break before the key, so that only a line beginning with it is
    // found. The 6 below is the length of that text, and the value runs to the next line break or
    // to the end of the file. Without such a line the path is empty, which the comparison in
    // expectInTrash then reports.
    std::size_t at = info.find("\nPath=");
    std::string path = at == std::string::npos ? "" : info.substr(at + 6, info.find('\n', at + 6) - at - 6);
    return {read(trashFiles() / name), path};
}

// The .trashinfo Path is the original path percent-encoded: printable ASCII that decodes to its bytes.
void expectInTrash(const std::string& relative) {
    // Expects the item under its original file name, so the Trash must not already have held
    // another of that name when it was moved. layFixture empties it for this reason.
    std::string name = fs::path(relative).filename().string();
    TrashEntry entry = trashEntry(name);
    EXPECT_EQ(entry.bytes, relative);
    // Spaces, control characters and bytes from 0x7F up must all appear encoded.
    for (unsigned char c : entry.path) EXPECT_TRUE(c > 0x20 && c < 0x7F) << entry.path;
    EXPECT_EQ(percentDecoded(entry.path), (kHome / relative).string());
}

}  // namespace

TEST(TrashItems, NamesOfAnyBytesGoToTheTrashByteForByte) {
    Started started;
    layFixture();
    // The fixture already has x.dlog, which the button moves too, so it belongs in the expected
    // list.
    std::vector<std::string> moved{"user/Library/Logs/Avid/x.dlog"};
    for (const std::string& name : anyByteNames()) moved.push_back("user/Library/Logs/Avid/" + name + ".dlog");
    for (const std::string& path : moved) write(kHome / path, path);
    // The log is expected in byte order. std::string compares characters as unsigned bytes, so the
    // name with 0xE9 after its "t" is placed properly among the ASCII ones.
    std::sort(moved.begin(), moved.end());
    // Taken after the extra files are written, so that they are part of the count at the end.
    auto before = originals();
    started.window->deletelogfilespt11button()->Push();
    EXPECT_EQ(started.log(), successLines(moved));
    for (const std::string& path : moved) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(fs::exists(kHome / path));
        expectInTrash(path);
    }
    expectNothingLost(before);
}

TEST(BulkTrash, ANameThatIsNoUTF8NeitherStopsTheRunNorLeavesLaterItemsInPlace) {
    Started started;
    layFixture();
    const std::string latin1 = kPrefs + "Pro Tools t\xE9t\xE9 Prefs";
    // Adds one more match for the first item, with a name that is not valid UTF-8, so a failure on
    // it would show in all the items that follow.
    write(kHome / latin1, latin1);
    auto& window = *started.window;
    auto before = originals();
    window.checkalltrash()->Push();
    window.deleteselected_Action(*window.deleteselected());
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < 19; ++i) {
        // A copy, because the table is shared by the tests and must not change.
        std::vector<std::string> moved = items()[i].moved;
        // The lower-case t sorts after the P of "Pro Tools Prefs", and the capital P at the start
        // puts the name before "pro tools 8 prefs". That makes it the fourth, at index 3.
        if (i == 0) moved.insert(moved.begin() + 3, latin1);  // after "Pro Tools Prefs", in byte order
        auto lines = successLines(moved);
        expected.insert(expected.end(), lines.begin(), lines.end());
    }
    EXPECT_EQ(started.log(), expected);
    expectInTrash(latin1);
    expectNothingLost(before);
}
