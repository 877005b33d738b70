/*
 * Covers the immutable and mutable array wrappers: conversion from and to framework variants,
 * lookup, derived arrays, enumeration, file storage and editing. The small helpers build arrays
 * from text and turn them back into standard strings, so that contents can be compared in order.
 * Much of the rest pins down who reports a failure. Checks in the wrapper itself raise framework
 * exceptions such as NilObjectException or OutOfBoundsException, errors raised by the platform
 * surface as ObjCException, and creators answer null.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/ObjCException.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSEnumerator.h"
#include "wrappers/cocoa/collections/NSIndexSet.h"
#include "wrappers/cocoa/collections/NSMutableArray.h"
#include "wrappers/cocoa/collections/NSNumber.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/core/CocoaClasses.h"

using Cocoa::NSArray;
using Cocoa::NSMutableArray;
using Cocoa::NSObject;
using framework::New;
using framework::Ref;
using framework::String;
using framework::Variant;

namespace {

Ref<NSObject> str(const char* text) { return New<Cocoa::NSString>(String(text)); }

Ref<NSArray> strings(std::vector<String> texts) { return New<NSArray>(texts); }

// Goes through StringValues, which throws when an element is not a string, so it suits only arrays
// of strings. The result keeps the array's order.
std::vector<std::string> texts(const Ref<NSArray>& array) {
    std::vector<std::string> out;
    for (const String& s : array->StringValues()) out.push_back(s.ToUTF8());
    return out;
}

// The type argument is the declared element type of the array and is passed separately from the
// items. An object array can thus contain an empty variant.
Variant arrayOf(std::vector<Variant> items, int32_t type) { return Variant::FromArray(std::move(items), type); }

TEST(NSArray, FrameworkArraysConvertInOrderElementByElement) {
    auto ints = NSArray::CreateFromObjectsArray(arrayOf({1, 2, 3}, Variant::TypeInt32));
    ASSERT_EQ(ints->Count(), 3);
    // The elements 1, 2, 3 sit at indexes 0, 1, 2, so each must equal its index plus one. That
    // checks order as well as value.
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Cocoa::NSNumber(ints->Value(i), false).Int32Value(), i + 1);

    auto flags = NSArray::CreateFromObjectsArray(arrayOf({true, false}, Variant::TypeBoolean));
    // A boolean element becomes a number object, and its variant reports Int32, so the boolean
    // type does not survive the trip through the array.
    EXPECT_EQ(flags->NSValue(0).ObjectAs<Cocoa::NSNumber>()->VariantValue().Type(), Variant::TypeInt32);
    // Elements read back as the Int32 0 or 1 a boolean number answers.
    auto elements = flags->VariantValue().ArrayValue();
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].Type(), Variant::TypeInt32);
    EXPECT_EQ(elements[0].Int32Value(), 1);
    EXPECT_EQ(elements[1].Int32Value(), 0);
    EXPECT_TRUE(flags->NSValue(0).ObjectAs<Cocoa::NSNumber>()->BooleanValue());
    EXPECT_FALSE(flags->NSValue(1).ObjectAs<Cocoa::NSNumber>()->BooleanValue());

    auto words = NSArray::CreateFromObjectsArray(arrayOf({"a", "b"}, Variant::TypeString));
    EXPECT_EQ(texts(words), (std::vector<std::string>{"a", "b"}));

    // 64-bit integers convert too, whole, instead of giving an empty array.
    auto longs = NSArray::CreateFromObjectsArray(arrayOf({int64_t{1} << 40, int64_t{-7}}, Variant::TypeInt64));
    ASSERT_EQ(longs->Count(), 2);
    // 1 << 40 is 1099511627776 and its low 32 bits are all zero, so cutting it to 32 bits would
    // give 0. The -7 below checks that the sign survives.
    EXPECT_EQ(Cocoa::NSNumber(longs->Value(0), false).Int64Value(), int64_t{1} << 40);
    EXPECT_EQ(Cocoa::NSNumber(longs->Value(1), false).Int64Value(), -7);

    auto text = New<Cocoa::NSString>(String("s"));
    auto objects = NSArray::CreateFromObjectsArray(arrayOf({Variant(text), Variant()}, Variant::TypeObject));
    ASSERT_EQ(objects->Count(), 2);
    // The wrapped object goes in as itself: the id read back is the one the wrapper holds.
    EXPECT_EQ(objects->Value(0), text->id());
    // A native array cannot hold nil, so the empty variant becomes an NSNull object. That keeps
    // the count at 2 and later elements at their indexes.
    EXPECT_TRUE(Cocoa::InheritsFromClass(objects->Value(1), "NSNull"));
    EXPECT_FALSE(Cocoa::InheritsFromClass(objects->id(), "NSMutableArray"));  // an immutable copy
}

TEST(NSArray, NestedArrayGivesANestedVariant) {
    auto inner = strings({"x", "y"});
    // The inner array becomes the single element of the outer one and is not spread out, so the
    // outer variant has size 1 and the nested one size 2.
    auto outer = NSArray::CreateWithObject(inner);
    Variant value = outer->VariantValue();
    ASSERT_TRUE(value.IsArray());
    ASSERT_EQ(value.ArrayValue().size(), 1u);
    const Variant& nested = value.ArrayValue()[0];
    ASSERT_TRUE(nested.IsArray());
    ASSERT_EQ(nested.ArrayValue().size(), 2u);
    EXPECT_EQ(nested.ArrayValue()[0].StringValue(), String("x"));
    EXPECT_EQ(nested.ArrayValue()[1].StringValue(), String("y"));
}

TEST(NSArray, ElementAccessChecksItsBounds) {
    auto array = strings({"a", "b", "c"});
    EXPECT_THROW(array->Value(-1), framework::OutOfBoundsException);
    // With three elements the valid indexes are 0 to 2, so Count itself is the first index past
    // the end.
    EXPECT_THROW(array->Value(array->Count()), framework::OutOfBoundsException);
    EXPECT_THROW(array->NSValue(3), framework::OutOfBoundsException);
    EXPECT_EQ(objc::toString(array->Value(2)), String("c"));
    auto empty = New<NSArray>();
    // An array built without arguments answers null for an index that would throw on the filled
    // array above, so a null here does not mean that the index was valid.
    EXPECT_EQ(empty->Value(5), nullptr);
    EXPECT_EQ(empty->Count(), 0);
}

TEST(NSArray, ConstructorsRefuseMissingArguments) {
    try {
        // No elements at all is refused just like a null element. The creators below answer null
        // for the same input.
        NSArray array(std::vector<Ref<NSObject>>{});
        FAIL();
    } catch (const framework::NilObjectException& e) {
        EXPECT_EQ(e.Message, String("NSArray.Constructor: NSObject argument cannot be nil."));
    }
    EXPECT_THROW(NSArray(std::vector<Ref<NSObject>>{str("a"), nullptr}), framework::NilObjectException);
    // The second wrapper exists but was built without an object, so it passes the wrapper's null
    // check. The refusal then comes from the platform, hence the other exception type.
    EXPECT_THROW(NSArray(std::vector<Ref<NSObject>>{str("a"), New<NSObject>()}), framework::ObjCException);
    EXPECT_EQ(NSArray::CreateWithObjects({}), nullptr);
    EXPECT_EQ(NSArray::CreateWithObject(nullptr), nullptr);
    EXPECT_THROW(NSArray(Ref<NSArray>()), framework::NilObjectException);
}

TEST(NSArray, QueriesAnswerThePlatformsNotFoundAsTheLibrarysValue) {
    auto array = strings({"a", "b", "a"});
    EXPECT_EQ(array->IndexOf(str("a")), 0u);
    // The range starts at 1 and covers two elements, which skips the "a" at index 0. The answer 2
    // counts from the start of the array and not from the start of the range.
    EXPECT_EQ(array->IndexOf(str("a"), Cocoa::NSRange{1, 2}), 2u);
    // 2147483647 is the largest Int32 value and stands for not found. Callers must compare with it
    // before using the result as an index.
    EXPECT_EQ(array->IndexOf(str("c")), 2147483647u);
    // The array holds an equal "b", but this search compares object identity, and str makes a new
    // object.
    EXPECT_EQ(array->IndexOfObjectIdentical(str("b")), 2147483647u);
    EXPECT_THROW(array->ContainsObject(nullptr), framework::NilObjectException);
    EXPECT_TRUE(array->ContainsObject(str("b")));
    EXPECT_EQ(array->Join(", "), String("a, b, a"));
    EXPECT_EQ(NSArray::Create()->Join(","), String(""));
}

TEST(NSArray, DerivedArraysAndSelections) {
    auto array = strings({"a", "b", "c"});
    EXPECT_EQ(texts(array->Subarray({1, 2})), (std::vector<std::string>{"b", "c"}));
    // The range would end at 7 in an array of three elements. The wrapper leaves this check to the
    // platform, unlike the index checks of Value.
    EXPECT_THROW(array->Subarray({2, 5}), framework::ObjCException);
    // The indexes act as a set: 2, 0, 2 selects elements 0 and 2 once each in array order, giving
    // "a", "c". Callers cannot use this to reorder or repeat elements.
    EXPECT_EQ(texts(array->Values(std::vector<uint32_t>{2, 0, 2})), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(array->Values(std::vector<uint32_t>{})->Count(), 0);
    auto values = array->Values(Cocoa::NSRange{1, 2});
    ASSERT_EQ(values.size(), 2u);
    // Elements come back in the general wrapper even when they are strings, so a caller must go
    // through the id or convert to the class it needs.
    EXPECT_EQ(values[1]->ClassName(), String("Cocoa.NSObject"));
    EXPECT_EQ(objc::toString(values[1]->id()), String("c"));
    EXPECT_EQ(array->Operator_ConvertStrings().size(), 3u);
    EXPECT_EQ(texts(array->ArrayByAddingObject(str("d"))), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_THROW(array->ArrayByAddingObject(nullptr), framework::ObjCException);
}

TEST(NSArray, StringValuesRefuseElementsThatAreNoStrings) {
    auto mixed = NSArray::CreateWithObjects({str("x"), New<Cocoa::NSNumber>(int32_t{1})});
    // One element that is not a string makes the whole call throw, with no partial list. NSValue
    // below still reaches the number.
    EXPECT_THROW(mixed->StringValues(), framework::TypeMismatchException);
    EXPECT_EQ(mixed->NSValue(1).ObjectAs<Cocoa::NSNumber>()->Int32Value(), 1);
}

TEST(NSArray, EnumeratorsWalkTheArray) {
    auto array = strings({"a", "b", "c"});
    auto forward = array->Enumerator();
    ASSERT_NE(forward, nullptr);
    EXPECT_EQ(objc::toString(forward->NextObject()), String("a"));
    // NextObject has already used up "a", so AllObjects gives only what is left. It also exhausts
    // the enumerator, and the next call answers null.
    EXPECT_EQ(texts(forward->AllObjects()), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(forward->NextObject(), nullptr);
    EXPECT_EQ(objc::toString(array->ReverseEnumerator()->NextObject()), String("c"));
    auto none = NSArray::Create()->Enumerator();
    EXPECT_EQ(none->NextObject(), nullptr);
    // An exhausted enumerator still gives an array object here, so its result can be used without
    // a null check.
    ASSERT_NE(none->AllObjects(), nullptr);
}

TEST(NSArray, WriteThenReadBackGivesAnEqualArray) {
    char folder[] = "/tmp/corvane-arrayXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    auto file = New<framework::FolderItem>(String(folder) + "/list.plist");
    auto array = strings({"one", "two", "three"});
    EXPECT_TRUE(array->Write(file, true));
    auto back = NSArray::CreateWithFile(file);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEqual(array));
    EXPECT_TRUE(New<NSArray>(file)->IsEqual(array));
    // A null file is a caller's error and throws, whereas the missing file below is an ordinary
    // failure to read.
    EXPECT_THROW(array->Write(Ref<framework::FolderItem>(), true), framework::NilObjectException);
    auto missing = New<framework::FolderItem>(String(folder) + "/none.plist");
    EXPECT_EQ(NSArray::CreateWithFile(missing), nullptr);
    // The constructor leaves a wrapper around nil when the file cannot be read, and such a wrapper
    // compares as equal to null.
    EXPECT_EQ(New<NSArray>(missing)->Operator_Compare(nullptr), 0);
    unlink(file->NativePath().ToUTF8().c_str());
    rmdir(folder);
}

TEST(NSMutableArray, AddInsertRemoveReplaceInOrder) {
    auto array = New<NSMutableArray>();
    // Calling Constructor on a wrapper that is already built must leave a usable empty array, as
    // the count of 3 after three appends shows.
    array->Constructor();
    for (const char* s : {"a", "b", "c"}) array->Append(str(s));
    EXPECT_EQ(array->Count(), 3);
    // The new element goes in front of the one now at index 1, so a, b, c becomes a, d, b, c.
    array->Insert(str("d"), 1u);
    EXPECT_EQ(texts(array), (std::vector<std::string>{"a", "d", "b", "c"}));
    array->Remove(0u);
    EXPECT_EQ(texts(array), (std::vector<std::string>{"d", "b", "c"}));
    array->RemoveLast();
    EXPECT_EQ(texts(array), (std::vector<std::string>{"d", "b"}));
    array->Replace(1u, str("e"));
    EXPECT_EQ(texts(array), (std::vector<std::string>{"d", "e"}));
    // Two elements are left, so index 2 is just past the end. The error comes from the platform
    // and not from a bounds check in the wrapper.
    EXPECT_THROW(array->Remove(2u), framework::ObjCException);
    array->RemoveAll();
    EXPECT_EQ(array->Count(), 0);

    auto letters = New<NSMutableArray>(std::vector<String>{"a", "b", "c", "d"});
    // The first range picks b and c for removal, the second picks x and y from the source. The z
    // lies outside the second range and is left out, which gives a, x, y, d.
    letters->Replace(Cocoa::NSRange{1, 2}, strings({"x", "y", "z"}), Cocoa::NSRange{0, 2});
    EXPECT_EQ(texts(letters), (std::vector<std::string>{"a", "x", "y", "d"}));
    // Without ranges the whole contents are replaced, not just the first element.
    letters->Replace(Ref<NSArray>(strings({"q"})));
    EXPECT_EQ(texts(letters), (std::vector<std::string>{"q"}));
    // A nil index set is handed to the platform, which decides what it means (here: no refusal).
    EXPECT_NO_THROW(letters->Insert(Ref<NSArray>(strings({"r"})), Ref<Cocoa::NSIndexSet>()));
}

TEST(NSMutableArray, EmptyConstructionStillHoldsAnArray) {
    // An empty list is accepted here, although the immutable array's constructor refuses it,
    // because an empty editable array can still be filled.
    auto array = New<NSMutableArray>(std::vector<Ref<NSObject>>{});
    ASSERT_NE(array->id(), nullptr);
    array->Append(str("a"));
    EXPECT_EQ(array->Count(), 1);
    EXPECT_EQ(NSMutableArray::CreateWithObjects({}), nullptr);
    // A null file leaves the id nil without a throw, so a caller has to check the id before using
    // the array.
    EXPECT_EQ(New<NSMutableArray>(Ref<framework::FolderItem>())->id(), nullptr);
    EXPECT_THROW(New<NSMutableArray>(std::vector<Ref<NSObject>>{nullptr}), framework::NilObjectException);
}

TEST(NSMutableArray, AppendingToAnImmutableArrayRaises) {
    // The wrapper takes any native array without checking that it can be edited. Reading works,
    // and the mistake shows only when the append makes the platform raise.
    auto immutable = New<NSMutableArray>(strings({"a"})->id(), false);
    EXPECT_EQ(immutable->Count(), 1);
    EXPECT_THROW(immutable->Append(str("b")), framework::ObjCException);
    // Copy follows the platform's rule that a plain copy of a mutable array is immutable, so the
    // result cannot be edited.
    auto copy = New<NSMutableArray>(std::vector<String>{"a"})->Copy();
    EXPECT_FALSE(Cocoa::InheritsFromClass(copy->id(), "NSMutableArray"));
}

}  // namespace
