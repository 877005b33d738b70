/*
 * Creates a CF attributed string from text plus optional attributes, and reads its text and length
 * back, with a null wrapper reading as empty.
 */
#include "wrappers/corefoundation/CFAttributedString.h"

#include "platform/corefoundation/StringBridge.h"
#include "wrappers/corefoundation/CFDictionary.h"

namespace CoreFoundation {

CFAttributedString::CFAttributedString(const framework::String& text, const framework::Ref<CFDictionary>& attributes) {
    framework::CFStringRef converted(text);
    // Nil attributes are passed on as a NULL dictionary.
    auto attributeRef = attributes ? static_cast<CFDictionaryRef>(attributes->Reference()) : nullptr;
    Constructor(::CFAttributedStringCreate(nullptr, converted, attributeRef), true);
}

framework::String CFAttributedString::GetString() const {
    if (!Reference()) return "";
    // CFAttributedStringGetString lends its string; held takes its own count while the text is
    // converted.
    framework::CFStringRef held(::CFAttributedStringGetString(static_cast<CFAttributedStringRef>(Reference())));
    return held.Text();
}

int32_t CFAttributedString::Length() const {
    if (!Reference()) return 0;
    return static_cast<int32_t>(::CFAttributedStringGetLength(static_cast<CFAttributedStringRef>(Reference())));
}

CFTypeID CFAttributedString::ClassID() {
    static const CFTypeID id = ::CFAttributedStringGetTypeID();
    return id;
}

}  // namespace CoreFoundation
