/*
 * Turns calls on a window wrapper into Objective-C messages to the native NSWindow and converts
 * the answers back. Many members are one line over a few private helpers, such as action, send,
 * flag, text and object, which fetch the native window, convert the value and send the selector;
 * macros write out the regular getter and setter pairs. Style and collection options are bits of
 * two native words, changed by reading, altering and writing back. Some newer features are guarded
 * by a system version test or by asking the window. A window made here belongs to its wrapper; one
 * wrapped from elsewhere is not handed over.
 */
#include "wrappers/cocoa/windows/NSWindow.h"

#include <optional>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/Scheduler.h"
#include "platform/objc/Send.h"
#include "platform/framework/MemoryBlock.h"
#include "platform/objc/Classes.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/collections/NSNumber.h"
#include "wrappers/cocoa/graphics/NSColor.h"
#include "wrappers/cocoa/graphics/NSColorspace.h"
#include "wrappers/cocoa/graphics/NSGraphicsContext.h"
#include "wrappers/cocoa/graphics/NSImage.h"
#include "wrappers/cocoa/menus/NSToolbar.h"
#include "wrappers/cocoa/services/NSPasteboard.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/cocoa/text/NSText.h"
#include "wrappers/cocoa/views/NSButtonCell.h"
#include "wrappers/cocoa/views/NSView.h"
#include "wrappers/cocoa/windows/NSDockTile.h"
#include "wrappers/cocoa/windows/NSDrawer.h"
#include "wrappers/cocoa/windows/NSEvent.h"
#include "wrappers/cocoa/windows/NSScreen.h"
#include "wrappers/cocoa/windows/NSWindowController.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/FileManager.h"
#include "wrappers/core/SystemVersion.h"
#include "wrappers/core/Frameworks.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
// The constant exists for its initializer, which registers the wrapper under the native class name
// at program start.
const bool registered = RegisterWrapper<NSWindow>("NSWindow");

// Bits of AppKit's window style mask. The last is three in one: 0x2000 for the HUD look, 0x10 for
// a utility window and 0x1 for a title bar make 0x2011.
constexpr uint32_t kClosable = 2, kResizable = 8, kFullScreen = 0x4000, kFullSizeContentView = 0x8000,
                   kHUDTitledUtility = 0x2011;

// The gate for collection flags without a version test, so that one macro can serve gated and
// ungated flags alike.
bool alwaysAvailable() { return true; }

// The object should not be nil: a message to nil returns zero, which reads here as "does not
// answer".
bool answersSelector(objc::Id object, const char* selector) {
    return FromBOOL(objc::send<objc::BOOL>(object, "respondsToSelector:", objc::selector(selector)));
}
// AppKit's value for a buffered backing store.
constexpr objc::NSUInteger kBuffered = 2;
}  // namespace

objc::ClassRef NSWindow::ClassRef() {
    // Looked up by name on the first call and kept for the class-level messages below.
    static const objc::ClassRef cls = NSClassFromString("NSWindow");
    return cls;
}

NSWindow::NSWindow(NSRect contentRect, uint32_t styleMask, NSBackingStoreType backing, bool defer) {
    // The init call returns a reference the caller owns, and the closing true makes the wrapper
    // its owner. The mask and backing type are widened to NSUInteger because a message send does
    // not convert arguments to the width the native method expects.
    NSObject::Constructor(InitializeWith(Allocate("NSWindow"), "initWithContentRect:styleMask:backing:defer:",
                                         contentRect, objc::NSUInteger{styleMask}, objc::NSUInteger{backing},
                                         ToBOOL(defer)),
                          true);
    // Has to follow the constructor call above, since the message goes to the native object that
    // call stored in m_id.
    keepWhenClosed();
}

NSWindow::NSWindow(NSRect contentRect, uint32_t styleMask, NSBackingStoreType backing, bool defer,
                   const framework::Ref<NSScreen>& screen) {
    // With a screen given, AppKit reads the origin of contentRect relative to that screen's lower
    // left corner.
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
    // Tested first, because the next line asks the window for its handle.
    if (!window) throw framework::NilObjectException("");
    // False because the native window still belongs to the gui window; this wrapper takes over no
    // reference.
    NSObject::Constructor(window->Handle(), false);
}

framework::Ref<NSWindow> NSWindow::Operator_Convert(const framework::Ref<framework::gui::Window>& window) const {
    // Converts the argument and does not use this object. A nil window raises NilObjectException
    // from the constructor.
    return framework::New<NSWindow>(window);
}

framework::Ref<framework::gui::Window> NSWindow::Operator_ConvertWindow() const {
    // A linear search for the gui window whose native object compares equal to this one, with a
    // temporary wrapper made for each candidate. The loop yields, so windows may open or close
    // between passes: the count is read afresh each time, and the window is tested before use.
    for (std::size_t index = 0; index < framework::gui::Window::getWindowCount(); ++index) {
        auto window = framework::gui::Window::getWindow(index);
        if (window && Operator_Convert(window)->Operator_Compare(this) == 0) return window;
        framework::YieldToScheduler();
    }
    // Reached for a native window that no gui window stands for, such as a panel the system made.
    return nullptr;
}

void NSWindow::MakeHUDWindow() {
    auto window = Operator_ConvertWindow();
    // The resize and close settings are read from the gui window, so a native window without one
    // cannot be converted.
    if (!window) throw framework::NilObjectException("");
    // The mask is built anew, not added to the present one, so other style bits are dropped. A
    // window that can be resized and closed gets 0x2011 | 8 | 2 = 0x201B; one that can do neither
    // gets 0x2011.
    uint32_t mask = kHUDTitledUtility | (window->Resizeable() ? kResizable : 0) | (window->CloseButton() ? kClosable : 0);
    StyleMask(mask);
}

// Puts the transparency into the background colour instead of the whole window, so that controls
// stay solid: with alpha 0.5 the background is half see-through and the text on it is not.
void NSWindow::Transparency(double alpha) {
    auto background = BackgroundColor();
    if (!background) throw framework::NilObjectException("");
    auto translucent = background->ColorWithAlpha(static_cast<float>(alpha));
    // The window's own alpha applies to everything in it and would fade the content and the
    // background a second time, so it goes back to full.
    AlphaValue(1.0f);
    // An opaque window promises AppKit that nothing behind it shows through, so the mark must go
    // for a translucent background to blend.
    IsOpaque(false);
    BackgroundColor(translucent);
    // The shadow follows the shape of what is drawn and is kept by the system, so it has to be
    // worked out again once the background has changed.
    InvalidateShadow();
}





