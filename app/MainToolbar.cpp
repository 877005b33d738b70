/*
 * Builds three toggle buttons and appends them in a fixed order. The shared setup is in
 * makeButton, and Constructor keeps each result in its public field before appending it.
 */
#include "app/MainToolbar.h"

#include "app/Pictures.h"

namespace {

framework::Ref<framework::gui::ToolButton> makeButton(const char* name, const char* caption, bool pushed,
                                                      framework::Ref<framework::gui::Picture> icon) {
    auto button = framework::New<framework::gui::ToolButton>();
    button->Name = name;
    button->Style = framework::gui::ToolButton::kToggleStyle;
    button->SetEnabled(true);
    // Trash Prefs alone is made with pushed true, so it is the one button that starts pressed.
    if (pushed) button->SetPushed(true);
    button->SetCaption(caption);
    button->SetHelpTag("");
    button->SetIcon(std::move(icon));
    return button;
}

}  // namespace

void MainToolbar::Constructor() {
    TrashPrefs = makeButton("TrashPrefs", "Trash Prefs", true, recycle_bin_64());
    Append(TrashPrefs);
    BackupRestore = makeButton("BackupRestore", "Backup / Restore", false, folders_64());
    Append(BackupRestore);
    Plugins = makeButton("Plugins", "Plugins", false, music_note_64());
    Append(Plugins);
}
