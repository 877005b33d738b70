// Corvane driven as a person drives it: real clicks and key presses through the X server.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/MainMenuBar.h"
#include "app/Pictures.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/SQLiteDatabase.h"
#include "platform/framework/SpecialFolder.h"
#include "platform/framework/gui/Application.h"
#include "platform/framework/gui/Timer.h"
#include "platform/objc/Send.h"
#include "tests/harness/RealInput.h"
#include "tests/harness/StartedWindow.h"
#include "tests/harness/TestFiles.h"
#include "tests/wrappers/cocoa/windows/WindowTesting.h"

using framework::String;
using namespace framework::gui;
using namespace realinput;
namespace fs = std::filesystem;

namespace {

const std::string kTitle = "^Corvane V";

// The texts of the ticked check boxes that the settings file of a home holds.
std::vector<std::string> savedTicks(const std::string& home, const char* state = "true") {
    auto database = framework::New<framework::SQLiteDatabase>();
    database->DatabaseFile =
        framework::New<framework::FolderItem>(home + "/Library/Application Support/Corvane/Corvane.sqlite");
    std::vector<std::string> names;
    if (!database->Connect()) return {"no settings file"};
    for (auto rows = database->SQLSelect(String("SELECT Name FROM selection WHERE State = '") + state + "'");
         rows && !rows->IsEOF(); rows->MoveNext())
        names.push_back(rows->Field("Name")->StringValue().ToUTF8());
    database->Close();
    return names;
}

// How many pixels of each area show the pushed toolbar button's highlight.
std::vector<int> highlighted(const std::string& xwindow, const std::vector<Rect>& areas) {
    std::vector<int> counts;
    for (const Rect& area : areas) {
        std::string rgb = Pixels(xwindow, area);
        int count = 0;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
            count += std::abs(uint8_t(rgb[i]) - 0x9c) + std::abs(uint8_t(rgb[i + 1]) - 0xb8) +
                         std::abs(uint8_t(rgb[i + 2]) - 0xdc) <= 6;
        counts.push_back(count);
    }
    return counts;
}

// The one area whose count is large, or -1 when none or several are.
int pushedArea(const std::vector<int>& counts) {
    int found = -1;
    for (int i = 0; i < int(counts.size()); ++i)
        if (counts[i] > 200) found = found == -1 ? i : -2;
    return found < 0 ? -1 : found;
}

// The areas of the toolbar's buttons in the window's X coordinates.
std::vector<Rect> toolbarButtons(mainwindow::mainwindow& window) {
    auto toolbar = window.MainToolbar1();
    std::vector<Rect> buttons;
    for (int i = 0; i < toolbar->Count(); ++i)
        buttons.push_back(AreaOf(objc::send<objc::Id>(toolbar->Item(i)->Handle(), "_backView")));
    return buttons;
}

Steps clickOn(const std::string& xwindow, const Rect& button) {
    return Click(xwindow, {button.origin.x + button.size.width / 2, button.origin.y + 20});
}

std::string log(const testing_support::StartedWindow& started) {
    std::string all;
    for (const auto& line : started.logLines()) all += line + "\n";
    return all;
}

}  // namespace

