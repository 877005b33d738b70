/*
 * Sets window properties through the wrapper and reads them back, on real windows and on wrappers
 * around nil. Tables of member pointers carry boolean properties through one loop, and other tests
 * cover bit masks, numbers, files and related objects. Getters for objects differ in how they
 * report absence: some give a null Ref, the window controller's gives a wrapper around nil.
 * Related objects come back in new wrappers, so they are compared by Cocoa object. One test
 * changes the emulated system version, which is shared, and must set it again before it ends.
 */
#include <gtest/gtest.h>

#include "platform/framework/FolderItem.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/System.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/graphics/NSColor.h"
#include "wrappers/cocoa/graphics/NSColorspace.h"
#include "wrappers/cocoa/menus/NSToolbar.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/cocoa/views/NSView.h"
#include "wrappers/cocoa/windows/NSDockTile.h"
#include "wrappers/cocoa/windows/NSScreen.h"
#include "wrappers/cocoa/windows/NSWindow.h"
#include "wrappers/cocoa/windows/NSWindowController.h"
#include "wrappers/core/CocoaClasses.h"

namespace {

using Cocoa::NSRect;
using Cocoa::NSWindow;

framework::Ref<NSWindow> constructed(uint32_t style = 15) {
    return framework::New<NSWindow>(NSRect{{50, 60}, {320, 240}}, style, NSWindow::NSBackingStoreBuffered, false);
}

// Holds no window at all. Used to check what getters answer and that setters do no harm when there
// is nothing to send to.
framework::Ref<NSWindow> aroundNil() { return framework::New<NSWindow>(objc::Id{}, false); }

// One boolean property as its name and its two accessors. The pointers are typed by signature,
// which lets a getter and a setter of the same name sit side by side.
struct Flag {
    const char* name;
    bool (NSWindow::*get)() const;
    void (NSWindow::*set)(bool);
};
// The same expression appears twice, but each field's pointer type selects its own overload: the
// const getter returning bool, then the setter taking bool. The stringised name goes into failure
// messages.
#define FLAG(name) Flag{#name, &NSWindow::name, &NSWindow::name}

TEST(NSWindowProperties, EveryReadWriteFlagRoundTrips) {
    auto window = constructed();
    for (const Flag& f : {FLAG(AcceptsMouseMovedEvents),
                          FLAG(AllowsConcurrentViewDrawing),
                          FLAG(AllowsToolTipsWhenApplicationIsInactive),
                          FLAG(Autodisplay),
                          FLAG(AutorecalculatesKeyViewLoop),
                          FLAG(CanBecomeVisibleWithoutLogin),
                          FLAG(CanHide),
                          FLAG(DisplaysWhenScreenProfileChanges),
                          FLAG(DocumentEdited),
                          FLAG(DynamicDepthLimit),
                          FLAG(HasShadow),
                          FLAG(HidesOnDeactivate),
                          FLAG(IgnoresMouseEvents),
                          FLAG(IsDocumentEdited),
                          FLAG(IsExcludedFromWindowsMenu),
                          FLAG(IsMovable),
                          FLAG(IsOpaque),
                          FLAG(IsReleasedWhenClosed),
                          FLAG(IsRestorable),
                          FLAG(MovableByBackground),
                          FLAG(OneShot),
                          FLAG(PreservesContentDuringLiveResize),
                          FLAG(PreventsAppTerminationWhenModal),
                          FLAG(ShowsResizeIndicator),
                          FLAG(ShowsToolbarButton),
                          FLAG(ViewsNeedDisplay),
                          FLAG(WorksWhenModal)}) {
        bool original = ((*window).*f.get)();
        // The opposite value goes first, so a setter that does nothing fails at once; the second
        // pass puts the old value back. A flag that starts true is set to false, then to true.
        // Restoring matters because all flags share one window, and DocumentEdited and
        // IsDocumentEdited even share one state.
        for (bool value : {!original, original}) {
            ((*window).*f.set)(value);
            EXPECT_EQ(((*window).*f.get)(), value) << f.name;
        }
        // The answer is false even for flags that start true on a real window, such as IsMovable.
        EXPECT_FALSE(((*aroundNil()).*f.get)()) << f.name << " of a wrapper around nil";
    }
    window->IsReleasedWhenClosed(false);  // the wrapper releases its window once
}
#undef FLAG

TEST(NSWindowProperties, PropertiesTheWindowKeepsStartAtTheUsualDefaults) {
    auto window = constructed();
    struct Case {
        const char* name;
        bool (NSWindow::*get)() const;
        bool expected;
    };
    for (Case c : {Case{"AllowsConcurrentViewDrawing", &NSWindow::AllowsConcurrentViewDrawing, true},
                   Case{"CanBecomeVisibleWithoutLogin", &NSWindow::CanBecomeVisibleWithoutLogin, false},
                   Case{"IsMovable", &NSWindow::IsMovable, true}, Case{"IsRestorable", &NSWindow::IsRestorable, true},
                   Case{"PreventsAppTerminationWhenModal", &NSWindow::PreventsAppTerminationWhenModal, true},
                   Case{"WorksWhenModal", &NSWindow::WorksWhenModal, false},
                   Case{"ShowsResizeIndicator", &NSWindow::ShowsResizeIndicator, true},
                   Case{"TitlebarAppearsTransparent", &NSWindow::TitlebarAppearsTransparent, false}})
        EXPECT_EQ(((*window).*c.get)(), c.expected) << c.name;
    EXPECT_EQ(window->CollectionBehavior(), 0);
    EXPECT_EQ(window->AspectRatio().width, 0);
    EXPECT_EQ(window->ContentAspectRatio().height, 0);
    EXPECT_EQ(window->WindowTitleVisibility(), NSWindow::NSWindowTitleVisible);
    EXPECT_EQ(window->PreferredBackingLocation(), NSWindow::NSWindowBackingLocationDefault);
    EXPECT_EQ(window->RepresentedURL(), nullptr);
    EXPECT_EQ(window->RestorationClass(), nullptr);
}

TEST(NSWindowProperties, StateFlagsFollowTheirMethods) {
    auto window = constructed();
    // Both names reach the same state: each is written once and read back through the other.
    window->DocumentEdited(true);
    EXPECT_TRUE(window->IsDocumentEdited());
    window->IsDocumentEdited(false);
    EXPECT_FALSE(window->DocumentEdited());

    window->DisableCursorRects();
    EXPECT_FALSE(window->AreCursorRectsEnabled());
    window->EnableCursorRects();
    EXPECT_TRUE(window->AreCursorRectsEnabled());
    window->DisableFlushWindow();
    EXPECT_TRUE(window->IsFlushWindowDisabled());
    window->EnableFlushWindow();
    EXPECT_FALSE(window->IsFlushWindowDisabled());

    EXPECT_FALSE(window->InLiveResize());
    EXPECT_FALSE(window->IsSheet());
    EXPECT_FALSE(window->IsOnActiveSpace());
    window->OrderFront();
    EXPECT_TRUE(window->IsOnActiveSpace()) << "on screen is on the one space";
    window->OrderOut();

    window->Transparency(0.5);
    EXPECT_FALSE(window->IsOpaque());
}

TEST(NSWindowProperties, CollectionFlagsChangeOnlyTheirOwnBit) {
    auto window = constructed();
    // Each setter turns on one bit: 0x1 for joining all spaces and 0x2 for moving to the active
    // one give 0x3. A setter that wrote the whole mask would lose the first.
    window->CanJoinAllSpaces(true);
    window->MoveToActiveSpace(true);
    EXPECT_EQ(window->CollectionBehavior(), 0x3);
    // The mask starts as 0x207. Clearing Managed takes out 0x4 and must leave 0x203, with 0x200
    // still set.
    window->CollectionBehavior(0x3 | 0x200 | 0x4);
    window->Managed(false);
    EXPECT_EQ(window->CollectionBehavior(), 0x203) << "bits above 0x100 survive";
    window->IgnoresCycle(true);
    EXPECT_TRUE(window->IgnoresCycle());
    EXPECT_FALSE(window->ParticipatesInCycle());

    uint32_t style = window->StyleMask();
    // The style mask follows the same rule: only 0x8000 is added, so 0x000F would become 0x800F,
    // and clearing the flag restores the starting value.
    window->FullSizeContentView(true);
    EXPECT_EQ(window->StyleMask(), style | 0x8000);
    window->FullSizeContentView(false);
    EXPECT_EQ(window->StyleMask(), style);

    window->WindowTitleVisibility(NSWindow::NSWindowTitleHidden);
    window->TitlebarAppearsTransparent(true);
    EXPECT_EQ(window->WindowTitleVisibility(), NSWindow::NSWindowTitleHidden);
    EXPECT_TRUE(window->TitlebarAppearsTransparent());
}

TEST(NSWindowProperties, FullScreenTakesTheScreensFrame) {
    auto window = constructed();
    EXPECT_FALSE(window->IsFullscreen());
    window->ToggleFullScreen();
    EXPECT_TRUE(window->IsFullscreen());
    NSRect screen = Cocoa::NSScreen::MainScreen()->Frame();
    EXPECT_EQ(window->Frame().size.width, screen.size.width);
    EXPECT_EQ(window->Frame().size.height, screen.size.height);
    window->ToggleFullScreen();
    EXPECT_FALSE(window->IsFullscreen());
}

TEST(NSWindowProperties, GatedMembersSendNothingOnOlderSystems) {
    auto window = constructed();
    window->CollectionBehavior(0);
    // The emulated version belongs to the process, not to this window, and stays until it is set
    // again.
    framework::System::SetEmulatedVersionForTesting(10, 5, 0);
    window->Managed(true);
    EXPECT_FALSE(window->Managed());
    EXPECT_EQ(window->CollectionBehavior(), 0) << "nothing was sent";
    window->CanJoinAllSpaces(true);
    EXPECT_TRUE(window->CanJoinAllSpaces()) << "ungated";
    window->ToggleFullScreen();
    EXPECT_FALSE(window->IsFullscreen());
    window->ToggleFullScreen();
    framework::System::SetEmulatedVersionForTesting(10, 6, 0);
    // Under 10.6 Managed goes through and adds 0x4, while FullscreenAllowed is still held back.
    // With the 0x1 that CanJoinAllSpaces set earlier the mask becomes 0x5.
    window->Managed(true);
    window->FullscreenAllowed(true);
    EXPECT_TRUE(window->Managed());
    EXPECT_FALSE(window->FullscreenAllowed());
    EXPECT_EQ(window->CollectionBehavior(), 0x5);
    // Leaves 10.10 in force for the tests that run next. The checks above are EXPECTs, which do
    // not return on failure, so this line is still reached after a failed one.
    framework::System::SetEmulatedVersionForTesting(10, 10, 0);
}

TEST(NSWindowProperties, SizesAndNumbersReadBackWhatWasSet) {
    auto window = constructed();
    window->MinSize({200, 100});
    EXPECT_EQ(window->MinSize().width, 200);
    EXPECT_EQ(window->MinSize().height, 100);
    window->ContentAspectRatio({4, 3});
    EXPECT_EQ(window->ContentAspectRatio().width, 4);
    EXPECT_EQ(window->ContentAspectRatio().height, 3);
    window->AspectRatio({16, 9});
    EXPECT_EQ(window->AspectRatio().width, 16);
    window->AlphaValue(0.5f);
    EXPECT_EQ(window->AlphaValue(), 0.5f);
    EXPECT_EQ(window->BackingScaleFactor(), 1.0f);
    // A message to nil would answer zero; the wrapper gives 1.0 instead, so callers can multiply
    // or divide by the factor.
    EXPECT_EQ(aroundNil()->BackingScaleFactor(), 1.0f);

    window->WindowLevel(NSWindow::NSFloatingWindowLevel);
    EXPECT_EQ(window->WindowLevel(), 2);
    window->WindowLevel(NSWindow::NSModalPanelWindowLevel);
    EXPECT_EQ(window->WindowLevel(), 100);
    window->SharingType(NSWindow::NSWindowSharingNone);
    EXPECT_EQ(window->SharingType(), NSWindow::NSWindowSharingNone);
    EXPECT_EQ(constructed()->SharingType(), NSWindow::NSWindowSharingReadOnly);
    window->PreferredBackingLocation(NSWindow::NSWindowBackingLocationMainMemory);
    EXPECT_EQ(window->BackingLocation(), NSWindow::NSWindowBackingLocationMainMemory);
    EXPECT_EQ(window->BackingType(), NSWindow::NSBackingStoreBuffered);
    EXPECT_GT(window->DepthLimit(), 0);
}

TEST(NSWindowProperties, AnimationBehaviourIsNotSwitchedOffByAWrapperAroundNil) {
    // With no window the getter answers the default behaviour, and the setter has to return
    // without an exception.
    EXPECT_EQ(aroundNil()->AnimationBehavior(), NSWindow::NSWindowAnimationBehaviorDefault);
    aroundNil()->AnimationBehavior(NSWindow::NSWindowAnimationBehaviorAlertPanel);
    auto window = constructed();
    window->AnimationBehavior(NSWindow::NSWindowAnimationBehaviorUtilityWindow);
    EXPECT_EQ(window->AnimationBehavior(), NSWindow::NSWindowAnimationBehaviorUtilityWindow);
}

TEST(NSWindowProperties, RepresentedFileAndFilenameWriteDifferently) {
    auto window = constructed();
    EXPECT_EQ(window->RepresentedFile(), nullptr);
    EXPECT_EQ(window->RepresentedFilename(), "");

    // Accented letters make the path longer in UTF-8 bytes than in characters, so a wrong encoding
    // on the way through Cocoa would show in the comparison.
    framework::String path = "/tmp/résumé.txt";
    window->Title("Plain");
    // RepresentedFile touches only the file, so the title stays; RepresentedFilename further down
    // also changes the title.
    window->RepresentedFile(framework::New<framework::FolderItem>(path, framework::FolderItem::PathTypeShell));
    EXPECT_EQ(window->Title(), "Plain");
    EXPECT_EQ(window->RepresentedFilename(), path) << "the file need not exist";
    EXPECT_EQ(window->RepresentedFile()->NativePath(), path);
    window->RepresentedFile(nullptr);
    EXPECT_EQ(window->RepresentedFilename(), "");
    EXPECT_EQ(window->Title(), "Plain");

    window->RepresentedFilename(path);
    EXPECT_NE(window->Title(), "Plain");
    EXPECT_EQ(window->RepresentedFilename(), path);

    auto url = framework::New<Cocoa::NSURL>(framework::String("file:///tmp/a.txt"));
    window->RepresentedURL(url);
    // Each read makes a wrapper of its own, so the Refs differ while the URL beneath them, and the
    // one passed in, compare equal.
    auto first = window->RepresentedURL(), second = window->RepresentedURL();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Operator_Compare(second.get()), 0);
    EXPECT_EQ(first->Operator_Compare(url.get()), 0);
    // Setting a wrapper around nil clears the URL, and the getter then answers a null Ref rather
    // than wrapping nil again.
    window->RepresentedURL(framework::New<Cocoa::NSURL>(objc::Id{}, false));
    EXPECT_EQ(window->RepresentedURL(), nullptr);

