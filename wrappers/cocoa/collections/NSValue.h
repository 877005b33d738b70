#pragma once
#include <cstddef>

#include "platform/framework/MemoryBlock.h"
#include "wrappers/core/NSGeometry.h"
#include "wrappers/core/NSObject.h"
#include "wrappers/core/NSRange.h"

namespace Cocoa {

// A native value: one C value of any type, described by its Objective-C type encoding.
class NSValue : public NSObject {
public:
    using NSObject::NSObject;
    NSValue() = default;
    // Copies the bytes of one value of the encoded type; the caller's bytes must span that type.
    NSValue(const void* bytes, const framework::String& type) { NSValue::Constructor(bytes, type); }

    using NSObject::Constructor;
    virtual void Constructor(const void* bytes, const framework::String& type);

    // Nil for a nil block; OutOfBoundsException when the block is smaller than the encoded type.
    static framework::Ref<NSValue> CreateWithBytes(const framework::Ref<framework::MemoryBlock>& block,
                                                   const framework::String& type);
    static framework::Ref<NSValue> CreateWithPoint(NSPoint point);
    static framework::Ref<NSValue> CreateWithRange(NSRange range);
    static framework::Ref<NSValue> CreateWithRect(NSRect rect);
    static framework::Ref<NSValue> CreateWithSize(NSSize size);

    // Writes the value's bytes into the buffer; OutOfBoundsException when the buffer is too small.
    virtual void CopyInto(const framework::Ref<framework::MemoryBlock>& buffer) const;
    virtual bool Equals(const NSValue* other) const;
    virtual NSPoint NSPointValue() const;
    virtual NSRange NSRangeValue() const;
    virtual NSRect NSRectValue() const;
    virtual NSSize NSSizeValue() const;
    virtual void* PtrValue() const;
    framework::String objCType() const;  // empty for a wrapper that holds nothing

    framework::String ClassName() const override { return "Cocoa.NSValue"; }

protected:
    // The byte size of a value of the type encoding; raises ObjCException for an encoding that is none.
    static std::size_t SizeOfType(const framework::String& type);
    // The block's bytes for a value of the type, after the size check.
    static const void* BytesFor(const framework::MemoryBlock& block, const framework::String& type);

private:
    static objc::ClassRef ClassRef();
    static framework::Ref<NSValue> Wrap(objc::Id value);
};

}  // namespace Cocoa
