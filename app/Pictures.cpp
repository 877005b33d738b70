/*
 * Loads PNG files from the Resources folder, with a static cache in each picture function that
 * cached fills.
 */
#include "app/Pictures.h"

#include "platform/framework/gui/Application.h"

using framework::Ref;
using framework::String;
using framework::gui::Picture;

Ref<framework::FolderItem> ResourcesFolder() {
    // For .../Contents/MacOS/App the two parent_path steps give .../Contents, so the result is
    // .../Contents/Resources.
    auto contents = framework::gui::Application::ExecutableFile().parent_path().parent_path();
    return framework::New<framework::FolderItem>(String(contents.string()) + "/Resources");
}

namespace {

Ref<Picture> cached(Ref<Picture>& cache, const char* file) {
    if (cache) return cache;
    cache = Picture::Open(ResourcesFolder()->Child(file));
    return cache;
}

}  // namespace

// The function's name is also the file's: folders_64 reads folders_64.png, so the two must be
// renamed together.
#define CORVANE_PICTURE(name)                           \
    Ref<Picture> name() {                               \
        static Ref<Picture> cache;                      \
        return cached(cache, #name ".png");             \
    }

CORVANE_PICTURE(recycle_bin_64)
CORVANE_PICTURE(folders_64)
CORVANE_PICTURE(music_note_64)
CORVANE_PICTURE(recycle_bin_send_to_48)
CORVANE_PICTURE(folder_copy_to_48)
CORVANE_PICTURE(folder_move_to_48)

#undef CORVANE_PICTURE
