#pragma once
#include "platform/framework/Variant.h"

namespace Cocoa {

// What code holding a Cocoa wrapper of any class asks for its framework value.
class objHasVariantValue {
public:
    virtual ~objHasVariantValue() = default;
    virtual framework::Variant VariantValue() const = 0;
};

}  // namespace Cocoa
