#pragma once
#include "wrappers/corefoundation/CFDictionary.h"

namespace CoreFoundation {

// A mutable CF dictionary.
class CFMutableDictionary : public CFDictionary {
public:
    CFMutableDictionary();  // empty
    CFMutableDictionary(CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }
    // A mutable copy; nil gives a null dictionary, which ignores every change.
    explicit CFMutableDictionary(const framework::Ref<CFDictionary>& other);
    // The CF forms of the entries; nil gives an empty dictionary.
    explicit CFMutableDictionary(const framework::Ref<framework::Dictionary>& entries);

    // Adds or replaces; does nothing for a null dictionary or a nil key or value.
    void SetValue(const framework::Ref<CFType>& key, const framework::Ref<CFType>& value);
    void Remove(const framework::Ref<CFType>& key);
    void Clear();

    // The property list of a file or of its text when its root is a dictionary, mutable with mutable leaves; nil when
    // nothing was read. A root of another kind raises IllegalCastException.
    static framework::Ref<CFMutableDictionary> CreateFromPListFile(const framework::Ref<framework::FolderItem>& file);
    static framework::Ref<CFMutableDictionary> CreateFromPListString(const framework::String& text);
    framework::String ClassName() const override { return "CoreFoundation.CFMutableDictionary"; }

private:
    void Fill(const framework::Ref<framework::Dictionary>& entries);
    CFMutableDictionaryRef mutableRef() const {
        return static_cast<CFMutableDictionaryRef>(const_cast<void*>(Reference()));
    }
};

}  // namespace CoreFoundation
