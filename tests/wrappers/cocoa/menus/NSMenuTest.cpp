/*
 * Tests menus built from framework items or by hand, and the events and answers of the delegate
 * behind each menu. No menu is opened: the tests send the delegate the messages AppKit would send,
 * and Recorder turns the resulting handler calls into lines whose order can be compared. Further
 * tests follow submenu links, hidden ancestors, item lookup and fonts. Several of them check that
 * a wrapper made anew for the same native object compares equal, since equality goes by the native
 * object and not by the wrapper.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/objc/Classes.h"
#include "wrappers/cocoa/menus/NSMenu.h"
#include "wrappers/cocoa/menus/NSMenuItem.h"

using Cocoa::NSMenu;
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

// Records each event of a menu as a line, with the item's title where there is one.
struct Recorder {
    std::vector<std::string> lines;

    // The handlers hold a bare pointer to this recorder, so it has to be alive whenever the menu
    // reports an event.
    void attach(NSMenu& menu) {
        menu.WillOpen = [this](NSMenu& sender, const Ref<NSMenu>& argument) { note("open", sender, argument); };
        menu.DidClose = [this](NSMenu& sender, const Ref<NSMenu>& argument) { note("close", sender, argument); };
        menu.WillHighlightItem = [this](NSMenu& sender, const Ref<NSMenu>& argument, const Ref<NSMenuItem>& item) {
            note("highlight " + title(item), sender, argument);
        };
        menu.MenuAction = [this](NSMenu& sender, const Ref<NSMenu>& argument, const Ref<NSMenuItem>& item) {
            note("action " + title(item), sender, argument);
        };
    }
    // A highlight that moves to no item arrives as a wrapper with a null id, so the id is tested
    // and not the reference.
    static std::string title(const Ref<NSMenuItem>& item) {
        return item->id() ? item->Title().ToUTF8() : std::string("nil");
    }
    void note(const std::string& line, NSMenu& sender, const Ref<NSMenu>& argument) {
        // A handler gets the menu twice, as sender and as argument, and both must stand for the
        // same native menu.
        EXPECT_TRUE(sender == *argument);
        lines.push_back(line);
    }
};

TEST(NSMenu, AFrameworkMenuGivesOneEnabledItemPerChild) {
    Ref<MenuItem> file = frameworkItem("File");
    file->Append(frameworkItem("Open"));
    file->Append(frameworkItem("-"));
    // This child has a child of its own, yet the menu made from the tree takes only the first
    // level: "Quit" must arrive without a submenu.
    Ref<MenuItem> quit = frameworkItem("Quit");
    quit->Append(frameworkItem("Now"));
    file->Append(quit);

    NSMenu menu(file);
    EXPECT_EQ(menu.Title(), String("File"));
    // With automatic enabling on, AppKit would decide each item's state itself and could undo the
    // enabled state checked below.
    EXPECT_FALSE(menu.AutoenablesItems());
    ASSERT_EQ(menu.Count(), 3);
    std::vector<Ref<NSMenuItem>> items = menu.Items();
    ASSERT_EQ(items.size(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        // The two calls may return different wrappers, so the objects are compared and not the
        // references.
        EXPECT_TRUE(*items[i] == *menu.Item(i));
        EXPECT_TRUE(items[i]->Enabled());
    }
    EXPECT_EQ(items[0]->Title(), String("Open"));
    EXPECT_EQ(items[0]->Tag(), 0);
    EXPECT_TRUE(items[1]->Separator());
    EXPECT_EQ(items[2]->Title(), String("Quit"));
    EXPECT_FALSE(items[2]->HasSubmenu());

    EXPECT_THROW(NSMenu(Ref<MenuItem>()), framework::NilObjectException);
    EXPECT_TRUE(NSMenu().Title().IsEmpty());
}

TEST(NSMenu, NativeReportsRaiseTheEventsInOrder) {
    NSMenu menu("Edit");
    Ref<NSMenuItem> copy = menu.Append("Copy", "copy:", "c");
    Recorder recorder;
    recorder.attach(menu);
    // The test plays AppKit's part by messaging this delegate directly.
    objc::Id delegate = menu.MenuDelegate(), native = menu.id();

    objc::send(delegate, "menuWillOpen:", native);
    objc::send(delegate, "menu:willHighlightItem:", native, copy->id());
    // Closing while "Copy" is highlighted reports the action first and then the close. That uses
    // up the highlight, so the second close reports no action. The later highlight of nil likewise
    // leaves nothing to act on.
    objc::send(delegate, "menuDidClose:", native);
    objc::send(delegate, "menuDidClose:", native);
    objc::send(delegate, "menu:willHighlightItem:", native, objc::Id{});
    objc::send(delegate, "menuDidClose:", native);
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"open", "highlight Copy", "action Copy", "close", "close",
                                                        "highlight nil", "close"}));
}

TEST(NSMenu, AnswersWithoutHandlerOrWrapperAreTheDefaults) {
    // Declared outside the block, because both are used again after the wrappers have gone.
    objc::Id delegate = nullptr;
    objc::Owned native;
    {
        NSMenu menu("Counted");
        NSMenu other("Other");
        // The menus share one delegate class, but each has an instance of its own.
        EXPECT_EQ(objc::classOf(menu.MenuDelegate()), objc::classOf(other.MenuDelegate()));
        EXPECT_NE(menu.MenuDelegate(), other.MenuDelegate());
        delegate = menu.MenuDelegate();
        // The extra reference keeps the native menu valid as an argument for the messages sent
        // after the block.
        native = objc::retained(menu.id());
        EXPECT_EQ(objc::send<objc::NSInteger>(delegate, "numberOfItemsInMenu:", native.get()), 0);
        EXPECT_FALSE(objc::send<objc::BOOL>(delegate, "menuHasKeyEquivalent:forEvent:target:action:", native.get(),
                                            objc::Id{}, objc::Id{}, objc::Id{}));
        // The handler's number is passed on unchanged, even a negative one.
        menu.NumberOfItemsInMenu = [](NSMenu&, const Ref<NSMenu>&) { return -1; };
        // An exception must not travel through the native caller. The delegate is expected to stop
        // it and give the same false as without a handler.
        menu.HasKeyEquivalentForEventTargetAction = [](NSMenu&, const Ref<NSMenu>&, const Ref<Cocoa::NSEvent>&,
                                                       objc::Id, objc::Id) -> bool { throw std::runtime_error("no"); };
        EXPECT_EQ(objc::send<objc::NSInteger>(delegate, "numberOfItemsInMenu:", native.get()), -1);
        EXPECT_FALSE(objc::send<objc::BOOL>(delegate, "menuHasKeyEquivalent:forEvent:target:action:", native.get(),
                                            objc::Id{}, objc::Id{}, objc::Id{}));
    }
    // The wrapper and its handlers are gone, so the answer falls back from -1 to 0, and the close
    // has to pass without effect.
    EXPECT_EQ(objc::send<objc::NSInteger>(delegate, "numberOfItemsInMenu:", native.get()), 0);
    objc::send(delegate, "menuDidClose:", native.get());
}

TEST(NSMenu, StoredPropertiesAndHiddenAncestors) {
    NSMenu top("Top");
    NSMenu sub("Sub");
    Ref<NSMenuItem> holder = top.Append("Holder", "", "");
    Ref<NSMenuItem> leaf = sub.Append("Leaf", "", "");
    // The submenu is attached through a second wrapper of the same native menu. The link must
    // therefore live in the native objects, or the leaf could not find holder as its parent.
    top.SetSubmenu(New<NSMenu>(sub.id(), false), holder);
    EXPECT_TRUE(*leaf->ParentItem() == *holder);
    EXPECT_EQ(holder->ParentItem(), nullptr);
    EXPECT_FALSE(leaf->IsHiddenOrHasHiddenAncestor());
    // Hiding the holder leaves the leaf's own flag false; only the check that climbs through the
    // parents reports it as hidden.
    holder->Hidden(true);
    EXPECT_TRUE(holder->Hidden());
    EXPECT_FALSE(leaf->Hidden());
    EXPECT_TRUE(leaf->IsHiddenOrHasHiddenAncestor());

    top.MinimumWidth(120);
    EXPECT_FLOAT_EQ(top.MinimumWidth(), 120);
    top.ShowsStateColumn(false);
    EXPECT_FALSE(top.ShowsStateColumn());
    // Read from the other menu to show that the setting belongs to one menu and is not shared.
    EXPECT_TRUE(sub.ShowsStateColumn());
    EXPECT_EQ(top.HighlightedItem(), nullptr);
    EXPECT_FALSE(holder->Highlighted());
    EXPECT_FLOAT_EQ(top.MenuBarHeight(), 22);

    EXPECT_EQ(top.IndexOfItemWithTitle("Holder"), 0);
    EXPECT_EQ(top.IndexOfItemWithTitle("None"), -1);
    // A null item is answered like one that is not in the menu, without an exception.
    EXPECT_EQ(top.IndexOf(nullptr), -1);
    top.RemoveAll();
    EXPECT_EQ(top.Count(), 0);
    EXPECT_TRUE(top.Items().empty());
}

TEST(NSMenu, AppendEnablesAndInsertLeavesAlone) {
    NSMenu menu("Menu");
    auto first = New<NSMenuItem>("First", 1), second = New<NSMenuItem>("Second", 2);
    // Both items start disabled, because otherwise the difference between appending, which
    // enables, and inserting, which does not, could not be seen.
    first->Enabled(false);
    second->Enabled(false);
    menu.Append(first);
    menu.Insert(second, 0);
    EXPECT_TRUE(first->Enabled());
    EXPECT_FALSE(second->Enabled());
    // Inserting at 0 moved the first item from index 0 to 1.
    EXPECT_EQ(menu.IndexOfItemWithTag(1), 1);
    EXPECT_TRUE(*menu.ItemWithTag(2) == *second);
    EXPECT_THROW(menu.Append(Ref<NSMenuItem>()), framework::NilObjectException);
}

}  // namespace

TEST(NSMenu, FontReadsBackWhatWasSetAndNilIsRefused) {
    NSMenu menu("Fonts");
    // The test needs this font to be installed. If the lookup gives null, the assertion below ends
    // the test before anything is dereferenced.
    Ref<Cocoa::NSFont> bold = Cocoa::NSFont::FontWithName("DejaVuSans-Bold", 15);
    ASSERT_NE(bold, nullptr);
    menu.Font(bold);
    Ref<Cocoa::NSFont> read = menu.Font();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->FontName().ToUTF8(), "DejaVuSans-Bold");
    EXPECT_FLOAT_EQ(read->PointSize(), 15);
    EXPECT_THROW(menu.Font(nullptr), framework::NilObjectException);
    // The refused call must leave the earlier font in place.
    EXPECT_EQ(menu.Font()->FontName().ToUTF8(), "DejaVuSans-Bold");
}
