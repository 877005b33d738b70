/*
 * Drives the program's main window through whole starts and closes and checks what the user would
 * see, the log lines and the settings file left on disk. The fixture keeps the application and one
 * window at a time. A test starts the window, changes controls or fields, closes it, and then
 * reads the file with the sqlite3 command-line tool or starts again to see what came back. A
 * second fixture adds a recording opener and a message box hook for the buttons that open folders
 * and pages. Replacement addresses and folder roots have to be set before the window starts or the
 * button is pressed that uses them. The tests write below HOME, and the first-start test needs a
 * home that has no Library folder yet.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/WebAddresses.h"
#include "app/mainwindow.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/SQLiteDatabase.h"
#include "platform/framework/SpecialFolder.h"
#include "platform/framework/gui/MsgBox.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/harness/LoopbackServer.h"
#include "tests/harness/NamedProgram.h"

// Handed to posix_spawnp below, so the child runs with this process's environment. POSIX leaves
// the declaration to the program.
extern char** environ;

using framework::String;
using namespace framework::gui;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using MainWindow = mainwindow::mainwindow;

namespace {

// HOME must be set, because a std::string cannot be built from a null pointer. It is read again at
// each call.
std::string home() { return std::getenv("HOME"); }
std::string databaseFile() { return home() + "/Library/Application Support/Corvane/Corvane.sqlite"; }
std::string defaultBackupFolder() { return home() + "/Documents/Corvane"; }

// The application and its menu bar, in which main windows open and close one after the other, as
// when the program is started again.
class Program : public testing::Test {
protected:
    // The menu bar is in place before a test can open a window.
    void SetUp() override { app.SetMenuBar(MainMenuBar::MainMenuBar::implicitinstance()); }
    // The window goes first, then the application lets go of the menu bar, and only then is the
    // menu bar's shared instance released. The reset also covers a test that stopped at a failed
    // ASSERT with its window still open; after quit() it does nothing.
    void TearDown() override {
        window.reset();
        app.SetMenuBar(nullptr);
        MainMenuBar::MainMenuBar::releaseimplicitinstance();
    }

    // Treat the returned reference as ending with quit(), which lets the window go; a test that
    // starts again takes a new one.
    MainWindow& start() {
        window = MainWindow::implicitinstance();
        window->Show();
        return *window;
    }
    // Closes the window as quitting does, and lets the window object go.
    void quit() {
        // Closing comes before the reset because the closing window saves the settings. A test
        // that wants to read the log after the save calls Close() and window.reset() itself
        // instead.
        window->Close();
        window.reset();
    }

    // Reads the first column of the window's list from the top row down, so lines come in the
    // order they stand on screen. It needs a window, so it cannot be called after quit().
    std::vector<std::string> log() const {
        std::vector<std::string> lines;
        auto list = window->oslabel();
        for (int row = 0; row < list->RowCount(); ++row) lines.push_back(list->Cell(row, 0).ToUTF8());
        return lines;
    }
    // Matches a whole line, not a part of one.
    bool logged(const std::string& line) const {
        auto lines = log();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Walks the controls in the window's own order, so the result does not depend on the order in
    // which boxes were ticked. Controls that are not check boxes fail the cast and are passed
    // over.
    std::vector<std::string> tickedCaptions() const {
        std::vector<std::string> ticked;
        for (std::size_t i = 0; i < window->ControlCount(); ++i)
            if (auto box = std::dynamic_pointer_cast<CheckBox>(window->ControlAt(i)); box && box->Value())
                ticked.push_back(box->Caption().ToUTF8());
        return ticked;
    }

    // Declared before the window, so it is destroyed after it.
    App app;
    framework::Ref<MainWindow> window;
};

// What the sqlite3 command-line tool prints for the query on the settings file.
std::string sqlite3(const std::string& query) {
    // Runs the tool with its standard output on a pipe, reads to the end and then collects the
    // child. If the pipe or the start fails, the returned text is a short message that matches no
    // expected output, so the calling test fails with the cause in view. Standard error is not
    // captured.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "no pipe";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's actions run in the order they are added: the pipe's write end becomes its
    // standard output, then it closes the read end, which only the parent uses.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string program = "sqlite3", file = databaseFile();
    // The argument list takes pointers to writable characters and ends with a null. The strings it
    // points into must live until the spawn call returns.
    char* arguments[] = {program.data(), file.data(), const_cast<char*>(query.c_str()), nullptr};
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its own write end before reading. While it stayed open, read() would
    // never report the end of the output.
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    // Ends at 0, the end of the output, or at -1, an error. Output longer than the buffer is
    // gathered over several reads.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, std::size_t(n));
    close(pipeEnds[0]);
    // Without a child there is nothing to wait for, and both pipe ends are closed by now.
    if (spawned != 0) return "sqlite3 did not start";
    int status = 0;
    // Waiting comes after reading: a child blocked on a full pipe would never exit if the parent
    // waited first.
    waitpid(pid, &status, 0);
    return output;
}

TEST_F(Program, FirstStartCreatesTheSettingsFileAndShowsTheDefaults) {
    // The whole test rests on an untouched home, so it stops here if an earlier run left a Library
    // folder.
    ASSERT_FALSE(fs::exists(home() + "/Library"));
    MainWindow& w = start();
    EXPECT_TRUE(fs::is_directory(home() + "/Library/Application Support/Corvane"));
    EXPECT_TRUE(fs::is_regular_file(databaseFile()));
    auto lines = log();
    auto created = std::find(lines.begin(), lines.end(),
                             "Corvane main preferences folder doesn't exist. Creating ~/Library/Application Data/Corvane...");
    ASSERT_NE(created, lines.end());
    // Makes sure there is a following line before created[1] is read.
    ASSERT_NE(created + 1, lines.end());
    EXPECT_EQ(created[1], "Opened/created Corvane database");
    EXPECT_TRUE(tickedCaptions().empty());
    EXPECT_EQ(w.backuppath.ToUTF8(), defaultBackupFolder());
    EXPECT_EQ(w.backupfolderpath()->Path().ToUTF8(), defaultBackupFolder());
    // The tool prints the table names in padded columns, which explains the two spaces between
    // them and the one at the end.
    EXPECT_EQ(sqlite3(".tables"), "backuppath  selection \n");
}

TEST_F(Program, TicksAndAChosenBackupFolderComeBackAtTheNextStart) {
    // The name carries a space, double quotes, an apostrophe, an accent and Japanese characters.
    // The apostrophe would end an SQL string literal if the path were pasted into a statement as
    // it is.
    const std::string chosen = home() + "/Sauvegardes \"PT\" l'été 日本";
    fs::create_directories(chosen);
    {
        MainWindow& w = start();
        w.deletecataloguescheck10()->SetValue(true);
        w.backupeuconusersets()->SetValue(true);
        w.deletevolumescheck()->SetState(2);  // mixed reads as not ticked
        w.backuppath = chosen;
        quit();
    }
    EXPECT_EQ(sqlite3("SELECT Path FROM backuppath;"), chosen + "\n");
    EXPECT_EQ(sqlite3("SELECT Name FROM selection WHERE State = 'true' ORDER BY Name;"),
              "Eucon User Sets (keymaps)\nTrash Catalogues (pre 11)\n");
    // Each check box has a row whether ticked or not: 2 rows are true and 40 false, 42 in all. The
    // mixed box is among the 40.
    EXPECT_EQ(sqlite3("SELECT count(*) FROM selection WHERE State = 'false';"), "40\n");

    MainWindow& w = start();
    std::vector<std::string> ticked = tickedCaptions();
    // The order is that of the controls in the window, while the query above sorted the same two
    // names alphabetically.
    EXPECT_EQ(ticked, (std::vector<std::string>{"Trash Catalogues (pre 11)", "Eucon User Sets (keymaps)"}));
    EXPECT_FALSE(w.deletevolumescheck()->Value());
    EXPECT_EQ(w.backuppath.ToUTF8(), chosen);
    EXPECT_EQ(w.backupfolderpath()->Path().ToUTF8(), chosen);
    EXPECT_TRUE(logged("Loaded non-default backup folder location: " + chosen));
    EXPECT_TRUE(logged("Non-default backup folder location exists"));
    quit();

    // A chosen folder removed in the meantime is still loaded and shown.
    fs::remove(chosen);
    start();
    EXPECT_EQ(window->backupfolderpath()->Path().ToUTF8(), chosen);
    EXPECT_TRUE(logged("Non-default backup folder location doesn't exist"));
}

TEST_F(Program, TheDefaultBackupFolderIsNeverStored) {
    start();
    quit();
    EXPECT_EQ(sqlite3("SELECT count(*) FROM backuppath;"), "0\n");
    // Letter case makes another folder here.
    const std::string otherCase = home() + "/documents/corvane";
    // Differs from the default folder in letter case alone, so a comparison that ignored case
    // would take it for the default and store nothing.
    start().backuppath = otherCase;
    quit();
    EXPECT_EQ(sqlite3("SELECT Path FROM backuppath;"), otherCase + "\n");
}

TEST_F(Program, ASettingsFileThatIsNoDatabaseIsReportedAndLeftAloneAtClose) {
    fs::create_directories(fs::path(databaseFile()).parent_path());
    const std::string garbage(4096, 'x');
    // The temporary stream is closed at the end of this statement, so all 4096 bytes are on disk
    // before the window opens the file.
    std::ofstream(databaseFile(), std::ios::binary) << garbage;
    MainWindow& w = start();
    EXPECT_TRUE(logged("Failed to open/create Corvane database"));
    EXPECT_FALSE(logged("Opened/created Corvane database"));
    EXPECT_EQ(w.backupfolderpath()->Path().ToUTF8(), defaultBackupFolder());
    w.deletewavescachecheck()->SetValue(true);
    // Closes without quit(), since the log must still be readable after the close.
    window->Close();
    // rfind with position 0 can only match at the start of the line, so this is a test for a
    // prefix. No line may begin with it, even though a box was ticked after the file failed to
    // open.
    for (const std::string& line : log()) EXPECT_EQ(line.rfind("Failed to save", 0), std::string::npos) << line;
    window.reset();
    std::ifstream in(databaseFile(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

TEST_F(Program, TheResetRecreatesAnEmptyFileAndKeepsTheTicksOnScreen) {
    {
        MainWindow& w = start();
        w.scanaaxplugins()->SetValue(true);
        w.backuppath = home() + "/Elsewhere";
        quit();
    }
    MainWindow& w = start();
    // These two checks show that the tick and the folder were loaded from the file, so the zeros
    // after the reset mean that rows were removed.
    ASSERT_TRUE(w.scanaaxplugins()->Value());
    ASSERT_EQ(sqlite3("SELECT count(*) FROM backuppath;"), "1\n");
    w.PushButton1()->Push();
    EXPECT_EQ(sqlite3("SELECT count(*) FROM selection; SELECT count(*) FROM backuppath;"), "0\n0\n");
    EXPECT_EQ(w.backuppath.ToUTF8(), defaultBackupFolder());
    EXPECT_EQ(w.backupfolderpath()->Path().ToUTF8(), defaultBackupFolder());
    EXPECT_TRUE(w.scanaaxplugins()->Value());
    quit();
    // The reset left the tick on screen, so closing stores it again, while the folder is back at
    // the default and gets no row.
    EXPECT_EQ(sqlite3("SELECT Name FROM selection WHERE State = 'true';"), "Scan AAX plugins\n");
    EXPECT_EQ(sqlite3("SELECT count(*) FROM backuppath;"), "0\n");
}

TEST_F(Program, AFailedSaveKeepsThePreviousSettingsWhole) {
    const std::string first = home() + "/First", second = home() + "/Second";
    {
        MainWindow& w = start();
        w.scanrtasplugins()->SetValue(true);
        w.backuppath = first;
        quit();
    }
    // Refuses the row of one check box, late in the save.
    sqlite3("CREATE TRIGGER refuse BEFORE INSERT ON selection WHEN NEW.Name = 'Scan AAX plugins' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // The trigger is part of the settings file, so it also acts on the connection this window
    // opens.
    MainWindow& w = start();
    w.backuppath = second;
    w.scanrtasplugins()->SetValue(false);
    // The save fails here. The window object is kept so that its log and database connection can
    // be looked at afterwards.
    w.Close();
    EXPECT_TRUE(logged("Failed to save the settings: RuntimeException: DB Error: refused"));
    EXPECT_FALSE(w.prefsdb->IsConnected());
    window.reset();
    // Both the folder and the tick were changed on screen, yet the file holds the values of the
    // first close. Rows written before the refused one must therefore be undone together with it.
    EXPECT_EQ(sqlite3("SELECT Path FROM backuppath;"), first + "\n");
    EXPECT_EQ(sqlite3("SELECT State FROM selection WHERE Name = 'Scan RTAS/TDM plugins';"), "true\n");
}

// Runs the event loop until the condition holds, or for at most the time given; answers the condition.
bool runLoopUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    // The loop runs in slices of up to 0.1 seconds, with the condition tested before each one. The
    // last test after the deadline counts a condition that came true during the final slice. A
    // slice that has begun is finished, so the call can last slightly longer than the limit.
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition() && std::chrono::steady_clock::now() < deadline) {
        objc::Id until = objc::send<objc::Id>(objc::lookUpClass("NSDate"), "dateWithTimeIntervalSinceNow:", 0.1);
        objc::send(objc::send<objc::Id>(objc::lookUpClass("NSRunLoop"), "currentRunLoop"), "runUntilDate:", until);
    }
    return condition();
}

// The watch lists every process at each tick: among a few hundred more it finds Pro Tools by its name.
// No other test starts a program of that name while this one runs (ctest's lock "pro-tools-process").
TEST_F(Program, TheStatusFollowsAProcessNamedProToolsAtEachTimerTick) {
    const String running = "Pro Tools is running, close it before performing any operations";
    const String notRunning = "Pro Tools is not running, safe to continue";
    // The crowd is there before the window starts, so the first look at the process list already
    // has to get through it.
    SleepingCrowd crowd(300);
    MainWindow& w = start();
    auto status = w.ptstatus();
    // Read without running the event loop, so the status must be set during the start itself and
    // not at the first timer tick.
    EXPECT_EQ(status->Text(), notRunning);
    EXPECT_EQ(status->TextColor(), framework::Color::RGB(0, 0, 0));

    NamedProgram proTools(home() + "/Applications/Pro Tools");
    // One timer period, and a little for a loaded machine.
    EXPECT_TRUE(runLoopUntil([&] { return status->Text() == running; }, 5000ms));
    // Checked right after the text is seen, so text and colour have to change in the same tick.
    EXPECT_EQ(status->TextColor(), framework::Color::RGB(0xFF, 0, 0));

    proTools.Stop();
    EXPECT_TRUE(runLoopUntil([&] { return status->Text() == notRunning; }, 5000ms));
    EXPECT_EQ(status->TextColor(), framework::Color::RGB(0, 0, 0));
}

// The answer is split at the equals signs. "v=1.7.0=beta" gives v, 1.7.0 and beta, of which the
// second is shown; "1.7.0" has a single field, so nothing follows the colon in the caption.
TEST_F(Program, TheLatestVersionIsTheAnswersSecondField) {
    struct Case {
        const char* answer;
        const char* caption;
    };
    const Case cases[] = {
        {"v=1.7.0", "Latest version available: 1.7.0"},
        {"v=1.7.0=beta", "Latest version available: 1.7.0"},
        {"1.7.0", "Latest version available: "},
    };
    for (const Case& c : cases) {
        testing_support::LoopbackServer server(testing_support::LoopbackServer::answering("200 OK", c.answer));
        // Set before the start because the version check runs while the window opens. The forum
        // address is passed back as it is.
        WebAddresses::SetForTesting(server.url(), WebAddresses::ForumPage());
        MainWindow& w = start();
        EXPECT_TRUE(w.versionlabel()->Visible()) << c.answer;
        EXPECT_EQ(w.versionlabel()->Caption().ToUTF8(), c.caption);
        EXPECT_EQ(server.firstRequest().rfind("GET /corvaneversion.txt HTTP/1.1\r\n", 0), 0u);
        quit();
    }
}

// Times its Open event, where the version check runs, apart from the building of the window.
class TimedWindow : public MainWindow {
public:
    // Stays 0 until the Open event has run, so a window that never opened would fail the lower
    // bound of the silent server.
    double openSeconds = 0;

protected:
    void Event_Open() override {
        auto begun = std::chrono::steady_clock::now();
        MainWindow::Event_Open();
        openSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    }
};

TEST_F(Program, AVersionCheckThatFailsIsSilentAndStartUpGoesOn) {
    // A server that never answers holds the Open event for the 5-second time-out; a closed port fails
    // at once. The upper bounds only show that neither waits for ever: opening a window under the
    // sanitizers on a loaded machine has taken over 15 seconds by itself.
    testing_support::LoopbackSocket silent(/*listening=*/true), closed(/*listening=*/false);
    struct Case {
        std::string address;
        double atLeast, below;
    };
    // The 4.9 leaves a little room below the 5-second time-out for clock rounding. The closed port
    // has no lower bound.
    const Case cases[] = {{silent.url(), 4.9, 60}, {closed.url(), 0, 60}};
    for (const Case& c : cases) {
        WebAddresses::SetForTesting(c.address, WebAddresses::ForumPage());
        // start() would give the plain shared window, so this one is built directly. Storing it in
        // the fixture's field lets log(), quit() and TearDown work on it as usual.
        auto timed = framework::New<TimedWindow>();
        window = timed;
        timed->Show();
        EXPECT_GE(timed->openSeconds, c.atLeast) << c.address;
        EXPECT_LT(timed->openSeconds, c.below) << c.address;
        EXPECT_FALSE(timed->versionlabel()->Visible());
        EXPECT_TRUE(logged("Opened/created Corvane database"));
        for (const std::string& line : log()) EXPECT_EQ(line.find("version"), std::string::npos) << line;
        quit();
    }
}

