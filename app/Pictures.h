#pragma once
#include "platform/framework/gui/Picture.h"

// The program's pictures, read from the application bundle's Resources folder on first use and kept.
// Each answers nil while its file cannot be read, and tries again on the next call.
framework::Ref<framework::gui::Picture> recycle_bin_64();
framework::Ref<framework::gui::Picture> folders_64();
framework::Ref<framework::gui::Picture> music_note_64();
framework::Ref<framework::gui::Picture> recycle_bin_send_to_48();
framework::Ref<framework::gui::Picture> folder_copy_to_48();
framework::Ref<framework::gui::Picture> folder_move_to_48();

// The bundle's Resources folder: beside the executable's folder, under the bundle's Contents.
framework::Ref<framework::FolderItem> ResourcesFolder();
