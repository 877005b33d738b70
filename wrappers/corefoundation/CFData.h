#pragma once
#include "platform/corefoundation/CFData.h"
#include "platform/framework/MemoryBlock.h"
#include "wrappers/corefoundation/CFPropertyListType.h"

namespace CoreFoundation {

// An immutable CF byte buffer.
class CFData : public CFPropertyListType {
public:
    CFData() = default;
    CFData(CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }
    // A copy of the block's bytes; nil gives null data.
    explicit CFData(const framework::Ref<framework::MemoryBlock>& bytes);

    // A fresh copy of the bytes; empty for null data.
    framework::Ref<framework::MemoryBlock> Data() const;
    int32_t Length() const;  // 0 for null data

    static CFTypeID ClassID();
    // The property list of a file or of its text when its root is data; nil when nothing was read. A root of another
    // kind raises IllegalCastException.
    static framework::Ref<CFData> CreateFromPListFile(const framework::Ref<framework::FolderItem>& file);
    static framework::Ref<CFData> CreateFromPListString(const framework::String& text);
    framework::String ClassName() const override { return "CoreFoundation.CFData"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }
    framework::Variant Event_VariantValue() const override { return framework::Variant(Data()); }
};

}  // namespace CoreFoundation
