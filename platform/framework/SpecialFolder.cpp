#include "platform/framework/SpecialFolder.h"

#include <glib.h>

#include <filesystem>
#include <system_error>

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

// The original platform guarantees these folders in every home; a fresh Linux account often lacks
// them, so they are made when asked for (inside an existing home only; a failure leaves the item as is).
Ref<FolderItem> standard(const String& relative) {
    const String home = userHome();
    std::error_code error;
    if (std::filesystem::is_directory(home.ToUTF8(), error))
        std::filesystem::create_directories((home + "/" + relative).ToUTF8(), error);
    return under(home, relative);
}

}  // namespace

Ref<FolderItem> Preferences() { return standard("Library/Preferences"); }
Ref<FolderItem> ApplicationData() { return standard("Library/Application Support"); }
Ref<FolderItem> UserLibrary() { return standard("Library"); }
Ref<FolderItem> Documents() { return standard("Documents"); }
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
