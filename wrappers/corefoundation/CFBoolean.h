#pragma once
#include "platform/corefoundation/CFNumber.h"
#include "wrappers/corefoundation/CFPropertyListType.h"

namespace CoreFoundation {

// One of the platform's two boolean constants. The class keeps one shared wrapper per value.
class CFBoolean : public CFPropertyListType {
public:
    CFBoolean() = default;
    CFBoolean(CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }
    [[deprecated("CFBoolean.Get")]] explicit CFBoolean(bool value);

    bool BooleanValue() const;  // false for a null boolean
    using CFType::Operator_Compare;
    int32_t Operator_Compare(bool value) const;  // false orders before true
    int32_t Operator_Compare(const CFBoolean* other) const;

    static framework::Ref<CFBoolean> Get(bool value);
    // The shared wrapper for the value of a boolean reference; raises TypeMismatchException for another.
    static framework::Ref<CFBoolean> Get(CFTypeRef ref);
    static framework::Ref<CFBoolean> GetTrue() { return Get(true); }
    static framework::Ref<CFBoolean> GetFalse() { return Get(false); }
    static CFTypeID ClassID();
    // The property list of a file or of its text when its root is a boolean (the shared wrapper); nil when nothing was
    // read. A root of another kind raises IllegalCastException.
    static framework::Ref<CFBoolean> CreateFromPListFile(const framework::Ref<framework::FolderItem>& file);
    static framework::Ref<CFBoolean> CreateFromPListString(const framework::String& text);
    framework::String ClassName() const override { return "CoreFoundation.CFBoolean"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }
    framework::Variant Event_VariantValue() const override { return framework::Variant(BooleanValue()); }
};

}  // namespace CoreFoundation
