/*
 * Handles the buttons that open a folder on the desktop: backups, plug-ins in use or set aside,
 * and logs. Each handler passes openFolder a function that yields the path along with its success
 * and failure texts. The path is worked out only inside openFolder, so a failing folder lookup
 * ends in the same log line and message box as a missing folder.
 */
#include <functional>

#include "app/mainwindow.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/SpecialFolder.h"
#include "platform/framework/gui/MsgBox.h"

namespace mainwindow {

using framework::FolderItem;
using framework::String;

namespace {

// Opens the folder on the desktop when it exists; otherwise, or when anything on the way fails, logs the
// failure text and shows it in a message box. A folder that names its path adds it to both texts.
void openFolder(mainwindow& window, const std::function<String()>& path, const String& found, const String& failure,
                bool namesPath = false) {
    // Stays empty unless namesPath is set, so the other callers' texts appear without a path.
    String shown;
    try {
        String text = path();
        // Stored before the FolderItem is made, so that the failure text still names the path if
        // making it throws. The native form replaces it afterwards.
        if (namesPath) shown = text;
        auto folder = framework::New<FolderItem>(text);
        if (namesPath) shown = folder->NativePath();
        if (folder->Exists()) {
            window.ptlog(found + shown);
            // If launching throws, the log holds both the found line and the failure line, since
            // the found line is already written.
            folder->Launch(true);
            return;
        }
    } catch (...) {
        // Reported below, as a folder that is not there.
    }
    window.ptlog(failure + shown);
    framework::gui::MsgBox(failure + shown, 0, String());
}

// The lambda keeps the pointer, not a copy of the characters, so relative must outlive it; string
// literals do. It is appended as it stands and needs its leading slash.
std::function<String()> sharedApplicationData(const char* relative) {
    return [relative] { return framework::SpecialFolder::SharedApplicationData()->NativePath() + relative; };
}

std::function<String()> userLibrary(const char* relative) {
    return [relative] { return framework::SpecialFolder::UserLibrary()->NativePath() + relative; };
}

}  // namespace

void mainwindow::openbackupfolderbutton_Action(PushButton&) {
    // The lambda reads backuppath at the click, so it opens the folder now in use, whether default
    // or loaded. Its texts end in a space because the path follows.
    openFolder(*this, [this] { return backuppath; }, "Found Corvane backup folder ",
               "Failed to find/open Corvane backup folder ", /*namesPath=*/true);
}

void mainwindow::openaaxfolderbutton_Action(PushButton&) {
    openFolder(*this, sharedApplicationData("/Avid/Audio/Plug-Ins"), "Found AAX plugins folder",
               "Failed to find/open AAX plugins folder");
}

void mainwindow::openunusedaaxfolderbutton_Action(PushButton&) {
    openFolder(*this, sharedApplicationData("/Avid/Audio/Plug-Ins (Unused)"), "Found AAX unused plugins folder",
               "Failed to find/open AAX unused plugins folder");
}

void mainwindow::openunusedrtasfolderbutton_Action(PushButton&) {
    openFolder(*this, sharedApplicationData("/Digidesign/Plug-Ins (Unused)"), "Found RTAS/TDM unused plugins folder",
               "Failed to find/open RTAS/TDM unused plugins folder");
}

void mainwindow::openrtasfolderbutton_Action(PushButton&) {
    openFolder(*this, sharedApplicationData("/Digidesign/Plug-Ins"), "Found RTAS/TDM plugins folder",
               "Failed to find/open RTAS/TDM plugins folder");
}

void mainwindow::openlogfolderpt7button_Action(PushButton&) {
    openFolder(*this, userLibrary("/Logs/AvidLogFiles"), "Found PT8-10 logs folder",
               "Failed to find/open PT8-10 logs folder");
}

void mainwindow::openlogfolderpt11button_Action(PushButton&) {
    openFolder(*this, userLibrary("/Logs/Avid"), "Found PT11+ logs folder", "Failed to find/open PT11+ logs folder");
}

}  // namespace mainwindow
