/*
 * Starts helper programs as child processes and uses them to send real mouse and key events to X
 * windows. The step lists that Click, ClickOnScreen and Chord build can be joined with operator+
 * and go to Xdotool, which spawns the tool and keeps dispatching this process's own events until
 * the child has ended. Points come from native views and are turned from AppKit's upward axis to
 * X's downward one on the way. AlertAnswerer does not wait for its clicks: its timer starts one
 * and looks at it again on later ticks.
 */
#include "tests/harness/RealInput.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include "platform/framework/gui/Application.h"
#include "platform/framework/gui/Native.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Send.h"

extern char** environ;

namespace realinput {

using framework::gui::Point;
using framework::gui::Rect;
using Clock = std::chrono::steady_clock;

namespace {

// The environment with the given NAME=value entries put in place of (or beside) the inherited ones.
std::vector<std::string> environmentWith(const Steps& entries) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        bool replaced = false;
        // The comparison takes in the '=', so "TZ=UTC" replaces "TZ=..." (three characters
        // compared) but leaves "TZDIR=..." alone. Each entry must hold an '=': without it the
        // compared length is npos + 1 = 0, which matches every inherited variable.
        for (const auto& own : entries)
            replaced = replaced || text.compare(0, own.find('=') + 1, own, 0, own.find('=') + 1) == 0;
        if (!replaced) merged.push_back(text);
    }
    merged.insert(merged.end(), entries.begin(), entries.end());
    return merged;
}

// The list points into the strings themselves, so texts must outlive it and stay unchanged; the
// closing null is how the spawned program finds the end.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> list;
    for (auto& text : texts) list.push_back(text.data());
    list.push_back(nullptr);
    return list;
}

Clock::time_point after(double seconds) {
    // Whole milliseconds on the steady clock, so setting the system's time does not move a
    // deadline.
    return Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
}

std::string decimal(double value) { return std::to_string(static_cast<long>(std::lround(value))); }

// The button that Return presses: the default one.
objc::Id returnKeyButton(objc::Id view) {
    // Depth first, the view before its subviews. Plain views have no keyEquivalent, so they are
    // asked whether they respond before it is sent.
    if (objc::send<objc::BOOL>(view, "respondsToSelector:", objc::selector("keyEquivalent")) &&
        std::string(objc::send<const char*>(objc::send<objc::Id>(view, "keyEquivalent"), "UTF8String")) == "\r")
        return view;
    objc::Id subviews = objc::send<objc::Id>(view, "subviews");
    for (objc::NSUInteger i = 0, n = objc::send<objc::NSUInteger>(subviews, "count"); i < n; ++i)
        if (objc::Id found = returnKeyButton(objc::send<objc::Id>(subviews, "objectAtIndex:", i))) return found;
    return nullptr;
}

// What a panel says: the texts of its fields, which tell one alert from the next shown in the same panel.
std::string textsOf(objc::Id view) {
    std::string texts;
    if (objc::send<objc::BOOL>(view, "isKindOfClass:", objc::lookUpClass("NSTextField")))
        texts = objc::toUTF8(objc::send<objc::Id>(view, "stringValue")) + "\n";
    objc::Id subviews = objc::send<objc::Id>(view, "subviews");
    for (objc::NSUInteger i = 0, n = objc::send<objc::NSUInteger>(subviews, "count"); i < n; ++i)
        texts += textsOf(objc::send<objc::Id>(subviews, "objectAtIndex:", i));
    return texts;
}

}  // namespace

Process::Process(const Steps& arguments, const Steps& environment) {
    char pattern[] = "/tmp/corvane-output.XXXXXX";
    // mkstemp writes the real name over the X's, so the pattern is copied to output_ only
    // afterwards.
    int file = mkstemp(pattern);
    output_ = pattern;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (file >= 0) posix_spawn_file_actions_adddup2(&actions, file, STDOUT_FILENO);
    std::vector<std::string> argumentTexts(arguments.begin(), arguments.end()), environmentTexts = environmentWith(environment);
    auto argv = pointers(argumentTexts), envp = pointers(environmentTexts);
    // A pid_ of -1 means there is no child to wait for or kill; Ended() then answers true at once.
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (file >= 0) close(file);
    // 127 is what a shell reports for a command it cannot find.
    if (pid_ < 0) status_ = 127;
}