// This and the other getters built on object answer nil when the window has no such object, so a
// plain nil test is enough.
framework::Ref<NSWindow> NSWindow::AttachedSheet() const { return object<NSWindow>("attachedSheet"); }
framework::Ref<NSColor> NSWindow::BackgroundColor() const { return object<NSColor>("backgroundColor"); }
void NSWindow::BackgroundColor(const framework::Ref<NSColor>& color) { setObject("setBackgroundColor:", color.get()); }
framework::Ref<NSColorspace> NSWindow::ColorSpace() const { return object<NSColorspace>("colorSpace"); }
void NSWindow::ColorSpace(const framework::Ref<NSColorspace>& space) { setObject("setColorSpace:", space.get()); }
framework::Ref<NSView> NSWindow::ContentView() const { return object<NSView>("contentView"); }
void NSWindow::ContentView(const framework::Ref<NSView>& view) { setObject("setContentView:", view.get()); }
framework::Ref<NSEvent> NSWindow::CurrentEvent() const { return object<NSEvent>("currentEvent"); }
framework::Ref<NSButtonCell> NSWindow::DefaultButtonCell() const { return object<NSButtonCell>("defaultButtonCell"); }
void NSWindow::DefaultButtonCell(const framework::Ref<NSButtonCell>& cell) {
    setObject("setDefaultButtonCell:", cell.get());
}
framework::Ref<NSDictionary> NSWindow::DeviceDescription() const { return object<NSDictionary>("deviceDescription"); }
framework::Ref<NSDockTile> NSWindow::DockTile() const { return object<NSDockTile>("dockTile"); }
framework::Ref<NSResponder> NSWindow::FirstResponder() const { return object<NSResponder>("firstResponder"); }
framework::Ref<NSGraphicsContext> NSWindow::GraphicsContext() const {
    return object<NSGraphicsContext>("graphicsContext");
}
framework::Ref<NSView> NSWindow::InitialFirstResponder() const { return object<NSView>("initialFirstResponder"); }
// AppKit gives this view the focus when the window first comes on screen. To move the focus in a
// window already shown, use MakeFirstResponder.
void NSWindow::InitialFirstResponder(const framework::Ref<NSView>& view) {
    setObject("setInitialFirstResponder:", view.get());
}
framework::Ref<NSImage> NSWindow::MiniwindowImage() const { return object<NSImage>("miniwindowImage"); }
void NSWindow::MiniwindowImage(const framework::Ref<NSImage>& image) { setObject("setMiniwindowImage:", image.get()); }
framework::Ref<NSWindow> NSWindow::ParentWindow() const { return object<NSWindow>("parentWindow"); }
void NSWindow::ParentWindow(const framework::Ref<NSWindow>& window) { setObject("setParentWindow:", window.get()); }

framework::Ref<NSWindowController> NSWindow::WindowController() const {
    // Unlike the getters built on object, this makes a wrapper even when the window has no
    // controller. The result is therefore not nil, and the wrapper itself must be asked whether it
    // holds anything.
    return framework::New<NSWindowController>(objc::send<objc::Id>(Operator_Convert(), "windowController"), false);
}

void NSWindow::WindowController(const framework::Ref<NSWindowController>& controller) {
    objc::Id window = Operator_Convert();
    // The controller goes through RequiredNativeOf, where setObject uses NativeOf: it is an
    // argument that must be given, and it is named for the error.
    objc::send(window, "setWindowController:", RequiredNativeOf(controller.get(), "controller"));
}

framework::Ref<NSScreen> NSWindow::WindowDeepestScreen() const { return object<NSScreen>("deepestScreen"); }
framework::Ref<NSScreen> NSWindow::WindowScreen() const { return object<NSScreen>("screen"); }
framework::Ref<CocoaToolbar::NSToolbar> NSWindow::WindowToolbar() const {
    return object<CocoaToolbar::NSToolbar>("toolbar");
}
void NSWindow::WindowToolbar(const framework::Ref<CocoaToolbar::NSToolbar>& toolbar) {
    setObject("setToolbar:", toolbar.get());
}

// Makes a getter and a setter of one name, told apart by their parameters. Both selectors are
// spelled out because AppKit's getters follow no single pattern: isOpaque, hasShadow, canHide.
// Selectors are strings resolved at run time, so a misspelt one still compiles and shows only when
// it is sent.
#define CORVANE_WINDOW_FLAG(name, getter, setter) \
    bool NSWindow::name() const { return flag(getter); } \
    void NSWindow::name(bool value) { setFlag(setter, value); }
// Two entries need care. DocumentEdited and IsDocumentEdited reach the same native property, so
// setting one changes what the other reads. IsReleasedWhenClosed can undo keepWhenClosed: set to
// true on a window made by this wrapper, closing gives up the reference the wrapper still counts
// as its own.
CORVANE_WINDOW_FLAG(AcceptsMouseMovedEvents, "acceptsMouseMovedEvents", "setAcceptsMouseMovedEvents:")
CORVANE_WINDOW_FLAG(AllowsConcurrentViewDrawing, "allowsConcurrentViewDrawing", "setAllowsConcurrentViewDrawing:")
CORVANE_WINDOW_FLAG(AllowsToolTipsWhenApplicationIsInactive, "allowsToolTipsWhenApplicationIsInactive",
                    "setAllowsToolTipsWhenApplicationIsInactive:")
CORVANE_WINDOW_FLAG(Autodisplay, "isAutodisplay", "setAutodisplay:")
CORVANE_WINDOW_FLAG(AutorecalculatesKeyViewLoop, "autorecalculatesKeyViewLoop", "setAutorecalculatesKeyViewLoop:")
CORVANE_WINDOW_FLAG(CanBecomeVisibleWithoutLogin, "canBecomeVisibleWithoutLogin", "setCanBecomeVisibleWithoutLogin:")
CORVANE_WINDOW_FLAG(CanHide, "canHide", "setCanHide:")
CORVANE_WINDOW_FLAG(DisplaysWhenScreenProfileChanges, "displaysWhenScreenProfileChanges",
                    "setDisplaysWhenScreenProfileChanges:")
