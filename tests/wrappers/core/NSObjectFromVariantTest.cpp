/*
 * Checks how a framework value becomes a wrapped Cocoa object, chosen by the type the Variant
 * holds. Simple values, dates, colors and memory blocks get a new native object, an existing Cocoa
 * wrapper is passed through, and arrays and dictionaries are converted together with their
 * contents. A value that cannot be converted ends in nil or in an exception, depending on its
 * kind.
 */
#include <gtest/gtest.h>

#include "platform/framework/Date.h"
#include "platform/framework/Dictionary.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/MemoryBlock.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/collections/NSNull.h"
#include "wrappers/cocoa/collections/NSNumber.h"
#include "wrappers/cocoa/datetime/NSDate.h"
#include "wrappers/cocoa/graphics/NSColor.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/NSObjectFromVariant.h"
#include "wrappers/corefoundation/CFArray.h"

using Cocoa::NSObjectFromVariant;
using framework::New;
using framework::String;
using framework::Variant;

namespace {

// The converted wrapper lives only until the end of this statement. Passing false makes the
// returned number hold a reference of its own, so the native object outlives it.
Cocoa::NSNumber number(const Variant& v) { return Cocoa::NSNumber(NSObjectFromVariant(v)->id(), false); }

TEST(NSObjectFromVariant, NumbersKeepTheirValue) {
    EXPECT_TRUE(number(true).BooleanValue());
    // The way back does not keep the Boolean type: a converted true returns as an Int32.
    EXPECT_EQ(number(true).VariantValue().Type(), Variant::TypeInt32);
    // Zero has to become a real number object and must not be taken for an empty value.
    auto zero = NSObjectFromVariant(int32_t{0});
    EXPECT_EQ(zero->ClassName(), String("Cocoa.NSNumber"));
    EXPECT_EQ(number(int32_t{0}).Int32Value(), 0);
    // This is 4294967301, which does not fit in 32 bits; cut down to an Int32 it would come back
    // as 5.
    int64_t big = (int64_t{1} << 32) + 5;
    EXPECT_EQ(number(big).Int64Value(), big);
    EXPECT_EQ(number(big).VariantValue().Type(), Variant::TypeInt64);
    EXPECT_EQ(number(1.5f).DoubleValue(), 1.5);
}

TEST(NSObjectFromVariant, ValuesBecomeTheirCocoaObjects) {
    auto moment = New<framework::Date>(1'000'000'000.0, 2.0);
    auto date = NSObjectFromVariant(moment);
    EXPECT_EQ(date->ClassName(), String("Cocoa.NSDate"));
    // The interval equals the first argument of the date, so the second argument must not shift
    // the moment.
    EXPECT_EQ(objc::send<double>(date->id(), "timeIntervalSince1970"), 1'000'000'000.0);

    // An empty Variant gives the NSNull object, not a nil result, which is kept for values without
    // a conversion.
    auto null = NSObjectFromVariant(Variant());
    EXPECT_EQ(null->ClassName(), String("Cocoa.NSNull"));
    EXPECT_TRUE(Cocoa::InheritsFromClass(null->id(), "NSNull"));

    auto text = New<Cocoa::NSString>(String("same"));
    objc::NSUInteger before = objc::retainCount(text->id());
    // A value that is already a Cocoa wrapper comes back as the same wrapper, and its native
    // object is not retained once more.
    EXPECT_EQ(NSObjectFromVariant(text), text);
    EXPECT_EQ(objc::retainCount(text->id()), before);

    auto block = New<framework::MemoryBlock>(4);
    for (uint8_t i = 0; i < 4; ++i) block->SetUInt8Value(i, static_cast<uint8_t>(0xA0 + i));
    auto data = std::dynamic_pointer_cast<Cocoa::NSData>(NSObjectFromVariant(block));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Length(), 4);
    // The argument is a number of bytes and not an offset: byte 0 of the result is still A0, where
    // an offset of 1 would give A1.
    EXPECT_EQ(data->Data(1u)->UInt8Value(0), 0xA0);
    EXPECT_EQ(data->Data()->UInt8Value(3), 0xA3);

    auto color = NSObjectFromVariant(framework::Color::RGB(255, 0, 128));
    // The components run from 0 to 1, so a red of 255 becomes 1.0. A color given without
    // transparency comes out opaque, with an alpha of 1.0.
    EXPECT_EQ(color->ClassName(), String("Cocoa.NSColor"));
    EXPECT_DOUBLE_EQ(objc::send<double>(color->id(), "redComponent"), 1.0);
    EXPECT_DOUBLE_EQ(objc::send<double>(color->id(), "alphaComponent"), 1.0);

    // The two failures differ: a Core Foundation wrapper gives nil, which a caller has to test
    // for, while a bare pointer raises, even when it is null.
    auto cf = New<CoreFoundation::CFArray>(std::vector<String>{"x"});
    EXPECT_EQ(NSObjectFromVariant(cf), nullptr);
    EXPECT_THROW(NSObjectFromVariant(Variant::FromPtr(nullptr)), framework::TypeMismatchException);
}

TEST(NSObjectFromVariant, ArraysAndDictionariesConvertDeeply) {
    auto array = std::dynamic_pointer_cast<Cocoa::NSArray>(
        NSObjectFromVariant(Variant::FromArray({"a", "b"}, Variant::TypeString)));
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->StringValues(), (std::vector<String>{"a", "b"}));

    auto dictionary = New<framework::Dictionary>();
    // The list lies inside the dictionary to show that values are converted too, not only the
    // outer container.
    dictionary->SetValue("list", Variant::FromArray({1, 2}, Variant::TypeInt32));
    auto native = std::dynamic_pointer_cast<Cocoa::NSDictionary>(NSObjectFromVariant(dictionary));
    ASSERT_NE(native, nullptr);
    // The native dictionary is asked with a native key, so the text is turned into an NSString
    // first.
    objc::Owned key = objc::toNSString("list");
    EXPECT_TRUE(Cocoa::InheritsFromClass(native->Value(key.get()), "NSArray"));
    EXPECT_EQ(Cocoa::NSArray(native->Value(key.get()), false).Count(), 2);
}

}  // namespace
