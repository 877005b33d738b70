/*
 * Passes each request on to the native application object as an Objective-C message and turns the
 * answer back into C++ types. Simple commands share small private helpers, one for plain messages,
 * one for actions that want a sender and one for yes/no questions, while the rest convert their
 * own windows, events, text and numbers first. Members tied to a system version check it before
 * sending, and do nothing or give a fixed answer when it is too old. Apart from the one shared
 * wrapper, which is made on first use, the state lives in the native application, so answers are
 * read afresh on each call.
 */
#include "wrappers/cocoa/windows/NSApplication.h"

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/gui/Application.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/datetime/NSDate.h"
#include "wrappers/cocoa/graphics/NSGraphicsContext.h"
#include "wrappers/cocoa/graphics/NSImage.h"
#include "wrappers/cocoa/menus/NSMenu.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/cocoa/windows/NSDockTile.h"
#include "wrappers/cocoa/windows/NSEvent.h"
#include "wrappers/cocoa/windows/NSWindow.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/Frameworks.h"
#include "wrappers/core/SystemVersion.h"
#include "wrappers/core/WrapperRegistry.h"
#include "wrappers/corefoundation/CFArray.h"

namespace Cocoa {

namespace {
// Registration is done by an initializer so that it happens without other code having to call for
// it; the constant exists to hold that call.
const bool registered = RegisterWrapper<NSApplication>("NSApplication");

// An answer that is always handed out as a wrapper, of nothing when the application answers nil.
template <typename Wrapper>
framework::Ref<Wrapper> alwaysWrapped(objc::Id answer) {
    // There is no nil test here, so callers have to test the native pointer inside the wrapper,
    // not the reference.
    return framework::New<Wrapper>(answer, false);
}

// Event masks are 32-bit patterns: all bits of an Int32 mask reach the native mask, none above them.
objc::NSUInteger eventMask(int32_t mask) { return static_cast<uint32_t>(mask); }
}  // namespace

// The first call does the setup and later calls hand out a reference to the same wrapper. The
// reference itself is allocated and not deleted, so code that still runs during process exit can
// use it.
framework::Ref<NSApplication> NSApplication::App() {
    // Kept for the whole run, past the static destructors that run when the process ends.
    static auto* shared = new framework::Ref<NSApplication>;
    // Kept apart from the reference because an empty reference alone could not tell "not tried
    // yet" from "tried without success".
    static bool attempted = false;
    if (!attempted) {
        // Set before the work, not after it: a call that comes back in here during the setup gets
        // the still empty reference instead of recursing, and a setup that throws is not tried
        // again.
        attempted = true;
        // Called for its effect, since its answer is dropped. It has to stay ahead of
        // sharedApplication, which creates an application itself if there is none yet.
        framework::gui::Application::Shared();
        *shared = framework::New<NSApplication>(
            objc::send<objc::Id>(NSClassFromString("NSApplication"), "sharedApplication"), false);
    }
    return *shared;
}

framework::String NSApplication::NSEventTrackingRunLoopMode() { return StringConstant("NSEventTrackingRunLoopMode"); }

framework::String NSApplication::NSModalPanelRunLoopMode() { return StringConstant("NSModalPanelRunLoopMode"); }

// Sends an action method with the application as its own sender. The selector must take exactly
// one object argument, so it ends in a single colon; it is plain text, and the compiler can't
// catch a wrong one.
void NSApplication::action(const char* selector) {
    objc::Id app = Operator_Convert();
    objc::send(app, selector, app);
}

// For selectors without arguments whose answer, if there is one, does not matter. A selector with
// a colon would leave the native method reading an argument that was not passed.
void NSApplication::send(const char* selector) { objc::send(Operator_Convert(), selector); }

// For selectors without arguments that answer a BOOL. The return type is named in the send so that
// the answer is read as a BOOL before it becomes a bool.
bool NSApplication::ask(const char* selector) const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), selector)); }

void NSApplication::AbortModal() { send("abortModal"); }

void NSApplication::Activate(bool ignoreOtherApps) {
    objc::send(Operator_Convert(), "activateIgnoringOtherApps:", ToBOOL(ignoreOtherApps));
}

void NSApplication::ActivateContextHelpMode() { action("activateContextHelpMode:"); }

