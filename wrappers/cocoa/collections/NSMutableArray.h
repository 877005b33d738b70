#pragma once
#include "wrappers/cocoa/collections/NSArray.h"

namespace Cocoa {

// A native array that changes in place. The constructors make native mutable arrays; the one from
// a CoreFoundation array wraps that array itself, so it changes only when that array is mutable.
class NSMutableArray : public NSArray {
public:
    using NSArray::NSArray;
    NSMutableArray() = default;  // holds nothing; see Constructor
    explicit NSMutableArray(uint32_t capacity);
    // A wrapper of nothing for a nil file or one that holds no property-list array.
    explicit NSMutableArray(const framework::Ref<framework::FolderItem>& file);
    explicit NSMutableArray(const framework::Ref<NSArray>& other);  // a nil other is sent as nil
    NSMutableArray(const framework::Ref<NSArray>& other, bool copyItems);
    // The wrappers' objects in order; an empty array gives an empty native array. NilObjectException for
    // a nil element.
    explicit NSMutableArray(const std::vector<framework::Ref<NSObject>>& objects);
    explicit NSMutableArray(const std::vector<framework::String>& strings);

    using NSArray::Constructor;
    virtual void Constructor();  // a new empty array

    static framework::Ref<NSMutableArray> Create();
    static framework::Ref<NSMutableArray> CreateWithArray(const framework::Ref<NSArray>& other);
    static framework::Ref<NSMutableArray> CreateWithCapacity(uint32_t capacity);
    static framework::Ref<NSMutableArray> CreateWithFile(const framework::Ref<framework::FolderItem>& file);
    static framework::Ref<NSMutableArray> CreateWithObject(const framework::Ref<NSObject>& object);
    static framework::Ref<NSMutableArray> CreateWithObjects(const std::vector<framework::Ref<NSObject>>& objects);

    // A nil object argument is sent as nil; the native array decides (mostly ObjCException).
    virtual void Append(const framework::Ref<NSArray>& objects);
    virtual void Append(const framework::Ref<NSObject>& object);
    virtual void Insert(const framework::Ref<NSArray>& objects, const framework::Ref<NSIndexSet>& indexes);
    virtual void Insert(const framework::Ref<NSObject>& object, uint32_t index);
    virtual void Remove(NSRange range);
    virtual void Remove(const framework::Ref<NSArray>& objects);
    virtual void Remove(const framework::Ref<NSIndexSet>& indexes);
    virtual void Remove(const framework::Ref<NSObject>& object);
    virtual void Remove(const framework::Ref<NSObject>& object, NSRange range);
    virtual void Remove(uint32_t index);
    virtual void RemoveAll();
    virtual void RemoveIdentical(const framework::Ref<NSObject>& object);
    virtual void RemoveIdentical(const framework::Ref<NSObject>& object, NSRange range);
    virtual void RemoveLast();
    virtual void Replace(NSRange range, const framework::Ref<NSArray>& objects);
    virtual void Replace(NSRange range, const framework::Ref<NSArray>& objects, NSRange objectsRange);
    virtual void Replace(const framework::Ref<NSArray>& objects);  // the contents become those of objects
    virtual void Replace(const framework::Ref<NSIndexSet>& indexes, const framework::Ref<NSArray>& objects);
    virtual void Replace(uint32_t index, const framework::Ref<NSObject>& object);

    framework::String ClassName() const override { return "Cocoa.NSMutableArray"; }

protected:
    static objc::ClassRef ClassRef();
};

}  // namespace Cocoa