// One start of the window on a home without Documents or Library: the toolbar is clicked through the
// pages, "Pro Tools Prefs (11+)" is ticked, backed up and restored, each by real clicks (and Return for
// the restore's two questions), then Ctrl+Q quits, saving the tick.
TEST(RealInput, AFreshHomeBacksUpAndRestoresByClicksTheToolbarFollowsAndCtrlQQuitsSavingTheTick) {
    const std::string home = testfiles::home();
    ASSERT_FALSE(fs::exists(home + "/Documents"));
    ASSERT_FALSE(fs::exists(home + "/Library"));
    // The computer's folders stay out of the machine: a computer has its shared Application Support.
    fs::create_directories(home + "/machine/Library/Application Support");
    framework::SpecialFolder::SetRootsForTesting("", home + "/machine", home + "/users");

    testing_support::StartedWindow started;
    auto& window = *started.window;
    const std::string xwindow = XWindowNamed(kTitle);
    ASSERT_FALSE(xwindow.empty());
    auto toolbar = window.MainToolbar1();
    const std::vector<Rect> buttons = toolbarButtons(window);

    // The highlight follows the page, on the screen as in the buttons' state.
    DispatchUntil([] { return false; }, 0.5);
    EXPECT_EQ(pushedArea(highlighted(xwindow, buttons)), 0);
    for (int page : {1, 2, 0, 1}) {
        Xdotool(clickOn(xwindow, buttons[page]));
        ASSERT_TRUE(DispatchUntil([&] { return window.corvanepages()->Value() == page; }, 30)) << page;
        DispatchUntil([] { return false; }, 0.3);
        auto counts = highlighted(xwindow, buttons);
        EXPECT_EQ(pushedArea(counts), page) << counts[0] << " " << counts[1] << " " << counts[2];
        for (int i = 0; i < toolbar->Count(); ++i)
            EXPECT_EQ(std::static_pointer_cast<ToolButton>(toolbar->Item(i))->Pushed(), i == page);
    }

    // What Pro Tools left in the user's preferences.
    const std::string prefs = home + "/Library/Preferences/Avid/Pro Tools/Pro Tools Prefs";
    const std::string backup = home + "/Documents/Corvane/Library/Preferences/Avid/Pro Tools/Pro Tools Prefs";
    std::string bytes;
    for (int i = 0; i < 70000; ++i) bytes += char((i * 7919) >> 3);
    testfiles::write(prefs, bytes);

    Xdotool(Click(xwindow, CentreOf(window.backupcorvanecheck11()->Handle())));
    ASSERT_TRUE(DispatchUntil([&] { return window.backupcorvanecheck11()->Value(); }, 30));
    auto copied = [&](const std::string& path) {
        return window.copyprogresstimer()->Mode() == 0 && testfiles::read(path) == bytes;
    };
    Xdotool(Click(xwindow, CentreOf(window.backupselected()->Handle())));
    ASSERT_TRUE(DispatchUntil([&] { return copied(backup); }, 60)) << log(started);

    fs::remove_all(home + "/Library/Preferences/Avid");
    {
        AlertAnswerer person;
        Xdotool(Click(xwindow, CentreOf(window.restoreselected()->Handle())));
        ASSERT_TRUE(DispatchUntil([&] { return copied(prefs); }, 60)) << log(started);
        EXPECT_EQ(person.Answered(), 2);
    }

    auto lines = started.logLines();
    const std::string sub = "Corvane sub backup folder doesn't exist. Creating ";
    std::vector<std::string> expected{
        "Corvane main backup folder doesn't exist. Creating /Corvane...",
        sub + "/Corvane/Library...",
        sub + "/Shared...",
        "Copying: " + prefs + " to: " + backup,
        "Creating /Library/Application Support/Avid...",
        "Creating ~/Library/Preferences/Avid...",
        "Creating ~/Library/Preferences/Avid/Pro Tools...",
        "Copying: " + backup + " to: " + prefs,
    };
    auto next = lines.begin();
    for (const auto& line : expected) {
        next = std::find(next, lines.end(), line);
        ASSERT_NE(next, lines.end()) << "missing or out of order: " << line << "\n" << log(started);
    }
    for (const auto& line : lines) EXPECT_EQ(line.find("Fail"), std::string::npos) << line;
    for (const auto& line : lines) EXPECT_NE(line.rfind("Error", 0), 0u) << line;

    // Ctrl+Q with the focus on the window after a click on its title bar: the event loop ends through
    // the window's Close event, which saves the ticks.
    bool gaveUp = false;
    Timer watchdog;
    watchdog.Action = [&](Timer&) {
        gaveUp = true;
        started.app.Quit();
    };
    watchdog.SetPeriod(60000);
    watchdog.SetMode(1);
    std::unique_ptr<Process> person;
    Timer keys;
    keys.Action = [&](Timer&) {
        person = std::make_unique<Process>(Steps{"xdotool"} + Click(xwindow, {300, 8}) + Steps{"sleep", "0.3"} +
                                           Chord({"ctrl", "q"}));
    };
    keys.SetPeriod(100);
    keys.SetMode(1);
    started.app.Run();
    watchdog.SetMode(0);
    EXPECT_FALSE(gaveUp);
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(savedTicks(home), std::vector<std::string>{"Pro Tools Prefs (11+)"});
    framework::SpecialFolder::SetRootsForTesting("", "", "");
}

