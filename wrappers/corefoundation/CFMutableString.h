#pragma once
#include "wrappers/corefoundation/CFString.h"

namespace CoreFoundation {

// A mutable CF string, edited in place. The editing members do nothing on a null string.
class CFMutableString : public CFString {
public:
    CFMutableString(CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }
    explicit CFMutableString(const framework::String& text);
    explicit CFMutableString(int32_t maxLength = 0);  // 0: no limit

    void Append(const framework::String& text);
    void InsertString(const framework::CFStringRef& text, int32_t index);
    // "NFD", "NFKD", "NFC" or "NFKC"; any other name changes nothing.
    void NormalizeUnicode(const framework::String& form);
    void ToLowercase();
    void ToUppercase();
    void TrimString(const framework::CFStringRef& trimmed);
    void TrimWhitespace();

    // The property list of a file or of its text when its root is a string, mutable; nil when nothing was read. A root
    // of another kind raises IllegalCastException.
    static framework::Ref<CFMutableString> CreateFromPListFile(const framework::Ref<framework::FolderItem>& file);
    static framework::Ref<CFMutableString> CreateFromPListString(const framework::String& text);
    framework::String ClassName() const override { return "CoreFoundation.CFMutableString"; }

private:
    CFMutableStringRef mutableRef() const { return static_cast<CFMutableStringRef>(const_cast<void*>(Reference())); }
};

}  // namespace CoreFoundation
