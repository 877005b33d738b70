// The backup and restore of settings sets: the backup folder, the copy pairs and the copy engine that
// works through them one asynchronous copy at a time.
#include <functional>
#include <string>
#include <vector>

#include "app/engine/FolderItemAsyncOperation.h"
#include "app/mainwindow.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/Scheduler.h"
#include "platform/framework/SpecialFolder.h"
#include "platform/framework/gui/MsgBox.h"

namespace mainwindow {

using framework::FolderItem;
using framework::New;
using framework::Ref;
using framework::String;
namespace SpecialFolder = framework::SpecialFolder;

namespace {

constexpr int kStopQuestion = 20;  // Yes and No with the stop icon
// The answer that ends a restore at either of its two questions.
constexpr int kNo = 7;
// A start that the platform refused without a code of its own (no destination, no operation, a
// platform function missing) is reported as a parameter error.
constexpr int32_t kStartRefused = -50;

using Root = Ref<FolderItem> (*)();
using Box = Ref<framework::gui::CheckBox> (mainwindow::*)() const;

Ref<FolderItem> present(Ref<FolderItem> item) {
    // Turns a nil item into an exception where it first appears. While the folder trees are made
    // it ends the series with a log line; elsewhere it goes on to the caller.
    if (!item) throw framework::NilObjectException("The folder item is nil");
    return item;
}

Ref<FolderItem> itemAt(const String& path) { return framework::GetFolderItem(path, FolderItem::PathTypeNative); }

// Nil gives an empty text, so logcopyerror can still write its line for a copy refused because it
// had no destination.
String pathOf(const Ref<FolderItem>& item) { return item ? item->NativePath() : String(); }

String decimal(int32_t number) { return String(std::to_string(number)); }

// One folder of a series: how it is reached (from the previous step's item) and the line that tells
// it is being made.
struct FolderStep {
    // The argument is the item of the step before, and nil for the first step of a series.
    std::function<Ref<FolderItem>(const Ref<FolderItem>& previous)> reach;
    String line;
};

FolderStep child(const char* name, const String& line) {
    // The pointer is captured, not the text, so the name must outlive the step; the literals
    // passed in this code do. As the first step of a series it would throw, having no previous
    // item.
    return {[name](const Ref<FolderItem>& previous) { return present(previous)->Child(name); }, line};
}

FolderStep at(const String& path, const String& line) {
    // Ignores the previous item, so it starts a new branch from a full path; the child steps after
    // it continue from there.
    return {[path](const Ref<FolderItem>&) { return New<FolderItem>(path, FolderItem::PathTypeNative); }, line};
}

FolderStep under(Root root, const char* name, const String& line) {
    // The root is asked for when the step runs, not when the list is built, so a nil root is met
    // inside makefolders.
    return {[root, name](const Ref<FolderItem>&) { return present(root())->Child(name); }, line};
}

// Walks the steps in order and creates what is missing, with parents before children. The log line
// comes before the creation, so it tells of the attempt and not of its success. An exception
// leaves the remaining steps undone and the earlier folders in place.
void makefolders(mainwindow& window, const std::vector<FolderStep>& steps) {
    Ref<FolderItem> previous;
    for (const FolderStep& step : steps) {
        Ref<FolderItem> item = present(step.reach(previous));
        if (!item->Exists()) {
            window.ptlog(step.line);
            item->CreateAsFolder();
        }
        // Set for folders that already existed too, as a following child step starts from this
        // one.
        previous = item;
    }
}

// The EuCon user sets' folders close the tree, so that their backup has a folder to land in.
std::vector<FolderStep> backupTree(const String& b) {
    // The order of the steps is part of their meaning: a child hangs on the line before it, and an
    // at step goes back to a path built from b. With b = /B the first three steps reach /B,
    // /B/Library and /B/Library/Preferences; a child line moved alone would make a different
    // folder.
    const String sub = "Corvane sub backup folder doesn't exist. Creating ";
    return {
        at(b, "Corvane main backup folder doesn't exist. Creating /Corvane..."),
        child("Library", sub + "/Corvane/Library..."),
        child("Preferences", sub + "/Library/Preferences..."),
        child("Avid", sub + "/Library/Preferences/Avid..."),
        child("Pro Tools", sub + "/Library/Preferences/Avid/Pro Tools..."),
        at(b + "/Library/Application Support", sub + "/Library/Application Support..."),
        child("Avid", sub + "/Library/Application Support/Avid..."),
        child("Pro Tools", sub + "/Library/Application Support/Avid/Pro Tools..."),
        child("Databases", sub + "/Library/Application Support/Avid/Pro Tools/Databases..."),
        child("Unicode", sub + "/Library/Application Support/Avid/Pro Tools/Databases/Unicode..."),
        at(b + "/Library/Application Support/Avid/Audio", sub + "/Library/Application Support/Avid/Audio..."),
        at(b + "/Library/Application Support/Digidesign", sub + "/Library/Application Support/Digidesign..."),
        child("Pro Tools", sub + "/Library/Application Support/Digidesign/Pro Tools..."),
        child("Databases", sub + "/Library/Application Support/Digidesign/Pro Tools/Databases..."),
        child("Unicode", sub + "/Library/Application Support/Digidesign/Pro Tools/Databases/Unicode..."),
        at(b + "/Pro Tools", sub + "/Pro Tools..."),
        at(b + "/Digidesign", sub + "/Digidesign..."),
        child("Pro Tools", sub + "/Digidesign/Pro Tools..."),
        at(b + "/Avid", sub + "/Avid..."),
        child("Pro Tools", sub + "/Avid/Pro Tools..."),
        at(b + "/Shared", sub + "/Shared..."),
        at(b + "/Euphonix", sub + "/Euphonix..."),
        child("UserSets", sub + "/Euphonix/UserSets..."),
    };
}

std::vector<FolderStep> restoreTree() {
    // These are made at each confirmed restore, whichever sets are ticked. Folders that one pair
    // needs beyond these are left to makerestorefolder.
    return {
        under(SpecialFolder::SharedApplicationData, "Avid", "Creating /Library/Application Support/Avid..."),
        child("Audio", "Creating /Library/Application Support/Avid/Audio..."),
        under(SpecialFolder::SharedApplicationData, "Digidesign", "Creating /Library/Application Support/Digidesign..."),
        under(SpecialFolder::Preferences, "Avid", "Creating ~/Library/Preferences/Avid..."),
        child("Pro Tools", "Creating ~/Library/Preferences/Avid/Pro Tools..."),
    };
}

// One fixed pair of a set: a path under a root folder and a path under the backup folder. A pair whose
// path names a folder that receives the copy (rather than the copy itself) says so: a restore makes
// that folder first when it is missing.
struct SetPair {
    // A function and not an item, so the folder is looked up at the run, when the pair is used.
    Root root;
    // Appended as it stands to the root's path, so it starts with a slash, or is empty when the
    // root folder itself is meant.
    const char* live;
    // Appended to backuppath in the same way, so the pairs follow the backup folder when the user
    // moves it.
    const char* backup;
    // Read by the restore alone, to choose which folder must exist before the copy.
    bool liveIsFolder = false;
};

struct SettingsSet {
    // Points to the window's accessor for the set's check box; the tables hold no window, so it is
    // called on the current one.
    Box box;
    std::vector<SetPair> pairs;  // none: the scan of the preference files
};

using SF = Root;
constexpr SF Prefs = SpecialFolder::Preferences;
constexpr SF SharedAppData = SpecialFolder::SharedApplicationData;
constexpr SF Apps = SpecialFolder::Applications;
constexpr SF Docs = SpecialFolder::Documents;
constexpr SF SharedDocs = SpecialFolder::SharedDocuments;

// The backup's sets in the order it visits them; a backup pair copies live into backup.
const std::vector<SettingsSet>& backupSets() {
    // Some backup paths name the copy itself and others the folder that receives it; the copy
    // decides by whether that path is an existing folder. DAE Prefs sent to /Library/Preferences
    // lands inside it, but if /Pro Tools were missing, Plug-In Maps would be copied under the name
    // Pro Tools. So a folder used here as a receiver must also be made by backupTree.
    static const std::vector<SettingsSet> sets = {
        {&mainwindow::backupcorvanecheck7, {}},
        {&mainwindow::backupcorvanecheck11,
         {{Prefs, "/Avid/Pro Tools/Pro Tools Prefs", "/Library/Preferences/Avid/Pro Tools/Pro Tools Prefs"}}},
        {&mainwindow::backupdigisetuposxcheck, {{Prefs, "/DigiSetup.OSX", "/Library/Preferences/DigiSetup.OSX"}}},
        {&mainwindow::backupdaeprefscheck, {{Prefs, "/DAE Prefs", "/Library/Preferences"}}},
        {&mainwindow::backupaaeprefscheck,
         {{Prefs, "/Avid/Pro Tools/DSIPrefs", "/Library/Preferences/Avid/Pro Tools/DSIPrefs"},
          {Prefs, "/Avid/Pro Tools/InstalledAAXPlugIns", "/Library/Preferences/Avid/Pro Tools/InstalledAAXPlugIns"}}},
        {&mainwindow::backupdigiplistcheck,
         {{Prefs, "/com.digidesign.ProTools.plist", "/Library/Preferences/com.digidesign.ProTools.plist"}}},
        {&mainwindow::backupavidplistbutton,
         {{Prefs, "/com.avid.ProTools.plist", "/Library/Preferences/com.avid.ProTools.plist"}}},
        {&mainwindow::backuppluginsettings10,
         {{SharedAppData, "/Digidesign/Plug-In Settings", "/Library/Application Support/Digidesign"}}},
        {&mainwindow::backuppluginsettings11, {{Docs, "/Pro Tools/Plug-In Settings", "/Pro Tools"}}},
        {&mainwindow::backuppluginmaps10,
         {{Apps, "/Avid/Pro Tools/Plug-In Maps", "/Avid/Pro Tools"},
          {Apps, "/Digidesign/Pro Tools/Plug-In Maps", "/Digidesign/Pro Tools"}}},
        {&mainwindow::backuppluginmaps11, {{Docs, "/Pro Tools/Plug-In Maps", "/Pro Tools"}}},
        {&mainwindow::backupiosettings10,
         {{Apps, "/Avid/Pro Tools/IO Settings", "/Avid/Pro Tools"},
          {Apps, "/Digidesign/Pro Tools/IO Settings", "/Digidesign/Pro Tools"}}},
        {&mainwindow::backupiosettings11, {{Docs, "/Pro Tools/IO Settings", "/Pro Tools"}}},
        {&mainwindow::backuptemplates10,
         {{Apps, "/Avid/Pro Tools/Session Templates", "/Avid/Pro Tools"},
          {Apps, "/Digidesign/Pro Tools/Session Templates", "/Digidesign/Pro Tools"}}},
        {&mainwindow::backuptrackpresets10,
         {{Apps, "/Avid/Pro Tools/Track Presets", "/Avid/Pro Tools"},
          {Apps, "/Digidesign/Pro Tools/Track Presets", "/Digidesign/Pro Tools"}}},
        {&mainwindow::backuptemplates11, {{Docs, "/Pro Tools/Session Templates", "/Pro Tools"}}},
        {&mainwindow::backuptrackpresets11, {{Docs, "/Pro Tools/Track Presets", "/Pro Tools"}}},
        {&mainwindow::backupcatalogues10,
         {{SharedAppData, "/Digidesign/Pro Tools/Databases/Catalogs",
           "/Library/Application Support/Digidesign/Pro Tools/Databases"},
          {SharedAppData, "/Digidesign/Pro Tools/Databases/Unicode/Catalogs",
           "/Library/Application Support/Digidesign/Pro Tools/Databases/Unicode"},
          {SharedAppData, "/Avid/Pro Tools/Databases/Unicode/Catalogs",
           "/Library/Application Support/Avid/Pro Tools/Databases/Unicode"}}},
        {&mainwindow::backupcatalogues11, {{SharedDocs, "/Pro Tools/Workspace.wksp", "/Shared/Workspace.wksp"}}},
        {&mainwindow::backupeuconusersets,
         {{SharedAppData, "/Euphonix/UserSets/MC2User/MC_User_Set_Root", "/Euphonix/UserSets"}}},
    };
    return sets;
}

// The restore's sets in the order it visits them; a restore pair copies backup into live. The EuCon
// sets come back from where their backup put them into the folder they came from.
const std::vector<SettingsSet>& restoreSets() {
    // The pairs mirror the backup's and must change with them: the backup puts DAE Prefs into
    // /Library/Preferences, so here the source is /Library/Preferences/DAE Prefs and the empty
    // live path means the Preferences folder itself. Both tables hold the same check boxes, and
    // tickbackupsets walks just the backup's, so a new set belongs in both.
    static const std::vector<SettingsSet> sets = {
        {&mainwindow::backupcorvanecheck7, {}},
        {&mainwindow::backupcorvanecheck11,
         {{Prefs, "/Avid/Pro Tools/Pro Tools Prefs", "/Library/Preferences/Avid/Pro Tools/Pro Tools Prefs"}}},
        {&mainwindow::backupdigisetuposxcheck, {{Prefs, "/DigiSetup.OSX", "/Library/Preferences/DigiSetup.OSX"}}},
        {&mainwindow::backupdaeprefscheck, {{Prefs, "", "/Library/Preferences/DAE Prefs", true}}},
        {&mainwindow::backupaaeprefscheck,
         {{Prefs, "/Avid/Pro Tools/DSIPrefs", "/Library/Preferences/Avid/Pro Tools/DSIPrefs"},
          {Prefs, "/Avid/Pro Tools/InstalledAAXPlugIns", "/Library/Preferences/Avid/Pro Tools/InstalledAAXPlugIns"}}},
        {&mainwindow::backupdigiplistcheck,
         {{Prefs, "/com.digidesign.ProTools.plist", "/Library/Preferences/com.digidesign.ProTools.plist"}}},
        {&mainwindow::backupavidplistbutton,
         {{Prefs, "/com.avid.ProTools.plist", "/Library/Preferences/com.avid.ProTools.plist"}}},
        {&mainwindow::backupiosettings11, {{Docs, "/Pro Tools", "/Pro Tools/IO Settings", true}}},
        {&mainwindow::backupiosettings10,
         {{Apps, "/Avid/Pro Tools", "/Avid/Pro Tools/IO Settings", true},
          {Apps, "/Digidesign/Pro Tools", "/Digidesign/Pro Tools/IO Settings", true}}},
        {&mainwindow::backuppluginmaps11, {{Docs, "/Pro Tools", "/Pro Tools/Plug-In Maps", true}}},
        {&mainwindow::backuppluginmaps10,
         {{Apps, "/Avid/Pro Tools", "/Avid/Pro Tools/Plug-In Maps", true},
          {Apps, "/Digidesign/Pro Tools", "/Digidesign/Pro Tools/Plug-In Maps", true}}},
        {&mainwindow::backuppluginsettings11, {{Docs, "/Pro Tools", "/Pro Tools/Plug-In Settings", true}}},
        {&mainwindow::backuppluginsettings10,
         {{SharedAppData, "/Digidesign", "/Library/Application Support/Digidesign/Plug-In Settings", true}}},
        {&mainwindow::backuptemplates11, {{Docs, "/Pro Tools", "/Pro Tools/Session Templates", true}}},
        {&mainwindow::backuptrackpresets11, {{Docs, "/Pro Tools", "/Pro Tools/Track Presets", true}}},
        {&mainwindow::backuptemplates10,
         {{Apps, "/Avid/Pro Tools", "/Avid/Pro Tools/Session Templates", true},
          {Apps, "/Digidesign/Pro Tools", "/Digidesign/Pro Tools/Session Templates", true}}},
        {&mainwindow::backuptrackpresets10,
         {{Apps, "/Avid/Pro Tools", "/Avid/Pro Tools/Track Presets", true},
          {Apps, "/Digidesign/Pro Tools", "/Digidesign/Pro Tools/Track Presets", true}}},
        {&mainwindow::backupcatalogues11, {{SharedDocs, "/Pro Tools/Workspace.wksp", "/Shared/Workspace.wksp"}}},
        {&mainwindow::backupcatalogues10,
         {{SharedAppData, "/Digidesign/Pro Tools/Databases",
           "/Library/Application Support/Digidesign/Pro Tools/Databases/Catalogs", true},
          {SharedAppData, "/Digidesign/Pro Tools/Databases/Unicode",
           "/Library/Application Support/Digidesign/Pro Tools/Databases/Unicode/Catalogs", true},
          {SharedAppData, "/Avid/Pro Tools/Databases/Unicode",
           "/Library/Application Support/Avid/Pro Tools/Databases/Unicode/Catalogs", true}}},
        {&mainwindow::backupeuconusersets,
         {{SharedAppData, "/Euphonix/UserSets/MC2User", "/Euphonix/UserSets/MC_User_Set_Root", true}}},
    };
    return sets;
}

String parentpath(const String& path) {
    std::string text = path.ToUTF8();
    // /A/B gives /A. For /A the last slash is at 0, and for a text with no slash there is none;
    // both give the root.
    std::size_t slash = text.rfind('/');
    return slash == 0 || slash == std::string::npos ? String("/") : String(text.substr(0, slash));
}

// The preference files of the versions before 11: "Pro Tools …Prefs", whatever the case.
bool isProToolsPrefs(const String& name) { return name.LeftB(9) == String("Pro Tools") && name.RightB(5) == String("Prefs"); }

}  // namespace

void mainwindow::ensurebackupstructure() {
    try {
        // The first exception ends the series with one log line; folders already made stay, and
        // backupselected_Action goes on to fill its list.
        makefolders(*this, backupTree(backuppath));
    } catch (...) {
        ptlog("Failed to open/create Corvane backup folder(s)");
    }
}

void mainwindow::ensurerestorestructure() {
    try {
        // An exception here does not end the restore: the folder of each fixed pair is checked
        // again by makerestorefolder before the pair is listed.
        makefolders(*this, restoreTree());
    } catch (...) {
        ptlog("Failed to open/create Pro Tools restore folder structure");
    }
}

void mainwindow::backupfolderpath_Clicked(dtPath& sender, int, const String& path) {
    // Choosing the current folder again changes nothing and logs nothing.
    if (path == backuppath) return;
    backuppath = path;
    sender.SetPath(backuppath);
    ptlog("Set Corvane backup folder: " + backuppath);
}

void mainwindow::resetbackuppathbutton_Action(PushButton&) {
    // This sets the path alone; the folder is created by ensurebackupstructure at the next backup.
    backuppath = SpecialFolder::Documents()->NativePath() + "/Corvane";
    backupfolderpath()->SetPath(backuppath);
    ptlog("Reset backup folder location to: " + backuppath);
}

void mainwindow::checkallbackup_Action(PushButton&) { tickbackupsets(1); }
void mainwindow::uncheckallbackup_Action(PushButton&) { tickbackupsets(0); }

void mainwindow::tickbackupsets(int state) {
    // The state is 1 for ticked and 0 for unticked, and the run handlers take a set for chosen at
    // 1 alone.
    for (const SettingsSet& set : backupSets()) (this->*set.box)()->SetState(state);
}

// A run starts from an empty list: pairs an interrupted run left must never run inside this one.
void mainwindow::backupselected_Action(BevelButton&) {
    // This drops waiting pairs only; a copy already held in copier is left to the timer, which
    // finishes it before starting one from the new list.
    copyfilelist.clear();
    // Must come before the copies start, as a destination counts as a receiving folder only if it
    // exists by then.
    ensurebackupstructure();
    for (const SettingsSet& set : backupSets()) {
        if ((this->*set.box)()->State() != 1) continue;
        // A set without pairs stands for the preference files, whose names vary and so are found
        // by a scan at each run.
        if (set.pairs.empty()) {
            auto destination = itemAt(backuppath + "/Library/Preferences");
            appendprefsscan(present(SpecialFolder::Preferences()), destination);
        }
        for (const SetPair& pair : set.pairs) {
            // Both the Avid and the Digidesign places are tried for the older sets. A source that
            // does not exist is dropped by copyfilelistappend, so the places present on this
            // machine are the ones copied.
            auto source = itemAt(present(pair.root())->NativePath() + pair.live);
            auto destination = itemAt(backuppath + pair.backup);
            copyfilelistappend(source, destination);
        }
    }
    // The handler just fills the list; copying begins when the timer ticks. With an empty list the
    // first tick that finds no copy running switches the timer off again.
    copyprogresstimer()->SetMode(2);
}

void mainwindow::restoreselected_Action(BevelButton&) {
    const String tail = " All files/folders that exist in the backup set will replace files/folders in the destination set";
    // A No to either question returns before the list is cleared or a folder is made, so it
    // changes nothing.
    if (framework::gui::MsgBox("Are you sure you want to perform this Restore operation?" + tail, kStopQuestion) == kNo)
        return;
    if (framework::gui::MsgBox("Have you double checked and are sure you want to continue?" + tail, kStopQuestion) == kNo)
        return;
    copyfilelist.clear();
    ensurerestorestructure();
    for (const SettingsSet& set : restoreSets()) {
        if ((this->*set.box)()->State() != 1) continue;
        if (set.pairs.empty()) {
            auto destination = present(SpecialFolder::Preferences());
            auto folder = itemAt(backuppath + "/Library/Preferences");
            // The scan counts the folder's items, so a backup without this folder is skipped
            // rather than scanned.
            if (folder && folder->Exists()) appendprefsscan(folder, destination);
        }
        for (const SetPair& pair : set.pairs) {
            auto source = itemAt(backuppath + pair.backup);
            // Checked before makerestorefolder, so that a set absent from the backup leaves no
            // empty folders behind. The check in copyfilelistappend would come too late for that.
            if (!source || !source->Exists()) continue;
            String live = present(pair.root())->NativePath() + pair.live;
            // IO Settings is copied into Documents/Pro Tools, so that folder itself must exist;
            // DigiSetup.OSX names the copy, so its parent, the Preferences folder, must. If the
            // folder cannot be made, this pair is left out and the others go on.
            if (!makerestorefolder(pair.liveIsFolder ? live : parentpath(live))) continue;
            copyfilelistappend(source, itemAt(live));
        }
    }
    copyprogresstimer()->SetMode(2);
}

void mainwindow::appendprefsscan(const Ref<FolderItem>& folder, const Ref<FolderItem>& destination) {
    // Items are numbered from 1 to the count inclusive. The count is taken once, before the loop,
    // and an item that comes back nil ends the scan with an exception.
    int32_t count = folder->Count();
    for (int32_t i = 1; i <= count; ++i) {
        auto item = present(folder->TrueItem(i));
        // The destination is a folder, so each file keeps its own name there. Pro Tools 10 Prefs
        // passes the test; a name with something after Prefs does not.
        if (isProToolsPrefs(item->Name())) copyfilelistappend(item, destination);
        // Lets other work run between two items, so a folder with many files does not hold
        // everything up.
        framework::YieldToScheduler();
    }
}

// A restore that finds the folder it copies into missing makes it (with any missing folders above it),
// as the copy would otherwise take that folder's name; when a folder cannot be made the pair is skipped.
bool mainwindow::makerestorefolder(const String& path) {
    std::string text = path.ToUTF8();
    // Walks the path from the top, one folder longer each time. The search starts at 1 to pass
    // over the leading slash: for /A/B it finds the slash at 2 and handles /A, then finds none and
    // handles /A/B whole.
    for (std::size_t slash = text.find('/', 1); ; slash = text.find('/', slash + 1)) {
        String prefix = text.substr(0, slash);
        auto folder = New<FolderItem>(prefix, FolderItem::PathTypeNative);
        if (!folder->Exists()) {
            ptlog("Creating " + prefix + "...");
            folder->CreateAsFolder();
            // The creation is judged by its outcome: if no folder stands at the path afterwards,
            // it failed and the pair is given up.
            if (!folder->Directory()) {
                ptlog("Error (" + decimal(folder->LastErrorCode()) + ") : cannot create " + prefix);
                return false;
            }
        }
        // Must come before the loop's next search: npos + 1 wraps to 0, and the walk would start
        // again from the beginning.
        if (slash == std::string::npos) return true;
    }
}

void mainwindow::copyfilelistappend(const Ref<FolderItem>& source, const Ref<FolderItem>& destination) {
    // A missing source is no error and is not logged. A nil destination is let through; start
    // refuses it and startnextcopy logs it.
    if (!source || !source->Exists()) return;
    copyfilelist.push_back({source, destination});
}

// The code is passed separately, as a refused start may have 0 in ErrorCode and is then reported
// with kStartRefused.
void mainwindow::logcopyerror(int32_t code, const FolderItemAsyncOperation& copy) {
    ptlog("Error: " + decimal(code));
    ptlog("Whilst copying: " + pathOf(copy.Source) + " to: " + pathOf(copy.Destination));
    // Read from the last fetched status, so it can hold something only after an UpdateStatus, not
    // for a copy that was refused at its start.
    if (String leftover = copy.Leftover(); !leftover.IsEmpty()) ptlog("Could not remove: " + leftover);
}

// One step of the copy engine per tick: poll the running copy, then start the next pair when none runs.
// A copy that fails to start or ends with an error is logged and dropped, so the list always runs out.
void mainwindow::copyprogresstimer_Action(Timer&) {
    if (copier) {
        // Must come first, as Stage, ErrorCode and the counters answer from what this call stored.
        copier->UpdateStatus();
        if (copier->Stage() == FolderItemAsyncOperation::StageRunning) {
            auto parent = copier->Source->Parent();
            copyprogresslabel()->SetText("Copying: " + (parent ? parent->Name() : String()) + "/" + copier->Source->Name());
        } else if (copier->Stage() == FolderItemAsyncOperation::StageComplete) {
            // Complete means ended, not succeeded, so the error is looked at here as well. The
            // copier is dropped either way to make room for the next pair.
            if (copier->ErrorCode() != 0) logcopyerror(copier->ErrorCode(), *copier);
            copier.reset();
        } else if (copier->ErrorCode() != 0) {
            // An error at a stage that is neither running nor complete ends the copy too;
            // otherwise it would be polled at every tick and block the list.
            logcopyerror(copier->ErrorCode(), *copier);
            copier.reset();
        }
    }
    // A copier still set is at work, so the next pair waits. One that ended above has been
    // dropped, so the same tick can go on to start the next.
    if (copier) return;
    // The end of the run: the pages are usable again and the timer stops. With two pairs, one tick
    // starts the first copy, a later one sees it end and starts the second, and a third sees that
    // end and arrives here.
    if (copyfilelist.empty()) {
        corvanepages()->SetEnabled(true);
        copyprogressbar()->SetVisible(false);
        copyprogresslabel()->SetVisible(false);
        copyprogresstimer()->SetMode(0);
        return;
    }
    // If the start is refused, copier is empty again and the next tick takes the next pair; the
    // pages stay disabled until the list has run out.
    startnextcopy();
    corvanepages()->SetEnabled(false);
    copyprogressbar()->SetVisible(true);
    copyprogresslabel()->SetVisible(true);
}

void mainwindow::startnextcopy() {
    // Pairs are taken from the end, so they are copied in the reverse of the order in which they
    // were listed. They are held by value, since pop_back destroys the entry; references into the
    // list would dangle.
    auto [source, destination] = copyfilelist.back();
    copyfilelist.pop_back();
    // A new object for each pair, as its constructor makes the platform operation that serves this
    // one copy.
    copier = New<FolderItemAsyncOperation>();
    // Items already at the destination are replaced, in a backup as in a restore.
    copier->Overwrite = true;
    copier->SkipPreflight = false;
    copier->Source = source;
    copier->Destination = destination;
    try {
        copier->Copy();
        // A started copy has a destination, so its path can be read directly; the refused case
        // goes through logcopyerror, which allows for nil.
        if (copier->Started()) ptlog("Copying: " + source->NativePath() + " to: " + destination->NativePath());
        else logcopyerror(copier->ErrorCode() != 0 ? copier->ErrorCode() : kStartRefused, *copier);
    } catch (const framework::RuntimeException& caught) {
        // Copy itself absorbs a missing platform function, so what arrives here is another
        // framework exception, such as one raised while the paths are looked up.
        ptlog("Error (" + decimal(copier->ErrorCode()) + ") : " + caught.Message);
        ptlog("Whilst copying: " + pathOf(source) + " to: " + pathOf(destination));
    }
    // Covers both the refused start and the exception. A copier left set would be polled by the
    // timer although nothing had been started.
    if (!copier->Started()) copier.reset();
}

}  // namespace mainwindow
