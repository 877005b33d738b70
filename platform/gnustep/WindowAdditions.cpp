/*
 * Gives NSWindow and NSScreen conversions between points and backing pixels, and gives windows a
 * style mask that can change, content border and anchor settings, and full screen.
 * AddScreenMethods and AddWindowMethods attach the functions to the classes; from then on they run
 * as methods, with their bodies inside guarded and a fallback answer at hand. The geometry methods
 * keep nothing and work from the receiver's scale alone. The window settings live in KeptState
 * under text keys, while setStyleMask and toggleFullScreen write the window's own _styleMask and
 * then send setFrame:display:, so the mask is already new when the frame changes.
 */
#include <cmath>
#include <string>

#include "platform/gnustep/Additions.h"
#include "platform/gnustep/KeptState.h"
#include "platform/gnustep/NativeGeometry.h"
#include "platform/gnustep/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

extern "C" objc::Id GSCurrentServer(void);

namespace gnustep {

namespace {

// The numbers are byte offsets: self at 0, the selector at 8, the rectangle at 16. Four doubles
// take 32 bytes, which makes 48 in all.
constexpr const char* kRectTypes = "{_NSRect={_NSPoint=dd}{_NSSize=dd}}48@0:8{_NSRect={_NSPoint=dd}{_NSSize=dd}}16";
constexpr objc::NSUInteger kTitled = 1, kClosable = 2, kMiniaturizable = 4, kResizable = 8, kFullScreen = 0x4000;

// Windows and screens draw one point to one pixel here, unless the object says otherwise.
double scaleOf(objc::Id object) {
    // Asked first because sending a selector the object lacks would raise. A scale of zero or less
    // is passed over too, since callers divide by the result.
    if (objc::send<objc::BOOL>(object, "respondsToSelector:", objc::selector("backingScaleFactor")))
        if (double scale = objc::send<double>(object, "backingScaleFactor"); scale > 0) return scale;
    return 1.0;
}

// Origin and size are both multiplied, so the rectangle moves as well as grows: {10, 20, 30, 40}
// by 2 becomes {20, 40, 60, 80}.
Rect scaled(Rect rect, double factor) {
    return {{rect.origin.x * factor, rect.origin.y * factor}, {rect.size.width * factor, rect.size.height * factor}};
}

Rect convertRectToBacking(objc::Id self, objc::Sel, Rect rect) noexcept {
    return guarded("convertRectToBacking:", rect, [&] { return scaled(rect, scaleOf(self)); });
}

Rect convertRectFromBacking(objc::Id self, objc::Sel, Rect rect) noexcept {
    return guarded("convertRectFromBacking:", rect, [&] { return scaled(rect, 1.0 / scaleOf(self)); });
}

// The alignment options: per edge and size of each axis, inward, outward or to the nearest pixel.
enum Alignment { kInward = 0, kOutward = 8, kNearest = 16 };
// The top bit of the options, well clear of the alignment bits, which end at 21 (vertical size, 5,
// plus kNearest, 16). The ULL is needed because a plain int cannot be shifted that far.
constexpr unsigned long long kFlipped = 1ULL << 63;

// One axis: its low edge, high edge and size bits sit at shift, shift + 2 and shift + 4.
struct Axis {
    double low, high;
};

bool has(unsigned long long options, int bit) { return (options >> bit) & 1; }

// For a high edge or a size, outward means a larger number; for a low edge, a smaller one, which
// is what upwardIsOut tells. A low edge of 10.3 goes to 11 inward and 10 outward. Inward wins over
// outward, and whatever is left rounds to nearest, even with no bit set, so callers check
// specified first. tieDown matters only for exact halves: 2.5 gives 2 with it and 3 without, while
// 2.6 gives 3 either way.
double aligned(double value, unsigned long long options, int bit, bool upwardIsOut, bool tieDown) {
    if (has(options, bit + kInward)) return upwardIsOut ? std::floor(value) : std::ceil(value);
    if (has(options, bit + kOutward)) return upwardIsOut ? std::ceil(value) : std::floor(value);
    return tieDown ? std::ceil(value - 0.5) : std::floor(value + 0.5);
}

bool specified(unsigned long long options, int bit) {
    return has(options, bit + kInward) || has(options, bit + kOutward) || has(options, bit + kNearest);
}

// Two of low edge, high edge and size settle an axis. Take 10.3 to 20.6, whose size is 10.3: low
// outward with size nearest gives 10 to 20, high outward with size nearest gives 11 to 21. A part
// without an option keeps its unrounded value, so low outward alone gives 10 to 20.3.
Axis alignAxis(Axis axis, unsigned long long options, int lowBit, bool tieDown) {
    int highBit = lowBit + 2, sizeBit = lowBit + 4;
    bool low = specified(options, lowBit), high = specified(options, highBit), size = specified(options, sizeBit);
    double lowValue = low ? aligned(axis.low, options, lowBit, false, tieDown) : axis.low;
    double highValue = high ? aligned(axis.high, options, highBit, true, tieDown) : axis.high;
    double sizeValue = size ? aligned(axis.high - axis.low, options, sizeBit, true, tieDown) : axis.high - axis.low;
    // With both edges aligned the size follows from them, and any size option is ignored.
    if (low && high) return {lowValue, highValue};
    if (high) return {highValue - sizeValue, highValue};
    return {lowValue, lowValue + sizeValue};
}

// -backingAlignedRect:options: aligns in backing pixels and answers points. In a flipped rectangle a
// half pixel on the vertical axis rounds towards the top of the screen, as it looks the same way up.
Rect backingAlignedRect(objc::Id self, objc::Sel, Rect rect, unsigned long long options) noexcept {
    // At scale 2, x 1.3 and width 2 span pixels 2.6 to 4.6; with both edges to nearest they become
    // 3 to 5, answered as x 1.5 and width 1.
    return guarded("backingAlignedRect:options:", rect, [&] {
        double scale = scaleOf(self);
        Rect pixels = scaled(rect, scale);
        Axis x = alignAxis({pixels.origin.x, pixels.origin.x + pixels.size.width}, options, 0, false);
        // The vertical bits sit one above the horizontal ones, at 1, 3 and 5, hence the shift of
        // 1.
        Axis y = alignAxis({pixels.origin.y, pixels.origin.y + pixels.size.height}, options, 1,
                           (options & kFlipped) != 0);
        return scaled(Rect{{x.low, y.low}, {x.high - x.low, y.high - y.low}}, 1.0 / scale);
    });
}

// The answer is the same for every screen; the receiver is not consulted.
objc::Id screenColorSpace(objc::Id, objc::Sel) noexcept {
    return guarded<objc::Id>("colorSpace", nullptr, [] {
        return objc::send<objc::Id>(objc::lookUpClass("NSColorSpace"), "genericRGBColorSpace");
    });
}

// Where GNUstep draws the decorations itself, its decoration view decides from flags it set when the
// window was made, and the server's restyling fails an assertion: the flags follow the new mask
// instead. Where the window manager draws them, the server restyles the window.
void restyleDecorations(objc::Id window, objc::NSUInteger mask) {
    objc::Id decoration = instanceVariable<objc::Id>(window, "_wv");
    objc::ClassRef standard = objc::lookUpClass("GSStandardWindowDecorationView");
    if (decoration && standard && objc::send<objc::BOOL>(decoration, "isKindOfClass:", standard)) {
        // A close or miniaturize button needs a bar to sit in even without a title: a mask of 2
        // sets hasTitleBar but leaves isTitled off.
        instanceVariable<objc::BOOL>(decoration, "hasTitleBar") = (mask & (kTitled | kClosable | kMiniaturizable)) != 0;
        instanceVariable<objc::BOOL>(decoration, "isTitled") = (mask & kTitled) != 0;
        instanceVariable<objc::BOOL>(decoration, "hasResizeBar") = (mask & kResizable) != 0;
        return;
    }
    // Only a positive window number is passed to the server; otherwise the new mask is simply left
    // in _styleMask.
    if (auto number = static_cast<int>(objc::send<objc::NSInteger>(window, "windowNumber")); number > 0)
        objc::send(GSCurrentServer(), "stylewindow::", static_cast<unsigned>(mask), number);
}

// -setStyleMask: keeps the content rectangle: the frame grows or shrinks around it.
void setStyleMask(objc::Id self, objc::Sel, objc::NSUInteger mask) noexcept {
    // The order matters. The content rectangle must be read while the old mask is in place, and
    // the frame computed once the new one is. If a title bar takes 20 points, a 400 by 320 frame
    // holds 400 by 300 of content, and dropping the title leaves a 400 by 300 frame. The layout
    // comes last so that it works from the new flags and frame.
    guarded<int>("setStyleMask:", 0, [&] {
        Rect content = objc::send<Rect>(self, "contentRectForFrameRect:", objc::send<Rect>(self, "frame"));
        instanceVariable<objc::NSUInteger>(self, "_styleMask") = mask;
        restyleDecorations(self, mask);
        objc::send(self, "setFrame:display:", objc::send<Rect>(self, "frameRectForContentRect:", content), objc::BOOL{1});
        objc::send(instanceVariable<objc::Id>(self, "_wv"), "layout");
        return 0;
    });
}

// Builds the key for one edge or orientation, such as "contentBorderThickness.1". Getter and
// setter must pass the same name, or a stored value is not found again.
std::string edgeRow(const char* what, objc::NSUInteger edge) { return std::string(what) + "." + std::to_string(edge); }

// An edge that was never set answers 0.
double contentBorderThickness(objc::Id self, objc::Sel, objc::NSUInteger edge) noexcept {
    return guarded("contentBorderThicknessForEdge:", 0.0,
                   [&] { return KeptState::Real(self, edgeRow("contentBorderThickness", edge), 0.0); });
}

void setContentBorderThickness(objc::Id self, objc::Sel, double thickness, objc::NSUInteger edge) noexcept {
    guarded<int>("setContentBorderThickness:forEdge:", 0, [&] {
        KeptState::SetReal(self, edgeRow("contentBorderThickness", edge), thickness);
        return 0;
    });
}

// The thickness follows the content by default, as it does where the system draws the border.
objc::BOOL autorecalculatesContentBorder(objc::Id self, objc::Sel, objc::NSUInteger edge) noexcept {
    return guarded<objc::BOOL>("autorecalculatesContentBorderThicknessForEdge:", 1, [&] {
        return static_cast<objc::BOOL>(KeptState::Integer(self, edgeRow("autorecalculatesContentBorder", edge), 1));
    });
}

// Stores exactly 0 or 1, so the getter's narrowing to BOOL loses nothing.
void setAutorecalculatesContentBorder(objc::Id self, objc::Sel, objc::BOOL flag, objc::NSUInteger edge) noexcept {
    guarded<int>("setAutorecalculatesContentBorderThickness:forEdge:", 0, [&] {
        KeptState::SetInteger(self, edgeRow("autorecalculatesContentBorder", edge), flag ? 1 : 0);
        return 0;
    });
}

// A window is anchored at its leading edge horizontally and at its top vertically until told otherwise.
constexpr objc::NSInteger kAttributeLeading = 5, kAttributeTop = 3;

// Orientation 0 falls back to 5, any other value to 3. The same fallback serves an anchor never
// set and a failed lookup.
objc::NSInteger anchorAttribute(objc::Id self, objc::Sel, objc::NSInteger orientation) noexcept {
    objc::NSInteger fallback = orientation == 0 ? kAttributeLeading : kAttributeTop;
    return guarded("anchorAttributeForOrientation:", fallback, [&] {
        return KeptState::Integer(self, edgeRow("anchorAttribute", static_cast<objc::NSUInteger>(orientation)), fallback);
    });
}

// Only records the attribute; the window does not move. A negative orientation turns into a large
// unsigned number in the key, the same one the getter makes, so the two still match.
void setAnchorAttribute(objc::Id self, objc::Sel, objc::NSInteger attribute, objc::NSInteger orientation) noexcept {
    guarded<int>("setAnchorAttribute:forOrientation:", 0, [&] {
        KeptState::SetInteger(self, edgeRow("anchorAttribute", static_cast<objc::NSUInteger>(orientation)), attribute);
        return 0;
    });
}

// There is no constraint engine: a window has nothing to lay out or show.
void noLayout(objc::Id, objc::Sel) noexcept {}
// Separate from noLayout because visualizeConstraints: carries an argument.
void noConstraints(objc::Id, objc::Sel, objc::Id) noexcept {}

// -toggleFullScreen: covers the window's screen and marks the mask; again, it goes back to its frame.
void toggleFullScreen(objc::Id self, objc::Sel, objc::Id) noexcept {
    // The kFullScreen bit in _styleMask alone decides the direction. A window at 100, 100 sized
    // 800 by 600 stores those four numbers and takes the screen's frame; the next call reads them
    // back.
    guarded<int>("toggleFullScreen:", 0, [&] {
        auto& mask = instanceVariable<objc::NSUInteger>(self, "_styleMask");
        Rect frame;
        if (mask & kFullScreen) {
            frame = {{KeptState::Real(self, "windowedFrame.x", 0), KeptState::Real(self, "windowedFrame.y", 0)},
                     {KeptState::Real(self, "windowedFrame.width", 0), KeptState::Real(self, "windowedFrame.height", 0)}};
            mask &= ~kFullScreen;
        } else {
            // Saved before the resize below, which would otherwise overwrite the only record of
            // the windowed frame.
            Rect windowed = objc::send<Rect>(self, "frame");
            KeptState::SetReal(self, "windowedFrame.x", windowed.origin.x);
            KeptState::SetReal(self, "windowedFrame.y", windowed.origin.y);
            KeptState::SetReal(self, "windowedFrame.width", windowed.size.width);
            KeptState::SetReal(self, "windowedFrame.height", windowed.size.height);
            objc::Id screen = objc::send<objc::Id>(self, "screen");
            // A window that is on no screen answers nil here, so the main screen stands in.
            if (!screen) screen = objc::send<objc::Id>(objc::lookUpClass("NSScreen"), "mainScreen");
            frame = objc::send<Rect>(screen, "frame");
            // Set only after the frame is saved and the screen measured, so an exception on the
            // way leaves the window marked as windowed.
            mask |= kFullScreen;
        }
        objc::send(self, "setFrame:display:", frame, objc::BOOL{1});
        return 0;
    });
}

// Windows and screens can share these functions because they ask the receiver for nothing but its
// scale.
void addBackingConversions(objc::ClassRef cls) {
    add(cls, "convertRectToBacking:", objc::function_cast<objc::Imp>(&convertRectToBacking), kRectTypes);
    add(cls, "convertRectFromBacking:", objc::function_cast<objc::Imp>(&convertRectFromBacking), kRectTypes);
    add(cls, "backingAlignedRect:options:", objc::function_cast<objc::Imp>(&backingAlignedRect),
        "{_NSRect={_NSPoint=dd}{_NSSize=dd}}56@0:8{_NSRect={_NSPoint=dd}{_NSSize=dd}}16Q48");
}

}  // namespace

void AddScreenMethods() {
    objc::ClassRef screen = objc::lookUpClass("NSScreen");
    addBackingConversions(screen);
    add(screen, "colorSpace", objc::function_cast<objc::Imp>(&screenColorSpace), "@16@0:8");
}

void AddWindowMethods() {
    objc::ClassRef window = objc::lookUpClass("NSWindow");
    // The border, anchor and full-screen methods below keep their values in KeptState. Screens are
    // not registered, as their methods store nothing.
    KeptState::RegisterClass(window);
    addBackingConversions(window);
    add(window, "setStyleMask:", objc::function_cast<objc::Imp>(&setStyleMask), "v24@0:8Q16");
    add(window, "contentBorderThicknessForEdge:", objc::function_cast<objc::Imp>(&contentBorderThickness), "d24@0:8Q16");
    add(window, "setContentBorderThickness:forEdge:", objc::function_cast<objc::Imp>(&setContentBorderThickness),
        "v32@0:8d16Q24");
    add(window, "autorecalculatesContentBorderThicknessForEdge:",
        objc::function_cast<objc::Imp>(&autorecalculatesContentBorder), "C24@0:8Q16");
    // The flag is a single byte but takes a four-byte slot, which puts the edge at 20 and the
    // total at 28.
    add(window, "setAutorecalculatesContentBorderThickness:forEdge:",
        objc::function_cast<objc::Imp>(&setAutorecalculatesContentBorder), "v28@0:8C16Q20");
    add(window, "anchorAttributeForOrientation:", objc::function_cast<objc::Imp>(&anchorAttribute), "q24@0:8q16");
    add(window, "setAnchorAttribute:forOrientation:", objc::function_cast<objc::Imp>(&setAnchorAttribute),
        "v32@0:8q16q24");
    add(window, "layoutIfNeeded", objc::function_cast<objc::Imp>(&noLayout), "v16@0:8");
    add(window, "updateConstraintsIfNeeded", objc::function_cast<objc::Imp>(&noLayout), "v16@0:8");
    add(window, "visualizeConstraints:", objc::function_cast<objc::Imp>(&noConstraints), "v24@0:8@16");
    add(window, "toggleFullScreen:", objc::function_cast<objc::Imp>(&toggleFullScreen), "v24@0:8@16");
}

}  // namespace gnustep
