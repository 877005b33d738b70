#pragma once
#include "wrappers/corefoundation/CFPropertyList.h"
#include "wrappers/corefoundation/CFType.h"

namespace CoreFoundation {

// The root of the wrappers whose values are property lists: CFType's own members answer the property-list
// operations.
class CFPropertyListType : public CFType, public CFPropertyList {
public:
    CFTypeRef Operator_Convert() const override { return CFType::Operator_Convert(); }
    const void* Reference() const override { return CFType::Reference(); }
    framework::Variant VariantValue() const override { return CFType::VariantValue(); }
    bool WriteToFile(const framework::Ref<framework::FolderItem>& file, bool asXML) const override {
        return CFType::WriteToFile(file, asXML);
    }
};

}  // namespace CoreFoundation