// A recording "xdg-open" first on the search path, and message boxes answered and kept.
class Desktop : public Program {
protected:
    void SetUp() override {
        Program::SetUp();
        std::string bin = home() + "/bin";
        fs::create_directories(bin);
        // The script writes one argument per line to a temporary file and then renames it, so that
        // opened() finds either no file or a complete one.
        std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$HOME/opened.tmp\"\n"
                                            "mv \"$HOME/opened.tmp\" \"$HOME/opened\"\n";
        // A newly written file has no execute permission, and the search path lookup needs it.
        chmod((bin + "/xdg-open").c_str(), 0755);
        setenv("PATH", (bin + ":" + std::getenv("PATH")).c_str(), 1);
        // Each box is kept as message, buttons and title with bars between. The hook captures this
        // fixture, so TearDown has to take it out before the fixture is destroyed.
        SetMsgBoxHookForTesting([this](const String& message, int buttons, const String& title) {
            boxes.push_back(message.ToUTF8() + "|" + std::to_string(buttons) + "|" + title.ToUTF8());
            return 1;
        });
    }
    void TearDown() override {
        SetMsgBoxHookForTesting(nullptr);
        Program::TearDown();
    }

    // What the opener was given, once it has run; empty when it has not run within a few seconds.
    static std::string opened(std::chrono::milliseconds wait = 5000ms) {
        // The opener runs as a process of its own, so its file is polled for every 50 ms and
        // returned as soon as it exists. A short wait serves to show that nothing was opened.
        for (auto deadline = std::chrono::steady_clock::now() + wait; std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(50ms)) {
            std::ifstream file(home() + "/opened");
            if (file) {
                std::stringstream text;
                text << file.rdbuf();
                return text.str();
            }
        }
        return "";
    }

