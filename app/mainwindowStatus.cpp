#include "app/mainwindow.h"

#include "platform/framework/Color.h"
#include "platform/framework/Scheduler.h"
#include "wrappers/core/Process.h"

namespace mainwindow {

using framework::Color;

void mainwindow::checkptrun() {
    auto status = ptstatus();
    bool running = false;
    // Every process is looked at, also after a match: each match sets the running state again.
    for (const auto& process : ProcessManager::Process::ProcessList()) {
        if (process->Name() == "Pro Tools") {
            status->SetTextColor(Color::RGB(0xFF, 0x00, 0x00));
            status->SetText("Pro Tools is running, close it before performing any operations");
            running = true;
        }
        framework::YieldToScheduler();
    }
    if (!running) {
        status->SetTextColor(Color::RGB(0x00, 0x00, 0x00));
        status->SetText("Pro Tools is not running, safe to continue");
    }
}

}  // namespace mainwindow
