/*
 * Drives real windows with canvases in them and checks the order in which their handlers run, how
 * focus moves, and what a lookup of localized text answers for an unknown key. Handlers append
 * their names to a list, which is then compared whole, so a missing, repeated or misplaced event
 * fails the test. Tests that show a window call Application::Shared() first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/gui/Application.h"
#include "platform/framework/gui/Canvas.h"
#include "platform/framework/gui/LocalizedString.h"
#include "platform/framework/gui/Window.h"
#include "platform/objc/Send.h"

using namespace framework::gui;
using framework::New;
using framework::Ref;

namespace {

// A canvas that writes down which of its handlers ran, in order.
class RecordingCanvas : public Canvas {
public:
    std::vector<std::string> seen;
    Ref<Graphics> painted;

protected:
    void Event_Open() override { seen.push_back("Open"); }
    void Event_Close() override { seen.push_back("Close"); }
    // Only the first paint is listed, and only if it names an area, so repeated drawing does not
    // change the expected order. The graphics of the latest paint are kept.
    void Event_Paint(const Ref<Graphics>& g, const std::vector<Rect>& areas) override {
        if (!painted && !areas.empty()) seen.push_back("Paint");
        painted = g;
    }
    void Event_GotFocus() override { seen.push_back("GotFocus"); }
    void Event_LostFocus() override { seen.push_back("LostFocus"); }
};

class ClosingWindow : public Window {
public:
    // Borrowed, not owned: it must be set before the window closes, and the list must live until
    // then.
    std::vector<std::string>* log = nullptr;

protected:
    void Event_Close() override { log->push_back("Window"); }
};

}  // namespace

TEST(Canvas, OpensPaintsAtItsSizeAndClosesBeforeItsWindow) {
    Application::Shared();
    auto window = New<ClosingWindow>();
    auto canvas = New<RecordingCanvas>();
    // Window and canvas write to one list, which is what makes their closing order visible.
    window->log = &canvas->seen;
    window->SetSize(200, 100);
    canvas->SetBounds(10, 10, 120, 40);
    window->AddControl(canvas);
    window->Show();
    // AppKit's display draws at once, without waiting for an event loop that this test never runs.
    objc::send(canvas->Handle(), "display");
    ASSERT_NE(canvas->painted, nullptr);
    EXPECT_EQ(canvas->painted->Width(), 120);
    EXPECT_EQ(canvas->painted->Height(), 40);
    EXPECT_NE(canvas->painted->Handle(), nullptr);
    window->Close();
    // The second Close must add nothing: the list below has one "Close" and one "Window".
    window->Close();
    EXPECT_EQ(canvas->seen, (std::vector<std::string>{"Open", "Paint", "Close", "Window"}));
}

TEST(Canvas, AWindowGoingWhileOpenClosesItsControls) {
    Application::Shared();
    auto canvas = New<RecordingCanvas>();
    {
        auto window = New<Window>();
        window->AddControl(canvas);
        window->Show();
    }
    // The window's last reference here went while it was still open. The canvas is held outside
    // the block, so its list can still be read.
    EXPECT_EQ(canvas->seen, (std::vector<std::string>{"Open", "Close"}));
}

TEST(Canvas, TakesTheFocusOnlyWhenItAcceptsIt) {
    Application::Shared();
    auto window = New<Window>();
    auto refusing = New<RecordingCanvas>(), first = New<RecordingCanvas>(), second = New<RecordingCanvas>();
    first->AcceptFocus = second->AcceptFocus = true;
    for (const auto& canvas : {refusing, first, second}) window->AddControl(canvas);
    window->Show();
    first->SetFocus();
    // Drops the events of opening and of the first focus, leaving just those of the move from
    // first to second.
    for (const auto& canvas : {refusing, first, second}) canvas->seen.clear();
    second->SetFocus();
    // The refused request must leave second in focus and send no event to any of the three.
    refusing->SetFocus();
    EXPECT_EQ(objc::send<objc::Id>(window->Handle(), "firstResponder"), second->Handle());
    EXPECT_EQ(refusing->seen, std::vector<std::string>{});
    EXPECT_EQ(first->seen, std::vector<std::string>{"LostFocus"});
    EXPECT_EQ(second->seen, std::vector<std::string>{"GotFocus"});
    window->Close();
}

TEST(RectControl, FocusOutsideAWindowIsAnError) {
    auto canvas = New<RecordingCanvas>();
    EXPECT_TRUE(canvas->TabStop());
    EXPECT_EQ(canvas->TrueWindow(), nullptr);
    // Focus belongs to a window, so without one the call raises instead of doing nothing.
    EXPECT_THROW(canvas->SetFocus(), framework::NilObjectException);
}

TEST(LocalizedString, AKeyNoLocalizationHasGivesTheDefault) {
    EXPECT_EQ(LocalizedString("NoSuch.Key", "Clear", ""), "Clear");
    // The third argument does not affect the answer: empty or not, the default in the second is
    // returned.
    EXPECT_EQ(LocalizedString("NoSuch.Key", "Clear", "Other"), "Clear");
}
