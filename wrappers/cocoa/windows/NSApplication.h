/*
 * Declares the wrapper through which the program drives the process's one native application
 * object: its event queue, modal sessions, sheets, windows menu, hiding and activation. Callers
 * get the shared wrapper from App and work on that. The actions and queries are virtual, while the
 * properties after them are plain overload pairs, a const getter without arguments and a setter of
 * the same name. Results differ in how they say "none": some hand out a wrapper in every case,
 * which must be asked whether it holds anything, while Window answers nil.
 */
#pragma once
#include <cstdint>

#include "wrappers/cocoa/services/NSRunningApplication.h"
#include "wrappers/cocoa/windows/NSResponder.h"

namespace CoreFoundation {
// A forward declaration is enough because the class appears here only inside a Ref. Code that uses
// the object behind the Ref has to include the class's own header.
class CFArray;
}

namespace Cocoa {

class NSArray;
class NSDate;
class NSDictionary;
class NSDockTile;
class NSEvent;
class NSGraphicsContext;
class NSImage;
class NSMenu;
class NSString;
class NSWindow;

// The process's native application object, reached through App.
class NSApplication : public NSResponder {
public:
    // The platform's values.
    enum NSRemoteNotificationType : uint32_t {
        // The values are single bits, so kinds combine with or: badge and sound give 1 | 2 = 3,
        // all three give 7. In C++ such an or is an integer, so it needs a cast back to this type
        // before RegisterForRemoteNotification takes it.
        NSRemoteNotificationTypeNone = 0,
        NSRemoteNotificationTypeBadge = 1,
        NSRemoteNotificationTypeSound = 2,
        NSRemoteNotificationTypeAlert = 4,
    };
    // The two are alternatives, not bits to combine; the gap from 0 to 10 is AppKit's own
    // numbering.
    enum NSRequestUserAttentionType : uint32_t { NSCriticalRequest = 0, NSInformationalRequest = 10 };
    enum NSUserInterfaceLayoutDirection : int32_t {
        NSUserInterfaceLayoutDirectionLeftToRight = 0,
        NSUserInterfaceLayoutDirectionRightToLeft = 1,
    };

    using NSResponder::NSResponder;

    // The one wrapper of the shared application, made on the first call after the framework's
    // application set-up (GNUstep reads its look-and-feel defaults once, when the object is made).
    static framework::Ref<NSApplication> App();
    // The mode names come as framework::String, while NextEvent takes its mode as an NSString
    // wrapper.
    static framework::String NSEventTrackingRunLoopMode();
    static framework::String NSModalPanelRunLoopMode();

