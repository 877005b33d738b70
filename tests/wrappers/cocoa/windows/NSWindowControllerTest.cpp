/*
 * Exercises the link between a window controller and its window through their Cocoa wrappers.
 * Identity is judged with Operator_Compare, where 0 means the same Cocoa object, and a comparison
 * with null tests for a wrapper around nil. Changes made through the controller are read back on
 * the window where they show there.
 */
#include <gtest/gtest.h>

#include "platform/framework/FrameworkExceptions.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/cocoa/windows/NSDocument.h"
#include "wrappers/cocoa/windows/NSWindow.h"
#include "wrappers/cocoa/windows/NSWindowController.h"

namespace {

using Cocoa::NSWindow;
using Cocoa::NSWindowController;

framework::Ref<NSWindow> constructed() {
    return framework::New<NSWindow>(Cocoa::NSRect{{0, 0}, {300, 200}}, 15u, NSWindow::NSBackingStoreBuffered, false);
}

TEST(NSWindowController, AControllerAndItsWindowKnowEachOther) {
    auto window = constructed();
    auto controller = framework::New<NSWindowController>(window);
    EXPECT_EQ(controller->Window()->Operator_Compare(window.get()), 0);
    EXPECT_EQ(window->WindowController()->Operator_Compare(controller.get()), 0);
    auto document = controller->Document();
    // No document is set, yet the getter answers a Ref that is not null; the nil shows only in the
    // comparison with null below.
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->Operator_Compare(nullptr), 0);
    controller->Document(nullptr);

    controller->DocumentEdited(true);
    EXPECT_TRUE(window->IsDocumentEdited());
    controller->ShouldCascadeWindows(false);
    EXPECT_FALSE(controller->ShouldCascadeWindows());
    controller->ShouldCloseDocument(true);
    EXPECT_TRUE(controller->ShouldCloseDocument());
    EXPECT_TRUE(controller->IsWindowLoaded());
    controller->ShowWindow();
    EXPECT_TRUE(window->IsVisible());
    controller->SynchronizeWindowTitleWithDocumentName();
    controller->Close();
    EXPECT_FALSE(window->IsVisible());

    controller->WindowFrameAutosaveName(framework::New<Cocoa::NSString>("corvane.controller"));
    EXPECT_EQ(controller->WindowFrameAutosaveName()->StringValue(), "corvane.controller");
    controller->WindowFrameAutosaveName(nullptr);
    // Dropping the window leaves a getter that can still be dereferenced, since it then answers a
    // wrapper around nil.
    controller->Window(nullptr);
    EXPECT_EQ(controller->Window()->Operator_Compare(nullptr), 0);
}

TEST(NSWindowController, AControllerWithoutAWindowAnswersAWrapperAroundNil) {
    auto controller = framework::New<NSWindowController>(framework::New<NSWindow>(objc::Id{}, false));
    auto window = controller->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Operator_Compare(nullptr), 0);
    EXPECT_FALSE(controller->IsWindowLoaded());
    // A null Ref is refused, unlike the wrapper around nil above, which is accepted as having no
    // window.
    EXPECT_THROW(NSWindowController(framework::Ref<NSWindow>()), framework::NilObjectException);
}

TEST(NSWindowController, TheTitleForADocumentIsANewString) {
    auto controller = framework::New<NSWindowController>(constructed());
    auto name = framework::New<Cocoa::NSString>("Doc.txt");
    auto title = controller->WindowTitleForDocumentDisplayName(name);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->StringValue(), "Doc.txt");
    // Equal text with differing ids shows that the name itself was not handed back.
    EXPECT_NE(title->id(), name->id());
    EXPECT_THROW(controller->WindowTitleForDocumentDisplayName(nullptr), framework::NilObjectException);
}

}  // namespace
