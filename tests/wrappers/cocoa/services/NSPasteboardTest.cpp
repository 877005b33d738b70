/*
 * Exercises the pasteboard wrapper by writing strings, data and items and reading them back by
 * type, by position or as a list. Tests that write use a fixture which gives them a separate
 * pasteboard and releases it afterwards. The general pasteboard is touched only to compare
 * wrappers, names and retain counts, so its contents are left alone. One further test has a
 * temporary file filtered into a pasteboard.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/services/NSPasteboard.h"
#include "wrappers/cocoa/services/NSPasteboardItem.h"

using framework::Ref;
using framework::String;

namespace {

class NSPasteboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        board = Cocoa::NSPasteboard::GetPasteboard();  // a board of its own, never the user's clipboard
        ASSERT_NE(board, nullptr);
    }
    // TearDown runs even when the assertion in SetUp fails, hence the null check. Releasing
    // globally frees what the pasteboard server holds, which dropping the wrapper would not do.
    void TearDown() override {
        if (board) board->ReleaseGlobally();
    }
    Ref<Cocoa::NSPasteboard> board;
};

TEST_F(NSPasteboardTest, StringsAndDataReadBack) {
    const String stringType = Cocoa::NSPasteboard::NSPasteboardTypeString();
    ASSERT_EQ(stringType, "NSStringPboardType");
    EXPECT_TRUE(board->SetStringData("héllo", stringType));
    EXPECT_EQ(board->StringData(stringType), "héllo");
    EXPECT_EQ(board->Types(), std::vector<String>{stringType});
    // "x.none" is not on the board, so the next requested type is the answer.
    EXPECT_EQ(board->AvailableType({"x.none", stringType}), stringType);

    board->ClearContents();
    EXPECT_TRUE(board->Types().empty());
    EXPECT_TRUE(board->SetData("ééé", "x.test"));
    auto data = board->DataForType("x.test");
    ASSERT_NE(data->id(), nullptr);
    // Three characters of two UTF-8 bytes each give 6, which shows that the length counts encoded
    // bytes and not characters.
    EXPECT_EQ(objc::send<objc::NSUInteger>(data->id(), "length"), 6u);

    auto absent = board->DataForType("x.absent");
    // An absent type gives a non-null wrapper around nil, whereas the string reader below gives an
    // empty string.
    ASSERT_NE(absent, nullptr);
    EXPECT_EQ(absent->id(), nullptr);
    EXPECT_EQ(board->StringData("x.absent"), "");
}

// Fills the item with raw sends, so the pasteboard tests do not rely on the item wrapper's own
// setters. The true flag hands the reference from "new" to the wrapper; the two strings are
// released on return.
Ref<Cocoa::NSPasteboardItem> itemWith(const String& text) {
    auto item = framework::New<Cocoa::NSPasteboardItem>(
        objc::send<objc::Id>(objc::lookUpClass("NSPasteboardItem"), "new"), true);
    objc::Owned value = objc::toNSString(text), type = objc::toNSString("x.item");
    objc::send<objc::BOOL>(item->id(), "setString:forType:", value.get(), type.get());
    return item;
}

TEST_F(NSPasteboardTest, WrittenItemsComeBackInOrder) {
    board->ClearContents();
    EXPECT_TRUE(board->Items().empty());
    std::vector<Ref<Cocoa::NSPasteboardItem>> written = {itemWith("one"), itemWith("two"), itemWith("three")};
    // The array is built from root wrapper references, so the item references are copied into a
    // vector of that type first.
    std::vector<Ref<Cocoa::NSObject>> objects(written.begin(), written.end());
    EXPECT_TRUE(board->WriteObjects(framework::New<Cocoa::NSArray>(objects)));

    auto items = board->Items();
    ASSERT_EQ(items.size(), 3u);
    // The board returns the very native objects that were written, in the same order; the ids show
    // this whichever wrappers carry them.
    for (size_t index = 0; index < items.size(); ++index) EXPECT_EQ(items[index]->id(), written[index]->id());
    EXPECT_EQ(board->IndexOf(written[1]), 1u);
    // An item that is not on the board gives 2147483647, the largest signed 32-bit value, so a
    // caller must test for it before using the result as an index.
    EXPECT_EQ(board->IndexOf(itemWith("elsewhere")), 2147483647u);
    EXPECT_TRUE(board->CanReadItem({"x.item"}));
    EXPECT_EQ(board->StringData("x.item"), "three");  // the server keeps the last item's data per type

    board->ClearContents();
    EXPECT_TRUE(board->Items().empty());
    EXPECT_FALSE(board->CanReadItem({"x.item"}));
}

TEST_F(NSPasteboardTest, EmptyTypeListsAnswerWithoutASend) {
    auto nothing = framework::New<Cocoa::NSPasteboard>(nullptr, false);
    // The nil check comes before the shortcut for an empty list: a wrapper around nil throws here,
    // while a real board answers the same empty list with an empty string.
    EXPECT_THROW(nothing->AvailableType({}), framework::NilObjectException);
    EXPECT_EQ(board->AvailableType({}), "");
    EXPECT_FALSE(board->CanReadItem({}));
    EXPECT_THROW(board->ItemsArray(nullptr), framework::NilObjectException);
}

TEST(NSPasteboard, NamesAndConstants) {
    auto general = Cocoa::NSPasteboard::GeneralPasteboard();
    ASSERT_NE(general, nullptr);
    // Two calls give two wrappers, so the references differ; comparing the dereferenced wrappers
    // shows that they stand for the same pasteboard.
    EXPECT_NE(general, Cocoa::NSPasteboard::GeneralPasteboard());
    EXPECT_TRUE(*general == *Cocoa::NSPasteboard::GeneralPasteboard());
    EXPECT_TRUE(*general == *Cocoa::NSPasteboard::NSGeneralPboard());
    EXPECT_EQ(Cocoa::NSPasteboard::FindPboard()->Name(), Cocoa::NSPasteboard::NSFindPboard()->Name());

    using Constant = String (*)();
    // The constants are static functions, so they can be listed as pointers and called in turn. A
    // constant missing from this list goes unchecked.
    for (Constant constant : {&Cocoa::NSPasteboard::NSPasteboardTypeColor,
                              &Cocoa::NSPasteboard::NSPasteboardTypeFindPanelSearchOptions,
                              &Cocoa::NSPasteboard::NSPasteboardTypeFont, &Cocoa::NSPasteboard::NSPasteboardTypeHTML,
                              &Cocoa::NSPasteboard::NSPasteboardTypeMultipleTextSelection,
                              &Cocoa::NSPasteboard::NSPasteboardTypePDF, &Cocoa::NSPasteboard::NSPasteboardTypePNG,
                              &Cocoa::NSPasteboard::NSPasteboardTypeRTF, &Cocoa::NSPasteboard::NSPasteboardTypeRTFD,
                              &Cocoa::NSPasteboard::NSPasteboardTypeRuler, &Cocoa::NSPasteboard::NSPasteboardTypeSound,
                              &Cocoa::NSPasteboard::NSPasteboardTypeString,
                              &Cocoa::NSPasteboard::NSPasteboardTypeTabularText,
                              &Cocoa::NSPasteboard::NSPasteboardTypeTIFF,
                              &Cocoa::NSPasteboard::NSPasteboardURLReadingContentsConformToTypesKey,
                              &Cocoa::NSPasteboard::NSPasteboardURLReadingFileURLsOnlyKey}) {
        EXPECT_FALSE(constant().IsEmpty());
    }
}

TEST(NSPasteboard, AFileIsFilteredIntoAPasteboard) {
    // The typed null selects the overload that takes a file, as the call without arguments makes a
    // new pasteboard. A null file yields null and does not throw.
    EXPECT_EQ(Cocoa::NSPasteboard::GetPasteboard(Ref<framework::FolderItem>()), nullptr);

    std::string path = testing::TempDir() + "filtered.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is filtered.
    std::ofstream(path) << "filtered";
    auto filtered = Cocoa::NSPasteboard::GetPasteboard(framework::New<framework::FolderItem>(String(path)));
    ASSERT_NE(filtered, nullptr);
    EXPECT_FALSE(filtered->Name().IsEmpty());
    // This test runs outside the fixture and must release its pasteboard itself.
    filtered->ReleaseGlobally();
    std::remove(path.c_str());
}

TEST(Ownership, PasteboardWrappersLeaveTheCountAsTheyFoundIt) {
    ownership::ExpectBalanced({
        {"NSPasteboard",
         [] { return objc::retained(objc::send<objc::Id>(objc::lookUpClass("NSPasteboard"), "generalPasteboard")).take(); },
         ownership::wrapAs<Cocoa::NSPasteboard>()},
    });
}

}  // namespace
