/*
 * Checks that wrappers give back the references they take. One test pairs a way of obtaining a
 * Cocoa object with a way of wrapping it and hands the rows to a shared balance check; the other
 * builds wrappers that allocate their own object and expects each to hold one reference.
 */
#include <gtest/gtest.h>

#include "tests/harness/WrapperOwnership.h"
#include "tests/wrappers/cocoa/windows/WindowTesting.h"
#include "wrappers/cocoa/graphics/NSColorspace.h"
#include "wrappers/cocoa/menus/NSMenu.h"
#include "wrappers/cocoa/text/NSText.h"
#include "wrappers/cocoa/windows/NSApplication.h"
#include "wrappers/cocoa/windows/NSDocument.h"
#include "wrappers/cocoa/windows/NSDockTile.h"
#include "wrappers/cocoa/windows/NSDrawer.h"
#include "wrappers/cocoa/windows/NSEvent.h"
#include "wrappers/cocoa/windows/NSScreen.h"
#include "wrappers/cocoa/windows/NSWindow.h"
#include "wrappers/cocoa/windows/NSWindowController.h"

namespace {

using ownership::made;
using ownership::wrapAs;

// The main screen is borrowed from AppKit, so it is retained before being handed out as owned.
objc::Id retainedScreen() {
    return objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("NSScreen"), "mainScreen"), "retain");
}

// Cocoa's shared objects are not owned by whoever asks for them. The extra retain gives the caller
// a reference of its own to release, as with an object it allocated.
objc::Id retainedShared(const char* cls, const char* selector) {
    return objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass(cls), selector), "retain");
}

TEST(Ownership, EveryApplicationAndWindowWrapperLeavesTheCountAsItFoundIt) {
    ownership::ExpectBalanced({
        {"NSResponder", [] { return made("NSResponder"); }, wrapAs<Cocoa::NSResponder>()},
        {"NSDocument", [] { return made("NSDocument"); }, wrapAs<Cocoa::NSDocument>()},
        {"NSDrawer", [] { return window_testing::NewDrawer(); }, wrapAs<Cocoa::NSDrawer>()},
        {"NSApplication", [] { return retainedShared("NSApplication", "sharedApplication"); },
         wrapAs<Cocoa::NSApplication>()},
        {"NSScreen", [] { return retainedScreen(); }, wrapAs<Cocoa::NSScreen>()},
        {"NSDockTile", [] { return made("NSDockTile"); }, wrapAs<Cocoa::NSDockTile>()},
        {"NSWindow", [] { return made("NSWindow"); }, wrapAs<Cocoa::NSWindow>()},
        {"NSWindowController", [] { return made("NSWindowController"); }, wrapAs<Cocoa::NSWindowController>()},
        {"NSEvent", [] { return made("NSEvent"); }, wrapAs<Cocoa::NSEvent>()},
        {"NSMenu", [] { return made("NSMenu"); }, wrapAs<Cocoa::NSMenu>()},
        {"NSText", [] { return made("NSText"); }, wrapAs<Cocoa::NSText>()},
        {"NSColorSpace", [] { return retainedShared("NSColorSpace", "genericRGBColorSpace"); },
         wrapAs<Cocoa::NSColorspace>()},
    });
}

TEST(Ownership, AllocatingConstructorsHoldOneReference) {
    // Holds every wrapper as its base type and keeps it alive until the check below has run. The
    // controller is given a wrapper around nil, so no real window takes part in its count.
    std::vector<std::pair<const char*, framework::Ref<Cocoa::NSObject>>> wrappers{
        {"NSDockTile", framework::New<Cocoa::NSDockTile>()},
        {"NSWindow", framework::New<Cocoa::NSWindow>(Cocoa::NSRect{{0, 0}, {50, 50}}, 3u,
                                                     Cocoa::NSWindow::NSBackingStoreBuffered, true)},
        {"NSWindowController",
         framework::New<Cocoa::NSWindowController>(framework::New<Cocoa::NSWindow>(objc::Id{}, false))},
    };
    ownership::ExpectEachHoldsOne(wrappers);
}

}  // namespace
