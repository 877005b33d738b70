/*
 * Converts between C++ scalars and native numbers in both directions. Constructors and static
 * creators for scalars send a class creator message through Make and have the wrapper retain the
 * autoreleased result; numbers built from raw bytes are allocated and initialized instead, so
 * their reference is handed over. The value getters ask the native number for a conversion to the
 * requested width, whatever kind it was made from. VariantValue picks the getter itself, from the
 * native class and type code, and widens small integers to Int32.
 */
#include "wrappers/cocoa/collections/NSNumber.h"

#include <limits>
#include <string>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/datetime/NSLocale.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSNumber>("NSNumber");
}

// The lookup by name happens once, on the first call, and its result is reused by every later
// Make.
objc::ClassRef NSNumber::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSNumber");
    return cls;
}

// Make and Create are templates defined here rather than in the header, which works because they
// are private and used only in this file. T is deduced from the argument, so callers must cast to
// the exact C type the selector declares.
template <typename T>
objc::Id NSNumber::Make(const char* selector, T value) {
    return objc::send<objc::Id>(ClassRef(), selector, value);
}

template <typename T>
framework::Ref<NSNumber> NSNumber::Create(const char* selector, T value) {
    // Class creators answer autoreleased numbers: the wrapper adds its own reference.
    objc::Id number = Make(selector, value);
    // The constructors skip this test and pass the result of Make straight on; here a nil number
    // gives a nil reference.
    return number ? framework::New<NSNumber>(number, false) : nullptr;
}

NSNumber::NSNumber(bool value) { NSObject::Constructor(Make("numberWithBool:", objc::BOOL{value}), false); }
NSNumber::NSNumber(double value) { NSObject::Constructor(Make("numberWithDouble:", value), false); }
NSNumber::NSNumber(float value) { NSObject::Constructor(Make("numberWithFloat:", value), false); }
// The cast matters because int8_t is normally signed char, a type distinct from the char this
// selector takes.
NSNumber::NSNumber(int8_t value) { NSObject::Constructor(Make("numberWithChar:", static_cast<char>(value)), false); }
NSNumber::NSNumber(int16_t value) { NSObject::Constructor(Make("numberWithShort:", static_cast<short>(value)), false); }
// The selector takes a long, which has 64 bits on 64-bit Apple platforms, so the value is widened
// before the call. The unsigned 32-bit constructor does the same with unsigned long.
NSNumber::NSNumber(int32_t value) { NSObject::Constructor(Make("numberWithLong:", static_cast<long>(value)), false); }
NSNumber::NSNumber(int64_t value) {
    NSObject::Constructor(Make("numberWithLongLong:", static_cast<long long>(value)), false);
}
NSNumber::NSNumber(uint8_t value) {
    NSObject::Constructor(Make("numberWithUnsignedChar:", static_cast<unsigned char>(value)), false);
}
NSNumber::NSNumber(uint16_t value) {
    NSObject::Constructor(Make("numberWithUnsignedShort:", static_cast<unsigned short>(value)), false);
}
NSNumber::NSNumber(uint32_t value) {
    NSObject::Constructor(Make("numberWithUnsignedLong:", static_cast<unsigned long>(value)), false);
}
NSNumber::NSNumber(uint64_t value) {
    NSObject::Constructor(Make("numberWithUnsignedLongLong:", static_cast<unsigned long long>(value)), false);
}

NSNumber::NSNumber(const framework::Ref<framework::MemoryBlock>& block, const framework::String& type) {
    if (!block) throw framework::NilObjectException("NSNumber.Constructor: MemoryBlock argument cannot be nil.");
    // BytesFor checks the block against the type before the native initializer, which is given no
    // length, reads from the pointer.
    const void* bytes = BytesFor(*block, type);
    // Held in a local because c_str points into it and must stay valid during the message.
    std::string encoding = type.ToUTF8();
    // The platform's class creator answers a plain value for bytes, so the number is made with alloc and init.
    NSObject::Constructor(InitializeWith(Allocate("NSNumber"), "initWithBytes:objCType:", bytes, encoding.c_str()),
                          true);
}