void NSApplication::AddWindowsItem(const framework::Ref<NSWindow>& window, const framework::String& title,
                                   bool isFileName) {
    // A null reference and a wrapper that compares equal to null both end up as nil. The reference
    // is tested first because the comparison is a call through it.
    objc::Id native = window && window->Operator_Compare(nullptr) != 0 ? window->Operator_Convert() : nullptr;
    AddWindowsItem(native, title, isFileName);
}

void NSApplication::AddWindowsItem(objc::Id window, const framework::String& title, bool isFileName) {
    // The native string is held in a local so that it lives until the message has returned.
    objc::Owned text = objc::toNSString(title);
    objc::send(Operator_Convert(), "addWindowsItem:title:filename:", window, text.get(), ToBOOL(isFileName));
}

void NSApplication::ArrangeInFront() { action("arrangeInFront:"); }

void NSApplication::BeginSheet(const framework::Ref<NSWindow>& sheet, const framework::Ref<NSWindow>& docWindow,
                               objc::Id modalDelegate, objc::Sel didEndSelector, void* contextInfo) {
    // Both windows go through the required check before anything is sent. The delegate, selector
    // and context are not checked and go on as given.
    objc::Id nativeSheet = RequiredNativeOf(sheet.get(), "sheet");
    objc::Id nativeDocWindow = RequiredNativeOf(docWindow.get(), "docWindow");
    // This returns while the sheet is still up. The delegate and whatever contextInfo points to
    // must stay valid until the sheet ends, because the selector is sent to the delegate with that
    // context then.
    objc::send(Operator_Convert(), "beginSheet:modalForWindow:modalDelegate:didEndSelector:contextInfo:", nativeSheet,
               nativeDocWindow, modalDelegate, didEndSelector, contextInfo);
}

void NSApplication::CancelUserAttentionRequest(int32_t request) {
    // The number is the one RequestUserAttention answered. It is widened to NSInteger because the
    // native method reads an argument of that width; the braces refuse a narrowing conversion at
    // compile time.
    objc::send(Operator_Convert(), "cancelUserAttentionRequest:", objc::NSInteger{request});
}

void NSApplication::ChangeWindowsItem(const framework::Ref<NSWindow>& window, const framework::String& title,
                                      bool isFileName) {
    objc::Owned text = objc::toNSString(title);
    objc::send(Operator_Convert(), "changeWindowsItem:title:filename:", NativeOf(window.get()), text.get(),
               ToBOOL(isFileName));
}

void NSApplication::CompleteStateRestoration() {
    // Sending a selector that the application does not implement raises an exception, so on
    // systems before 10.7 the call quietly does nothing. The other relaunch and restoration
    // members follow the same rule.
    if (SystemVersion::IsAtLeast10_7()) send("completeStateRestoration");
}

framework::Ref<NSGraphicsContext> NSApplication::Context() const {
    return WrapUnowned<NSGraphicsContext>(objc::send<objc::Id>(Operator_Convert(), "context"));
}

framework::Ref<NSEvent> NSApplication::CurrentEvent() const {
    return alwaysWrapped<NSEvent>(objc::send<objc::Id>(Operator_Convert(), "currentEvent"));
}

uint32_t NSApplication::CurrentSystemPresentationOptions() const {
    // Zero is the value of the default presentation, with no option bits set, so older systems
    // report that nothing special is in force.
    if (!SystemVersion::IsAtLeast10_6()) return 0;
    return static_cast<uint32_t>(objc::send<objc::NSUInteger>(Operator_Convert(), "currentSystemPresentationOptions"));
}

void NSApplication::Deactivate() { send("deactivate"); }

void NSApplication::DisableRelaunchOnLogin() {
    if (SystemVersion::IsAtLeast10_7()) send("disableRelaunchOnLogin");
}

void NSApplication::DiscardEventsBeforeEvents(int32_t mask, const framework::Ref<NSEvent>& lastEvent) {
    objc::Id event = RequiredNativeOf(lastEvent.get(), "lastEvent");
    // The mask goes through eventMask because plain widening would copy the sign bit. A mask of -1
    // arrives as 0xFFFFFFFF, with the upper half of a 64-bit mask clear, instead of with all 64
    // bits set.
    objc::send(Operator_Convert(), "discardEventsMatchingMask:beforeEvent:", eventMask(mask), event);
}

framework::Ref<NSDockTile> NSApplication::DockTile() const {
    // Here the reference itself is null, unlike the members that wrap a nil answer, so callers
    // must test it before use.
    if (!SystemVersion::IsAtLeast10_5()) return nullptr;
    return WrapUnowned<NSDockTile>(objc::send<objc::Id>(Operator_Convert(), "dockTile"));
}

