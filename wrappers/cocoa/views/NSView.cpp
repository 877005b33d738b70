/*
 * Turns calls on a view into messages to the native object that Operator_Convert yields. On the
 * way out wrappers are unwrapped to native ids, integers widened to the platform's types and
 * booleans mapped to BOOL; answers take the reverse path, objects coming back in wrappers or as
 * plain ids. A few private helpers carry the common message shapes, and the other methods spell
 * out their send. No view state is kept here, so a getter asks the native view again at each call.
 * Focus locking and page printing depend on the caller keeping the platform's order of calls.
 */
#include "wrappers/cocoa/views/NSView.h"

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/graphics/NSBitmapImageRep.h"
#include "wrappers/cocoa/graphics/NSImage.h"
#include "wrappers/cocoa/menus/NSMenu.h"
#include "wrappers/cocoa/services/NSPasteboard.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/cocoa/text/NSAttributedString.h"
#include "wrappers/cocoa/menus/NSMenuItem.h"
#include "wrappers/cocoa/windows/NSEvent.h"
#include "wrappers/cocoa/windows/NSScreen.h"
#include "wrappers/cocoa/windows/NSWindow.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
// The constant exists for its initializer: registration runs during static initialization, and
// nothing else here reads the result.
const bool registered = RegisterWrapper<NSView>("NSView");
}  // namespace

NSView::NSView(NSRect frame) { NSObject::Constructor(InitializeWith(Allocate("NSView"), "initWithFrame:", frame), true); }

// Each integer converts exactly into the platform's CGFloat.
NSView::NSView(int32_t x, int32_t y, int32_t width, int32_t height)
    : NSView(NSRect{{static_cast<objc::CGFloat>(x), static_cast<objc::CGFloat>(y)},
                    {static_cast<objc::CGFloat>(width), static_cast<objc::CGFloat>(height)}}) {}

// The class is looked up at the first call and kept for the life of the process. Only messages to
// the class itself, such as focusView, go through it.
objc::ClassRef NSView::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSView");
    return cls;
}

// The wrapper is made whatever the answer, so a nil answer comes back as a wrapper around nil.
template <typename Wrapper>
framework::Ref<Wrapper> NSView::wrapAnswer(const char* selector) const {
    // False because these selectors hand over no reference that the wrapper would have to release.
    // Two calls for the same native view make two wrappers, so identity has to be judged by the
    // native object, not by the Ref.
    return framework::New<Wrapper>(objc::send<objc::Id>(Operator_Convert(), selector), false);
}

// The argument is resolved before anything is sent, so if it is refused the native view has not
// been touched. The string is the parameter name that goes with the check.
void NSView::sendView(const char* selector, const framework::Ref<NSView>& view) {
    objc::Id native = RequiredNativeOf(view.get(), "view");
    objc::send(Operator_Convert(), selector, native);
}

// For selectors that take no argument and answer BOOL. The selector is only a string, so the
// compiler cannot catch one whose native answer has another type.
bool NSView::flag(const char* selector) const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), selector)); }
// Inside the class the unqualified name finds this member, which takes only a selector; messages
// with arguments must therefore be written as objc::send.
void NSView::send(const char* selector) { objc::send(Operator_Convert(), selector); }
void NSView::sendRect(const char* selector, NSRect rect) { objc::send(Operator_Convert(), selector, rect); }

// The platform retains the added view, so it stays alive in the hierarchy even after the caller's
// wrapper has gone.
void NSView::AddSubview(const framework::Ref<NSView>& view) { sendView("addSubview:", view); }

void NSView::AddSubviewPositionedRelativeTo(const framework::Ref<NSView>& view, NSWindowOrderingMode place,
                                            const framework::Ref<NSView>& relativeView) {
    objc::Id native = RequiredNativeOf(view.get(), "view");
    objc::Id relative = RequiredNativeOf(relativeView.get(), "relativeView");
    // The place crosses as a signed 32-bit value, since the platform's constant for ordering below
    // is -1.
    objc::send(Operator_Convert(), "addSubview:positioned:relativeTo:", native, static_cast<int32_t>(place), relative);
}

void NSView::ReplaceSubviewWith(const framework::Ref<NSView>& oldView, const framework::Ref<NSView>& newView) {
    objc::Id oldNative = RequiredNativeOf(oldView.get(), "oldView");
    objc::Id newNative = RequiredNativeOf(newView.get(), "newView");
    // Both views are resolved by now, so a refused newView cannot leave oldView already taken out.
    objc::send(Operator_Convert(), "replaceSubview:with:", oldNative, newNative);
}