framework::Ref<NSNumber> NSNumber::CreateWithBoolean(bool value) {
    return Create("numberWithBool:", objc::BOOL{value});
}
framework::Ref<NSNumber> NSNumber::CreateWithBytes(const framework::Ref<framework::MemoryBlock>& block,
                                                   const framework::String& type) {
    // A nil block answers nil here, where the constructor would raise; an exception for a block
    // too small for its type still reaches the caller.
    if (!block) return nullptr;
    return framework::New<NSNumber>(block, type);
}
framework::Ref<NSNumber> NSNumber::CreateWithDouble(double value) { return Create("numberWithDouble:", value); }
framework::Ref<NSNumber> NSNumber::CreateWithInt16(int16_t value) {
    return Create("numberWithShort:", static_cast<short>(value));
}
framework::Ref<NSNumber> NSNumber::CreateWithInt32(int32_t value) {
    return Create("numberWithLong:", static_cast<long>(value));
}
framework::Ref<NSNumber> NSNumber::CreateWithInt64(int64_t value) {
    return Create("numberWithLongLong:", static_cast<long long>(value));
}
framework::Ref<NSNumber> NSNumber::CreateWithInt8(int8_t value) {
    return Create("numberWithChar:", static_cast<char>(value));
}
// Goes through int where CreateWithInt32 goes through long. A 32-bit value fits both, so the two
// numbers compare equal.
framework::Ref<NSNumber> NSNumber::CreateWithInteger(int32_t value) {
    return Create("numberWithInt:", static_cast<int>(value));
}
framework::Ref<NSNumber> NSNumber::CreateWithSingle(float value) { return Create("numberWithFloat:", value); }
framework::Ref<NSNumber> NSNumber::CreateWithUInt16(uint16_t value) {
    return Create("numberWithUnsignedShort:", static_cast<unsigned short>(value));
}
framework::Ref<NSNumber> NSNumber::CreateWithUInt32(uint32_t value) {
    return Create("numberWithUnsignedLong:", static_cast<unsigned long>(value));
}
framework::Ref<NSNumber> NSNumber::CreateWithUInt64(uint64_t value) {
    return Create("numberWithUnsignedLongLong:", static_cast<unsigned long long>(value));
}
framework::Ref<NSNumber> NSNumber::CreateWithUInt8(uint8_t value) {
    return Create("numberWithUnsignedChar:", static_cast<unsigned char>(value));
}

// The order is that of this number relative to the other: 2 compared with 3 is ascending, -1.
// Operator_Compare relies on that sign convention.
NSComparisonResult NSNumber::Compare(const NSNumber* other) const {
    objc::Id theirs = other ? other->Operator_Convert() : nullptr;
    return static_cast<NSComparisonResult>(objc::send<objc::NSInteger>(Operator_Convert(), "compare:", theirs));
}

