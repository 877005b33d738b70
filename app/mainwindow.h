/*
 * Declares the window that holds the program's controls, its pending file lists, its settings
 * database and the handlers of its events. The constructor builds the controls from a table, and
 * the accessors later find each one by name at the time of the call, so no control is kept in a
 * field. An accessor therefore works only once its control has been created. The state fields are
 * shared by the window's methods: the constructor resets the lists, the opening event opens the
 * database, and the closing event empties the lists and saves the settings.
 */
#pragma once
#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

#include "app/MainToolbar.h"
#include "platform/framework/String.h"
#include "platform/framework/gui/BevelButton.h"
#include "platform/framework/gui/CheckBox.h"
#include "platform/framework/gui/GroupBox.h"
#include "platform/framework/gui/Label.h"
#include "platform/framework/gui/Listbox.h"
#include "platform/framework/gui/MenuItem.h"
#include "platform/framework/gui/PagePanel.h"
#include "platform/framework/gui/ProgressWheel.h"
#include "platform/framework/gui/PushButton.h"
#include "platform/framework/gui/QuitMenuItem.h"
#include "platform/framework/gui/Timer.h"
#include "platform/framework/gui/Window.h"
#include "platform/pathcontrol/dtPath.h"

namespace framework {
// A forward declaration is enough here because the window holds these classes only through Ref. A
// source file that calls their members has to include their full headers.
class FolderItem;
class SQLiteDatabase;
}  // namespace framework
// Declared outside the framework namespace on purpose of lookup: inside it, the same line would
// declare a different class and copier would no longer match.
class FolderItemAsyncOperation;

namespace mainwindow {

// The main window: its frame controls, the page panel with the three pages, the toolbar and menu bar, the
// window's working state and every handler of its controls.
class mainwindow : public framework::gui::Window {
public:
    // These aliases let the declarations below use short names. The definitions in the source
    // files rely on them too, since a return type written after the arrow is looked up in the
    // class.
    template <typename T>
    using Ref = framework::Ref<T>;
    using String = framework::String;
    using BevelButton = framework::gui::BevelButton;
    using CheckBox = framework::gui::CheckBox;
    using GroupBox = framework::gui::GroupBox;
    using Label = framework::gui::Label;
    using Listbox = framework::gui::Listbox;
    using PagePanel = framework::gui::PagePanel;
    using ProgressWheel = framework::gui::ProgressWheel;
    using PushButton = framework::gui::PushButton;
    using Timer = framework::gui::Timer;
    using ToolItem = framework::gui::ToolItem;

    // Instance initialisation, Layout and CreateControls: the window is built but not yet open.
    mainwindow();
    ~mainwindow() override;

    // The one main window: the existing one, else a new one.
    static Ref<mainwindow> implicitinstance();

    // The window's state.
    Ref<FolderItemAsyncOperation> copier;
    // Each row holds a Ref to both items, so they stay alive as long as the row is queued. Emptied
    // at construction, at closing and at destruction.
    std::vector<std::array<Ref<framework::FolderItem>, 2>> copyfilelist;   // rows of (source, destination)
    // The items waiting to be trashed. emptyfilelist clears this list and leaves copyfilelist
    // alone.
    std::vector<Ref<framework::FolderItem>> deletefilelist;
    // The window's reference to the settings database, dropped in the destructor after the file
    // lists.
    Ref<framework::SQLiteDatabase> prefsdb;
    // The constructor's body sets this to true, so the false given here never outlasts
    // construction.
    bool wantconfirmation = false;
    String backuppath;

    // Methods.
    void checkptrun();
    // Source comes first and destination second, the same order as in a row of copyfilelist.
    void copyfilelistappend(const Ref<framework::FolderItem>& source, const Ref<framework::FolderItem>& destination);
    void emptyfilelist();
    void ensurebackupstructure();
    void ensurerestorestructure();
    // Last step of the opening event; an exception from it is logged there and does not stop the
    // window from opening.
    void initdatabase();
    void movefilelisttotrash();
    void enumerateplugins(const Ref<framework::FolderItem>& root, const String& extension,
                          std::vector<Ref<framework::FolderItem>>& found);
    std::vector<String> readplist(const Ref<framework::FolderItem>& bundle);
    // Adds the line as a new row of oslabel and selects that row. It needs oslabel to exist, so it
    // cannot be used before the controls are created.
    void ptlog(const String& line);
    void scanplugins();

