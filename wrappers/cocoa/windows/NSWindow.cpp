#include "wrappers/cocoa/windows/NSWindow.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/Scheduler.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/graphics/NSColor.h"
#include "wrappers/cocoa/text/NSText.h"
#include "wrappers/cocoa/views/NSView.h"
#include "wrappers/cocoa/windows/NSScreen.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/Frameworks.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSWindow>("NSWindow");

constexpr uint32_t kClosable = 2, kResizable = 8, kHUDTitledUtility = 0x2011;
constexpr objc::NSUInteger kBuffered = 2;
}  // namespace

objc::ClassRef NSWindow::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSWindow");
    return cls;
}

NSWindow::NSWindow(NSRect contentRect, uint32_t styleMask, NSBackingStoreType backing, bool defer) {
    NSObject::Constructor(InitializeWith(Allocate("NSWindow"), "initWithContentRect:styleMask:backing:defer:",
                                         contentRect, objc::NSUInteger{styleMask}, objc::NSUInteger{backing},
                                         ToBOOL(defer)),
                          true);
    keepWhenClosed();
}

NSWindow::NSWindow(NSRect contentRect, uint32_t styleMask, NSBackingStoreType backing, bool defer,
                   const framework::Ref<NSScreen>& screen) {
    NSObject::Constructor(InitializeWith(Allocate("NSWindow"), "initWithContentRect:styleMask:backing:defer:screen:",
                                         contentRect, objc::NSUInteger{styleMask}, objc::NSUInteger{backing},
                                         ToBOOL(defer), NativeOf(screen.get())),
                          true);
    keepWhenClosed();
}

// A window is released by its own close unless told otherwise; this one belongs to its wrapper, which
// releases it once.
void NSWindow::keepWhenClosed() { objc::send(m_id, "setReleasedWhenClosed:", objc::BOOL{0}); }

NSWindow::NSWindow(const framework::Ref<framework::gui::Window>& window) {
    if (!window) throw framework::NilObjectException("");
    NSObject::Constructor(window->Handle(), false);
}

framework::Ref<NSWindow> NSWindow::Operator_Convert(const framework::Ref<framework::gui::Window>& window) const {
    return framework::New<NSWindow>(window);
}

framework::Ref<framework::gui::Window> NSWindow::Operator_ConvertWindow() const {
    for (std::size_t index = 0; index < framework::gui::Window::getWindowCount(); ++index) {
        auto window = framework::gui::Window::getWindow(index);
        if (window && Operator_Convert(window)->Operator_Compare(this) == 0) return window;
        framework::YieldToScheduler();
    }
    return nullptr;
}

void NSWindow::MakeHUDWindow() {
    auto window = Operator_ConvertWindow();
    if (!window) throw framework::NilObjectException("");
    uint32_t mask = kHUDTitledUtility | (window->Resizeable() ? kResizable : 0) | (window->CloseButton() ? kClosable : 0);
    StyleMask(mask);
}

void NSWindow::Transparency(double alpha) {
    auto background = BackgroundColor();
    if (!background) throw framework::NilObjectException("");
    auto translucent = background->ColorWithAlpha(static_cast<float>(alpha));
    AlphaValue(1.0f);
    IsOpaque(false);
    BackgroundColor(translucent);
    InvalidateShadow();
}

void NSWindow::AlphaValue(float value) {
    objc::send(Operator_Convert(), "setAlphaValue:", static_cast<objc::CGFloat>(value));
}

framework::Ref<NSColor> NSWindow::BackgroundColor() const {
    return WrapUnowned<NSColor>(objc::send<objc::Id>(Operator_Convert(), "backgroundColor"));
}

void NSWindow::BackgroundColor(const framework::Ref<NSColor>& color) {
    objc::send(Operator_Convert(), "setBackgroundColor:", NativeOf(color.get()));
}

void NSWindow::IsOpaque(bool opaque) { objc::send(Operator_Convert(), "setOpaque:", ToBOOL(opaque)); }

