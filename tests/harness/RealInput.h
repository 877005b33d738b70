#pragma once
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/gui/Geometry.h"
#include "platform/framework/gui/Timer.h"
#include "platform/objc/Runtime.h"

// Input as a person gives it: real mouse and key events through the X server (the XTEST extension, as
// xdotool sends them), to this process's windows or to a program the test started.
namespace realinput {

using Steps = std::vector<std::string>;

// A program a test starts from an argument vector (no shell), with extra NAME=value environment
// entries. What it writes to standard output is kept in a file. A program still running when the
// test lets it go is killed.
class Process {
public:
    explicit Process(const Steps& arguments, const Steps& environment = {});
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Ended();                          // reaps it without waiting
    bool WaitFor(double seconds);          // whether it ended within the time
    int Status() const { return status_; } // its exit status; 128 + signal when a signal ended it
    std::string Output() const;

private:
    pid_t pid_ = -1;
    int status_ = -1;
    std::string output_;
};

// Hands AppKit the events that arrive (with the timers and drawing that go with them) until done
// answers true or the time is up; answers done().
bool DispatchUntil(const std::function<bool()>& done, double seconds);

// Runs one xdotool command line while this process keeps handing its events to AppKit, so that a
// press, a pause and a release reach a button that tracks the mouse. Answers xdotool's output.
std::string Xdotool(const Steps& steps, double seconds = 60);

// The X window of the visible window whose title matches the pattern, waited for.
std::string XWindowNamed(const std::string& titlePattern);

// A native view's centre in its window's X coordinates (the frame's top-left corner is 0,0).
framework::gui::Point CentreOf(objc::Id view);
// The rectangle of a native view in its window's X coordinates.
framework::gui::Rect AreaOf(objc::Id view);

// Steps: a press of the left button, a short pause and the release, at a point of the X window.
Steps Click(const std::string& xwindow, framework::gui::Point at);
// The same at the centre of a native view, wherever its window is on the screen.
Steps ClickOnScreen(objc::Id view);
// The centre of a rectangle of a native view (in the view's coordinates) on the X screen.
framework::gui::Point ScreenCentreOf(objc::Id view, const framework::gui::Rect& area);
// Steps: keys held down in order, a short pause, then let go in reverse order ("ctrl", "q").
Steps Chord(const Steps& keys);
Steps operator+(Steps first, const Steps& second);

// While it lives, each modal alert that comes up is answered as a person takes its default button: a
// real click on it once the alert runs. Answers how many it has answered.
class AlertAnswerer {
public:
    AlertAnswerer();
    int Answered() const { return answered_; }

private:
    framework::gui::Timer watch_;
    int answered_ = 0;
    objc::Id shown_ = nullptr;  // the panel last clicked and what it said then
    std::string said_;
    int waits_ = 0;
    std::unique_ptr<Process> press_;
};

// The pixels an X window shows in a rectangle, as 8-bit red, green and blue triplets, row by row.
std::string Pixels(const std::string& xwindow, const framework::gui::Rect& area);

}  // namespace realinput