    // The layout steps.
    void Layout();
    // Meant to run once, from the constructor: a second call would create a second full set of
    // controls under the same names.
    void CreateControls();
    // The four steps cover neighbouring ranges of the control table, 0 to 29, 30 to 59, 60 to 89
    // and 90 to the end, and have to run in this order because the page panel is made in the
    // first.
    void _CreateControls0();
    void _CreateControls1();
    void _CreateControls2();
    void _CreateControls3();

    // The controls, in the order they are created.
    Ref<GroupBox> GroupBox1() const;
    // The on-screen log that ptlog writes to, although its name says label.
    Ref<Listbox> oslabel() const;
    Ref<Label> copyrightlabel() const;
    Ref<Label> ptstatus() const;
    Ref<Timer> checkpttimer() const;
    Ref<Timer> copyprogresstimer() const;
    // A push button in spite of its name. It is created hidden and without a caption.
    Ref<PushButton> versionlabel() const;
    Ref<PushButton> openbackupfolderbutton() const;
    Ref<PushButton> openaaxfolderbutton() const;
    Ref<PushButton> openunusedaaxfolderbutton() const;
    Ref<PushButton> openunusedrtasfolderbutton() const;
    Ref<PushButton> openrtasfolderbutton() const;
    Ref<PushButton> openlogfolderpt7button() const;
    Ref<PushButton> openlogfolderpt11button() const;
    Ref<MainToolbar> MainToolbar1() const;
    // Its value is zero-based, 0 to 2 for the three pages, while the control table numbers the
    // same pages 1 to 3.
    Ref<PagePanel> corvanepages() const;
    Ref<PushButton> uncheckalltrash() const;
    Ref<PushButton> checkalltrash() const;
    Ref<CheckBox> deletewavescachecheck() const;
    Ref<PushButton> deletewavescachebutton() const;
    Ref<CheckBox> deletecoreaudiopt7check() const;
    Ref<PushButton> deletecoreaudiopt7button() const;
    Ref<CheckBox> deleteallapplemidicheck() const;
    Ref<PushButton> deleteallapplemidibutton() const;
    Ref<CheckBox> deleteappleaudiomidicheck() const;
    Ref<PushButton> deleteappleaudiomidibutton() const;
    Ref<CheckBox> deleteworkspacecheck() const;
    Ref<PushButton> deleteworkspacebutton() const;
    Ref<CheckBox> deletevolumescheck() const;
    Ref<PushButton> deletevolumesbutton() const;
    Ref<CheckBox> deletedatabasescheck() const;
    Ref<PushButton> deletedatabasesbutton() const;
    Ref<CheckBox> deleteavidplistcheck() const;
    Ref<PushButton> deleteavidplistbutton() const;
    Ref<CheckBox> deletedigiplistcheck() const;
    Ref<PushButton> deletedigiplistbutton() const;
    Ref<CheckBox> deleteaaeprefscheck() const;
    Ref<PushButton> deleteaaeprefsbutton() const;
    Ref<CheckBox> deletedaeprefscheck() const;
    Ref<PushButton> deletedaeprefsbutton() const;
    Ref<CheckBox> deletedigisetuposxcheck() const;
    Ref<PushButton> deletedigisetuposxbutton() const;
    Ref<CheckBox> deletecorvanecheck11() const;
    Ref<PushButton> deletecorvanebutton11() const;
    Ref<CheckBox> deletecorvanecheck7() const;
    Ref<PushButton> deletecorvanebutton7() const;
    Ref<Label> Label1() const;
    Ref<BevelButton> deleteselected() const;
    // The button captioned Reset Corvane database, on the Backup / Restore page.
    Ref<PushButton> PushButton1() const;
    Ref<BevelButton> restoreselected() const;
    Ref<BevelButton> backupselected() const;
    Ref<PushButton> uncheckallbackup() const;
    Ref<PushButton> checkallbackup() const;
    Ref<CheckBox> backuptemplates11() const;
    Ref<CheckBox> backuptemplates10() const;
    Ref<CheckBox> backuppluginsettings11() const;
    Ref<CheckBox> backuppluginsettings10() const;
    Ref<CheckBox> backuppluginmaps11() const;
    Ref<CheckBox> backuppluginmaps10() const;
    Ref<CheckBox> backupiosettings11() const;
    Ref<CheckBox> backupiosettings10() const;
    // A check box in spite of its name, so it belongs with the other backup ticks and has no
    // handler.
    Ref<CheckBox> backupavidplistbutton() const;
    Ref<CheckBox> backupdigiplistcheck() const;
    Ref<CheckBox> backupaaeprefscheck() const;
    Ref<CheckBox> backupdaeprefscheck() const;
    Ref<CheckBox> backupdigisetuposxcheck() const;
    Ref<CheckBox> backupcorvanecheck11() const;
    Ref<CheckBox> backupcorvanecheck7() const;
    Ref<Label> Label2() const;
    Ref<CheckBox> backupcatalogues10() const;
    Ref<CheckBox> backupcatalogues11() const;
    Ref<PushButton> deletecataloguesbutton10() const;
    Ref<CheckBox> deletecataloguescheck10() const;
    Ref<PushButton> deletecoreaudiopt11button() const;
    Ref<CheckBox> deletecoreaudiopt11check() const;
    Ref<Label> copyprogresslabel() const;
    Ref<ProgressWheel> copyprogressbar() const;
    Ref<Label> Label3() const;
    // Has five columns, of which the first, the file path, is set to zero width when the window
    // opens.
    Ref<Listbox> pluginlist() const;
    Ref<PushButton> scanpluginsbutton() const;
    Ref<CheckBox> scanrtasplugins() const;
    Ref<CheckBox> scanaaxplugins() const;
    // This button and the next are created both hidden and disabled, so both settings have to be
    // turned on before they can be used.
    Ref<PushButton> activateselectedpluginsbutton() const;
    Ref<PushButton> deactivateselectedpluginsbutton() const;
    Ref<PushButton> deletelogfilespt8button() const;
    Ref<PushButton> deletelogfilespt11button() const;
    Ref<CheckBox> deletelogfilespt8check() const;
    Ref<CheckBox> deletelogfilespt11check() const;
    Ref<CheckBox> backuptrackpresets11() const;
    Ref<CheckBox> backuptrackpresets10() const;
    Ref<dtPath> backupfolderpath() const;
    Ref<PushButton> resetbackuppathbutton() const;
    Ref<PushButton> deleteeuconbutton() const;
    Ref<CheckBox> deleteeuconcheck() const;
    Ref<PushButton> deleteavidprotoolscachebutton() const;
    Ref<CheckBox> deleteavidprotoolscachecheck() const;
    Ref<CheckBox> backupeuconusersets() const;

