#pragma once
#include <cstddef>
#include <string>
#include <utility>

#include "platform/coregraphics/QuartzObject.h"

namespace coregraphics {

// A colour space without colour management: its name and how many components its colours have.
class ColorSpace : public QuartzObject {
public:
    static constexpr const char* kTypeName = "CGColorSpace";

    ColorSpace(std::string name, std::size_t components) : name_(std::move(name)), components_(components) {}

    std::size_t Components() const { return components_; }
    // Two spaces are the same when they have the same name, device spaces included.
    bool SameAs(const ColorSpace& other) const { return name_ == other.name_; }

private:
    std::string name_;
    std::size_t components_;
};

}  // namespace coregraphics