// The superview gives up its reference here. A caller that wants to put the view elsewhere must
// hold a reference of its own before the call.
void NSView::RemoveFromSuperview() { send("removeFromSuperview"); }

void NSView::RemoveFromSuperviewWithoutNeedingDisplay() {
    objc::send(Operator_Convert(), "removeFromSuperviewWithoutNeedingDisplay");
}

// The comparator and its context go whole: the platform calls it during the send.
void NSView::SortSubviewsUsingFunction(Comparator comparator, void* context) {
    objc::send(Operator_Convert(), "sortSubviewsUsingFunction:context:", comparator, context);
}

framework::Ref<NSView> NSView::AncestorSharedWithView(const framework::Ref<NSView>& view) const {
    objc::Id native = RequiredNativeOf(view.get(), "view");
    // Views with no common ancestor make the platform answer nil, which comes back as a wrapper
    // around nil and not as a null Ref.
    return framework::New<NSView>(objc::send<objc::Id>(Operator_Convert(), "ancestorSharedWithView:", native), false);
}

bool NSView::IsDescendantOf(const framework::Ref<NSView>& view) const {
    objc::Id native = RequiredNativeOf(view.get(), "view");
    // The platform counts a view as its own descendant, so passing the same view answers true.
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "isDescendantOf:", native));
}

objc::Id NSView::WithTag(int32_t tag) const {
    // The search covers the view itself and everything below it, and answers nil when no tag
    // matches. The braces allow only a widening conversion, so the sign survives: -1 reaches the
    // platform as -1.
    return objc::send<objc::Id>(Operator_Convert(), "viewWithTag:", objc::NSInteger{tag});
}

// These three send the hooks that the platform itself calls around a change of hierarchy. Sending
// one runs the view's override but adds, removes or moves nothing.
void NSView::DidAddSubview(const framework::Ref<NSView>& view) { sendView("didAddSubview:", view); }
void NSView::WillRemoveSubview(const framework::Ref<NSView>& view) { sendView("willRemoveSubview:", view); }
void NSView::WillMoveToSuperView(const framework::Ref<NSView>& view) { sendView("viewWillMoveToSuperview:", view); }

void NSView::WillMoveToWindow(const framework::Ref<NSWindow>& window) {
    // The window goes through NativeOf, without the required check of the view hooks, because nil
    // has a meaning in this message: the view is leaving its window.
    objc::send(Operator_Convert(), "viewWillMoveToWindow:", NativeOf(window.get()));
}

void NSView::DidMoveToSuperview() { send("viewDidMoveToSuperview"); }
void NSView::DidMoveToWindow() { send("viewDidMoveToWindow"); }

framework::Ref<NSArray> NSView::Subviews() const { return wrapAnswer<NSArray>("subviews"); }

void NSView::Subviews(const framework::Ref<NSArray>& views) {
    objc::Id native = RequiredNativeOf(views.get(), "views");
    // The array replaces the whole list: the platform removes subviews missing from it and adds
    // the new ones, ordered from back to front.
    objc::send(Operator_Convert(), "setSubviews:", native);
}

// A root view has no superview, and a view outside any window has no window. The Ref is still
// non-null then, so test the native object inside it.
framework::Ref<NSView> NSView::Superview() const { return wrapAnswer<NSView>("superview"); }
framework::Ref<NSWindow> NSView::Window() const { return wrapAnswer<NSWindow>("window"); }
framework::Ref<NSView> NSView::OpaqueAncestor() const { return wrapAnswer<NSView>("opaqueAncestor"); }
framework::Ref<NSMenuItem> NSView::EnclosingMenuItem() const { return wrapAnswer<NSMenuItem>("enclosingMenuItem"); }
objc::Id NSView::EnclosingScrollView() const { return objc::send<objc::Id>(Operator_Convert(), "enclosingScrollView"); }

// Tags are NSInteger natively; a view's tag fits in 32 bits.
int32_t NSView::Tag() const { return static_cast<int32_t>(objc::send<objc::NSInteger>(Operator_Convert(), "tag")); }

