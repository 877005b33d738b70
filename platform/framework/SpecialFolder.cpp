#include "platform/framework/SpecialFolder.h"

#include <glib.h>

namespace framework::SpecialFolder {

namespace {

struct Roots {
    String userHome, computerRoot, usersFolder;
};

Roots& testRoots() {
    static Roots roots;
    return roots;
}

// The home folder as GLib finds it ($HOME, else the password file).
String userHome() {
    return testRoots().userHome.IsEmpty() ? String(g_get_home_dir()) : testRoots().userHome;
}

String computerRoot() { return testRoots().computerRoot.IsEmpty() ? String("/") : testRoots().computerRoot; }

String usersFolder() { return testRoots().usersFolder.IsEmpty() ? String("/home") : testRoots().usersFolder; }

Ref<FolderItem> under(const String& root, const String& relative) {
    return New<FolderItem>(relative.IsEmpty() ? root : root + "/" + relative);
}

}  // namespace

Ref<FolderItem> Preferences() { return under(userHome(), "Library/Preferences"); }
Ref<FolderItem> ApplicationData() { return under(userHome(), "Library/Application Support"); }
Ref<FolderItem> UserLibrary() { return under(userHome(), "Library"); }
Ref<FolderItem> Documents() { return under(userHome(), "Documents"); }
Ref<FolderItem> UserHome() { return under(userHome(), ""); }
Ref<FolderItem> SharedPreferences() { return under(computerRoot(), "Library/Preferences"); }
Ref<FolderItem> SharedApplicationData() { return under(computerRoot(), "Library/Application Support"); }
Ref<FolderItem> Applications() { return under(computerRoot(), "Applications"); }
Ref<FolderItem> Home() { return under(usersFolder(), ""); }
Ref<FolderItem> SharedDocuments() { return under(usersFolder(), "Shared"); }

void SetRootsForTesting(const String& userHome, const String& computerRoot, const String& usersFolder) {
    testRoots() = {userHome, computerRoot, usersFolder};
}

}  // namespace framework::SpecialFolder
