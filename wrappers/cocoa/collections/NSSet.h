#pragma once
#include <cstdint>
#include <vector>

#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSArray;
class NSEnumerator;
class NSPredicate;

// A native immutable set of distinct objects. A nil object argument is sent as nil.
class NSSet : public NSObject {
public:
    using NSObject::NSObject;
    NSSet() = default;
    explicit NSSet(const framework::Ref<NSArray>& array);
    // The wrappers' objects; an empty list gives an empty set. NilObjectException for a nil element.
    explicit NSSet(const std::vector<framework::Ref<NSObject>>& objects);
    explicit NSSet(const framework::Ref<NSSet>& other);
    NSSet(const framework::Ref<NSSet>& other, bool copyItems);

    static framework::Ref<NSSet> Create();
    static framework::Ref<NSSet> CreateWithArray(const framework::Ref<NSArray>& array);
    static framework::Ref<NSSet> CreateWithObject(const framework::Ref<NSObject>& object);
    static framework::Ref<NSSet> CreateWithObjects(const std::vector<framework::Ref<NSObject>>& objects);  // nil when empty
    static framework::Ref<NSSet> CreateWithSet(const framework::Ref<NSSet>& other);

    virtual framework::Ref<NSArray> AllObjects() const;
    virtual framework::Ref<NSObject> AnyObject() const;  // a plain wrapper; nil for an empty set
    virtual bool ContainsObject(const framework::Ref<NSObject>& object) const;
    virtual uint32_t Count() const;
    virtual framework::Ref<NSEnumerator> Enumerator() const;
    virtual framework::Ref<NSSet> FilteredSet(const framework::Ref<NSPredicate>& predicate) const;
    virtual bool Intersects(const framework::Ref<NSSet>& other) const;
    virtual bool IsEqual(const framework::Ref<NSSet>& other) const;
    virtual bool IsSubsetOf(const framework::Ref<NSSet>& other) const;
    virtual framework::Ref<NSSet> SetByAddingObject(const framework::Ref<NSObject>& object) const;
    virtual framework::Ref<NSSet> SetByAddingObjectsFromArray(const framework::Ref<NSArray>& array) const;
    virtual framework::Ref<NSSet> SetByAddingObjectsFromSet(const framework::Ref<NSSet>& other) const;
    virtual framework::Ref<NSArray> SortedArray(const framework::Ref<NSArray>& sortDescriptors) const;
    virtual framework::Ref<NSObject> Value(const framework::String& key) const;  // a plain wrapper
    virtual void Value(const framework::String& key, const framework::Ref<NSObject>& object);

    framework::String ClassName() const override { return "Cocoa.NSSet"; }

private:
    static objc::ClassRef ClassRef();
};

}  // namespace Cocoa
