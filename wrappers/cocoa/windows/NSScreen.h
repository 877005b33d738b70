#pragma once
#include <cstdint>
#include <vector>

#include "wrappers/core/NSGeometry.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSColorspace;
class NSDictionary;

// A native screen: its frames, depths, colour space and the conversion between points and pixels.
class NSScreen : public NSObject {
public:
    using NSObject::NSObject;

    static framework::Ref<NSScreen> MainScreen();     // nil when there is none
    static framework::Ref<NSScreen> DeepestScreen();  // nil when there is none
    // Every screen in the platform's order; empty, never nil, when it answers none.
    static std::vector<framework::Ref<NSScreen>> Screens();

    virtual NSRect BackingAlignedRect(NSRect rect, uint64_t options) const;
    virtual NSRect ConvertRectFromBacking(NSRect rect) const;
    virtual NSRect ConvertRectToBacking(NSRect rect) const;
    // The window-depth codes the screen supports, read up to the list's terminating 0.
    virtual std::vector<int32_t> SupportedWindowDepths() const;

    float BackingScaleFactor() const;
    framework::Ref<NSColorspace> ColorSpace() const;          // nil when there is none
    int32_t Depth() const;
    framework::Ref<NSDictionary> DeviceDescription() const;   // nil when there is none
    NSRect Frame() const;
    NSRect VisibleFrame() const;

    framework::String ClassName() const override { return "Cocoa.NSScreen"; }

private:
    static objc::ClassRef ClassRef();
};

}  // namespace Cocoa
