/*
 * Checks how the first opening of an NSControl brings the Objective-C class NSControlTarget into
 * being, and what happens when that name is already taken. Both cases open controls through a
 * window and then look at the Objective-C runtime for the outcome. They need opposite starting
 * states, the class registered beforehand or absent, and so cannot share a process.
 */
#include <gtest/gtest.h>

#include "platform/framework/gui/Application.h"
#include "platform/framework/gui/Window.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "wrappers/core/LibraryExceptions.h"
#include "wrappers/cocoa/views/NSControl.h"

// The target class is built once per process: each case runs in a process of its own.
TEST(NSControlTargetClass, AClassOfTheNameMadeFirstStopsTheFirstOpeningAndLaterActions) {
    framework::gui::Application::Shared();
    objc::ClassBuilder(objc::lookUpClass("NSObject"), "NSControlTarget").Register();
    auto window = framework::New<framework::gui::Window>();
    auto first = framework::New<Cocoa::NSControl>(), second = framework::New<Cocoa::NSControl>();
    int actions = 0;
    for (const auto& control : {first, second}) {
        control->NSClassName = [](Cocoa::NSControl&) { return framework::String("NSButton"); };
        control->Action = [&](Cocoa::NSControl&) { ++actions; };
        window->AddControl(control);
    }
    try {
        window->Show();
        FAIL() << "the opening went through";
    } catch (const orvalisException& e) {
        // The exact text matters: it names both the class that could not be made and its
        // superclass.
        EXPECT_EQ(e.Message, "Unable to create ObjC subclass NSControlTarget from NSObject");
    }
    // The cast reaches the base's Open method, because Open on an NSControl is the event handler.
    // The failed Show must not leave the second control able to raise Action either.
    static_cast<framework::gui::Control&>(*second).Open();
    objc::send(second->id(), "performClick:", objc::Id{nullptr});
    EXPECT_EQ(actions, 0);
    window->Close();
}

TEST(NSControlTargetClass, TheFirstOpeningBuildsTheClassWithItsOneAction) {
    framework::gui::Application::Shared();
    // Fails if anything earlier in the process has already registered the class, which would make
    // the lookup after Show prove nothing.
    EXPECT_EQ(objc::lookUpClass("NSControlTarget"), nullptr);
    auto window = framework::New<framework::gui::Window>();
    auto control = framework::New<Cocoa::NSControl>();
    window->AddControl(control);
    window->Show();
    objc::ClassRef target = objc::lookUpClass("NSControlTarget");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(objc::send<objc::ClassRef>(objc::send<objc::Id>(control->id(), "target"), "class"), target);
    window->Close();
}
