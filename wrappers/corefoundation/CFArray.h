#pragma once
#include <vector>

#include "platform/corefoundation/CFArray.h"
#include "wrappers/corefoundation/CFPropertyListType.h"

namespace CoreFoundation {

// An immutable CF array of CF objects.
class CFArray : public CFPropertyListType {
public:
    CFArray() = default;
    CFArray(CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }
    // Raises NilObjectException for a nil or null element; the array holds its own count of each.
    explicit CFArray(const std::vector<framework::Ref<CFType>>& values);
    explicit CFArray(const std::vector<framework::String>& values);

    // An immutable copy; a null array gives a new null array.
    framework::Ref<CFArray> Clone() const;
    // The element, borrowed; nil for a null array. Raises OutOfBoundsException outside 0 … Count-1.
    const void* Value(int32_t index) const;
    int32_t Count() const;
    // Every element's framework value, in order.
    std::vector<framework::Variant> ToVariantArray() const;

    static CFTypeID ClassID();
    // A mutable array of the values of a framework array; raises TypeMismatchException for element kinds
    // that have no CF form.
    static framework::Ref<CFArray> CreateFromObjectsArray(const framework::Variant& values);
    // The property list of a file or of its text when its root is an array; nil when it is not or nothing was read.
    static framework::Ref<CFArray> CreateFromPListFile(const framework::Ref<framework::FolderItem>& file);
    static framework::Ref<CFArray> CreateFromPListString(const framework::String& text);
    framework::String ClassName() const override { return "CoreFoundation.CFArray"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }
    framework::Variant Event_VariantValue() const override;
    static const CFArrayCallBacks* DefaultCallbacks();
};

}  // namespace CoreFoundation
