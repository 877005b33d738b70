#pragma once
#include "wrappers/corefoundation/CFArray.h"

namespace CoreFoundation {

// A mutable CF array.
class CFMutableArray : public CFArray {
public:
    CFMutableArray() = default;
    CFMutableArray(CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }
    explicit CFMutableArray(int32_t capacity);

    // A new array of the CF forms of the values; raises TypeMismatchException for a value without one.
    static framework::Ref<CFMutableArray> FromVariants(const std::vector<framework::Variant>& values);

    // Does nothing for a null array or a nil or null value.
    void Append(const framework::Ref<CFType>& value);
    // Raises OutOfBoundsException outside 0 … Count-1; then ignores a nil or null value.
    void SetValue(int32_t index, const framework::Ref<CFType>& value);

    // The property list of a file or of its text when its root is an array, rebuilt from its values as a new mutable
    // array; raises NilObjectException when it is not or nothing was read.
    static framework::Ref<CFMutableArray> CreateFromPListFile(const framework::Ref<framework::FolderItem>& file);
    static framework::Ref<CFMutableArray> CreateFromPListString(const framework::String& text);
    framework::String ClassName() const override { return "CoreFoundation.CFMutableArray"; }
};

}  // namespace CoreFoundation
