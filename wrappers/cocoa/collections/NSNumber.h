#pragma once
#include <cstdint>

#include "wrappers/cocoa/collections/NSValue.h"
#include "wrappers/cocoa/strings/NSString.h"

namespace Cocoa {

// A native number. Booleans, integers and reals share one class, as they do natively.
class NSNumber : public NSValue {
public:
    using NSValue::NSValue;
    NSNumber() = default;
    explicit NSNumber(bool value);
    explicit NSNumber(double value);
    explicit NSNumber(float value);
    explicit NSNumber(int8_t value);
    explicit NSNumber(int16_t value);
    explicit NSNumber(int32_t value);
    explicit NSNumber(int64_t value);
    explicit NSNumber(uint8_t value);
    explicit NSNumber(uint16_t value);
    explicit NSNumber(uint32_t value);
    explicit NSNumber(uint64_t value);
    // The number of the type encoding from the block's bytes; NilObjectException for a nil block,
    // OutOfBoundsException for a block smaller than the encoded type.
    NSNumber(const framework::Ref<framework::MemoryBlock>& block, const framework::String& type);

    static framework::Ref<NSNumber> CreateWithBoolean(bool value);
    static framework::Ref<NSNumber> CreateWithBytes(const framework::Ref<framework::MemoryBlock>& block,
                                                    const framework::String& type);
    static framework::Ref<NSNumber> CreateWithDouble(double value);
    static framework::Ref<NSNumber> CreateWithInt16(int16_t value);
    static framework::Ref<NSNumber> CreateWithInt32(int32_t value);
    static framework::Ref<NSNumber> CreateWithInt64(int64_t value);
    static framework::Ref<NSNumber> CreateWithInt8(int8_t value);
    static framework::Ref<NSNumber> CreateWithInteger(int32_t value);
    static framework::Ref<NSNumber> CreateWithSingle(float value);
    static framework::Ref<NSNumber> CreateWithUInt16(uint16_t value);
    static framework::Ref<NSNumber> CreateWithUInt32(uint32_t value);
    static framework::Ref<NSNumber> CreateWithUInt64(uint64_t value);
    static framework::Ref<NSNumber> CreateWithUInt8(uint8_t value);

    // "compare:"; a nil other is sent as nil, which the native number refuses (ObjCException).
    virtual NSComparisonResult Compare(const NSNumber* other) const;
    // Numeric comparison, so that two wrappers of equal numbers compare equal.
    int32_t Operator_Compare(const NSNumber& other) const { return Compare(&other); }
    using NSObject::Operator_Compare;

    bool BooleanValue() const;
    double DoubleValue() const;
    int16_t Int16Value() const;
    int32_t Int32Value() const;
    int64_t Int64Value() const;
    int8_t Int8Value() const;
    int32_t IntegerValue() const;
    float SingleValue() const;
    framework::String StringValue() const;
    uint16_t UInt16Value() const;
    uint32_t UInt32Value() const;
    uint64_t UInt64Value() const;
    uint8_t UInt8Value() const;

    // The number as the framework value of its kind: a Boolean for a boolean number, Int32 for the
    // integer codes up to 32 bits (unsigned 32-bit values above 2^31-1 and the 64-bit codes give Int64,
    // an unsigned 64-bit value beyond Int64 gives a Double), Single for "f", Double for "d". A wrapper
    // of nothing gives nil; a type code that is no number raises TypeMismatchException.
    framework::Variant VariantValue() const override;

    framework::String ClassName() const override { return "Cocoa.NSNumber"; }

private:
    static objc::ClassRef ClassRef();
    template <typename T>
    static objc::Id Make(const char* selector, T value);
    template <typename T>
    static framework::Ref<NSNumber> Create(const char* selector, T value);
};

}  // namespace Cocoa