void NSView::FrameOrigin(NSPoint origin) { objc::send(Operator_Convert(), "setFrameOrigin:", origin); }
void NSView::FrameSize(NSSize size) { objc::send(Operator_Convert(), "setFrameSize:", size); }
// Frame values are in the superview's coordinates, bounds values in the view's own. Moving the
// bounds origin shifts the content and leaves the frame alone: with an origin of {0, 50}, the
// point {0, 50} is drawn at the frame's corner.
void NSView::BoundsOrigin(NSPoint origin) { objc::send(Operator_Convert(), "setBoundsOrigin:", origin); }
void NSView::BoundsSize(NSSize size) { objc::send(Operator_Convert(), "setBoundsSize:", size); }
// Angles are in degrees. This one sets the rotation outright while RotateByAngle adds to it:
// setting 30 and then rotating by 15 gives 45.
void NSView::BoundsRotation(objc::CGFloat angle) { objc::send(Operator_Convert(), "setBoundsRotation:", angle); }
void NSView::RotateByAngle(objc::CGFloat angle) { objc::send(Operator_Convert(), "rotateByAngle:", angle); }
// Scaling is relative to the current unit size. A view 100 wide with unscaled bounds has bounds 50
// wide after scaling by {2, 2}, and 25 after doing it again.
void NSView::ScaleUnitSquareToSize(NSSize size) { objc::send(Operator_Convert(), "scaleUnitSquareToSize:", size); }
void NSView::TranslateOriginToPoint(NSPoint point) { objc::send(Operator_Convert(), "translateOriginToPoint:", point); }
// Takes the size from before the change and so belongs after it: the platform compares it with the
// present size and spreads the difference over the subviews by their autoresizing masks.
void NSView::ResizeSubviewsWithOldSize(NSSize oldSize) {
    objc::send(Operator_Convert(), "resizeSubviewsWithOldSize:", oldSize);
}
void NSView::ResizeWithOldSuperviewSize(NSSize oldSize) {
    objc::send(Operator_Convert(), "resizeWithOldSuperviewSize:", oldSize);
}

NSRect NSView::BackingAlignedRect(NSRect rect, int32_t options) const {
    // The options pass through uint32_t so that the top bit is not sign-extended. With a 64-bit
    // NSUInteger, INT32_MIN becomes 0x80000000; a direct cast would give 0xFFFFFFFF80000000 and
    // set 32 foreign bits.
    return objc::send<NSRect>(Operator_Convert(), "backingAlignedRect:options:", rect,
                              static_cast<objc::NSUInteger>(static_cast<uint32_t>(options)));
}

NSPoint NSView::ConvertPointFromBacking(NSPoint point) const {
    return objc::send<NSPoint>(Operator_Convert(), "convertPointFromBacking:", point);
}

void NSView::DidChangeBackingProperties() { send("viewDidChangeBackingProperties"); }

NSRect NSView::Frame() const { return objc::send<NSRect>(Operator_Convert(), "frame"); }
void NSView::Frame(NSRect frame) { objc::send(Operator_Convert(), "setFrame:", frame); }
NSRect NSView::Bounds() const { return objc::send<NSRect>(Operator_Convert(), "bounds"); }
void NSView::Bounds(NSRect bounds) { objc::send(Operator_Convert(), "setBounds:", bounds); }
NSRect NSView::VisibleRect() const { return objc::send<NSRect>(Operator_Convert(), "visibleRect"); }
objc::CGFloat NSView::FrameRotation() const { return objc::send<objc::CGFloat>(Operator_Convert(), "frameRotation"); }
void NSView::FrameRotation(objc::CGFloat angle) { objc::send(Operator_Convert(), "setFrameRotation:", angle); }
objc::CGFloat NSView::BoundsRotation() const { return objc::send<objc::CGFloat>(Operator_Convert(), "boundsRotation"); }
bool NSView::IsFlipped() const { return flag("isFlipped"); }
bool NSView::IsRotatedFromBase() const { return flag("isRotatedFromBase"); }
bool NSView::IsRotatedOrScaledFromBase() const { return flag("isRotatedOrScaledFromBase"); }
bool NSView::AutoresizesSubviews() const { return flag("autoresizesSubviews"); }
void NSView::AutoresizesSubviews(bool on) { objc::send(Operator_Convert(), "setAutoresizesSubviews:", ToBOOL(on)); }

int32_t NSView::AutoresizingMask() const {
    return static_cast<int32_t>(objc::send<objc::NSUInteger>(Operator_Convert(), "autoresizingMask"));
}

