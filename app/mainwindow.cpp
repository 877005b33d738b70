/*
 * Carries the main window through its life: construction resets the state and builds the controls,
 * opening runs five guarded steps, and closing empties the file lists before it saves the
 * settings. What a step throws ends up as a line in the on-screen log. Toolbar clicks select a
 * page of the panel, and a timer repeats the Pro Tools check that was first made at opening.
 */
#include "app/mainwindow.h"

#include "platform/framework/gui/Callback.h"

namespace mainwindow {

using framework::Ref;
using framework::String;

mainwindow::mainwindow() {
    copyfilelist.clear();
    deletefilelist.clear();
    wantconfirmation = true;
    Layout();
    CreateControls();
}

mainwindow::~mainwindow() {
    copier.reset();
    copyfilelist.clear();
    deletefilelist.clear();
    prefsdb.reset();
    backuppath = String();
}

Ref<mainwindow> mainwindow::implicitinstance() {
    // A null result, whether from the lookup or from the cast, leads to a new window.
    if (auto open = std::dynamic_pointer_cast<mainwindow>(Find("mainwindow.mainwindow"))) return open;
    return framework::New<mainwindow>();
}

template <typename F>
void mainwindow::step(const char* name, F&& action) {
    try {
        action();
    } catch (const std::exception& caught) {
        ptlog(String("Failed to ") + name + ": " + caught.what());
    } catch (...) {
        // Reached by anything thrown that is not a std::exception; it carries no text, so only the
        // step's name can be logged.
        ptlog(String("Failed to ") + name);
    }
}

// Each step runs even when an earlier one failed, so that a failing check cannot leave the settings
// unloaded and the window unable to save them at close.
void mainwindow::Event_Open() {
    step("check for a new version", [this] { checkversion(); });
    step("show the first page's button", [this] {
        std::static_pointer_cast<framework::gui::ToolButton>(MainToolbar1()->Item(0))->SetPushed(true);
    });
    step("set up the plugin list", [this] { setuppluginlist(); });
    step("check whether Pro Tools runs", [this] { checkptrun(); });
    step("open the settings database", [this] { initdatabase(); });
}

void mainwindow::Event_Close() {
    step("empty the file lists", [this] {
        copyfilelist.clear();
        deletefilelist.clear();
    });
    step("save the settings", [this] { savesettings(); });
}

void mainwindow::setuppluginlist() {
    auto list = pluginlist();
    const char* headings[] = {"Filepath", "Type", "Active", "Plugin", "Version"};
    for (int column = 0; column < 5; ++column) list->SetHeading(column, headings[column]);
    // Column 0, headed Filepath, is fixed at width zero, so the list shows only the other four
    // columns.
    list->SetColumnResizable(0, false);
    list->SetColumnWidth(0, 0);
    list->SetColumnMaxWidth(0, 0);
    list->SetColumnWidths("0,12%,8%,50%,30%");
}

void mainwindow::ptlog(const String& line) {
    auto log = oslabel();
    log->AddRow({line});
    log->SetListIndex(log->LastIndex());
}

void mainwindow::emptyfilelist() { deletefilelist.clear(); }

void mainwindow::MainToolbar1_Action(MainToolbar&, ToolItem& item) {
    const char* pages[] = {"TrashPrefs", "BackupRestore", "Plugins"};
    // The position in pages is also the panel's value: an item named Plugins gives 2. An unknown
    // name changes nothing.
    for (int page = 0; page < 3; ++page) {
        if (item.Name == String(pages[page])) {
            corvanepages()->SetValue(page);
            return;
        }
    }
}

void mainwindow::backupfolderpath_Open(dtPath& sender) { sender.SetStyle(dtPath::StylePopUp); }

void mainwindow::checkpttimer_Action(Timer&) { checkptrun(); }

}  // namespace mainwindow