CORVANE_WINDOW_FLAG(DocumentEdited, "isDocumentEdited", "setDocumentEdited:")
CORVANE_WINDOW_FLAG(DynamicDepthLimit, "hasDynamicDepthLimit", "setDynamicDepthLimit:")
CORVANE_WINDOW_FLAG(HasShadow, "hasShadow", "setHasShadow:")
CORVANE_WINDOW_FLAG(HidesOnDeactivate, "hidesOnDeactivate", "setHidesOnDeactivate:")
CORVANE_WINDOW_FLAG(IgnoresMouseEvents, "ignoresMouseEvents", "setIgnoresMouseEvents:")
CORVANE_WINDOW_FLAG(IsDocumentEdited, "isDocumentEdited", "setDocumentEdited:")
CORVANE_WINDOW_FLAG(IsExcludedFromWindowsMenu, "isExcludedFromWindowsMenu", "setExcludedFromWindowsMenu:")
CORVANE_WINDOW_FLAG(IsMovable, "isMovable", "setMovable:")
CORVANE_WINDOW_FLAG(IsOpaque, "isOpaque", "setOpaque:")
CORVANE_WINDOW_FLAG(IsReleasedWhenClosed, "isReleasedWhenClosed", "setReleasedWhenClosed:")
CORVANE_WINDOW_FLAG(IsRestorable, "isRestorable", "setRestorable:")
CORVANE_WINDOW_FLAG(MovableByBackground, "isMovableByWindowBackground", "setMovableByWindowBackground:")
CORVANE_WINDOW_FLAG(OneShot, "isOneShot", "setOneShot:")
CORVANE_WINDOW_FLAG(PreservesContentDuringLiveResize, "preservesContentDuringLiveResize",
                    "setPreservesContentDuringLiveResize:")
CORVANE_WINDOW_FLAG(PreventsAppTerminationWhenModal, "preventsApplicationTerminationWhenModal",
                    "setPreventsApplicationTerminationWhenModal:")
CORVANE_WINDOW_FLAG(ShowsResizeIndicator, "showsResizeIndicator", "setShowsResizeIndicator:")
CORVANE_WINDOW_FLAG(ShowsToolbarButton, "showsToolbarButton", "setShowsToolbarButton:")
CORVANE_WINDOW_FLAG(ViewsNeedDisplay, "viewsNeedDisplay", "setViewsNeedDisplay:")
CORVANE_WINDOW_FLAG(WorksWhenModal, "worksWhenModal", "setWorksWhenModal:")
#undef CORVANE_WINDOW_FLAG

#define CORVANE_WINDOW_STATE(name, getter) \
    bool NSWindow::name() const { return flag(getter); }
CORVANE_WINDOW_STATE(AreCursorRectsEnabled, "areCursorRectsEnabled")
CORVANE_WINDOW_STATE(CanBecomeKeyWindow, "canBecomeKeyWindow")
CORVANE_WINDOW_STATE(CanBecomeMainWindow, "canBecomeMainWindow")
CORVANE_WINDOW_STATE(CanStoreColor, "canStoreColor")
CORVANE_WINDOW_STATE(InLiveResize, "inLiveResize")
CORVANE_WINDOW_STATE(IsFlushWindowDisabled, "isFlushWindowDisabled")
CORVANE_WINDOW_STATE(IsKeyWindow, "isKeyWindow")
CORVANE_WINDOW_STATE(IsMainWindow, "isMainWindow")
CORVANE_WINDOW_STATE(IsMiniaturized, "isMiniaturized")
CORVANE_WINDOW_STATE(IsOnActiveSpace, "isOnActiveSpace")
CORVANE_WINDOW_STATE(IsSheet, "isSheet")
CORVANE_WINDOW_STATE(IsVisible, "isVisible")
CORVANE_WINDOW_STATE(IsZoomed, "isZoomed")
#undef CORVANE_WINDOW_STATE

int32_t NSWindow::CollectionBehavior() const {
    // The native word is as wide as a pointer. The cut to 32 bits keeps the flags handled here,
    // the highest of which is 0x100.
    return static_cast<int32_t>(objc::send<objc::NSUInteger>(Operator_Convert(), "collectionBehavior"));
}

void NSWindow::CollectionBehavior(int32_t behavior) {
    // The step through uint32_t prevents sign extension. With bit 31 set the argument is negative,
    // and a direct cast would turn 0x80000000 into 0xFFFFFFFF80000000 on a 64-bit system.
    objc::send(Operator_Convert(),
               "setCollectionBehavior:", static_cast<objc::NSUInteger>(static_cast<uint32_t>(behavior)));
}

uint32_t NSWindow::StyleMask() const {
    return static_cast<uint32_t>(objc::send<objc::NSUInteger>(Operator_Convert(), "styleMask"));
}

// Replaces the whole mask. To change one option and keep the rest, go through styleBit.
void NSWindow::StyleMask(uint32_t mask) { objc::send(Operator_Convert(), "setStyleMask:", objc::NSUInteger{mask}); }

bool NSWindow::TitlebarAppearsTransparent() const {
    // The version is tested first, and the && stops there on older systems: sending a selector the
    // window does not know would raise an exception.
    return SystemVersion::IsAtLeast10_10() && flag("titlebarAppearsTransparent");
}

void NSWindow::TitlebarAppearsTransparent(bool transparent) {
    // On older systems the call does nothing, and the getter goes on answering false.
    if (SystemVersion::IsAtLeast10_10()) setFlag("setTitlebarAppearsTransparent:", transparent);
}

NSWindow::NSWindowTitleVisibility NSWindow::WindowTitleVisibility() const {
    // Without the property a title cannot be hidden, so "visible" is the fitting answer there.
    if (!SystemVersion::IsAtLeast10_10()) return NSWindowTitleVisible;
    return static_cast<NSWindowTitleVisibility>(objc::send<objc::NSInteger>(Operator_Convert(), "titleVisibility"));
}

void NSWindow::WindowTitleVisibility(NSWindowTitleVisibility visibility) {
    if (SystemVersion::IsAtLeast10_10())
        objc::send(Operator_Convert(), "setTitleVisibility:", static_cast<objc::NSInteger>(visibility));
}

// True when at least one bit of the argument is set; callers here pass a single bit.
bool NSWindow::behaviourBit(uint32_t bit) const { return (static_cast<uint32_t>(CollectionBehavior()) & bit) != 0; }

void NSWindow::behaviourBit(uint32_t bit, bool value) {
    // Reads the word, changes one bit and writes it back, so the other flags survive. From 0x81,
    // setting 0x2 gives 0x83, and clearing 0x80 gives 0x1.
    auto word = static_cast<uint32_t>(CollectionBehavior());
    CollectionBehavior(static_cast<int32_t>(value ? word | bit : word & ~bit));
}

bool NSWindow::styleBit(uint32_t bit) const { return (StyleMask() & bit) != 0; }

void NSWindow::styleBit(uint32_t bit, bool value) {
    // The same read, change and write for the style mask: from 0xF, setting 0x8000 gives 0x800F,
    // and clearing it gives 0xF again.
    uint32_t word = StyleMask();
    StyleMask(value ? word | bit : word & ~bit);
}

// Each collection flag acts from the system version that brought it; below, it reads false and keeps nothing.
#define CORVANE_COLLECTION_FLAG(name, bit, gate)                                  \
    bool NSWindow::name() const { return gate() && behaviourBit(bit); }          \
    void NSWindow::name(bool value) {                                            \
        if (gate()) behaviourBit(bit, value);                                    \
    }
