#include <gtest/gtest.h>

#include <functional>

#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"
#include "platform/objc/Strings.h"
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

objc::Id made(const char* cls) { return objc::send<objc::Id>(objc::lookUpClass(cls), "new"); }

objc::Id url() {
    objc::Owned text = objc::toNSString("http://h/x");
    return objc::retained(objc::send<objc::Id>(objc::lookUpClass("NSURL"), "URLWithString:", text.get())).take();
}

struct Maker {
    const char* name;
    std::function<objc::Id()> native;  // a new reference the caller owns
    std::function<Ref<Cocoa::NSObject>(objc::Id, bool)> wrap;
};

template <typename Wrapper>
std::function<Ref<Cocoa::NSObject>(objc::Id, bool)> wrapAs() {
    return [](objc::Id id, bool owns) { return New<Wrapper>(id, owns); };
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

TEST(Ownership, EveryWorkspaceAndURLWrapperLeavesTheCountAsItFoundIt) {
    for (const Maker& make : makers()) {
        SCOPED_TRACE(make.name);
        objc::Owned object(make.native());
        ASSERT_NE(object.get(), nullptr);
        objc::NSUInteger before = objc::retainCount(object.get());
        {
            auto wrapper = make.wrap(object.get(), false);
            EXPECT_EQ(objc::retainCount(object.get()), before + 1);
        }
        EXPECT_EQ(objc::retainCount(object.get()), before);
        objc::send<objc::Id>(object.get(), "retain");  // the reference a wrapper with ownership takes over
        { auto owner = make.wrap(object.get(), true); }
        EXPECT_EQ(objc::retainCount(object.get()), before);
    }
}

TEST(Ownership, AllocatingURLConstructorsHandTheirOneReferenceToTheWrapper) {
    auto base = Cocoa::NSURL::CreateWithString("http://h/d/");
    std::vector<std::pair<const char*, Ref<Cocoa::NSObject>>> wrappers = {
        {"text and base", New<Cocoa::NSURL>(String("p"), base)},
        {"scheme, host and path", New<Cocoa::NSURL>(String("http"), String("h"), String("/p"))},
    };
    for (auto& [name, wrapper] : wrappers) {
        SCOPED_TRACE(name);
        objc::Owned kept = objc::retained(wrapper->id());
        objc::NSUInteger withWrapper = objc::retainCount(kept.get());
        wrapper.reset();
        EXPECT_EQ(objc::retainCount(kept.get()), withWrapper - 1);
    }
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
