#pragma once
#include <cstdint>
#include <vector>

#include "platform/framework/FolderItem.h"

#include "platform/framework/gui/Window.h"
#include "wrappers/cocoa/windows/NSLayoutConstraint.h"
#include "wrappers/cocoa/windows/NSResponder.h"
#include "wrappers/core/NSGeometry.h"

namespace CocoaToolbar {
class NSToolbar;
}  // namespace CocoaToolbar

namespace Cocoa {

class NSButtonCell;
class NSColor;
class NSColorspace;
class NSData;
class NSDictionary;
class NSDockTile;
class NSDrawer;
class NSEvent;
class NSGraphicsContext;
class NSImage;
class NSPasteboard;
class NSScreen;
class NSText;
class NSURL;
class NSView;
class NSWindowController;
class NSArray;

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
    // GNUstep's levels, which differ from the original platform's.
    enum NSWindowLevel : int32_t {
        NSNormalWindowLevel = 0,
        NSFloatingWindowLevel = 2,
        NSSubmenuWindowLevel = 3,
        NSTornOffMenuWindowLevel = 3,
        NSMainMenuWindowLevel = 20,
        NSStatusWindowLevel = 21,
        NSModalPanelWindowLevel = 100,
        NSPopUpMenuWindowLevel = 101,
        NSScreenSaverWindowLevel = 1000,
    };
    enum NSWindowTitleVisibility : int32_t { NSWindowTitleVisible = 0, NSWindowTitleHidden = 1 };
    enum NSWindowAnimationBehavior : int32_t {
        NSWindowAnimationBehaviorDefault = 0,
        NSWindowAnimationBehaviorNone = 2,
        NSWindowAnimationBehaviorDocumentWindow = 3,
        NSWindowAnimationBehaviorUtilityWindow = 4,
        NSWindowAnimationBehaviorAlertPanel = 5,
    };
    enum NSWindowBackingLocation : uint32_t {
        NSWindowBackingLocationDefault = 0,
        NSWindowBackingLocationVideoMemory = 1,
        NSWindowBackingLocationMainMemory = 2,
    };
    enum NSSelectionDirection : uint32_t {
        NSDirectSelection = 0,
        NSSelectingNext = 1,
        NSSelectingPrevious = 2,
    };
    enum NSWindowSharingType : uint32_t {
        NSWindowSharingNone = 0,
        NSWindowSharingReadOnly = 1,
        NSWindowSharingReadWrite = 2,
    };
    enum NSWindowNumberListOptions : uint32_t {
        NSWindowNumberListAllApplications = 1 << 0,
        NSWindowNumberListAllSpaces = 1 << 4,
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

    // Related objects: a new wrapper of the declared class for each read, nil where the window has none.
    framework::Ref<NSWindow> AttachedSheet() const;
    framework::Ref<NSColor> BackgroundColor() const;
    void BackgroundColor(const framework::Ref<NSColor>& color);  // nil accepted, as by every setter here
    framework::Ref<NSColorspace> ColorSpace() const;
    void ColorSpace(const framework::Ref<NSColorspace>& space);
    framework::Ref<NSView> ContentView() const;
    void ContentView(const framework::Ref<NSView>& view);
    framework::Ref<NSEvent> CurrentEvent() const;
    framework::Ref<NSButtonCell> DefaultButtonCell() const;
    void DefaultButtonCell(const framework::Ref<NSButtonCell>& cell);
    framework::Ref<NSDictionary> DeviceDescription() const;
    framework::Ref<NSDockTile> DockTile() const;
    framework::Ref<NSResponder> FirstResponder() const;  // a plain responder, whatever the native class
    framework::Ref<NSGraphicsContext> GraphicsContext() const;
    framework::Ref<NSView> InitialFirstResponder() const;
    void InitialFirstResponder(const framework::Ref<NSView>& view);
    framework::Ref<NSImage> MiniwindowImage() const;
    void MiniwindowImage(const framework::Ref<NSImage>& image);
    framework::Ref<NSWindow> ParentWindow() const;
    void ParentWindow(const framework::Ref<NSWindow>& window);
    // Never nil: a wrapper around nil when the window has no controller.
    framework::Ref<NSWindowController> WindowController() const;
    void WindowController(const framework::Ref<NSWindowController>& controller);  // NilObjectException for nil
    framework::Ref<NSScreen> WindowDeepestScreen() const;
    framework::Ref<NSScreen> WindowScreen() const;
    // A plain wrapper: the delegate and handlers stay with the toolbar wrapper that built the toolbar.
    framework::Ref<CocoaToolbar::NSToolbar> WindowToolbar() const;
    void WindowToolbar(const framework::Ref<CocoaToolbar::NSToolbar>& toolbar);

