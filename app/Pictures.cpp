#include "app/Pictures.h"

#include "platform/framework/gui/Application.h"

using framework::Ref;
using framework::gui::Picture;

std::filesystem::path ResourcesFolder() {
    return framework::gui::Application::ExecutableFile().parent_path().parent_path() / "Resources";
}

namespace {

Ref<Picture> cached(Ref<Picture>& cache, const char* file) {
    if (cache) return cache;
    std::filesystem::path folder = ResourcesFolder();
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) cache = Picture::Open(folder / file);
    return cache;
}

}  // namespace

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
