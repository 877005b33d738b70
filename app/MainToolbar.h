/*
 * Declares a toolbar whose Constructor fills its three public button references; they are unset
 * until it has run.
 */
#pragma once
#include "platform/framework/gui/ToolButton.h"
#include "platform/framework/gui/Toolbar.h"

// The window's toolbar: one button per page.
class MainToolbar : public framework::gui::Toolbar {
public:
    void Constructor();

    framework::Ref<framework::gui::ToolButton> TrashPrefs, BackupRestore, Plugins;

    framework::String ClassName() const override { return "MainToolbar"; }
};
