#pragma once
#include <cstdint>

#include "platform/framework/FolderItem.h"
#include "platform/framework/MemoryBlock.h"
#include "wrappers/core/NSObject.h"
#include "wrappers/core/NSRange.h"

namespace Cocoa {

// Native immutable bytes. Bytes never stay shared across the bridge: every way in copies them into the
// native object, every way out copies them into a new memory block.
class NSData : public NSObject {
public:
    using NSObject::NSObject;
    NSData() = default;
    // The file's bytes; a wrapper of nothing when the file cannot be read. NilObjectException for nil.
    explicit NSData(const framework::Ref<framework::FolderItem>& file);
    // The first length bytes of the block (0, or a length above 2^31-1, means the whole block);
    // NilObjectException for a nil block, OutOfBoundsException for a length beyond the block.
    NSData(const framework::Ref<framework::MemoryBlock>& block, uint32_t length);
    explicit NSData(const framework::Ref<NSData>& other);  // NilObjectException for nil
    // The string's bytes as stored, in its own encoding.
    explicit NSData(const framework::String& text);

    static framework::Ref<NSData> Create();
    // Each answers nil for a nil argument, sending nothing, and for a nil native answer.
    static framework::Ref<NSData> CreateWithData(const framework::Ref<NSData>& other);
    static framework::Ref<NSData> CreateWithFile(const framework::Ref<framework::FolderItem>& file);
    static framework::Ref<NSData> CreateWithMemoryBlock(const framework::Ref<framework::MemoryBlock>& block,
                                                        uint32_t length);
    static framework::Ref<NSData> CreateWithString(const framework::String& text);

    // All the bytes, the first length bytes, or the bytes of the range, each in a new block.
    framework::Ref<framework::MemoryBlock> Data() const;
    virtual framework::Ref<framework::MemoryBlock> Data(uint32_t length) const;
    virtual framework::Ref<framework::MemoryBlock> Data(NSRange range) const;
    int32_t Length() const;
    virtual bool IsEqual(const NSData* other) const;
    // Where the pattern is; location 2147483647 and length 0 when it is not there.
    virtual NSRange RangeOfData(const NSData* pattern, uint32_t options, NSRange range) const;
    // The bytes as a framework string without an encoding.
    virtual framework::String StringValue() const;
    virtual framework::Ref<NSData> Subdata(NSRange range) const;
    // False, sending nothing, for a nil file.
    virtual bool WriteToFile(const framework::Ref<framework::FolderItem>& file, bool atomically) const;
    // The bytes as a memory block.
    framework::Variant VariantValue() const override;

    framework::String ClassName() const override { return "Cocoa.NSData"; }

private:
    static objc::ClassRef ClassRef();
    static framework::Ref<NSData> Wrap(objc::Id data);
    // How many bytes of the block a length argument asks for, checked against the block.
    static objc::NSUInteger BytesToCopy(const framework::MemoryBlock& block, uint32_t length);
};

}  // namespace Cocoa
