/*
 * Drives a native window controller by sending it Objective-C messages. Apart from construction,
 * each method converts the wrapper to its native object and sends one selector; boolean properties
 * go through flag and setFlag, which translate between bool and BOOL. No answer is cached here, so
 * a read gives the controller's present state. Objects cross as native pointers: setters unwrap
 * their argument and getters build a new wrapper around the answer.
 */
#include "wrappers/cocoa/windows/NSWindowController.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/cocoa/windows/NSDocument.h"
#include "wrappers/cocoa/windows/NSWindow.h"

namespace Cocoa {

NSWindowController::NSWindowController(const framework::Ref<NSWindow>& window) {
    // The window is checked before the controller is allocated, so a nil reference throws with
    // nothing left to release. The final true hands ownership to the wrapper, because alloc and
    // init return an object the caller already owns.
    objc::Id native = RequiredNativeOf(window.get(), "window");
    NSObject::Constructor(InitializeWith(Allocate("NSWindowController"), "initWithWindow:", native), true);
}

bool NSWindowController::flag(const char* selector) const {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), selector));
}

void NSWindowController::setFlag(const char* selector, bool value) {
    objc::send(Operator_Convert(), selector, ToBOOL(value));
}

void NSWindowController::Close() { objc::send(Operator_Convert(), "close"); }

void NSWindowController::DocumentEdited(bool edited) { setFlag("setDocumentEdited:", edited); }

void NSWindowController::ShowWindow() {
    objc::Id controller = Operator_Convert();
    // The controller passes itself as the sender of the action.
    objc::send(controller, "showWindow:", controller);
}

void NSWindowController::SynchronizeWindowTitleWithDocumentName() {
    objc::send(Operator_Convert(), "synchronizeWindowTitleWithDocumentName");
}

framework::Ref<NSString> NSWindowController::WindowTitleForDocumentDisplayName(
    const framework::Ref<NSString>& displayName) {
    objc::Id controller = Operator_Convert();
    if (!displayName) throw framework::NilObjectException("displayName cannot be nil.");
    // The holder must outlive the send, which is given only the bare pointer from get().
    objc::Owned name = objc::toNSString(displayName->StringValue());
    objc::Id title = objc::send<objc::Id>(controller, "windowTitleForDocumentDisplayName:", name.get());
    // The title's text goes into a new string, whereas WindowFrameAutosaveName wraps the
    // controller's own object.
    return framework::New<NSString>(objc::toString(title));
}

// The wrappers of these answers are made whatever the answer: nil comes back as a wrapper around nil.
framework::Ref<NSDocument> NSWindowController::Document() const {
    return framework::New<NSDocument>(objc::send<objc::Id>(Operator_Convert(), "document"), false);
}

void NSWindowController::Document(const framework::Ref<NSDocument>& document) {
    // NativeOf lets a nil reference through, where the constructor's RequiredNativeOf throws, so
    // passing nil detaches the document.
    objc::send(Operator_Convert(), "setDocument:", NativeOf(document.get()));
}

bool NSWindowController::IsWindowLoaded() const { return flag("isWindowLoaded"); }
bool NSWindowController::ShouldCascadeWindows() const { return flag("shouldCascadeWindows"); }
void NSWindowController::ShouldCascadeWindows(bool cascade) { setFlag("setShouldCascadeWindows:", cascade); }
bool NSWindowController::ShouldCloseDocument() const { return flag("shouldCloseDocument"); }
void NSWindowController::ShouldCloseDocument(bool close) { setFlag("setShouldCloseDocument:", close); }

framework::Ref<NSWindow> NSWindowController::Window() const {
    return framework::New<NSWindow>(objc::send<objc::Id>(Operator_Convert(), "window"), false);
}

void NSWindowController::Window(const framework::Ref<NSWindow>& window) {
    objc::send(Operator_Convert(), "setWindow:", NativeOf(window.get()));
}

framework::Ref<NSString> NSWindowController::WindowFrameAutosaveName() const {
    return framework::New<NSString>(objc::send<objc::Id>(Operator_Convert(), "windowFrameAutosaveName"), false);
}

void NSWindowController::WindowFrameAutosaveName(const framework::Ref<NSString>& name) {
    objc::send(Operator_Convert(), "setWindowFrameAutosaveName:", NativeOf(name.get()));
}

}  // namespace Cocoa
