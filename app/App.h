#pragma once
#include "platform/framework/gui/Application.h"

// The application object. It adds nothing to the framework's application.
class App : public framework::gui::Application {
public:
    void Constructor() {}
    framework::String ClassName() const override { return "App"; }
};
