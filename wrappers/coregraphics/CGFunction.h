#pragma once
#include <optional>
#include <vector>

#include "platform/coregraphics/CoreGraphics.h"
#include "platform/framework/MemoryBlock.h"
#include "wrappers/corefoundation/CFType.h"

namespace CoreGraphics {

// The caller's own callbacks in the platform's layout: version, padding, then the evaluate and release
// callbacks (24 bytes); the caller fills it and Quartz calls them through the wrapper.
using CGFunctionCallbacks = ::CGFunctionCallbacks;

// A Quartz function over the caller's callbacks. The callbacks receive the info block's bytes as their info;
// the block lives as long as the wrapper and, past it, until Quartz frees the function and has called the
// release callback. The domain and range blocks live as long as the wrapper.
class CGFunction : public CoreFoundation::CFType {
public:
    CGFunction() = default;
    CGFunction(CoreFoundation::CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }
    // NilObjectException for a nil or empty domain or range; a wrapper without a reference when Quartz refuses.
    CGFunction(const framework::Ref<framework::MemoryBlock>& info, const std::optional<std::vector<double>>& domain,
               const std::optional<std::vector<double>>& range, CGFunctionCallbacks& callbacks);

    static CFTypeID ClassID();
    framework::String ClassName() const override { return "CoreGraphics.CGFunction"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }

private:
    // The values as consecutive doubles, the platform's CGFloat; nil for none, NilObjectException for nil.
    static framework::Ref<framework::MemoryBlock> CFloatArray(const std::optional<std::vector<double>>& values);

    framework::Ref<framework::MemoryBlock> Data;
    framework::Ref<framework::MemoryBlock> domainArray;
    framework::Ref<framework::MemoryBlock> rangeArray;
};

}  // namespace CoreGraphics