    // Behaviour and state flags: each read asks the window, each write goes to it.
    bool AcceptsMouseMovedEvents() const;
    void AcceptsMouseMovedEvents(bool value);
    bool AllowsConcurrentViewDrawing() const;
    void AllowsConcurrentViewDrawing(bool value);
    bool AllowsToolTipsWhenApplicationIsInactive() const;
    void AllowsToolTipsWhenApplicationIsInactive(bool value);
    bool Autodisplay() const;
    void Autodisplay(bool value);
    bool AutorecalculatesKeyViewLoop() const;
    void AutorecalculatesKeyViewLoop(bool value);
    bool CanBecomeVisibleWithoutLogin() const;
    void CanBecomeVisibleWithoutLogin(bool value);
    bool CanHide() const;
    void CanHide(bool value);
    bool DisplaysWhenScreenProfileChanges() const;
    void DisplaysWhenScreenProfileChanges(bool value);
    bool DocumentEdited() const;
    void DocumentEdited(bool value);
    bool DynamicDepthLimit() const;
    void DynamicDepthLimit(bool value);
    bool HasShadow() const;
    void HasShadow(bool value);
    bool HidesOnDeactivate() const;
    void HidesOnDeactivate(bool value);
    bool IgnoresMouseEvents() const;
    void IgnoresMouseEvents(bool value);
    bool IsDocumentEdited() const;
    void IsDocumentEdited(bool value);
    bool IsExcludedFromWindowsMenu() const;
    void IsExcludedFromWindowsMenu(bool value);
    bool IsMovable() const;
    void IsMovable(bool value);
    bool IsOpaque() const;
    void IsOpaque(bool value);
    bool IsReleasedWhenClosed() const;
    void IsReleasedWhenClosed(bool value);
    bool IsRestorable() const;
    void IsRestorable(bool value);
    bool MovableByBackground() const;
    void MovableByBackground(bool value);
    bool OneShot() const;
    void OneShot(bool value);
    bool PreservesContentDuringLiveResize() const;
    void PreservesContentDuringLiveResize(bool value);
    bool PreventsAppTerminationWhenModal() const;
    void PreventsAppTerminationWhenModal(bool value);
    bool ShowsResizeIndicator() const;
    void ShowsResizeIndicator(bool value);
    bool ShowsToolbarButton() const;
    void ShowsToolbarButton(bool value);
    bool ViewsNeedDisplay() const;
    void ViewsNeedDisplay(bool value);
    bool WorksWhenModal() const;
    void WorksWhenModal(bool value);
    bool AreCursorRectsEnabled() const;
    bool CanBecomeKeyWindow() const;
    bool CanBecomeMainWindow() const;
    bool CanStoreColor() const;
    bool InLiveResize() const;
    bool IsFlushWindowDisabled() const;
    bool IsKeyWindow() const;
    bool IsMainWindow() const;
    bool IsMiniaturized() const;
    bool IsOnActiveSpace() const;
    bool IsSheet() const;
    bool IsVisible() const;
    bool IsZoomed() const;

