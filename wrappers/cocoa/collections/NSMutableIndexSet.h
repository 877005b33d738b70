#pragma once
#include "wrappers/cocoa/collections/NSIndexSet.h"

namespace Cocoa {

// A native index set that changes in place.
class NSMutableIndexSet : public NSIndexSet {
public:
    NSMutableIndexSet(objc::Id id, bool hasOwnership) : NSIndexSet(id, hasOwnership) {}
    NSMutableIndexSet() = default;  // holds nothing; see Constructor
    explicit NSMutableIndexSet(NSRange range);
    // A copy of the other set; a nil other gives an empty set.
    explicit NSMutableIndexSet(const framework::Ref<NSIndexSet>& other);
    // The index's 32 bits go to the native index unchanged.
    explicit NSMutableIndexSet(int32_t index);

    using NSIndexSet::Constructor;
    void Constructor() override;  // a new empty set

    static framework::Ref<NSMutableIndexSet> Create();
    static framework::Ref<NSMutableIndexSet> CreateWithIndex(uint32_t index);
    static framework::Ref<NSMutableIndexSet> CreateWithRange(NSRange range);

    virtual void Add(NSRange range);
    virtual void Add(int32_t index);
    // A nil other adds nothing and sends nothing: the platform crashes on a nil set here.
    virtual void Add(const framework::Ref<NSIndexSet>& other);
    virtual void Remove(NSRange range);
    virtual void Remove(int32_t index);
    virtual void Remove(const framework::Ref<NSIndexSet>& other);  // a nil other removes nothing
    virtual void RemoveAll();
    // Moves every index from start on by distance (negative: towards 0).
    virtual void Shift(uint32_t start, int32_t distance);

    framework::String ClassName() const override { return "Cocoa.NSMutableIndexSet"; }

private:
    static objc::ClassRef ClassRef();
};

}  // namespace Cocoa