Process::~Process() {
    // Ended() comes first because it reaps: a pid already reaped may belong to another process and
    // must not be killed. After the kill, WaitFor collects the child.
    if (!Ended()) {
        kill(pid_, SIGKILL);
        WaitFor(10);
    }
    std::error_code ignored;
    std::filesystem::remove(output_, ignored);
}

bool Process::Ended() {
    if (pid_ < 0) return true;
    int raw = 0;
    pid_t answer = waitpid(pid_, &raw, WNOHANG);
    // GNUstep's task class reaps every child from its SIGCHLD handler once it has started a helper
    // server itself: the child has then ended with a status nobody can read any more.
    if (answer < 0 && errno == ECHILD) {
        // status_ stays -1 here, which no real exit gives.
        pid_ = -1;
        return true;
    }
    // 0 means the child is still running.
    if (answer != pid_) return false;
    // A child ended by SIGKILL (9) gives 128 + 9 = 137.
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    pid_ = -1;
    return true;
}

bool Process::WaitFor(double seconds) {
    // Ended() is asked before the clock, so a finished child counts even with no time left. This
    // loop handles no events; a program that needs this process's windows to respond is waited for
    // with DispatchUntil.
    for (auto deadline = after(seconds); !Ended(); std::this_thread::sleep_for(std::chrono::milliseconds(20)))
        if (Clock::now() > deadline) return false;
    return true;
}

