#pragma once
#include <cstdint>

#include "platform/objc/Runtime.h"
#include "wrappers/cocoa/windows/NSResponder.h"
#include "wrappers/core/NSGeometry.h"
#include "wrappers/core/NSRange.h"

namespace Cocoa {

class NSArray;
class NSAttributedString;
class NSBitmapImageRep;
class NSData;
class NSDictionary;
class NSEvent;
class NSImage;
class NSMenu;
class NSPasteboard;
class NSMenuItem;
class NSScreen;
class NSString;
class NSWindow;

// A native view: every member asks the native view or sends to it, so what others change is seen at
// the next read. Object getters answer a new wrapper of the declared class, around nil when the
// native answer is nil.
class NSView : public NSResponder {
public:
    // GNUstep's values, as the window's ordering modes carry them.
    enum NSWindowOrderingMode : int32_t { NSWindowAbove = 0, NSWindowBelow = 1, NSWindowOut = 2 };
    enum NSFocusRingType : int32_t { NSFocusRingTypeDefault = 0, NSFocusRingTypeNone = 1, NSFocusRingTypeExterior = 2 };
    // The platform's subview comparator: two views and the context, answering -1, 0 or 1.
    using Comparator = objc::NSInteger (*)(objc::Id first, objc::Id second, void* context);

    using NSResponder::NSResponder;
    NSView() = default;
    explicit NSView(NSRect frame);
    NSView(int32_t x, int32_t y, int32_t width, int32_t height);

    static objc::ClassRef ClassRef();

    // Hierarchy.
    virtual void AddSubview(const framework::Ref<NSView>& view);
    virtual void AddSubviewPositionedRelativeTo(const framework::Ref<NSView>& view, NSWindowOrderingMode place,
                                                const framework::Ref<NSView>& relativeView);
    virtual void ReplaceSubviewWith(const framework::Ref<NSView>& oldView, const framework::Ref<NSView>& newView);
    virtual void RemoveFromSuperview();
    virtual void RemoveFromSuperviewWithoutNeedingDisplay();
    virtual void SortSubviewsUsingFunction(Comparator comparator, void* context);
    virtual framework::Ref<NSView> AncestorSharedWithView(const framework::Ref<NSView>& view) const;
    virtual bool IsDescendantOf(const framework::Ref<NSView>& view) const;
    virtual objc::Id WithTag(int32_t tag) const;  // bare, not retained; nil when no view has the tag
    virtual void DidAddSubview(const framework::Ref<NSView>& view);
    virtual void WillRemoveSubview(const framework::Ref<NSView>& view);
    virtual void WillMoveToSuperView(const framework::Ref<NSView>& view);
    virtual void WillMoveToWindow(const framework::Ref<NSWindow>& window);  // nil accepted
    virtual void DidMoveToSuperview();
    virtual void DidMoveToWindow();

    framework::Ref<NSArray> Subviews() const;
    void Subviews(const framework::Ref<NSArray>& views);
    framework::Ref<NSView> Superview() const;
    framework::Ref<NSWindow> Window() const;
    framework::Ref<NSView> OpaqueAncestor() const;
    framework::Ref<NSMenuItem> EnclosingMenuItem() const;
    objc::Id EnclosingScrollView() const;  // bare, not retained
    int32_t Tag() const;

    // Geometry and autoresizing.
    virtual void FrameOrigin(NSPoint origin);
    virtual void FrameSize(NSSize size);
    virtual void BoundsOrigin(NSPoint origin);
    virtual void BoundsSize(NSSize size);
    virtual void BoundsRotation(objc::CGFloat angle);
    virtual void RotateByAngle(objc::CGFloat angle);
    virtual void ScaleUnitSquareToSize(NSSize size);
    virtual void TranslateOriginToPoint(NSPoint point);
    virtual void ResizeSubviewsWithOldSize(NSSize oldSize);
    virtual void ResizeWithOldSuperviewSize(NSSize oldSize);
    virtual NSRect BackingAlignedRect(NSRect rect, int32_t options) const;
    virtual NSPoint ConvertPointFromBacking(NSPoint point) const;
    virtual void DidChangeBackingProperties();

