/*
 * Tests the application's main window, its log list, its button pictures and its menu bar against
 * a live native view tree. Most tests build a Started fixture and then read the window twice over:
 * through the framework's own properties, and through Objective-C messages to the native views
 * behind them, so the two layers cannot drift apart unnoticed. Toolbar and menu presses go through
 * the native target and action rather than a direct handler call. The tests that take the shared
 * menu bar themselves release it at their end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/Pictures.h"
#include "app/mainwindow.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/gui/Native.h"
#include "platform/framework/gui/Timer.h"
#include "platform/objc/Send.h"
#include "tests/harness/StartedWindow.h"

using framework::String;
using namespace framework::gui;

namespace {

// Position matters as much as spelling: entry i is compared with ControlAt(i). A control added in
// the middle of the window needs its name at the same place here, or every later entry fails.
// Timers take a slot too, such as checkpttimer at index 4, although they have no rectangle.
const char* const kCreationOrder[] = {
    "GroupBox1",
    "oslabel",
    "copyrightlabel",
    "ptstatus",
    "checkpttimer",
    "copyprogresstimer",
    "versionlabel",
    "openbackupfolderbutton",
    "openaaxfolderbutton",
    "openunusedaaxfolderbutton",
    "openunusedrtasfolderbutton",
    "openrtasfolderbutton",
    "openlogfolderpt7button",
    "openlogfolderpt11button",
    "MainToolbar1",
    "corvanepages",
    "uncheckalltrash",
    "checkalltrash",
    "deletewavescachecheck",
    "deletewavescachebutton",
    "deletecoreaudiopt7check",
    "deletecoreaudiopt7button",
    "deleteallapplemidicheck",
    "deleteallapplemidibutton",
    "deleteappleaudiomidicheck",
    "deleteappleaudiomidibutton",
    "deleteworkspacecheck",
    "deleteworkspacebutton",
    "deletevolumescheck",
    "deletevolumesbutton",
    "deletedatabasescheck",
    "deletedatabasesbutton",
    "deleteavidplistcheck",
    "deleteavidplistbutton",
    "deletedigiplistcheck",
    "deletedigiplistbutton",
    "deleteaaeprefscheck",
    "deleteaaeprefsbutton",
    "deletedaeprefscheck",
    "deletedaeprefsbutton",
    "deletedigisetuposxcheck",
    "deletedigisetuposxbutton",
    "deletecorvanecheck11",
    "deletecorvanebutton11",
    "deletecorvanecheck7",
    "deletecorvanebutton7",
    "Label1",
    "deleteselected",
    "PushButton1",
    "restoreselected",
    "backupselected",
    "uncheckallbackup",
    "checkallbackup",
    "backuptemplates11",
    "backuptemplates10",
    "backuppluginsettings11",
    "backuppluginsettings10",
    "backuppluginmaps11",
    "backuppluginmaps10",
    "backupiosettings11",
    "backupiosettings10",
    "backupavidplistbutton",
    "backupdigiplistcheck",
    "backupaaeprefscheck",
    "backupdaeprefscheck",
    "backupdigisetuposxcheck",
    "backupcorvanecheck11",
    "backupcorvanecheck7",
    "Label2",
    "backupcatalogues10",
    "backupcatalogues11",
    "deletecataloguesbutton10",
    "deletecataloguescheck10",
    "deletecoreaudiopt11button",
    "deletecoreaudiopt11check",
    "copyprogresslabel",
    "copyprogressbar",
    "Label3",
    "pluginlist",
    "scanpluginsbutton",
    "scanrtasplugins",
    "scanaaxplugins",
    "activateselectedpluginsbutton",
    "deactivateselectedpluginsbutton",
    "deletelogfilespt8button",
    "deletelogfilespt11button",
    "deletelogfilespt8check",
    "deletelogfilespt11check",
    "backuptrackpresets11",
    "backuptrackpresets10",
    "backupfolderpath",
    "resetbackuppathbutton",
    "deleteeuconbutton",
    "deleteeuconcheck",
    "deleteavidprotoolscachebutton",
    "deleteavidprotoolscachecheck",
    "backupeuconusersets"
};

using Started = testing_support::StartedWindow;
using testing_support::UseBuiltBundle;

// Sends the item's target the fire: message with the item as sender, so the test runs the wiring
// between the native item and the framework. A missing target or a wrong action method shows up as
// a page that does not change.
void pressToolItem(ToolItem& item) {
    objc::send(objc::send<objc::Id>(item.Handle(), "target"), "fire:", item.Handle());
}

}  // namespace

TEST(MainWindow, HoldsTheNinetySevenControlsInCreationOrderWithUniqueCheckBoxCaptions) {
    Started started;
    auto& window = *started.window;
    // A fatal check, because the loop below runs to ControlCount() and indexes the array with it;
    // a window with more controls than names would read past the end.
    ASSERT_EQ(window.ControlCount(), std::size(kCreationOrder));
    std::set<std::string> captions;
    int boxes = 0;
    for (std::size_t i = 0; i < window.ControlCount(); ++i) {
        EXPECT_EQ(window.ControlAt(i)->Name, String(kCreationOrder[i])) << i;
        // Boxes are found by type, since names mislead: checkpttimer is a timer. The cast gives
        // null for other controls, which then have only their name checked.
        if (auto box = std::dynamic_pointer_cast<CheckBox>(window.ControlAt(i))) {
            ++boxes;
            // insert() reports false in its second member when the caption is already in the set,
            // so two boxes sharing a caption fail here, with the caption printed.
            EXPECT_TRUE(captions.insert(box->Caption().ToUTF8()).second) << box->Caption().ToUTF8();
            EXPECT_EQ(box->HelpTag(), box->Caption());
            EXPECT_EQ(box->State(), 0);
        }
    }
    EXPECT_EQ(boxes, 42);
    EXPECT_TRUE(captions.count("Trash Catalogues (pre 11)"));
    EXPECT_TRUE(captions.count("Trash Avid Pro Tools cache"));
}

TEST(MainWindow, PlacesASampleOfEachPageAsTheLayoutSays) {
    Started started;
    auto& window = *started.window;
    // One expected control: its rectangle in window coordinates, its page index, or -1 when it
    // lies outside the pages, and its native title.
    struct Sample {
        const char* name;
        int left, top, width, height, page;
        const char* caption;
    };
    const Sample samples[] = {
        {"GroupBox1", 16, 16, 693, 516, -1, ""},
        {"openrtasfolderbutton", 724, 16, 240, 20, -1, "RTAS/TDM plugins folder..."},
        {"corvanepages", 20, 20, 696, 516, -1, ""},
        {"deletecorvanebutton7", 34, 100, 280, 20, 0, "Pro Tools Preferences (pre 11)"},
        {"deletewavescachecheck", 324, 412, 20, 20, 0, "Trash Waves plugins cache"},
        {"deleteselected", 370, 464, 330, 56, 0, "Trash selected"},
        {"backupcatalogues11", 324, 196, 340, 20, 1, "Catalogues (contained in drive database!) (11+)"},
        {"backupfolderpath", 370, 425, 333, 22, 1, ""},
        {"restoreselected", 540, 464, 160, 56, 1, "Restore"},
        {"pluginlist", 34, 58, 668, 408, 2, ""},
        {"scanaaxplugins", 254, 474, 192, 20, 2, "Scan AAX plugins"},
    };
    for (const Sample& sample : samples) {
        // The cast yields null when the named control has no rectangle of its own, and the fatal
        // check stops the test before the pointer is used.
        auto control = std::dynamic_pointer_cast<RectControl>(window.ControlByName(sample.name));
        ASSERT_TRUE(control) << sample.name;
        EXPECT_EQ(control->Left(), sample.left) << sample.name;
        EXPECT_EQ(control->Top(), sample.top) << sample.name;
        EXPECT_EQ(control->Width(), sample.width) << sample.name;
        EXPECT_EQ(control->Height(), sample.height) << sample.name;
        EXPECT_EQ(control->PanelIndex(), sample.page) << sample.name;
        // The native frame is the same rectangle, relative to the page for a page control.
        Rect frame = native::frameOf(control->OuterView());
        // Controls on a page have a parent, and their native frame starts at the page's origin, 20
        // points in on both axes. deletecorvanebutton7, at 34, 100 in the window, must therefore
        // have a native origin of 14, 80. Controls without a parent keep their window position.
        int offset = control->Parent() ? 20 : 0;
        EXPECT_EQ(frame.origin.x, sample.left - offset) << sample.name;
        EXPECT_EQ(frame.origin.y, sample.top - offset) << sample.name;
        // The native view is asked for its title only when the table gives a caption, so a view
        // that may not answer that message is never sent it.
        if (*sample.caption) {
            String caption = objc::toString(objc::send<objc::Id>(control->Handle(), "title"));
            EXPECT_EQ(caption, String(sample.caption)) << sample.name;
        }
    }
    EXPECT_EQ(window.deleteselected()->HelpTag(), String("Move items selected on the left (checkboxes ticked) to Trash"));
    EXPECT_FALSE(window.versionlabel()->Visible());
    EXPECT_FALSE(window.activateselectedpluginsbutton()->Visible());
    EXPECT_FALSE(window.activateselectedpluginsbutton()->Enabled());
    EXPECT_EQ(window.checkpttimer()->Mode(), 2);
    EXPECT_EQ(window.checkpttimer()->Period(), 4000);
    EXPECT_EQ(window.copyprogresstimer()->Mode(), 0);
    EXPECT_EQ(window.backupfolderpath()->Style(), 2);   // its Open event ran
}

TEST(MainWindow, IsAFixedSizeWindowWithTheTitleAndTheFirstPageShown) {
    Started started;
    auto& window = *started.window;
    EXPECT_EQ(window.Title(), String("Corvane V1.6.12"));
    EXPECT_FALSE(window.Resizeable());
    // The content view is measured, not the window, so the height of the title bar stays out of
    // the expected size.
    Rect content = native::frameOf(window.ContentView());
    EXPECT_EQ(content.size.width, 976);
    EXPECT_EQ(content.size.height, 655);
    EXPECT_EQ(window.corvanepages()->Value(), 0);
    EXPECT_TRUE(window.MainToolbar1()->TrashPrefs->Pushed());
    // The plug-in list is set up by the Open event: a hidden path column and four headed ones.
    auto list = window.pluginlist();
    EXPECT_EQ(list->Heading(0), String("Filepath"));
    EXPECT_EQ(list->Heading(4), String("Version"));
    // Zero width hides the path column, and the resizing check below makes sure the user cannot
    // drag it open.
    EXPECT_EQ(list->ColumnWidth(0), 0);
    EXPECT_FALSE(list->ColumnResizable(0));
}

TEST(MainWindow, TheToolbarSwitchesPages) {
    Started started;
    auto toolbar = started.window->MainToolbar1();
    ASSERT_EQ(toolbar->Count(), 3);
    EXPECT_EQ(toolbar->Item(1)->Caption(), String("Backup / Restore"));
    // The pushed button follows the page shown.
    struct Case {
        framework::Ref<ToolButton> pressed;
        int page;
    };
    // The window opens on page 0, so the order 2, 1, 0 makes every press a real change. Starting
    // with TrashPrefs would pass even if the press did nothing.
    for (const Case& c : {Case{toolbar->Plugins, 2}, Case{toolbar->BackupRestore, 1}, Case{toolbar->TrashPrefs, 0}}) {
        pressToolItem(*c.pressed);
        EXPECT_EQ(started.window->corvanepages()->Value(), c.page);
        // Button positions match page numbers, so after a press exactly the button at index c.page
        // may be pushed; the other two must have been released.
        for (int i = 0; i < toolbar->Count(); ++i)
            EXPECT_EQ(std::static_pointer_cast<ToolButton>(toolbar->Item(i))->Pushed(), i == c.page) << c.page;
    }
}

TEST(MainWindow, ASecondRequestReturnsTheSameWindow) {
    Started started;
    EXPECT_EQ(mainwindow::mainwindow::implicitinstance(), started.window);
}

TEST(MainWindow, PtlogAppendsAndSelectsEachLine) {
    Started started;
    auto& window = *started.window;
    auto log = window.oslabel();
    // Later checks count from this value instead of a fixed row. With 2 opening lines, for
    // example, the list ends with 5 rows, the blank line sits at row 3 and row 4 is selected.
    int opening = log->RowCount();   // the lines of the Open event
    // The middle line is blank on purpose: it must still get a row of its own rather than be
    // skipped.
    for (const char* line : {"Success", "", "Attempting to delete: /tmp/x"}) window.ptlog(line);
    EXPECT_EQ(log->RowCount(), opening + 3);
    EXPECT_EQ(log->Cell(opening + 1, 0), String(""));
    EXPECT_EQ(log->ListIndex(), opening + 2);
}

TEST(MainWindow, ALogLineNamingAFileThatIsNoUTF8IsKeptByteForByteAndDrawnReadably) {
    Started started;
    auto& window = *started.window;
    auto log = window.oslabel();
    // Byte E9 opens a three-byte UTF-8 sequence, but what follows it here is a plain letter or a
    // dot, so both occurrences are invalid. Neither "t" nor "." is a hex digit, which is what ends
    // each escape in the literal; a digit or a letter from a to f there would be absorbed into it.
    const std::string line = "Attempting to delete: /tmp/t\xE9t\xE9.dlog";
    window.ptlog(line);
    int row = log->RowCount() - 1;
    // The stored cell keeps the raw bytes, so the path in the log still matches the file on disk;
    // only the text handed to the native table is altered.
    EXPECT_EQ(log->Cell(row, 0).Bytes(), line);

    objc::Id table = log->Handle();
    objc::Id column = objc::send<objc::Id>(objc::send<objc::Id>(table, "tableColumns"), "objectAtIndex:", objc::NSUInteger{0});
    // Capturing starts before the cell is fetched and ends after drawing, so exception text
    // printed by either step is caught. It has to be ended by GetCapturedStderr() before the
    // checks.
    testing::internal::CaptureStderr();
    // Asks the data source for the cell the way the table does when it draws. The index and row
    // are given their exact Objective-C integer types because the message passes them on as typed.
    objc::Id shown = objc::send<objc::Id>(objc::send<objc::Id>(table, "dataSource"),
                                          "tableView:objectValueForTableColumn:row:", table, column, objc::NSInteger{row});
    // Draws at once instead of waiting for an event loop, which this test never runs.
    objc::send(table, "display");
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.find("Exception"), std::string::npos) << errors;
    // Each invalid byte becomes one replacement character, and the text around it survives.
    EXPECT_EQ(objc::toString(shown).ToUTF8(), "Attempting to delete: /tmp/t\uFFFDt\uFFFD.dlog");
}

// Builds a bundle under HOME that lacks one picture, then starts the window from it. HOME and
// CORVANE_SOURCE_DIR must both be set, since getenv gives null otherwise. copy_file throws if its
// target exists, so HOME must not already hold these pictures.
TEST(Pictures, AreReadOnceAndAMissingOneLeavesItsButtonWithItsCaptionAlone) {
    std::filesystem::path home = std::getenv("HOME");
    std::filesystem::path bundle = home / "Corvane.app" / "Contents";
    std::filesystem::create_directories(bundle / "MacOS");
    std::filesystem::create_directories(bundle / "Resources");
    std::filesystem::path resources = std::filesystem::path(std::getenv("CORVANE_SOURCE_DIR")) / "resources";
    for (const auto& entry : std::filesystem::directory_iterator(resources))
        if (entry.path().extension() == ".png" && entry.path().filename() != "folder_copy_to_48.png")
            std::filesystem::copy_file(entry.path(), bundle / "Resources" / entry.path().filename());
    // The fixture gets the path of an executable that is never created; the path serves to place
    // the window inside the bundle, beside the Resources folder filled above.
    Started started(bundle / "MacOS" / "Corvane");
    auto& window = started.window;
    EXPECT_FALSE(window->backupselected()->Icon());
    EXPECT_EQ(window->backupselected()->Caption(), String("Backup"));
    ASSERT_TRUE(window->restoreselected()->Icon());
    EXPECT_EQ(window->restoreselected()->Icon()->Width(), 48);
    // Compares references, not pixels: both calls must return the same picture object, which shows
    // that the second one did not load it again.
    EXPECT_EQ(recycle_bin_64(), recycle_bin_64());
    EXPECT_EQ(recycle_bin_64()->Width(), 64);
    EXPECT_EQ(folder_copy_to_48(), nullptr);
}

TEST(MainMenuBar, HasFileQuitOnTheCommandKeyAndTheEightEditItems) {
    auto bar = MainMenuBar::MainMenuBar::implicitinstance();
    EXPECT_EQ(MainMenuBar::MainMenuBar::implicitinstance(), bar);
    ASSERT_EQ(bar->Count(), 2);
    auto file = bar->Child("FileMenu");
    ASSERT_EQ(file->Count(), 1);
    auto quit = std::dynamic_pointer_cast<QuitMenuItem>(file->Item(0));
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->Title(), String("Quit"));
    EXPECT_EQ(quit->AccessKey(), String("Q"));
    // The key equivalent is lower case although AccessKey is "Q", because AppKit reads an
    // upper-case equivalent as including Shift.
    EXPECT_EQ(objc::toString(objc::send<objc::Id>(quit->Handle(), "keyEquivalent")), String("q"));
    // The command key, which GNUstep puts on Ctrl here.
    EXPECT_EQ(objc::send<objc::NSUInteger>(quit->Handle(), "keyEquivalentModifierMask"), objc::NSUInteger{1} << 20);

    auto edit = bar->Child("EditMenu");
    const char* names[] = {"EditUndo", "EditSeparator1", "EditCut", "EditCopy", "EditPaste", "EditClear",
                           "EditSeparator2", "EditSelectAll"};
    ASSERT_EQ(edit->Count(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(edit->Item(i)->Name, String(names[i]));
    EXPECT_TRUE(edit->Item(1)->IsSeparator());
    EXPECT_TRUE(objc::send<objc::BOOL>(edit->Item(1)->Handle(), "isSeparatorItem"));
    EXPECT_EQ(edit->Item(5)->Title(), String("Delete"));
    EXPECT_EQ(objc::toString(objc::send<objc::Id>(edit->Item(5)->Handle(), "keyEquivalent")), String(""));
    EXPECT_EQ(objc::toString(objc::send<objc::Id>(edit->Item(2)->Handle(), "keyEquivalent")), String("x"));
    // The local reference goes before the shared instance is released, so the bar does not carry
    // over into later tests.
    bar.reset();
    MainMenuBar::MainMenuBar::releaseimplicitinstance();
}

namespace {
// Records its Close event, so that a test sees Quit go through it.
class RecordingWindow : public mainwindow::mainwindow {
public:
    int closes = 0;

protected:
    void Event_Close() override {
        ++closes;
        mainwindow::Event_Close();
    }
};
}  // namespace

// Sets up the application, menu bar and window by hand instead of through Started, because the
// window has to be a RecordingWindow. Quit is pressed from a timer, since Run() blocks and the
// press must happen while the loop is running.
TEST(MainMenuBar, QuitEndsTheEventLoopThroughTheWindowsCloseEvent) {
    UseBuiltBundle();
    App app;
    app.SetMenuBar(MainMenuBar::MainMenuBar::implicitinstance());
    auto window = framework::New<RecordingWindow>();
    window->Show();
    EXPECT_EQ(window->FileQuit()->Title(), String("Quit"));
    Timer quit;
    quit.Action = [&](Timer&) {
        objc::Id item = window->FileQuit()->Handle();
        objc::send(objc::send<objc::Id>(item, "target"), "fire:", item);
    };
    quit.SetPeriod(100);
    // The timer is armed last, once its action is set and before Run() is entered. The action
    // captures the window by reference, which holds as the window lives until after Run() returns.
    quit.SetMode(1);
    app.Run();   // returns once Quit has left the loop
    // Exactly one close is expected: zero would mean Quit bypassed the window, and two that it was
    // closed again on the way out.
    EXPECT_EQ(window->closes, 1);
    EXPECT_FALSE(window->IsOpen());
    // The window goes first, then the application's hold on the menu bar, then the shared
    // instance, so all three are let go before App itself is destroyed at the end of the scope.
    window.reset();
    app.SetMenuBar(nullptr);
    MainMenuBar::MainMenuBar::releaseimplicitinstance();
}
