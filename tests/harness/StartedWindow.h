#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/mainwindow.h"

namespace testing_support {

// Corvane as a test starts it: the application with its menu bar and the main window shown, run from the
// build's bundle unless another program file is given. Closed in the reverse order.
struct StartedWindow {
    App app;
    framework::Ref<mainwindow::mainwindow> window;

    explicit StartedWindow(const std::filesystem::path& executable = {});
    ~StartedWindow();
    StartedWindow(const StartedWindow&) = delete;
    StartedWindow& operator=(const StartedWindow&) = delete;

    // The activity log's lines that start with the prefix, oldest first.
    std::vector<std::string> logLines(const std::string& prefix = "") const;
};

// The tests run from the build's bin folder; the program's bundle stands beside it.
void UseBuiltBundle();

}  // namespace testing_support