void NSWindow::StyleMask(uint32_t mask) { objc::send(Operator_Convert(), "setStyleMask:", objc::NSUInteger{mask}); }

framework::Ref<NSDictionary> NSWindow::DeviceDescription() const {
    return WrapUnowned<NSDictionary>(objc::send<objc::Id>(Operator_Convert(), "deviceDescription"));
}

#define CORVANE_DEVICE_KEY(name)                                   \
    framework::String NSWindow::name() {                           \
        static const framework::String key = StringConstant(#name); \
        return key;                                                \
    }
CORVANE_DEVICE_KEY(NSDeviceBitsPerSample)
CORVANE_DEVICE_KEY(NSDeviceColorSpaceName)
CORVANE_DEVICE_KEY(NSDeviceIsPrinter)
CORVANE_DEVICE_KEY(NSDeviceIsScreen)
CORVANE_DEVICE_KEY(NSDeviceResolution)
CORVANE_DEVICE_KEY(NSDeviceSize)
#undef CORVANE_DEVICE_KEY

NSRect NSWindow::Frame() const { return objc::send<NSRect>(Operator_Convert(), "frame"); }

void NSWindow::Frame(bool display, bool animate, NSRect frame) {
    objc::send(Operator_Convert(), "setFrame:display:animate:", frame, ToBOOL(display), ToBOOL(animate));
}

void NSWindow::Frame(bool display, NSRect frame) {
    objc::send(Operator_Convert(), "setFrame:display:", frame, ToBOOL(display));
}

void NSWindow::FrameOrigin(NSPoint origin) { objc::send(Operator_Convert(), "setFrameOrigin:", origin); }

void NSWindow::FrameTopLeftPoint(NSPoint point) { objc::send(Operator_Convert(), "setFrameTopLeftPoint:", point); }

NSPoint NSWindow::CascadeTopLeftFromPoint(NSPoint point) {
    return objc::send<NSPoint>(Operator_Convert(), "cascadeTopLeftFromPoint:", point);
}

void NSWindow::Center() { objc::send(Operator_Convert(), "center"); }

NSRect NSWindow::ConstrainFrameRect(NSRect frame, const framework::Ref<NSScreen>& screen) const {
    return objc::send<NSRect>(Operator_Convert(), "constrainFrameRect:toScreen:", frame, NativeOf(screen.get()));
}

NSRect NSWindow::ContentRect(NSRect frame) const {
    return objc::send<NSRect>(Operator_Convert(), "contentRectForFrameRect:", frame);
}

NSRect NSWindow::ContentRect(NSRect frame, uint32_t styleMask) {
    return objc::send<NSRect>(ClassRef(), "contentRectForFrameRect:styleMask:", frame, objc::NSUInteger{styleMask});
}

NSRect NSWindow::FrameRect(NSRect content) const {
    return objc::send<NSRect>(Operator_Convert(), "frameRectForContentRect:", content);
}

NSRect NSWindow::FrameRect(NSRect content, uint32_t styleMask) {
    return objc::send<NSRect>(ClassRef(), "frameRectForContentRect:styleMask:", content, objc::NSUInteger{styleMask});
}

float NSWindow::MinFrameWidth(const framework::String& title, uint32_t styleMask) {
    objc::Owned text = objc::toNSString(title);
    return static_cast<float>(objc::send<objc::CGFloat>(ClassRef(), "minFrameWidthWithTitle:styleMask:", text.get(),
                                                        objc::NSUInteger{styleMask}));
}

double NSWindow::AnimationResizeTime(NSRect frame) const {
    return objc::send<double>(Operator_Convert(), "animationResizeTime:", frame);
}

int32_t NSWindow::ResizeFlags() const {
    return static_cast<int32_t>(objc::send<objc::NSInteger>(Operator_Convert(), "resizeFlags"));
}

NSRect NSWindow::BackingAlignedRect(NSRect rect, uint64_t options) const {
    return objc::send<NSRect>(Operator_Convert(), "backingAlignedRect:options:", rect,
                              static_cast<unsigned long long>(options));
}

NSRect NSWindow::ConvertRectFromBacking(NSRect rect) const {
    return objc::send<NSRect>(Operator_Convert(), "convertRectFromBacking:", rect);
}

NSRect NSWindow::ConvertRectFromScreen(NSRect rect) const {
    return objc::send<NSRect>(Operator_Convert(), "convertRectFromScreen:", rect);
}

NSRect NSWindow::ConvertRectToBacking(NSRect rect) const {
    return objc::send<NSRect>(Operator_Convert(), "convertRectToBacking:", rect);
}

NSRect NSWindow::ConvertRectToScreen(NSRect rect) const {
    return objc::send<NSRect>(Operator_Convert(), "convertRectToScreen:", rect);
}

float NSWindow::ContentBorderThickness(NSRectEdge edge) const {
    return static_cast<float>(objc::send<objc::CGFloat>(Operator_Convert(), "contentBorderThicknessForEdge:",
                                                        static_cast<objc::NSUInteger>(edge)));
}

void NSWindow::ContentBorderThickness(NSRectEdge edge, float thickness) {
    objc::Id window = Operator_Convert();
    objc::send(window, "setBackingType:", kBuffered);
    objc::send(window, "setAutorecalculatesContentBorderThickness:forEdge:", objc::BOOL{0},
               static_cast<objc::NSUInteger>(edge));
    objc::send(window, "setContentBorderThickness:forEdge:", static_cast<objc::CGFloat>(thickness),
               static_cast<objc::NSUInteger>(edge));
}

float NSWindow::ContentBorderBottomThickness() const { return ContentBorderThickness(NSMinYEdge); }

void NSWindow::ContentBorderBottomThickness(float thickness) { ContentBorderThickness(NSMinYEdge, thickness); }

float NSWindow::ContentBorderTopThickness() const { return ContentBorderThickness(NSMaxYEdge); }

void NSWindow::ContentBorderTopThickness(float thickness) { ContentBorderThickness(NSMaxYEdge, thickness); }

bool NSWindow::AutorecalculatesContentBorderThickness(NSRectEdge edge) const {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "autorecalculatesContentBorderThicknessForEdge:",
                                           static_cast<objc::NSUInteger>(edge)));
}