void NSView::AutoresizingMask(int32_t mask) {
    // Widened through uint32_t for the same reason as the alignment options. Flags are combined by
    // or: width-sizable 2 with height-sizable 16 crosses as 18.
    objc::send(Operator_Convert(), "setAutoresizingMask:", static_cast<objc::NSUInteger>(static_cast<uint32_t>(mask)));
}

bool NSView::PostsFrameChangedNotifications() const { return flag("postsFrameChangedNotifications"); }
void NSView::PostsFrameChangedNotifications(bool on) {
    objc::send(Operator_Convert(), "setPostsFrameChangedNotifications:", ToBOOL(on));
}
bool NSView::PostsBoundsChangedNotifications() const { return flag("postsBoundsChangedNotifications"); }
void NSView::PostsBoundsChangedNotifications(bool on) {
    objc::send(Operator_Convert(), "setPostsBoundsChangedNotifications:", ToBOOL(on));
}


// The display messages draw before they return, whereas NeedsDisplay(true) and NeedsDisplayInRect
// only mark an area for a later pass. The IfNeeded forms draw only what has been marked.
void NSView::Display() { send("display"); }
void NSView::displayIfNeeded() { send("displayIfNeeded"); }
// Drawing normally starts at the nearest opaque ancestor, so that whatever shows through the view
// is painted first. The IgnoringOpacity forms start at this view, which suits one that covers its
// own area.
void NSView::DisplayIfNeededIgnoringOpacity() { send("displayIfNeededIgnoringOpacity"); }
void NSView::DisplayIfNeededInRect(NSRect rect) { sendRect("displayIfNeededInRect:", rect); }
void NSView::DisplayIfNeededInRectIgnoringOpacity(NSRect rect) {
    sendRect("displayIfNeededInRectIgnoringOpacity:", rect);
}
void NSView::DisplayRect(NSRect rect) { sendRect("displayRect:", rect); }
void NSView::DisplayRectIgnoringOpacity(NSRect rect) { sendRect("displayRectIgnoringOpacity:", rect); }
void NSView::DisplayRectIgnoringOpacityInContext(NSRect rect, objc::Id context) {
    objc::send(Operator_Convert(), "displayRectIgnoringOpacity:inContext:", rect, context);
}
void NSView::NeedsDisplayInRect(NSRect rect) { sendRect("setNeedsDisplayInRect:", rect); }
// Moves the pending marks inside clip along with the content. It pairs with ScrollRectBy, which
// copies pixels already drawn; without this step areas still to be drawn would stay marked at
// their old place.
void NSView::TranslateRectsNeedingDisplayInRectBy(NSRect clip, NSSize offset) {
    objc::send(Operator_Convert(), "translateRectsNeedingDisplayInRect:by:", clip, offset);
}
// The answer refers to the drawing pass in progress, so it is of use only while the view is
// drawing.
bool NSView::NeedsToDrawRect(NSRect rect) const {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "needsToDrawRect:", rect));
}
void NSView::WillDraw() { send("viewWillDraw"); }
// Runs the view's drawing code directly, so the focus must already be locked on the view; the
// display messages take care of that themselves.
void NSView::DrawRect(NSRect rect) { sendRect("drawRect:", rect); }
// Each lock must be matched by an UnlockFocus, and nested locks are undone in reverse order.
void NSView::LockFocus() { send("lockFocus"); }
// Only a true answer means that the focus was locked, so call UnlockFocus after true and not after
// false.
bool NSView::LockFocusIfCanDraw() { return flag("lockFocusIfCanDraw"); }
bool NSView::LockFocusIfCanDrawInContext(objc::Id context) {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "lockFocusIfCanDrawInContext:", context));
}
void NSView::UnlockFocus() { send("unlockFocus"); }

framework::Ref<NSView> NSView::FocusView() {
    // A class message: the platform tracks which view holds the focus, and nil comes back wrapped
    // when none does.
    return framework::New<NSView>(objc::send<objc::Id>(ClassRef(), "focusView"), false);
}

// First half of a pair: the platform sizes a bitmap for the rect, and
// CacheDisplayInRectToBitmapImageRep then draws the same rect into it.
framework::Ref<NSBitmapImageRep> NSView::BitmapImageRepForCachingDisplayInRect(NSRect rect) const {
    objc::Id bitmap = objc::send<objc::Id>(Operator_Convert(), "bitmapImageRepForCachingDisplayInRect:", rect);
    return framework::New<NSBitmapImageRep>(bitmap, false);
}