// A setter touches its own bit only, yet AppKit treats some flags as alternatives: a window cannot
// both join all spaces and move to the active one. Clear the first flag before setting the second.
// The third macro argument is the name of a function, called at every access.
CORVANE_COLLECTION_FLAG(CanJoinAllSpaces, 0x1, alwaysAvailable)
CORVANE_COLLECTION_FLAG(MoveToActiveSpace, 0x2, alwaysAvailable)
CORVANE_COLLECTION_FLAG(Managed, 0x4, SystemVersion::IsAtLeast10_6)
CORVANE_COLLECTION_FLAG(Transient, 0x8, SystemVersion::IsAtLeast10_6)
CORVANE_COLLECTION_FLAG(Stationary, 0x10, SystemVersion::IsAtLeast10_6)
CORVANE_COLLECTION_FLAG(ParticipatesInCycle, 0x20, SystemVersion::IsAtLeast10_6)
CORVANE_COLLECTION_FLAG(IgnoresCycle, 0x40, SystemVersion::IsAtLeast10_6)
CORVANE_COLLECTION_FLAG(FullscreenAllowed, 0x80, SystemVersion::IsAtLeast10_7)
CORVANE_COLLECTION_FLAG(FullscreenAllowedAuxiliary, 0x100, SystemVersion::IsAtLeast10_7)
#undef CORVANE_COLLECTION_FLAG

bool NSWindow::FullSizeContentView() const { return SystemVersion::IsAtLeast10_10() && styleBit(kFullSizeContentView); }

// Below 10.10 the call is dropped without an error, so the style mask does not receive a bit the
// system does not know.
void NSWindow::FullSizeContentView(bool value) {
    if (SystemVersion::IsAtLeast10_10()) styleBit(kFullSizeContentView, value);
}

// AppKit sets this style bit itself when the window enters full screen. There is no setter here;
// ToggleFullScreen asks for the change.
bool NSWindow::IsFullscreen() const { return SystemVersion::IsAtLeast10_7() && styleBit(kFullScreen); }

// Passes a width and height pair through the size and setSize helpers without converting it.
#define CORVANE_WINDOW_SIZE(name, getter, setter)                  \
    NSSize NSWindow::name() const { return size(getter); }         \
    void NSWindow::name(NSSize value) { setSize(setter, value); }
// AppKit keeps either an aspect ratio or resize increments: setting one cancels the other. The
// members with Content in their name measure the content area; the others measure the whole frame,
// title bar included.
CORVANE_WINDOW_SIZE(AspectRatio, "aspectRatio", "setAspectRatio:")
CORVANE_WINDOW_SIZE(ContentAspectRatio, "contentAspectRatio", "setContentAspectRatio:")
CORVANE_WINDOW_SIZE(ContentMaxSize, "contentMaxSize", "setContentMaxSize:")
CORVANE_WINDOW_SIZE(ContentMinSize, "contentMinSize", "setContentMinSize:")
CORVANE_WINDOW_SIZE(ContentResizeIncrements, "contentResizeIncrements", "setContentResizeIncrements:")
CORVANE_WINDOW_SIZE(MaxSize, "maxSize", "setMaxSize:")
CORVANE_WINDOW_SIZE(MinSize, "minSize", "setMinSize:")
CORVANE_WINDOW_SIZE(ResizeIncrements, "resizeIncrements", "setResizeIncrements:")
#undef CORVANE_WINDOW_SIZE

void NSWindow::ContentSize(NSSize value) { setSize("setContentSize:", value); }

// The pointer's position at this moment in the window's own coordinates, whatever events still
// wait in the queue. NSEvent::MouseLocation answers in screen coordinates instead.
NSPoint NSWindow::MouseLocation() const {
    return objc::send<NSPoint>(Operator_Convert(), "mouseLocationOutsideOfEventStream");
}

float NSWindow::AlphaValue() const {
    // Received as CGFloat, a double on 64-bit systems, and then narrowed; naming float in the send
    // would misread the returned value.
    return static_cast<float>(objc::send<objc::CGFloat>(Operator_Convert(), "alphaValue"));
}

void NSWindow::AlphaValue(float value) {
    // Widened before sending for the same reason: the native method expects a CGFloat.
    objc::send(Operator_Convert(), "setAlphaValue:", static_cast<objc::CGFloat>(value));
}

float NSWindow::BackingScaleFactor() const {
    objc::Id window = Operator_Convert();
    // Asks the window itself and not the system version. A window without the selector draws one
    // pixel per point, hence 1; a nil window answers no and gives 1 too.
    if (!FromBOOL(objc::send<objc::BOOL>(window, "respondsToSelector:", objc::selector("backingScaleFactor"))))
        return 1.0f;
    return static_cast<float>(objc::send<objc::CGFloat>(window, "backingScaleFactor"));
}

int32_t NSWindow::DepthLimit() const { return objc::send<int32_t>(Operator_Convert(), "depthLimit"); }
void NSWindow::DepthLimit(int32_t limit) { objc::send(Operator_Convert(), "setDepthLimit:", limit); }
int32_t NSWindow::GState() const {
    return static_cast<int32_t>(objc::send<objc::NSInteger>(Operator_Convert(), "gState"));
}
int32_t NSWindow::WindowNumber() const {
    // The window server's number for the window, as OrderWindow and WindowNumberAtPoint take it.
    // It is not positive while the window has no window device.
    return static_cast<int32_t>(objc::send<objc::NSInteger>(Operator_Convert(), "windowNumber"));
}

// Whether windows answer the animation behaviour is asked once, of the first window that holds one: a
// wrapper of nil would answer no and switch the property off for every window.
NSWindow::NSWindowAnimationBehavior NSWindow::AnimationBehavior() const {
    // The optional tells "not asked yet" from "asked, and the answer was no".
    static std::optional<bool> answered;
    objc::Id window = Operator_Convert();
    if (!answered && window) answered = answersSelector(window, "animationBehavior");
    // Without an answer yet, the window is nil and value_or(true) lets the message through; sent
    // to nil it returns 0, which is AppKit's default behaviour.
    if (!answered.value_or(true)) return NSWindowAnimationBehaviorDefault;
    return static_cast<NSWindowAnimationBehavior>(objc::send<objc::NSInteger>(window, "animationBehavior"));
}

void NSWindow::AnimationBehavior(NSWindowAnimationBehavior behavior) {
    // The setter keeps an answer of its own because it asks about a different selector than the
    // getter.
    static std::optional<bool> answered;
    objc::Id window = Operator_Convert();
    if (!answered && window) answered = answersSelector(window, "setAnimationBehavior:");
    if (answered.value_or(true)) objc::send(window, "setAnimationBehavior:", static_cast<objc::NSInteger>(behavior));
}

