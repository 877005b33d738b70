#pragma once
#include <concepts>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "platform/framework/Color.h"
#include "platform/framework/Object.h"
#include "platform/framework/String.h"

namespace framework {

class Date;

// The framework's dynamically typed value, with the framework's type codes.
class Variant {
public:
    enum TypeCode : int32_t {
        TypeNil = 0,
        TypeInt32 = 2,
        TypeInt64 = 3,
        TypeSingle = 4,
        TypeDouble = 5,
        TypeDate = 7,
        TypeString = 8,
        TypeObject = 9,
        TypeBoolean = 11,
        TypeColor = 16,
        TypePtr = 26,
        TypeArray = 4096,  // added to the element type
    };

    Variant() = default;
    Variant(std::nullptr_t) {}  // NOLINT
    Variant(bool value) : value_(value) {}  // NOLINT
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Variant(T value) {  // NOLINT
        if constexpr (std::is_signed_v<T> && sizeof(T) <= 4)
            value_ = static_cast<int32_t>(value);
        else
            value_ = static_cast<int64_t>(value);
    }
    Variant(float value) : value_(value) {}              // NOLINT
    Variant(double value) : value_(value) {}             // NOLINT
    Variant(const String& value) : value_(value) {}      // NOLINT
    Variant(const char* value) : value_(String(value)) {}  // NOLINT
    Variant(Color value) : value_(value) {}              // NOLINT
    template <std::derived_from<Object> T>
    Variant(const Ref<T>& object) {  // NOLINT
        if (object) value_ = std::static_pointer_cast<Object>(object);
    }

    static Variant FromPtr(void* pointer);
    // An array value: arrays are shared, as the framework's arrays are references.
    static Variant FromArray(std::vector<Variant> items, int32_t elementType = TypeObject);

    int32_t Type() const;
    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsNumeric() const;
    bool IsArray() const;

    // A real, or text read as one, beyond the type's range saturates at the nearer end; one that is no finite
    // number gives 0.
    int32_t Int32Value() const;
    int64_t Int64Value() const;
    double DoubleValue() const;
    float SingleValue() const;
    bool BooleanValue() const;
    String StringValue() const;
    Color ColorValue() const;
    void* PtrValue() const;
    Ref<Object> ObjectValue() const;
    Ref<Date> DateValue() const;
    // The elements of an array value; raises TypeMismatchException for any other value.
    std::vector<Variant>& ArrayValue() const;
    int32_t ArrayElementType() const;

    // The object as that class; nil for any other value.
    template <typename T>
    Ref<T> ObjectAs() const {
        auto object = std::get_if<Ref<Object>>(&value_);
        return object ? std::dynamic_pointer_cast<T>(*object) : nullptr;
    }

    // The framework's comparison: -1, 0 or 1; raises TypeMismatchException for values it cannot order.
    static int Compare(const Variant& a, const Variant& b);
    // Key equality of the framework's dictionary: values of one kind that compare equal.
    bool Equals(const Variant& other) const;
    std::size_t Hash() const;
    // A short printable form for test messages.
    String DebugText() const;

    friend bool operator==(const Variant& a, const Variant& b) { return a.Equals(b); }

private:
    // Text, Single or Double: read as a real number where an integer is asked for.
    bool holdsReal() const;
    template <typename T>
    T realAsInteger() const;

    struct Array;
    struct Pointer {
        void* value;
    };
    std::variant<std::monostate, int32_t, int64_t, float, double, String, Ref<Object>, bool, Color, Pointer,
                 std::shared_ptr<Array>>
        value_;
};

}  // namespace framework
