#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gnustep/appkit/NativeGeometry.h"
#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/KeptState.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

extern "C" objc::Id GSCurrentServer(void);
extern "C" void NSCountWindows(objc::NSInteger* count);
extern "C" void NSWindowList(objc::NSInteger size, objc::NSInteger list[]);

namespace gnustep {

namespace {

constexpr const char* kRectTypes = "{_NSRect={_NSPoint=dd}{_NSSize=dd}}48@0:8{_NSRect={_NSPoint=dd}{_NSSize=dd}}16";
constexpr objc::NSUInteger kTitled = 1, kClosable = 2, kMiniaturizable = 4, kResizable = 8, kFullScreen = 0x4000;

// Windows and screens draw one point to one pixel here, unless the object says otherwise.
double scaleOf(objc::Id object) {
    if (objc::send<objc::BOOL>(object, "respondsToSelector:", objc::selector("backingScaleFactor")))
        if (double scale = objc::send<double>(object, "backingScaleFactor"); scale > 0) return scale;
    return 1.0;
}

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
constexpr unsigned long long kFlipped = 1ULL << 63;

// One axis: its low edge, high edge and size bits sit at shift, shift + 2 and shift + 4.
struct Axis {
    double low, high;
};

bool has(unsigned long long options, int bit) { return (options >> bit) & 1; }

double aligned(double value, unsigned long long options, int bit, bool upwardIsOut, bool tieDown) {
    if (has(options, bit + kInward)) return upwardIsOut ? std::floor(value) : std::ceil(value);
    if (has(options, bit + kOutward)) return upwardIsOut ? std::ceil(value) : std::floor(value);
    return tieDown ? std::ceil(value - 0.5) : std::floor(value + 0.5);
}

bool specified(unsigned long long options, int bit) {
    return has(options, bit + kInward) || has(options, bit + kOutward) || has(options, bit + kNearest);
}

Axis alignAxis(Axis axis, unsigned long long options, int lowBit, bool tieDown) {
    int highBit = lowBit + 2, sizeBit = lowBit + 4;
    bool low = specified(options, lowBit), high = specified(options, highBit), size = specified(options, sizeBit);
    double lowValue = low ? aligned(axis.low, options, lowBit, false, tieDown) : axis.low;
    double highValue = high ? aligned(axis.high, options, highBit, true, tieDown) : axis.high;
    double sizeValue = size ? aligned(axis.high - axis.low, options, sizeBit, true, tieDown) : axis.high - axis.low;
    if (low && high) return {lowValue, highValue};
    if (high) return {highValue - sizeValue, highValue};
    return {lowValue, lowValue + sizeValue};
}

// -backingAlignedRect:options: aligns in backing pixels and answers points. In a flipped rectangle a
// half pixel on the vertical axis rounds towards the top of the screen, as it looks the same way up.
Rect backingAlignedRect(objc::Id self, objc::Sel, Rect rect, unsigned long long options) noexcept {
    return guarded("backingAlignedRect:options:", rect, [&] {
        double scale = scaleOf(self);
        Rect pixels = scaled(rect, scale);
        Axis x = alignAxis({pixels.origin.x, pixels.origin.x + pixels.size.width}, options, 0, false);
        Axis y = alignAxis({pixels.origin.y, pixels.origin.y + pixels.size.height}, options, 1,
                           (options & kFlipped) != 0);
        return scaled(Rect{{x.low, y.low}, {x.high - x.low, y.high - y.low}}, 1.0 / scale);
    });
}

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
        instanceVariable<objc::BOOL>(decoration, "hasTitleBar") = (mask & (kTitled | kClosable | kMiniaturizable)) != 0;
        instanceVariable<objc::BOOL>(decoration, "isTitled") = (mask & kTitled) != 0;
        instanceVariable<objc::BOOL>(decoration, "hasResizeBar") = (mask & kResizable) != 0;
        return;
    }
    if (auto number = static_cast<int>(objc::send<objc::NSInteger>(window, "windowNumber")); number > 0)
        objc::send(GSCurrentServer(), "stylewindow::", static_cast<unsigned>(mask), number);
}

