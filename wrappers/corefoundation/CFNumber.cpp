/*
 * Converts between framework Variants and CF numbers. The Variant's type picks the CF storage type
 * on the way in, and the stored type picks the Variant's type on the way out. Numeric reads share
 * one fetch helper; the plain getters ignore whether the conversion was exact, while Value returns
 * an empty Variant if it was not. The special values are platform constants wrapped once and
 * shared.
 */
#include "wrappers/corefoundation/CFNumber.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/System.h"
#include "wrappers/corefoundation/CFBundle.h"
#include "wrappers/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {
template <typename F>
F* bound(const char* name) {
    return framework::System::BindFunction<F>(name, "Carbon.framework");
}

// T and type must agree in size, because the platform writes through the untyped pointer: a 64-bit
// type with a 32-bit T would overwrite memory beside value.
template <typename T>
T fetch(CFNumberRef number, CFNumberType type, bool* exact = nullptr) {
    T value{};
    Boolean ok = bound<decltype(::CFNumberGetValue)>("CFNumberGetValue")(number, type, &value);
    if (exact) *exact = ok != 0;
    return value;
}
}  // namespace

CFNumber::CFNumber(const framework::Variant& value) {
    CFNumberRef number = nullptr;
    // Each case copies the value into a local of exactly the width named to the platform, which
    // reads it through a pointer during the call. Other Variant types, such as strings, raise
    // before a reference is set.
    switch (value.Type()) {
        case framework::Variant::TypeDouble: {
            double v = value.DoubleValue();
            number = ::CFNumberCreate(nullptr, kCFNumberFloat64Type, &v);
            break;
        }
        case framework::Variant::TypeSingle: {
            float v = value.SingleValue();
            number = ::CFNumberCreate(nullptr, kCFNumberFloat32Type, &v);
            break;
        }
        case framework::Variant::TypeInt32: {
            int32_t v = value.Int32Value();
            number = ::CFNumberCreate(nullptr, kCFNumberSInt32Type, &v);
            break;
        }
        case framework::Variant::TypeInt64: {
            int64_t v = value.Int64Value();
            number = ::CFNumberCreate(nullptr, kCFNumberSInt64Type, &v);
            break;
        }
        default: throw framework::TypeMismatchException();
    }
    Constructor(number, true);
}

// This getter and the two below give 0 for a null number and do not report a lossy conversion;
// Value does.
double CFNumber::DoubleValue() const { return Reference() ? fetch<double>(ref(), kCFNumberDoubleType) : 0; }

int64_t CFNumber::Int64Value() const { return Reference() ? fetch<int64_t>(ref(), kCFNumberSInt64Type) : 0; }

int32_t CFNumber::IntegerValue() const { return Reference() ? fetch<int32_t>(ref(), kCFNumberSInt32Type) : 0; }

bool CFNumber::IsFloat() const { return Reference() && ::CFNumberIsFloatType(ref()); }

// The platform's number types start at 1, so 0 can only mean a null number.
int32_t CFNumber::Type() const { return Reference() ? static_cast<int32_t>(::CFNumberGetType(ref())) : 0; }

framework::Variant CFNumber::Value() const {
    if (!Reference()) return {};
    bool exact = false;
    switch (bound<decltype(::CFNumberGetType)>("CFNumberGetType")(ref())) {
        case kCFNumberFloat32Type:
        case kCFNumberFloatType: {
            auto v = fetch<float>(ref(), kCFNumberFloat32Type, &exact);
            // Singles come back as doubles, so 0.1 stored as a single reads as about 0.100000001.
            return exact ? framework::Variant(static_cast<double>(v)) : framework::Variant();
        }
        case kCFNumberSInt8Type: case kCFNumberSInt16Type: case kCFNumberSInt32Type: case kCFNumberCharType:
        case kCFNumberShortType: case kCFNumberIntType: case kCFNumberCFIndexType: case kCFNumberNSIntegerType:
        case kCFNumberLongType: {
            auto v = fetch<int32_t>(ref(), kCFNumberSInt32Type, &exact);
            return exact ? framework::Variant(v) : framework::Variant();
        }
        case kCFNumberSInt64Type:
        case kCFNumberLongLongType: {
            auto v = fetch<int64_t>(ref(), kCFNumberSInt64Type, &exact);
            return exact ? framework::Variant(v) : framework::Variant();
        }
        // Doubles and the remaining types are read as 64-bit floating point.
        default: {
            auto v = fetch<double>(ref(), kCFNumberFloat64Type, &exact);
            return exact ? framework::Variant(v) : framework::Variant();
        }
    }
}

int32_t CFNumber::Operator_Compare(const CFNumber* other) const {
    // The platform comparison needs two real numbers, so null on either side is left to the base
    // class.
    if (!Reference() || !other || !other->Reference()) return CFType::Operator_Compare(other);
    // Values are compared across storage types: integer 2 and double 2.0 give 0, and a smaller
    // left side gives -1.
    return static_cast<int32_t>(::CFNumberCompare(ref(), other->ref(), nullptr));
}

// The name must denote a variable that holds a number reference, as it is dereferenced. The
// constant belongs to the platform, so the wrapper takes no ownership.
framework::Ref<CFNumber> CFNumber::SpecialValue(const char* name) {
    auto symbol = static_cast<const CFNumberRef*>(DataSymbol(CarbonBundle(), name));
    return framework::New<CFNumber>(*symbol, false);
}

framework::Ref<CFNumber> CFNumber::NaN() {
    // Made on the first call; later calls return the same wrapper.
    static const auto value = SpecialValue("kCFNumberNaN");
    return value;
}

framework::Ref<CFNumber> CFNumber::NegativeInfinity() {
    static const auto value = SpecialValue("kCFNumberNegativeInfinity");
    return value;
}

framework::Ref<CFNumber> CFNumber::PositiveInfinity() {
    static const auto value = SpecialValue("kCFNumberPositiveInfinity");
    return value;
}

CFTypeID CFNumber::ClassID() {
    static const CFTypeID id = ::CFNumberGetTypeID();
    return id;
}

// A number has no mutable form, so the option is 0.
framework::Ref<CFNumber> CFNumber::CreateFromPListFile(const framework::Ref<framework::FolderItem>& file) {
    return PropertyListAs<CFNumber>(CFType::CreateFromPListFile(file, 0));
}

framework::Ref<CFNumber> CFNumber::CreateFromPListString(const framework::String& text) {
    return PropertyListAs<CFNumber>(CFType::CreateFromPListString(text, 0));
}

}  // namespace CoreFoundation
