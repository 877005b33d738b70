/*
 * Makes colours, copies them, compares them and reads their parts. A colour is a colour space and
 * a list of components whose last entry is alpha, an order the alpha getter and the copy with a
 * new alpha both rely on. Functions take the state out of the handle with stateOf and give null,
 * zero or false when there is none.
 */
#include "platform/coregraphics/Color.h"
#include "platform/framework/Guarded.h"

using coregraphics::Color;
using coregraphics::ColorSpace;
using framework::guarded;

namespace {

CGColorRef makeColor(CGColorSpaceRef space, std::vector<CGFloat> components) {
    return coregraphics::make<CGColorRef, Color>(space, std::move(components));
}

}  // namespace

extern "C" {

// Reads the space's components and alpha from the array, as many as the space says.
CGColorRef CGColorCreate(CGColorSpaceRef space, const CGFloat* components) {
    return guarded(nullptr, [&]() -> CGColorRef {
        const ColorSpace* model = coregraphics::stateOf<ColorSpace>(space);
        if (!model || !components) return nullptr;
        // One more than the space's count, for alpha: the caller's array must hold 4 values for
        // RGB and 2 for grey.
        return makeColor(space, std::vector<CGFloat>(components, components + model->Components() + 1));
    });
}

CGColorRef CGColorCreateCopy(CGColorRef color) {
    return guarded(nullptr, [&]() -> CGColorRef {
        const Color* state = coregraphics::stateOf<Color>(color);
        return state ? makeColor(state->Space(), state->Components()) : nullptr;
    });
}

CGColorRef CGColorCreateCopyWithAlpha(CGColorRef color, CGFloat alpha) {
    return guarded(nullptr, [&]() -> CGColorRef {
        const Color* state = coregraphics::stateOf<Color>(color);
        if (!state) return nullptr;
        // Works on a copy, so the colour passed in keeps its alpha.
        std::vector<CGFloat> components = state->Components();
        components.back() = alpha;
        return makeColor(state->Space(), std::move(components));
    });
}

bool CGColorEqualToColor(CGColorRef color1, CGColorRef color2) {
    return guarded(false, [&]() -> bool {
        const Color* a = coregraphics::stateOf<Color>(color1);
        const Color* b = coregraphics::stateOf<Color>(color2);
        // Two null colours are not equal here: both must have a state.
        return a && b && a->SameAs(*b);
    });
}

CGColorSpaceRef CGColorGetColorSpace(CGColorRef color) {
    return guarded(nullptr, [&]() -> CGColorSpaceRef {
        const Color* state = coregraphics::stateOf<Color>(color);
        return state ? state->Space() : nullptr;
    });
}

const CGFloat* CGColorGetComponents(CGColorRef color) {
    return guarded(nullptr, [&]() -> const CGFloat* {
        const Color* state = coregraphics::stateOf<Color>(color);
        // Nothing is copied for the caller, who must not free the array.
        return state ? state->Components().data() : nullptr;
    });
}

CGFloat CGColorGetAlpha(CGColorRef color) {
    return guarded(0, [&]() -> CGFloat {
        const Color* state = coregraphics::stateOf<Color>(color);
        return state ? state->Components().back() : 0;
    });
}

size_t CGColorGetNumberOfComponents(CGColorRef color) {
    return guarded(0, [&]() -> size_t {
        const Color* state = coregraphics::stateOf<Color>(color);
        // Alpha is counted, so an RGB colour gives 4 where its space gives 3.
        return state ? state->Components().size() : 0;
    });
}

// The layer makes plain colours only: none has a pattern.
CGPatternRef CGColorGetPattern(CGColorRef) { return nullptr; }

}  // extern "C"