// -setStyleMask: keeps the content rectangle: the frame grows or shrinks around it.
void setStyleMask(objc::Id self, objc::Sel, objc::NSUInteger mask) noexcept {
    guarded<int>("setStyleMask:", 0, [&] {
        Rect content = objc::send<Rect>(self, "contentRectForFrameRect:", objc::send<Rect>(self, "frame"));
        instanceVariable<objc::NSUInteger>(self, "_styleMask") = mask;
        restyleDecorations(self, mask);
        objc::send(self, "setFrame:display:", objc::send<Rect>(self, "frameRectForContentRect:", content), objc::BOOL{1});
        objc::send(instanceVariable<objc::Id>(self, "_wv"), "layout");
        return 0;
    });
}

std::string edgeRow(const char* what, objc::NSUInteger edge) { return std::string(what) + "." + std::to_string(edge); }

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

void setAutorecalculatesContentBorder(objc::Id self, objc::Sel, objc::BOOL flag, objc::NSUInteger edge) noexcept {
    guarded<int>("setAutorecalculatesContentBorderThickness:forEdge:", 0, [&] {
        KeptState::SetInteger(self, edgeRow("autorecalculatesContentBorder", edge), flag ? 1 : 0);
        return 0;
    });
}

// A window is anchored at its leading edge horizontally and at its top vertically until told otherwise.
constexpr objc::NSInteger kAttributeLeading = 5, kAttributeTop = 3;

objc::NSInteger anchorAttribute(objc::Id self, objc::Sel, objc::NSInteger orientation) noexcept {
    objc::NSInteger fallback = orientation == 0 ? kAttributeLeading : kAttributeTop;
    return guarded("anchorAttributeForOrientation:", fallback, [&] {
        return KeptState::Integer(self, edgeRow("anchorAttribute", static_cast<objc::NSUInteger>(orientation)), fallback);
    });
}

void setAnchorAttribute(objc::Id self, objc::Sel, objc::NSInteger attribute, objc::NSInteger orientation) noexcept {
    guarded<int>("setAnchorAttribute:forOrientation:", 0, [&] {
        KeptState::SetInteger(self, edgeRow("anchorAttribute", static_cast<objc::NSUInteger>(orientation)), attribute);
        return 0;
    });
}

// There is no constraint engine, no compositor to hold back and no snapshot to restore: a window has
// nothing to lay out, show or restore.
void nothingToDo(objc::Id, objc::Sel) noexcept {}
void noConstraints(objc::Id, objc::Sel, objc::Id) noexcept {}

objc::Id screenOf(objc::Id window) {
    objc::Id screen = objc::send<objc::Id>(window, "screen");
    return screen ? screen : objc::send<objc::Id>(objc::lookUpClass("NSScreen"), "mainScreen");
}

// -toggleFullScreen: covers the window's screen and marks the mask; again, it goes back to its frame.
void toggleFullScreen(objc::Id self, objc::Sel, objc::Id) noexcept {
    guarded<int>("toggleFullScreen:", 0, [&] {
        auto& mask = instanceVariable<objc::NSUInteger>(self, "_styleMask");
        Rect frame;
        if (mask & kFullScreen) {
            frame = {{KeptState::Real(self, "windowedFrame.x", 0), KeptState::Real(self, "windowedFrame.y", 0)},
                     {KeptState::Real(self, "windowedFrame.width", 0), KeptState::Real(self, "windowedFrame.height", 0)}};
            mask &= ~kFullScreen;
        } else {
            Rect windowed = objc::send<Rect>(self, "frame");
            KeptState::SetReal(self, "windowedFrame.x", windowed.origin.x);
            KeptState::SetReal(self, "windowedFrame.y", windowed.origin.y);
            KeptState::SetReal(self, "windowedFrame.width", windowed.size.width);
            KeptState::SetReal(self, "windowedFrame.height", windowed.size.height);
            frame = objc::send<Rect>(screenOf(self), "frame");
            mask |= kFullScreen;
        }
        objc::send(self, "setFrame:display:", frame, objc::BOOL{1});
        return 0;
    });
}

// A window draws in its screen's colour space until told otherwise.
objc::Id screenSpaceOf(objc::Id window) { return objc::send<objc::Id>(screenOf(window), "colorSpace"); }

