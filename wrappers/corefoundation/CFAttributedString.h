#pragma once
#include "platform/corefoundation/CFString.h"
#include "wrappers/corefoundation/CFType.h"

namespace CoreFoundation {

class CFDictionary;

// A CF attributed string: text with an attribute dictionary.
class CFAttributedString : public CFType {
public:
    CFAttributedString() = default;
    CFAttributedString(CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }
    CFAttributedString(const framework::String& text, const framework::Ref<CFDictionary>& attributes);

    framework::String GetString() const;  // "" for a null wrapper
    int32_t Length() const;               // 0 for a null wrapper

    static CFTypeID ClassID();
    framework::String ClassName() const override { return "CoreFoundation.CFAttributedString"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }
};

}  // namespace CoreFoundation