    // Collection behaviour, style and full screen. The gated members answer false or 0 and do nothing
    // below their system version, before looking at the wrapper.
    int32_t CollectionBehavior() const;
    void CollectionBehavior(int32_t behavior);
    uint32_t StyleMask() const;
    void StyleMask(uint32_t mask);
    bool TitlebarAppearsTransparent() const;
    void TitlebarAppearsTransparent(bool transparent);
    NSWindowTitleVisibility WindowTitleVisibility() const;
    void WindowTitleVisibility(NSWindowTitleVisibility visibility);
    // One bit each of the collection behaviour or the style mask; a write reads the word, changes the
    // bit and writes the word back.
    bool CanJoinAllSpaces() const;
    void CanJoinAllSpaces(bool value);
    bool MoveToActiveSpace() const;
    void MoveToActiveSpace(bool value);
    bool Managed() const;
    void Managed(bool value);
    bool Transient() const;
    void Transient(bool value);
    bool Stationary() const;
    void Stationary(bool value);
    bool ParticipatesInCycle() const;
    void ParticipatesInCycle(bool value);
    bool IgnoresCycle() const;
    void IgnoresCycle(bool value);
    bool FullscreenAllowed() const;
    void FullscreenAllowed(bool value);
    bool FullscreenAllowedAuxiliary() const;
    void FullscreenAllowedAuxiliary(bool value);
    bool FullSizeContentView() const;
    void FullSizeContentView(bool value);
    bool IsFullscreen() const;

    // Sizes, levels and numbers.
    NSSize AspectRatio() const;
    void AspectRatio(NSSize ratio);
    NSSize ContentAspectRatio() const;
    void ContentAspectRatio(NSSize ratio);
    NSSize ContentMaxSize() const;
    void ContentMaxSize(NSSize size);
    NSSize ContentMinSize() const;
    void ContentMinSize(NSSize size);
    NSSize ContentResizeIncrements() const;
    void ContentResizeIncrements(NSSize increments);
    void ContentSize(NSSize size);  // write-only
    NSSize MaxSize() const;
    void MaxSize(NSSize size);
    NSSize MinSize() const;
    void MinSize(NSSize size);
    NSSize ResizeIncrements() const;
    void ResizeIncrements(NSSize increments);
    NSPoint MouseLocation() const;  // in the window's coordinates, outside the event stream
    float AlphaValue() const;
    void AlphaValue(float value);
    float BackingScaleFactor() const;  // 1.0 where the window does not answer it
    int32_t DepthLimit() const;
    void DepthLimit(int32_t limit);
    int32_t GState() const;
    int32_t WindowNumber() const;
    // 0, sending nothing, once the process has found that windows do not answer it.
    NSWindowAnimationBehavior AnimationBehavior() const;
    void AnimationBehavior(NSWindowAnimationBehavior behavior);
    NSWindowBackingLocation BackingLocation() const;
    NSWindowBackingLocation PreferredBackingLocation() const;
    void PreferredBackingLocation(NSWindowBackingLocation location);
    NSBackingStoreType BackingType() const;
    void BackingType(NSBackingStoreType type);
    NSSelectionDirection KeyViewSelectionDirection() const;
    NSWindowSharingType SharingType() const;
    void SharingType(NSWindowSharingType type);
    NSWindowLevel WindowLevel() const;
    void WindowLevel(NSWindowLevel level);

    // Titles, autosave name and represented file.
    framework::String Title() const;
    void Title(const framework::String& title);
    framework::String MiniwindowTitle() const;
    void MiniwindowTitle(const framework::String& title);
    framework::String FrameAutosaveName() const;
    void FrameAutosaveName(const framework::String& name);  // a refused name raises nothing
    framework::String FrameString() const;                   // the frame as saved text
    void FrameString(const framework::String& frame);
    framework::String RepresentedFilename() const;           // "" for none
    void RepresentedFilename(const framework::String& path);  // the title shows the file
    framework::Ref<framework::FolderItem> RepresentedFile() const;  // nil for none
    void RepresentedFile(const framework::Ref<framework::FolderItem>& file);  // the title stays; nil clears
    framework::Ref<NSURL> RepresentedURL() const;
    void RepresentedURL(const framework::Ref<NSURL>& url);  // nil, or a wrapper around nil, clears it
    objc::ClassRef RestorationClass() const;
    void RestorationClass(objc::ClassRef cls);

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