// Each window has a tile of its own, made when it is first asked for and kept with the window.
objc::Id newDockTileOf(objc::Id window) {
    objc::Owned tile{objc::send<objc::Id>(objc::lookUpClass("NSDockTile"), "new")};
    instanceVariable<objc::Id>(tile.get(), "_owner") = window;  // the window keeps the tile, not the reverse
    KeptState::SetObject(window, "dockTile", tile.get());
    return tile.get();
}

// A tile may outlive its window (a caller still holds it): the window takes itself off its tile as it
// goes, before its kept rows, the tile among them, are dropped.
Original originalDealloc;

void deallocLeavingTile(objc::Id self, objc::Sel selector) noexcept {
    guarded<int>("dealloc", 0, [&] {
        objc::send(KeptState::Object(self, "dockTile"), "setOwner:", objc::Id{nullptr});
        return 0;
    });
    originalDealloc.call<void>(self, selector);
}

// The window properties GNUstep lacks, or takes and forgets: each is kept in the side table under its
// getter's name (or the row of the property it reads), and reads the real platform's default until set.
enum class Kept { Flag, Integer, Unsigned, Size, Object };
struct KeptProperty {
    const char* getter;
    const char* setter;  // nil for a read-only property
    Kept kind;
    double fallback = 0;                       // a size's fallback is that many on each side
    objc::Id (*fallbackObject)(objc::Id) = nullptr;
    const char* row = nullptr;                 // nil: the getter's own
};

constexpr KeptProperty kKeptProperties[] = {
    {"allowsConcurrentViewDrawing", "setAllowsConcurrentViewDrawing:", Kept::Flag, 1},
    {"canBecomeVisibleWithoutLogin", "setCanBecomeVisibleWithoutLogin:", Kept::Flag, 0},
    {"isMovable", "setMovable:", Kept::Flag, 1},
    {"isRestorable", "setRestorable:", Kept::Flag, 1},
    {"preventsApplicationTerminationWhenModal", "setPreventsApplicationTerminationWhenModal:", Kept::Flag, 1},
    {"worksWhenModal", "setWorksWhenModal:", Kept::Flag, 0},
    {"showsResizeIndicator", "setShowsResizeIndicator:", Kept::Flag, 1},
    {"inLiveResize", nullptr, Kept::Flag, 0},  // no live resize is ever seen from here
    {"titlebarAppearsTransparent", "setTitlebarAppearsTransparent:", Kept::Flag, 0},
    {"titleVisibility", "setTitleVisibility:", Kept::Integer, 0},
    {"collectionBehavior", "setCollectionBehavior:", Kept::Unsigned, 0},
    {"animationBehavior", "setAnimationBehavior:", Kept::Integer, 0},
    {"preferredBackingLocation", "setPreferredBackingLocation:", Kept::Unsigned, 0},
    {"backingLocation", nullptr, Kept::Unsigned, 0, nullptr, "preferredBackingLocation"},
    {"sharingType", "setSharingType:", Kept::Unsigned, 1},  // read-only sharing
    {"aspectRatio", "setAspectRatio:", Kept::Size, 0},
    {"contentAspectRatio", "setContentAspectRatio:", Kept::Size, 0},
    {"representedURL", "setRepresentedURL:", Kept::Object},
    {"restorationClass", "setRestorationClass:", Kept::Object},
    {"colorSpace", "setColorSpace:", Kept::Object, 0, &screenSpaceOf},
    {"dockTile", nullptr, Kept::Object, 0, &newDockTileOf},
};

const KeptProperty& keptProperty(objc::Sel selector) {
    const char* name = objc::selectorName(selector);
    for (const KeptProperty& property : kKeptProperties)
        if (std::strcmp(name, property.getter) == 0 || (property.setter && std::strcmp(name, property.setter) == 0))
            return property;
    throw std::logic_error(std::string("No kept window property for ") + name);
}

std::string rowOf(const KeptProperty& property) { return property.row ? property.row : property.getter; }

objc::NSInteger keptInteger(objc::Id self, objc::Sel selector) noexcept {
    return guarded<objc::NSInteger>(objc::selectorName(selector), 0, [&] {
        const KeptProperty& property = keptProperty(selector);
        return KeptState::Integer(self, rowOf(property), static_cast<objc::NSInteger>(property.fallback));
    });
}

