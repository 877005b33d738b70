/*
 * Builds the File and Edit menus and hands out one shared bar, kept in a file-local reference. The
 * first call of implicitinstance makes the bar and runs Constructor, which appends each menu and
 * then its items; later calls return the same bar until releaseimplicitinstance drops it.
 */
#include "app/MainMenuBar.h"

#include "platform/framework/gui/QuitMenuItem.h"

namespace MainMenuBar {

namespace {

framework::Ref<MainMenuBar> instance;

// Every item alike: name, auto-enabled, text, visible, then its command key where it has one.
template <typename Item = framework::gui::MenuItem>
framework::Ref<Item> makeItem(const char* name, const char* text, const char* key) {
    auto item = framework::New<Item>();
    item->Name = name;
    item->AutoEnable = true;
    item->SetText(text);
    item->SetVisible(true);
    // A null key skips the call, as for the separators; an empty text still makes it, as for the
    // menus and Delete.
    if (key) item->SetKeyboardShortcut(key);
    return item;
}

}  // namespace

void MainMenuBar::Constructor() {
    Untitled0();
    Untitled1();
}

void MainMenuBar::Untitled0() {
    Append(makeItem("FileMenu", "&File", ""));
    // The menu must already be appended here, since Child finds it by name.
    Child("FileMenu")->Append(makeItem<framework::gui::QuitMenuItem>("FileQuit", "&Quit", "Cmd+Q"));
}

void MainMenuBar::Untitled1() {
    Append(makeItem("EditMenu", "&Edit", ""));
    struct Entry {
        const char *name, *text, *key;
    };
    for (const Entry& entry : {Entry{"EditUndo", "&Undo", "Cmd+Z"}, Entry{"EditSeparator1", "-", nullptr},
                               Entry{"EditCut", "Cu&t", "Cmd+X"}, Entry{"EditCopy", "&Copy", "Cmd+C"},
                               Entry{"EditPaste", "&Paste", "Cmd+V"}, Entry{"EditClear", "&Delete", ""},
                               Entry{"EditSeparator2", "-", nullptr}, Entry{"EditSelectAll", "Select &All", "Cmd+A"}})
        Child("EditMenu")->Append(makeItem(entry.name, entry.text, entry.key));
}

framework::Ref<MainMenuBar> MainMenuBar::implicitinstance() {
    if (!instance) {
        instance = framework::New<MainMenuBar>();
        instance->Constructor();
    }
    return instance;
}

// The next implicitinstance call builds a new bar; references handed out earlier still hold the
// old one.
void MainMenuBar::releaseimplicitinstance() { instance.reset(); }

}  // namespace MainMenuBar
