#pragma once
#include <vector>

#include "platform/corefoundation/CFDictionary.h"
#include "platform/framework/Dictionary.h"
#include "wrappers/core/DictionaryCaseSensitive.h"
#include "wrappers/corefoundation/CFPropertyListType.h"

namespace CoreFoundation {

// An immutable CF dictionary of CF keys and values.
class CFDictionary : public CFPropertyListType {
public:
    CFDictionary() = default;
    CFDictionary(CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }
    // A copy; nil gives a null dictionary.
    explicit CFDictionary(const framework::Ref<CFDictionary>& other);
    // Raises OutOfBoundsException for arrays of different lengths and NilObjectException for a nil element.
    CFDictionary(const std::vector<framework::Ref<CFType>>& keys, const std::vector<framework::Ref<CFType>>& values);

    // The value under key, wrapped by its type; nil when absent, for a null dictionary or a nil key.
    framework::Ref<CFType> Value(const framework::Ref<CFType>& key) const;
    framework::Ref<CFType> Lookup(const framework::Ref<CFType>& key, const framework::Ref<CFType>& defaultValue) const;
    bool HasKey(const framework::Ref<CFType>& key) const;
    bool HasValue(const framework::Ref<CFType>& value) const;
    std::vector<framework::Ref<CFType>> Keys() const;
    int32_t Count() const;
    // The framework form: string keys stay apart by letter case.
    framework::Ref<NativeSubclass::DictionaryCaseSensitive> AsDictionary() const;

    static CFTypeID ClassID();
    // A mutable dictionary of the CF forms of the entries; nil for nil. Raises TypeMismatchException for a
    // key or value without a CF form.
    static framework::Ref<CFDictionary> CreateFromDictionary(const framework::Ref<framework::Dictionary>& d);
    // The property list of a file or of its text when its root is a dictionary; nil when nothing was read. A root of
    // another kind raises IllegalCastException.
    static framework::Ref<CFDictionary> CreateFromPListFile(const framework::Ref<framework::FolderItem>& file);
    static framework::Ref<CFDictionary> CreateFromPListString(const framework::String& text);
    framework::String ClassName() const override { return "CoreFoundation.CFDictionary"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }
    framework::Variant Event_VariantValue() const override;
    static const CFDictionaryKeyCallBacks* DefaultKeyCallbacks();
    static const CFDictionaryValueCallBacks* DefaultValueCallbacks();
    CFDictionaryRef ref() const { return static_cast<CFDictionaryRef>(Reference()); }
};

}  // namespace CoreFoundation
