/*
 * Builds, searches and converts dictionaries of wrapped CF objects. A lookup unwraps the key, asks
 * the platform and wraps the answer again; a null dictionary or nil key counts as nothing found,
 * while building from arrays raises for a nil element. Conversion to the framework form walks the
 * keys and looks each one up, and conversion from it goes through the mutable subclass.
 */
#include "wrappers/corefoundation/CFDictionary.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/Scheduler.h"
#include "wrappers/corefoundation/CFMutableDictionary.h"
#include "wrappers/corefoundation/CFBundle.h"
#include "wrappers/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

// Two kinds of nil are ruled out: no wrapper at all, and a wrapper whose reference is null. A
// CFNull passes, since its Reference is the shared null object.
bool usable(const framework::Ref<CFType>& wrapper) { return wrapper && wrapper->Reference(); }

// The pointers are borrowed, so the wrappers must outlive their use.
std::vector<const void*> references(const std::vector<framework::Ref<CFType>>& wrappers) {
    std::vector<const void*> refs;
    for (const auto& wrapper : wrappers) {
        framework::YieldToScheduler();
        if (!usable(wrapper)) throw framework::NilObjectException("A dictionary key or value is nil");
        refs.push_back(wrapper->Reference());
    }
    return refs;
}

}  // namespace

// The copy is a snapshot: if other is mutable, later changes to it do not show here.
CFDictionary::CFDictionary(const framework::Ref<CFDictionary>& other) {
    if (other && other->Reference()) Constructor(::CFDictionaryCreateCopy(nullptr, other->ref()), true);
}

CFDictionary::CFDictionary(const std::vector<framework::Ref<CFType>>& keys,
                           const std::vector<framework::Ref<CFType>>& values) {
    // The platform call takes one count for both arrays, so unequal lengths would make it read
    // past the shorter one.
    if (keys.size() != values.size()) throw framework::OutOfBoundsException();
    std::vector<const void*> keyRefs = references(keys), valueRefs = references(values);
    Constructor(::CFDictionaryCreate(nullptr, keyRefs.data(), valueRefs.data(), static_cast<CFIndex>(keyRefs.size()),
                                     DefaultKeyCallbacks(), DefaultValueCallbacks()),
                true);
}

framework::Ref<CFType> CFDictionary::Value(const framework::Ref<CFType>& key) const {
    const void* value = nullptr;
    // The presence test and the fetch are one call. The value found stays owned by the dictionary,
    // hence the false below.
    if (!Reference() || !usable(key) || !::CFDictionaryGetValueIfPresent(ref(), key->Reference(), &value))
        return nullptr;
    return CFType::NewObject(value, false, 0);
}

framework::Ref<CFType> CFDictionary::Lookup(const framework::Ref<CFType>& key,
                                            const framework::Ref<CFType>& defaultValue) const {
    auto value = Value(key);
    return value ? value : defaultValue;
}

bool CFDictionary::HasKey(const framework::Ref<CFType>& key) const {
    return Reference() && usable(key) && ::CFDictionaryContainsKey(ref(), key->Reference());
}

bool CFDictionary::HasValue(const framework::Ref<CFType>& value) const {
    return Reference() && usable(value) && ::CFDictionaryContainsValue(ref(), value->Reference());
}

std::vector<framework::Ref<CFType>> CFDictionary::Keys() const {
    std::vector<framework::Ref<CFType>> keys;
    int32_t count = Count();
    // A null dictionary counts 0 and so leaves here, before its null reference could reach the
    // platform.
    if (count <= 0) return keys;
    // The platform writes one pointer per entry without being told the size, so the buffer must
    // hold exactly Count of them: 3 entries need 3 slots.
    std::vector<const void*> refs(static_cast<std::size_t>(count));  // whole pointers
    ::CFDictionaryGetKeysAndValues(ref(), refs.data(), nullptr);
    for (const void* key : refs) {
        framework::YieldToScheduler();
        keys.push_back(CFType::NewObject(key, false, 0));
    }
    return keys;
}

int32_t CFDictionary::Count() const {
    return Reference() ? static_cast<int32_t>(::CFDictionaryGetCount(ref())) : 0;
}

framework::Ref<NativeSubclass::DictionaryCaseSensitive> CFDictionary::AsDictionary() const {
    auto result = framework::New<NativeSubclass::DictionaryCaseSensitive>(nullptr);
    for (const auto& key : Keys()) {
        framework::YieldToScheduler();
        auto value = Value(key);
        if (!value) throw framework::NilObjectException("A dictionary key has no value");
        result->SetValue(key->VariantValue(), value->VariantValue());
    }
    return result;
}

// Each call builds a new dictionary, so changes to the result do not reach the CF one.
framework::Variant CFDictionary::Event_VariantValue() const { return framework::Variant(AsDictionary()); }

CFTypeID CFDictionary::ClassID() {
    static const CFTypeID id = ::CFDictionaryGetTypeID();
    return id;
}

framework::Ref<CFDictionary> CFDictionary::CreateFromDictionary(const framework::Ref<framework::Dictionary>& d) {
    // Without this test nil would give an empty dictionary, as the constructor used below accepts
    // nil.
    if (!d) return nullptr;
    return framework::New<CFMutableDictionary>(d);
}

// The symbol is the callback structure itself, so its address is used without a dereference. These
// callbacks retain keys and compare them by content, which lets an equal but separate CF string
// find its entry.
const CFDictionaryKeyCallBacks* CFDictionary::DefaultKeyCallbacks() {
    return static_cast<const CFDictionaryKeyCallBacks*>(
        DataSymbol(CarbonBundle(), "kCFTypeDictionaryKeyCallBacks"));
}

const CFDictionaryValueCallBacks* CFDictionary::DefaultValueCallbacks() {
    return static_cast<const CFDictionaryValueCallBacks*>(
        DataSymbol(CarbonBundle(), "kCFTypeDictionaryValueCallBacks"));
}

framework::Ref<CFDictionary> CFDictionary::CreateFromPListFile(const framework::Ref<framework::FolderItem>& file) {
    return PropertyListAs<CFDictionary>(CFType::CreateFromPListFile(file, 0));
}

framework::Ref<CFDictionary> CFDictionary::CreateFromPListString(const framework::String& text) {
    return PropertyListAs<CFDictionary>(CFType::CreateFromPListString(text, 0));
}

}  // namespace CoreFoundation
