#pragma once
#include <vector>

#include "platform/coregraphics/CoreGraphics.h"
#include "platform/coregraphics/QuartzObject.h"

namespace coregraphics {

// The caller's evaluation over copies of its domain and range; the info goes back to the caller's release
// callback when the function goes.
class Function : public QuartzObject {
public:
    static constexpr const char* kTypeName = "CGFunction";

    Function(void* info, std::vector<CGFloat> domain, std::vector<CGFloat> range, const CGFunctionCallbacks& callbacks)
        : info_(info), domain_(std::move(domain)), range_(std::move(range)), callbacks_(callbacks) {}
    ~Function() override;

    std::size_t Inputs() const { return domain_.size() / 2; }
    std::size_t Outputs() const { return range_.size() / 2; }
    // The outputs for the input, which is held to the domain; the outputs are held to the range.
    std::vector<CGFloat> Evaluate(std::vector<CGFloat> input) const;
    // The first input's smallest and largest values.
    CGFloat DomainStart() const { return domain_[0]; }
    CGFloat DomainEnd() const { return domain_[1]; }

private:
    void* info_;
    std::vector<CGFloat> domain_, range_;
    CGFunctionCallbacks callbacks_;
};

}  // namespace coregraphics
