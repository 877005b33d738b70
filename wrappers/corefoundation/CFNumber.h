#pragma once
#include "platform/corefoundation/CFNumber.h"
#include "wrappers/corefoundation/CFPropertyListType.h"

namespace CoreFoundation {

// A CF number.
class CFNumber : public CFPropertyListType {
public:
    CFNumber() = default;
    CFNumber(CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }
    // From a Double, Single, Int32 or Int64; any other kind raises TypeMismatchException.
    explicit CFNumber(const framework::Variant& value);

    double DoubleValue() const;
    int64_t Int64Value() const;
    int32_t IntegerValue() const;  // the platform's nearest value when it does not fit
    bool IsFloat() const;
    int32_t Type() const;          // the platform's number type; 0 for a null number
    // Double, Int32 or Int64 by the number's type; nil for a null number or a lossy conversion.
    framework::Variant Value() const;
    using CFType::Operator_Compare;
    int32_t Operator_Compare(const CFNumber* other) const;

    // The platform's special values, one shared wrapper each for the run.
    static framework::Ref<CFNumber> NaN();
    static framework::Ref<CFNumber> NegativeInfinity();
    static framework::Ref<CFNumber> PositiveInfinity();
    static CFTypeID ClassID();
    // The property list of a file or of its text when its root is a number; nil when nothing was read. A root of
    // another kind raises IllegalCastException.
    static framework::Ref<CFNumber> CreateFromPListFile(const framework::Ref<framework::FolderItem>& file);
    static framework::Ref<CFNumber> CreateFromPListString(const framework::String& text);
    framework::String ClassName() const override { return "CoreFoundation.CFNumber"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }
    framework::Variant Event_VariantValue() const override { return Value(); }

private:
    static framework::Ref<CFNumber> SpecialValue(const char* name);
    CFNumberRef ref() const { return static_cast<CFNumberRef>(Reference()); }
};

}  // namespace CoreFoundation