void NSView::CacheDisplayInRectToBitmapImageRep(NSRect rect, const framework::Ref<NSBitmapImageRep>& bitmap) {
    objc::Id native = RequiredNativeOf(bitmap.get(), "bitmap");
    // A wrapper can hold nil, for instance when the platform made no bitmap in
    // BitmapImageRepForCachingDisplayInRect. In that case nothing is drawn.
    if (!native) return;
    objc::send(Operator_Convert(), "cacheDisplayInRect:toBitmapImageRep:", rect, native);
}

// The platform writes a native-width count; the caller's count is 32 bits.
void NSView::GetRectsExposedDuringLiveResizeCount(NSRect (&rects)[4], int32_t& count) const {
    // Where NSInteger has 8 bytes, handing over the address of the 4-byte count would let the
    // platform write past it. The array reference in the signature guarantees room for the four
    // rects the platform may fill in.
    objc::NSInteger written = count;
    objc::send(Operator_Convert(), "getRectsExposedDuringLiveResize:count:", &rects[0], &written);
    count = static_cast<int32_t>(written);
}

NSRect NSView::RectPreservedDuringLiveResize() const {
    return objc::send<NSRect>(Operator_Convert(), "rectPreservedDuringLiveResize");
}
// Hooks again: sending one does not hide or show the view, which is the work of Hidden(bool).
void NSView::DidHide() { send("viewDidHide"); }
void NSView::DidUnhide() { send("viewDidUnhide"); }

NSRect NSView::AdjustScroll(NSRect proposed) const {
    return objc::send<NSRect>(Operator_Convert(), "adjustScroll:", proposed);
}

bool NSView::Autoscroll(const framework::Ref<NSEvent>& event) {
    objc::Id native = RequiredNativeOf(event.get(), "event");
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "autoscroll:", native));
}

void NSView::ScrollPoint(NSPoint point) { objc::send(Operator_Convert(), "scrollPoint:", point); }

void NSView::ScrollRectBy(NSRect rect, NSPoint offset) {
    // The platform takes the offset as a size, so x becomes the width and y the height; negative
    // values are valid, {5, -10} going over as width 5 and height -10.
    objc::send(Operator_Convert(), "scrollRect:by:", rect, NSSize{offset.x, offset.y});
}

bool NSView::ScrollRectToVisible(NSRect rect) {
    // True means that something was scrolled; a rect that was already in view gives false, which
    // is no failure.
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "scrollRectToVisible:", rect));
}

bool NSView::EnterFullScreenModeWithOptions(const framework::Ref<NSScreen>& screen,
                                            const framework::Ref<NSDictionary>& options) {
    objc::Id nativeScreen = RequiredNativeOf(screen.get(), "screen");
    // Only the screen goes through the required check. The platform accepts nil for the options,
    // meaning none.
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "enterFullScreenMode:withOptions:", nativeScreen,
                                           NativeOf(options.get())));
}

NSView::NSFocusRingType NSView::DefaultFocusRingType() const {
    // A class message sent to NSView itself, whatever class the wrapped object has.
    return static_cast<NSFocusRingType>(objc::send<uint32_t>(ClassRef(), "defaultFocusRingType"));
}

void NSView::DrawFocusRingMask() { send("drawFocusRingMask"); }
NSRect NSView::FocusRingMaskBounds() const { return objc::send<NSRect>(Operator_Convert(), "focusRingMaskBounds"); }
void NSView::NoteFocusRingMaskChanged() { send("noteFocusRingMaskChanged"); }
void NSView::setKeyboardFocusRingNeedsDisplayInRect(NSRect rect) {
    sendRect("setKeyboardFocusRingNeedsDisplayInRect:", rect);
}
bool NSView::NeedsPanelToBecomeKey() const { return flag("needsPanelToBecomeKey"); }
// Walks the key view loop past views that cannot take the focus, while NextKeyView gives the plain
// neighbour.
framework::Ref<NSView> NSView::NextValidKeyView() const { return wrapAnswer<NSView>("nextValidKeyView"); }
framework::Ref<NSView> NSView::PreviousValidKeyView() const { return wrapAnswer<NSView>("previousValidKeyView"); }

