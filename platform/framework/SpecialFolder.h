#pragma once
#include "platform/framework/FolderItem.h"

namespace framework::SpecialFolder {

// The macOS folders a program asks for, mapped onto a Linux machine: the user's under the home folder
// ("Library/Preferences", "Library/Application Support", "Library", "Documents"), the computer's under
// "/Library" and "/Applications", and "Home", the folder that holds the users' home folders ("/home"),
// with its "Shared" folder. The user's four standard folders are made when missing, as the original
// platform always has them; the others answer an item whether the folder exists or not.
Ref<FolderItem> Preferences();
Ref<FolderItem> ApplicationData();
Ref<FolderItem> UserLibrary();
Ref<FolderItem> Documents();
Ref<FolderItem> UserHome();
Ref<FolderItem> SharedPreferences();
Ref<FolderItem> SharedApplicationData();
Ref<FolderItem> Applications();
Ref<FolderItem> Home();
Ref<FolderItem> SharedDocuments();

// Test-only: puts the user's home folder, the computer's root and the folder of users' homes at other
// places. An empty path gives back the machine's own.
void SetRootsForTesting(const String& userHome, const String& computerRoot, const String& usersFolder);

}  // namespace framework::SpecialFolder
