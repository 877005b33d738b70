// The "Trash Prefs" page: each preference item's trash button, the bulk trash of the ticked items and the
// selection buttons. Items go to the Trash or stay where they are; nothing here deletes a file.
#include <string>
#include <utility>

#include "app/mainwindow.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/Scheduler.h"
#include "platform/framework/SpecialFolder.h"
#include "platform/framework/Volumes.h"
#include "platform/framework/gui/MsgBox.h"
#include "wrappers/cocoa/system/NSWorkspace.h"

namespace mainwindow {

using framework::FolderItem;
using framework::Ref;
using framework::String;
namespace SpecialFolder = framework::SpecialFolder;

namespace {

const char* const kTrashThisItem = "Are you sure you want to trash this item?";
constexpr int kYesNoStop = 20;
constexpr int kNo = 7;

// A step through a nil folder fails as any call through nil does.
const FolderItem& existing(const Ref<FolderItem>& item) {
    if (!item) throw framework::NilObjectException("The folder item is nil");
    return *item;
}

// A guard: a failure inside is dropped without a log line, and the handler goes on after it.
template <typename Resolve>
void guarded(Resolve&& resolve) {
    try {
        resolve();
    } catch (...) {
    }
}

// The framework's name tests, Left and Right compared ignoring case.
bool beginsWith(const String& name, const String& prefix) { return name.Left(prefix.Len()) == prefix; }
bool endsWith(const String& name, const String& suffix) { return name.Right(suffix.Len()) == suffix; }

// A log-file folder under the user's Library; one that is not there yields no candidates.
Ref<FolderItem> logFolder(const char* relative) {
    return framework::GetFolderItem(SpecialFolder::UserLibrary()->NativePath() + relative,
                                    FolderItem::PathTypeNative);
}

bool isDlog(const String& name) { return endsWith(name, ".dlog"); }

}  // namespace

// The trash list and the move to the Trash

void mainwindow::movefilelisttotrash() {
    std::vector<String> names;
    for (std::size_t i = 0; i < deletefilelist.size(); ++i) {
        Ref<FolderItem> entry = deletefilelist[i];
        if (entry && entry->Exists()) {
            names.clear();
            ptlog("Attempting to delete: " + entry->NativePath());
            names.push_back(entry->Name());
            // The failure line carries the Trash layer's code: -1 when nothing could be asked (no parent
            // folder), -100 minus GIO's error code when the Trash refused the item (-101 not found,
            // -114 permission denied, -115 no Trash on the item's volume, -100 any other failure).
            int32_t tag = 0;
            if (Cocoa::NSWorkspace::PerformMoveToTrash(entry->Parent(), names, tag))
                ptlog("Success");
            else
                ptlog("Error: " + String(std::to_string(tag)));
        }
        framework::YieldToScheduler();
    }
}

// The shape every item follows: the question (unless a bulk run is under way), then a fresh list, the
// item's candidates and the move.
void mainwindow::trashitem(const String& question, const std::function<void()>& resolve) {
    if (wantconfirmation && framework::gui::MsgBox(question, kYesNoStop) == kNo) return;
    emptyfilelist();
    resolve();
    movefilelisttotrash();
}

// One Child step per name from the root; the last step is appended whether it exists or not.
void mainwindow::appendpath(const Ref<FolderItem>& root, std::initializer_list<const char*> names) {
    Ref<FolderItem> item = root;
    for (const char* name : names) item = existing(item).Child(name);
    deletefilelist.push_back(item);
}

// The folder's own items whose names match, folders whole; sub-folders are not entered.
void mainwindow::appendscan(const Ref<FolderItem>& folder, const std::function<bool(const String&)>& matches) {
    int32_t count = existing(folder).Count();
    for (int32_t i = 1; i <= count; ++i) {
        Ref<FolderItem> item = folder->TrueItem(i);
        if (matches(existing(item).Name())) deletefilelist.push_back(item);
        framework::YieldToScheduler();
    }
}

// The twenty items

void mainwindow::deletecorvanebutton7_Action(PushButton&) {
    trashitem(kTrashThisItem, [this] {
        appendscan(SpecialFolder::Preferences(),
                   [](const String& name) { return beginsWith(name, "Pro Tools") && endsWith(name, "Prefs"); });
    });
}

void mainwindow::deletecorvanebutton11_Action(PushButton&) {
    trashitem(kTrashThisItem, [this] {
        for (const char* name : {"Pro Tools Prefs", "AvidListFile.txt", "Last Used.pio", "updater.properties"})
            guarded([&] { appendpath(SpecialFolder::Preferences(), {"Avid", "Pro Tools", name}); });
    });
}

void mainwindow::deletedigisetuposxbutton_Action(PushButton&) {
    trashitem(kTrashThisItem, [this] { guarded([&] { appendpath(SpecialFolder::Preferences(), {"DigiSetup.OSX"}); }); });
}

void mainwindow::deletedaeprefsbutton_Action(PushButton&) {
    trashitem(kTrashThisItem, [this] { guarded([&] { appendpath(SpecialFolder::Preferences(), {"DAE Prefs"}); }); });
}

void mainwindow::deleteaaeprefsbutton_Action(PushButton&) {
    trashitem(kTrashThisItem, [this] {
        for (const char* name : {"DSIPrefs", "InstalledAAXPlugIns"})
            guarded([&] { appendpath(SpecialFolder::Preferences(), {"Avid", "Pro Tools", name}); });
    });
}

void mainwindow::deletedigiplistbutton_Action(PushButton&) {
    trashitem(kTrashThisItem, [this] {
        appendscan(SpecialFolder::Preferences(), [](const String& name) {
            return beginsWith(name, "com.digidesign.ProTools") &&
                   (endsWith(name, ".plist") || endsWith(name, ".plist.lockfile"));
        });
    });
}

void mainwindow::deleteavidplistbutton_Action(PushButton&) {
    trashitem(kTrashThisItem,
              [this] { guarded([&] { appendpath(SpecialFolder::Preferences(), {"com.avid.ProTools.plist"}); }); });
}

void mainwindow::deletedatabasesbutton_Action(PushButton&) {
    trashitem(kTrashThisItem, [this] {
        // The volume count is read again at each pass: a volume may come or go meanwhile.
        for (int32_t i = 0; i <= framework::VolumeCount() - 1; ++i) {
            guarded([&] { appendpath(framework::Volume(i), {"Digidesign Databases", "Volume.ddb"}); });
            framework::YieldToScheduler();
        }
    });
}

void mainwindow::deletevolumesbutton_Action(PushButton&) {
    trashitem(kTrashThisItem, [this] {
        guarded([&] {
            appendpath(SpecialFolder::SharedApplicationData(), {"Avid", "Pro Tools", "Databases", "Unicode", "Volumes"});
        });
        guarded([&] {
            appendpath(SpecialFolder::SharedApplicationData(),
                       {"Digidesign", "Pro Tools", "Databases", "Unicode", "Volumes"});
        });
        guarded([&] {
            appendpath(SpecialFolder::SharedApplicationData(), {"Digidesign", "Pro Tools", "Databases", "Volumes"});
        });
    });
}

void mainwindow::deleteworkspacebutton_Action(PushButton&) {
    String question = String(kTrashThisItem) + framework::EndOfLine() +
                      "The Workspace file also contains any catalogues that have been created - yup!";
    trashitem(question, [this] {
        guarded([&] { appendpath(SpecialFolder::Home(), {"Shared", "Pro Tools", "Workspace.wksp"}); });
        for (const char* name : {"Workspace.wksp-shm", "Workspace.wksp-wal", "WaveCache.wfm"})
            guarded([&] { appendpath(SpecialFolder::SharedDocuments(), {"Pro Tools", name}); });
    });
}

void mainwindow::deleteappleaudiomidibutton_Action(PushButton&) {
    trashitem(kTrashThisItem, [this] {
        guarded([&] { appendpath(SpecialFolder::Preferences(), {"com.apple.audio.AudioMIDISetup.plist"}); });
    });
}

void mainwindow::deleteallapplemidibutton_Action(PushButton&) {
    trashitem(kTrashThisItem, [this] {
        guarded([&] {
            // The link itself, not what it points to, so that a ByHost folder that is a link is left alone.
            Ref<FolderItem> byHost = existing(SpecialFolder::Preferences()).TrueChild("ByHost");
            if (!byHost || byHost->Alias() || !byHost->Exists() || !byHost->Directory()) return;
            appendscan(byHost, [](const String& name) {
                return beginsWith(name, "com.apple.MIDI.") && endsWith(name, ".plist");
            });
        });
    });
}

void mainwindow::deletecoreaudiopt7button_Action(PushButton&) {
    trashitem(kTrashThisItem, [this] {
        guarded([&] { appendpath(SpecialFolder::Preferences(), {"com.digidesign.CoreAudioManager.plist"}); });
    });
}

void mainwindow::deletecoreaudiopt11button_Action(PushButton&) {
    trashitem(kTrashThisItem, [this] {
        guarded([&] { appendpath(SpecialFolder::Preferences(), {"com.avid.CoreAudioManager.plist"}); });
    });
}

void mainwindow::deletewavescachebutton_Action(PushButton&) {
    trashitem(kTrashThisItem, [this] { guarded([&] { appendpath(SpecialFolder::UserLibrary(), {"Caches", "Waves"}); }); });
}

void mainwindow::deleteavidprotoolscachebutton_Action(PushButton&) {
    trashitem(kTrashThisItem, [this] {
        guarded([&] { appendpath(SpecialFolder::UserLibrary(), {"Caches", "com.avid.ProTools"}); });
    });
}

void mainwindow::deleteeuconbutton_Action(PushButton&) {
    trashitem(kTrashThisItem, [this] {
        // The eight candidates share one guard: a failing one skips the rest.
        guarded([&] {
            for (const char* name : {"com.euphonix.eucon.plist", "com.euphonix.eucon.plist.lockfile",
                                     "com.Euphonix.EuControl.plist", "com.Euphonix.EuControl.plist.lockfile",
                                     "Euphonix"})
                appendpath(SpecialFolder::Preferences(), {name});
            for (const char* name : {"com.euphonix.EuConSystem.plist", "com.euphonix.EuConSystem.plist.lockfile",
                                     "com.euphonix.install.EuControl.plist"})
                appendpath(SpecialFolder::SharedPreferences(), {name});
        });
    });
}

void mainwindow::deletelogfilespt8button_Action(PushButton&) {
    trashitem(kTrashThisItem, [this] {
        if (Ref<FolderItem> folder = logFolder("/Logs/AvidLogFiles")) appendscan(folder, isDlog);
    });
}

void mainwindow::deletelogfilespt11button_Action(PushButton&) {
    trashitem(kTrashThisItem, [this] {
        if (Ref<FolderItem> folder = logFolder("/Logs/Avid")) appendscan(folder, isDlog);
    });
}

void mainwindow::deletecataloguesbutton10_Action(PushButton&) {
    trashitem("Are you sure you want to trash the (pre 11) user catalogues?", [this] {
        guarded([&] {
            appendpath(SpecialFolder::SharedApplicationData(),
                       {"Avid", "Pro Tools", "Databases", "Unicode", "Catalogs"});
        });
        guarded([&] {
            appendpath(SpecialFolder::SharedApplicationData(),
                       {"Digidesign", "Pro Tools", "Databases", "Unicode", "Catalogs"});
        });
        guarded([&] {
            appendpath(SpecialFolder::SharedApplicationData(), {"Digidesign", "Pro Tools", "Databases", "Catalogs"});
        });
    });
}

// The bulk trash and the selection buttons

void mainwindow::deleteselected_Action(BevelButton&) {
    if (framework::gui::MsgBox("Are you sure you want to perform this bulk trash operation?", kYesNoStop) == kNo)
        return;
    // The single-item questions come back however the run ends, a failing item included.
    struct AskAgain {
        bool& flag;
        ~AskAgain() { flag = true; }
    } askAgain{wantconfirmation};
    wantconfirmation = false;
    oslabel()->DeleteAllRows();
    // The fixed order of the run; the pre-11 catalogues are never part of it.
    using Check = Ref<CheckBox> (mainwindow::*)() const;
    using Button = Ref<PushButton> (mainwindow::*)() const;
    const std::pair<Check, Button> bulk[] = {
        {&mainwindow::deletecorvanecheck7, &mainwindow::deletecorvanebutton7},
        {&mainwindow::deletecorvanecheck11, &mainwindow::deletecorvanebutton11},
        {&mainwindow::deletedigisetuposxcheck, &mainwindow::deletedigisetuposxbutton},
        {&mainwindow::deletedaeprefscheck, &mainwindow::deletedaeprefsbutton},
        {&mainwindow::deleteaaeprefscheck, &mainwindow::deleteaaeprefsbutton},
        {&mainwindow::deletedigiplistcheck, &mainwindow::deletedigiplistbutton},
        {&mainwindow::deleteavidplistcheck, &mainwindow::deleteavidplistbutton},
        {&mainwindow::deletedatabasescheck, &mainwindow::deletedatabasesbutton},
        {&mainwindow::deletevolumescheck, &mainwindow::deletevolumesbutton},
        {&mainwindow::deleteworkspacecheck, &mainwindow::deleteworkspacebutton},
        {&mainwindow::deleteappleaudiomidicheck, &mainwindow::deleteappleaudiomidibutton},
        {&mainwindow::deleteallapplemidicheck, &mainwindow::deleteallapplemidibutton},
        {&mainwindow::deletecoreaudiopt7check, &mainwindow::deletecoreaudiopt7button},
        {&mainwindow::deletecoreaudiopt11check, &mainwindow::deletecoreaudiopt11button},
        {&mainwindow::deletewavescachecheck, &mainwindow::deletewavescachebutton},
        {&mainwindow::deleteavidprotoolscachecheck, &mainwindow::deleteavidprotoolscachebutton},
        {&mainwindow::deleteeuconcheck, &mainwindow::deleteeuconbutton},
        {&mainwindow::deletelogfilespt8check, &mainwindow::deletelogfilespt8button},
        {&mainwindow::deletelogfilespt11check, &mainwindow::deletelogfilespt11button},
    };
    for (const auto& [check, button] : bulk)
        if ((this->*check)()->State() == 1) (this->*button)()->Push();
}

namespace {

using TrashCheck = Ref<framework::gui::CheckBox> (mainwindow::*)() const;

// The twenty item check boxes that "Select all" and "Select none" set.
const TrashCheck kTrashChecks[] = {
    &mainwindow::deleteaaeprefscheck,     &mainwindow::deleteallapplemidicheck,  &mainwindow::deleteappleaudiomidicheck,
    &mainwindow::deletecoreaudiopt7check, &mainwindow::deletecoreaudiopt11check, &mainwindow::deletedaeprefscheck,
    &mainwindow::deletedatabasescheck,    &mainwindow::deleteworkspacecheck,     &mainwindow::deletedigisetuposxcheck,
    &mainwindow::deletedigiplistcheck,    &mainwindow::deleteavidplistcheck,     &mainwindow::deletecorvanecheck7,
    &mainwindow::deletecorvanecheck11,    &mainwindow::deletevolumescheck,       &mainwindow::deletewavescachecheck,
    &mainwindow::deleteavidprotoolscachecheck, &mainwindow::deleteeuconcheck,    &mainwindow::deletecataloguescheck10,
    &mainwindow::deletelogfilespt8check,  &mainwindow::deletelogfilespt11check,
};

}  // namespace

void mainwindow::checkalltrash_Action(PushButton&) {
    for (TrashCheck check : kTrashChecks) (this->*check)()->SetState(1);
}

void mainwindow::uncheckalltrash_Action(PushButton&) {
    for (TrashCheck check : kTrashChecks) (this->*check)()->SetState(0);
}

}  // namespace mainwindow