void NSWindow::AutorecalculatesContentBorderThickness(NSRectEdge edge, bool flag) {
    objc::send(Operator_Convert(), "setAutorecalculatesContentBorderThickness:forEdge:", ToBOOL(flag),
               static_cast<objc::NSUInteger>(edge));
}

NSLayoutConstraint::NSLayoutAttribute NSWindow::AnchorAttribute(
    NSLayoutConstraint::NSLayoutConstraintOrientation orientation) const {
    return static_cast<NSLayoutConstraint::NSLayoutAttribute>(objc::send<objc::NSInteger>(
        Operator_Convert(), "anchorAttributeForOrientation:", static_cast<objc::NSInteger>(orientation)));
}

void NSWindow::AnchorAttribute(NSLayoutConstraint::NSLayoutConstraintOrientation orientation,
                               NSLayoutConstraint::NSLayoutAttribute attribute) {
    objc::send(Operator_Convert(), "setAnchorAttribute:forOrientation:", static_cast<objc::NSInteger>(attribute),
               static_cast<objc::NSInteger>(orientation));
}

void NSWindow::LayoutIfNeeded() { objc::send(Operator_Convert(), "layoutIfNeeded"); }

void NSWindow::UpdateConstraintsIfNeeded() { objc::send(Operator_Convert(), "updateConstraintsIfNeeded"); }

void NSWindow::VisualizeConstraints(const framework::Ref<NSArray>& constraints) {
    objc::send(Operator_Convert(), "visualizeConstraints:", NativeOf(constraints.get()));
}

void NSWindow::action(const char* selector) {
    objc::Id window = Operator_Convert();
    objc::send(window, selector, window);
}

