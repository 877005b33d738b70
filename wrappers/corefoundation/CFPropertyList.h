#pragma once
#include <memory>

#include "platform/framework/FolderItem.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/Variant.h"
#include "wrappers/corefoundation/CFType.h"

namespace CoreFoundation {

// A property-list value: what the property-list functions read, write and render. The wrappers of
// arrays, dictionaries, data, strings, numbers, booleans and dates are property lists; null, attributed
// strings and the other CF wrappers are not, so they cannot be handed to a property-list writer.
class CFPropertyList {
public:
    virtual ~CFPropertyList() = default;

    virtual CFTypeRef Operator_Convert() const = 0;
    virtual const void* Reference() const = 0;
    virtual framework::Variant VariantValue() const = 0;
    // A property-list file, XML or binary; False when it cannot be written.
    virtual bool WriteToFile(const framework::Ref<framework::FolderItem>& file, bool asXML) const = 0;
};

// The list as the wrapper class asked for; nil stays nil, a list of another class raises
// IllegalCastException.
template <typename Wrapper>
framework::Ref<Wrapper> PropertyListAs(const framework::Ref<CFPropertyList>& list) {
    if (!list) return nullptr;
    if (auto cast = std::dynamic_pointer_cast<Wrapper>(list)) return cast;
    auto wrapper = std::dynamic_pointer_cast<CFType>(list);
    throw framework::IllegalCastException("A property list of class " +
                                          (wrapper ? wrapper->ClassName() : framework::String("?")) +
                                          " is not of the class asked for");
}

}  // namespace CoreFoundation
