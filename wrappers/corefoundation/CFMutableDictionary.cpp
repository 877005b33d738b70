/*
 * Creates, fills and edits mutable CF dictionaries. Framework entries are converted key by key and
 * pass through SetValue, which like the other edits does nothing on a null dictionary.
 */
#include "wrappers/corefoundation/CFMutableDictionary.h"

#include "platform/framework/Scheduler.h"
#include "wrappers/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

CFMutableDictionary::CFMutableDictionary() {
    Constructor(::CFDictionaryCreateMutable(nullptr, 0, DefaultKeyCallbacks(), DefaultValueCallbacks()), true);
}

CFMutableDictionary::CFMutableDictionary(const framework::Ref<CFDictionary>& other) {
    // For nil no dictionary is made, unlike in the other constructors.
    if (other && other->Reference())
        Constructor(::CFDictionaryCreateMutableCopy(nullptr, 0, static_cast<CFDictionaryRef>(other->Reference())), true);
}

// Delegation comes first because SetValue would ignore every entry while the reference is null. It
// also means that the destructor runs if a conversion in Fill raises.
CFMutableDictionary::CFMutableDictionary(const framework::Ref<framework::Dictionary>& entries)
    : CFMutableDictionary() {
    Fill(entries);
}

void CFMutableDictionary::Fill(const framework::Ref<framework::Dictionary>& entries) {
    if (!entries) return;
    for (const framework::Variant& key : entries->Keys()) {
        framework::YieldToScheduler();
        auto cfKey = CFObjectFromVariant(key);
        SetValue(cfKey, CFObjectFromVariant(entries->Value(key)));
    }
}

void CFMutableDictionary::SetValue(const framework::Ref<CFType>& key, const framework::Ref<CFType>& value) {
    // A nil value does not remove the key; an entry already there keeps its old value.
    if (!Reference() || !key || !key->Reference() || !value || !value->Reference()) return;
    ::CFDictionarySetValue(mutableRef(), key->Reference(), value->Reference());
}

void CFMutableDictionary::Remove(const framework::Ref<CFType>& key) {
    if (Reference() && key && key->Reference()) ::CFDictionaryRemoveValue(mutableRef(), key->Reference());
}

// The CF object stays the same, so other holders of the reference see it emptied too.
void CFMutableDictionary::Clear() {
    if (Reference()) ::CFDictionaryRemoveAllValues(mutableRef());
}

// The 2 asks for mutable containers and leaves, where the immutable wrappers pass 0.
framework::Ref<CFMutableDictionary> CFMutableDictionary::CreateFromPListFile(const framework::Ref<framework::FolderItem>& file) {
    return PropertyListAs<CFMutableDictionary>(CFType::CreateFromPListFile(file, 2));
}

framework::Ref<CFMutableDictionary> CFMutableDictionary::CreateFromPListString(const framework::String& text) {
    return PropertyListAs<CFMutableDictionary>(CFType::CreateFromPListString(text, 2));
}

}  // namespace CoreFoundation