void NSWindow::Deminiaturize() { action("deminiaturize:"); }
void NSWindow::MakeKeyAndOrderFront() { action("makeKeyAndOrderFront:"); }
void NSWindow::Miniaturize() { action("miniaturize:"); }
void NSWindow::OrderBack() { action("orderBack:"); }
void NSWindow::OrderFront() { action("orderFront:"); }
void NSWindow::OrderOut() { action("orderOut:"); }
void NSWindow::PerformClose() { action("performClose:"); }
void NSWindow::PerformMiniaturize() { action("performMiniaturize:"); }
void NSWindow::PerformZoom() { action("performZoom:"); }
void NSWindow::Zoom() { action("zoom:"); }
void NSWindow::Print() { action("print:"); }
void NSWindow::ToggleFullScreen() { action("toggleFullScreen:"); }
void NSWindow::ToggleToolbar() { action("toggleToolbarShown:"); }
void NSWindow::RunToolbarCustomizationPalette() { action("runToolbarCustomizationPalette:"); }
void NSWindow::SelectNextKeyView() { action("selectNextKeyView:"); }
void NSWindow::SelectPreviousKeyView() { action("selectPreviousKeyView:"); }

void NSWindow::Close() { objc::send(Operator_Convert(), "close"); }
void NSWindow::MakeKeyWindow() { objc::send(Operator_Convert(), "makeKeyWindow"); }
void NSWindow::MakeMainWindow() { objc::send(Operator_Convert(), "makeMainWindow"); }
void NSWindow::OrderFrontRegardless() { objc::send(Operator_Convert(), "orderFrontRegardless"); }
void NSWindow::RecalculateKeyViewLoop() { objc::send(Operator_Convert(), "recalculateKeyViewLoop"); }
void NSWindow::EnableKeyEquivalentForDefaultButtonCell() {
    objc::send(Operator_Convert(), "enableKeyEquivalentForDefaultButtonCell");
}
void NSWindow::DisableKeyEquivalentForDefaultButtonCell() {
    objc::send(Operator_Convert(), "disableKeyEquivalentForDefaultButtonCell");
}
void NSWindow::InvalidateShadow() { objc::send(Operator_Convert(), "invalidateShadow"); }

void NSWindow::OrderWindow(NSWindowOrderingMode mode, int32_t relativeTo) {
    objc::send(Operator_Convert(), "orderWindow:relativeTo:", static_cast<int>(mode), objc::NSInteger{relativeTo});
}

bool NSWindow::MakeFirstResponder(const framework::Ref<NSResponder>& responder) {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "makeFirstResponder:", NativeOf(responder.get())));
}

void NSWindow::SelectFollowingKeyView(const framework::Ref<NSView>& view) {
    objc::send(Operator_Convert(), "selectKeyViewFollowingView:", NativeOf(view.get()));
}

void NSWindow::SelectPrecedingKeyView(const framework::Ref<NSView>& view) {
    objc::send(Operator_Convert(), "selectKeyViewPrecedingView:", NativeOf(view.get()));
}

framework::Ref<NSText> NSWindow::FieldEditor(bool create, const framework::Ref<NSObject>& object) {
    objc::Id client = RequiredNativeOf(object.get(), "object");
    return WrapUnowned<NSText>(objc::send<objc::Id>(Operator_Convert(), "fieldEditor:forObject:", ToBOOL(create), client));
}

objc::Id NSWindow::StandardWindowButton(NSWindowButton button) const {
    return objc::send<objc::Id>(Operator_Convert(), "standardWindowButton:", objc::NSUInteger{button});
}

objc::Id NSWindow::StandardWindowButton(NSWindowButton button, uint32_t styleMask) {
    return objc::send<objc::Id>(ClassRef(), "standardWindowButton:forStyleMask:", objc::NSUInteger{button},
                                objc::NSUInteger{styleMask});
}

}  // namespace Cocoa