    // Display, flushing, cached images and cursor rectangles.
    virtual void Display();
    virtual void DisplayIfNeeded();
    virtual void Update();
    virtual void FlushWindow();
    virtual void FlushWindowIfNeeded();
    virtual void EnableFlushWindow();
    virtual void DisableFlushWindow();
    virtual void DisableScreenUpdatesUntilFlush();
    virtual void UseOptimizedDrawing(bool flag);
    virtual void CacheImageInRect(NSRect rect);
    virtual void DiscardCachedImage();
    virtual void RestoreCachedImage();
    virtual void EnableCursorRects();
    virtual void DisableCursorRects();
    virtual void ResetCursorRects();
    // Nothing is sent for a nil view, nor for a wrapper around nil: GNUstep has no answer for either.
    virtual void InvalidateCursorRects(const framework::Ref<NSView>& view);
    virtual void EnableSnapshotRestoration();
    virtual void DisableSnapshotRestoration();
    static int32_t DefaultDepthLimit();
    // The part of the window as EPS or PDF; nil when there is none.
    virtual framework::Ref<NSData> DataWithEPS(NSRect rect);
    virtual framework::Ref<NSData> DataWithPDF(NSRect rect);

    // Child windows and drawers, in the window's order; an empty list where there are none.
    virtual void AddChildWindow(const framework::Ref<NSWindow>& child, NSWindowOrderingMode place);
    virtual void RemoveChildWindow(const framework::Ref<NSWindow>& child);
    virtual std::vector<framework::Ref<NSWindow>> ChildWindows();
    virtual std::vector<framework::Ref<NSDrawer>> Drawers();

    // Dragging. A drag runs until the mouse button goes up.
    virtual void DragImage(const framework::Ref<NSImage>& image, NSPoint at, NSSize offset,
                           const framework::Ref<NSEvent>& event, const framework::Ref<NSPasteboard>& pasteboard,
                           const framework::Ref<NSObject>& source, bool slideBack);
    virtual void RegisterForDraggedTypes(const std::vector<framework::String>& types);
    virtual void UnregisterDraggedTypes();

    // The frame saved and restored under a name.
    virtual void SaveFrame(const framework::String& name);
    virtual bool SetFrame(const framework::String& name);  // false where nothing was saved under the name
    virtual bool SetFrame(const framework::String& name, bool force);
    static void RemoveFrame(const framework::String& name);
    // The title shows the file's path; nothing is sent for nil.
    virtual void SetTitleWithRepresentedFile(const framework::Ref<framework::FolderItem>& file);

    // The application's windows on screen by number, front to back.
    static int32_t WindowNumberAtPoint(NSPoint point, int32_t belowWindowNumber);
    static std::vector<int32_t> WindowNumbers(uint32_t options);

    framework::String ClassName() const override { return "Cocoa.NSWindow"; }

private:
    static objc::ClassRef ClassRef();
    void keepWhenClosed();
    void action(const char* selector);
    void send(const char* selector);
    bool flag(const char* selector) const;
    void setFlag(const char* selector, bool value);
    bool behaviourBit(uint32_t bit) const;
    void behaviourBit(uint32_t bit, bool value);
    bool styleBit(uint32_t bit) const;
    void styleBit(uint32_t bit, bool value);
    NSSize size(const char* selector) const;
    void setSize(const char* selector, NSSize size);
    framework::String text(const char* selector) const;
    void setText(const char* selector, const framework::String& text);
    template <typename Wrapper>
    framework::Ref<Wrapper> object(const char* selector) const;
    void setObject(const char* selector, const NSObject* value);
    framework::Ref<NSData> drawn(const char* selector, NSRect rect);
};

}  // namespace Cocoa
