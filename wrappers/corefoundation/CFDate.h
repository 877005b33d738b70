#pragma once
#include "platform/framework/Date.h"
#include "wrappers/corefoundation/CFPropertyListType.h"

namespace CoreFoundation {

// A CF date: a moment as absolute time, seconds since 2001-01-01 00:00:00 GMT.
class CFDate : public CFPropertyListType {
public:
    CFDate();                                  // now
    explicit CFDate(double absoluteTime);
    explicit CFDate(const framework::Ref<framework::Date>& date);  // nil means now
    CFDate(CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }

    // A nil date gives a null CF date.
    static framework::Ref<CFDate> FromDate(const framework::Ref<framework::Date>& date);
    // The moment shown in the local offset; nil for a null date.
    framework::Ref<framework::Date> DateValue() const;
    double AbsoluteTime() const;                // 0 for a null date
    using CFType::Operator_Compare;
    int32_t Operator_Compare(const CFDate* other) const;
    // Seconds from other to this date; raises NilObjectException for a nil or null other.
    double Operator_Subtract(const CFDate* other) const;

    static CFTypeID ClassID();
    static double CurrentAbsoluteTime();
    // The property list of a file or of its text when its root is a date; nil when nothing was read. A root of another
    // kind raises IllegalCastException.
    static framework::Ref<CFDate> CreateFromPListFile(const framework::Ref<framework::FolderItem>& file);
    static framework::Ref<CFDate> CreateFromPListString(const framework::String& text);
    framework::String ClassName() const override { return "CoreFoundation.CFDate"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }
    framework::Variant Event_VariantValue() const override;

private:
    // Seconds from 1904-01-01 to 2001-01-01, read from the platform's data symbol; a failed read raises
    // and is tried again next time rather than kept as 0.
    static double AbsoluteTimeIntervalSince1904();
};

}  // namespace CoreFoundation
