/*
 * Finds the machine's screens through the NSScreen class and reads the geometry, depth and colour
 * space of one screen through the wrapped object. Single objects pass through WrapUnowned, so an
 * absent one comes back as nil. The two list methods copy native lists into vectors and yield to
 * the scheduler after each element.
 */
#include "wrappers/cocoa/windows/NSScreen.h"

#include "platform/framework/Scheduler.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/graphics/NSColorspace.h"
#include "wrappers/core/CocoaClasses.h"

namespace Cocoa {

objc::ClassRef NSScreen::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSScreen");
    return cls;
}

framework::Ref<NSScreen> NSScreen::MainScreen() {
    return WrapUnowned<NSScreen>(objc::send<objc::Id>(ClassRef(), "mainScreen"));
}

framework::Ref<NSScreen> NSScreen::DeepestScreen() {
    return WrapUnowned<NSScreen>(objc::send<objc::Id>(ClassRef(), "deepestScreen"));
}

std::vector<framework::Ref<NSScreen>> NSScreen::Screens() {
    std::vector<framework::Ref<NSScreen>> screens;
    objc::Id list = objc::send<objc::Id>(ClassRef(), "screens");
    // Tested before the count so that the loop deals with a real list only.
    if (!list) return screens;
    auto count = objc::send<objc::NSUInteger>(list, "count");
    for (objc::NSUInteger index = 0; index < count; ++index) {
        // The list keeps its own reference to the element, so false tells the wrapper that none is
        // handed over.
        screens.push_back(framework::New<NSScreen>(objc::send<objc::Id>(list, "objectAtIndex:", index), false));
        framework::YieldToScheduler();
    }
    return screens;
}

NSRect NSScreen::BackingAlignedRect(NSRect rect, uint64_t options) const {
    // AppKit declares the options as unsigned long long, and the argument is sent in exactly that
    // type.
    return objc::send<NSRect>(Operator_Convert(), "backingAlignedRect:options:", rect,
                              static_cast<unsigned long long>(options));
}

NSRect NSScreen::ConvertRectFromBacking(NSRect rect) const {
    // From pixels to points: at a scale factor of 2, 200 by 100 pixels become 100 by 50 points.
    // ConvertRectToBacking goes the other way.
    return objc::send<NSRect>(Operator_Convert(), "convertRectFromBacking:", rect);
}

NSRect NSScreen::ConvertRectToBacking(NSRect rect) const {
    return objc::send<NSRect>(Operator_Convert(), "convertRectToBacking:", rect);
}

std::vector<int32_t> NSScreen::SupportedWindowDepths() const {
    std::vector<int32_t> depths;
    const auto* list = objc::send<const int32_t*>(Operator_Convert(), "supportedWindowDepths");
    // The platform answers a bare C array without a count, ended by 0. The pointer is tested
    // before it is read, so a null list gives an empty vector.
    for (; list && *list != 0; ++list) {
        depths.push_back(*list);
        framework::YieldToScheduler();
    }
    return depths;
}

float NSScreen::BackingScaleFactor() const {
    // CGFloat is a double on 64-bit systems; it is received in that type and narrowed afterwards.
    return static_cast<float>(objc::send<objc::CGFloat>(Operator_Convert(), "backingScaleFactor"));
}

framework::Ref<NSColorspace> NSScreen::ColorSpace() const {
    return WrapUnowned<NSColorspace>(objc::send<objc::Id>(Operator_Convert(), "colorSpace"));
}

int32_t NSScreen::Depth() const { return static_cast<int32_t>(objc::send<int32_t>(Operator_Convert(), "depth")); }

framework::Ref<NSDictionary> NSScreen::DeviceDescription() const {
    return WrapUnowned<NSDictionary>(objc::send<objc::Id>(Operator_Convert(), "deviceDescription"));
}

NSRect NSScreen::Frame() const { return objc::send<NSRect>(Operator_Convert(), "frame"); }

// Frame without the space taken by the menu bar and the Dock.
NSRect NSScreen::VisibleFrame() const { return objc::send<NSRect>(Operator_Convert(), "visibleFrame"); }

}  // namespace Cocoa