    window->SetTitleWithRepresentedFile(
        framework::New<framework::FolderItem>("/tmp/été", framework::FolderItem::PathTypeShell));
    EXPECT_EQ(window->RepresentedFilename(), "/tmp/été") << "the path goes unchanged";

    window->RestorationClass(objc::lookUpClass("NSObject"));
    EXPECT_EQ(window->RestorationClass(), objc::lookUpClass("NSObject"));
    window->MiniwindowTitle("Mini");
    EXPECT_EQ(window->MiniwindowTitle(), "Mini");
}

TEST(NSWindowProperties, RelatedObjectsAreNewWrappersOfTheDeclaredClass) {
    auto window = constructed();
    EXPECT_EQ(window->AttachedSheet(), nullptr);
    EXPECT_EQ(window->ParentWindow(), nullptr);
    // Unlike the two getters above, this one answers a wrapper around nil when nothing is set, so
    // a null check does not reveal a missing controller. Its setter refuses null.
    auto controller = window->WindowController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Operator_Compare(nullptr), 0) << "a wrapper around nil";
    EXPECT_THROW(window->WindowController(nullptr), framework::NilObjectException);

    auto first = window->ContentView(), second = window->ContentView();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Operator_Compare(second.get()), 0);
    first.reset();
    EXPECT_NE(second->id(), nullptr);

    // With no view given, AppKit makes the window its own first responder. The wrapper still has
    // the declared type NSResponder, not NSWindow, though the object beneath is the window.
    window->MakeFirstResponder(nullptr);
    auto responder = window->FirstResponder();
    ASSERT_NE(responder, nullptr);
    EXPECT_EQ(responder->ClassName(), "Cocoa.NSResponder");
    EXPECT_EQ(responder->Operator_Compare(window.get()), 0);

    auto tile = window->DockTile();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->Operator_Compare(window->DockTile().get()), 0) << "one tile per window";
    EXPECT_EQ(tile->Owner(), window->id());
    EXPECT_NE(window->ColorSpace(), nullptr) << "the screen's until set";
    auto gray = framework::New<Cocoa::NSColorspace>(
        objc::send<objc::Id>(objc::lookUpClass("NSColorSpace"), "genericGrayColorSpace"), false);
    window->ColorSpace(gray);
    EXPECT_EQ(window->ColorSpace()->Operator_Compare(gray.get()), 0);
    window->InitialFirstResponder(second);
    EXPECT_EQ(window->InitialFirstResponder()->Operator_Compare(second.get()), 0);
    auto parent = constructed();
    window->ParentWindow(parent);
    EXPECT_EQ(window->ParentWindow()->Operator_Compare(parent.get()), 0);
    // The parent is declared after the window and so is destroyed first; the link is cleared while
    // both still exist.
    window->ParentWindow(nullptr);
    EXPECT_EQ(window->ParentWindow(), nullptr);
    EXPECT_NE(window->WindowScreen(), nullptr);

    window->BackgroundColor(nullptr);
    window->WindowToolbar(nullptr);
    EXPECT_EQ(window->WindowToolbar(), nullptr);
    EXPECT_EQ(window->BackgroundColor(), nullptr);
}

