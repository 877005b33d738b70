#pragma once
#include <cstdint>

#include "platform/framework/gui/Window.h"
#include "wrappers/cocoa/windows/NSLayoutConstraint.h"
#include "wrappers/cocoa/windows/NSResponder.h"
#include "wrappers/core/NSGeometry.h"

namespace Cocoa {

class NSArray;
class NSColor;
class NSDictionary;
class NSScreen;
class NSText;
class NSView;

// A native window, and the bridge between a framework Window and its native window.
class NSWindow : public NSResponder {
public:
    // The platform's values: GNUstep's ordering modes differ from the original platform's.
    enum NSWindowOrderingMode : int32_t { NSWindowAbove = 0, NSWindowBelow = 1, NSWindowOut = 2 };
    enum NSBackingStoreType : uint32_t {
        NSBackingStoreRetained = 0,
        NSBackingStoreNonretained = 1,
        NSBackingStoreBuffered = 2,
    };
    enum NSWindowButton : uint32_t {
        NSWindowCloseButton = 0,
        NSWindowMiniaturizeButton = 1,
        NSWindowZoomButton = 2,
        NSWindowToolbarButton = 3,
        NSWindowDocumentIconButton = 4,
    };

    using NSResponder::NSResponder;
    using NSResponder::Operator_Convert;
    NSWindow() = default;
    // A new window of its own, held by this wrapper only: closing it does not release it.
    NSWindow(NSRect contentRect, uint32_t styleMask, NSBackingStoreType backing, bool defer);
    NSWindow(NSRect contentRect, uint32_t styleMask, NSBackingStoreType backing, bool defer,
             const framework::Ref<NSScreen>& screen);
    // The native window of a framework window, retained; NilObjectException for nil.
    explicit NSWindow(const framework::Ref<framework::gui::Window>& window);

    // A new wrapper of the framework window's native window; the receiver is left as it is.
    virtual framework::Ref<NSWindow> Operator_Convert(const framework::Ref<framework::gui::Window>& window) const;
    // The open framework window that owns this native window; nil when none does.
    virtual framework::Ref<framework::gui::Window> Operator_ConvertWindow() const;

    // The heads-up-display panel style, with the framework window's close button and resizing.
    // NilObjectException when no open framework window owns this window.
    virtual void MakeHUDWindow();
    // A translucent background of that alpha behind opaque content; NilObjectException without a
    // background colour.
    virtual void Transparency(double alpha);

    // Properties.
    void AlphaValue(float value);
    framework::Ref<NSColor> BackgroundColor() const;  // nil when there is none
    void BackgroundColor(const framework::Ref<NSColor>& color);
    void IsOpaque(bool opaque);
    void StyleMask(uint32_t mask);
    framework::Ref<NSDictionary> DeviceDescription() const;

    // The keys of a window's device description.
    static framework::String NSDeviceBitsPerSample();
    static framework::String NSDeviceColorSpaceName();
    static framework::String NSDeviceIsPrinter();
    static framework::String NSDeviceIsScreen();
    static framework::String NSDeviceResolution();
    static framework::String NSDeviceSize();

    // Geometry and coordinate conversion.
    virtual NSRect Frame() const;
    virtual void Frame(bool display, bool animate, NSRect frame);
    virtual void Frame(bool display, NSRect frame);
    virtual void FrameOrigin(NSPoint origin);
    virtual void FrameTopLeftPoint(NSPoint point);
    virtual NSPoint CascadeTopLeftFromPoint(NSPoint point);
    virtual void Center();
    virtual NSRect ConstrainFrameRect(NSRect frame, const framework::Ref<NSScreen>& screen) const;
    virtual NSRect ContentRect(NSRect frame) const;
    static NSRect ContentRect(NSRect frame, uint32_t styleMask);
    virtual NSRect FrameRect(NSRect content) const;
    static NSRect FrameRect(NSRect content, uint32_t styleMask);
    static float MinFrameWidth(const framework::String& title, uint32_t styleMask);
    virtual double AnimationResizeTime(NSRect frame) const;
    virtual int32_t ResizeFlags() const;
    virtual NSRect BackingAlignedRect(NSRect rect, uint64_t options) const;
    virtual NSRect ConvertRectFromBacking(NSRect rect) const;
    virtual NSRect ConvertRectFromScreen(NSRect rect) const;
    virtual NSRect ConvertRectToBacking(NSRect rect) const;
    virtual NSRect ConvertRectToScreen(NSRect rect) const;

    // The content border along an edge.
    virtual float ContentBorderThickness(NSRectEdge edge) const;
    // Buffers the window and stops the edge's automatic recomputation before setting the thickness.
    virtual void ContentBorderThickness(NSRectEdge edge, float thickness);
    virtual float ContentBorderBottomThickness() const;
    virtual void ContentBorderBottomThickness(float thickness);
    virtual float ContentBorderTopThickness() const;
    virtual void ContentBorderTopThickness(float thickness);
    virtual bool AutorecalculatesContentBorderThickness(NSRectEdge edge) const;
    virtual void AutorecalculatesContentBorderThickness(NSRectEdge edge, bool flag);

    // Layout.
    virtual NSLayoutConstraint::NSLayoutAttribute AnchorAttribute(
        NSLayoutConstraint::NSLayoutConstraintOrientation orientation) const;
    virtual void AnchorAttribute(NSLayoutConstraint::NSLayoutConstraintOrientation orientation,
                                 NSLayoutConstraint::NSLayoutAttribute attribute);
    virtual void LayoutIfNeeded();
    virtual void UpdateConstraintsIfNeeded();
    virtual void VisualizeConstraints(const framework::Ref<NSArray>& constraints);

    // Window actions: each sends the window itself as the sender.
    virtual void Deminiaturize();
    virtual void MakeKeyAndOrderFront();
    virtual void Miniaturize();
    virtual void OrderBack();
    virtual void OrderFront();
    virtual void OrderOut();
    virtual void PerformClose();
    virtual void PerformMiniaturize();
    virtual void PerformZoom();
    virtual void Zoom();
    virtual void Print();  // modal: it waits for the print panel
    virtual void ToggleFullScreen();
    virtual void ToggleToolbar();
    virtual void RunToolbarCustomizationPalette();
    virtual void SelectNextKeyView();
    virtual void SelectPreviousKeyView();

    virtual void Close();
    virtual void MakeKeyWindow();
    virtual void MakeMainWindow();
    virtual void OrderFrontRegardless();
    virtual void RecalculateKeyViewLoop();
    virtual void EnableKeyEquivalentForDefaultButtonCell();
    virtual void DisableKeyEquivalentForDefaultButtonCell();
    virtual void InvalidateShadow();

    virtual void OrderWindow(NSWindowOrderingMode mode, int32_t relativeTo);
    virtual bool MakeFirstResponder(const framework::Ref<NSResponder>& responder);
    virtual void SelectFollowingKeyView(const framework::Ref<NSView>& view);
    virtual void SelectPrecedingKeyView(const framework::Ref<NSView>& view);
    // The window's field editor for the object; NilObjectException for a nil object, before any send.
    virtual framework::Ref<NSText> FieldEditor(bool create, const framework::Ref<NSObject>& object);
    // The title-bar button, bare and not retained.
    virtual objc::Id StandardWindowButton(NSWindowButton button) const;
    static objc::Id StandardWindowButton(NSWindowButton button, uint32_t styleMask);

    framework::String ClassName() const override { return "Cocoa.NSWindow"; }

private:
    static objc::ClassRef ClassRef();
    void keepWhenClosed();
    void action(const char* selector);
};

}  // namespace Cocoa