NSWindow::NSWindowBackingLocation NSWindow::BackingLocation() const {
    return static_cast<NSWindowBackingLocation>(objc::send<objc::NSUInteger>(Operator_Convert(), "backingLocation"));
}

NSWindow::NSWindowBackingLocation NSWindow::PreferredBackingLocation() const {
    return static_cast<NSWindowBackingLocation>(
        objc::send<objc::NSUInteger>(Operator_Convert(), "preferredBackingLocation"));
}

void NSWindow::PreferredBackingLocation(NSWindowBackingLocation location) {
    objc::send(Operator_Convert(), "setPreferredBackingLocation:", objc::NSUInteger{location});
}

NSWindow::NSBackingStoreType NSWindow::BackingType() const {
    return static_cast<NSBackingStoreType>(objc::send<objc::NSUInteger>(Operator_Convert(), "backingType"));
}

void NSWindow::BackingType(NSBackingStoreType type) {
    objc::send(Operator_Convert(), "setBackingType:", objc::NSUInteger{type});
}

NSWindow::NSSelectionDirection NSWindow::KeyViewSelectionDirection() const {
    return static_cast<NSSelectionDirection>(
        objc::send<objc::NSUInteger>(Operator_Convert(), "keyViewSelectionDirection"));
}

NSWindow::NSWindowSharingType NSWindow::SharingType() const {
    return static_cast<NSWindowSharingType>(objc::send<objc::NSUInteger>(Operator_Convert(), "sharingType"));
}

void NSWindow::SharingType(NSWindowSharingType type) {
    objc::send(Operator_Convert(), "setSharingType:", objc::NSUInteger{type});
}

NSWindow::NSWindowLevel NSWindow::WindowLevel() const {
    // Levels are ordered integers: a window on a higher level stays in front of those on lower
    // ones, whatever the ordering calls do within a level.
    return static_cast<NSWindowLevel>(objc::send<objc::NSInteger>(Operator_Convert(), "level"));
}

void NSWindow::WindowLevel(NSWindowLevel level) {
    objc::send(Operator_Convert(), "setLevel:", static_cast<objc::NSInteger>(level));
}

// Makes a string getter and setter over the text and setText helpers, which convert between the
// native string and framework::String.
#define CORVANE_WINDOW_TEXT(name, getter, setter)                                      \
    framework::String NSWindow::name() const { return text(getter); }                  \
    void NSWindow::name(const framework::String& value) { setText(setter, value); }
// Two pairs are not plain mirrors. RepresentedFilename reads the path but writes with
// setTitleWithRepresentedFilename:, which changes the title as well. Setting FrameString moves and
// resizes the window to the frame the string describes.
CORVANE_WINDOW_TEXT(Title, "title", "setTitle:")
CORVANE_WINDOW_TEXT(MiniwindowTitle, "miniwindowTitle", "setMiniwindowTitle:")
CORVANE_WINDOW_TEXT(FrameAutosaveName, "frameAutosaveName", "setFrameAutosaveName:")
CORVANE_WINDOW_TEXT(FrameString, "stringWithSavedFrame", "setFrameFromString:")
CORVANE_WINDOW_TEXT(RepresentedFilename, "representedFilename", "setTitleWithRepresentedFilename:")
#undef CORVANE_WINDOW_TEXT

framework::Ref<framework::FolderItem> NSWindow::RepresentedFile() const {
    framework::String path = RepresentedFilename();
    // A window that stands for no file has an empty path, which becomes nil here and not a
    // FolderItem of nothing.
    if (path.IsEmpty()) return nullptr;
    return framework::New<framework::FolderItem>(path, framework::FolderItem::PathTypeShell);
}

void NSWindow::RepresentedFile(const framework::Ref<framework::FolderItem>& file) {
    // Nil clears the represented file. The selector differs from the one behind
    // RepresentedFilename: the title stays as it is.
    setText("setRepresentedFilename:", file ? FileManager::POSIXPath(file) : framework::String());
}

framework::Ref<NSURL> NSWindow::RepresentedURL() const { return object<NSURL>("representedURL"); }
void NSWindow::RepresentedURL(const framework::Ref<NSURL>& url) { setObject("setRepresentedURL:", url.get()); }

objc::ClassRef NSWindow::RestorationClass() const {
    return objc::send<objc::ClassRef>(Operator_Convert(), "restorationClass");
}

void NSWindow::RestorationClass(objc::ClassRef cls) { objc::send(Operator_Convert(), "setRestorationClass:", cls); }