void keepInteger(objc::Id self, objc::Sel selector, objc::NSInteger value) noexcept {
    guarded<int>(objc::selectorName(selector), 0, [&] {
        KeptState::SetInteger(self, rowOf(keptProperty(selector)), value);
        return 0;
    });
}

objc::BOOL keptFlag(objc::Id self, objc::Sel selector) noexcept { return keptInteger(self, selector) ? 1 : 0; }
void keepFlag(objc::Id self, objc::Sel selector, objc::BOOL flag) noexcept { keepInteger(self, selector, flag & 1); }

Size keptSize(objc::Id self, objc::Sel selector) noexcept {
    return guarded<Size>(objc::selectorName(selector), {}, [&] {
        const KeptProperty& property = keptProperty(selector);
        std::string row = rowOf(property);
        return Size{KeptState::Real(self, row + ".width", property.fallback),
                    KeptState::Real(self, row + ".height", property.fallback)};
    });
}

void keepSize(objc::Id self, objc::Sel selector, Size size) noexcept {
    guarded<int>(objc::selectorName(selector), 0, [&] {
        std::string row = rowOf(keptProperty(selector));
        KeptState::SetReal(self, row + ".width", size.width);
        KeptState::SetReal(self, row + ".height", size.height);
        return 0;
    });
}

objc::Id keptObject(objc::Id self, objc::Sel selector) noexcept {
    return guarded<objc::Id>(objc::selectorName(selector), nullptr, [&] {
        const KeptProperty& property = keptProperty(selector);
        objc::Id kept = KeptState::Object(self, rowOf(property));
        return kept || !property.fallbackObject ? kept : property.fallbackObject(self);
    });
}

void keepObject(objc::Id self, objc::Sel selector, objc::Id value) noexcept {
    guarded<int>(objc::selectorName(selector), 0, [&] {
        KeptState::SetObject(self, rowOf(keptProperty(selector)), value);
        return 0;
    });
}

struct KeptMethods {
    objc::Imp getter, setter;
    const char *getterTypes, *setterTypes;
};

KeptMethods keptMethods(Kept kind) {
    using objc::function_cast;
    switch (kind) {
        case Kept::Flag:
            return {function_cast<objc::Imp>(&keptFlag), function_cast<objc::Imp>(&keepFlag), "C16@0:8", "v20@0:8C16"};
        case Kept::Integer:
            return {function_cast<objc::Imp>(&keptInteger), function_cast<objc::Imp>(&keepInteger), "q16@0:8",
                    "v24@0:8q16"};
        case Kept::Unsigned:
            return {function_cast<objc::Imp>(&keptInteger), function_cast<objc::Imp>(&keepInteger), "Q16@0:8",
                    "v24@0:8Q16"};
        case Kept::Size:
            return {function_cast<objc::Imp>(&keptSize), function_cast<objc::Imp>(&keepSize),
                    "{_NSSize=dd}16@0:8", "v32@0:8{_NSSize=dd}16"};
        case Kept::Object:
            break;
    }
    return {function_cast<objc::Imp>(&keptObject), function_cast<objc::Imp>(&keepObject), "@16@0:8", "v24@0:8@16"};
}

void putKeptProperties(objc::ClassRef window) {
    for (const KeptProperty& property : kKeptProperties) {
        KeptMethods methods = keptMethods(property.kind);
        put(window, property.getter, methods.getter, methods.getterTypes);
        if (property.setter) put(window, property.setter, methods.setter, methods.setterTypes);
    }
}

objc::Id applicationWindows() {
    return objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("NSApplication"), "sharedApplication"),
                                "windows");
}

std::vector<objc::Id> elementsOf(objc::Id array) {
    std::vector<objc::Id> elements(objc::send<objc::NSUInteger>(array, "count"));
    for (std::size_t index = 0; index < elements.size(); ++index)
        elements[index] = objc::send<objc::Id>(array, "objectAtIndex:", objc::NSUInteger{index});
    return elements;
}

// A sheet is attached to a window of the application; it knows nothing of that itself.
objc::BOOL isSheet(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::BOOL>("isSheet", 0, [&] {
        for (objc::Id window : elementsOf(applicationWindows()))
            if (objc::send<objc::Id>(window, "attachedSheet") == self) return objc::BOOL{1};
        return objc::BOOL{0};
    });
}