void NSApplication::EnableRelaunchOnLogin() {
    if (SystemVersion::IsAtLeast10_7()) send("enableRelaunchOnLogin");
}

void NSApplication::EndSheet(const framework::Ref<NSWindow>& sheet) {
    objc::send(Operator_Convert(), "endSheet:", RequiredNativeOf(sheet.get(), "sheet"));
}

// The code given here is the one that the didEndSelector passed to BeginSheet receives.
void NSApplication::EndSheet(const framework::Ref<NSWindow>& sheet, int32_t returnCode) {
    objc::send(Operator_Convert(), "endSheet:returnCode:", RequiredNativeOf(sheet.get(), "sheet"),
               objc::NSInteger{returnCode});
}

void NSApplication::ExtendStateRestoration() {
    if (SystemVersion::IsAtLeast10_7()) send("extendStateRestoration");
}

void NSApplication::Hide() { action("hide:"); }

void NSApplication::HideOtherApplications() { action("hideOtherApplications:"); }

bool NSApplication::IsActive() const { return ask("isActive"); }

bool NSApplication::IsFullKeyboardAccessEnabled() const { return ask("isFullKeyboardAccessEnabled"); }

bool NSApplication::IsHidden() const { return ask("isHidden"); }

bool NSApplication::IsRunning() const { return ask("isRunning"); }

framework::Ref<NSWindow> NSApplication::KeyWindow() const {
    // With no key window the caller still gets a wrapper, around nil. MainWindow and ModalWindow
    // answer in the same way.
    return alwaysWrapped<NSWindow>(objc::send<objc::Id>(Operator_Convert(), "keyWindow"));
}

framework::Ref<NSWindow> NSApplication::MainWindow() const {
    return alwaysWrapped<NSWindow>(objc::send<objc::Id>(Operator_Convert(), "mainWindow"));
}

void NSApplication::MiniaturizeAll() { action("miniaturizeAll:"); }

framework::Ref<NSWindow> NSApplication::ModalWindow() const {
    return alwaysWrapped<NSWindow>(objc::send<objc::Id>(Operator_Convert(), "modalWindow"));
}

framework::Ref<NSEvent> NSApplication::NextEvent(int32_t mask, const framework::Ref<NSDate>& untilDate,
                                                 const framework::Ref<NSString>& mode, bool dequeue) {
    objc::Id date = RequiredNativeOf(untilDate.get(), "untilDate");
    // Tested by hand because the next line calls through the reference. The date is checked first,
    // so it is the one reported when both are missing.
    if (!mode) throw framework::NilObjectException("mode cannot be nil.");
    objc::Owned modeText = objc::toNSString(mode->StringValue());
    // The native call waits until an event matches or the date passes. In the second case it
    // answers nil, which comes back as a wrapper around nil, so an event loop must test for that
    // and not for a null reference.
    return alwaysWrapped<NSEvent>(objc::send<objc::Id>(Operator_Convert(),
                                                       "nextEventMatchingMask:untilDate:inMode:dequeue:",
                                                       eventMask(mask), date, modeText.get(), ToBOOL(dequeue)));
}

framework::Ref<NSArray> NSApplication::OrderedDocuments() const {
    return alwaysWrapped<NSArray>(objc::send<objc::Id>(Operator_Convert(), "orderedDocuments"));
}

framework::Ref<NSArray> NSApplication::OrderedWindows() const {
    return alwaysWrapped<NSArray>(objc::send<objc::Id>(Operator_Convert(), "orderedWindows"));
}

void NSApplication::OrderFrontCharacterPalette() { action("orderFrontCharacterPalette:"); }

void NSApplication::OrderFrontColorPanel() { action("orderFrontColorPanel:"); }

void NSApplication::OrderFrontStandardAboutPanel() { action("orderFrontStandardAboutPanel:"); }

void NSApplication::OrderFrontStandardAboutPanel(const framework::Ref<NSDictionary>& options) {
    objc::send(Operator_Convert(), "orderFrontStandardAboutPanelWithOptions:", NativeOf(options.get()));
}

void NSApplication::PostEvent(const framework::Ref<NSEvent>& event, bool atStart) {
    objc::send(Operator_Convert(), "postEvent:atStart:", RequiredNativeOf(event.get(), "event"), ToBOOL(atStart));
}

void NSApplication::PreventWindowOrdering() { send("preventWindowOrdering"); }

