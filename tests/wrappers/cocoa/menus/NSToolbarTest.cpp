/*
 * Tests toolbars and their items, partly by messaging the toolbar's delegate directly and partly
 * by showing a real window. A toolbar keeps lists of allowed and default identifiers and a
 * register of items; its delegate answers the platform from these and passes actions to the
 * handler, which Calls records as lines. The window tests set up items and lists first, then
 * attach the toolbar and let events run before reading what was laid out. Lifetime is the other
 * theme: items, windows and native toolbars can outlive the toolbar wrapper and must not call into
 * it afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Classes.h"
#include "wrappers/cocoa/graphics/NSImage.h"
#include "tests/harness/RealInput.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/menus/NSMenuItem.h"
#include "wrappers/cocoa/menus/NSToolbar.h"
#include "wrappers/cocoa/menus/NSToolbarItem.h"
#include "wrappers/cocoa/menus/NSToolbarItemInterface.h"

using CocoaToolbar::NSToolbar;
using CocoaToolbar::NSToolbarItem;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

// Passed by value to native methods that take a window rectangle, so the order and types of the
// fields have to match the platform's own: origin, then size.
struct Rect {
    Cocoa::NSPoint origin;
    Cocoa::NSSize size;
};

struct Calls {
    std::vector<std::string> lines;
    // The closure keeps a bare pointer to this object, so it may be called only while the object
    // is alive. A call with identifier "C" and no menu item is recorded as "C nil".
    CocoaToolbar::ActionDelegate handler() {
        return [this](const String& identifier, const Ref<Cocoa::NSMenuItem>& item) {
            lines.push_back(identifier.ToUTF8() + (item ? " item" : " nil"));
        };
    }
};

objc::Owned newWindow() {
    objc::Owned window(objc::send<objc::Id>(objc::lookUpClass("NSWindow"), "alloc"));
    // The initializer uses up the reference from alloc and may return a different object. take()
    // therefore gives that reference up, and the result gets a new holder.
    window = objc::Owned(objc::send<objc::Id>(window.take(), "initWithContentRect:styleMask:backing:defer:",
                                              Rect{{100, 100}, {500, 200}}, objc::NSUInteger{15}, objc::NSUInteger{2},
                                              objc::BOOL{0}));
    // A window made in code releases itself on closing by default. Owned releases it as well, so
    // leaving the default on would be one release too many.
    objc::send(window.get(), "setReleasedWhenClosed:", objc::BOOL{0});
    return window;
}

std::vector<std::string> identifiersOf(const std::vector<Ref<NSToolbarItem>>& items) {
    std::vector<std::string> identifiers;
    for (const auto& item : items) identifiers.push_back(item->ItemIdentifier().ToUTF8());
    return identifiers;
}

TEST(NSToolbarItem, KeepsItsEnabledStateAndReadsBackItsValues) {
    NSToolbarItem item("A");
    EXPECT_TRUE(item.Enabled());
    EXPECT_TRUE(New<NSToolbarItem>(item.id(), false)->Enabled());
    EXPECT_EQ(item.ItemIdentifier(), String("A"));
    EXPECT_TRUE(item.ToolTip().IsEmpty());
    item.ItemLabel("Label");
    item.PaletteLabel("Palette");
    item.Tag(5);
    EXPECT_EQ(item.ItemLabel(), String("Label"));
    EXPECT_EQ(item.PaletteLabel(), String("Palette"));
    EXPECT_EQ(item.Tag(), 5);
    for (auto priority : {NSToolbarItem::NSToolbarItemVisibilityPriorityStandard, NSToolbarItem::NSToolbarItemVisibilityPriorityLow,
                          NSToolbarItem::NSToolbarItemVisibilityPriorityHigh, NSToolbarItem::NSToolbarItemVisibilityPriorityUser}) {
        item.VisibilityPriority(priority);
        EXPECT_EQ(item.VisibilityPriority(), priority);
    }
    // Without an image the getter still gives a wrapper, with a null id. The setter refuses null,
    // unlike the Image setter of a menu item, which ignores it.
    ASSERT_NE(item.Image(), nullptr);
    EXPECT_EQ(item.Image()->id(), nullptr);
    EXPECT_THROW(item.Image(nullptr), framework::NilObjectException);
    // The item has not been put into any toolbar.
    EXPECT_FALSE(item.IsVisible());
}

TEST(NSToolbar, ListsRegistryAndDelegateAnswers) {
    Calls calls;
    NSToolbar empty("", calls.handler());
    EXPECT_EQ(empty.id(), nullptr);
    EXPECT_TRUE(empty.Items().empty());

    NSToolbar toolbar("lists", calls.handler());
    // Reading the allowed list raises until one has been set. An empty list counts as set, as the
    // lines after the delegate checks show.
    EXPECT_THROW(toolbar.AllowedItems(), framework::NilObjectException);
    objc::Id delegate = objc::send<objc::Id>(toolbar.id(), "delegate");
    EXPECT_STREQ(objc::className(objc::classOf(delegate)), "OVNSToolbarDelegate");
    EXPECT_EQ(objc::send<objc::Id>(delegate, "toolbarDefaultItemIdentifiers:", toolbar.id()), nullptr);
    toolbar.AllowedItems({});
    EXPECT_TRUE(toolbar.AllowedItems().empty());
    toolbar.DefaultItems({"A", "B"});
    EXPECT_EQ(toolbar.DefaultItems(), (std::vector<String>{"A", "B"}));

    auto first = New<NSToolbarItem>("A"), second = New<NSToolbarItem>("A");
    toolbar.AddItem(first);
    // Both items have the identifier "A". The later one takes the place of the earlier, so the
    // delegate must hand out second.
    toolbar.AddItem(second);
    EXPECT_THROW(toolbar.AddItem(nullptr), framework::NilObjectException);
    objc::Owned a = objc::toNSString("A"), b = objc::toNSString("B");
    auto ask = "toolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:";
    EXPECT_EQ(objc::send<objc::Id>(delegate, ask, toolbar.id(), a.get(), objc::BOOL{1}), second->id());
    // "B" is in the default list but no item was added for it, so the delegate has none to give.
    EXPECT_EQ(objc::send<objc::Id>(delegate, ask, toolbar.id(), b.get(), objc::BOOL{1}), nullptr);
    // Validation follows the item's enabled state, so the same question gets the opposite answer
    // after the change.
    EXPECT_TRUE(objc::send<objc::BOOL>(delegate, "validateToolbarItem:", second->id()));
    second->Enabled(false);
    EXPECT_FALSE(objc::send<objc::BOOL>(delegate, "validateToolbarItem:", second->id()));

    // Nothing unwinds through the native call: a toolbar without handler answers on.
    NSToolbar silent("silent", nullptr);
    objc::send(objc::send<objc::Id>(silent.id(), "delegate"), "printDocument:", objc::Id{});
    // The same message to the toolbar that has a handler reports the print identifier, without a
    // menu item.
    objc::send(delegate, "printDocument:", objc::Id{});
    EXPECT_EQ(calls.lines, (std::vector<std::string>{CocoaToolbar::NSToolbarPrintItemIdentifier().ToUTF8() + " nil"}));
}

// An item class that carries its own handler, as the toolbar's AddItem gives it.
class CarryingItem : public NSToolbarItem, public CocoaToolbar::NSToolbarItemInterface {
public:
    using NSToolbarItem::NSToolbarItem;
    CocoaToolbar::ActionDelegate ActionHandler() const override { return handler_; }
    void ActionHandler(CocoaToolbar::ActionDelegate handler) override { handler_ = std::move(handler); }

private:
    CocoaToolbar::ActionDelegate handler_;
};

TEST(NSToolbar, AnItemsHandlerHoldsTheToolbarWeakly) {
    Calls calls;
    auto item = New<CarryingItem>("C");
    {
        auto toolbar = New<NSToolbar>("carrier", calls.handler());
        // AddItem finds the handler interface on the item and gives it a handler that leads to the
        // toolbar's own.
        toolbar->AddItem(item);
        ASSERT_TRUE(item->ActionHandler());
        item->ActionHandler()("C", nullptr);
    }
    // The toolbar is gone, but the item still carries the handler. A strong reference inside it
    // would have kept the toolbar alive and recorded a second line; with a weak one the call does
    // nothing.
    item->ActionHandler()("C", nullptr);
    EXPECT_EQ(calls.lines, (std::vector<std::string>{"C nil"}));
}

TEST(NSToolbar, AWindowShowsTheRegisteredAndStandardItems) {
    Calls calls;
    objc::Owned window = newWindow();
    auto toolbar = New<NSToolbar>("shown", calls.handler());
    auto a = New<NSToolbarItem>("A");
    toolbar->AddItem(a);
    String print = CocoaToolbar::NSToolbarPrintItemIdentifier(), colors = CocoaToolbar::NSToolbarShowColorsItemIdentifier(),
           fonts = CocoaToolbar::NSToolbarShowFontsItemIdentifier();
    toolbar->AllowedItems({"A", print, colors, fonts});
    // "Unknown" has no registered item and is not allowed either, so the window must leave it out
    // and show four items, not five.
    toolbar->DefaultItems({"A", "Unknown", print, colors, fonts});
    objc::send(window.get(), "setToolbar:", toolbar->id());
    objc::send(window.get(), "orderFrontRegardless");
    // The condition is never true, so events are dispatched for the whole time given, which lets
    // the window lay out its toolbar.
    realinput::DispatchUntil([] { return false; }, 0.5);

    std::vector<Ref<NSToolbarItem>> items = toolbar->Items();
    EXPECT_EQ(identifiersOf(items), (std::vector<std::string>{"A", print.ToUTF8(), colors.ToUTF8(), fonts.ToUTF8()}));
    ASSERT_FALSE(items.empty());
    // The toolbar returns the registered wrapper itself and not a new one, on the second read as
    // well.
    EXPECT_EQ(items[0], a);
    EXPECT_EQ(toolbar->Items()[0], a);

    objc::Id delegate = objc::send<objc::Id>(toolbar->id(), "delegate");
    for (const auto& item : items) EXPECT_TRUE(objc::send<objc::BOOL>(delegate, "validateToolbarItem:", item->id()));
    // The checks below index the second and third items, so a different count has to end the test
    // here.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[1]->Target(), delegate);
    // The print item is aimed at the delegate, so its action reaches the handler. The colours
    // item's action is sent in the same way but must not, which is why one line is expected.
    objc::send(items[1]->Target(), objc::selectorName(items[1]->Action()), items[1]->id());
    objc::send(items[2]->Target(), objc::selectorName(items[2]->Action()), items[2]->id());
    EXPECT_EQ(calls.lines, (std::vector<std::string>{print.ToUTF8() + " nil"}));
    EXPECT_TRUE(a->IsVisible());

    // The window keeps the toolbar after its wrapper goes; resizing and validating must not reach the freed delegate.
    toolbar.reset();
    a.reset();
    objc::send(window.get(), "setFrame:display:", Rect{{100, 100}, {300, 250}}, objc::BOOL{1});
    objc::send(objc::send<objc::Id>(window.get(), "toolbar"), "validateVisibleItems");
    realinput::DispatchUntil([] { return false; }, 0.3);
    objc::send(window.get(), "close");
}

// An image set after the toolbar laid its item out is shown at the size the item's first image was given.
TEST(NSToolbar, AnImageSetLaterTakesTheSizeOfTheOneItReplaces) {
    auto image = [] { return New<Cocoa::NSImage>(Cocoa::NSSize{64, 64}); };
    objc::Owned window = newWindow();
    auto toolbar = New<NSToolbar>("sized", Calls().handler());
    auto a = New<NSToolbarItem>("A");
    a->Image(image());
    toolbar->AddItem(a);
    toolbar->AllowedItems({"A"});
    toolbar->DefaultItems({"A"});
    objc::send(window.get(), "setToolbar:", toolbar->id());
    objc::send(window.get(), "orderFrontRegardless");
    realinput::DispatchUntil([] { return false; }, 0.3);
    // The size after layout is the reference for the images set later. It has to be smaller than
    // the 64 that was asked for, or the comparisons below would pass even if no size were carried
    // over.
    const Cocoa::NSSize laidOut = a->Image()->Size();
    EXPECT_LT(laidOut.width, 64);
    // The second round replaces an image that was itself a replacement, so the size has to be
    // handed on each time.
    for (int change = 0; change < 2; ++change) {
        a->Image(image());
        realinput::DispatchUntil([] { return false; }, 0.1);
        const Cocoa::NSSize shown = a->Image()->Size();
        EXPECT_EQ(shown.width, laidOut.width);
        EXPECT_EQ(shown.height, laidOut.height);
    }
    objc::send(window.get(), "close");
}

TEST(NSToolbar, WrappersLeaveTheCountAsTheyFoundIt) {
    // These classes are built through the initializers that take an identifier. The temporary
    // string lives to the end of the return expression, which covers the call.
    ownership::ExpectBalanced({
        {"NSToolbarItem", [] { return objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("NSToolbarItem"), "alloc"),
                                                          "initWithItemIdentifier:", objc::toNSString("X").get()); },
         ownership::wrapAs<NSToolbarItem>()},
        {"NSToolbar", [] { return objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("NSToolbar"), "alloc"),
                                                      "initWithIdentifier:", objc::toNSString("Y").get()); },
         ownership::wrapAs<NSToolbar>()},
    });
}

}  // namespace
