#pragma once
#include "platform/corefoundation/CFString.h"
#include "platform/corefoundation/StringBridge.h"
#include "wrappers/corefoundation/CFPropertyListType.h"

namespace CoreFoundation {

class CFArray;

// An immutable CF string.
class CFString : public CFPropertyListType {
public:
    CFString() = default;
    CFString(CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }
    // The string's bytes up to the first zero byte, read in its encoding; a string without an encoding
    // gives the null string.
    explicit CFString(const framework::String& text);

    // The text as UTF-8; "" for a null or empty string.
    framework::String StringValue() const;
    int32_t Length() const;  // UTF-16 units; 0 for a null string
    using CFType::Operator_Compare;
    // Ignoring letter case.
    int32_t Operator_Compare(const CFString* other) const;
    int32_t Operator_Compare(const framework::String& text) const;
    int32_t StringCompareWithOptions(const framework::CFStringRef& other, int32_t options) const;
    // The range (0, 0) searches the whole string; no match answers (0, 0).
    ::CFRange StringFindWithOptions(const framework::CFStringRef& target, int32_t options, ::CFRange range) const;
    // The ranges of every match, as range value objects; nil when nothing matches.
    framework::Ref<CFArray> CreateArrayWithFindResults(const framework::CFStringRef& target, int32_t options,
                                                       ::CFRange range) const;

    static CFTypeID ClassID();
    // The property list of a file or of its text when its root is a string; nil when nothing was read. A root of
    // another kind raises IllegalCastException.
    static framework::Ref<CFString> CreateFromPListFile(const framework::Ref<framework::FolderItem>& file);
    static framework::Ref<CFString> CreateFromPListString(const framework::String& text);
    framework::String ClassName() const override { return "CoreFoundation.CFString"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }
    framework::Variant Event_VariantValue() const override { return framework::Variant(StringValue()); }
    CFStringRef ref() const { return static_cast<CFStringRef>(Reference()); }

private:
    ::CFRange SearchRange(::CFRange range) const;
};

}  // namespace CoreFoundation