std::string Process::Output() const {
    // Reads the file afresh on each call, so a running program gives what it has written so far.
    std::ifstream file(output_, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool DispatchUntil(const std::function<bool()>& done, double seconds) {
    objc::Id app = framework::gui::Application::Shared();
    objc::Id mode = framework::gui::native::constant("NSDefaultRunLoopMode");
    for (auto deadline = after(seconds); !done();) {
        if (Clock::now() > deadline) return false;
        // One pool a turn, so that the dates and events of a long wait do not pile up.
        objc::AutoreleasePool pool;
        // The wait for an event is cut to 0.05 s so that done() is asked again even when nothing
        // arrives.
        objc::Id soon = objc::send<objc::Id>(objc::lookUpClass("NSDate"), "dateWithTimeIntervalSinceNow:", 0.05);
        objc::Id event = objc::send<objc::Id>(app, "nextEventMatchingMask:untilDate:inMode:dequeue:",
                                              std::numeric_limits<objc::NSUInteger>::max(), soon, mode, objc::BOOL{1});
        if (event) objc::send(app, "sendEvent:", event);
    }
    return true;
}

std::string Xdotool(const Steps& steps, double seconds) {
    Process xdotool(Steps{"xdotool"} + steps);
    // When the time runs out the output so far is answered, and the destructor kills xdotool.
    DispatchUntil([&] { return xdotool.Ended(); }, seconds);
    return xdotool.Output();
}

std::string XWindowNamed(const std::string& titlePattern) {
    std::string found = Xdotool({"search", "--sync", "--onlyvisible", "--name", titlePattern});
    // xdotool prints one window id a line; the first is taken, or an empty text if there was none.
    return found.substr(0, found.find('\n'));
}

Rect AreaOf(objc::Id view) {
    Rect bounds = objc::send<Rect>(view, "bounds");
    Rect inWindow = objc::send<Rect>(view, "convertRect:toView:", bounds, objc::Id{nullptr});
    // With a frame 600 high, a view 30 high whose bottom is at 100 gets y = 600 - 100 - 30 = 470.
    Rect frame = objc::send<Rect>(objc::send<objc::Id>(view, "window"), "frame");
    // AppKit counts up from the frame's bottom edge, X down from its top edge.
    return {{inWindow.origin.x, frame.size.height - inWindow.origin.y - inWindow.size.height}, inWindow.size};
}

Point CentreOf(objc::Id view) {
    Rect area = AreaOf(view);
    return {area.origin.x + area.size.width / 2, area.origin.y + area.size.height / 2};
}

Steps Click(const std::string& xwindow, Point at) {
    return {"mousemove", "--window", xwindow, decimal(at.x), decimal(at.y), "mousedown", "1", "sleep", "0.2", "mouseup", "1"};
}

Point ScreenCentreOf(objc::Id view, const Rect& area) {
    Rect inWindow = objc::send<Rect>(view, "convertRect:toView:", area, objc::Id{nullptr});
    Rect frame = objc::send<Rect>(objc::send<objc::Id>(view, "window"), "frame");
    Rect screen = objc::send<Rect>(objc::send<objc::Id>(objc::lookUpClass("NSScreen"), "mainScreen"), "frame");
    // Screen 1080 high, frame at 200, rectangle at 100 and 40 high: y = 1080 - 200 - 100 - 20 =
    // 760.
    return {frame.origin.x + inWindow.origin.x + inWindow.size.width / 2,
            screen.size.height - frame.origin.y - inWindow.origin.y - inWindow.size.height / 2};
}

Steps ClickOnScreen(objc::Id view) {
    Point at = ScreenCentreOf(view, objc::send<Rect>(view, "bounds"));
    // Without --window the point is taken on the whole screen, so no X window id is needed.
    return {"mousemove", decimal(at.x), decimal(at.y), "mousedown", "1", "sleep", "0.2", "mouseup", "1"};
}

Steps Chord(const Steps& keys) {
    Steps steps;
    for (const auto& key : keys) steps = steps + Steps{"keydown", key, "sleep", "0.1"};
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) steps = steps + Steps{"keyup", *key};
    return steps;
}

Steps operator+(Steps first, const Steps& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

AlertAnswerer::AlertAnswerer() {
    // The timer also fires inside the alert's modal loop.
    watch_.Action = [this](framework::gui::Timer&) {
        objc::Id alert = objc::send<objc::Id>(framework::gui::Application::Shared(), "modalWindow");
        // GNUstep may show the next alert in the same panel: one click at a time, never two at once.
        if (!alert || (press_ && !press_->Ended())) return;
        // The panel may not have taken the last click yet when xdotool ends (a loaded machine): the same
        // alert still showing is clicked again only after a while, and is not another alert.
        objc::Id content = objc::send<objc::Id>(alert, "contentView");
        std::string says = textsOf(content);
        bool same = alert == shown_ && says == said_;
        // Nine ticks pass on the same alert and the tenth clicks again; ticks during a running
        // click return earlier and are not counted.
        if (same && ++waits_ < 10) return;
        // Counted when first seen, before its click is sent, so a repeated click does not count
        // twice.
        if (!same) ++answered_;
        shown_ = alert;
        said_ = says;
        waits_ = 0;
        objc::Id button = returnKeyButton(content);
        if (!button) return;
        // Not waited for: this runs inside the loop that has to take the click. The process
        // replaced here has already ended.
        press_ = std::make_unique<Process>(Steps{"xdotool"} + ClickOnScreen(button));
    };
    watch_.SetPeriod(300);
    watch_.SetMode(2);
}

std::string Pixels(const std::string& xwindow, const Rect& area) {
    // An area of 100 by 50 at 10, 20 gives "100x50+10+20".
    std::string geometry = decimal(area.size.width) + "x" + decimal(area.size.height) + "+" + decimal(area.origin.x) +
                           "+" + decimal(area.origin.y);
    // "rgb:-" sends bare pixels to standard output, three bytes each: 100 by 50 gives 15000 bytes.
    Process import({"import", "-window", xwindow, "-crop", geometry, "+repage", "-depth", "8", "rgb:-"});
    import.WaitFor(60);
    return import.Output();
}

}  // namespace realinput
