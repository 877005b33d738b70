#include <gtest/gtest.h>

#include <functional>

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/bundles/NSError.h"
#include "wrappers/cocoa/graphics/NSImage.h"
#include "wrappers/cocoa/services/NSPasteboard.h"
#include "wrappers/cocoa/services/NSRunningApplication.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/cocoa/system/NSWorkspace.h"
#include "wrappers/cocoa/views/NSView.h"
#include "wrappers/cocoa/windows/NSResponder.h"
#include "wrappers/cocoa/windows/NSScreen.h"
#include "wrappers/core/CocoaClasses.h"

using framework::New;
using framework::Ref;
using framework::String;

namespace {

using ownership::made;
using ownership::Maker;
using ownership::wrapAs;

objc::Id url() {
    objc::Owned text = objc::toNSString("http://h/x");
    return objc::retained(objc::send<objc::Id>(objc::lookUpClass("NSURL"), "URLWithString:", text.get())).take();
}

// The wrappers care only for the object they hold: classes the platform cannot make here stand in as NSObject.
std::vector<Maker> makers() {
    return {
        {"NSURL", url, wrapAs<Cocoa::NSURL>()},
        {"NSWorkspace",
         [] { return objc::retained(objc::send<objc::Id>(objc::lookUpClass("NSWorkspace"), "sharedWorkspace")).take(); },
         wrapAs<Cocoa::NSWorkspace>()},
        {"NSImage", [] { return made("NSImage"); }, wrapAs<Cocoa::NSImage>()},
        {"NSView", [] { return made("NSView"); }, wrapAs<Cocoa::NSView>()},
        {"NSResponder", [] { return made("NSResponder"); }, wrapAs<Cocoa::NSResponder>()},
        {"NSScreen", [] { return made("NSObject"); }, wrapAs<Cocoa::NSScreen>()},
        {"NSRunningApplication", [] { return made("NSObject"); }, wrapAs<Cocoa::NSRunningApplication>()},
        {"NSPasteboard", [] { return made("NSObject"); }, wrapAs<Cocoa::NSPasteboard>()},
        {"NSError", [] { return made("NSObject"); }, wrapAs<Cocoa::NSError>()},
    };
}

TEST(Ownership, EveryWorkspaceAndURLWrapperLeavesTheCountAsItFoundIt) { ownership::ExpectBalanced(makers()); }

TEST(Ownership, AllocatingURLConstructorsHandTheirOneReferenceToTheWrapper) {
    auto base = Cocoa::NSURL::CreateWithString("http://h/d/");
    std::vector<std::pair<const char*, Ref<Cocoa::NSObject>>> wrappers = {
        {"text and base", New<Cocoa::NSURL>(String("p"), base)},
        {"scheme, host and path", New<Cocoa::NSURL>(String("http"), String("h"), String("/p"))},
    };
    ownership::ExpectEachHoldsOne(wrappers);
}

TEST(Ownership, TheSharedWorkspaceIsRetainedOnceForTheRun) {
    objc::Id native = objc::send<objc::Id>(objc::lookUpClass("NSWorkspace"), "sharedWorkspace");
    auto trash = [] { Cocoa::NSWorkspace::PerformMoveToTrash(New<framework::FolderItem>("/nonexistent"), std::nullopt); };
    trash();
    objc::NSUInteger after = objc::retainCount(native);
    trash();
    trash();
    EXPECT_EQ(objc::retainCount(native), after);
}

TEST(Ownership, FactoryTableClassesJoinTheRegistry) {
    objc::Owned link(url());
    EXPECT_EQ(Cocoa::NSObjectFromID(link.get(), false, false)->ClassName(), "Cocoa.NSURL");
    objc::Id workspace = objc::send<objc::Id>(objc::lookUpClass("NSWorkspace"), "sharedWorkspace");
    EXPECT_EQ(Cocoa::NSObjectFromID(workspace, false, false)->ClassName(), "Cocoa.NSWorkspace");
    objc::Owned image(made("NSImage")), view(made("NSView")), responder(made("NSResponder"));
    EXPECT_EQ(Cocoa::NSObjectFromID(image.get(), false, false)->ClassName(), "Cocoa.NSImage");
    EXPECT_EQ(Cocoa::NSObjectFromID(view.get(), false, false)->ClassName(), "Cocoa.NSView");
    EXPECT_EQ(Cocoa::NSObjectFromID(responder.get(), false, false)->ClassName(), "Cocoa.NSResponder");
}

}  // namespace
