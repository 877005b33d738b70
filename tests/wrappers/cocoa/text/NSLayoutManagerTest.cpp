/*
 * Checks how text storage, layout manager and text containers are linked through their wrappers,
 * and how a container measures a line. The TwoContainers fixture joins one storage to one manager
 * and that manager to two containers, and its tests then remove, insert, replace or refuse links
 * and read the result from both ends. Getters hand out new wrappers, so the tests compare native
 * ids or the objects behind the references, not the references themselves. The remaining tests use
 * objects that stand alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/ObjCException.h"
#include "tests/harness/SharedApplication.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/text/NSLayoutManager.h"
#include "wrappers/cocoa/text/NSTextContainer.h"
#include "wrappers/cocoa/text/NSTextStorage.h"
#include "wrappers/cocoa/text/NSTextView.h"

using Cocoa::NSLayoutManager;
using Cocoa::NSRange;
using Cocoa::NSRect;
using Cocoa::NSSize;
using Cocoa::NSTextContainer;
using Cocoa::NSTextStorage;
using framework::New;
using framework::Ref;

namespace {

// Copies the native ids out in list order, so that one vector comparison checks the count, the
// members and their order together.
std::vector<objc::Id> natives(const Cocoa::NSArray& array) {
    std::vector<objc::Id> items;
    for (int32_t i = 0; i < array.Count(); ++i) items.push_back(array.Value(i));
    return items;
}

// A text storage laid out by one layout manager into two containers.
class TwoContainers : public testing::Test {
protected:
    // The member initialisers below have already made the four objects when this runs; only the
    // linking happens here. The order of the two additions matters, because tests rely on first
    // being at index 0 and second at index 1.
    void SetUp() override {
        testing_support::SharedApplication();
        storage->AddLayoutManager(manager);
        manager->AddTextContainer(first);
        manager->AddTextContainer(second);
    }

    Ref<NSTextStorage> storage = New<NSTextStorage>();
    Ref<NSLayoutManager> manager = New<NSLayoutManager>();
    Ref<NSTextContainer> first = New<NSTextContainer>(NSSize{200, 100});
    Ref<NSTextContainer> second = New<NSTextContainer>(NSSize{200, 100});
};

TEST_F(TwoContainers, StorageManagerAndContainersKnowEachOther) {
    auto managers = storage->LayoutManagers();
    ASSERT_NE(managers, nullptr);
    EXPECT_EQ(managers->Count(), 1);
    EXPECT_EQ(managers->Value(0), manager->id());
    // The first array is still held here, so a different address proves a second wrapper was made
    // and not that memory was reused.
    EXPECT_NE(storage->LayoutManagers().get(), managers.get());
    EXPECT_EQ(*first->LayoutManager(), *manager);
    EXPECT_EQ(natives(*manager->TextContainers()), (std::vector<objc::Id>{first->id(), second->id()}));
    auto text = manager->TextStorage(), again = manager->TextStorage();
    EXPECT_NE(text.get(), again.get());
    EXPECT_EQ(*text, *storage);
    EXPECT_EQ(*again, *storage);

    // Removing the manager must clear both directions: its own link to the storage and its entry
    // in the storage's list.
    storage->RemoveLayoutManager(manager);
    EXPECT_EQ(manager->TextStorage(), nullptr);
    EXPECT_EQ(storage->LayoutManagers()->Count(), 0);
}

TEST_F(TwoContainers, IndexesBeyondTheListRaiseAndChangeNothing) {
    auto third = New<NSTextContainer>(NSSize{50, 50});
    // With two containers, insertion accepts 0 to 2 and removal 0 to 1. So 3 is the first index
    // beyond both, 5 lies further out and -1 checks that a negative index is not taken for a large
    // valid one.
    for (int32_t index : {5, 2 + 1, -1}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(manager->InsertTextContainer(third, index), framework::ObjCException);
        EXPECT_THROW(manager->RemoveTextContainer(index), framework::ObjCException);
        // Checked inside the loop, so a failed call that still altered the list is caught at the
        // index that caused it.
        EXPECT_EQ(natives(*manager->TextContainers()), (std::vector<objc::Id>{first->id(), second->id()}));
    }
    manager->InsertTextContainer(third, 2);  // at the end is within the list
    // The list goes from first, second to first, second, third, and then to second, third as the
    // later entries move down.
    manager->RemoveTextContainer(0);
    EXPECT_EQ(natives(*manager->TextContainers()), (std::vector<objc::Id>{second->id(), third->id()}));

    auto empty = New<NSLayoutManager>();
    // An empty list has no valid index for removal, so even 0 raises.
    EXPECT_THROW(empty->RemoveTextContainer(0), framework::ObjCException);
    EXPECT_EQ(empty->TextContainers()->Count(), 0);
}

TEST_F(TwoContainers, NilArgumentsRaiseBeforeAnythingIsSent) {
    // The exception type tells who refused. NilObjectException comes from the wrapper's own check,
    // while the platform's complaint about a bad index arrives as ObjCException in the test above.
    EXPECT_THROW(manager->AddTextContainer(nullptr), framework::NilObjectException);
    EXPECT_THROW(manager->InsertTextContainer(nullptr, 0), framework::NilObjectException);
    EXPECT_THROW(manager->ReplaceTextStorage(nullptr), framework::NilObjectException);
    EXPECT_THROW(storage->AddLayoutManager(nullptr), framework::NilObjectException);
    EXPECT_THROW(storage->RemoveLayoutManager(nullptr), framework::NilObjectException);
    EXPECT_THROW(first->TextView(nullptr), framework::NilObjectException);
    EXPECT_EQ(manager->TextContainers()->Count(), 2);
    first->LayoutManager(nullptr);  // nil is a container's way of leaving its manager
    EXPECT_EQ(first->LayoutManager(), nullptr);
}

TEST_F(TwoContainers, ReplacingTheStorageMovesTheManager) {
    auto other = New<NSTextStorage>();
    // One call does both halves: the manager leaves the old storage, whose list drops to 0, and
    // joins the new one, whose list grows to 1.
    manager->ReplaceTextStorage(other);
    EXPECT_EQ(*manager->TextStorage(), *other);
    EXPECT_EQ(other->LayoutManagers()->Count(), 1);
    EXPECT_EQ(storage->LayoutManagers()->Count(), 0);
}

TEST(NSLayoutManager, InvisibleCharactersLeaveControlCharactersAlone) {
    NSLayoutManager manager;
    manager.ShowsInvisibleCharacters(true);
    EXPECT_TRUE(manager.ShowsInvisibleCharacters());
    // The two settings are separate flags: switching on invisible characters must not switch this
    // one on.
    EXPECT_FALSE(manager.ShowsControlCharacters());
    manager.ShowsControlCharacters(true);
    EXPECT_TRUE(manager.ShowsControlCharacters());
}

TEST(NSTextStorage, EnsuringFixedAttributesTakesTheRangeAsGiven) {
    testing_support::SharedApplication();  // fixing attributes picks the user's font
    NSTextStorage storage;
    EXPECT_TRUE(objc::send<objc::BOOL>(storage.id(), "isKindOfClass:", objc::lookUpClass("NSTextStorage")));
    // An empty range at 0 is the one place to insert into an empty storage; the five characters
    // then make {0, 5} the full range used below.
    storage.ReplaceCharactersInRange(NSRange{0, 0}, New<Cocoa::NSAttributedString>("Hello"));
    EXPECT_EQ(storage.Length(), 5u);
    storage.EnsureAttributesAreFixedInRange(NSRange{0, 0});
    storage.EnsureAttributesAreFixedInRange(NSRange{0, 5});
    // The insertion was made outside an editing bracket, so it is processed at once, and fixing
    // attributes must not leave an edit pending.
    EXPECT_EQ(storage.EditedRange().length, 0u);
    storage.FixesAttributesLazily();  // answers the platform's own choice
}

TEST(NSTextContainer, SizePaddingAndLineFragments) {
    NSTextContainer container(NSSize{200, 100});
    EXPECT_EQ(container.ContainerSize().width, 200);
    EXPECT_EQ(container.ContainerSize().height, 100);
    EXPECT_EQ(container.LayoutManager(), nullptr);
    EXPECT_EQ(container.TextView(), nullptr);
    EXPECT_TRUE(container.IsSimpleRectangularTextContainer());
    EXPECT_TRUE(container.ContainsPoint(Cocoa::NSPoint{10, 10}));
    // The container is 200 wide, so x = 250 lies outside although y = 10 is within its height.
    EXPECT_FALSE(container.ContainsPoint(Cocoa::NSPoint{250, 10}));

    container.LineFragmentPadding(5.5f);
    EXPECT_EQ(container.LineFragmentPadding(), 5.5f);
    // Filled with values other than zero on purpose: the zeros checked below then prove that the
    // call wrote its result here.
    NSRect remaining{{1, 2}, {3, 4}};
    NSRect granted = container.LineFragmentRect(NSRect{{0, 0}, {500, 20}}, NSTextContainer::NSLineSweepRight,
                                                NSTextContainer::NSLineMovesDown, remaining);
    EXPECT_EQ(granted.origin.x, 5.5);
    EXPECT_EQ(granted.origin.y, 0);
    // The proposed 500 is cut to the container's 200, and the padding of 5.5 comes off both ends:
    // 200 - 2 * 5.5 = 189, starting at x = 5.5.
    EXPECT_EQ(granted.size.width, 189);
    EXPECT_EQ(granted.size.height, 20);
    EXPECT_EQ(remaining.origin.x, 0);
    EXPECT_EQ(remaining.size.width, 0);
    EXPECT_EQ(remaining.size.height, 0);

    container.WidthTracksTextView(true);
    EXPECT_TRUE(container.WidthTracksTextView());
    container.HeightTracksTextView(false);
    EXPECT_FALSE(container.HeightTracksTextView());
}

TEST(TextSystemOwnership, WrappersLeaveTheCountsAsTheyFoundThem) {
    testing_support::SharedApplication();
    // Each entry names a class, makes a native object of it and wraps it, so a reference that a
    // wrapper leaks or drops too often is reported per class.
    ownership::ExpectBalanced(
        {{"NSLayoutManager", [] { return ownership::made("NSLayoutManager"); }, ownership::wrapAs<NSLayoutManager>()},
         {"NSTextContainer", [] { return ownership::made("NSTextContainer"); }, ownership::wrapAs<NSTextContainer>()},
         {"NSTextStorage", [] { return ownership::made("NSTextStorage"); }, ownership::wrapAs<NSTextStorage>()}});
}

}  // namespace