// The member's name doubles as the name of the AppKit constant through #name, so renaming a member
// changes which constant is looked up. The value is fetched on the first call and kept.
#define CORVANE_DEVICE_KEY(name)                                   \
    framework::String NSWindow::name() {                           \
        static const framework::String key = StringConstant(#name); \
        return key;                                                \
    }
// These are keys into the dictionary that DeviceDescription returns.
CORVANE_DEVICE_KEY(NSDeviceBitsPerSample)
CORVANE_DEVICE_KEY(NSDeviceColorSpaceName)
CORVANE_DEVICE_KEY(NSDeviceIsPrinter)
CORVANE_DEVICE_KEY(NSDeviceIsScreen)
CORVANE_DEVICE_KEY(NSDeviceResolution)
CORVANE_DEVICE_KEY(NSDeviceSize)
#undef CORVANE_DEVICE_KEY

NSRect NSWindow::Frame() const { return objc::send<NSRect>(Operator_Convert(), "frame"); }

// The frame comes last here but first in the native call. With animate the call comes back when
// the resize has finished; AnimationResizeTime tells how long that takes.
void NSWindow::Frame(bool display, bool animate, NSRect frame) {
    objc::send(Operator_Convert(), "setFrame:display:animate:", frame, ToBOOL(display), ToBOOL(animate));
}

void NSWindow::Frame(bool display, NSRect frame) {
    objc::send(Operator_Convert(), "setFrame:display:", frame, ToBOOL(display));
}

// The origin is the lower left corner, because y grows upwards on the native screen.
void NSWindow::FrameOrigin(NSPoint origin) { objc::send(Operator_Convert(), "setFrameOrigin:", origin); }

// Places the window by its upper left corner: at y 900, a window 400 high gets its origin at y
// 500.
void NSWindow::FrameTopLeftPoint(NSPoint point) { objc::send(Operator_Convert(), "setFrameTopLeftPoint:", point); }

// Returns the point for the next window, so a staggered row comes from feeding each result into
// the next call. With (0, 0) the window is not moved, except to fit the screen, and the result is
// where to start.
NSPoint NSWindow::CascadeTopLeftFromPoint(NSPoint point) {
    return objc::send<NSPoint>(Operator_Convert(), "cascadeTopLeftFromPoint:", point);
}

void NSWindow::Center() { send("center"); }

// Only works out the adjusted rectangle; the window moves when the caller passes the result to
// Frame.
NSRect NSWindow::ConstrainFrameRect(NSRect frame, const framework::Ref<NSScreen>& screen) const {
    return objc::send<NSRect>(Operator_Convert(), "constrainFrameRect:toScreen:", frame, NativeOf(screen.get()));
}

// Uses this window's own style. The overload with a styleMask asks the class, so it needs no
// window.
NSRect NSWindow::ContentRect(NSRect frame) const {
    return objc::send<NSRect>(Operator_Convert(), "contentRectForFrameRect:", frame);
}

NSRect NSWindow::ContentRect(NSRect frame, uint32_t styleMask) {
    return objc::send<NSRect>(ClassRef(), "contentRectForFrameRect:styleMask:", frame, objc::NSUInteger{styleMask});
}

// The reverse of ContentRect: with a title bar 22 points high and no other border, content of 300
// by 200 needs a frame of 300 by 222.
NSRect NSWindow::FrameRect(NSRect content) const {
    return objc::send<NSRect>(Operator_Convert(), "frameRectForContentRect:", content);
}

NSRect NSWindow::FrameRect(NSRect content, uint32_t styleMask) {
    return objc::send<NSRect>(ClassRef(), "frameRectForContentRect:styleMask:", content, objc::NSUInteger{styleMask});
}

float NSWindow::MinFrameWidth(const framework::String& title, uint32_t styleMask) {
    // Owned holds the native string until the function ends, so it outlives the message that uses
    // it.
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

// Takes the window's origin away from the position and leaves the size alone: for a window at
// (100, 50), screen point (130, 70) becomes (30, 20). ConvertRectToScreen adds it back.
NSRect NSWindow::ConvertRectFromScreen(NSRect rect) const {
    return objc::send<NSRect>(Operator_Convert(), "convertRectFromScreen:", rect);
}

// From points to pixels by the window's scale factor: 100 by 50 points become 200 by 100 pixels at
// a factor of 2.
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
    // A side effect to know of: setting a border also switches the window to a buffered backing
    // store.
    objc::send(window, "setBackingType:", kBuffered);
    // Automatic thickness for this edge goes off before the value is set, as AppKit could
    // otherwise replace the value with one of its own.
    objc::send(window, "setAutorecalculatesContentBorderThickness:forEdge:", objc::BOOL{0},
               static_cast<objc::NSUInteger>(edge));
    objc::send(window, "setContentBorderThickness:forEdge:", static_cast<objc::CGFloat>(thickness),
               static_cast<objc::NSUInteger>(edge));
}

// The bottom is the edge with the smallest y, since window coordinates grow upwards; the top is
// therefore NSMaxYEdge.
float NSWindow::ContentBorderBottomThickness() const { return ContentBorderThickness(NSMinYEdge); }

void NSWindow::ContentBorderBottomThickness(float thickness) { ContentBorderThickness(NSMinYEdge, thickness); }

float NSWindow::ContentBorderTopThickness() const { return ContentBorderThickness(NSMaxYEdge); }

void NSWindow::ContentBorderTopThickness(float thickness) { ContentBorderThickness(NSMaxYEdge, thickness); }

bool NSWindow::AutorecalculatesContentBorderThickness(NSRectEdge edge) const {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "autorecalculatesContentBorderThicknessForEdge:",
                                           static_cast<objc::NSUInteger>(edge)));
}

// Passing true gives the edge back to AppKit after ContentBorderThickness has fixed it.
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
    // The native call takes the attribute first and the orientation second, the reverse of this
    // method. A horizontal anchor takes an attribute along x, such as left or centre x, and a
    // vertical one an attribute along y.
    objc::send(Operator_Convert(), "setAnchorAttribute:forOrientation:", static_cast<objc::NSInteger>(attribute),
               static_cast<objc::NSInteger>(orientation));
}

// Lays the views out now, and does nothing when no layout is pending.
void NSWindow::LayoutIfNeeded() { send("layoutIfNeeded"); }

void NSWindow::UpdateConstraintsIfNeeded() { send("updateConstraintsIfNeeded"); }

// An aid for debugging: AppKit draws the given constraints over the window.
void NSWindow::VisualizeConstraints(const framework::Ref<NSArray>& constraints) {
    objc::send(Operator_Convert(), "visualizeConstraints:", NativeOf(constraints.get()));
}

// For native actions, which take the sender as their one argument: the window is given as its own
// sender. The selector must therefore end in a colon; names without one go through send.
void NSWindow::action(const char* selector) {
    objc::Id window = Operator_Convert();
    objc::send(window, selector, window);
}

// For selectors without arguments whose result, if any, is not needed.
void NSWindow::send(const char* selector) { objc::send(Operator_Convert(), selector); }

// Fits only selectors that return a BOOL, since the type named in the send decides how the result
// is read.
bool NSWindow::flag(const char* selector) const {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), selector));
}

void NSWindow::setFlag(const char* selector, bool value) { objc::send(Operator_Convert(), selector, ToBOOL(value)); }

NSSize NSWindow::size(const char* selector) const { return objc::send<NSSize>(Operator_Convert(), selector); }

void NSWindow::setSize(const char* selector, NSSize size) { objc::send(Operator_Convert(), selector, size); }

framework::String NSWindow::text(const char* selector) const {
    return objc::toString(objc::send<objc::Id>(Operator_Convert(), selector));
}

// The native string lives until the end of this function, long enough for the message. A native
// setter that stores the text holds it on its own account.
void NSWindow::setText(const char* selector, const framework::String& text) {
    objc::Owned native = objc::toNSString(text);
    objc::send(Operator_Convert(), selector, native.get());
}

// The members above may use the template before this definition, because it is instantiated at the
// end of the translation unit at the latest. The wrapper takes over no reference, as the native
// getter keeps its own.
template <typename Wrapper>
framework::Ref<Wrapper> NSWindow::object(const char* selector) const {
    return WrapUnowned<Wrapper>(objc::send<objc::Id>(Operator_Convert(), selector));
}

// Takes a plain pointer so that any wrapper class fits without a conversion of its Ref. The
// pointer is borrowed for the length of the call.
void NSWindow::setObject(const char* selector, const NSObject* value) {
    objc::send(Operator_Convert(), selector, NativeOf(value));
}

