#include <cstring>

#include "platform/coregraphics/ColorSpace.h"
#include "platform/coregraphics/CoreGraphics.h"
#include "platform/framework/Guarded.h"

using coregraphics::ColorSpace;
using framework::guarded;

namespace {

struct KnownSpace {
    const char* name;
    std::size_t components;
};

// The generic spaces callers name. There is no colour management: a space is its name and its component count.
constexpr KnownSpace kNamedSpaces[] = {{"kCGColorSpaceGenericGray", 1}, {"kCGColorSpaceGenericRGB", 3}};
constexpr KnownSpace kDeviceRGB = {"kCGColorSpaceDeviceRGB", 3};

CGColorSpaceRef makeSpace(const KnownSpace& space) {
    return coregraphics::make<CGColorSpaceRef, ColorSpace>(space.name, space.components);
}

}  // namespace

extern "C" {

CGColorSpaceRef CGColorSpaceCreateWithName(CFStringRef name) {
    return guarded(nullptr, [&]() -> CGColorSpaceRef {
        char text[64];  // longer than any name of a known space: a longer one is unknown
        if (!name || !CFStringGetCString(name, text, sizeof text, kCFStringEncodingUTF8)) return nullptr;
        for (const KnownSpace& space : kNamedSpaces)
            if (std::strcmp(text, space.name) == 0) return makeSpace(space);
        return nullptr;
    });
}

CGColorSpaceRef CGColorSpaceCreateDeviceRGB(void) {
    return guarded(nullptr, [&] { return makeSpace(kDeviceRGB); });
}

size_t CGColorSpaceGetNumberOfComponents(CGColorSpaceRef space) {
    return guarded(0, [&]() -> size_t {
        const ColorSpace* state = coregraphics::stateOf<ColorSpace>(space);
        return state ? state->Components() : 0;
    });
}

}  // extern "C"
