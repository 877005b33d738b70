/*
 * Brings up the application, its menu bar and main window in a constructor and takes them down in
 * the destructor; the program's path is set before either is made.
 */
#include "tests/harness/StartedWindow.h"

#include "app/MainMenuBar.h"
#include "platform/framework/gui/Application.h"

namespace testing_support {

void UseBuiltBundle() {
    using framework::gui::Application;
    // Two steps up: build/bin/tests gives build.
    auto build = Application::ExecutableFile().parent_path().parent_path();
    Application::SetExecutableFileForTesting(build / "Corvane.app" / "Contents" / "MacOS" / "Corvane");
}

StartedWindow::StartedWindow(const std::filesystem::path& executable) {
    if (executable.empty())
        UseBuiltBundle();
    else
        framework::gui::Application::SetExecutableFileForTesting(executable);
    app.SetMenuBar(MainMenuBar::MainMenuBar::implicitinstance());
    window = mainwindow::mainwindow::implicitinstance();
    window->Show();
}

StartedWindow::~StartedWindow() {
    window.reset();
    // The application lets go of the menu bar before its implicit instance is released.
    app.SetMenuBar(nullptr);
    MainMenuBar::MainMenuBar::releaseimplicitinstance();
}

std::vector<std::string> StartedWindow::logLines(const std::string& prefix) const {
    std::vector<std::string> lines;
    auto list = window->oslabel();
    for (int row = 0; row < list->RowCount(); ++row) {
        std::string line = list->Cell(row, 0).ToUTF8();
        // rfind from 0 can match only at the start; an empty prefix takes every line.
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    }
    return lines;
}

}  // namespace testing_support
