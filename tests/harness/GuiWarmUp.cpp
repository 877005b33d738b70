#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/framework/gui/Application.h"
#include <cstdlib>

#include "platform/framework/gui/Label.h"
#include "platform/framework/gui/Picture.h"
#include "platform/framework/gui/Listbox.h"
#include "platform/framework/gui/PushButton.h"
#include "platform/framework/gui/Window.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Send.h"

namespace {

// AppKit's start-up loads fonts through fontconfig and keeps them in caches the leak checker cannot
// follow, and so does its first picture read. Starting the shared application, drawing a first window
// and reading a picture before the tests, with the checker
// off, keeps those one-time objects out of the report; everything the tests allocate is still checked.
class GuiWarmUp : public testing::Environment {
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
        {
            objc::AutoreleasePool pool;
            framework::gui::Application::Shared();
            auto window = framework::New<framework::gui::Window>();
            for (auto control : {framework::Ref<framework::gui::RectControl>(framework::New<framework::gui::PushButton>()),
                                 framework::Ref<framework::gui::RectControl>(framework::New<framework::gui::Label>()),
                                 framework::Ref<framework::gui::RectControl>(framework::New<framework::gui::Listbox>())})
                window->AddControl(control);
            objc::send(window->Handle(), "display");
            // The first picture read registers the bitmap readers.
            if (const char* source = std::getenv("CORVANE_SOURCE_DIR"))
                if (auto picture = framework::gui::Picture::Open(
                        framework::New<framework::FolderItem>(std::string(source) + "/resources/recycle_bin_64.png")))
                    picture->Width();
        }
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
};

const auto* registered = testing::AddGlobalTestEnvironment(new GuiWarmUp);

}  // namespace
