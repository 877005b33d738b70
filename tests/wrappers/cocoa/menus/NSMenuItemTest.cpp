/*
 * Checks menu item wrappers made from a title or from a framework MenuItem, then their state,
 * images and relations. An item made from a framework item keeps a reference to it in
 * fromFWMenuItem, so the tests follow that link as well as the native properties. They also
 * separate the answers for something absent: an empty wrapper, a null reference, an ignored call
 * or an exception.
 */
#include <gtest/gtest.h>

#include "platform/framework/FrameworkExceptions.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/graphics/NSImage.h"
#include "wrappers/cocoa/menus/NSMenu.h"
#include "wrappers/cocoa/menus/NSMenuItem.h"

using Cocoa::NSMenuItem;
using framework::New;
using framework::Ref;
using framework::String;
using framework::gui::MenuItem;

namespace {

Ref<MenuItem> frameworkItem(const char* text) {
    auto item = New<MenuItem>();
    item->SetText(text);
    return item;
}

TEST(NSMenuItem, MadeFromTitleActionAndKeyReadsThemBack) {
    NSMenuItem quit("Quit", "terminate:", "q");
    EXPECT_EQ(quit.Title(), String("Quit"));
    EXPECT_EQ(quit.Action(), String("terminate:"));
    EXPECT_EQ(quit.KeyEquivalent(), String("q"));

    NSMenuItem tagged("Item", 7);
    EXPECT_EQ(tagged.Title(), String("Item"));
    EXPECT_EQ(tagged.Tag(), 7);
    EXPECT_EQ(tagged.fromFWMenuItem, nullptr);
}

TEST(NSMenuItem, FromAFrameworkItemKeepsItsLinkAndOnlyItsText) {
    EXPECT_EQ(NSMenuItem::CreateFromMenuItem(nullptr), nullptr);

    Ref<MenuItem> open = frameworkItem("Open");
    Ref<NSMenuItem> item = NSMenuItem::CreateFromMenuItem(open);
    EXPECT_EQ(item->Title(), String("Open"));
    EXPECT_EQ(item->Tag(), 0);
    EXPECT_FALSE(item->Separator());
    EXPECT_EQ(item->fromFWMenuItem, open);

    // A text of "-" makes a separator instead of a titled item, and the link to the framework item
    // is kept all the same.
    Ref<MenuItem> dash = frameworkItem("-");
    Ref<NSMenuItem> separator = NSMenuItem::CreateFromMenuItem(dash);
    EXPECT_TRUE(separator->Separator());
    EXPECT_EQ(separator->fromFWMenuItem, dash);

    // The weak reference does not keep the framework item alive. Once the local reference and the
    // wrapper are gone it must have expired, which shows that nothing else, such as a reference
    // cycle, still holds the item.
    std::weak_ptr<MenuItem> watched = open;
    open.reset();
    item.reset();
    EXPECT_TRUE(watched.expired());
}

TEST(NSMenuItem, StatesAndFlagsRoundTrip) {
    NSMenuItem item("Item", 0);
    for (auto state : {NSMenuItem::NSMixedState, NSMenuItem::NSOffState, NSMenuItem::NSOnState}) {
        item.State(state);
        EXPECT_EQ(item.State(), state);
    }
    item.Enabled(false);
    EXPECT_FALSE(item.Enabled());
    item.KeyEquivalentModifierMask(1 << 20);
    EXPECT_EQ(item.KeyEquivalentModifierMask(), 1 << 20);
    item.ToolTip("tip");
    EXPECT_EQ(item.ToolTip(), String("tip"));
    item.IndentationLevel(2);
    EXPECT_EQ(item.IndentationLevel(), 2);
}

TEST(NSMenuItem, ImagesAndAbsentRelations) {
    NSMenuItem item("Item", 0);
    Ref<Cocoa::NSImage> none = item.Image();
    // A missing image reads as a wrapper with a null id, while a missing menu or submenu reads as
    // a null reference.
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->id(), nullptr);
    item.Image(nullptr);  // ignored
    // Null is refused here, although the plain Image setter just above accepts and ignores it.
    EXPECT_THROW(item.OnStateImage(nullptr), framework::NilObjectException);
    EXPECT_THROW(item.Submenu(nullptr), framework::NilObjectException);
    EXPECT_EQ(item.Menu(), nullptr);
    EXPECT_EQ(item.Submenu(), nullptr);
}

TEST(NSMenuItem, WrapperLeavesTheCountAsItFoundIt) {
    // Each row gives a name, a maker of the native object and the wrapper type to try on it.
    ownership::ExpectBalanced({
        {"NSMenuItem", [] { return ownership::made("NSMenuItem"); }, ownership::wrapAs<NSMenuItem>()},
        {"NSMenu", [] { return ownership::made("NSMenu"); }, ownership::wrapAs<Cocoa::NSMenu>()},
    });
}

}  // namespace