    // The handlers of the controls' events, in the order of the controls.
    void checkpttimer_Action(Timer& sender);
    // The push button, bevel button and timer handlers are reached through maps from control name
    // to member function, so a new one needs a map entry as well as a declaration.
    void copyprogresstimer_Action(Timer& sender);
    void versionlabel_Action(PushButton& sender);
    void openbackupfolderbutton_Action(PushButton& sender);
    void openaaxfolderbutton_Action(PushButton& sender);
    void openunusedaaxfolderbutton_Action(PushButton& sender);
    void openunusedrtasfolderbutton_Action(PushButton& sender);
    void openrtasfolderbutton_Action(PushButton& sender);
    void openlogfolderpt7button_Action(PushButton& sender);
    void openlogfolderpt11button_Action(PushButton& sender);
    // The toolbar hands over the clicked item, and the handler picks the page by the item's name.
    void MainToolbar1_Action(MainToolbar& toolbar, ToolItem& item);
    void uncheckalltrash_Action(PushButton& sender);
    void checkalltrash_Action(PushButton& sender);
    void deletewavescachebutton_Action(PushButton& sender);
    void deletecoreaudiopt7button_Action(PushButton& sender);
    void deleteallapplemidibutton_Action(PushButton& sender);
    void deleteappleaudiomidibutton_Action(PushButton& sender);
    void deleteworkspacebutton_Action(PushButton& sender);
    void deletevolumesbutton_Action(PushButton& sender);
    void deletedatabasesbutton_Action(PushButton& sender);
    void deleteavidplistbutton_Action(PushButton& sender);
    void deletedigiplistbutton_Action(PushButton& sender);
    void deleteaaeprefsbutton_Action(PushButton& sender);
    void deletedaeprefsbutton_Action(PushButton& sender);
    void deletedigisetuposxbutton_Action(PushButton& sender);
    void deletecorvanebutton11_Action(PushButton& sender);
    void deletecorvanebutton7_Action(PushButton& sender);
    void deleteselected_Action(BevelButton& sender);
    void PushButton1_Action(PushButton& sender);
    void restoreselected_Action(BevelButton& sender);
    void backupselected_Action(BevelButton& sender);
    void uncheckallbackup_Action(PushButton& sender);
    void checkallbackup_Action(PushButton& sender);
    void deletecataloguesbutton10_Action(PushButton& sender);
    void deletecoreaudiopt11button_Action(PushButton& sender);
    void scanpluginsbutton_Action(PushButton& sender);
    void activateselectedpluginsbutton_Action(PushButton& sender);
    void deactivateselectedpluginsbutton_Action(PushButton& sender);
    void deletelogfilespt8button_Action(PushButton& sender);
    void deletelogfilespt11button_Action(PushButton& sender);
    // The path control's two events are connected directly when the control is made, not through
    // the handler maps.
    void backupfolderpath_Open(dtPath& sender);
    void backupfolderpath_Clicked(dtPath& sender, int x, const String& path);
    void resetbackuppathbutton_Action(PushButton& sender);
    void deleteeuconbutton_Action(PushButton& sender);
    void deleteavidprotoolscachebutton_Action(PushButton& sender);