TEST(NSWindowProperties, AToolbarReadBackIsAPlainWrapper) {
    auto window = constructed();
    auto toolbar = framework::New<CocoaToolbar::NSToolbar>("corvane.test", nullptr);
    toolbar->DefaultItems({CocoaToolbar::NSToolbarPrintItemIdentifier()});
    toolbar->AllowedItems({CocoaToolbar::NSToolbarPrintItemIdentifier()});
    window->WindowToolbar(toolbar);
    {
        // The inner scope ends the read-back wrapper before the delegate is checked. Its
        // destruction must not strip the delegate that belongs to the original toolbar wrapper, or
        // the toolbar would lose its source of items.
        auto read = window->WindowToolbar();
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Operator_Compare(toolbar.get()), 0);
        EXPECT_NE(read, toolbar);
    }
    EXPECT_NE(objc::send<objc::Id>(toolbar->id(), "delegate"), nullptr) << "the builder's delegate stays";
    window->WindowToolbar(nullptr);
}

TEST(NSWindowProperties, AKeptURLGoesWithItsWindow) {
    auto url = framework::New<Cocoa::NSURL>(framework::String("file:///tmp/kept.txt"));
    auto before = objc::retainCount(url->id());
    {
        auto window = framework::New<NSWindow>(NSRect{{0, 0}, {50, 50}}, 15u, NSWindow::NSBackingStoreBuffered, true);
        window->RepresentedURL(url);
        EXPECT_EQ(objc::retainCount(url->id()), before + 1) << "the window keeps the URL";
    }
    // The window went with its wrapper at the end of the scope and gave its reference back, so
    // neither the setter nor the teardown leaks one.
    EXPECT_EQ(objc::retainCount(url->id()), before);
}

// The tile keeps its window as a bare reference: a caller who holds the tile after the window has gone
// meets nil, not freed memory (the sanitizers see any use of it).
TEST(NSWindowProperties, ATileThatOutlivesItsWindowHasNoOwner) {
    // Declared outside the scope so that it lives longer than the window.
    framework::Ref<Cocoa::NSDockTile> tile;
    {
        auto window = framework::New<NSWindow>(NSRect{{0, 0}, {50, 50}}, 15u, NSWindow::NSBackingStoreBuffered, true);
        tile = window->DockTile();
        EXPECT_EQ(tile->Owner(), window->id());
    }
    EXPECT_EQ(tile->Owner(), nullptr);
    EXPECT_EQ(Cocoa::NSObjectFromID(tile->Owner(), false, false), nullptr);
}

}  // namespace
