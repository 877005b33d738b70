/*
 * Drives NSSearchField as a user would and checks the events, focus moves, menu and settings that
 * follow. SearchWindow shows one field per tab index and counts events under names such as
 * "GotFocus 3"; its helpers send text and commands to the window's first responder, so a case has
 * to focus a field before it types. Cases clear the counts after focusing, to leave only what the
 * step under test raised. The menu cases compare the field's native menu template, entry by entry,
 * through templateOf. Others use a field without a window, or one with no native control at all.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/gui/Application.h"
#include "platform/framework/gui/Window.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/menus/NSMenuItem.h"
#include "wrappers/cocoa/views/NSSearchField.h"

namespace {

using Cocoa::NSSearchField;
using framework::New;
using framework::Ref;
using framework::gui::Window;

// A shown window of search fields that count their events by name.
struct SearchWindow {
    Ref<Window> window = New<Window>();
    std::vector<Ref<NSSearchField>> fields;
    std::map<std::string, int> events;

    // Fields are stacked 40 points apart, at tops 10, 50, 90, in the order given. Events are named
    // by tab index and not by position: with {3, 5, 1}, fields[2] reports as "GotFocus 1". Two
    // equal indexes would share their counts.
    explicit SearchWindow(std::vector<int> tabIndexes) {
        framework::gui::Application::Shared();
        window->SetSize(400, 300);
        int top = 10;
        for (int index : tabIndexes) {
            auto field = New<NSSearchField>();
            field->SetBounds(10, top, 200, 24);
            field->SetTabIndex(index);
            top += 40;
            // Captured by value in each handler, since this string ends with the loop pass while
            // the handlers live on.
            std::string name = std::to_string(index);
            field->EditStarted = [this, name](NSSearchField&, auto&) { ++events["EditStarted " + name]; };
            field->TextChanged = [this, name](NSSearchField&, auto&) { ++events["TextChanged " + name]; };
            field->EditEnded = [this, name](NSSearchField&, auto&) { ++events["EditEnded " + name]; };
            field->GotFocus = [this, name](NSSearchField&) { ++events["GotFocus " + name]; };
            field->Action = [this, name](Cocoa::NSControl&) { ++events["Action " + name]; };
            window->AddControl(field);
            fields.push_back(field);
        }
        window->Show();
    }
    // Runs before the members are destroyed, so handlers raised by the closing still find events
    // to write to.
    ~SearchWindow() { window->Close(); }

    // While a text field is being edited, the first responder is the window's field editor, a text
    // view shared by its fields, and not the field itself.
    objc::Id editor() const { return objc::send<objc::Id>(window->Handle(), "firstResponder"); }
    // What a key press of text does in the focused field's editor.
    void type(const char* text) const {
        objc::Owned native = objc::toNSString(text);
        objc::send(editor(), "insertText:", native.get());
    }
    // Sends an editing command such as "insertTab:" the way the platform does after it has
    // translated a key, so the field's delegate gets the chance to handle it.
    void command(const char* selector) const { objc::send(editor(), "doCommandBySelector:", objc::selector(selector)); }
    // The field editor's delegate is the field it currently works for, which tells the fields
    // apart even though they share one editor.
    bool editing(const Ref<NSSearchField>& field) const {
        return objc::send<objc::Id>(editor(), "delegate") == field->id();
    }
};

struct MenuEntry {
    // A separator is recorded as "-", whatever title the native item has. The defaulted comparison
    // covers both title and tag, which lets whole menus be compared as vectors.
    std::string title;
    objc::NSInteger tag;
    bool operator==(const MenuEntry&) const = default;
};

std::vector<MenuEntry> templateOf(const Ref<NSSearchField>& field) {
    std::vector<MenuEntry> entries;
    objc::Id menu = objc::send<objc::Id>(field->id(), "searchMenuTemplate");
    for (objc::NSInteger i = 0; i < objc::send<objc::NSInteger>(menu, "numberOfItems"); ++i) {
        objc::Id item = objc::send<objc::Id>(menu, "itemAtIndex:", i);
        bool separator = objc::send<objc::BOOL>(item, "isSeparatorItem");
        entries.push_back({separator ? "-" : objc::toString(objc::send<objc::Id>(item, "title")).ToUTF8(),
                           objc::send<objc::NSInteger>(item, "tag")});
    }
    return entries;
}

}  // namespace

TEST(NSSearchField, TypingRaisesTheEditingEventsOfTheEditedFieldOnly) {
    SearchWindow host({1, 2});
    host.fields[0]->SetFocus();
    // Drops the events that focusing raised, so the exact comparison below covers typing alone.
    host.events.clear();
    host.type("abc");
    EXPECT_EQ(host.fields[0]->StringValue(), "abc");
    host.events.erase("Action 1");  // the field searches as the user types
    // The three letters arrive as one insertion, hence a single TextChanged. Comparing the whole
    // map also proves that field 2 raised nothing.
    EXPECT_EQ(host.events, (std::map<std::string, int>{{"EditStarted 1", 1}, {"TextChanged 1", 1}}));
}

TEST(NSSearchField, HandlersCanRefuseToBeginOrToEndEditing) {
    SearchWindow host({1, 2});
    // Returning true refuses: EditPrevent keeps the text out of the first field, and EditCancel,
    // further down, keeps the second one from ending its edit.
    host.fields[0]->EditPrevent = [](NSSearchField&, auto&) { return true; };
    host.fields[0]->SetFocus();
    host.type("abc");
    EXPECT_EQ(host.fields[0]->StringValue(), "");

    host.fields[1]->EditCancel = [](NSSearchField&, auto&) { return true; };
    host.fields[1]->SetFocus();
    host.type("xyz");
    // Asks for the focus elsewhere, but the second field refuses to let go, so it is still the one
    // being edited and no EditEnded is counted for it.
    host.fields[0]->SetFocus();
    EXPECT_TRUE(host.editing(host.fields[1]));
    EXPECT_EQ(host.events.count("EditEnded 2"), 0u);
}

TEST(NSSearchField, TabAndBackTabFollowTheTabIndexesOnce) {
    // In tab order the fields run 1, 3, 5. Tab from 5 wraps round to 1, which is fields[2], and
    // back-tab from 5 goes to 3, which is fields[0]. A count of 1 shows that the focus arrived
    // once and not twice.
    SearchWindow host({3, 5, 1});
    auto field5 = host.fields[1];
    field5->SetFocus();
    host.events.clear();
    host.command("insertTab:");
    EXPECT_TRUE(host.editing(host.fields[2]));
    EXPECT_EQ(host.events["GotFocus 1"], 1);
    field5->SetFocus();
    host.events.clear();
    host.command("insertBacktab:");
    EXPECT_TRUE(host.editing(host.fields[0]));
    EXPECT_EQ(host.events["GotFocus 3"], 1);
    // Indexing adds a missing name with the value 0, so this holds when the event never came.
    EXPECT_EQ(host.events["GotFocus 1"], 0);
}

TEST(NSSearchField, TheOnlyTabStopKeepsTheFocusAndHearsItAgain) {
    SearchWindow host({4});
    host.fields[0]->SetFocus();
    host.events.clear();
    host.command("insertTab:");
    host.command("insertBacktab:");
    EXPECT_TRUE(host.editing(host.fields[0]));
    // Each command raises GotFocus again, although the focus never left. The full comparison rules
    // out any editing event along the way.
    EXPECT_EQ(host.events, (std::map<std::string, int>{{"GotFocus 4", 2}}));
}

TEST(NSSearchField, FocusOutsideAWindowIsAnError) {
    auto field = New<NSSearchField>(0, 0, 100, 20);
    EXPECT_EQ(objc::className(objc::classOf(field->id())), std::string("NSSearchField"));
    // The field has a native control but belongs to no window, and it takes a window to give it
    // the focus.
    EXPECT_THROW(field->SetFocus(), framework::NilObjectException);
}

TEST(NSSearchField, SearchRunsTheFieldsActionAndRemembersTheSearch) {
    SearchWindow host({1});
    auto field = host.fields[0];
    field->SetFocus();
    host.type("abc");
    host.command("insertNewline:");
    // Typing and the newline may already have run the action, so only the increase caused by
    // Search is checked.
    int before = host.events["Action 1"];
    field->Search();
    EXPECT_EQ(host.events["Action 1"], before + 1);
    // The text was submitted by the newline and again by Search, yet it is remembered once.
    EXPECT_EQ(field->RecentSearches(), std::vector<framework::String>{"abc"});
    field->RecentSearches({"one", "two"});
    EXPECT_EQ(field->RecentSearches(), (std::vector<framework::String>{"one", "two"}));
}

TEST(NSSearchField, SettingsReadBackWhatWasWritten) {
    auto field = New<NSSearchField>(0, 0, 100, 20);
    for (bool value : {true, false}) {
        field->FocusRing(value);
        EXPECT_EQ(field->FocusRing(), value);
        field->SendWholeSearchString(value);
        EXPECT_EQ(field->SendWholeSearchString(), value);
        field->SendSearchStringImmediately(value);
        EXPECT_EQ(field->SendSearchStringImmediately(), value);
    }
    field->PlaceholderText("Find");
    EXPECT_EQ(field->PlaceholderText(), "Find");
    field->MaxRecentSearches(7);
    EXPECT_EQ(field->MaxRecentSearches(), 7);

    EXPECT_FALSE(field->ShowMenu());
    field->ShowMenu(true);
    // Switching the menu on a second time must keep this very template. A rebuilt one would lose
    // items added in between.
    objc::Id first = objc::send<objc::Id>(field->id(), "searchMenuTemplate");
    field->ShowMenu(true);
    EXPECT_EQ(objc::send<objc::Id>(field->id(), "searchMenuTemplate"), first);
    field->ShowMenu(false);
    EXPECT_FALSE(field->ShowMenu());
}

TEST(NSSearchField, WithoutAControlNothingIsSentAndNothingChanges) {
    // Made without a frame and never shown, so there is no native control. Setters do nothing, and
    // getters answer false, an empty list or empty text.
    auto field = New<NSSearchField>();
    field->ShowMenu(true);
    field->ShowRecentSearches(true);
    field->AddMenuItem("Find all");
    EXPECT_FALSE(field->ShowMenu());
    EXPECT_FALSE(field->ShowRecentSearches());
    EXPECT_TRUE(field->RecentSearches().empty());
    EXPECT_EQ(field->PlaceholderText(), "");
}

TEST(NSSearchField, TheRecentSearchesSectionLeadsTheMenuOnceAndCustomItemsReachMenuAction) {
    SearchWindow host({1});
    auto field = host.fields[0];
    framework::String chosen;
    field->MenuAction = [&](NSSearchField&, const Ref<Cocoa::NSMenuItem>& item) { chosen = item->Title(); };
    // The separators carry tags of the section too, 1000 and 1002, while custom items and
    // separators have 0. The tag is what distinguishes an entry of the section from a custom one
    // with the same title.
    const std::vector<MenuEntry> section{{"Recent Searches", 1000}, {"Item", 1001}, {"No Recent Searches", 1003},
                                         {"-", 1000},              {"Clear", 1002}, {"-", 1002}};
    field->ShowRecentSearches(true);
    EXPECT_EQ(templateOf(field), section);
    EXPECT_TRUE(field->ShowRecentSearches());
    // Asking again must not put a second section into the menu.
    field->ShowRecentSearches(true);
    EXPECT_EQ(templateOf(field), section);

    field->AddMenuItem("Find all");
    auto withItem = section;
    withItem.push_back({"Find all", 0});
    EXPECT_EQ(templateOf(field), withItem);
    objc::Id menu = objc::send<objc::Id>(field->id(), "searchMenuTemplate");
    // Entries 0 to 5 are the section, so index 6 is the custom item added after it.
    objc::send(menu, "performActionForItemAtIndex:", objc::NSInteger{6});
    EXPECT_EQ(chosen, "Find all");

    field->ShowRecentSearches(false);
    // Switching the section off takes out its six entries, separators included, and leaves the
    // custom item in place.
    EXPECT_EQ(templateOf(field), (std::vector<MenuEntry>{{"Find all", 0}}));
    EXPECT_FALSE(field->ShowRecentSearches());
    field->AddMenuSeparator();
    EXPECT_EQ(templateOf(field), (std::vector<MenuEntry>{{"Find all", 0}, {"-", 0}}));
}

TEST(NSSearchField, ADelegateWhoseFieldIsGoneRaisesNothingAndLetsEditingEnd) {
    framework::gui::Application::Shared();
    int raised = 0;
    objc::Id delegate = nullptr;
    {
        auto window = New<Window>();
        auto field = New<NSSearchField>();
        field->SetBounds(0, 0, 100, 24);
        field->TextChanged = [&](NSSearchField&, auto&) { ++raised; };
        // Counts and answers true in one step: if this ran after the field had gone, raised would
        // change and the refusal would show up in the delegate's answer.
        field->EditCancel = [&](NSSearchField&, auto&) { return ++raised > 0; };
        window->AddControl(field);
        window->Show();
        delegate = objc::send<objc::Id>(field->id(), "delegate");
        EXPECT_EQ(objc::className(objc::classOf(delegate)), std::string("orvalisNSSearchFieldDelegate"));
        window->Close();
    }
    // The delegate is called directly, as the platform would. With no field to report to, it
    // answers 1, meaning yes, to both the beginning and the ending of an edit.
    objc::send(delegate, "controlTextDidChange:", objc::Id{nullptr});
    EXPECT_EQ(objc::send<objc::BOOL>(delegate, "control:textShouldEndEditing:", objc::Id{nullptr}, objc::Id{nullptr}), 1);
    EXPECT_EQ(objc::send<objc::BOOL>(delegate, "control:textShouldBeginEditing:", objc::Id{nullptr}, objc::Id{nullptr}), 1);
    EXPECT_EQ(raised, 0);
}

TEST(Ownership, ASearchFieldOwnsOneReferenceToItsField) {
    auto made = New<NSSearchField>(0, 0, 10, 10);
    // Keeps the native field alive past the wrapper, so the drop of exactly one can be read after
    // the reset.
    objc::Owned kept = objc::retained(made->id());
    auto withWrapper = objc::retainCount(kept.get());
    made.reset();
    EXPECT_EQ(objc::retainCount(kept.get()), withWrapper - 1);

    // A wrapper made with false adds its own reference and gives it back, so the count is
    // unchanged once the scope ends.
    auto before = objc::retainCount(kept.get());
    { auto borrowing = New<NSSearchField>(kept.get(), false); }
    EXPECT_EQ(objc::retainCount(kept.get()), before);
}