// The mask reduces the native BOOL to its lowest bit before it becomes a C++ bool.
bool NSNumber::BooleanValue() const { return (objc::send<objc::BOOL>(Operator_Convert(), "boolValue") & 1) != 0; }
double NSNumber::DoubleValue() const { return objc::send<double>(Operator_Convert(), "doubleValue"); }
int16_t NSNumber::Int16Value() const { return objc::send<short>(Operator_Convert(), "shortValue"); }
// Reads a long and keeps its low 32 bits, so where long has 64 bits a number of 4294967301 (2^32 +
// 5) gives 5 rather than an error or the nearest Int32. IntegerValue narrows in the same way.
int32_t NSNumber::Int32Value() const {
    return static_cast<int32_t>(objc::send<long>(Operator_Convert(), "longValue"));
}
int64_t NSNumber::Int64Value() const { return objc::send<long long>(Operator_Convert(), "longLongValue"); }
int8_t NSNumber::Int8Value() const { return static_cast<int8_t>(objc::send<char>(Operator_Convert(), "charValue")); }
int32_t NSNumber::IntegerValue() const {
    return static_cast<int32_t>(objc::send<objc::NSInteger>(Operator_Convert(), "integerValue"));
}
float NSNumber::SingleValue() const { return objc::send<float>(Operator_Convert(), "floatValue"); }
framework::String NSNumber::StringValue() const {
    return objc::toString(objc::send<objc::Id>(Operator_Convert(), "stringValue"));
}
framework::String NSNumber::Description1(const framework::Ref<NSLocale>& locale) const {
    // A nil reference and a wrapper that compares equal to nil are both sent as nil, which asks
    // for a description without a locale.
    objc::Id native = locale && locale->Operator_Compare(nullptr) != 0 ? locale->Operator_Convert() : nullptr;
    // The extra reference keeps the autoreleased text alive until it has been converted, and is
    // dropped on return.
    objc::Owned description = objc::retained(objc::send<objc::Id>(Operator_Convert(), "descriptionWithLocale:", native));
    return objc::toString(description.get());
}
uint16_t NSNumber::UInt16Value() const { return objc::send<unsigned short>(Operator_Convert(), "unsignedShortValue"); }
// Narrows like Int32Value, but unsigned: where unsigned long has 64 bits, 4294967297 gives 1.
uint32_t NSNumber::UInt32Value() const {
    return static_cast<uint32_t>(objc::send<unsigned long>(Operator_Convert(), "unsignedLongValue"));
}
uint64_t NSNumber::UInt64Value() const {
    return objc::send<unsigned long long>(Operator_Convert(), "unsignedLongLongValue");
}
uint8_t NSNumber::UInt8Value() const { return objc::send<unsigned char>(Operator_Convert(), "unsignedCharValue"); }

// Tests run from the most specific to the most general: no number at all, then a boolean by class,
// then the one-letter type codes. Whatever is left raises an exception, so a caller never receives
// a guessed value.
framework::Variant NSNumber::VariantValue() const {
    if (!id()) return {};
    // The platform stores each number in the smallest form that holds it and types booleans "C" like
    // unsigned chars, so the class tells a boolean apart and the code gives the width of the rest. A
    // boolean answers the Int32 0 or 1 its callers read it as, never a Boolean value.
    if (InheritsFromClass(id(), "NSBoolNumber")) return int32_t{BooleanValue()};
    std::string type = objCType().ToUTF8();
    // Longer encodings, such as those of structures, skip the switch and reach the exception at
    // the end.
    if (type.size() == 1) {
        switch (type[0]) {
            case 'B': return int32_t{BooleanValue()};
            case 'c': return int32_t{Int8Value()};
            // Unsigned 8-bit and 16-bit values, at most 255 and 65535, fit Int32 without loss, so
            // they need no wider result.
            case 'C': return int32_t{UInt8Value()};
            case 's': return int32_t{Int16Value()};
            case 'S': return int32_t{UInt16Value()};
            case 'i': return Int32Value();
            // An unsigned 32-bit value can reach 4294967295, beyond Int32's 2147483647, so it
            // shares the Int64 result with the signed 64-bit codes. The kind follows the code and
            // not the size: a 5 typed "I" is still an Int64.
            case 'I':
            case 'l':
            case 'q': return Int64Value();
            case 'L':
            case 'Q': {
                // Values up to 9223372036854775807 keep every digit as Int64. One more,
                // 9223372036854775808, would turn negative there and so becomes a Double, which
                // rounds large values: 18446744073709551615 comes out as 18446744073709551616.
                uint64_t value = UInt64Value();
                if (value <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                    return static_cast<int64_t>(value);
                return DoubleValue();
            }
            case 'f': return SingleValue();
            case 'd': return DoubleValue();
            default: break;
        }
    }
    throw framework::TypeMismatchException("A number of type \"" + type + "\" has no framework value");
}

}  // namespace Cocoa