bool NSView::IsInFullScreenMode() const { return flag("isInFullScreenMode"); }

// GNUstep's focus-ring type is a 32-bit unsigned enumeration.
NSView::NSFocusRingType NSView::FocusRingType() const {
    return static_cast<NSFocusRingType>(objc::send<uint32_t>(Operator_Convert(), "focusRingType"));
}
void NSView::FocusRingType(NSFocusRingType type) {
    objc::send(Operator_Convert(), "setFocusRingType:", static_cast<uint32_t>(type));
}
bool NSView::CanBecomeKeyView() const { return flag("canBecomeKeyView"); }
framework::Ref<NSView> NSView::NextKeyView() const { return wrapAnswer<NSView>("nextKeyView"); }
// Sets one link of the loop. The platform keeps the reverse link itself, so PreviousKeyView of the
// given view changes too.
void NSView::NextKeyView(const framework::Ref<NSView>& view) { sendView("setNextKeyView:", view); }
framework::Ref<NSView> NSView::PreviousKeyView() const { return wrapAnswer<NSView>("previousKeyView"); }

// The view writes a native-width value through the address: it goes back to the caller whole.
void NSView::AdjustPageHeightNewTopBottomLimit(objc::CGFloat& newBottom, objc::CGFloat top, objc::CGFloat bottom,
                                               objc::CGFloat limit) {
    // Starting from the caller's value means that a view which writes nothing changes nothing: 700
    // goes in and 700 comes back.
    objc::CGFloat written = newBottom;
    objc::send(Operator_Convert(), "adjustPageHeightNew:top:bottom:limit:", &written, top, bottom, limit);
    newBottom = written;
}

void NSView::AdjustPageWidthNewLeftRightLimit(objc::CGFloat& newRight, objc::CGFloat left, objc::CGFloat right,
                                              objc::CGFloat limit) {
    objc::CGFloat written = newRight;
    objc::send(Operator_Convert(), "adjustPageWidthNew:left:right:limit:", &written, left, right, limit);
    newRight = written;
}

// Printing follows a fixed order: BeginDocument, then BeginPageInRectAtPlacement and EndPage
// around the drawing of each page, and EndDocument last.
void NSView::BeginDocument() { send("beginDocument"); }

void NSView::BeginPageInRectAtPlacement(NSRect rect, NSPoint placement) {
    objc::send(Operator_Convert(), "beginPageInRect:atPlacement:", rect, placement);
}

framework::Ref<NSData> NSView::DataWithEPSInsideRect(NSRect rect) const {
    return WrapUnowned<NSData>(objc::send<objc::Id>(Operator_Convert(), "dataWithEPSInsideRect:", rect));
}

framework::Ref<NSData> NSView::DataWithPDFInsideRect(NSRect rect) const {
    return WrapUnowned<NSData>(objc::send<objc::Id>(Operator_Convert(), "dataWithPDFInsideRect:", rect));
}

void NSView::DrawPageBorderWithSize(NSSize size) { objc::send(Operator_Convert(), "drawPageBorderWithSize:", size); }
void NSView::DrawSheetBorderWithSize(NSSize size) { objc::send(Operator_Convert(), "drawSheetBorderWithSize:", size); }
void NSView::EndDocument() { send("endDocument"); }
void NSView::EndPage() { send("endPage"); }
// The answer is a fraction of the page height: 0.2 on a page 800 high lets a page break move by at
// most 160.
objc::CGFloat NSView::HeightAdjustLimit() const {
    return objc::send<objc::CGFloat>(Operator_Convert(), "heightAdjustLimit");
}

// True means that the view does its own pagination, with RectForPage giving the area of each page;
// false leaves it to the platform. Pages count from 1, so location 1 with length 3 stands for
// pages 1 to 3. The range is copied back whatever the answer.
bool NSView::KnowsPageRange(NSRange& range) {
    NSRange written = range;
    bool knows = FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "knowsPageRange:", &written));
    range = written;
    return knows;
}

NSPoint NSView::LocationOfPrintRect(NSRect rect) const {
    return objc::send<NSPoint>(Operator_Convert(), "locationOfPrintRect:", rect);
}

framework::Ref<NSAttributedString> NSView::PageFooter() const { return wrapAnswer<NSAttributedString>("pageFooter"); }
framework::Ref<NSAttributedString> NSView::PageHeader() const { return wrapAnswer<NSAttributedString>("pageHeader"); }
void NSView::Print(objc::Id sender) { objc::send(Operator_Convert(), "print:", sender); }
framework::Ref<NSString> NSView::PrintJobTitle() const { return wrapAnswer<NSString>("printJobTitle"); }

