#include "app/mainwindow.h"

#include "platform/framework/Color.h"
#include "platform/framework/Scheduler.h"
#include "wrappers/core/Process.h"

namespace mainwindow {

using framework::Color;

namespace {

// Shows one of the two states, setting nothing when it is shown already: setting the same text or colour
// again redraws the label at every tick.
void show(framework::gui::Label& status, const Color& color, const framework::String& text) {
    if (status.TextColor() == color && status.Text() == text) return;
    status.SetTextColor(color);
    status.SetText(text);
}

}  // namespace

void mainwindow::checkptrun() {
    auto status = ptstatus();
    bool running = false;
    // Every process is looked at, also after a match: each match shows the running state again.
    for (const auto& process : ProcessManager::Process::ProcessList()) {
        if (process->Name() == "Pro Tools") {
            show(*status, Color::RGB(0xFF, 0x00, 0x00), "Pro Tools is running, close it before performing any operations");
            running = true;
        }
        framework::YieldToScheduler();
    }
    if (!running) show(*status, Color::RGB(0x00, 0x00, 0x00), "Pro Tools is not running, safe to continue");
}

}  // namespace mainwindow