// Choosing a page changes only which button has the highlight: every icon keeps the size it is drawn at at
// start (never its picture's full size, over its caption), and the buttons look as at start once its page
// is chosen again. The program's pictures keep their own size.
TEST(RealInput, TheToolbarButtonsKeepOneIconSizeWhicheverPageIsChosen) {
    testing_support::StartedWindow started;
    auto& window = *started.window;
    const std::string xwindow = XWindowNamed(kTitle);
    ASSERT_FALSE(xwindow.empty());
    const std::vector<Rect> buttons = toolbarButtons(window);
    // The row of buttons, and the rows of their captions below the icons.
    const Rect row{buttons.front().origin,
                   {buttons.back().origin.x + buttons.back().size.width - buttons.front().origin.x,
                    buttons.front().size.height}};
    const Rect captions{{row.origin.x, row.origin.y + row.size.height - 16}, {row.size.width, 16}};
    DispatchUntil([] { return false; }, 0.5);
    const std::string atStart = Pixels(xwindow, row), captionsAtStart = Pixels(xwindow, captions);
    ASSERT_EQ(pushedArea(highlighted(xwindow, buttons)), 0);
    for (int page : {1, 2, 0}) {
        // The pointer leaves the toolbar after the click, as it was at start.
        Xdotool(clickOn(xwindow, buttons[page]) + Steps{"mousemove", "--window", xwindow, "600", "8"});
        ASSERT_TRUE(DispatchUntil([&] { return window.corvanepages()->Value() == page; }, 30)) << page;
        DispatchUntil([] { return false; }, 0.3);
        EXPECT_TRUE(Pixels(xwindow, captions) == captionsAtStart) << "the captions after choosing page " << page;
    }
    EXPECT_TRUE(Pixels(xwindow, row) == atStart) << "the buttons after choosing the first page again";
    for (const auto& picture : {recycle_bin_64(), folders_64(), music_note_64()}) EXPECT_EQ(picture->Width(), 64);
}

// A press on the backup folder's pop-up, a pause and a release on the shown path's parent take that
// folder as the backup folder; the window closed as quitting closes it and opened again keeps it.
TEST(RealInput, PickingAFolderOfTheBackupPathTakesItAndTheNextStartKeepsIt) {
    // Menu tracking ignores SIGTERM.
    window_testing::KillAfter limit(std::chrono::seconds(120));
    const std::string parent = testfiles::home() + "/Documents";
    testing_support::StartedWindow started;
    const std::string xwindow = XWindowNamed(kTitle);
    ASSERT_FALSE(xwindow.empty());
    Xdotool(clickOn(xwindow, toolbarButtons(*started.window)[1]));
    ASSERT_TRUE(DispatchUntil([&] { return started.window->corvanepages()->Value() == 1; }, 30));
    auto path = started.window->backupfolderpath();
    ASSERT_EQ(path->Components().at(1).ToUTF8(), parent);

    // Once the held press shows the menu, the pointer moves onto the parent's item and lets go there.
    objc::Id menuView = objc::send<objc::Id>(objc::send<objc::Id>(path->Handle(), "menu"), "menuRepresentation");
    std::unique_ptr<Process> release;
    Timer watch;
    watch.Action = [&](Timer&) {
        if (release || !objc::send<objc::BOOL>(objc::send<objc::Id>(menuView, "window"), "isVisible")) return;
        Point at = ScreenCentreOf(menuView, objc::send<Rect>(menuView, "rectOfItemAtIndex:", objc::NSInteger{1}));
        release = std::make_unique<Process>(Steps{"xdotool", "mousemove", std::to_string(int(at.x)),
                                                  std::to_string(int(at.y)), "sleep", "0.3", "mouseup", "1"});
    };
    watch.SetPeriod(200);
    watch.SetMode(2);
    Point centre = CentreOf(path->Handle());
    Xdotool({"mousemove", "--window", xwindow, std::to_string(int(centre.x)), std::to_string(int(centre.y)),
             "mousedown", "1"});
    ASSERT_TRUE(DispatchUntil([&] { return started.window->backuppath.ToUTF8() == parent; }, 30)) << log(started);
    watch.SetMode(0);
    EXPECT_EQ(path->Path().ToUTF8(), parent);
    EXPECT_EQ(started.logLines("Set Corvane backup folder: "),
              std::vector<std::string>{"Set Corvane backup folder: " + parent});

    path.reset();
    started.window->Close();
    started.window.reset();
    started.window = mainwindow::mainwindow::implicitinstance();
    started.window->Show();
    EXPECT_EQ(started.window->backuppath.ToUTF8(), parent);
    EXPECT_EQ(started.window->backupfolderpath()->Path().ToUTF8(), parent);
    EXPECT_EQ(started.logLines("Loaded non-default backup folder location: "),
              std::vector<std::string>{"Loaded non-default backup folder location: " + parent});
}
