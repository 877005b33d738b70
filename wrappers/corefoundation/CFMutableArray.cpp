/*
 * Creates and edits mutable CF arrays. Values from Variants are converted one by one and appended,
 * and arrays read from property lists take the same path, so they end up as fresh arrays.
 */
#include "wrappers/corefoundation/CFMutableArray.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/Scheduler.h"
#include "wrappers/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

CFMutableArray::CFMutableArray(int32_t capacity) {
    Constructor(::CFArrayCreateMutable(nullptr, capacity, DefaultCallbacks()), true);
}

framework::Ref<CFMutableArray> CFMutableArray::FromVariants(const std::vector<framework::Variant>& values) {
    auto array = framework::New<CFMutableArray>(0);
    // Order is kept. Append skips a nil or null value without a word, so such a conversion result
    // would shorten the array.
    for (const auto& value : values) {
        framework::YieldToScheduler();
        array->Append(CFObjectFromVariant(value));
    }
    return array;
}

void CFMutableArray::Append(const framework::Ref<CFType>& value) {
    if (!Reference() || !value || !value->Reference()) return;
    ::CFArrayAppendValue(static_cast<CFMutableArrayRef>(const_cast<void*>(Reference())), value->Reference());
}

void CFMutableArray::SetValue(int32_t index, const framework::Ref<CFType>& value) {
    // The index is checked before the value, so a bad index raises even with a nil value. With 3
    // elements, index 3 is refused: this method replaces and does not append.
    if (index < 0 || index >= Count()) throw framework::OutOfBoundsException();
    if (!value || !value->Reference()) return;
    ::CFArraySetValueAtIndex(static_cast<CFMutableArrayRef>(const_cast<void*>(Reference())), index,
                             value->Reference());
}

namespace {
// A new mutable array rebuilt from the values of the array read; the array read goes with its wrapper.
framework::Ref<CFMutableArray> rebuilt(const framework::Ref<CFPropertyList>& list) {
    // The cast gives nil both for a nil list and for a wrapper of another class, so one test
    // covers both.
    auto array = std::dynamic_pointer_cast<CFMutableArray>(list);
    if (!array) throw framework::NilObjectException("The property list is no array");
    return CFMutableArray::FromVariants(array->ToVariantArray());
}
}  // namespace

framework::Ref<CFMutableArray> CFMutableArray::CreateFromPListFile(const framework::Ref<framework::FolderItem>& file) {
    return rebuilt(CFType::CreateFromPListFile(file, 2));
}

framework::Ref<CFMutableArray> CFMutableArray::CreateFromPListString(const framework::String& text) {
    return rebuilt(CFType::CreateFromPListString(text, 2));
}

}  // namespace CoreFoundation
