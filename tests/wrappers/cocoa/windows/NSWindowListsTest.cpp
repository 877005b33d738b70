/*
 * Drives window calls that produce lists, data or saved state and checks the results against a
 * real Cocoa window. Listed windows and drawers come back as wrappers, so the tests compare the
 * underlying objects and count references to see that a dropped wrapper releases just its own.
 * Frames saved by name outlive the call that saved them, so the test that creates them also
 * removes them.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/objc/Send.h"
#include "tests/wrappers/cocoa/windows/WindowTesting.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/views/NSView.h"
#include "wrappers/cocoa/windows/NSDrawer.h"
#include "wrappers/cocoa/windows/NSWindow.h"

namespace {

using Cocoa::NSRect;
using Cocoa::NSWindow;

framework::Ref<NSWindow> constructed(uint32_t style = 15) {
    return framework::New<NSWindow>(NSRect{{50, 60}, {320, 240}}, style, NSWindow::NSBackingStoreBuffered, false);
}

// Copies by length because the data's bytes carry no terminator. The length is capped at what the
// data holds, so empty or short output yields a shorter string and a failed comparison rather than
// a read past the end.
std::string startOf(const framework::Ref<Cocoa::NSData>& data, std::size_t length) {
    auto bytes = static_cast<const char*>(objc::send<const void*>(data->id(), "bytes"));
    return std::string(bytes, std::min<std::size_t>(length, objc::send<objc::NSUInteger>(data->id(), "length")));
}

TEST(NSWindowLists, DrawingOutputIsPdfOrEpsAndReleasedOnce) {
    auto window = constructed();
    NSRect content = window->ContentRect(window->Frame());
    // The content rectangle comes back in screen coordinates, while the drawing calls take the
    // window's own, so the origin is moved to zero and only the size is kept.
    content.origin = {0, 0};
    struct Case {
        const char* start;
        framework::Ref<Cocoa::NSData> (NSWindow::*draw)(NSRect);
    };
    for (Case c : {Case{"%PDF", &NSWindow::DataWithPDF}, Case{"%!PS-Adobe", &NSWindow::DataWithEPS}}) {
        auto data = ((*window).*c.draw)(content);
        ASSERT_NE(data, nullptr) << c.start;
        EXPECT_EQ(startOf(data, std::string(c.start).size()), c.start);
        // This extra reference keeps the data alive after the wrapper goes, so its count can still
        // be read. The count is taken with both references held; the reset must lower it by
        // exactly one.
        objc::Owned kept = objc::retained(data->id());
        auto withWrapper = objc::retainCount(kept.get());
        data.reset();
        EXPECT_EQ(objc::retainCount(kept.get()), withWrapper - 1) << c.start;
    }
}

TEST(NSWindowLists, CursorRectanglesOfNoViewSendNothing) {
    auto window = constructed();
    // A null Ref and a wrapper around nil must both pass without an exception; the window's real
    // view follows as the ordinary case.
    window->InvalidateCursorRects(nullptr);
    window->InvalidateCursorRects(framework::New<Cocoa::NSView>(objc::Id{}, false));
    window->InvalidateCursorRects(window->ContentView());
    window->CacheImageInRect({{0, 0}, {10, 10}});
    window->RestoreCachedImage();
    window->DiscardCachedImage();
    window->DisableScreenUpdatesUntilFlush();
    window->DisableSnapshotRestoration();
    EXPECT_GT(NSWindow::DefaultDepthLimit(), 0);
}

TEST(NSWindowLists, ChildWindowsAreAddedListedAndRemoved) {
    auto window = constructed(), child = constructed();
    EXPECT_TRUE(window->ChildWindows().empty());
    window->AddChildWindow(child, NSWindow::NSWindowAbove);
    auto children = window->ChildWindows();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0]->Operator_Compare(child.get()), 0);
    // The list holds a new wrapper, not the Ref that was added.
    EXPECT_NE(children[0], child);
    auto withList = objc::retainCount(child->id());
    children.clear();
    EXPECT_EQ(objc::retainCount(child->id()), withList - 1) << "the listed wrapper held a reference of its own";
    window->RemoveChildWindow(child);
    EXPECT_TRUE(window->ChildWindows().empty());
}

TEST(NSWindowLists, DrawersOfTheWindowAreListed) {
    auto window = constructed();
    EXPECT_TRUE(window->Drawers().empty());
    objc::Owned drawer{window_testing::NewDrawer()};
    objc::send(drawer.get(), "setParentWindow:", window->id());
    auto drawers = window->Drawers();
    ASSERT_EQ(drawers.size(), 1u);
    EXPECT_EQ(drawers[0]->id(), drawer.get());
    EXPECT_TRUE(constructed()->Drawers().empty()) << "another window's drawer is not listed";
    // Unlinks the drawer while both it and the window are still alive.
    objc::send(drawer.get(), "setParentWindow:", objc::Id{});
}

TEST(NSWindowLists, AFrameSavedUnderANameIsRestored) {
    auto window = constructed();
    NSRect saved = window->Frame();
    window->SaveFrame("f");
    // Moves away from the starting origin so that restoring it is visible.
    window->FrameOrigin({100, 100});
    EXPECT_TRUE(window->SetFrame("f"));
    EXPECT_EQ(window->Frame().origin.x, saved.origin.x);
    EXPECT_EQ(window->Frame().origin.y, saved.origin.y);
    EXPECT_EQ(window->Frame().size.width, saved.size.width);

    framework::String text = window->FrameString();
    window->FrameOrigin({120, 130});
    window->FrameString(text);
    EXPECT_EQ(window->Frame().origin.x, saved.origin.x);

    NSRect moved = {{100, 100}, saved.size};
    window->Frame(false, moved);
    EXPECT_FALSE(window->SetFrame("never saved"));
    EXPECT_EQ(window->Frame().origin.x, 100) << "the frame stays";
    NSWindow::RemoveFrame("f");
    EXPECT_FALSE(window->SetFrame("f", true));
    window->FrameAutosaveName("corvane.autosave");
    EXPECT_EQ(window->FrameAutosaveName(), "corvane.autosave");
    NSWindow::RemoveFrame("corvane.autosave");
}

TEST(NSWindowLists, TheVisibleWindowIsFoundByNumberAndPoint) {
    auto window = constructed();
    window->OrderFront();
    int32_t number = window->WindowNumber();
    auto numbers = NSWindow::WindowNumbers(0);
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), number), numbers.end());
    NSRect frame = window->Frame();
    // A frame at x 50 and 320 wide has its centre at x 210.
    Cocoa::NSPoint centre{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
    EXPECT_EQ(NSWindow::WindowNumberAtPoint(centre, 0), number);
    EXPECT_NE(NSWindow::WindowNumberAtPoint(centre, number), number) << "below itself";
    window->OrderOut();
    // The list is a snapshot, so it must be fetched again after the window is hidden.
    numbers = NSWindow::WindowNumbers(0);
    EXPECT_EQ(std::find(numbers.begin(), numbers.end(), number), numbers.end());
}

TEST(NSWindowLists, DraggedTypesMayBeAnEmptyList) {
    auto window = constructed();
    window->RegisterForDraggedTypes({});
    window->RegisterForDraggedTypes({"public.utf8-plain-text"});
    window->UnregisterDraggedTypes();
    window->SetTitleWithRepresentedFile(nullptr);
    EXPECT_EQ(window->RepresentedFilename(), "");
}

}  // namespace
