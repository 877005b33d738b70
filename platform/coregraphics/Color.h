#pragma once
#include <vector>

#include "platform/coregraphics/ColorSpace.h"
#include "platform/coregraphics/CoreGraphics.h"
#include "platform/corefoundation/Owned.h"

namespace coregraphics {

// A colour: its space, which it holds a count of, and one value per component of the space, alpha last.
class Color : public QuartzObject {
public:
    static constexpr const char* kTypeName = "CGColor";

    Color(CGColorSpaceRef space, std::vector<CGFloat> components)
        : space_(static_cast<CGColorSpaceRef>(const_cast<void*>(CFRetain(space)))), components_(std::move(components)) {}

    CGColorSpaceRef Space() const { return space_.get(); }
    const std::vector<CGFloat>& Components() const { return components_; }
    // The same values in the same space.
    bool SameAs(const Color& other) const {
        return stateOf<ColorSpace>(Space())->SameAs(*stateOf<ColorSpace>(other.Space())) &&
               components_ == other.components_;
    }

private:
    CoreFoundation::Owned<CGColorSpaceRef> space_;
    std::vector<CGFloat> components_;
};

}  // namespace coregraphics