void NSApplication::RegisterForRemoteNotification(NSRemoteNotificationType types) {
    if (!SystemVersion::IsAtLeast10_7()) return;
    // Values 2 and 3 need 10.8, and other values need only 10.7. On 10.7 a value of 1 passes both
    // tests and is sent, while 2 returns here without a message or an error.
    if ((types == 2 || types == 3) && !SystemVersion::IsAtLeast10_8()) return;
    objc::send(Operator_Convert(), "registerForRemoteNotificationTypes:", objc::NSUInteger{types});
}

void NSApplication::RegisterServices() {}

void NSApplication::RemoveWindowsItem(const framework::Ref<NSWindow>& window) {
    objc::send(Operator_Convert(), "removeWindowsItem:", NativeOf(window.get()));
}

// Settles a quit that the application's delegate put off by answering "later": true lets it go
// ahead and false calls it off.
void NSApplication::ReplyToApplicationShouldTerminate(bool terminate) {
    objc::send(Operator_Convert(), "replyToApplicationShouldTerminate:", ToBOOL(terminate));
}

// Keep the answer if the request may have to be withdrawn, as CancelUserAttentionRequest takes it.
int32_t NSApplication::RequestUserAttention(NSRequestUserAttentionType type) {
    return static_cast<int32_t>(
        objc::send<objc::NSInteger>(Operator_Convert(), "requestUserAttention:", objc::NSUInteger{type}));
}

// Blocks in a nested event loop until the modal session is stopped or aborted. The answer is the
// code that ended it: StopModal(7), called from an event handler, makes this return 7.
int32_t NSApplication::RunModalForWindow(const framework::Ref<NSWindow>& window) {
    objc::Id native = RequiredNativeOf(window.get(), "window");
    return static_cast<int32_t>(objc::send<objc::NSInteger>(Operator_Convert(), "runModalForWindow:", native));
}

void NSApplication::RunPageLayout() { action("runPageLayout:"); }

void NSApplication::SendEvent(const framework::Ref<NSEvent>& event) {
    objc::send(Operator_Convert(), "sendEvent:", RequiredNativeOf(event.get(), "event"));
}

void NSApplication::SetWindowsNeedUpdate(bool needUpdate) {
    objc::send(Operator_Convert(), "setWindowsNeedUpdate:", ToBOOL(needUpdate));
}

void NSApplication::ShowHelp() { action("showHelp:"); }

void NSApplication::StopModal() { send("stopModal"); }

// The code travels as an NSInteger and is cut back to 32 bits in RunModalForWindow. As it starts
// out as an int32_t, negative values survive the trip too.
void NSApplication::StopModal(int32_t returnCode) {
    objc::send(Operator_Convert(), "stopModalWithCode:", objc::NSInteger{returnCode});
}

// When the quit goes through, the process exits inside this call, so cleanup placed after it in
// the caller does not run. It returns if the quit is refused or put off.
void NSApplication::Terminate() { action("terminate:"); }

void NSApplication::Unhide() { action("unhide:"); }

void NSApplication::UnhideAllApplications() { action("unhideAllApplications:"); }

void NSApplication::UnhideWithoutActivation() { send("unhideWithoutActivation"); }

void NSApplication::UnregisterForRemoteNotifications() {
    if (SystemVersion::IsAtLeast10_7()) send("unregisterForRemoteNotifications");
}

void NSApplication::UpdateWindows() { send("updateWindows"); }

void NSApplication::UpdateWindowsItem(const framework::Ref<NSWindow>& window) {
    // The window goes through the required check here, whereas ChangeWindowsItem and
    // RemoveWindowsItem use the plain conversion.
    objc::send(Operator_Convert(), "updateWindowsItem:", RequiredNativeOf(window.get(), "window"));
}

NSApplication::NSUserInterfaceLayoutDirection NSApplication::UserInterfaceLayoutDirection() const {
    // Older systems are not asked; they are reported as left to right.
    if (!SystemVersion::IsAtLeast10_6()) return NSUserInterfaceLayoutDirectionLeftToRight;
    return static_cast<NSUserInterfaceLayoutDirection>(
        objc::send<objc::NSInteger>(Operator_Convert(), "userInterfaceLayoutDirection"));
}

objc::Id NSApplication::ValidRequestorForType(const framework::String& sendType, const framework::String& returnType) {
    // Both native strings stay alive until the search has returned. The object found is handed
    // back as a bare pointer, with no wrapper to hold on to it.
    objc::Owned sendText = objc::toNSString(sendType), returnText = objc::toNSString(returnType);
    return objc::send<objc::Id>(Operator_Convert(), "validRequestorForSendType:returnType:", sendText.get(),
                                returnText.get());
}