void NSWindow::Deminiaturize() { action("deminiaturize:"); }
void NSWindow::MakeKeyAndOrderFront() { action("makeKeyAndOrderFront:"); }
void NSWindow::Miniaturize() { action("miniaturize:"); }
void NSWindow::OrderBack() { action("orderBack:"); }
void NSWindow::OrderFront() { action("orderFront:"); }
// Takes the window off the screen without closing it, so it can be ordered in again.
void NSWindow::OrderOut() { action("orderOut:"); }
// Acts like a click on the close button: the delegate is asked and may refuse. Close skips that
// question.
void NSWindow::PerformClose() { action("performClose:"); }
void NSWindow::PerformMiniaturize() { action("performMiniaturize:"); }
void NSWindow::PerformZoom() { action("performZoom:"); }
void NSWindow::Zoom() { action("zoom:"); }
void NSWindow::Print() { action("print:"); }
// Starts the change only. The switch is animated, so IsFullscreen need not have its new value when
// this returns.
void NSWindow::ToggleFullScreen() { action("toggleFullScreen:"); }
void NSWindow::ToggleToolbar() { action("toggleToolbarShown:"); }
void NSWindow::RunToolbarCustomizationPalette() { action("runToolbarCustomizationPalette:"); }
void NSWindow::SelectNextKeyView() { action("selectNextKeyView:"); }
void NSWindow::SelectPreviousKeyView() { action("selectPreviousKeyView:"); }

// Closes without asking the delegate. A window made by this wrapper stays valid afterwards,
// because keepWhenClosed stopped close from releasing it.
void NSWindow::Close() { send("close"); }
// Gives the window the keyboard but does not bring it forward; MakeKeyAndOrderFront does both.
void NSWindow::MakeKeyWindow() { send("makeKeyWindow"); }
void NSWindow::MakeMainWindow() { send("makeMainWindow"); }
// Brings the window forward even when the application is not the active one, which OrderFront does
// not.
void NSWindow::OrderFrontRegardless() { send("orderFrontRegardless"); }
void NSWindow::RecalculateKeyViewLoop() { send("recalculateKeyViewLoop"); }
void NSWindow::EnableKeyEquivalentForDefaultButtonCell() { send("enableKeyEquivalentForDefaultButtonCell"); }
void NSWindow::DisableKeyEquivalentForDefaultButtonCell() { send("disableKeyEquivalentForDefaultButtonCell"); }
void NSWindow::InvalidateShadow() { send("invalidateShadow"); }

// relativeTo is another window's WindowNumber; 0 places this window in front of or behind all
// others on its level.
void NSWindow::OrderWindow(NSWindowOrderingMode mode, int32_t relativeTo) {
    objc::send(Operator_Convert(), "orderWindow:relativeTo:", static_cast<int>(mode), objc::NSInteger{relativeTo});
}

// False when the present first responder refuses to give up the focus, in which case nothing has
// changed.
bool NSWindow::MakeFirstResponder(const framework::Ref<NSResponder>& responder) {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "makeFirstResponder:", NativeOf(responder.get())));
}

void NSWindow::SelectFollowingKeyView(const framework::Ref<NSView>& view) {
    objc::send(Operator_Convert(), "selectKeyViewFollowingView:", NativeOf(view.get()));
}

void NSWindow::SelectPrecedingKeyView(const framework::Ref<NSView>& view) {
    objc::send(Operator_Convert(), "selectKeyViewPrecedingView:", NativeOf(view.get()));
}

// The window lends one editor to its text fields in turn, so the result should not be kept beyond
// the present edit. When create is false and no editor exists yet, the answer is nil.
framework::Ref<NSText> NSWindow::FieldEditor(bool create, const framework::Ref<NSObject>& object) {
    objc::Id client = RequiredNativeOf(object.get(), "object");
    // The parameter named object hides the helper template of that name, so the answer is wrapped
    // directly.
    return WrapUnowned<NSText>(objc::send<objc::Id>(Operator_Convert(), "fieldEditor:forObject:", ToBOOL(create), client));
}

// A bare id of a button the window owns; nil when its style has no such button.
objc::Id NSWindow::StandardWindowButton(NSWindowButton button) const {
    return objc::send<objc::Id>(Operator_Convert(), "standardWindowButton:", objc::NSUInteger{button});
}

// Makes a new button that suits the style and belongs to no window; the caller adds it to a view.
objc::Id NSWindow::StandardWindowButton(NSWindowButton button, uint32_t styleMask) {
    return objc::send<objc::Id>(ClassRef(), "standardWindowButton:forStyleMask:", objc::NSUInteger{button},
                                objc::NSUInteger{styleMask});
}

// Redraws every view in the window, while DisplayIfNeeded redraws only those marked as needing it.
void NSWindow::Display() { send("display"); }
void NSWindow::DisplayIfNeeded() { send("displayIfNeeded"); }
void NSWindow::Update() { send("update"); }
void NSWindow::FlushWindow() { send("flushWindow"); }
void NSWindow::FlushWindowIfNeeded() { send("flushWindowIfNeeded"); }
// Must balance an earlier DisableFlushWindow. Disabling nests, so after two disables the second
// enable lets flushing resume.
void NSWindow::EnableFlushWindow() { send("enableFlushWindow"); }
void NSWindow::DisableFlushWindow() { send("disableFlushWindow"); }
void NSWindow::DisableScreenUpdatesUntilFlush() { send("disableScreenUpdatesUntilFlush"); }
void NSWindow::UseOptimizedDrawing(bool flag) { setFlag("useOptimizedDrawing:", flag); }
// The first step of three for a temporary drawing: cache the area, draw over it, then call
// RestoreCachedImage to put the old pixels back. DiscardCachedImage frees the copy.
void NSWindow::CacheImageInRect(NSRect rect) { objc::send(Operator_Convert(), "cacheImageInRect:", rect); }
void NSWindow::DiscardCachedImage() { send("discardCachedImage"); }
void NSWindow::RestoreCachedImage() { send("restoreCachedImage"); }
void NSWindow::EnableCursorRects() { send("enableCursorRects"); }
void NSWindow::DisableCursorRects() { send("disableCursorRects"); }
void NSWindow::ResetCursorRects() { send("resetCursorRects"); }
void NSWindow::EnableSnapshotRestoration() { send("enableSnapshotRestoration"); }
void NSWindow::DisableSnapshotRestoration() { send("disableSnapshotRestoration"); }

void NSWindow::InvalidateCursorRects(const framework::Ref<NSView>& view) {
    objc::Id window = Operator_Convert();
    // Without a native view there are no cursor rectangles to invalidate, so no message is sent.
    if (objc::Id native = NativeOf(view.get())) objc::send(window, "invalidateCursorRectsForView:", native);
}

