#include "platform/framework/Variant.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <functional>

#include "platform/framework/Date.h"
#include "platform/framework/Decimal.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/MemoryBlock.h"
#include "platform/framework/Numbers.h"

namespace framework {

struct Variant::Array {
    int32_t elementType;
    std::vector<Variant> items;
};

Variant Variant::FromPtr(void* pointer) {
    Variant v;
    v.value_ = Pointer{pointer};
    return v;
}

Variant Variant::FromArray(std::vector<Variant> items, int32_t elementType) {
    Variant v;
    v.value_ = std::make_shared<Array>(Array{elementType, std::move(items)});
    return v;
}

int32_t Variant::Type() const {
    switch (value_.index()) {
        case 0: return TypeNil;
        case 1: return TypeInt32;
        case 2: return TypeInt64;
        case 3: return TypeSingle;
        case 4: return TypeDouble;
        case 5: return TypeString;
        case 6: return std::dynamic_pointer_cast<Date>(std::get<Ref<Object>>(value_)) ? TypeDate : TypeObject;
        case 7: return TypeBoolean;
        case 8: return TypeColor;
        case 9: return TypePtr;
        default: return TypeArray + std::get<std::shared_ptr<Array>>(value_)->elementType;
    }
}

bool Variant::IsNumeric() const {
    int32_t t = Type();
    return t == TypeInt32 || t == TypeInt64 || t == TypeSingle || t == TypeDouble;
}

bool Variant::IsArray() const { return std::holds_alternative<std::shared_ptr<Array>>(value_); }

bool Variant::holdsReal() const {
    return std::holds_alternative<String>(value_) || std::holds_alternative<float>(value_) ||
           std::holds_alternative<double>(value_);
}

// A real that is no finite number gives 0; beyond the integer type's range it saturates at the nearer end.
template <typename T>
T Variant::realAsInteger() const {
    double d = DoubleValue();
    return std::isfinite(d) ? SaturatedInteger<T>(d) : 0;
}

int64_t Variant::Int64Value() const {
    if (auto v = std::get_if<int32_t>(&value_)) return *v;
    if (auto v = std::get_if<int64_t>(&value_)) return *v;
    if (auto v = std::get_if<bool>(&value_)) return *v ? 1 : 0;
    if (auto v = std::get_if<Color>(&value_)) return v->Packed();
    if (auto v = std::get_if<Pointer>(&value_)) return static_cast<int64_t>(reinterpret_cast<intptr_t>(v->value));
    if (IsNull()) return 0;
    if (holdsReal()) return realAsInteger<int64_t>();
    throw TypeMismatchException("The value cannot be read as a number");
}

// A real narrowed through Int64 would wrap around: it saturates at Int32's own ends instead.
int32_t Variant::Int32Value() const { return holdsReal() ? realAsInteger<int32_t>() : static_cast<int32_t>(Int64Value()); }

double Variant::DoubleValue() const {
    if (auto v = std::get_if<float>(&value_)) return *v;
    if (auto v = std::get_if<double>(&value_)) return *v;
    if (auto v = std::get_if<String>(&value_)) return DecimalValue(v->ToUTF8().c_str());
    if (Type() == TypeDate) return DateValue()->TotalSeconds();
    return static_cast<double>(Int64Value());
}

// Text and integers round once to a single: through a double they would round twice, and a value just past
// the halfway point between two singles would land on the wrong one.
float Variant::SingleValue() const {
    if (auto v = std::get_if<String>(&value_)) return DecimalSingle(v->ToUTF8().c_str());
    if (auto v = std::get_if<int64_t>(&value_)) return static_cast<float>(*v);
    return static_cast<float>(DoubleValue());
}

bool Variant::BooleanValue() const {
    if (auto v = std::get_if<bool>(&value_)) return *v;
    if (auto v = std::get_if<String>(&value_)) return *v == String("True");
    if (IsNumeric()) return DoubleValue() != 0;
    return false;
}

String Variant::StringValue() const {
    char text[64];
    switch (Type()) {
        case TypeNil: return "";
        case TypeString: return std::get<String>(value_);
        case TypeBoolean: return std::get<bool>(value_) ? "True" : "False";
        case TypeInt32:
        case TypeInt64: std::snprintf(text, sizeof text, "%" PRId64, Int64Value()); return text;
        case TypeSingle:
        case TypeDouble: return DecimalText(DoubleValue(), 15);
        case TypeDate: return DateValue()->SQLDateTime();
        case TypeColor: std::snprintf(text, sizeof text, "&h%08X", ColorValue().Packed()); return text;
        case TypeObject:
            // A memory block reads as its bytes, as it converts to a string everywhere else.
            if (auto block = std::dynamic_pointer_cast<MemoryBlock>(ObjectValue())) return block->StringValue(0, block->Size());
            [[fallthrough]];
        default: throw TypeMismatchException("The value cannot be read as a string");
    }
}

Color Variant::ColorValue() const {
    if (auto v = std::get_if<Color>(&value_)) return *v;
    if (IsNull()) return {};
    throw TypeMismatchException("The value is not a colour");
}

void* Variant::PtrValue() const {
    if (auto v = std::get_if<Pointer>(&value_)) return v->value;
    if (IsNull()) return nullptr;
    if (std::holds_alternative<int32_t>(value_) || std::holds_alternative<int64_t>(value_))
        return reinterpret_cast<void*>(static_cast<intptr_t>(Int64Value()));
    throw TypeMismatchException("The value is not a pointer");
}

Ref<Object> Variant::ObjectValue() const {
    if (auto v = std::get_if<Ref<Object>>(&value_)) return *v;
    if (IsNull()) return nullptr;
    throw TypeMismatchException("The value is not an object");
}

Ref<Date> Variant::DateValue() const { return std::dynamic_pointer_cast<Date>(ObjectValue()); }

std::vector<Variant>& Variant::ArrayValue() const {
    if (auto v = std::get_if<std::shared_ptr<Array>>(&value_)) return (*v)->items;
    throw TypeMismatchException("The value is not an array");
}

int32_t Variant::ArrayElementType() const {
    if (auto v = std::get_if<std::shared_ptr<Array>>(&value_)) return (*v)->elementType;
    throw TypeMismatchException("The value is not an array");
}

namespace {

enum class Kind { Nil, Number, String, Boolean, Date, Object, Color, Pointer, Array };

Kind kindOf(const Variant& v) {
    switch (v.Type()) {
        case Variant::TypeNil: return Kind::Nil;
        case Variant::TypeInt32:
        case Variant::TypeInt64:
        case Variant::TypeSingle:
        case Variant::TypeDouble: return Kind::Number;
        case Variant::TypeString: return Kind::String;
        case Variant::TypeBoolean: return Kind::Boolean;
        case Variant::TypeDate: return Kind::Date;
        case Variant::TypeObject: return Kind::Object;
        case Variant::TypeColor: return Kind::Color;
        case Variant::TypePtr: return Kind::Pointer;
        default: return Kind::Array;
    }
}

template <typename T>
int order(const T& a, const T& b) {
    return (a > b) - (a < b);
}

bool integral(const Variant& v) { return v.Type() == Variant::TypeInt32 || v.Type() == Variant::TypeInt64; }

}  // namespace

int Variant::Compare(const Variant& a, const Variant& b) {
    Kind ka = kindOf(a), kb = kindOf(b);
    if (ka == Kind::Nil || kb == Kind::Nil) return order(ka != Kind::Nil, kb != Kind::Nil);
    if (ka != kb) throw TypeMismatchException("Values of different types cannot be compared");
    switch (ka) {
        case Kind::Number:
            if (integral(a) && integral(b)) return order(a.Int64Value(), b.Int64Value());
            return order(a.DoubleValue(), b.DoubleValue());
        case Kind::String: return String::Compare(a.StringValue(), b.StringValue());
        case Kind::Boolean: return order(a.BooleanValue(), b.BooleanValue());
        case Kind::Date: return order(a.DateValue()->SecondsFrom1970(), b.DateValue()->SecondsFrom1970());
        case Kind::Color: return order(a.ColorValue().Packed(), b.ColorValue().Packed());
        case Kind::Pointer: return order(reinterpret_cast<uintptr_t>(a.PtrValue()), reinterpret_cast<uintptr_t>(b.PtrValue()));
        case Kind::Object: return order(reinterpret_cast<uintptr_t>(a.ObjectValue().get()),
                                        reinterpret_cast<uintptr_t>(b.ObjectValue().get()));
        default:
            return order(reinterpret_cast<uintptr_t>(&a.ArrayValue()), reinterpret_cast<uintptr_t>(&b.ArrayValue()));
    }
}

bool Variant::Equals(const Variant& other) const {
    if (kindOf(*this) != kindOf(other)) return false;
    return Compare(*this, other) == 0;
}

std::size_t Variant::Hash() const {
    switch (kindOf(*this)) {
        case Kind::Nil: return 0;
        case Kind::Number: return std::hash<double>{}(DoubleValue());  // 5 and 5.0 are one key
        case Kind::String: return std::hash<std::string>{}(StringValue().CaseFolded());
        case Kind::Boolean: return BooleanValue() ? 1 : 2;
        case Kind::Date: return std::hash<double>{}(DateValue()->SecondsFrom1970());
        case Kind::Color: return ColorValue().Packed();
        case Kind::Pointer: return std::hash<void*>{}(PtrValue());
        case Kind::Object: return std::hash<Object*>{}(ObjectValue().get());
        default: return std::hash<const void*>{}(&ArrayValue());
    }
}

String Variant::DebugText() const {
    char text[64];
    switch (kindOf(*this)) {
        case Kind::Nil: return "nil";
        case Kind::String: return "\"" + StringValue() + "\"";
        case Kind::Number:
        case Kind::Boolean:
        case Kind::Date:
        case Kind::Color: return StringValue();
        case Kind::Pointer: std::snprintf(text, sizeof text, "Ptr(%p)", PtrValue()); return text;
        case Kind::Object: return ObjectValue()->ClassName();
        default: std::snprintf(text, sizeof text, "array of %zu", ArrayValue().size()); return text;
    }
}

}  // namespace framework
