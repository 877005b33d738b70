/*
 * Tests the value-like wrappers, from numbers, structures, data and index sets to sets and the
 * null object, together with the reference counts they leave behind. The conversion tests build a
 * native object, read it back through the wrapper and compare type and value, with cases at the
 * edges of integer and buffer ranges. The ownership tests pair a function that makes an object
 * with one that wraps it, and a shared harness checks the balance. Nil and empty wrappers are
 * tried throughout, because constructors, creators and queries answer them in different ways.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/objc/Classes.h"
#include "platform/framework/ObjCException.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/collections/NSEnumerator.h"
#include "wrappers/cocoa/collections/NSIndexSet.h"
#include "wrappers/cocoa/collections/NSMutableArray.h"
#include "wrappers/cocoa/collections/NSMutableDictionary.h"
#include "wrappers/cocoa/collections/NSMutableIndexSet.h"
#include "wrappers/cocoa/collections/NSNull.h"
#include "wrappers/cocoa/collections/NSNumber.h"
#include "wrappers/cocoa/collections/NSPredicate.h"
#include "wrappers/cocoa/collections/NSSet.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/cocoa/collections/NSValue.h"
#include "wrappers/cocoa/datetime/NSDate.h"
#include "wrappers/cocoa/graphics/NSColor.h"
#include "wrappers/core/CocoaClasses.h"

using framework::New;
using framework::Ref;
using framework::String;
using framework::Variant;

namespace {

// The block is sized to the list exactly, so length checks in the tests can rely on the number of
// bytes written out.
Ref<framework::MemoryBlock> bytes(std::initializer_list<uint8_t> values) {
    auto block = New<framework::MemoryBlock>(values.size());
    std::copy(values.begin(), values.end(), block->Data());
    return block;
}

TEST(NSNumber, VariantValueFollowsTheNumbersKind) {
    struct Case {
        const char* name;
        Ref<Cocoa::NSNumber> number;
        int32_t type;
        Variant value;
    };
    // The expected type is one that can hold the number. 4000000000 is above 2147483647 and so
    // comes back as Int64. 2^63 is one past the largest Int64 and comes back as Double, which
    // holds that power of two exactly. Booleans have no type of their own here and arrive as Int32
    // 1 or 0.
    const Case cases[] = {
        {"true", Cocoa::NSNumber::CreateWithBoolean(true), Variant::TypeInt32, 1},
        {"false", Cocoa::NSNumber::CreateWithBoolean(false), Variant::TypeInt32, 0},
        {"int8", Cocoa::NSNumber::CreateWithInt8(-5), Variant::TypeInt32, -5},
        {"int32", Cocoa::NSNumber::CreateWithInt32(-70000), Variant::TypeInt32, -70000},
        {"int64", Cocoa::NSNumber::CreateWithInt64((int64_t{1} << 40) + 7), Variant::TypeInt64, (int64_t{1} << 40) + 7},
        {"uint32", Cocoa::NSNumber::CreateWithUInt32(4000000000u), Variant::TypeInt64, int64_t{4000000000}},
        {"uint64", Cocoa::NSNumber::CreateWithUInt64(uint64_t{1} << 63), Variant::TypeDouble, 9223372036854775808.0},
        {"single", Cocoa::NSNumber::CreateWithSingle(0.25f), Variant::TypeSingle, 0.25f},
        {"double", Cocoa::NSNumber::CreateWithDouble(2.5), Variant::TypeDouble, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Variant v = c.number->VariantValue();
        // The type is checked separately, so the test does not depend on Equals telling an Int32
        // from an Int64 of the same value.
        EXPECT_EQ(v.Type(), c.type);
        EXPECT_TRUE(v.Equals(c.value)) << v.DebugText().ToUTF8();
    }
    // The eight bits of -5 read as unsigned give 256 - 5 = 251.
    EXPECT_EQ(Cocoa::NSNumber::CreateWithInt8(-5)->UInt8Value(), 251);
    EXPECT_EQ(Cocoa::NSNumber::CreateWithInt32(42)->StringValue(), String("42"));
    // A wrapper made without a number converts to a null Variant, not to 0, so callers can tell
    // the two apart.
    EXPECT_TRUE(New<Cocoa::NSNumber>()->VariantValue().IsNull());
}

TEST(NSNumber, ComparesByValueAndBuildsFromBytes) {
    auto three = Cocoa::NSNumber::CreateWithInt32(3), five = Cocoa::NSNumber::CreateWithInt32(5);
    // The result is a sign and not a difference: 3 against 5 gives -1, not -2.
    EXPECT_EQ(three->Compare(five.get()), -1);
    EXPECT_EQ(five->Compare(three.get()), 1);
    // An integer 4 and a double 4.0 compare as equal, so the stored kind plays no part in the
    // order.
    EXPECT_EQ(Cocoa::NSNumber::CreateWithInt32(4)->Operator_Compare(*Cocoa::NSNumber::CreateWithDouble(4.0)), 0);
    int32_t value = 123456;
    auto block = New<framework::MemoryBlock>(4);
    // The bytes are copied in the machine's own order, which is how the native side reads an int
    // described by "i".
    std::memcpy(block->Data(), &value, 4);
    auto fromBytes = Cocoa::NSNumber::CreateWithBytes(block, "i");
    ASSERT_NE(fromBytes, nullptr);
    // Checks the native class and not just the wrapper's type: the object built from bytes must
    // really be an NSNumber for the numeric reading below to work.
    EXPECT_TRUE(Cocoa::InheritsFromClass(fromBytes->id(), "NSNumber"));
    EXPECT_EQ(fromBytes->Int32Value(), 123456);
    // A null block gives null, but a block too short for the type throws: "i" needs four bytes and
    // the second block has two.
    EXPECT_EQ(Cocoa::NSNumber::CreateWithBytes(nullptr, "i"), nullptr);
    EXPECT_THROW(Cocoa::NSNumber::CreateWithBytes(New<framework::MemoryBlock>(2), "i"), framework::OutOfBoundsException);
}

TEST(NSValue, StructuresRoundTripAndBuffersAreChecked) {
    auto point = Cocoa::NSValue::CreateWithPoint({1.5, -2});
    EXPECT_EQ(point->NSPointValue().x, 1.5);
    EXPECT_EQ(point->NSPointValue().y, -2);
    auto range = Cocoa::NSValue::CreateWithRange({3, 7});
    EXPECT_EQ(range->NSRangeValue(), (Cocoa::NSRange{3, 7}));
    // The encoding describes a structure of two unsigned 64-bit fields, 16 bytes in total. That is
    // why the 8-byte block further down is refused.
    EXPECT_EQ(range->objCType(), String("{_NSRange=QQ}"));
    auto rect = Cocoa::NSValue::CreateWithRect({{1, 2}, {3, 4}});
    EXPECT_EQ(rect->NSRectValue().size.height, 4);
    // Two separately made values with the same coordinates are equal, so the comparison is by
    // content.
    EXPECT_TRUE(point->Equals(Cocoa::NSValue::CreateWithPoint({1.5, -2}).get()));
    EXPECT_FALSE(point->Equals(Cocoa::NSValue::CreateWithPoint({0, 0}).get()));
    // Nil is an error when the wrapper holds a value, but an empty wrapper counts as equal to nil.
    EXPECT_THROW(point->Equals(nullptr), framework::NilObjectException);
    EXPECT_TRUE(New<Cocoa::NSValue>()->Equals(nullptr));

    // The message is checked as well as the type because it names the argument. FAIL is reached
    // only if nothing was thrown.
    try {
        point->CopyInto(nullptr);
        FAIL();
    } catch (const framework::NilObjectException& e) {
        EXPECT_EQ(e.Message, String("Argument 'buffer' cannot be nil."));
    }
    auto four = bytes({1, 2, 3, 4});
    auto value = Cocoa::NSValue::CreateWithBytes(four, "i");
    auto out = New<framework::MemoryBlock>(4);
    value->CopyInto(out);
    // Both blocks are read in the same way, so the comparison holds whatever the byte order of the
    // machine.
    EXPECT_EQ(out->UInt32Value(0), four->UInt32Value(0));
    EXPECT_THROW(range->CopyInto(New<framework::MemoryBlock>(8)), framework::OutOfBoundsException);
    EXPECT_EQ(Cocoa::NSValue::CreateWithBytes(nullptr, "i"), nullptr);

    void* pointer = &value;
    // The value being stored is the pointer itself, so its address is passed, as with other value
    // types. Passing the pointer directly would store the first bytes of what it points to.
    Cocoa::NSValue holder(&pointer, "^v");
    EXPECT_EQ(holder.PtrValue(), pointer);
}

TEST(NSData, BytesCrossTheBridgeAsCopies) {
    auto abc = Cocoa::NSData::CreateWithString("abc");
    EXPECT_EQ(abc->Length(), 3);
    auto block = abc->Data();
    EXPECT_EQ(block->UInt8Value(0), 0x61);
    EXPECT_EQ(block->UInt8Value(1), 0x62);
    EXPECT_EQ(block->UInt8Value(2), 0x63);
    EXPECT_EQ(abc->StringValue().Bytes(), "abc");
    // Length counts bytes, not characters: the accented letter takes two in UTF-8 and the x one,
    // which makes 3.
    EXPECT_EQ(Cocoa::NSData::CreateWithString("\xC3\xA9x")->Length(), 3);
    // Empty data still gives a block, of size 0, so callers need no null check for it.
    EXPECT_EQ(Cocoa::NSData::Create()->Data()->Size(), 0u);

    auto ten = New<framework::MemoryBlock>(10);
    // A size of 0 means the whole block, and so does 4294967295, the largest 32-bit value. Other
    // sizes are taken literally: 4 gives four bytes, and 11 from a ten-byte block throws instead
    // of being cut down.
    EXPECT_EQ(Cocoa::NSData(ten, 0).Length(), 10);
    EXPECT_EQ(Cocoa::NSData(ten, 4).Length(), 4);
    EXPECT_EQ(Cocoa::NSData(ten, 4294967295u).Length(), 10);
    EXPECT_THROW(Cocoa::NSData(ten, 11), framework::OutOfBoundsException);
    EXPECT_THROW(Cocoa::NSData::CreateWithMemoryBlock(ten, 11), framework::OutOfBoundsException);

    auto data = New<Cocoa::NSData>(bytes({1, 2, 3}), 0);
    EXPECT_EQ(data->Data(2u)->Size(), 2u);
    // Ranges are location and length, not start and end. {1, 2} over the bytes 1, 2, 3 selects 2
    // and 3, so index 1 of the result is 3.
    EXPECT_EQ(data->Data(Cocoa::NSRange{1, 2})->UInt8Value(1), 3);
    EXPECT_EQ(data->Subdata({1, 2})->Data()->UInt8Value(0), 2);
    // The range would end at 2 + 5 = 7 in three bytes of data; the failure arrives as
    // ObjCException.
    EXPECT_THROW(data->Subdata({2, 5}), framework::ObjCException);
    auto pattern = New<Cocoa::NSData>(bytes({2, 3}), 0);
    // The last argument is the range to search, here the full three bytes. The pattern 2, 3 starts
    // at index 1 and has length 2.
    EXPECT_EQ(data->RangeOfData(pattern.get(), 0, {0, 3}), (Cocoa::NSRange{1, 2}));
    auto missing = New<Cocoa::NSData>(bytes({9}), 0);
    // Not found is reported as location 2147483647, the largest Int32, with length 0. Test for
    // that location, since 0 would be a real match at the start.
    EXPECT_EQ(data->RangeOfData(missing.get(), 0, {0, 3}), (Cocoa::NSRange{2147483647, 0}));
    EXPECT_TRUE(data->IsEqual(New<Cocoa::NSData>(bytes({1, 2, 3}), 0).get()));
    EXPECT_EQ(data->VariantValue().ObjectAs<framework::MemoryBlock>()->Size(), 3u);
    // A null file has three outcomes: the constructor throws, the creator returns null and the
    // write returns false.
    EXPECT_THROW(Cocoa::NSData(Ref<framework::FolderItem>()), framework::NilObjectException);
    EXPECT_EQ(Cocoa::NSData::CreateWithFile(nullptr), nullptr);
    EXPECT_FALSE(data->WriteToFile(nullptr, true));
}

TEST(NSIndexSet, ConvertsQueriesAndShifts) {
    auto set = New<Cocoa::NSMutableIndexSet>();
    // New without arguments is followed by Constructor before the set is filled; the same pair of
    // steps is repeated for the second set.
    set->Constructor();
    for (int32_t i : {2, 5, 9}) set->Add(i);
    EXPECT_EQ(set->Operator_ConvertInt32Array(), (std::vector<int32_t>{2, 5, 9}));
    EXPECT_TRUE(set->Contains(5u));
    // The range {3, 4} covers 3 to 6 and of the three indexes holds only 5. The next range, {6,
    // 2}, covers 6 and 7 and holds none.
    EXPECT_EQ(set->Count(Cocoa::NSRange{3, 4}), 1);
    EXPECT_FALSE(set->intersects({6, 2}));
    EXPECT_EQ(set->VariantValue().ArrayValue().size(), 3u);

    auto shifted = New<Cocoa::NSMutableIndexSet>();
    shifted->Constructor();
    shifted->Add(3);
    shifted->Add(Cocoa::NSRange{10, 3});
    // The range added 10, 11 and 12, so taking out 11 splits it and leaves 3, 10, 12.
    shifted->Remove(11);
    EXPECT_EQ(shifted->Operator_ConvertInt32Array(), (std::vector<int32_t>{3, 10, 12}));
    // Indexes from 10 upwards move by -2, so 10 becomes 8 and 12 becomes 10, while 3 lies below
    // the start and stays.
    shifted->Shift(10, -2);
    EXPECT_EQ(shifted->Operator_ConvertInt32Array(), (std::vector<int32_t>{3, 8, 10}));
    // A positive shift opens a gap: from 4 upwards, 8 becomes 13 and 10 becomes 15.
    shifted->Shift(4, 5);
    EXPECT_EQ(shifted->Operator_ConvertInt32Array(), (std::vector<int32_t>{3, 13, 15}));
    shifted->RemoveAll();
    EXPECT_EQ(shifted->Count(), 0);
    // An empty set has no first or last index and reports the largest Int32 for both, the value
    // that also marks a failed search in data.
    EXPECT_EQ(shifted->FirstIndex(), 2147483647);
    EXPECT_EQ(shifted->LastIndex(), 2147483647);

    // A nil index set never reaches the platform, which would crash on it.
    Ref<Cocoa::NSIndexSet> none;
    // A set compared with nil gives 1, and nil is not contained in it. Adding or removing nil
    // changes nothing, which the equality with a fresh copy below relies on.
    EXPECT_EQ(set->Operator_Compare(none), 1);
    EXPECT_FALSE(set->Contains(none));
    set->Add(none);
    set->Remove(none);
    EXPECT_EQ(New<Cocoa::NSIndexSet>(none)->Count(), 0);
    EXPECT_EQ(set->Operator_Compare(Ref<Cocoa::NSIndexSet>(New<Cocoa::NSIndexSet>(set))), 0);
    // The mutable wrapper accepts an immutable native set; the exception comes from the change and
    // not from the wrapping.
    EXPECT_THROW(New<Cocoa::NSMutableIndexSet>(New<Cocoa::NSIndexSet>(1u)->id(), false)->Add(4),
                 framework::ObjCException);
    EXPECT_EQ(New<Cocoa::NSIndexSet>()->Operator_ConvertInt32Array().size(), 0u);
}

TEST(NSIndexSet, AnEmptySetConvertsToAnEmptyArray) {
    // This set held 2, 3 and 4 before it was cleared, so it tests a set that became empty next to
    // two that started so.
    auto emptied = Cocoa::NSMutableIndexSet::CreateWithRange({2, 3});
    emptied->RemoveAll();
    // The mutable sets are held here as the base type, so the conversions are called through
    // NSIndexSet for the three cases.
    const std::pair<const char*, Ref<Cocoa::NSIndexSet>> cases[] = {
        {"created", Cocoa::NSIndexSet::Create()},
        {"mutable", Cocoa::NSMutableIndexSet::Create()},
        {"emptied", emptied},
    };
    for (const auto& [name, set] : cases) {
        SCOPED_TRACE(name);
        ASSERT_NE(set, nullptr);
        EXPECT_TRUE(set->Operator_ConvertInt32Array().empty());
        Variant value = set->VariantValue();
        // The Variant must still be an array when there is nothing in it, not a null, so code that
        // loops over it needs no special case.
        ASSERT_TRUE(value.IsArray());
        EXPECT_TRUE(value.ArrayValue().empty());
    }
}

TEST(NSNull, TheSharedNullObject) {
    auto a = New<Cocoa::NSNull>(), b = New<Cocoa::NSNull>();
    a->Constructor();
    b->Constructor();
    // Two separate wrappers are compared through the objects they hold, and NSNull has a single
    // shared instance.
    EXPECT_TRUE(*a == *b);
}

using ownership::made;
using ownership::Maker;
using ownership::wrapAs;

// The copy method returns a reference that the caller owns, while the object passed in stays with
// its owner.
objc::Id copied(objc::Id borrowed) { return objc::send<objc::Id>(borrowed, "copy"); }

TEST(Ownership, EveryCollectionWrapperLeavesTheCountAsItFoundIt) {
    // Each maker returns an object together with one reference for the harness to account for. The
    // immutable array and dictionary are made by copying a mutable one, whose own reference the
    // temporary Owned gives up.
    const std::vector<Maker> makers = {
        {"NSArray", [] { return copied(objc::Owned(made("NSMutableArray")).get()); }, wrapAs<Cocoa::NSArray>()},
        {"NSMutableArray", [] { return made("NSMutableArray"); }, wrapAs<Cocoa::NSMutableArray>()},
        {"NSDictionary", [] { return copied(objc::Owned(made("NSMutableDictionary")).get()); },
         wrapAs<Cocoa::NSDictionary>()},
        {"NSMutableDictionary", [] { return made("NSMutableDictionary"); }, wrapAs<Cocoa::NSMutableDictionary>()},
        {"NSIndexSet", [] { return made("NSIndexSet"); }, wrapAs<Cocoa::NSIndexSet>()},
        {"NSMutableIndexSet", [] { return made("NSMutableIndexSet"); }, wrapAs<Cocoa::NSMutableIndexSet>()},
        {"NSData", [] { return made("NSMutableData"); }, wrapAs<Cocoa::NSData>()},
        {"NSNumber", [] { return objc::send<objc::Id>(made("NSNumber", "alloc"), "initWithDouble:", 0.5); },
         wrapAs<Cocoa::NSNumber>()},
        {"NSValue",
         [] {
             // valueWithRange: returns an autoreleased object, so the retain adds the reference
             // that the maker has to hand over. Without it the count would be one short once the
             // pool drains.
             return objc::send<objc::Id>(
                 objc::send<objc::Id>(objc::lookUpClass("NSValue"), "valueWithRange:", Cocoa::NSRange{1, 2}), "retain");
         },
         wrapAs<Cocoa::NSValue>()},
        {"NSNull", [] { return objc::send<objc::Id>(made("NSNull", "null"), "retain"); }, wrapAs<Cocoa::NSNull>()},
        {"NSEnumerator", [] { return objc::send<objc::Id>(objc::send<objc::Id>(made("NSArray", "array"), "objectEnumerator"), "retain"); },
         wrapAs<Cocoa::NSEnumerator>()},
        {"NSPredicate",
         [] {
             // The predicate also comes from a convenience method and is retained for the same
             // reason.
             return objc::send<objc::Id>(
                 objc::send<objc::Id>(objc::lookUpClass("NSPredicate"), "predicateWithValue:", objc::BOOL{1}), "retain");
         },
         wrapAs<Cocoa::NSPredicate>()},
        {"NSDate", [] { return made("NSDate"); }, wrapAs<Cocoa::NSDate>()},
        {"NSSet", [] { return made("NSSet"); }, wrapAs<Cocoa::NSSet>()},
    };
    ownership::ExpectBalanced(makers);
}

TEST(Ownership, ConstructorsAndCreatorsHoldExactlyOneReference) {
    auto array = New<Cocoa::NSMutableArray>(std::vector<String>{"a"});
    // A count of 1 right after construction means that the wrapper is the sole holder. A reference
    // kept from building the object would show as 2, and the object would outlive its wrapper.
    EXPECT_EQ(objc::retainCount(array->id()), 1u);
    auto copy = array->Copy();
    // The copy is held by its own wrapper, so its count is independent of the source array.
    EXPECT_EQ(objc::retainCount(copy->id()), 1u);
    auto data = New<Cocoa::NSData>(String("abc"));
    EXPECT_EQ(objc::retainCount(data->id()), 1u);
    auto set = New<Cocoa::NSIndexSet>(Cocoa::NSRange{1, 3});
    EXPECT_EQ(objc::retainCount(set->id()), 1u);
}

}  // namespace

namespace {

TEST(NSSet, MembershipAndRelations) {
    auto a = New<Cocoa::NSString>(String("a")), a2 = New<Cocoa::NSString>(String("a")), b = New<Cocoa::NSString>(String("b"));
    // a and a2 are different objects with the same text. The set keeps one of them, giving 2
    // members and not 3, and asking for a2 succeeds whichever was kept.
    auto set = Cocoa::NSSet::CreateWithObjects({a, a2, b});
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Count(), 2u);
    EXPECT_TRUE(set->ContainsObject(a2));
    // A set counts as a subset of itself, so the relation is not a strict one.
    EXPECT_TRUE(set->IsSubsetOf(set));
    auto other = Cocoa::NSSet::CreateWithObject(New<Cocoa::NSString>(String("c")));
    EXPECT_FALSE(set->Intersects(other));
    // The creator returns null for an empty list, whereas the constructor below builds a real
    // native set with no members.
    EXPECT_EQ(Cocoa::NSSet::CreateWithObjects({}), nullptr);
    auto empty = New<Cocoa::NSSet>(std::vector<Ref<Cocoa::NSObject>>{});
    ASSERT_NE(empty->id(), nullptr);
    // An empty set has no object to offer and returns null, but AllObjects still returns an array,
    // with count 0.
    EXPECT_EQ(empty->AnyObject(), nullptr);
    EXPECT_EQ(empty->AllObjects()->Count(), 0);
    // The member is a string, yet it comes back in a wrapper of the base class, so a caller who
    // needs string methods must wrap its id again.
    EXPECT_EQ(set->AnyObject()->ClassName(), String("Cocoa.NSObject"));
    // Adding "c" to the two members gives 3. The count is taken from the set that the call
    // returns.
    EXPECT_EQ(set->SetByAddingObject(other->AnyObject())->Count(), 3u);
}

}  // namespace