    std::vector<std::string> boxes;
};

TEST_F(Desktop, AMissingFolderIsReportedInTheLogAndAMessageBox) {
    const std::string computer = home() + "/computer";
    framework::SpecialFolder::SetRootsForTesting("", String(computer), "");
    MainWindow& w = start();
    // The plug-ins folder exists but its "(Unused)" neighbour does not, so the first button must
    // not make do with a similar folder.
    fs::create_directories(computer + "/Library/Application Support/Avid/Audio/Plug-Ins");
    w.backuppath = home() + "/Removed";
    struct Case {
        std::function<void()> press;
        std::string failure;
    };
    const Case cases[] = {
        {[&] { w.openunusedaaxfolderbutton()->Push(); }, "Failed to find/open AAX unused plugins folder"},
        {[&] { w.openunusedrtasfolderbutton()->Push(); }, "Failed to find/open RTAS/TDM unused plugins folder"},
        {[&] { w.openrtasfolderbutton()->Push(); }, "Failed to find/open RTAS/TDM plugins folder"},
        {[&] { w.openlogfolderpt7button()->Push(); }, "Failed to find/open PT8-10 logs folder"},
        {[&] { w.openbackupfolderbutton()->Push(); }, "Failed to find/open Corvane backup folder " + home() + "/Removed"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        c.press();
        EXPECT_EQ(log().back(), c.failure);
        // One press gives exactly one box, with button value 0 and no title.
        EXPECT_EQ(boxes, std::vector<std::string>{c.failure + "|0|"});
    }
    // One short wait covers all five presses, since the recording would remain whichever of them
    // had started the opener.
    EXPECT_EQ(opened(500ms), "");
}

TEST_F(Desktop, AFoundFolderIsLoggedOnceAndOpenedWithoutAMessageBox) {
    const std::string computer = home() + "/computer";
    framework::SpecialFolder::SetRootsForTesting("", String(computer), "");
    MainWindow& w = start();
    struct Case {
        std::function<void()> press;
        std::string folder, found;
    };
    const Case cases[] = {
        {[&] { w.openunusedaaxfolderbutton()->Push(); }, computer + "/Library/Application Support/Avid/Audio/Plug-Ins (Unused)",
         "Found AAX unused plugins folder"},
        {[&] { w.openlogfolderpt11button()->Push(); }, home() + "/Library/Logs/Avid", "Found PT11+ logs folder"},
        {[&] { w.openbackupfolderbutton()->Push(); }, defaultBackupFolder(),
         "Found Corvane backup folder " + defaultBackupFolder()},
    };
    for (const Case& c : cases) {
        fs::create_directories(c.folder);
        // Removes the previous case's recording; otherwise opened() would return it at once.
        fs::remove(home() + "/opened");
        std::size_t rows = log().size();
        c.press();
        EXPECT_EQ(opened(), c.folder + "\n");
        // Exactly one line is added for each press.
        ASSERT_EQ(log().size(), rows + 1);
        EXPECT_EQ(log().back(), c.found);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Desktop, TheVersionButtonOpensTheForumPage) {
    WebAddresses::SetForTesting(WebAddresses::VersionFile(), "http://127.0.0.1:9/showthread.php?t=42");
    // The recording opener takes the address, so no browser is started. The script prints each
    // argument on its own line, so a single line shows that the address arrived whole, query
    // included.
    start().versionlabel()->Push();
    EXPECT_EQ(opened(), "http://127.0.0.1:9/showthread.php?t=42\n");
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