int32_t NSWindow::DefaultDepthLimit() { return objc::send<int32_t>(ClassRef(), "defaultDepthLimit"); }

// Shared by both formats, whose native methods differ in name alone. The data object is not handed
// over by AppKit, hence WrapUnowned.
framework::Ref<NSData> NSWindow::drawn(const char* selector, NSRect rect) {
    return WrapUnowned<NSData>(objc::send<objc::Id>(Operator_Convert(), selector, rect));
}

// The rectangle is in the window's own coordinates.
framework::Ref<NSData> NSWindow::DataWithEPS(NSRect rect) { return drawn("dataWithEPSInsideRect:", rect); }
framework::Ref<NSData> NSWindow::DataWithPDF(NSRect rect) { return drawn("dataWithPDFInsideRect:", rect); }

// Once attached, the child moves along with this window; place puts it above or below.
void NSWindow::AddChildWindow(const framework::Ref<NSWindow>& child, NSWindowOrderingMode place) {
    objc::send(Operator_Convert(), "addChildWindow:ordered:", NativeOf(child.get()), objc::NSInteger{place});
}

// Detaches the child without closing it or taking it off the screen.
void NSWindow::RemoveChildWindow(const framework::Ref<NSWindow>& child) {
    setObject("removeChildWindow:", child.get());
}

namespace {

// A native array's elements in its order, each made into an element by the caller; none for nil.
template <typename Element, typename Make>
std::vector<Element> elementsOf(objc::Id answer, Make make) {
    std::vector<Element> elements;
    // AppKit may answer nil instead of an empty array; both give an empty vector.
    if (!answer) return elements;
    auto array = framework::New<NSArray>(answer, false);
    int32_t count = array->Count();
    // Fetches all elements in one call as a block of bare ids, from position 0 to the count,
    // instead of sending a message per element.
    auto values = array->ValuesArray(NSRange{0, static_cast<objc::NSUInteger>(count)});
    for (int32_t index = 0; index < count; ++index) {
        // The offset is in bytes, not elements: with 8-byte pointers, index 3 is read at 24.
        auto element = static_cast<objc::Id>(values->PtrValue(static_cast<std::size_t>(index) * sizeof(objc::Id)));
        // The callers' functions decide what an element becomes: a wrapper for windows and
        // drawers, a plain integer for window numbers.
        elements.push_back(make(element));
        framework::YieldToScheduler();
    }
    return elements;
}

}  // namespace

std::vector<framework::Ref<NSWindow>> NSWindow::ChildWindows() {
    // The native array keeps its references to the children, so the wrappers are made with false.
    return elementsOf<framework::Ref<NSWindow>>(objc::send<objc::Id>(Operator_Convert(), "childWindows"),
                                                [](objc::Id child) { return framework::New<NSWindow>(child, false); });
}

std::vector<framework::Ref<NSDrawer>> NSWindow::Drawers() {
    // Names NSDrawer outright, so the caller gets drawers and not the general responder wrapper.
    return elementsOf<framework::Ref<NSDrawer>>(
        objc::send<objc::Id>(Operator_Convert(), "drawers"),
        [](objc::Id drawer) { return framework::New<NSDrawer>(drawer, false); });
}

void NSWindow::DragImage(const framework::Ref<NSImage>& image, NSPoint at, NSSize offset,
                         const framework::Ref<NSEvent>& event, const framework::Ref<NSPasteboard>& pasteboard,
                         const framework::Ref<NSObject>& source, bool slideBack) {
    // The pasteboard must already hold the data when the drag starts. AppKit ignores the offset;
    // it is sent because the selector has a place for it.
    objc::send(Operator_Convert(), "dragImage:at:offset:event:pasteboard:source:slideBack:", NativeOf(image.get()), at,
               offset, NativeOf(event.get()), NativeOf(pasteboard.get()), NativeOf(source.get()), ToBOOL(slideBack));
}

void NSWindow::RegisterForDraggedTypes(const std::vector<framework::String>& types) {
    objc::Id window = Operator_Convert();
    // The wrapper stays in a local variable so that the native array lives until the message below
    // has been sent.
    auto array = framework::New<NSArray>(types);
    objc::send(window, "registerForDraggedTypes:", array->id());
}

void NSWindow::UnregisterDraggedTypes() { send("unregisterDraggedTypes"); }

// Stores the frame in the user defaults under the name, where SetFrame finds it.
void NSWindow::SaveFrame(const framework::String& name) { setText("saveFrameUsingName:", name); }

bool NSWindow::SetFrame(const framework::String& name) {
    objc::Owned native = objc::toNSString(name);
    // False when no frame is stored under the name; the window then stays where it is.
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "setFrameUsingName:", native.get()));
}

// With force the stored size applies even to a window the user cannot resize.
bool NSWindow::SetFrame(const framework::String& name, bool force) {
    objc::Owned native = objc::toNSString(name);
    return FromBOOL(
        objc::send<objc::BOOL>(Operator_Convert(), "setFrameUsingName:force:", native.get(), ToBOOL(force)));
}

void NSWindow::RemoveFrame(const framework::String& name) {
    objc::Owned native = objc::toNSString(name);
    // Sent to the class, because stored frames belong to the application's defaults and not to a
    // window.
    objc::send(ClassRef(), "removeFrameUsingName:", native.get());
}

void NSWindow::SetTitleWithRepresentedFile(const framework::Ref<framework::FolderItem>& file) {
    objc::Id window = Operator_Convert();
    // Without a file nothing is sent, so the old title and file stay. RepresentedFile differs:
    // there nil clears the file.
    if (!file) return;
    objc::Owned path = objc::toNSString(FileManager::POSIXPath(file));
    objc::send(window, "setTitleWithRepresentedFilename:", path.get());
}

// With 0 as belowWindowNumber the search starts at the frontmost window, otherwise just below the
// window given. The number found may belong to another application's window.
int32_t NSWindow::WindowNumberAtPoint(NSPoint point, int32_t belowWindowNumber) {
    return static_cast<int32_t>(objc::send<objc::NSInteger>(
        ClassRef(), "windowNumberAtPoint:belowWindowWithWindowNumber:", point, objc::NSInteger{belowWindowNumber}));
}

std::vector<int32_t> NSWindow::WindowNumbers(uint32_t options) {
    // With options 0 the list holds this application's visible windows on the active space. The
    // native array holds NSNumber objects; each is wrapped just long enough to read its integer.
    return elementsOf<int32_t>(objc::send<objc::Id>(ClassRef(), "windowNumbersWithOptions:", objc::NSUInteger{options}),
                               [](objc::Id number) { return framework::New<NSNumber>(number, false)->IntegerValue(); });
}

}  // namespace Cocoa
