#pragma once
#include "wrappers/corefoundation/CFData.h"

namespace CoreFoundation {

// A mutable CF byte buffer. Changes are checked against the data's length.
class CFMutableData : public CFData {
public:
    CFMutableData();  // empty
    CFMutableData(CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }
    // A mutable copy; nil gives empty data.
    explicit CFMutableData(const framework::Ref<CFData>& other);

    // Do nothing for null data; raise OutOfBoundsException for a negative length or a range past the end.
    void Append(const void* bytes, int32_t length);
    void Append(const framework::String& text);  // the string's own bytes, without a terminating zero
    void Delete(int32_t location, int32_t length);
    void Replace(int32_t location, int32_t length, const void* bytes, int32_t newLength);

    // The property list of a file or of its text when its root is data, mutable; nil when nothing was read. A root of
    // another kind raises IllegalCastException.
    static framework::Ref<CFMutableData> CreateFromPListFile(const framework::Ref<framework::FolderItem>& file);
    static framework::Ref<CFMutableData> CreateFromPListString(const framework::String& text);
    framework::String ClassName() const override { return "CoreFoundation.CFMutableData"; }

private:
    void CheckRange(int32_t location, int32_t length) const;
    CFMutableDataRef mutableRef() const { return static_cast<CFMutableDataRef>(const_cast<void*>(Reference())); }
};

}  // namespace CoreFoundation