// Page numbers are NSInteger natively.
NSRect NSView::RectForPage(int32_t page) const {
    return objc::send<NSRect>(Operator_Convert(), "rectForPage:", objc::NSInteger{page});
}

objc::CGFloat NSView::WidthAdjustLimit() const { return objc::send<objc::CGFloat>(Operator_Convert(), "widthAdjustLimit"); }

void NSView::WriteEPSInsideRectToPasteboard(NSRect rect, const framework::Ref<NSPasteboard>& pasteboard) {
    objc::Id native = RequiredNativeOf(pasteboard.get(), "pasteboard");
    objc::send(Operator_Convert(), "writeEPSInsideRect:toPasteboard:", rect, native);
}

void NSView::WritePDFInsideRectToPasteboard(NSRect rect, const framework::Ref<NSPasteboard>& pasteboard) {
    objc::Id native = RequiredNativeOf(pasteboard.get(), "pasteboard");
    objc::send(Operator_Convert(), "writePDFInsideRect:toPasteboard:", rect, native);
}

// Tags are NSInteger natively; the view's tags fit in 32 bits.
int32_t NSView::AddToolTipRectOwnerUserData(NSRect rect, objc::Id owner, void* userData) {
    // The tag returned is what RemoveToolTip needs later. The platform cannot retain a plain
    // pointer, so userData must stay valid until the rect is removed.
    return static_cast<int32_t>(
        objc::send<objc::NSInteger>(Operator_Convert(), "addToolTipRect:owner:userData:", rect, owner, userData));
}

void NSView::RemoveToolTip(int32_t tag) { objc::send(Operator_Convert(), "removeToolTip:", objc::NSInteger{tag}); }
void NSView::RemoveAllToolTips() { send("removeAllToolTips"); }

// With assumeInside true the first event comes when the pointer leaves the rect, with false when
// it enters. The tag belongs to RemoveTrackingRect, and userData must stay valid until then.
int32_t NSView::AddTrackingRect(NSRect rect, objc::Id owner, void* userData, bool assumeInside) {
    return static_cast<int32_t>(objc::send<objc::NSInteger>(
        Operator_Convert(), "addTrackingRect:owner:userData:assumeInside:", rect, owner, userData, ToBOOL(assumeInside)));
}

void NSView::RemoveTrackingRect(int32_t tag) {
    objc::send(Operator_Convert(), "removeTrackingRect:", objc::NSInteger{tag});
}

framework::Ref<NSString> NSView::Tooltip() const {
    // The text is copied out and a new NSString built from it, so the wrapper does not stand for
    // the view's own string object as a wrapAnswer result would.
    return framework::New<NSString>(objc::toString(objc::send<objc::Id>(Operator_Convert(), "toolTip")));
}

void NSView::Tooltip(const framework::Ref<NSString>& tip) {
    objc::Id native = RequiredNativeOf(tip.get(), "tip");
    objc::send(Operator_Convert(), "setToolTip:", native);
}

bool NSView::DragFile(const framework::Ref<NSString>& path, NSRect rect, bool slideBack,
                      const framework::Ref<NSEvent>& event) {
    // The receiver is resolved first and the arguments follow in a fixed order, all before the
    // drag can begin.
    objc::Id view = Operator_Convert();
    objc::Id nativePath = RequiredNativeOf(path.get(), "path");
    objc::Id nativeEvent = RequiredNativeOf(event.get(), "event");
    return FromBOOL(objc::send<objc::BOOL>(view, "dragFile:fromRect:slideBack:event:", nativePath, rect,
                                           ToBOOL(slideBack), nativeEvent));
}

void NSView::DragImage(const framework::Ref<NSImage>& image, NSPoint location, NSSize offset,
                       const framework::Ref<NSEvent>& event, const framework::Ref<NSPasteboard>& pasteboard,
                       objc::Id source, bool slideBack) {
    objc::Id view = Operator_Convert();
    objc::Id nativeImage = RequiredNativeOf(image.get(), "image");
    objc::Id nativeEvent = RequiredNativeOf(event.get(), "event");
    objc::Id nativePasteboard = RequiredNativeOf(pasteboard.get(), "pasteboard");
    // The pasteboard must hold its data before this call, because the drag offers what is already
    // there. The source is passed on as it stands, without a check.
    objc::send(view, "dragImage:at:offset:event:pasteboard:source:slideBack:", nativeImage, location, offset,
               nativeEvent, nativePasteboard, source, ToBOOL(slideBack));
}

