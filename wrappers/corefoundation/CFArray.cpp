/*
 * Builds immutable CF arrays from wrappers, strings or framework arrays, and turns them back into
 * framework values. Strings are wrapped first and then take the same path as wrappers: raw
 * references are gathered, checked for nil and handed to CFArrayCreate. Reading goes the other
 * way: Count bounds a loop over Value, and the borrowed elements are wrapped by type and asked for
 * their framework value. A null array reads as empty instead of raising.
 */
#include "wrappers/corefoundation/CFArray.h"

#include "platform/framework/Date.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/Scheduler.h"
#include "wrappers/corefoundation/CFBoolean.h"
#include "wrappers/corefoundation/CFDate.h"
#include "wrappers/corefoundation/CFMutableArray.h"
#include "wrappers/corefoundation/CFNumber.h"
#include "wrappers/corefoundation/CFString.h"
#include "wrappers/corefoundation/CoreFoundation.h"
#include "wrappers/corefoundation/CFBundle.h"
#include "wrappers/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

// The pointers returned are borrowed from the wrappers, so the caller must keep the values alive
// until CF has taken its own counts.
std::vector<const void*> references(const std::vector<framework::Ref<CFType>>& values) {
    std::vector<const void*> refs;
    refs.reserve(values.size());
    for (const auto& value : values) {
        framework::YieldToScheduler();
        // A nil wrapper and a wrapper around a null reference are both refused here, because the
        // CF type callbacks retain the elements and cannot retain NULL.
        if (!value || !value->Reference()) throw framework::NilObjectException("An array element is nil");
        refs.push_back(value->Reference());
    }
    return refs;
}

std::vector<framework::Ref<CFType>> strings(const std::vector<framework::String>& values) {
    std::vector<framework::Ref<CFType>> wrappers;
    for (const auto& value : values) {
        framework::YieldToScheduler();
        wrappers.push_back(framework::New<CFString>(value));
    }
    return wrappers;
}

}  // namespace

CFArray::CFArray(const std::vector<framework::Ref<CFType>>& values) {
    std::vector<const void*> refs = references(values);
    // The create call returns a reference this wrapper must release, hence true. The callbacks
    // retain the elements, so refs can go away afterwards.
    Constructor(::CFArrayCreate(nullptr, refs.data(), static_cast<CFIndex>(refs.size()), DefaultCallbacks()), true);
}

// The temporary wrappers live until the delegated constructor returns, by which time the new array
// holds its own counts of the strings.
CFArray::CFArray(const std::vector<framework::String>& values) : CFArray(strings(values)) {}

framework::Ref<CFArray> CFArray::Clone() const {
    if (!Reference()) return framework::New<CFArray>();
    return framework::New<CFArray>(::CFArrayCreateCopy(nullptr, static_cast<CFArrayRef>(Reference())), true);
}

const void* CFArray::Value(int32_t index) const {
    // The null test comes before the range test, so a null array answers nil even for an index
    // such as -1.
    if (!Reference()) return nullptr;
    if (index < 0 || index >= Count()) throw framework::OutOfBoundsException();
    return ::CFArrayGetValueAtIndex(static_cast<CFArrayRef>(Reference()), index);
}

int32_t CFArray::Count() const {
    return Reference() ? static_cast<int32_t>(::CFArrayGetCount(static_cast<CFArrayRef>(Reference()))) : 0;
}

std::vector<framework::Variant> CFArray::ToVariantArray() const {
    std::vector<framework::Variant> values;
    int32_t count = Count();
    for (int32_t i = 0; i < count; ++i) {
        framework::YieldToScheduler();
        // Value lends the element without a count, so the new wrapper is told it does not own the
        // reference.
        values.push_back(CFType::NewObject(Value(i), false, 0)->VariantValue());
    }
    return values;
}

framework::Variant CFArray::Event_VariantValue() const { return framework::Variant::FromArray(ToVariantArray()); }

CFTypeID CFArray::ClassID() {
    static const CFTypeID id = ::CFArrayGetTypeID();
    return id;
}

const CFArrayCallBacks* CFArray::DefaultCallbacks() {
    return static_cast<const CFArrayCallBacks*>(
        DataSymbol(CoreFoundationBundle(), "kCFTypeArrayCallBacks"));
}

framework::Ref<CFArray> CFArray::CreateFromObjectsArray(const framework::Variant& values) {
    auto array = framework::New<CFMutableArray>(0);
    // The element kind is read once for the whole array and picks the same case for each value.
    int32_t kind = values.ArrayElementType();
    for (const framework::Variant& value : values.ArrayValue()) {
        framework::YieldToScheduler();
        switch (kind) {
            case framework::Variant::TypeBoolean: array->Append(CFBoolean::Get(value.BooleanValue())); break;
            case framework::Variant::TypeInt32: array->Append(framework::New<CFNumber>(value.Int32Value())); break;
            case framework::Variant::TypeInt64: array->Append(framework::New<CFNumber>(value.Int64Value())); break;
            case framework::Variant::TypeString: array->Append(framework::New<CFString>(value.StringValue())); break;
            case framework::Variant::TypeSingle:
            // Singles share the double case, so a Single of 0.5 is stored as a double-valued
            // number.
            case framework::Variant::TypeDouble: array->Append(framework::New<CFNumber>(value.DoubleValue())); break;
            case framework::Variant::TypeDate: array->Append(framework::New<CFDate>(value.DateValue())); break;
            case framework::Variant::TypeObject: array->Append(CFObjectFromVariant(value)); break;
            // The kind is tested inside the loop, so an empty array of an unsupported kind gives
            // an empty CF array and raises nothing.
            default: throw framework::TypeMismatchException("An array of this element kind has no CoreFoundation form");
        }
    }
    return array;
}

framework::Ref<CFArray> CFArray::CreateFromPListFile(const framework::Ref<framework::FolderItem>& file) {
    // The dynamic cast turns a root of another kind into nil, where the boolean, data and date
    // classes go through PropertyListAs and raise.
    return std::dynamic_pointer_cast<CFArray>(CFType::CreateFromPListFile(file, 0));
}

framework::Ref<CFArray> CFArray::CreateFromPListString(const framework::String& text) {
    return std::dynamic_pointer_cast<CFArray>(CFType::CreateFromPListString(text, 0));
}

}  // namespace CoreFoundation
