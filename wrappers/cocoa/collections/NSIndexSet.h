#pragma once
#include <cstdint>
#include <vector>

#include "wrappers/core/NSObject.h"
#include "wrappers/core/NSRange.h"

namespace Cocoa {

// A native immutable set of unsigned indexes, kept sorted. Indexes and counts come back as Int32;
// the platform's not-found answer comes back as 2147483647.
class NSIndexSet : public NSObject {
public:
    using NSObject::NSObject;
    NSIndexSet() = default;  // holds nothing; see Constructor
    explicit NSIndexSet(NSRange range);
    // A copy of the other set; a nil other gives an empty set.
    explicit NSIndexSet(const framework::Ref<NSIndexSet>& other);
    explicit NSIndexSet(uint32_t index);

    using NSObject::Constructor;
    virtual void Constructor();  // a new empty set

    static framework::Ref<NSIndexSet> Create();
    static framework::Ref<NSIndexSet> CreateWithIndex(uint32_t index);
    static framework::Ref<NSIndexSet> CreateWithRange(NSRange range);

    virtual bool Contains(NSRange range) const;
    // False, sending nothing, for a nil other: the platform crashes on a nil set here.
    virtual bool Contains(const framework::Ref<NSIndexSet>& other) const;
    virtual bool Contains(uint32_t index) const;
    virtual int32_t Count(NSRange range) const;
    int32_t Count() const;
    int32_t FirstIndex() const;
    int32_t LastIndex() const;
    virtual bool intersects(NSRange range) const;
    // 0 for equal sets, 1 otherwise; a nil other is unequal without a send (the platform crashes on it).
    virtual int32_t Operator_Compare(const framework::Ref<NSIndexSet>& other) const;
    using NSObject::Operator_Compare;
    // The indexes in ascending order, copied by one native call.
    virtual std::vector<int32_t> Operator_ConvertInt32Array() const;
    // The indexes as a framework array of Int32.
    framework::Variant VariantValue() const override;

    framework::String ClassName() const override { return "Cocoa.NSIndexSet"; }

private:
    static objc::ClassRef ClassRef();
};

}  // namespace Cocoa
