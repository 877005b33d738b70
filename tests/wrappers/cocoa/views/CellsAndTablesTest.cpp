/*
 * Exercises the wrappers for cells, table columns, menus and attributed strings against the native
 * objects behind them. Values are set through a wrapper and read back from the native object, or
 * existing native objects are wrapped by the factory and compared by identity. The ownership tests
 * hand tables of makers and wrappers to the shared helpers that check reference counts.
 */
#include <gtest/gtest.h>

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Send.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/menus/NSMenu.h"
#include "wrappers/cocoa/menus/NSMenuItem.h"
#include "wrappers/cocoa/text/NSAttributedString.h"
#include "wrappers/cocoa/views/NSButtonCell.h"
#include "wrappers/cocoa/views/NSTableColumn.h"
#include "wrappers/cocoa/views/NSTableHeaderView.h"
#include "wrappers/cocoa/views/NSView.h"
#include "wrappers/core/CocoaClasses.h"

namespace {

using ownership::made;
using ownership::wrapAs;

TEST(NSTableColumn, WidthCrossesAsTheNearestSingle) {
    auto column = framework::New<Cocoa::NSTableColumn>("name");
    // 100.1 has no exact single-precision form; the nearest one, widened back to double, is
    // 100.0999984741211. Comparing with 100.1 would fail.
    column->Width(100.1);
    EXPECT_EQ(column->Width(), 100.0999984741211);
}

TEST(NSTableColumn, TitleSetsTheHeaderCellsText) {
    auto column = framework::New<Cocoa::NSTableColumn>("name");
    column->Title("Size");
    // Asks the native header cell, so a title merely remembered by the wrapper wouldn't pass.
    objc::Id header = objc::send<objc::Id>(column->id(), "headerCell");
    EXPECT_EQ(objc::toString(objc::send<objc::Id>(header, "stringValue")), "Size");
}

TEST(NSTableColumn, ColumnsOfOneIdentifierAreDistinct) {
    auto first = framework::New<Cocoa::NSTableColumn>("same"), second = framework::New<Cocoa::NSTableColumn>("same");
    // Equality follows the native object, not the identifier the two columns share.
    EXPECT_FALSE(*first == *second);
}

TEST(NSCell, TheFactoryAnswersANativeButtonCellAsACell) {
    objc::Owned native{made("NSButtonCell")};
    auto wrapper = Cocoa::NSObjectFromID(native.get(), false, false);
    ASSERT_NE(wrapper, nullptr);
    // The factory answers the general cell wrapper although the native object is a button cell. A
    // wrapper of the exact class made for the same object must still compare equal to it.
    EXPECT_EQ(wrapper->ClassName(), "Cocoa.NSCell");
    auto button = framework::New<Cocoa::NSButtonCell>(native.get(), false);
    EXPECT_TRUE(*wrapper == *button);
}

TEST(NSMenu, ANewMenuIsEmptyAndUntitled) {
    auto menu = framework::New<Cocoa::NSMenu>();
    EXPECT_EQ(objc::send<objc::NSInteger>(menu->id(), "numberOfItems"), 0);
    EXPECT_EQ(objc::toString(objc::send<objc::Id>(menu->id(), "title")), "");
}

TEST(NSAttributedString, ANewStringHoldsItsText) {
    auto text = framework::New<Cocoa::NSAttributedString>("Hi");
    EXPECT_EQ(objc::toString(objc::send<objc::Id>(text->id(), "string")), "Hi");
}

TEST(WrapperRegistry, TheFactoryWrapsExistingObjectsWithoutMakingNewOnes) {
    for (const char* name : {"NSMenu", "NSTableHeaderView", "NSTableColumn", "NSMenuItem", "NSAttributedString"}) {
        objc::Owned native{made(name)};
        auto wrapper = Cocoa::NSObjectFromID(native.get(), false, false);
        ASSERT_NE(wrapper, nullptr) << name;
        // The same pointer shows that the factory wrapped the given object and did not create
        // another.
        EXPECT_EQ(wrapper->id(), native.get()) << name;
        EXPECT_EQ(wrapper->ClassName(), framework::String("Cocoa.") + name) << name;
    }
}

TEST(Ownership, EveryViewAndCellWrapperLeavesTheCountAsItFoundIt) {
    // Each row pairs a maker of a fresh native object with the wrapper to try on it; the name
    // identifies the row.
    ownership::ExpectBalanced({
        {"NSView", [] { return made("NSView"); }, wrapAs<Cocoa::NSView>()},
        {"NSCell", [] { return made("NSCell"); }, wrapAs<Cocoa::NSCell>()},
        {"NSActionCell", [] { return made("NSActionCell"); }, wrapAs<Cocoa::NSActionCell>()},
        {"NSButtonCell", [] { return made("NSButtonCell"); }, wrapAs<Cocoa::NSButtonCell>()},
        {"NSTableColumn", [] { return made("NSTableColumn"); }, wrapAs<Cocoa::NSTableColumn>()},
        {"NSTableHeaderView", [] { return made("NSTableHeaderView"); }, wrapAs<Cocoa::NSTableHeaderView>()},
        {"NSMenuItem", [] { return made("NSMenuItem"); }, wrapAs<Cocoa::NSMenuItem>()},
    });
}

TEST(Ownership, ViewTableAndHeaderConstructorsHoldOneReference) {
    // Here the constructors create the native objects themselves, unlike the rows above, which
    // wrap objects made beforehand.
    std::vector<std::pair<const char*, framework::Ref<Cocoa::NSObject>>> wrappers{
        {"NSView", framework::New<Cocoa::NSView>(0, 0, 10, 10)},
        {"NSTableColumn", framework::New<Cocoa::NSTableColumn>("id")},
        {"NSTableHeaderView", framework::New<Cocoa::NSTableHeaderView>()},
        {"NSMenu", framework::New<Cocoa::NSMenu>()},
        {"NSAttributedString", framework::New<Cocoa::NSAttributedString>("Hi")},
    };
    ownership::ExpectEachHoldsOne(wrappers);
}

}  // namespace