// There is one space here: a window is on it while it is on screen.
objc::BOOL isOnActiveSpace(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::BOOL>("isOnActiveSpace", 0, [&] { return objc::send<objc::BOOL>(self, "isVisible"); });
}

// Each drawer lives in a drawer window of the application's, which knows the drawer.
objc::Id drawers(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::Id>("drawers", nullptr, [&] {
        objc::Id found = objc::send<objc::Id>(objc::lookUpClass("NSMutableArray"), "array");
        objc::ClassRef drawerWindow = objc::lookUpClass("GSDrawerWindow");
        for (objc::Id window : elementsOf(applicationWindows())) {
            if (!drawerWindow || !objc::send<objc::BOOL>(window, "isKindOfClass:", drawerWindow)) continue;
            objc::Id drawer = instanceVariable<objc::Id>(window, "_drawer");
            if (drawer && objc::send<objc::Id>(drawer, "parentWindow") == self)
                objc::send(found, "addObject:", drawer);
        }
        return found;
    });
}

// The application's windows on screen, front to back.
std::vector<objc::Id> windowsOnScreen() {
    objc::NSInteger count = 0;
    NSCountWindows(&count);
    std::vector<objc::NSInteger> numbers(static_cast<std::size_t>(count > 0 ? count : 0));
    if (!numbers.empty()) NSWindowList(count, numbers.data());
    objc::Id application = objc::send<objc::Id>(objc::lookUpClass("NSApplication"), "sharedApplication");
    std::vector<objc::Id> windows;
    for (objc::NSInteger number : numbers) {
        objc::Id window = objc::send<objc::Id>(application, "windowWithWindowNumber:", number);
        if (window && objc::send<objc::BOOL>(window, "isVisible")) windows.push_back(window);
    }
    return windows;
}

