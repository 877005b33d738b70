/*
 * Makes Quartz colours by copying another colour or from a colour space with component values, and
 * reads them back. References that Quartz creates are wrapped with ownership, while the colour
 * space and pattern it merely lends are wrapped without. A constructor given unusable input may
 * return before calling Constructor, which leaves the wrapper without a reference.
 */
#include "wrappers/coregraphics/CGColor.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/MemoryBlock.h"
#include "platform/framework/Scheduler.h"

namespace CoreGraphics {

namespace {

// The order matters: the nil test keeps IsNULL from being called through an empty Ref.
bool countsAsNil(const framework::Ref<CGColor>& c) { return !c || c->IsNULL(); }

}  // namespace

CGColor::CGColor(const framework::Ref<CGColor>& c) {
    if (!countsAsNil(c)) Constructor(::CGColorCreateCopy(c->ref()), true);
}

CGColor::CGColor(const framework::Ref<CGColor>& c, double alpha) {
    if (!countsAsNil(c)) Constructor(::CGColorCreateCopyWithAlpha(c->ref(), alpha), true);
}

CGColor::CGColor(const framework::Ref<CGColorSpace>& space, const std::optional<std::vector<double>>& components) {
    if (!components) throw framework::NilObjectException("");
    framework::MemoryBlock values(components->size() * sizeof(CGFloat));
    for (std::size_t i = 0; i < components->size(); ++i) {
        // Each value is converted singly because CGFloat is not a double on every platform, so the
        // vector's memory cannot be passed as it is.
        reinterpret_cast<CGFloat*>(values.Data())[i] = (*components)[i];
        framework::YieldToScheduler();
    }
    if (!space) throw framework::NilObjectException("");
    // CGColorCreate takes no count and trusts the space for it. An RGB space has 3 components, so
    // with alpha 4 values are needed, and 3 values return here.
    if (components->size() < static_cast<std::size_t>(space->ComponentCount()) + 1) return;
    auto spaceRef = static_cast<CGColorSpaceRef>(const_cast<void*>(space->Reference()));
    Constructor(::CGColorCreate(spaceRef, reinterpret_cast<const CGFloat*>(values.Data())), true);
}

framework::Ref<CGColorSpace> CGColor::ColorSpace() const {
    if (IsNULL()) return nullptr;
    return framework::New<CGColorSpace>(::CGColorGetColorSpace(ref()), false);
}

std::vector<double> CGColor::Components() const {
    std::vector<double> values;
    const CGFloat* components = ::CGColorGetComponents(ref());
    if (!components) return values;
    // The count includes alpha, so an RGB colour yields 4 values.
    for (int32_t i = 0; i < ComponentCount(); ++i) {
        values.push_back(components[i]);
        framework::YieldToScheduler();
    }
    return values;
}

bool CGColor::Equals(const framework::Ref<CGColor>& c) const {
    if (!c) return false;
    return ::CGColorEqualToColor(ref(), c->ref());
}

framework::Ref<CGPattern> CGColor::Pattern() const { return framework::New<CGPattern>(::CGColorGetPattern(ref()), false); }

double CGColor::Alpha() const { return IsNULL() ? 0 : ::CGColorGetAlpha(ref()); }

int32_t CGColor::ComponentCount() const {
    return IsNULL() ? 0 : static_cast<int32_t>(::CGColorGetNumberOfComponents(ref()));
}

CFTypeID CGColor::ClassID() {
    static const CFTypeID id = ::CGColorGetTypeID();
    return id;
}

}  // namespace CoreGraphics