    // Ends a modal loop from outside its event handling, for instance from a timer, where
    // StopModal would wait until the loop has handled another event.
    virtual void AbortModal();
    virtual void Activate(bool ignoreOtherApps);
    virtual void ActivateContextHelpMode();
    virtual void AddWindowsItem(const framework::Ref<NSWindow>& window, const framework::String& title, bool isFileName);
    // For callers that hold the bare native window and no wrapper of it.
    virtual void AddWindowsItem(objc::Id window, const framework::String& title, bool isFileName);
    virtual void ArrangeInFront();
    // The three pointers go as they are, nil included; both windows must be given.
    virtual void BeginSheet(const framework::Ref<NSWindow>& sheet, const framework::Ref<NSWindow>& docWindow,
                            objc::Id modalDelegate, objc::Sel didEndSelector, void* contextInfo);
    // Takes the number that RequestUserAttention returned for the request.
    virtual void CancelUserAttentionRequest(int32_t request);
    virtual void ChangeWindowsItem(const framework::Ref<NSWindow>& window, const framework::String& title,
                                   bool isFileName);
    virtual void CompleteStateRestoration();
    virtual framework::Ref<NSGraphicsContext> Context() const;
    virtual framework::Ref<NSEvent> CurrentEvent() const;  // always a wrapper
    virtual uint32_t CurrentSystemPresentationOptions() const;
    virtual void Deactivate();
    virtual void DisableRelaunchOnLogin();
    // An event mask has bit n for event type n: key down is type 10, so its bit is 1 << 10 = 1024.
    // NextEvent reads its mask the same way.
    virtual void DiscardEventsBeforeEvents(int32_t mask, const framework::Ref<NSEvent>& lastEvent);
    virtual framework::Ref<NSDockTile> DockTile() const;
    virtual void EnableRelaunchOnLogin();
    virtual void EndSheet(const framework::Ref<NSWindow>& sheet);
    virtual void EndSheet(const framework::Ref<NSWindow>& sheet, int32_t returnCode);
    virtual void ExtendStateRestoration();
    virtual void Hide();
    virtual void HideOtherApplications();
    virtual bool IsActive() const;
    virtual bool IsFullKeyboardAccessEnabled() const;
    virtual bool IsHidden() const;
    virtual bool IsRunning() const;
    virtual framework::Ref<NSWindow> KeyWindow() const;    // always a wrapper
    virtual framework::Ref<NSWindow> MainWindow() const;   // always a wrapper
    virtual void MiniaturizeAll();
    virtual framework::Ref<NSWindow> ModalWindow() const;  // always a wrapper
    // Date and mode must be given; always a wrapper.
    virtual framework::Ref<NSEvent> NextEvent(int32_t mask, const framework::Ref<NSDate>& untilDate,
                                              const framework::Ref<NSString>& mode, bool dequeue);
    virtual framework::Ref<NSArray> OrderedDocuments() const;  // always a wrapper
    virtual framework::Ref<NSArray> OrderedWindows() const;    // always a wrapper
    virtual void OrderFrontCharacterPalette();
    virtual void OrderFrontColorPanel();
    virtual void OrderFrontStandardAboutPanel();
    virtual void OrderFrontStandardAboutPanel(const framework::Ref<NSDictionary>& options);
    // With atStart the event goes ahead of those already queued, otherwise behind them.
    virtual void PostEvent(const framework::Ref<NSEvent>& event, bool atStart);
    virtual void PreventWindowOrdering();
    virtual void RegisterForRemoteNotification(NSRemoteNotificationType types);
    virtual void RegisterServices();  // nothing to do
    virtual void RemoveWindowsItem(const framework::Ref<NSWindow>& window);
    // Answers a termination the application delegate has put off: true lets it go ahead, false
    // calls it off.
    virtual void ReplyToApplicationShouldTerminate(bool terminate);
    virtual int32_t RequestUserAttention(NSRequestUserAttentionType type);
    // Blocks the caller while the modal loop runs, until StopModal or AbortModal ends it.
    virtual int32_t RunModalForWindow(const framework::Ref<NSWindow>& window);
    virtual void RunPageLayout();  // modal: it waits for the page-layout panel
    virtual void SendEvent(const framework::Ref<NSEvent>& event);
    virtual void SetWindowsNeedUpdate(bool needUpdate);
    virtual void ShowHelp();
    virtual void StopModal();
    // The code becomes the result of the modal run it ends: StopModal(1) makes RunModalForWindow
    // return 1.
    virtual void StopModal(int32_t returnCode);
    virtual void Terminate();
    virtual void Unhide();
    virtual void UnhideAllApplications();
    virtual void UnhideWithoutActivation();
    virtual void UnregisterForRemoteNotifications();
    virtual void UpdateWindows();
    virtual void UpdateWindowsItem(const framework::Ref<NSWindow>& window);
    virtual NSUserInterfaceLayoutDirection UserInterfaceLayoutDirection() const;
    virtual objc::Id ValidRequestorForType(const framework::String& sendType, const framework::String& returnType);
    virtual framework::Ref<NSWindow> Window(int32_t windowNumber) const;  // nil when no window has the number
    virtual framework::Ref<CoreFoundation::CFArray> Windows() const;      // always a wrapper

    // Properties.
    NSRunningApplication::NSApplicationActivationPolicy ActivationPolicy() const;
    void ActivationPolicy(NSRunningApplication::NSApplicationActivationPolicy policy);
    framework::Ref<NSMenu> HelpMenu() const;
    void HelpMenu(const framework::Ref<NSMenu>& menu);
    framework::Ref<NSImage> IconImage() const;
    void IconImage(const framework::Ref<NSImage>& image);
    framework::Ref<NSMenu> MainMenu() const;
    void MainMenu(const framework::Ref<NSMenu>& menu);
    uint32_t PresentationOptions() const;
    // AppKit refuses some combinations with an Objective-C exception; hiding the menu bar, for
    // example, requires hiding the Dock as well.
    void PresentationOptions(uint32_t options);
    framework::Ref<NSMenu> ServicesMenu() const;
    void ServicesMenu(const framework::Ref<NSMenu>& menu);
    // A bare id, since an object of any native class can provide services.
    objc::Id ServicesProvider() const;
    void ServicesProvider(objc::Id provider);
    framework::Ref<NSMenu> WindowsMenu() const;
    void WindowsMenu(const framework::Ref<NSMenu>& menu);

    framework::String ClassName() const override { return "Cocoa.NSApplication"; }

private:
    // None of the three helpers has a parameter for a message argument, so methods with a value of
    // their own to pass cannot go through them.
    void action(const char* selector);
    void send(const char* selector);
    bool ask(const char* selector) const;
};

}  // namespace Cocoa