framework::Ref<NSWindow> NSApplication::Window(int32_t windowNumber) const {
    return WrapUnowned<NSWindow>(
        objc::send<objc::Id>(Operator_Convert(), "windowWithWindowNumber:", objc::NSInteger{windowNumber}));
}

framework::Ref<CoreFoundation::CFArray> NSApplication::Windows() const {
    objc::Id windows = objc::send<objc::Id>(Operator_Convert(), "windows");
    // The native array is wrapped under its Core Foundation type by a pointer cast, without
    // copying or converting its elements. OrderedWindows wraps its answer as an NSArray instead.
    return framework::New<CoreFoundation::CFArray>(CoreFoundation::CFTypeRef(windows), false);
}

NSRunningApplication::NSApplicationActivationPolicy NSApplication::ActivationPolicy() const {
    return static_cast<NSRunningApplication::NSApplicationActivationPolicy>(
        objc::send<objc::NSInteger>(Operator_Convert(), "activationPolicy"));
}

void NSApplication::ActivationPolicy(NSRunningApplication::NSApplicationActivationPolicy policy) {
    // The BOOL answer tells whether the change was accepted, and it is dropped here. A caller who
    // needs to know can read the policy back.
    objc::send<objc::BOOL>(Operator_Convert(), "setActivationPolicy:", objc::NSInteger{policy});
}

framework::Ref<NSMenu> NSApplication::HelpMenu() const {
    return WrapUnowned<NSMenu>(objc::send<objc::Id>(Operator_Convert(), "helpMenu"));
}

void NSApplication::HelpMenu(const framework::Ref<NSMenu>& menu) {
    // Before 10.6 the menu is ignored and no message is sent.
    if (SystemVersion::IsAtLeast10_6()) objc::send(Operator_Convert(), "setHelpMenu:", NativeOf(menu.get()));
}

framework::Ref<NSImage> NSApplication::IconImage() const {
    return WrapUnowned<NSImage>(objc::send<objc::Id>(Operator_Convert(), "applicationIconImage"));
}

void NSApplication::IconImage(const framework::Ref<NSImage>& image) {
    objc::send(Operator_Convert(), "setApplicationIconImage:", NativeOf(image.get()));
}

framework::Ref<NSMenu> NSApplication::MainMenu() const {
    return WrapUnowned<NSMenu>(objc::send<objc::Id>(Operator_Convert(), "mainMenu"));
}

void NSApplication::MainMenu(const framework::Ref<NSMenu>& menu) {
    objc::send(Operator_Convert(), "setMainMenu:", NativeOf(menu.get()));
}

uint32_t NSApplication::PresentationOptions() const {
    return static_cast<uint32_t>(objc::send<objc::NSUInteger>(Operator_Convert(), "presentationOptions"));
}

void NSApplication::PresentationOptions(uint32_t options) {
    // The options are unsigned, so widening fills the upper bits with zeros. Which bits may go
    // together is not checked here.
    objc::send(Operator_Convert(), "setPresentationOptions:", objc::NSUInteger{options});
}

framework::Ref<NSMenu> NSApplication::ServicesMenu() const {
    return WrapUnowned<NSMenu>(objc::send<objc::Id>(Operator_Convert(), "servicesMenu"));
}

void NSApplication::ServicesMenu(const framework::Ref<NSMenu>& menu) {
    objc::send(Operator_Convert(), "setServicesMenu:", NativeOf(menu.get()));
}

objc::Id NSApplication::ServicesProvider() const { return objc::send<objc::Id>(Operator_Convert(), "servicesProvider"); }

void NSApplication::ServicesProvider(objc::Id provider) {
    // The provider is passed on as a bare pointer, null included, and this wrapper keeps no
    // reference to it.
    objc::send(Operator_Convert(), "setServicesProvider:", provider);
}

framework::Ref<NSMenu> NSApplication::WindowsMenu() const {
    return WrapUnowned<NSMenu>(objc::send<objc::Id>(Operator_Convert(), "windowsMenu"));
}

void NSApplication::WindowsMenu(const framework::Ref<NSMenu>& menu) {
    objc::send(Operator_Convert(), "setWindowsMenu:", NativeOf(menu.get()));
}

}  // namespace Cocoa
