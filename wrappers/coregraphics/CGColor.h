#pragma once
#include <optional>
#include <vector>

#include "wrappers/coregraphics/CGColorSpace.h"
#include "wrappers/coregraphics/CGPattern.h"

namespace CoreGraphics {

// A Quartz colour: a colour space with one value per component and an alpha value. A colour counts as nil
// when the wrapper holds no reference; then it reads as no space, no components and 0.
class CGColor : public CoreFoundation::CFType {
public:
    CGColor() = default;
    CGColor(CoreFoundation::CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }
    // A copy of the colour, with the alpha replaced in the second form; nil for a colour that counts as nil.
    explicit CGColor(const framework::Ref<CGColor>& c);
    CGColor(const framework::Ref<CGColor>& c, double alpha);
    // The space's components followed by alpha. Raises NilObjectException for nil components, then for a nil
    // space; fewer values than the space needs give nil (Quartz would read past them), extra ones are unused.
    CGColor(const framework::Ref<CGColorSpace>& space, const std::optional<std::vector<double>>& components);

    framework::Ref<CGColorSpace> ColorSpace() const;
    // The values as Quartz holds them, alpha last; empty when there are none.
    std::vector<double> Components() const;
    using CFType::Equals;
    // Quartz's comparison of the two colours; False for nil.
    bool Equals(const framework::Ref<CGColor>& c) const;
    // A wrapper of nil when the colour is no pattern colour.
    framework::Ref<CGPattern> Pattern() const;
    double Alpha() const;
    int32_t ComponentCount() const;  // alpha included

    static CFTypeID ClassID();
    framework::String ClassName() const override { return "CoreGraphics.CGColor"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }

private:
    CGColorRef ref() const { return static_cast<CGColorRef>(const_cast<void*>(Reference())); }
};

}  // namespace CoreGraphics