    NSRect Frame() const;
    void Frame(NSRect frame);
    NSRect Bounds() const;
    void Bounds(NSRect bounds);
    NSRect VisibleRect() const;
    objc::CGFloat FrameRotation() const;
    void FrameRotation(objc::CGFloat angle);
    objc::CGFloat BoundsRotation() const;
    bool IsFlipped() const;
    bool IsRotatedFromBase() const;
    bool IsRotatedOrScaledFromBase() const;
    bool AutoresizesSubviews() const;
    void AutoresizesSubviews(bool flag);
    int32_t AutoresizingMask() const;
    void AutoresizingMask(int32_t mask);
    bool PostsFrameChangedNotifications() const;
    void PostsFrameChangedNotifications(bool flag);
    bool PostsBoundsChangedNotifications() const;
    void PostsBoundsChangedNotifications(bool flag);

    // Display and drawing. A graphics context is the native one, passed unchanged, nil included.
    virtual void Display();
    virtual void displayIfNeeded();
    virtual void DisplayIfNeededIgnoringOpacity();
    virtual void DisplayIfNeededInRect(NSRect rect);
    virtual void DisplayIfNeededInRectIgnoringOpacity(NSRect rect);
    virtual void DisplayRect(NSRect rect);
    virtual void DisplayRectIgnoringOpacity(NSRect rect);
    virtual void DisplayRectIgnoringOpacityInContext(NSRect rect, objc::Id context);
    virtual void NeedsDisplayInRect(NSRect rect);
    virtual void TranslateRectsNeedingDisplayInRectBy(NSRect clip, NSSize offset);
    virtual bool NeedsToDrawRect(NSRect rect) const;
    virtual void WillDraw();
    virtual void DrawRect(NSRect rect);
    virtual void LockFocus();
    virtual bool LockFocusIfCanDraw();
    virtual bool LockFocusIfCanDrawInContext(objc::Id context);
    virtual void UnlockFocus();
    static framework::Ref<NSView> FocusView();  // a wrapper around nil while no view has the focus
    virtual framework::Ref<NSBitmapImageRep> BitmapImageRepForCachingDisplayInRect(NSRect rect) const;
    // A bitmap wrapper around nil sends nothing: GNUstep would draw into nil and crash.
    virtual void CacheDisplayInRectToBitmapImageRep(NSRect rect, const framework::Ref<NSBitmapImageRep>& bitmap);
    // The view writes up to four rectangles and their number.
    virtual void GetRectsExposedDuringLiveResizeCount(NSRect (&rects)[4], int32_t& count) const;
    virtual NSRect RectPreservedDuringLiveResize() const;
    virtual void DidHide();
    virtual void DidUnhide();

    // Scrolling, full screen, the focus ring and the key-view loop.
    virtual NSRect AdjustScroll(NSRect proposed) const;
    virtual bool Autoscroll(const framework::Ref<NSEvent>& event);
    virtual void ScrollPoint(NSPoint point);
    virtual void ScrollRectBy(NSRect rect, NSPoint offset);  // the offset goes as the native size
    virtual bool ScrollRectToVisible(NSRect rect);
    virtual bool EnterFullScreenModeWithOptions(const framework::Ref<NSScreen>& screen,
                                                const framework::Ref<NSDictionary>& options);  // options may be nil
    virtual NSFocusRingType DefaultFocusRingType() const;  // the class's, the same for every view
    virtual void DrawFocusRingMask();
    virtual NSRect FocusRingMaskBounds() const;
    virtual void NoteFocusRingMaskChanged();
    virtual void setKeyboardFocusRingNeedsDisplayInRect(NSRect rect);
    virtual bool NeedsPanelToBecomeKey() const;
    virtual framework::Ref<NSView> NextValidKeyView() const;
    virtual framework::Ref<NSView> PreviousValidKeyView() const;

    bool IsInFullScreenMode() const;
    NSFocusRingType FocusRingType() const;
    void FocusRingType(NSFocusRingType type);
    bool CanBecomeKeyView() const;
    framework::Ref<NSView> NextKeyView() const;
    void NextKeyView(const framework::Ref<NSView>& view);
    framework::Ref<NSView> PreviousKeyView() const;

