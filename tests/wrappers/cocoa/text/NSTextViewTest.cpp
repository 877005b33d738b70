/*
 * Checks the NSTextView wrapper on the text view of a live text area. The fixture puts the area in
 * a shown window, fills it with "Hello world" and wraps the native view, so an edit through the
 * wrapper can be read from the area and the other way round. On that text the tests run editing
 * actions, rich text through files, data and pasteboard, damaged input, nil arguments and plain
 * properties. Replacements are given as ranges of that text, where "Hello" is {0, 5} and "world"
 * {6, 5}.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/framework/FolderItem.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/gui/Application.h"
#include "platform/framework/gui/TextArea.h"
#include "platform/framework/gui/Window.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/harness/TestFiles.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/graphics/NSColor.h"
#include "wrappers/cocoa/services/NSPasteboard.h"
#include "wrappers/cocoa/text/NSTextContainer.h"
#include "wrappers/cocoa/text/NSTextStorage.h"
#include "wrappers/cocoa/text/NSTextView.h"
#include "wrappers/core/CocoaClasses.h"

using Cocoa::NSRange;
using Cocoa::NSText;
using Cocoa::NSTextView;
using framework::New;
using framework::Ref;
using framework::String;
using framework::gui::TextArea;
using objc::Id;

namespace {

// A text area holding "Hello world" in a real window, and the text view wrapped from it.
class TextAreaWindow : public testing::Test {
protected:
    // The order counts: the application exists before the window, the area is placed in the window
    // and filled, and the wrapper is taken last from the area that is already in use.
    void SetUp() override {
        framework::gui::Application::Shared();
        window = New<framework::gui::Window>();
        window->SetSize(300, 200);
        area = New<TextArea>();
        area->SetBounds(10, 10, 280, 180);
        window->AddControl(area);
        window->Show();
        area->SetText("Hello world");
        view = New<NSTextView>(area);
    }
    // The wrapper goes first, so it no longer refers to the text view when the window that shows
    // it closes.
    void TearDown() override {
        view = nullptr;
        window->Close();
    }

    // Builds a path in the test home without creating anything there, so a test can also name a
    // file whose folder does not exist.
    Ref<framework::FolderItem> item(const std::string& name) {
        return New<framework::FolderItem>(String(testfiles::home() + "/" + name));
    }

    Ref<framework::gui::Window> window;
    Ref<TextArea> area;
    Ref<NSTextView> view;
};

TEST_F(TextAreaWindow, WrapsTheTextViewInsideTheScrollView) {
    EXPECT_EQ(view->id(), area->TextView());
    EXPECT_GT(objc::send<Cocoa::NSRect>(view->id(), "frame").size.width, 200);  // it follows the area's width
    EXPECT_EQ(view->StringValue(), String("Hello world"));
    NSText& text = *view;
    text.StringValue("Changed");  // the text object's setter stays reachable
    EXPECT_EQ(area->Text(), String("Changed"));
    // The typed null picks the constructor that takes a text area, which refuses it.
    EXPECT_THROW(NSTextView(Ref<TextArea>()), framework::NilObjectException);

    auto storage = view->TextStorage(), again = view->TextStorage();
    ASSERT_NE(storage, nullptr);
    EXPECT_NE(storage.get(), again.get());
    EXPECT_EQ(*storage, *again);
    // "Changed" has seven characters: the storage shows the text set through the base class, not
    // the fixture's eleven.
    EXPECT_EQ(storage->Length(), 7u);
    EXPECT_EQ(*view->TextContainer(), *view->TextContainer());
}

TEST_F(TextAreaWindow, EditingActionsChangeTheText) {
    view->SelectAll();
    EXPECT_EQ(view->SelectedRange(), (NSRange{0, 11}));
    // Cut and paste go through the general pasteboard, so this test replaces its contents; the
    // paste gets back what the cut put there.
    view->Cut();
    EXPECT_EQ(view->StringValue(), String(""));
    view->Paste();
    EXPECT_EQ(view->StringValue(), String("Hello world"));

    // The font change goes through the font manager; the text stays editable after it.
    view->SelectedRange(NSRange{0, 6});
    view->ChangeFont();
    // The selection {0, 6} is "Hello " with its space, and it must have survived the font change
    // for "world" alone to remain.
    view->Delete();
    EXPECT_EQ(view->StringValue(), String("world"));

    // Underline works on the selection, and after the deletion there is none, so the remaining
    // text is selected first.
    view->SelectAll();
    view->Underline();
    NSRange run;
    EXPECT_FALSE(view->TextStorage()->AttributeAtIndex("NSUnderlineStyleAttributeName", 0, run).IsNull());
}

TEST_F(TextAreaWindow, RulerAndWritingDirectionReadBack) {
    // The starting state is read rather than assumed, so the check holds whether the ruler begins
    // shown or hidden.
    bool shown = view->RulerVisible();
    view->ToggleRuler();
    EXPECT_EQ(view->RulerVisible(), !shown);
    for (auto direction : {NSText::NSWritingDirectionLeftToRight, NSText::NSWritingDirectionRightToLeft}) {
        view->BaseWritingDirection(direction);
        EXPECT_EQ(view->BaseWritingDirection(), direction);
    }
    // With the text emptied there are no characters to carry a direction. The loop ended on right
    // to left, so the answer below has to come from the new call.
    area->SetText("");
    view->BaseWritingDirection(NSText::NSWritingDirectionLeftToRight);
    EXPECT_EQ(view->BaseWritingDirection(), NSText::NSWritingDirectionLeftToRight);
}

TEST_F(TextAreaWindow, RTFDFilesRoundTrip) {
    auto file = item("text.rtfd");
    EXPECT_TRUE(view->WriteRTFD(file, true));
    // Cleared first, so the text found after reading can have come from the file alone.
    area->SetText("");
    EXPECT_TRUE(view->ReadRTFD(file));
    EXPECT_EQ(view->StringValue(), String("Hello world"));

    // An RTFD file is a folder with the text in TXT.rtf. The file has to go before a folder can
    // take its name, and reading then meets something that exists but cannot be read as text.
    std::filesystem::remove(testfiles::home() + "/text.rtfd/TXT.rtf");
    std::filesystem::create_directory(testfiles::home() + "/text.rtfd/TXT.rtf");
    EXPECT_FALSE(view->ReadRTFD(file));  // a package whose text is a folder

    EXPECT_FALSE(view->WriteRTFD(item("missing/text.rtfd"), true));
    // A failed write must not create the folder that was missing from the path.
    EXPECT_FALSE(testfiles::exists(testfiles::home() + "/missing"));
    // A null file makes these two calls answer false, where many other members raise on nil.
    EXPECT_FALSE(view->ReadRTFD(nullptr));
    EXPECT_FALSE(view->WriteRTFD(nullptr, false));
}

TEST_F(TextAreaWindow, RTFDataReplacesARange) {
    auto data = view->RTFData(NSRange{0, 5});
    ASSERT_NE(data, nullptr);
    // "world" is replaced by the data taken from "Hello", giving "Hello Hello"; the plain string
    // then replaces the first word.
    view->ReplaceWithRTF(NSRange{6, 5}, data);
    EXPECT_EQ(view->StringValue(), String("Hello Hello"));
    view->ReplaceWithString(NSRange{0, 5}, "Bye");
    EXPECT_EQ(view->StringValue(), String("Bye Hello"));
}

// Damaged RTFD data replaces nothing: cut short, a length made huge, random bytes.
TEST_F(TextAreaWindow, DamagedRTFDDataLeavesTheTextAsItWas) {
    auto data = view->RTFDData(NSRange{0, 5});
    ASSERT_NE(data, nullptr);
    auto* bytes = static_cast<const char*>(objc::send<const void*>(data->id(), "bytes"));
    // Copied with an explicit length, because the data is binary and may hold zero bytes that
    // would end a C string early.
    std::string rtfd(bytes, static_cast<std::size_t>(data->Length()));
    std::string huge = rtfd;
    // Overwrites four bytes just ahead of the embedded RTF text. The search must find that text,
    // because replace throws when its position lies beyond the end of the string.
    huge.replace(rtfd.find("{\\rtf") - 5, 4, "\x7f\xff\xff\xff");
    for (const std::string& damaged : {rtfd.substr(0, rtfd.size() - 3), huge, std::string("\x8a\x11\xf0\x03\x7f")}) {
        Id native = objc::send<Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:", damaged.data(),
                                   static_cast<objc::NSUInteger>(damaged.size()));
        view->ReplaceWithRTFD(NSRange{6, 5}, New<Cocoa::NSData>(native, false));
        // The text has to be intact after each round, which also gives the next round the same
        // range to replace. The size in the message tells which input failed.
        EXPECT_EQ(view->StringValue(), String("Hello world")) << damaged.size();
    }
    // The same call with the undamaged data does replace the range, so the rounds above were
    // refused because of the damage.
    view->ReplaceWithRTFD(NSRange{6, 5}, data);
    EXPECT_EQ(view->StringValue(), String("Hello Hello"));
}

// RTF replacing a range and RTF pasted read through the same reader: the fallback after \u is skipped.
TEST_F(TextAreaWindow, RTFReplacedAndPastedReadsAsWritten) {
    const char* rtf = "{\\rtf1\\ansi\\uc1 caf\\u233?s}";
    view->ReplaceWithRTF(NSRange{6, 5}, New<Cocoa::NSData>(String(rtf)));
    EXPECT_EQ(view->StringValue(), String("Hello cafés"));
    // Data without an RTF header is not inserted as plain text: at the empty range {0, 0} it would
    // have shown up in front of "Hello".
    view->ReplaceWithRTF(NSRange{0, 0}, New<Cocoa::NSData>(String("no RTF")));
    EXPECT_EQ(view->StringValue(), String("Hello cafés"));

    auto pasteboard = Cocoa::NSPasteboard::GeneralPasteboard();
    // Clearing comes first, so the RTF set next is the one thing the paste can find.
    pasteboard->ClearContents();
    ASSERT_TRUE(pasteboard->SetData(rtf, Cocoa::NSPasteboard::NSPasteboardTypeRTF()));
    // The paste replaces this selection, so "Hello" gives way to the pasted word and the one
    // already replaced stays behind it.
    view->SelectedRange(NSRange{0, 5});
    view->Paste();
    EXPECT_EQ(view->StringValue(), String("cafés cafés"));
}

TEST_F(TextAreaWindow, NilArgumentsAreRefusedOrSentAsTheMembersSay) {
    auto red = New<Cocoa::NSColor>(framework::Color::RGB(255, 0, 0), 1.0);
    view->BacgroundColor(red);
    // This setter refuses nil while BackgroundColor sends it on. Both act on the same colour: red
    // set through this one is read back through the other, and the refused call leaves it in
    // place.
    EXPECT_THROW(view->BacgroundColor(nullptr), framework::NilObjectException);
    EXPECT_EQ(*view->BackgroundColor(), *red);
    view->BackgroundColor(nullptr);  // the text object's own setter sends nil
    EXPECT_THROW(view->SelectedRanges(nullptr), framework::NilObjectException);
    EXPECT_THROW(view->TypingAttributes(nullptr), framework::NilObjectException);
    // A view without a container would crash at its next edit: nil never reaches it.
    EXPECT_THROW(view->TextContainer(nullptr), framework::NilObjectException);
    // A wrapper that holds nil is refused as well: checking the reference alone would let the nil
    // inside it through.
    EXPECT_THROW(view->TextContainer(New<Cocoa::NSTextContainer>(nullptr, false)), framework::NilObjectException);
    // An edit after the refusals shows that the view still has its container.
    area->SetText("still here");
    EXPECT_EQ(view->StringValue(), String("still here"));
}

TEST_F(TextAreaWindow, PropertiesReadBack) {
    view->SelectionGranularity(NSTextView::NSSelectByWord);
    EXPECT_EQ(view->SelectionGranularity(), NSTextView::NSSelectByWord);
    view->Alignment(NSText::NSCenterTextAlignment);
    EXPECT_EQ(view->Alignment(), NSText::NSCenterTextAlignment);
    view->Editable(false);
    EXPECT_FALSE(view->Editable());
    view->MaxSize(Cocoa::NSSize{400, 500});
    EXPECT_EQ(view->MaxSize().height, 500);
    ASSERT_NE(view->SelectedRanges(), nullptr);
    ASSERT_NE(view->TypingAttributes(), nullptr);
}

TEST_F(TextAreaWindow, TheFactoryKnowsTextObjectsAndAttributedStrings) {
    // The factory answers the more general NSText for a text view, and NSMutableAttributedString
    // for a text storage. Code that needs the narrower wrapper has to construct it from the id.
    EXPECT_EQ(Cocoa::NSObjectFromID(view->id(), false, false)->ClassName(), String("Cocoa.NSText"));
    EXPECT_EQ(Cocoa::NSObjectFromID(view->TextStorage()->id(), false, false)->ClassName(),
              String("Cocoa.NSMutableAttributedString"));
}

TEST_F(TextAreaWindow, WrappersLeaveTheCountsAsTheyFoundThem) {
    objc::Id native = area->TextView();
    // The view belongs to the text area and cannot be made fresh here, so a retain supplies the
    // reference that the check works with. The storage has no such owner and is made new.
    ownership::ExpectBalanced({{"NSText", [&] { return objc::send<objc::Id>(native, "retain"); }, ownership::wrapAs<NSText>()},
                               {"NSTextView", [&] { return objc::send<objc::Id>(native, "retain"); },
                                ownership::wrapAs<NSTextView>()},
                               {"NSTextStorage", [] { return ownership::made("NSTextStorage"); },
                                ownership::wrapAs<Cocoa::NSTextStorage>()}});
    objc::NSUInteger before = objc::retainCount(native);
    { NSTextView fromArea(area); }
    EXPECT_EQ(objc::retainCount(native), before);
}

}  // namespace
