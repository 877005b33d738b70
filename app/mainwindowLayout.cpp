// The main window's layout: its settings, its 97 controls in creation order and their wiring.
#include <iterator>
#include <map>
#include <string>

#include "app/MainMenuBar.h"
#include "app/Pictures.h"
#include "app/mainwindow.h"
#include "platform/framework/FrameworkExceptions.h"

namespace mainwindow {

using framework::Ref;
using framework::String;

namespace {

// Tells createControls which class to instantiate for a row. A new value needs its own case in
// that switch, since without one the pointer to the new control stays null and the next statement
// dereferences it.
enum class Kind { GroupBox, Listbox, Label, Timer, PushButton, MainToolbar, PagePanel, CheckBox, BevelButton, ProgressWheel, dtPath };

// Position (left, top, width, height) is from the window content's top-left corner; page is 0 for the
// window itself, else the page (1 Trash Prefs, 2 Backup / Restore, 3 Plugins).
struct Spec {
    // The control's identity. It becomes the control's Name and is then the key for the accessors,
    // the handler maps and the special cases in configure, so renaming a row means changing all of
    // these. It has to be unique, because lookups go by name alone.
    const char* name;
    Kind kind;
    // Tab numbers start again on each page: uncheckalltrash on page 1, PushButton1 on page 2 and
    // pluginlist on page 3 all have 0.
    int left, top, width, height, tab;
    // Applied only to labels, push buttons, check boxes and bevel buttons. The rows of the other
    // kinds leave it empty, and text put there would be ignored.
    const char* caption;
    // An empty string means no help tag. It must not be null, because place reads its first
    // character.
    const char* helpTag;
    // One-based, so that 0 can stand for the window itself; createControls subtracts one to get
    // the panel's zero-based index.
    int page;
};

// The row order is the creation order. corvanepages, at index 15, has to stay ahead of the first
// row with a page, uncheckalltrash at index 16, because such rows look the panel up while they are
// added. On the trash page each item has a button and a check box on one line: a button at 34 with
// width 280 ends at 314, and its box follows at 324; in the second column 380 plus 280 gives 660,
// with the box at 670. Lines are 24 apart, from 100 down to 412.
const Spec kControls[] = {
    {"GroupBox1", Kind::GroupBox, 16, 16, 693, 516, 22, "", "", 0},
    {"oslabel", Kind::Listbox, 16, 540, 948, 86, 4, "", "", 0},
    {"copyrightlabel", Kind::Label, 20, 630, 178, 16, 5, "Copyright © 2024 Corvane", "", 0},
    {"ptstatus", Kind::Label, 34, 26, 666, 18, 3, "", "", 0},
    {"checkpttimer", Kind::Timer, 0, 0, 0, 0, 0, "", "", 0},
    {"copyprogresstimer", Kind::Timer, 0, 0, 0, 0, 0, "", "", 0},
    {"versionlabel", Kind::PushButton, 724, 629, 240, 22, 13, "", "", 0},
    {"openbackupfolderbutton", Kind::PushButton, 724, 208, 240, 20, 14, "Corvane backup folder...", "", 0},
    {"openaaxfolderbutton", Kind::PushButton, 724, 80, 240, 20, 16, "AAX plugins folder...", "", 0},
    {"openunusedaaxfolderbutton", Kind::PushButton, 724, 112, 240, 20, 17, "AAX unused plugins folder...", "", 0},
    {"openunusedrtasfolderbutton", Kind::PushButton, 724, 48, 240, 20, 18, "RTAS/TDM unused plugins folder...", "", 0},
    {"openrtasfolderbutton", Kind::PushButton, 724, 16, 240, 20, 19, "RTAS/TDM plugins folder...", "", 0},
    {"openlogfolderpt7button", Kind::PushButton, 724, 144, 240, 20, 20, "PT 8-10 logs folder...", "", 0},
    {"openlogfolderpt11button", Kind::PushButton, 724, 176, 240, 20, 21, "PT 11+ logs folder...", "", 0},
    {"MainToolbar1", Kind::MainToolbar, 0, 0, 100, 32, 0, "", "", 0},
    {"corvanepages", Kind::PagePanel, 20, 20, 696, 516, 11, "", "", 0},
    {"uncheckalltrash", Kind::PushButton, 34, 500, 180, 20, 0, "Select none", "", 1},
    {"checkalltrash", Kind::PushButton, 34, 476, 180, 20, 1, "Select all", "", 1},
    {"deletewavescachecheck", Kind::CheckBox, 324, 412, 20, 20, 2, "Trash Waves plugins cache", "Trash Waves plugins cache", 1},
    {"deletewavescachebutton", Kind::PushButton, 34, 412, 280, 20, 3, "Waves plugins cache", "Trash Waves plugins cache", 1},
    {"deletecoreaudiopt7check", Kind::CheckBox, 324, 316, 20, 20, 4, "Trash com.digidesign.CoreAudioManager.plist", "Trash com.digidesign.CoreAudioManager.plist", 1},
    {"deletecoreaudiopt7button", Kind::PushButton, 34, 316, 280, 20, 5, "com.digidesign.CoreAudioManager.plist", "Trash com.digidesign.CoreAudioManager.plist", 1},
    {"deleteallapplemidicheck", Kind::CheckBox, 324, 292, 20, 20, 6, "Trash all ByHost/com.apple.midi.XXX files", "Trash all ByHost/com.apple.midi.XXX files", 1},
    {"deleteallapplemidibutton", Kind::PushButton, 34, 292, 280, 20, 7, "all ByHost/com.apple.midi.XXX files", "Trash all ByHost/com.apple.midi.XXX files", 1},
    {"deleteappleaudiomidicheck", Kind::CheckBox, 324, 268, 20, 20, 8, "Trash com.apple.audio.AudioMIDISetup.plist", "Trash com.apple.audio.AudioMIDISetup.plist", 1},
    {"deleteappleaudiomidibutton", Kind::PushButton, 34, 268, 280, 20, 9, "com.apple.audio.AudioMIDISetup.plist", "Trash com.apple.audio.AudioMIDISetup.plist", 1},
    {"deleteworkspacecheck", Kind::CheckBox, 670, 196, 20, 20, 10, "Trash Database / catalogue (Workspace 11+)", "Trash Database / catalogue (Workspace 11+)", 1},
    {"deleteworkspacebutton", Kind::PushButton, 380, 196, 280, 20, 11, "Database/catalogue (Workspace 11+)", "Trash Database / catalogue (Workspace 11+)", 1},
    {"deletevolumescheck", Kind::CheckBox, 324, 196, 20, 20, 12, "Trash Databases (Volumes 8.03-10)", "Trash Databases (Volumes 8.03-10)", 1},
    {"deletevolumesbutton", Kind::PushButton, 34, 196, 280, 20, 13, "Databases (Pre 11)", "Trash Databases (Pre 11)", 1},
    {"deletedatabasescheck", Kind::CheckBox, 324, 244, 20, 20, 14, "Trash Databases in root of all mounted drives (pre 8.03)", "Trash Databases in root of all mounted drives (pre 8.03)", 1},
    {"deletedatabasesbutton", Kind::PushButton, 34, 244, 280, 20, 15, "Databases on mounted drives (pre 11)", "Trash Databases on mounted drives (pre 11)", 1},
    {"deleteavidplistcheck", Kind::CheckBox, 670, 172, 20, 20, 16, "Trash com.avid.ProTools.plist (11+)", "Trash com.avid.ProTools.plist (11+)", 1},
    {"deleteavidplistbutton", Kind::PushButton, 380, 172, 280, 20, 17, "com.avid.ProTools.plist (11+)", "Trash com.avid.ProTools.plist (11+)", 1},
    {"deletedigiplistcheck", Kind::CheckBox, 324, 172, 20, 20, 18, "Trash com.digidesign.ProTools.plist (7-10)", "Trash com.digidesign.ProTools.plist (7-10)", 1},
    {"deletedigiplistbutton", Kind::PushButton, 34, 172, 280, 20, 19, "com.digidesign.ProTools.plist (pre 11)", "Trash com.digidesign.ProTools.plist (pre 11)", 1},
    {"deleteaaeprefscheck", Kind::CheckBox, 670, 148, 20, 20, 20, "Trash AAE Preferences (11+)", "Trash AAE Preferences (11+)", 1},
    {"deleteaaeprefsbutton", Kind::PushButton, 380, 148, 280, 20, 21, "AAE Preferences (11+)", "Trash AAE Preferences (11+)", 1},
    {"deletedaeprefscheck", Kind::CheckBox, 324, 148, 20, 20, 22, "Trash DAE Preferences (7-10)", "Trash DAE Preferences (7-10)", 1},
    {"deletedaeprefsbutton", Kind::PushButton, 34, 148, 280, 20, 23, "DAE Preferences (pre 11)", "Trash DAE Preferences (pre 11)", 1},
    {"deletedigisetuposxcheck", Kind::CheckBox, 324, 124, 20, 20, 24, "Trash DigiSetup.OSX (7-10)", "Trash DigiSetup.OSX (7-10)", 1},
    {"deletedigisetuposxbutton", Kind::PushButton, 34, 124, 280, 20, 25, "DigiSetup.OSX (pre 11)", "Trash DigiSetup.OSX (pre 11)", 1},
    {"deletecorvanecheck11", Kind::CheckBox, 670, 100, 20, 20, 26, "Trash Pro Tools Preferences (11+)", "Trash Pro Tools Preferences (11+)", 1},
    {"deletecorvanebutton11", Kind::PushButton, 380, 100, 280, 20, 27, "Pro Tools Preferences (11+)", "Trash Pro Tools Preferences (11+)", 1},
    {"deletecorvanecheck7", Kind::CheckBox, 324, 100, 20, 20, 28, "Trash Pro Tools Preferences (7-10)", "Trash Pro Tools Preferences (7-10)", 1},
    {"deletecorvanebutton7", Kind::PushButton, 34, 100, 280, 20, 29, "Pro Tools Preferences (pre 11)", "Trash Pro Tools Preferences (pre 11)", 1},
    {"Label1", Kind::Label, 34, 56, 809, 22, 30, "Click buttons to trash individual items or tick then 'trash selected' for multiple items", "", 1},
    {"deleteselected", Kind::BevelButton, 370, 464, 330, 56, 31, "Trash selected", "Move items selected on the left (checkboxes ticked) to Trash", 1},
    {"PushButton1", Kind::PushButton, 34, 452, 180, 20, 0, "Reset Corvane database", "Reset Corvane own prefs database!", 2},
    {"restoreselected", Kind::BevelButton, 540, 464, 160, 56, 2, "Restore", "Todo catalogues Restore items selected on the left (checkboxes ticked) from Documents/Corvane", 2},
    {"backupselected", Kind::BevelButton, 370, 464, 160, 56, 3, "Backup", "Backup items selected on the left (checkboxes ticked) to Documents/Corvane", 2},
    {"uncheckallbackup", Kind::PushButton, 34, 500, 180, 20, 4, "Select none", "", 2},
    {"checkallbackup", Kind::PushButton, 34, 476, 180, 20, 5, "Select all", "", 2},
    {"backuptemplates11", Kind::CheckBox, 324, 292, 340, 20, 6, "Session Templates (11+)", "Session Templates (11+)", 2},
    {"backuptemplates10", Kind::CheckBox, 34, 292, 270, 20, 7, "Session Templates (pre 11)", "Session Templates (pre 11)", 2},
    {"backuppluginsettings11", Kind::CheckBox, 324, 268, 340, 20, 8, "Plugin Settings (11+)", "Plugin Settings (11+)", 2},
    {"backuppluginsettings10", Kind::CheckBox, 34, 268, 270, 20, 9, "Plugin Settings (pre 11)", "Plugin Settings (pre 11)", 2},
    {"backuppluginmaps11", Kind::CheckBox, 324, 244, 340, 20, 10, "Plugin Maps (11+)", "Plugin Maps (11+)", 2},
    {"backuppluginmaps10", Kind::CheckBox, 34, 244, 270, 20, 11, "Plugin Maps (pre 11)", "Plugin Maps (pre 11)", 2},
    {"backupiosettings11", Kind::CheckBox, 324, 220, 340, 20, 12, "IO settings (11+)", "IO settings (11+)", 2},
    {"backupiosettings10", Kind::CheckBox, 34, 220, 270, 20, 13, "IO settings (pre 11)", "IO settings (pre 11)", 2},
    {"backupavidplistbutton", Kind::CheckBox, 324, 172, 340, 20, 14, "com.avid.ProTools.plist (11+)", "com.avid.ProTools.plist (11+)", 2},
    {"backupdigiplistcheck", Kind::CheckBox, 34, 172, 270, 20, 15, "com.digidesign.ProTools.plist (pre 11)", "com.digidesign.ProTools.plist (pre 11)", 2},
    {"backupaaeprefscheck", Kind::CheckBox, 324, 148, 340, 20, 16, "AAE Preferences (11+)", "AAE Preferences (11+)", 2},
    {"backupdaeprefscheck", Kind::CheckBox, 34, 148, 270, 20, 17, "DAE Preferences (pre 11)", "DAE Preferences (pre 11)", 2},
    {"backupdigisetuposxcheck", Kind::CheckBox, 34, 124, 270, 20, 18, "DigiSetup.OSX (pre 11)", "DigiSetup.OSX (pre 11)", 2},
    {"backupcorvanecheck11", Kind::CheckBox, 324, 100, 340, 20, 19, "Pro Tools Prefs (11+)", "Pro Tools Prefs (11+)", 2},
    {"backupcorvanecheck7", Kind::CheckBox, 34, 100, 270, 20, 20, "Pro Tools Prefs (pre 11)", "Pro Tools Prefs (pre 11)", 2},
    {"Label2", Kind::Label, 34, 56, 315, 22, 21, "Select check boxes then click Backup or Restore", "", 2},
    {"backupcatalogues10", Kind::CheckBox, 34, 196, 270, 20, 23, "Catalogues (pre 11)", "Catalogues (pre 11)", 2},
    {"backupcatalogues11", Kind::CheckBox, 324, 196, 340, 20, 24, "Catalogues (contained in drive database!) (11+)", "Catalogues (contained in drive database!) (11+)", 2},
    {"deletecataloguesbutton10", Kind::PushButton, 34, 220, 280, 20, 32, "Catalogues (Pre 11)", "Trash Catalogues (Pre 11)", 1},
    {"deletecataloguescheck10", Kind::CheckBox, 324, 220, 20, 20, 33, "Trash Catalogues (pre 11)", "Trash Catalogues (pre 11)", 1},
    {"deletecoreaudiopt11button", Kind::PushButton, 380, 316, 280, 20, 34, "com.avid.CoreAudioManager.plist", "Trash com.avid.CoreAudioManager.plist", 1},
    {"deletecoreaudiopt11check", Kind::CheckBox, 670, 316, 20, 20, 35, "Trash com.avid.CoreAudioManager.plist", "Trash com.avid.CoreAudioManager.plist", 1},
    {"copyprogresslabel", Kind::Label, 68, 379, 630, 20, 26, "", "", 2},
    {"copyprogressbar", Kind::ProgressWheel, 34, 382, 16, 16, 27, "", "", 2},
    {"Label3", Kind::Label, 294, 427, 66, 20, 29, "Backup to:", "", 2},
    {"pluginlist", Kind::Listbox, 34, 58, 668, 408, 0, "", "", 3},
    {"scanpluginsbutton", Kind::PushButton, 34, 500, 210, 20, 4, "Scan Plugins", "", 3},
    {"scanrtasplugins", Kind::CheckBox, 34, 474, 180, 20, 5, "Scan RTAS/TDM plugins", "Scan RTAS/TDM plugins", 3},
    {"scanaaxplugins", Kind::CheckBox, 254, 474, 192, 20, 6, "Scan AAX plugins", "Scan AAX plugins", 3},
    {"activateselectedpluginsbutton", Kind::PushButton, 254, 500, 210, 20, 7, "Activate Selected Plugins", "", 3},
    {"deactivateselectedpluginsbutton", Kind::PushButton, 474, 500, 210, 20, 8, "De-activate Selected Plugins", "", 3},
    {"deletelogfilespt8button", Kind::PushButton, 34, 340, 280, 20, 36, "Log (dlog) files (pre 11)", "Trash Log (dlog) files (pre 11)", 1},
    {"deletelogfilespt11button", Kind::PushButton, 380, 340, 280, 20, 37, "Log (dlog) files (11+)", "Trash Log (dlog) files (11+)", 1},
    {"deletelogfilespt8check", Kind::CheckBox, 324, 340, 20, 20, 38, "Trash Log (dlog) files (pre 11)", "Trash Log (dlog) files (pre 11)", 1},
    {"deletelogfilespt11check", Kind::CheckBox, 670, 340, 20, 20, 39, "Trash Log (dlog) files (11+)", "Trash Log (dlog) files (11+)", 1},
    {"backuptrackpresets11", Kind::CheckBox, 324, 316, 340, 20, 32, "Track Presets (11+)", "Track Presets (11+)", 2},
    {"backuptrackpresets10", Kind::CheckBox, 34, 316, 270, 20, 33, "Track Presets (pre 11)", "Track Presets (pre 11)", 2},
    {"backupfolderpath", Kind::dtPath, 370, 425, 333, 22, 34, "", "", 2},
    {"resetbackuppathbutton", Kind::PushButton, 34, 427, 180, 20, 35, "Reset backup path", "Reset backup path", 2},
    {"deleteeuconbutton", Kind::PushButton, 34, 364, 280, 20, 40, "Eucon preferences", "Trash Eucon preferences", 1},
    {"deleteeuconcheck", Kind::CheckBox, 324, 364, 20, 20, 41, "Trash Eucon preferences", "Trash Eucon preferences", 1},
    {"deleteavidprotoolscachebutton", Kind::PushButton, 34, 388, 280, 20, 42, "Avid Pro Tools cache", "Trash Avid Pro Tools cache", 1},
    {"deleteavidprotoolscachecheck", Kind::CheckBox, 324, 388, 20, 20, 43, "Trash Avid Pro Tools cache", "Trash Avid Pro Tools cache", 1},
    {"backupeuconusersets", Kind::CheckBox, 34, 340, 270, 20, 36, "Eucon User Sets (keymaps)", "Eucon User Sets (keymaps)", 2},
};

// A pointer to a window method that takes the sender as its own control class. Pointers for
// different sender classes are different types, which is why there is one map for each class.
template <typename Control>
using Handler = void (mainwindow::*)(Control&);

// The key must equal the row's name in kControls exactly, including case. Each of the table's 37
// push buttons has an entry here; a button without one would still appear, but a click would do
// nothing, as wire passes over unknown names silently.
const std::map<std::string, Handler<framework::gui::PushButton>> kPushButtonHandlers{
    {"versionlabel", &mainwindow::versionlabel_Action},
    {"openbackupfolderbutton", &mainwindow::openbackupfolderbutton_Action},
    {"openaaxfolderbutton", &mainwindow::openaaxfolderbutton_Action},
    {"openunusedaaxfolderbutton", &mainwindow::openunusedaaxfolderbutton_Action},
    {"openunusedrtasfolderbutton", &mainwindow::openunusedrtasfolderbutton_Action},
    {"openrtasfolderbutton", &mainwindow::openrtasfolderbutton_Action},
    {"openlogfolderpt7button", &mainwindow::openlogfolderpt7button_Action},
    {"openlogfolderpt11button", &mainwindow::openlogfolderpt11button_Action},
    {"uncheckalltrash", &mainwindow::uncheckalltrash_Action},
    {"checkalltrash", &mainwindow::checkalltrash_Action},
    {"deletewavescachebutton", &mainwindow::deletewavescachebutton_Action},
    {"deletecoreaudiopt7button", &mainwindow::deletecoreaudiopt7button_Action},
    {"deleteallapplemidibutton", &mainwindow::deleteallapplemidibutton_Action},
    {"deleteappleaudiomidibutton", &mainwindow::deleteappleaudiomidibutton_Action},
    {"deleteworkspacebutton", &mainwindow::deleteworkspacebutton_Action},
    {"deletevolumesbutton", &mainwindow::deletevolumesbutton_Action},
    {"deletedatabasesbutton", &mainwindow::deletedatabasesbutton_Action},
    {"deleteavidplistbutton", &mainwindow::deleteavidplistbutton_Action},
    {"deletedigiplistbutton", &mainwindow::deletedigiplistbutton_Action},
    {"deleteaaeprefsbutton", &mainwindow::deleteaaeprefsbutton_Action},
    {"deletedaeprefsbutton", &mainwindow::deletedaeprefsbutton_Action},
    {"deletedigisetuposxbutton", &mainwindow::deletedigisetuposxbutton_Action},
    {"deletecorvanebutton11", &mainwindow::deletecorvanebutton11_Action},
    {"deletecorvanebutton7", &mainwindow::deletecorvanebutton7_Action},
    {"PushButton1", &mainwindow::PushButton1_Action},
    {"uncheckallbackup", &mainwindow::uncheckallbackup_Action},
    {"checkallbackup", &mainwindow::checkallbackup_Action},
    {"deletecataloguesbutton10", &mainwindow::deletecataloguesbutton10_Action},
    {"deletecoreaudiopt11button", &mainwindow::deletecoreaudiopt11button_Action},
    {"scanpluginsbutton", &mainwindow::scanpluginsbutton_Action},
    {"activateselectedpluginsbutton", &mainwindow::activateselectedpluginsbutton_Action},
    {"deactivateselectedpluginsbutton", &mainwindow::deactivateselectedpluginsbutton_Action},
    {"deletelogfilespt8button", &mainwindow::deletelogfilespt8button_Action},
    {"deletelogfilespt11button", &mainwindow::deletelogfilespt11button_Action},
    {"resetbackuppathbutton", &mainwindow::resetbackuppathbutton_Action},
    {"deleteeuconbutton", &mainwindow::deleteeuconbutton_Action},
    {"deleteavidprotoolscachebutton", &mainwindow::deleteavidprotoolscachebutton_Action},
};

// The three large buttons have a map of their own because their handlers receive a BevelButton.
const std::map<std::string, Handler<framework::gui::BevelButton>> kBevelButtonHandlers{
    {"deleteselected", &mainwindow::deleteselected_Action},
    {"restoreselected", &mainwindow::restoreselected_Action},
    {"backupselected", &mainwindow::backupselected_Action},
};

// Holds both timers of the table. The handler is called on each firing; the period and mode are
// set separately in configure.
const std::map<std::string, Handler<framework::gui::Timer>> kTimerHandlers{
    {"checkpttimer", &mainwindow::checkpttimer_Action},
    {"copyprogresstimer", &mainwindow::copyprogresstimer_Action},
};

// Connects a control to its handler by name. Control is deduced from the control and from the map
// alike, so passing a map made for another class does not compile.
template <typename Control>
void wire(mainwindow* window, Control& control, const std::map<std::string, Handler<Control>>& handlers) {
    // The map's keys are plain std::string, so the framework string is converted before the
    // search.
    auto found = handlers.find(control.Name.ToUTF8());
    // No entry means no handler, and the control's Action is left as it was.
    if (found == handlers.end()) return;
    auto handler = found->second;
    // The window is captured as a raw pointer, so the action may run only while the window exists.
    // The member pointer is copied into the lambda, which then needs neither the map nor the
    // iterator.
    control.Action = [window, handler](Control& sender) { (window->*handler)(sender); };
}

// Applies the table's geometry as it stands, without an offset for controls on a page: pluginlist
// gets 34, 58 even though the panel itself begins at 20, 20.
void place(framework::gui::RectControl& control, const Spec& spec) {
    control.SetBounds(spec.left, spec.top, spec.width, spec.height);
    control.SetTabIndex(spec.tab);
    // Tests the first character, so an empty tag is skipped and the control gets no help tag call
    // at all.
    if (*spec.helpTag) control.SetHelpTag(spec.helpTag);
}

// The settings that differ from the shared ones, by control.
void configure(framework::gui::Control& control) {
    using namespace framework::gui;
    // Everything below is decided by the class first and the name second, so the control's Name
    // has to be set before this function runs. The class tests form one chain: the first match is
    // used, and a control that matches none keeps the shared settings.
    const std::string name = control.Name.ToUTF8();
    if (auto* label = dynamic_cast<Label*>(&control)) {
        label->SetTransparent(name != "copyrightlabel" && name != "ptstatus");
        // Only the instruction texts at the top of the first two pages may wrap; the other labels
        // stay on one line.
        label->SetMultiline(name == "Label1" || name == "Label2");
        if (name == "ptstatus") {
            // The Pro Tools status line is set apart from the other labels by a larger, bold text.
            label->SetTextSize(16);
            label->SetBold(true);
        }
        // Starts hidden together with copyprogressbar, the wheel to its left, which is hidden
        // further down.
        if (name == "copyprogresslabel") label->SetVisible(false);
    } else if (auto* button = dynamic_cast<PushButton*>(&control)) {
        // Matched here among the push buttons, since versionlabel is created as one. It stays
        // invisible until other code shows it.
        if (name == "versionlabel") {
            button->SetButtonStyle(6);
            button->SetVisible(false);
        }
        // The prefix picks out the seven folder buttons in the right-hand column. A new push
        // button whose name begins with "open" would get this text size as well.
        if (name.starts_with("open") || name == "versionlabel") button->SetTextSize(12);
        // The pair starts both invisible and disabled, so showing the buttons alone would not make
        // them respond.
        if (name == "activateselectedpluginsbutton" || name == "deactivateselectedpluginsbutton") {
            button->SetVisible(false);
            button->SetEnabled(false);
        }
    } else if (auto* bevel = dynamic_cast<BevelButton*>(&control)) {
        // deleteselected is the only bevel button on its page and spans 370 to 700. The other two
        // share that same width on the backup page, 370 to 530 and 540 to 700, so at 160 each they
        // need a smaller icon offset, 10 instead of 50, and a different caption placement.
        bool wide = name == "deleteselected";
        bevel->CaptionAlign = 3;
        bevel->CaptionPlacement = wide ? 1 : 2;
        bevel->CaptionDelta = wide ? 0 : 20;
        bevel->IconAlign = 2;
        bevel->IconDX = wide ? 50 : 10;
        bevel->IconDY = 0;
    } else if (auto* list = dynamic_cast<Listbox*>(&control)) {
        // The table has two list boxes. This branch sets up the log, without headings, and the
        // else branch is therefore the plugin list; a third list box would get the plugin list's
        // settings too.
        if (name == "oslabel") {
            list->SetHasHeading(false);
            list->SetTextSize(10);
            list->SetSelectionType(0);
            list->SetColumnResizable(0, false);
        } else {
            // Has to agree with the five headings and five widths that setuppluginlist applies
            // when the window opens, which happens after this.
            list->SetColumnCount(5);
            list->SetSelectionType(1);
            list->SetGridLines(2, 1);
        }
    } else if (auto* timer = dynamic_cast<Timer*>(&control)) {
        // With two timers in the table, one flag decides both settings: checkpttimer gets period
        // 4000 and mode 2, copyprogresstimer gets 250 and 0. A further timer would take the values
        // of copyprogresstimer unless it is given its own case.
        bool status = name == "checkpttimer";
        timer->SetPeriod(status ? 4000 : 250);
        timer->SetMode(status ? 2 : 0);
    } else if (auto* wheel = dynamic_cast<ProgressWheel*>(&control)) {
        // The table's one progress wheel, copyprogressbar, starts out of sight and disabled.
        wheel->SetVisible(false);
        wheel->SetEnabled(false);
    } else if (auto* pages = dynamic_cast<PagePanel*>(&control)) {
        // The count matches the pages 1 to 3 in the table. Because configure runs in the same pass
        // that creates the panel, the three panels are in place before the next row, the first one
        // with a page, is added.
        pages->SetPanelCount(3);
        // Shows the first page, in step with the first toolbar item, which the opening event sets
        // as pushed.
        pages->SetValue(0);
    }
}

// Picks the picture by the row's name. The last return serves restoreselected, and would also
// serve a bevel button whose name is not tested above.
Ref<framework::gui::Picture> bevelIcon(const std::string& name) {
    if (name == "deleteselected") return recycle_bin_send_to_48();
    if (name == "backupselected") return folder_copy_to_48();
    return folder_move_to_48();
}

}  // namespace

void mainwindow::Layout() {
    // The same shared menu bar that main gives to the application. The window's menu accessors
    // search it, so they find nothing before this call.
    SetMenuBar(MainMenuBar::MainMenuBar::implicitinstance());
    // Leaves a margin around the table's positions: the right-hand column ends at 724 plus 240, or
    // 964, and the lowest control, versionlabel, ends at 629 plus 22, or 651.
    SetSize(976, 655);
    // The limits lie far to both sides of the layout's own size, so the size set above falls
    // within them.
    SetMinimumSize(64, 64);
    SetMaximumSize(32000, 32000);
    SetTitle("Corvane V1.6.12");
    Placement = 2;
}

// The batches run in table order. The first must stay first because it contains corvanepages,
// which rows in all four batches need as their parent.
void mainwindow::CreateControls() {
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
    _CreateControls3();
}

// Rows 0 to 29, from GroupBox1 to deletevolumesbutton. The end index is exclusive, so each batch
// starts with the number at which the one before it stopped; a gap between them would leave
// controls uncreated, and an overlap would create some twice.
void mainwindow::_CreateControls0() { createControls(0, 30); }
void mainwindow::_CreateControls1() { createControls(30, 60); }
void mainwindow::_CreateControls2() { createControls(60, 90); }
// The end comes from the table itself: with 97 rows this batch makes 90 to 96. A row added to the
// table is therefore created without a change to these numbers.
void mainwindow::_CreateControls3() { createControls(90, int(std::size(kControls))); }

// Takes each row through the same sequence: create the object, name it, place it, add it to the
// window or a page, configure it and connect its handler. The sequence matters, as later stages
// depend on the name and on the control having been added.
void mainwindow::createControls(int first, int last) {
    using namespace framework::gui;
    for (int index = first; index < last; ++index) {
        const Spec& spec = kControls[index];
        // Null until the switch fills it. All eleven kinds have a case, so the code after the
        // switch can use it without a test.
        Ref<Control> made;
        switch (spec.kind) {
            case Kind::GroupBox: made = framework::New<GroupBox>(); break;
            case Kind::Listbox: made = framework::New<Listbox>(); break;
            // The caption is set through the concrete class before the object is stored in made,
            // since made is only a Ref to the base class Control. The other cases with a local
            // variable follow the same pattern.
            case Kind::Label: {
                auto label = framework::New<Label>();
                label->SetText(spec.caption);
                made = label;
                break;
            }
            case Kind::Timer: made = framework::New<Timer>(); break;
            case Kind::PushButton: {
                auto button = framework::New<PushButton>();
                button->SetCaption(spec.caption);
                made = button;
                break;
            }
            case Kind::MainToolbar: {
                auto toolbar = framework::New<MainToolbar>();
                // Set-up takes two stages: New creates the object and Constructor is a separate
                // call, made here before the toolbar joins the window.
                toolbar->Constructor();
                // The toolbar is connected here and not through wire, because its action passes an
                // item in addition to the sender.
                toolbar->Action = [this](Toolbar& bar, ToolItem& item) {
                    // The action's signature names the base class Toolbar. The cast down holds
                    // because this lambda is attached to a MainToolbar and to no other toolbar,
                    // and it relies on the toolbar passing itself as the sender.
                    MainToolbar1_Action(static_cast<MainToolbar&>(bar), item);
                };
                made = toolbar;
                break;
            }
            case Kind::PagePanel: made = framework::New<PagePanel>(); break;
            case Kind::CheckBox: {
                auto box = framework::New<CheckBox>();
                box->SetCaption(spec.caption);
                // Boxes begin unticked, whatever a saved selection may say later.
                box->SetState(0);
                made = box;
                break;
            }
            case Kind::BevelButton: {
                auto bevel = framework::New<BevelButton>();
                // Uses the row's name, because the control's own Name is not set until after the
                // switch.
                bevel->SetIcon(bevelIcon(spec.name));
                bevel->SetCaption(spec.caption);
                made = bevel;
                break;
            }
            case Kind::ProgressWheel: made = framework::New<ProgressWheel>(); break;
            case Kind::dtPath: {
                auto path = framework::New<dtPath>();
                // Both events are attached before AddControl, so an open event raised while the
                // control is being added would already reach its handler. Like the toolbar's
                // action, these lambdas hold the raw window pointer and depend on the window being
                // alive.
                path->OpenEvent = [this](dtPath& sender) { backupfolderpath_Open(sender); };
                path->Clicked = [this](dtPath& sender, int x, const String& chosen) {
                    backupfolderpath_Clicked(sender, x, chosen);
                };
                made = path;
                break;
            }
        }
        // Must come before configure and wire, which both read the name back from the control to
        // decide what applies to it. It is also what ControlByName is later asked for.
        made->Name = spec.name;
        // Only a control with a rectangle receives bounds, a tab index and a help tag. For one
        // that is not a RectControl the cast gives null and the row's geometry is ignored.
        if (auto* rect = dynamic_cast<RectControl*>(made.get())) place(*rect, spec);
        // Page 0 gives a null parent with index -1, that is, the window itself. Page 1 becomes
        // panel 0, and pluginlist with page 3 goes to panel 2. The accessor corvanepages throws if
        // the panel has not been added yet, so a misplaced row in the table stops construction
        // with an exception.
        AddControl(made, spec.page ? corvanepages().get() : nullptr, spec.page - 1);
        // Runs after the control has been added, so hiding, disabling and list settings are
        // applied to a control that already has its parent.
        configure(*made);
        // Three separate tests, one for each handler map. Check boxes, labels and lists pass
        // through without a handler, while the toolbar and the path control were connected in the
        // switch.
        if (auto* button = dynamic_cast<PushButton*>(made.get())) wire(this, *button, kPushButtonHandlers);
        if (auto* bevel = dynamic_cast<BevelButton*>(made.get())) wire(this, *bevel, kBevelButtonHandlers);
        if (auto* timer = dynamic_cast<Timer*>(made.get())) wire(this, *timer, kTimerHandlers);
    }
}

// The lookup behind all the accessors below. It searches at each call and caches nothing, so code
// that uses a control repeatedly does better to keep the returned Ref in a local variable, as
// setuppluginlist does.
template <typename T>
Ref<T> mainwindow::control(const char* name) const {
    Ref<framework::gui::Control> found = ControlByName(name);
    // Gives null when nothing was found as well as when the control has another class.
    auto typed = std::dynamic_pointer_cast<T>(found);
    // Both failures end in this one exception, so callers never receive a null Ref. Inside a
    // guarded step of the window's events, the message reaches the log.
    if (!typed) throw framework::IllegalCastException(String("The window has no control ") + name + " of its class");
    return typed;
}

// From here on each accessor joins a name to a class. The text must match a row of kControls and
// the class must match that row's kind; the compiler checks neither, and a mismatch shows up as an
// exception at the first call.
auto mainwindow::GroupBox1() const -> Ref<GroupBox> { return control<GroupBox>("GroupBox1"); }
auto mainwindow::oslabel() const -> Ref<Listbox> { return control<Listbox>("oslabel"); }
auto mainwindow::copyrightlabel() const -> Ref<Label> { return control<Label>("copyrightlabel"); }
// Shown above the pages and not on one of them, so the status stays visible whichever page is
// selected.
auto mainwindow::ptstatus() const -> Ref<Label> { return control<Label>("ptstatus"); }
auto mainwindow::checkpttimer() const -> Ref<Timer> { return control<Timer>("checkpttimer"); }
// Created with mode 0, unlike checkpttimer, which gets mode 2 at once.
auto mainwindow::copyprogresstimer() const -> Ref<Timer> { return control<Timer>("copyprogresstimer"); }
auto mainwindow::versionlabel() const -> Ref<PushButton> { return control<PushButton>("versionlabel"); }
auto mainwindow::openbackupfolderbutton() const -> Ref<PushButton> { return control<PushButton>("openbackupfolderbutton"); }
auto mainwindow::openaaxfolderbutton() const -> Ref<PushButton> { return control<PushButton>("openaaxfolderbutton"); }
auto mainwindow::openunusedaaxfolderbutton() const -> Ref<PushButton> { return control<PushButton>("openunusedaaxfolderbutton"); }
auto mainwindow::openunusedrtasfolderbutton() const -> Ref<PushButton> { return control<PushButton>("openunusedrtasfolderbutton"); }
auto mainwindow::openrtasfolderbutton() const -> Ref<PushButton> { return control<PushButton>("openrtasfolderbutton"); }
auto mainwindow::openlogfolderpt7button() const -> Ref<PushButton> { return control<PushButton>("openlogfolderpt7button"); }
auto mainwindow::openlogfolderpt11button() const -> Ref<PushButton> { return control<PushButton>("openlogfolderpt11button"); }
auto mainwindow::MainToolbar1() const -> Ref<MainToolbar> { return control<MainToolbar>("MainToolbar1"); }
auto mainwindow::corvanepages() const -> Ref<PagePanel> { return control<PagePanel>("corvanepages"); }
auto mainwindow::uncheckalltrash() const -> Ref<PushButton> { return control<PushButton>("uncheckalltrash"); }
auto mainwindow::checkalltrash() const -> Ref<PushButton> { return control<PushButton>("checkalltrash"); }
// The trash items come in pairs: the box marks an item for the Trash selected button, and the
// button of the same stem handles that one item alone.
auto mainwindow::deletewavescachecheck() const -> Ref<CheckBox> { return control<CheckBox>("deletewavescachecheck"); }
auto mainwindow::deletewavescachebutton() const -> Ref<PushButton> { return control<PushButton>("deletewavescachebutton"); }
auto mainwindow::deletecoreaudiopt7check() const -> Ref<CheckBox> { return control<CheckBox>("deletecoreaudiopt7check"); }
auto mainwindow::deletecoreaudiopt7button() const -> Ref<PushButton> { return control<PushButton>("deletecoreaudiopt7button"); }
auto mainwindow::deleteallapplemidicheck() const -> Ref<CheckBox> { return control<CheckBox>("deleteallapplemidicheck"); }
auto mainwindow::deleteallapplemidibutton() const -> Ref<PushButton> { return control<PushButton>("deleteallapplemidibutton"); }
auto mainwindow::deleteappleaudiomidicheck() const -> Ref<CheckBox> { return control<CheckBox>("deleteappleaudiomidicheck"); }
auto mainwindow::deleteappleaudiomidibutton() const -> Ref<PushButton> { return control<PushButton>("deleteappleaudiomidibutton"); }
// First box of the second column in table order. The names in that column mostly carry the version
// 11+ items, with their older counterparts on the same line to the left.
auto mainwindow::deleteworkspacecheck() const -> Ref<CheckBox> { return control<CheckBox>("deleteworkspacecheck"); }
auto mainwindow::deleteworkspacebutton() const -> Ref<PushButton> { return control<PushButton>("deleteworkspacebutton"); }
auto mainwindow::deletevolumescheck() const -> Ref<CheckBox> { return control<CheckBox>("deletevolumescheck"); }
auto mainwindow::deletevolumesbutton() const -> Ref<PushButton> { return control<PushButton>("deletevolumesbutton"); }
auto mainwindow::deletedatabasescheck() const -> Ref<CheckBox> { return control<CheckBox>("deletedatabasescheck"); }
auto mainwindow::deletedatabasesbutton() const -> Ref<PushButton> { return control<PushButton>("deletedatabasesbutton"); }
auto mainwindow::deleteavidplistcheck() const -> Ref<CheckBox> { return control<CheckBox>("deleteavidplistcheck"); }
auto mainwindow::deleteavidplistbutton() const -> Ref<PushButton> { return control<PushButton>("deleteavidplistbutton"); }
auto mainwindow::deletedigiplistcheck() const -> Ref<CheckBox> { return control<CheckBox>("deletedigiplistcheck"); }
auto mainwindow::deletedigiplistbutton() const -> Ref<PushButton> { return control<PushButton>("deletedigiplistbutton"); }
auto mainwindow::deleteaaeprefscheck() const -> Ref<CheckBox> { return control<CheckBox>("deleteaaeprefscheck"); }
auto mainwindow::deleteaaeprefsbutton() const -> Ref<PushButton> { return control<PushButton>("deleteaaeprefsbutton"); }
auto mainwindow::deletedaeprefscheck() const -> Ref<CheckBox> { return control<CheckBox>("deletedaeprefscheck"); }
auto mainwindow::deletedaeprefsbutton() const -> Ref<PushButton> { return control<PushButton>("deletedaeprefsbutton"); }
auto mainwindow::deletedigisetuposxcheck() const -> Ref<CheckBox> { return control<CheckBox>("deletedigisetuposxcheck"); }
auto mainwindow::deletedigisetuposxbutton() const -> Ref<PushButton> { return control<PushButton>("deletedigisetuposxbutton"); }
auto mainwindow::deletecorvanecheck11() const -> Ref<CheckBox> { return control<CheckBox>("deletecorvanecheck11"); }
auto mainwindow::deletecorvanebutton11() const -> Ref<PushButton> { return control<PushButton>("deletecorvanebutton11"); }
auto mainwindow::deletecorvanecheck7() const -> Ref<CheckBox> { return control<CheckBox>("deletecorvanecheck7"); }
auto mainwindow::deletecorvanebutton7() const -> Ref<PushButton> { return control<PushButton>("deletecorvanebutton7"); }
auto mainwindow::Label1() const -> Ref<Label> { return control<Label>("Label1"); }
auto mainwindow::deleteselected() const -> Ref<BevelButton> { return control<BevelButton>("deleteselected"); }
auto mainwindow::PushButton1() const -> Ref<PushButton> { return control<PushButton>("PushButton1"); }
auto mainwindow::restoreselected() const -> Ref<BevelButton> { return control<BevelButton>("restoreselected"); }
auto mainwindow::backupselected() const -> Ref<BevelButton> { return control<BevelButton>("backupselected"); }
auto mainwindow::uncheckallbackup() const -> Ref<PushButton> { return control<PushButton>("uncheckallbackup"); }
auto mainwindow::checkallbackup() const -> Ref<PushButton> { return control<PushButton>("checkallbackup"); }
// The backup choices are check boxes only, with no button beside them; Backup and Restore both
// work from the same set of ticks.
auto mainwindow::backuptemplates11() const -> Ref<CheckBox> { return control<CheckBox>("backuptemplates11"); }
auto mainwindow::backuptemplates10() const -> Ref<CheckBox> { return control<CheckBox>("backuptemplates10"); }
auto mainwindow::backuppluginsettings11() const -> Ref<CheckBox> { return control<CheckBox>("backuppluginsettings11"); }
auto mainwindow::backuppluginsettings10() const -> Ref<CheckBox> { return control<CheckBox>("backuppluginsettings10"); }
auto mainwindow::backuppluginmaps11() const -> Ref<CheckBox> { return control<CheckBox>("backuppluginmaps11"); }
auto mainwindow::backuppluginmaps10() const -> Ref<CheckBox> { return control<CheckBox>("backuppluginmaps10"); }
auto mainwindow::backupiosettings11() const -> Ref<CheckBox> { return control<CheckBox>("backupiosettings11"); }
auto mainwindow::backupiosettings10() const -> Ref<CheckBox> { return control<CheckBox>("backupiosettings10"); }
auto mainwindow::backupavidplistbutton() const -> Ref<CheckBox> { return control<CheckBox>("backupavidplistbutton"); }
auto mainwindow::backupdigiplistcheck() const -> Ref<CheckBox> { return control<CheckBox>("backupdigiplistcheck"); }
auto mainwindow::backupaaeprefscheck() const -> Ref<CheckBox> { return control<CheckBox>("backupaaeprefscheck"); }
auto mainwindow::backupdaeprefscheck() const -> Ref<CheckBox> { return control<CheckBox>("backupdaeprefscheck"); }
auto mainwindow::backupdigisetuposxcheck() const -> Ref<CheckBox> { return control<CheckBox>("backupdigisetuposxcheck"); }
auto mainwindow::backupcorvanecheck11() const -> Ref<CheckBox> { return control<CheckBox>("backupcorvanecheck11"); }
auto mainwindow::backupcorvanecheck7() const -> Ref<CheckBox> { return control<CheckBox>("backupcorvanecheck7"); }
auto mainwindow::Label2() const -> Ref<Label> { return control<Label>("Label2"); }
// The two catalogue boxes come after Label2 in the table, so they are created later than the boxes
// around them although they sit in the same grid, at top 196.
auto mainwindow::backupcatalogues10() const -> Ref<CheckBox> { return control<CheckBox>("backupcatalogues10"); }
auto mainwindow::backupcatalogues11() const -> Ref<CheckBox> { return control<CheckBox>("backupcatalogues11"); }
// Created after the backup page's controls, yet it belongs to the trash page; creation order and
// page order are independent once the panel exists.
auto mainwindow::deletecataloguesbutton10() const -> Ref<PushButton> { return control<PushButton>("deletecataloguesbutton10"); }
auto mainwindow::deletecataloguescheck10() const -> Ref<CheckBox> { return control<CheckBox>("deletecataloguescheck10"); }
auto mainwindow::deletecoreaudiopt11button() const -> Ref<PushButton> { return control<PushButton>("deletecoreaudiopt11button"); }
auto mainwindow::deletecoreaudiopt11check() const -> Ref<CheckBox> { return control<CheckBox>("deletecoreaudiopt11check"); }
auto mainwindow::copyprogresslabel() const -> Ref<Label> { return control<Label>("copyprogresslabel"); }
auto mainwindow::copyprogressbar() const -> Ref<ProgressWheel> { return control<ProgressWheel>("copyprogressbar"); }
// The "Backup to:" caption in front of backupfolderpath: it ends at 294 plus 66, or 360, and the
// path control begins at 370.
auto mainwindow::Label3() const -> Ref<Label> { return control<Label>("Label3"); }
auto mainwindow::pluginlist() const -> Ref<Listbox> { return control<Listbox>("pluginlist"); }
auto mainwindow::scanpluginsbutton() const -> Ref<PushButton> { return control<PushButton>("scanpluginsbutton"); }
auto mainwindow::scanrtasplugins() const -> Ref<CheckBox> { return control<CheckBox>("scanrtasplugins"); }
auto mainwindow::scanaaxplugins() const -> Ref<CheckBox> { return control<CheckBox>("scanaaxplugins"); }
auto mainwindow::activateselectedpluginsbutton() const -> Ref<PushButton> { return control<PushButton>("activateselectedpluginsbutton"); }
auto mainwindow::deactivateselectedpluginsbutton() const -> Ref<PushButton> { return control<PushButton>("deactivateselectedpluginsbutton"); }
// For the two log items the table lists both buttons first and then both boxes, the reverse of the
// earlier pairs, which affects only the creation order.
auto mainwindow::deletelogfilespt8button() const -> Ref<PushButton> { return control<PushButton>("deletelogfilespt8button"); }
auto mainwindow::deletelogfilespt11button() const -> Ref<PushButton> { return control<PushButton>("deletelogfilespt11button"); }
auto mainwindow::deletelogfilespt8check() const -> Ref<CheckBox> { return control<CheckBox>("deletelogfilespt8check"); }
auto mainwindow::deletelogfilespt11check() const -> Ref<CheckBox> { return control<CheckBox>("deletelogfilespt11check"); }
auto mainwindow::backuptrackpresets11() const -> Ref<CheckBox> { return control<CheckBox>("backuptrackpresets11"); }
auto mainwindow::backuptrackpresets10() const -> Ref<CheckBox> { return control<CheckBox>("backuptrackpresets10"); }
// The one control here whose class comes from the path control's own header and not from the
// framework's gui namespace.
auto mainwindow::backupfolderpath() const -> Ref<dtPath> { return control<dtPath>("backupfolderpath"); }
auto mainwindow::resetbackuppathbutton() const -> Ref<PushButton> { return control<PushButton>("resetbackuppathbutton"); }
auto mainwindow::deleteeuconbutton() const -> Ref<PushButton> { return control<PushButton>("deleteeuconbutton"); }
auto mainwindow::deleteeuconcheck() const -> Ref<CheckBox> { return control<CheckBox>("deleteeuconcheck"); }
auto mainwindow::deleteavidprotoolscachebutton() const -> Ref<PushButton> { return control<PushButton>("deleteavidprotoolscachebutton"); }
auto mainwindow::deleteavidprotoolscachecheck() const -> Ref<CheckBox> { return control<CheckBox>("deleteavidprotoolscachecheck"); }
// Last row of the table, index 96, and so the last control to be created.
auto mainwindow::backupeuconusersets() const -> Ref<CheckBox> { return control<CheckBox>("backupeuconusersets"); }

// Searches the window's own menu bar. Without a bar it returns null where control would throw, so
// callers have to test the result before using it.
Ref<framework::gui::MenuItem> mainwindow::menuItem(const char* name) const {
    return MenuBar() ? MenuBar()->FindItem(name) : nullptr;
}

// The names passed below have to match the items' names in the menu bar, not the texts that the
// user sees.
Ref<framework::gui::MenuItem> mainwindow::EditMenu() const { return menuItem("EditMenu"); }
Ref<framework::gui::MenuItem> mainwindow::EditSelectAll() const { return menuItem("EditSelectAll"); }
Ref<framework::gui::MenuItem> mainwindow::EditSeparator2() const { return menuItem("EditSeparator2"); }
Ref<framework::gui::MenuItem> mainwindow::EditClear() const { return menuItem("EditClear"); }
Ref<framework::gui::MenuItem> mainwindow::EditPaste() const { return menuItem("EditPaste"); }
Ref<framework::gui::MenuItem> mainwindow::EditCopy() const { return menuItem("EditCopy"); }
Ref<framework::gui::MenuItem> mainwindow::EditCut() const { return menuItem("EditCut"); }
Ref<framework::gui::MenuItem> mainwindow::EditSeparator1() const { return menuItem("EditSeparator1"); }
Ref<framework::gui::MenuItem> mainwindow::EditUndo() const { return menuItem("EditUndo"); }
Ref<framework::gui::MenuItem> mainwindow::FileMenu() const { return menuItem("FileMenu"); }
Ref<framework::gui::QuitMenuItem> mainwindow::FileQuit() const {
    // The cast passes a null on and also turns an item of another class into null, so a missing
    // Quit item and a differently typed one look the same to the caller.
    return std::dynamic_pointer_cast<framework::gui::QuitMenuItem>(menuItem("FileQuit"));
}

}  // namespace mainwindow