bool NSView::DragPromisedFilesOfTypes(const framework::Ref<NSArray>& types, NSRect rect, objc::Id source,
                                      bool slideBack, const framework::Ref<NSEvent>& event) {
    objc::Id view = Operator_Convert();
    objc::Id nativeTypes = RequiredNativeOf(types.get(), "types");
    objc::Id nativeEvent = RequiredNativeOf(event.get(), "event");
    // The types describe files that do not exist yet: after the drop the source is asked to create
    // them at the destination.
    return FromBOOL(objc::send<objc::BOOL>(view, "dragPromisedFilesOfTypes:fromRect:source:slideBack:event:",
                                           nativeTypes, rect, source, ToBOOL(slideBack), nativeEvent));
}

void NSView::RegisterForDraggedTypes(const framework::Ref<NSArray>& types) {
    objc::Id native = RequiredNativeOf(types.get(), "types");
    // A view receives dragging messages only for types registered here.
    objc::send(Operator_Convert(), "registerForDraggedTypes:", native);
}

framework::Ref<NSArray> NSView::RegisteredDraggedTypes() const { return wrapAnswer<NSArray>("registeredDraggedTypes"); }
void NSView::UnregisterDraggedTypes() { send("unregisterDraggedTypes"); }

framework::Ref<NSMenu> NSView::MenuForEvent(const framework::Ref<NSEvent>& event) const {
    objc::Id native = RequiredNativeOf(event.get(), "event");
    return framework::New<NSMenu>(objc::send<objc::Id>(Operator_Convert(), "menuForEvent:", native), false);
}

framework::Ref<NSMenu> NSView::DefaultMenu() const {
    // Asking the object for its class lets a subclass's own defaultMenu answer; ClassRef() would
    // reach only NSView's.
    objc::Id cls = objc::send<objc::Id>(Operator_Convert(), "class");
    return framework::New<NSMenu>(objc::send<objc::Id>(cls, "defaultMenu"), false);
}

bool NSView::ShouldDelayWindowOrderingForEvent(const framework::Ref<NSEvent>& event) const {
    objc::Id native = RequiredNativeOf(event.get(), "event");
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "shouldDelayWindowOrderingForEvent:", native));
}

bool NSView::NeedsDisplay() const { return flag("needsDisplay"); }
void NSView::NeedsDisplay(bool on) { objc::send(Operator_Convert(), "setNeedsDisplay:", ToBOOL(on)); }
bool NSView::CanDraw() const { return flag("canDraw"); }
bool NSView::WantsDefaultClipping() const { return flag("wantsDefaultClipping"); }
bool NSView::ShouldDrawColor() const { return flag("shouldDrawColor"); }
bool NSView::IsOpague() const { return flag("isOpaque"); }
bool NSView::InLiveResize() const { return flag("inLiveResize"); }
bool NSView::PreservesContentDuringLiveResize() const { return flag("preservesContentDuringLiveResize"); }
// Reads only the view's own flag: a visible child of a hidden view gives false here and true from
// HiddenOrHasHiddenAncestor.
bool NSView::Hidden() const { return flag("isHidden"); }
void NSView::Hidden(bool on) { objc::send(Operator_Convert(), "setHidden:", ToBOOL(on)); }
bool NSView::HiddenOrHasHiddenAncestor() const { return flag("isHiddenOrHasHiddenAncestor"); }

bool NSView::WantsLayer() const { return flag("wantsLayer"); }
// A layer on this view makes the platform back its subviews with layers as well.
void NSView::WantsLayer(bool on) { objc::send(Operator_Convert(), "setWantsLayer:", ToBOOL(on)); }
bool NSView::CanDrawConcurrently() const { return flag("canDrawConcurrently"); }
// Permits the platform to call the view's drawRect: on a background thread, so the drawing code
// must not rely on state that the main thread changes meanwhile.
void NSView::CanDrawConcurrently(bool on) { objc::send(Operator_Convert(), "setCanDrawConcurrently:", ToBOOL(on)); }

}  // namespace Cocoa
