/*
 * Adds methods to NSView that GNUstep lacks and replaces some whose work falls short. Backing
 * conversions are passed to the view's window or the main screen; flags and the full screen state
 * are stored per view in KeptState, since the class gains no instance variables. Writing PDF or
 * EPS to a pasteboard runs through OverServer and may therefore run twice. The page brackets call
 * GNUstep's originals only while a print operation runs. AddViewMethods installs it all and fills
 * in those originals.
 */
#include <algorithm>

#include "platform/gnustep/appkit/NativeGeometry.h"
#include "platform/gnustep/appkit/PasteboardServer.h"
#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/KeptState.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

extern "C" {
// GNUstep's global type names, declared with C linkage so that they link to its symbols.
extern objc::Id NSPDFPboardType;
extern objc::Id NSPostScriptPboardType;
}

namespace gnustep {

namespace {

// A view draws at the scale of its window, or of the main screen while it has none.
objc::Id scaleSourceOf(objc::Id view) {
    // The result can still be nil, with no window and no main screen; the callers then answer
    // their input unchanged.
    if (objc::Id window = objc::send<objc::Id>(view, "window")) return window;
    return objc::send<objc::Id>(objc::lookUpClass("NSScreen"), "mainScreen");
}

Rect backingAlignedRect(objc::Id self, objc::Sel, Rect rect, unsigned long long options) noexcept {
    return guarded("backingAlignedRect:options:", rect, [&] {
        objc::Id source = scaleSourceOf(self);
        return source ? objc::send<Rect>(source, "backingAlignedRect:options:", rect, options) : rect;
    });
}

Point convertPointFromBacking(objc::Id self, objc::Sel, Point point) noexcept {
    return guarded("convertPointFromBacking:", point, [&] {
        objc::Id source = scaleSourceOf(self);
        if (!source) return point;
        // The conversion is asked for a rectangle, so the point travels as the origin of an empty
        // one and is taken out again.
        return objc::send<Rect>(source, "convertRectFromBacking:", Rect{point, {0, 0}}).origin;
    });
}

// GNUstep keeps no list of dirty rectangles to move: the part of the clip rectangle that the moved
// content lands on is marked instead.
void translateRectsNeedingDisplay(objc::Id self, objc::Sel, Rect clip, Size offset) noexcept {
    guarded<int>("translateRectsNeedingDisplayInRect:by:", 0, [&] {
        // The marked area is the overlap of the clip rectangle with itself moved by the offset.
        // For a clip from 0 to 100 across and an offset of 30, left is max(0, 30) = 30 and right
        // is min(0, 30) + 100 = 100. With an offset of -30 it runs from 0 to 70.
        double left = std::max(clip.origin.x, clip.origin.x + offset.width);
        double bottom = std::max(clip.origin.y, clip.origin.y + offset.height);
        double right = std::min(clip.origin.x, clip.origin.x + offset.width) + clip.size.width;
        double top = std::min(clip.origin.y, clip.origin.y + offset.height) + clip.size.height;
        // An offset at least as large as the clip moves everything out of it, and nothing is
        // marked.
        if (right > left && top > bottom)
            objc::send(self, "setNeedsDisplayInRect:", Rect{{left, bottom}, {right - left, top - bottom}});
        return 0;
    });
}

// GNUstep's menu items hold no views, so no view is inside one.
objc::Id noMenuItem(objc::Id, objc::Sel) noexcept { return nullptr; }
// One empty body serves all the hooks that take no arguments.
void nothing(objc::Id, objc::Sel) noexcept {}
Rect noMaskBounds(objc::Id, objc::Sel) noexcept { return {}; }

// Layers and concurrent drawing are not GNUstep's: the view only keeps what it was told.
objc::BOOL keptFlag(objc::Id self, const char* name) {
    // A view that was never told anything reads as 0. The name is both the storage key and the
    // label given to guarded.
    return guarded<objc::BOOL>(name, 0, [&] { return KeptState::Integer(self, name, 0) ? objc::BOOL{1} : objc::BOOL{0}; });
}
void keepFlag(objc::Id self, const char* name, objc::BOOL flag) {
    guarded<int>(name, 0, [&] {
        // Only the lowest bit is stored, so the kept value is 0 or 1.
        KeptState::SetInteger(self, name, flag & 1);
        return 0;
    });
}
objc::BOOL wantsLayer(objc::Id self, objc::Sel) noexcept { return keptFlag(self, "wantsLayer"); }
void setWantsLayer(objc::Id self, objc::Sel, objc::BOOL flag) noexcept { keepFlag(self, "wantsLayer", flag); }
objc::BOOL canDrawConcurrently(objc::Id self, objc::Sel) noexcept { return keptFlag(self, "canDrawConcurrently"); }
void setCanDrawConcurrently(objc::Id self, objc::Sel, objc::BOOL flag) noexcept {
    keepFlag(self, "canDrawConcurrently", flag);
}

// Full screen: the view moves into a borderless window covering the screen, and its place (superview
// and frame) is kept so that it can go back.
constexpr const char* kFullScreenWindow = "fullScreenWindow";
constexpr const char* kFullScreenSuperview = "fullScreenSuperview";

// Answers 1 when the view has moved and 0 when it stays where it is. The options are not looked
// at.
objc::BOOL enterFullScreenMode(objc::Id self, objc::Sel, objc::Id screen, objc::Id) noexcept {
    return guarded<objc::BOOL>("enterFullScreenMode:withOptions:", 0, [&] {
        // A second entry is refused: it would overwrite the kept place with the full screen one,
        // and the way back would be lost.
        if (!screen || KeptState::Object(self, kFullScreenWindow)) return objc::BOOL{0};
        Rect frame = objc::send<Rect>(screen, "frame");
        // Style mask 0 makes the window borderless; its content takes the screen's whole frame.
        objc::Owned window{objc::send<objc::Id>(
            objc::send<objc::Id>(objc::lookUpClass("NSWindow"), "alloc"),
            "initWithContentRect:styleMask:backing:defer:screen:", frame, objc::NSUInteger{0}, objc::NSUInteger{2},
            objc::BOOL{0}, screen)};
        // The window is released through its owners here; a close that also released it, as
        // exitFullScreenMode's would, would be one release too many.
        objc::send(window.get(), "setReleasedWhenClosed:", objc::BOOL{0});
        // The place is recorded before the view is taken out, because removal clears its superview
        // and the frame changes below.
        Rect place = objc::send<Rect>(self, "frame");
        KeptState::SetObject(self, kFullScreenSuperview, objc::send<objc::Id>(self, "superview"));
        KeptState::SetReal(self, "fullScreenX", place.origin.x);
        KeptState::SetReal(self, "fullScreenY", place.origin.y);
        KeptState::SetReal(self, "fullScreenWidth", place.size.width);
        KeptState::SetReal(self, "fullScreenHeight", place.size.height);
        // This entry is also the mark of full screen mode: isInFullScreenMode and the checks at
        // entry and exit look at nothing else.
        KeptState::SetObject(self, kFullScreenWindow, window.get());
        // Removal drops the superview's reference, which may be the last one. This one keeps the
        // view alive until the content view holds it.
        objc::Owned keep{objc::send<objc::Id>(self, "retain")};
        objc::send(self, "removeFromSuperview");
        objc::Id content = objc::send<objc::Id>(window.get(), "contentView");
        // Bounds, not the window's frame: a subview's frame is in its parent's coordinates, so the
        // view fills the content from its origin.
        objc::send(self, "setFrame:", objc::send<Rect>(content, "bounds"));
        objc::send(content, "addSubview:", self);
        objc::send(window.get(), "orderFront:", objc::Id{nullptr});
        return objc::BOOL{1};
    });
}

void exitFullScreenMode(objc::Id self, objc::Sel, objc::Id) noexcept {
    guarded<int>("exitFullScreenModeWithOptions:", 0, [&] {
        objc::Id window = KeptState::Object(self, kFullScreenWindow);
        // Without a full screen window there is nothing to undo, so a stray or repeated exit does
        // nothing.
        if (!window) return 0;
        // As on entry, holds the view between leaving one parent and joining the other.
        objc::Owned keep{objc::send<objc::Id>(self, "retain")};
        objc::send(self, "removeFromSuperview");
        Rect place{{KeptState::Real(self, "fullScreenX", 0), KeptState::Real(self, "fullScreenY", 0)},
                   {KeptState::Real(self, "fullScreenWidth", 0), KeptState::Real(self, "fullScreenHeight", 0)}};
        // The frame is in the old superview's coordinates and is set while the view has no parent,
        // so it is in place when the view goes back.
        objc::send(self, "setFrame:", place);
        // A view that had no superview on entry ends without one again.
        if (objc::Id superview = KeptState::Object(self, kFullScreenSuperview)) objc::send(superview, "addSubview:", self);
        objc::send(window, "orderOut:", objc::Id{nullptr});
        objc::send(window, "close");
        // Clearing both entries ends the mode and allows the next entry.
        KeptState::SetObject(self, kFullScreenSuperview, nullptr);
        KeptState::SetObject(self, kFullScreenWindow, nullptr);
        return 0;
    });
}

objc::BOOL isInFullScreenMode(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::BOOL>("isInFullScreenMode", 0, [&] {
        return KeptState::Object(self, kFullScreenWindow) ? objc::BOOL{1} : objc::BOOL{0};
    });
}

// GNUstep's own writers leave the pasteboard empty: the view's data goes there under its type. A
// failure to reach the pasteboard's server reaches the caller.
void writeData(objc::Id self, const char* dataSelector, Rect rect, objc::Id pasteboard, objc::Id type) {
    // Without a pasteboard there is nowhere to write, and the data is not even made.
    if (!pasteboard) return;
    // Everything is inside the work because a lost connection makes all of it run again: a new
    // server knows nothing of types declared to the old one. This function and its callers are not
    // noexcept, since a failure that remains leaves as a native exception.
    OverServer<void>(pasteboard, [&] {
        objc::Id data = objc::send<objc::Id>(self, dataSelector, rect);
        objc::Id types = objc::send<objc::Id>(objc::lookUpClass("NSArray"), "arrayWithObject:", type);
        // Declaring comes first: it clears the old contents and names the type that the next line
        // supplies. There is no owner, as the data follows at once.
        objc::send<int>(pasteboard, "declareTypes:owner:", types, objc::Id{nullptr});
        objc::send<objc::BOOL>(pasteboard, "setData:forType:", data, type);
    });
}
void writePDF(objc::Id self, objc::Sel, Rect rect, objc::Id pasteboard) {
    writeData(self, "dataWithPDFInsideRect:", rect, pasteboard, NSPDFPboardType);
}
void writeEPS(objc::Id self, objc::Sel, Rect rect, objc::Id pasteboard) {
    writeData(self, "dataWithEPSInsideRect:", rect, pasteboard, NSPostScriptPboardType);
}

// GNUstep's page brackets draw into a print context that is not there outside printing, and crash:
// they raise as beginning a document does. The native exception leaves through this frame, which holds
// nothing to clean up.
bool printing() {
    // The current operation is nil outside printing.
    return objc::send<objc::Id>(objc::lookUpClass("NSPrintOperation"), "currentOperation") != nullptr;
}
[[noreturn]] void raiseNotPrinting() { Raise("NSInternalInconsistencyException", "No print operation is running"); }
// Filled by AddViewMethods with GNUstep's implementations, to which the brackets pass on their
// arguments unchanged.
Original originalBeginPage, originalEndPage;
void beginPage(objc::Id self, objc::Sel selector, Rect rect, Point placement) {
    if (!printing()) raiseNotPrinting();
    originalBeginPage.call<void>(self, selector, rect, placement);
}
void endPage(objc::Id self, objc::Sel selector) {
    if (!printing()) raiseNotPrinting();
    originalEndPage.call<void>(self, selector);
}

// The type string of a method that takes no arguments and answers a rectangle; the 16 counts only
// self and the selector, 8 bytes each.
constexpr const char* kRectResult = "{_NSRect={_NSPoint=dd}{_NSSize=dd}}16@0:8";

}  // namespace

void AddViewMethods() {
    objc::ClassRef view = objc::lookUpClass("NSView");
    // Registers NSView with KeptState before the methods that store flags and full screen state on
    // views are added.
    KeptState::RegisterClass(view);
    // In the type string the rectangle of four doubles takes 32 bytes from offset 16, which puts
    // the options at 48 and the total at 56. The strings must match the C++ signatures.
    add(view, "backingAlignedRect:options:", objc::function_cast<objc::Imp>(&backingAlignedRect),
        "{_NSRect={_NSPoint=dd}{_NSSize=dd}}56@0:8{_NSRect={_NSPoint=dd}{_NSSize=dd}}16Q48");
    add(view, "convertPointFromBacking:", objc::function_cast<objc::Imp>(&convertPointFromBacking),
        "{_NSPoint=dd}32@0:8{_NSPoint=dd}16");
    // The rectangle runs from 16 to 48 and the size adds 16 bytes, 64 in all.
    add(view, "translateRectsNeedingDisplayInRect:by:", objc::function_cast<objc::Imp>(&translateRectsNeedingDisplay),
        "v64@0:8{_NSRect={_NSPoint=dd}{_NSSize=dd}}16{_NSSize=dd}48");
    add(view, "enterFullScreenMode:withOptions:", objc::function_cast<objc::Imp>(&enterFullScreenMode), "C32@0:8@16@24");
    add(view, "exitFullScreenModeWithOptions:", objc::function_cast<objc::Imp>(&exitFullScreenMode), "v24@0:8@16");
    add(view, "isInFullScreenMode", objc::function_cast<objc::Imp>(&isInFullScreenMode), "C16@0:8");
    // The results are dropped because writePDF and writeEPS do the whole work and never call
    // GNUstep's versions.
    replace(view, "writePDFInsideRect:toPasteboard:", objc::function_cast<objc::Imp>(&writePDF));
    replace(view, "writeEPSInsideRect:toPasteboard:", objc::function_cast<objc::Imp>(&writeEPS));
    originalBeginPage = replace(view, "beginPageInRect:atPlacement:", objc::function_cast<objc::Imp>(&beginPage));
    originalEndPage = replace(view, "endPage", objc::function_cast<objc::Imp>(&endPage));
    add(view, "enclosingMenuItem", objc::function_cast<objc::Imp>(&noMenuItem), "@16@0:8");
    // With an empty method in NSView, a subclass that overrides a hook can call super, and a view
    // without an override can be sent it.
    for (const char* hook : {"viewDidChangeBackingProperties", "viewWillDraw", "viewDidHide", "viewDidUnhide",
                             "drawFocusRingMask", "noteFocusRingMaskChanged"})
        add(view, hook, objc::function_cast<objc::Imp>(&nothing), "v16@0:8");
    add(view, "focusRingMaskBounds", objc::function_cast<objc::Imp>(&noMaskBounds), kRectResult);
    add(view, "wantsLayer", objc::function_cast<objc::Imp>(&wantsLayer), "C16@0:8");
    // The flag is a char but counts as a 4-byte int among the arguments: 16 + 4 = 20.
    add(view, "setWantsLayer:", objc::function_cast<objc::Imp>(&setWantsLayer), "v20@0:8C16");
    add(view, "canDrawConcurrently", objc::function_cast<objc::Imp>(&canDrawConcurrently), "C16@0:8");
    add(view, "setCanDrawConcurrently:", objc::function_cast<objc::Imp>(&setCanDrawConcurrently), "v20@0:8C16");
}

}  // namespace gnustep