// Every window here is the application's and on the one space, whatever the options ask.
objc::Id windowNumbersWithOptions(objc::Id, objc::Sel, objc::NSUInteger) noexcept {
    return guarded<objc::Id>("windowNumbersWithOptions:", nullptr, [] {
        objc::Id numbers = objc::send<objc::Id>(objc::lookUpClass("NSMutableArray"), "array");
        for (objc::Id window : windowsOnScreen()) {
            objc::NSInteger number = objc::send<objc::NSInteger>(window, "windowNumber");
            objc::send(numbers, "addObject:",
                       objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithInteger:", number));
        }
        return numbers;
    });
}

bool contains(Rect frame, Point point) {
    return point.x >= frame.origin.x && point.x < frame.origin.x + frame.size.width && point.y >= frame.origin.y &&
           point.y < frame.origin.y + frame.size.height;
}

// The frontmost window under the point, below the given one when it is not 0.
objc::NSInteger windowNumberAtPoint(objc::Id, objc::Sel, Point point, objc::NSInteger below) noexcept {
    return guarded<objc::NSInteger>("windowNumberAtPoint:belowWindowWithWindowNumber:", 0, [&] {
        bool passed = below == 0;
        for (objc::Id window : windowsOnScreen()) {
            objc::NSInteger number = objc::send<objc::NSInteger>(window, "windowNumber");
            if (passed && contains(objc::send<Rect>(window, "frame"), point)) return number;
            if (number == below) passed = true;
        }
        return objc::NSInteger{0};
    });
}

Original originalRegisterForDraggedTypes;

// An empty list registers nothing, where GNUstep raises for want of types.
void registerForDraggedTypes(objc::Id self, objc::Sel selector, objc::Id types) noexcept {
    if (objc::send<objc::NSUInteger>(types, "count") == 0) return;
    originalRegisterForDraggedTypes.call<void>(self, selector, types);
}

Original originalSetRepresentedFilename;

// A window represents no file until it is given one: GNUstep starts it off with its placeholder title.
objc::Id representedFilename(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::Id>("representedFilename", nullptr, [&] {
        if (KeptState::Integer(self, "representsFile", 0))
            return instanceVariable<objc::Id>(self, "_representedFilename");
        return objc::send<objc::Id>(objc::lookUpClass("NSString"), "string");
    });
}

void setRepresentedFilename(objc::Id self, objc::Sel selector, objc::Id filename) noexcept {
    originalSetRepresentedFilename.call<void>(self, selector, filename);
    guarded<int>("setRepresentedFilename:", 0, [&] {
        KeptState::SetInteger(self, "representsFile", 1);
        return 0;
    });
}

Original originalControllerWindow;

// A controller made without a window and without a nib has no window to load: GNUstep raises on its
// nil nib path.
objc::Id controllerWindow(objc::Id self, objc::Sel selector) noexcept {
    bool nothingToLoad = guarded<bool>("window", false, [&] {
        return !instanceVariable<objc::Id>(self, "_window") && !instanceVariable<objc::Id>(self, "_window_nib_name") &&
               !instanceVariable<objc::Id>(self, "_window_nib_path");
    });
    return nothingToLoad ? nullptr : originalControllerWindow.call<objc::Id>(self, selector);
}

void addWindowLists(objc::ClassRef window) {
    objc::ClassRef meta = metaclassOf("NSWindow");
    put(meta, "windowNumbersWithOptions:", objc::function_cast<objc::Imp>(&windowNumbersWithOptions), "@24@0:8Q16");
    put(meta, "windowNumberAtPoint:belowWindowWithWindowNumber:",
        objc::function_cast<objc::Imp>(&windowNumberAtPoint), "q40@0:8{_NSPoint=dd}16q32");
    put(window, "drawers", objc::function_cast<objc::Imp>(&drawers), "@16@0:8");
    add(window, "isSheet", objc::function_cast<objc::Imp>(&isSheet), "C16@0:8");
    add(window, "isOnActiveSpace", objc::function_cast<objc::Imp>(&isOnActiveSpace), "C16@0:8");
}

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
    KeptState::RegisterClass(window);
    originalDealloc = replace(window, "dealloc", objc::function_cast<objc::Imp>(&deallocLeavingTile));  // runs first
    addBackingConversions(window);
    add(window, "setStyleMask:", objc::function_cast<objc::Imp>(&setStyleMask), "v24@0:8Q16");
    add(window, "contentBorderThicknessForEdge:", objc::function_cast<objc::Imp>(&contentBorderThickness), "d24@0:8Q16");
    add(window, "setContentBorderThickness:forEdge:", objc::function_cast<objc::Imp>(&setContentBorderThickness),
        "v32@0:8d16Q24");
    add(window, "autorecalculatesContentBorderThicknessForEdge:",
        objc::function_cast<objc::Imp>(&autorecalculatesContentBorder), "C24@0:8Q16");
    add(window, "setAutorecalculatesContentBorderThickness:forEdge:",
        objc::function_cast<objc::Imp>(&setAutorecalculatesContentBorder), "v28@0:8C16Q20");
    add(window, "anchorAttributeForOrientation:", objc::function_cast<objc::Imp>(&anchorAttribute), "q24@0:8q16");
    add(window, "setAnchorAttribute:forOrientation:", objc::function_cast<objc::Imp>(&setAnchorAttribute),
        "v32@0:8q16q24");
    add(window, "layoutIfNeeded", objc::function_cast<objc::Imp>(&nothingToDo), "v16@0:8");
    add(window, "updateConstraintsIfNeeded", objc::function_cast<objc::Imp>(&nothingToDo), "v16@0:8");
    add(window, "visualizeConstraints:", objc::function_cast<objc::Imp>(&noConstraints), "v24@0:8@16");
    add(window, "toggleFullScreen:", objc::function_cast<objc::Imp>(&toggleFullScreen), "v24@0:8@16");
    for (const char* selector :
         {"disableScreenUpdatesUntilFlush", "enableSnapshotRestoration", "disableSnapshotRestoration"})
        add(window, selector, objc::function_cast<objc::Imp>(&nothingToDo), "v16@0:8");
    putKeptProperties(window);
    addWindowLists(window);
    originalRegisterForDraggedTypes = replace(window, "registerForDraggedTypes:",
                                              objc::function_cast<objc::Imp>(&registerForDraggedTypes));
    put(window, "representedFilename", objc::function_cast<objc::Imp>(&representedFilename), "@16@0:8");
    originalSetRepresentedFilename =
        replace(window, "setRepresentedFilename:", objc::function_cast<objc::Imp>(&setRepresentedFilename));
    originalControllerWindow = replace(objc::lookUpClass("NSWindowController"), "window",
                                       objc::function_cast<objc::Imp>(&controllerWindow));
}

}  // namespace gnustep
