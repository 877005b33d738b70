#include <benchmark/benchmark.h>

#include "platform/framework/gui/Application.h"
#include "platform/framework/gui/PushButton.h"
#include "platform/framework/gui/Window.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/views/NSControl.h"

// A click that reaches Action through a hosted control's "NSControlTarget" should cost no more than
// 1.5 times the framework push button's own click path, measured in the same run.
namespace {

// One open window with a hosted button and a framework push button, each counting its actions.
struct Setup {
    framework::Ref<framework::gui::Window> window;
    framework::Ref<Cocoa::NSControl> hosted;
    framework::Ref<framework::gui::PushButton> push;
    int64_t actions = 0;

    Setup() {
        objc::AutoreleasePool pool;
        framework::gui::Application::Shared();
        window = framework::New<framework::gui::Window>();
        hosted = framework::New<Cocoa::NSControl>();
        push = framework::New<framework::gui::PushButton>();
        hosted->SetBounds(10, 10, 100, 24);
        hosted->NSClassName = [](Cocoa::NSControl&) { return framework::String("NSButton"); };
        hosted->Action = [this](Cocoa::NSControl&) { ++actions; };
        push->SetBounds(10, 50, 100, 24);
        push->Action = [this](framework::gui::PushButton&) { ++actions; };
        window->AddControl(hosted);
        window->AddControl(push);
        window->Show();
    }
};

Setup& setup() {
    static auto* shared = new Setup;
    return *shared;
}

// The end of a click: the button sends its action to its target (performClick: adds a fixed pause to
// show the pressed button, which would hide the difference).
void click(benchmark::State& state, objc::Id button) {
    objc::Sel action = objc::send<objc::Sel>(button, "action");
    objc::Id target = objc::send<objc::Id>(button, "target");
    for (auto _ : state) {
        objc::AutoreleasePool pool;
        objc::send<objc::BOOL>(button, "sendAction:to:", action, target);
    }
}

void BM_ClickThroughControlTarget(benchmark::State& state) { click(state, setup().hosted->id()); }
BENCHMARK(BM_ClickThroughControlTarget);

void BM_ClickPushButton(benchmark::State& state) { click(state, setup().push->Handle()); }
BENCHMARK(BM_ClickPushButton);

}  // namespace

BENCHMARK_MAIN();
