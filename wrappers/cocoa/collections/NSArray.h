#pragma once
#include <cstdint>
#include <vector>

#include "platform/framework/FolderItem.h"
#include "platform/framework/MemoryBlock.h"
#include "wrappers/core/NSObject.h"
#include "wrappers/core/NSRange.h"

namespace CoreFoundation {
class CFArray;
}

namespace Cocoa {

class NSEnumerator;
class NSIndexSet;

// A native array: an immutable Foundation array, or any object of a subclass. Indexes that the
// platform answers as not found come back as 2147483647.
class NSArray : public NSObject {
public:
    using NSObject::NSObject;
    NSArray() = default;
    // The same toll-free bridged array, retained; NilObjectException for nil.
    explicit NSArray(const framework::Ref<CoreFoundation::CFArray>& array);
    // The property-list array of the file; a wrapper of nothing when it holds none. NilObjectException for nil.
    explicit NSArray(const framework::Ref<framework::FolderItem>& file);
    explicit NSArray(const framework::Ref<NSArray>& other);  // NilObjectException for nil
    NSArray(const framework::Ref<NSArray>& other, bool copyItems);
    // The wrappers' objects in order; NilObjectException for an empty array or a nil element.
    explicit NSArray(const std::vector<framework::Ref<NSObject>>& objects);
    // One native string per element, in order.
    explicit NSArray(const std::vector<framework::String>& strings);

    static framework::Ref<NSArray> Create();
    static framework::Ref<NSArray> CreateFromArrayOfStrings(const std::vector<framework::String>& strings);
    // The source's objects at the indexes; NilObjectException for a nil argument.
    static framework::Ref<NSArray> CreateFromNSArray(const framework::Ref<NSArray>& source,
                                                     const framework::Ref<NSIndexSet>& indexes);
    // A native array of the native forms of the framework array's elements, in order.
    static framework::Ref<NSArray> CreateFromObjectsArray(const framework::Variant& values);
    static framework::Ref<NSArray> CreateWithArray(const framework::Ref<NSArray>& other);
    static framework::Ref<NSArray> CreateWithFile(const framework::Ref<framework::FolderItem>& file);
    static framework::Ref<NSArray> CreateWithObject(const framework::Ref<NSObject>& object);
    static framework::Ref<NSArray> CreateWithObjects(const std::vector<framework::Ref<NSObject>>& objects);

    // The wrappers' objects, for a native message that takes a buffer and its count. NilObjectException
    // for a nil element.
    static std::vector<objc::Id> ObjectsBuffer(const std::vector<framework::Ref<NSObject>>& objects);

    int32_t Count() const;
    // The element, borrowed; OutOfBoundsException outside 0 … Count-1; nil for a wrapper of nothing.
    objc::Id Value(int32_t index) const;
    objc::Id LastValue() const;  // borrowed; nil for an empty array
    // The element in its most specific wrapper; OutOfBoundsException outside 0 … Count-1.
    framework::Variant NSValue(int32_t index) const;
    framework::Ref<NSArray> Copy() const;

    // The conversions to framework arrays: plain wrappers of every element, and the text of every element.
    std::vector<framework::Ref<NSObject>> Operator_ConvertObjects() const;
    std::vector<framework::String> Operator_ConvertStrings() const;
    // The text of every element; TypeMismatchException for an element that is not a string.
    std::vector<framework::String> StringValues() const;
    // Plain wrappers of the elements of the range.
    std::vector<framework::Ref<NSObject>> Values(NSRange range) const;
    // The element objects of the range, borrowed, one pointer-sized slot each.
    framework::Ref<framework::MemoryBlock> ValuesArray(NSRange range) const;
    // A framework array of each element's own framework value, nested arrays nested.
    framework::Variant VariantValue() const override;
    framework::Ref<CoreFoundation::CFArray> _Operator_Convert() const;

    // NilObjectException for a nil object.
    bool ContainsObject(const framework::Ref<NSObject>& object) const;
    uint32_t IndexOf(const framework::Ref<NSObject>& object) const;
    uint32_t IndexOf(const framework::Ref<NSObject>& object, NSRange range) const;
    uint32_t IndexOfObjectIdentical(const framework::Ref<NSObject>& object) const;
    uint32_t IndexOfObjectIdentical(const framework::Ref<NSObject>& object, NSRange range) const;
    bool IsEqual(const framework::Ref<NSArray>& other) const;
    framework::String Join(const framework::String& separator) const;

    framework::Ref<NSArray> ArrayByAddingObject(const framework::Ref<NSObject>& object) const;
    framework::Ref<NSArray> ArrayByAddingObjectsFromArray(const framework::Ref<NSArray>& other) const;
    framework::Ref<NSArray> Subarray(NSRange range) const;
    // The elements at the indexes, once each in ascending order.
    framework::Ref<NSArray> Values(const std::vector<uint32_t>& indexes) const;

    // Nil before 10.7; NilObjectException when the native array answers no enumerator.
    framework::Ref<NSEnumerator> Enumerator() const;
    framework::Ref<NSEnumerator> ReverseEnumerator() const;

    // Writes the array as a property list; NilObjectException for a nil file.
    bool Write(const framework::Ref<framework::FolderItem>& file, bool atomically) const;

    framework::String ClassName() const override { return "Cocoa.NSArray"; }

protected:
    static objc::ClassRef ClassRef();
    NSRange WholeRange() const;
};

}  // namespace Cocoa