    // Printing and pagination. The page range and the new edges are the view's to change: what it
    // writes comes back through the reference.
    virtual void AdjustPageHeightNewTopBottomLimit(objc::CGFloat& newBottom, objc::CGFloat top, objc::CGFloat bottom,
                                                   objc::CGFloat limit);
    virtual void AdjustPageWidthNewLeftRightLimit(objc::CGFloat& newRight, objc::CGFloat left, objc::CGFloat right,
                                                  objc::CGFloat limit);
    virtual void BeginDocument();
    virtual void BeginPageInRectAtPlacement(NSRect rect, NSPoint placement);
    virtual framework::Ref<NSData> DataWithEPSInsideRect(NSRect rect) const;  // nil when the view gives none
    virtual framework::Ref<NSData> DataWithPDFInsideRect(NSRect rect) const;  // nil when the view gives none
    virtual void DrawPageBorderWithSize(NSSize size);
    virtual void DrawSheetBorderWithSize(NSSize size);
    virtual void EndDocument();
    virtual void EndPage();
    virtual objc::CGFloat HeightAdjustLimit() const;
    virtual bool KnowsPageRange(NSRange& range);
    virtual NSPoint LocationOfPrintRect(NSRect rect) const;
    virtual framework::Ref<NSAttributedString> PageFooter() const;
    virtual framework::Ref<NSAttributedString> PageHeader() const;
    virtual void Print(objc::Id sender);  // modal: it runs the view's print operation
    virtual framework::Ref<NSString> PrintJobTitle() const;
    virtual NSRect RectForPage(int32_t page) const;
    virtual objc::CGFloat WidthAdjustLimit() const;
    virtual void WriteEPSInsideRectToPasteboard(NSRect rect, const framework::Ref<NSPasteboard>& pasteboard);
    virtual void WritePDFInsideRectToPasteboard(NSRect rect, const framework::Ref<NSPasteboard>& pasteboard);

    // Tool tips and tracking rectangles: the tags are the view's own, handed on unchanged. Owners,
    // user data and drag sources are native pointers, passed unchanged and not retained.
    virtual int32_t AddToolTipRectOwnerUserData(NSRect rect, objc::Id owner, void* userData);
    virtual void RemoveToolTip(int32_t tag);
    virtual void RemoveAllToolTips();
    virtual int32_t AddTrackingRect(NSRect rect, objc::Id owner, void* userData, bool assumeInside);
    virtual void RemoveTrackingRect(int32_t tag);
    framework::Ref<NSString> Tooltip() const;  // a copy of the text; empty when the view has none
    void Tooltip(const framework::Ref<NSString>& tip);

    // Drag and drop, menus and window ordering.
    virtual bool DragFile(const framework::Ref<NSString>& path, NSRect rect, bool slideBack,
                          const framework::Ref<NSEvent>& event);
    virtual void DragImage(const framework::Ref<NSImage>& image, NSPoint location, NSSize offset,
                           const framework::Ref<NSEvent>& event, const framework::Ref<NSPasteboard>& pasteboard,
                           objc::Id source, bool slideBack);
    virtual bool DragPromisedFilesOfTypes(const framework::Ref<NSArray>& types, NSRect rect, objc::Id source,
                                          bool slideBack, const framework::Ref<NSEvent>& event);
    virtual void RegisterForDraggedTypes(const framework::Ref<NSArray>& types);
    virtual framework::Ref<NSArray> RegisteredDraggedTypes() const;
    virtual void UnregisterDraggedTypes();
    virtual framework::Ref<NSMenu> MenuForEvent(const framework::Ref<NSEvent>& event) const;
    virtual framework::Ref<NSMenu> DefaultMenu() const;  // the view's class's
    virtual bool ShouldDelayWindowOrderingForEvent(const framework::Ref<NSEvent>& event) const;

    bool NeedsDisplay() const;
    void NeedsDisplay(bool flag);
    bool CanDraw() const;
    bool WantsDefaultClipping() const;
    bool ShouldDrawColor() const;
    bool IsOpague() const;
    bool InLiveResize() const;
    bool PreservesContentDuringLiveResize() const;
    bool Hidden() const;
    void Hidden(bool flag);
    bool HiddenOrHasHiddenAncestor() const;
    // Layer backing and concurrent drawing: kept per view, as GNUstep draws neither way.
    bool WantsLayer() const;
    void WantsLayer(bool flag);
    bool CanDrawConcurrently() const;
    void CanDrawConcurrently(bool flag);

    framework::String ClassName() const override { return "Cocoa.NSView"; }

private:
    template <typename Wrapper>
    framework::Ref<Wrapper> wrapAnswer(const char* selector) const;
    void sendView(const char* selector, const framework::Ref<NSView>& view);
    bool flag(const char* selector) const;
    void send(const char* selector);
    void sendRect(const char* selector, NSRect rect);
};

}  // namespace Cocoa