    // The menu bar's items.
    Ref<framework::gui::MenuItem> EditMenu() const;
    // These accessors search the window's menu bar at each call and give null while the window has
    // no menu bar, unlike the control accessors, which throw.
    Ref<framework::gui::MenuItem> EditSelectAll() const;
    Ref<framework::gui::MenuItem> EditSeparator2() const;
    Ref<framework::gui::MenuItem> EditClear() const;
    Ref<framework::gui::MenuItem> EditPaste() const;
    Ref<framework::gui::MenuItem> EditCopy() const;
    Ref<framework::gui::MenuItem> EditCut() const;
    Ref<framework::gui::MenuItem> EditSeparator1() const;
    Ref<framework::gui::MenuItem> EditUndo() const;
    Ref<framework::gui::MenuItem> FileMenu() const;
    // Also null when the item found is not a QuitMenuItem.
    Ref<framework::gui::QuitMenuItem> FileQuit() const;

    // The same text that implicitinstance passes to Find when it looks for an open window.
    String ClassName() const override { return "mainwindow.mainwindow"; }

    // Shell services: the default backup folder, the user's Documents + "/Corvane", computed at each use.
    String defaultbackuppath() const;

protected:
    // The lists are emptied first and the settings saved last, each as a guarded step.
    void Event_Close() override;
    void Event_Open() override;

private:
    // Defined in the layout's source file, so only code there can instantiate it; other source
    // files go through the typed accessors.
    template <typename T>
    Ref<T> control(const char* name) const;
    // Shared lookup behind the menu accessors.
    Ref<framework::gui::MenuItem> menuItem(const char* name) const;
    // Creates the table rows from first up to but not including last.
    void createControls(int first, int last);
    // Runs one step of the Open or Close event; a failure is logged and the next step still runs.
    template <typename F>
    void step(const char* name, F&& action);
    // First step of the opening event; an exception from it is logged and the remaining steps go
    // on.
    void checkversion();
    void setuppluginlist();
    // Called at closing, after the file lists have been emptied, so it cannot depend on their
    // contents.
    void savesettings();

    // Backup and restore.
    void tickbackupsets(int state);
    void appendprefsscan(const Ref<framework::FolderItem>& folder, const Ref<framework::FolderItem>& destination);
    bool makerestorefolder(const String& path);
    void logcopyerror(int32_t code, const FolderItemAsyncOperation& copy);
    void startnextcopy();

    // The trash engine: one item's run, and the ways its candidates reach deletefilelist.
    void trashitem(const String& question, const std::function<void()>& resolve);
    void appendpath(const Ref<framework::FolderItem>& root, std::initializer_list<const char*> names);
    void appendscan(const Ref<framework::FolderItem>& folder, const std::function<bool(const String&)>& matches);

    // Shell services: the settings database's steps.
    void loadbackuppath();
    void loadselection();
    void writesettings();
};

}  // namespace mainwindow
