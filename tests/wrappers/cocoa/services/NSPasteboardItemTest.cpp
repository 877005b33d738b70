/*
 * Checks a pasteboard item by itself, without writing it to a pasteboard. One item is carried
 * through the main test, so later expectations depend on the types set earlier. The last test
 * checks that wrapping leaves the native retain count balanced.
 */
#include <gtest/gtest.h>

#include "platform/framework/FrameworkExceptions.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/services/NSPasteboardItem.h"
#include "wrappers/cocoa/strings/NSString.h"

using framework::New;
using framework::String;

namespace {

TEST(NSPasteboardItem, KeepsItsTypesInOrderAndAnswersNilForAnAbsentOne) {
    auto item = New<Cocoa::NSPasteboardItem>();
    // New alone does not finish the item; the native id is checked after Constructor has run.
    item->Constructor();
    ASSERT_NE(item->id(), nullptr);
    EXPECT_EQ(item->Types()->Count(), 0);
    EXPECT_TRUE(item->SetStringForType("x.second", "two"));
    EXPECT_TRUE(item->SetDataForType("x.first", New<Cocoa::NSData>(String("bytes"))));
    EXPECT_TRUE(item->SetStringForType("x.second", "two again"));  // a type set again keeps its place
    EXPECT_EQ(item->Types()->Operator_ConvertStrings(), (std::vector<String>{"x.second", "x.first"}));

    EXPECT_EQ(item->StringForType("x.second"), "two again");
    // The item lacks "x.none", so the search moves on to "x.first"; with no match the answer is an
    // empty string.
    EXPECT_EQ(item->AvailableTypeFromArray(New<Cocoa::NSArray>(std::vector<String>{"x.none", "x.first"})), "x.first");
    EXPECT_EQ(item->AvailableTypeFromArray(New<Cocoa::NSArray>(std::vector<String>{"x.none"})), "");
    // Absent data comes back as a wrapper around nil, so callers must test id() and not the
    // reference.
    EXPECT_EQ(item->DataForType("x.absent")->id(), nullptr);
    EXPECT_EQ(item->StringForType("x.absent"), "");
    EXPECT_EQ(item->PropertyList("x.absent"), nullptr);
    EXPECT_EQ(item->PropertyListForType("x.second").ObjectAs<Cocoa::NSString>()->id(), item->PropertyList("x.second"));

    EXPECT_THROW(item->SetDataForType("x.third", nullptr), framework::NilObjectException);
    EXPECT_THROW(item->AvailableTypeFromArray(nullptr), framework::NilObjectException);
    // Still 2: the rejected null data did not leave "x.third" behind.
    EXPECT_EQ(item->Types()->Count(), 2);
}

TEST(Ownership, PasteboardItemWrappersLeaveTheCountAsTheyFoundIt) {
    // The native "new" already returns an owned reference, so no extra retain is needed here.
    ownership::ExpectBalanced({
        {"NSPasteboardItem", [] { return objc::send<objc::Id>(objc::lookUpClass("NSPasteboardItem"), "new"); },
         ownership::wrapAs<Cocoa::NSPasteboardItem>()},
    });
}

}  // namespace
