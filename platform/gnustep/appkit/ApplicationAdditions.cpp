#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/KeptState.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

struct Point {
    double x, y;
};

objc::NSInteger activationPolicy(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::NSInteger>("activationPolicy", 0, [&] { return KeptState::Integer(self, "activationPolicy", 0); });
}

objc::BOOL setActivationPolicy(objc::Id self, objc::Sel, objc::NSInteger policy) noexcept {
    return guarded<objc::BOOL>("setActivationPolicy:", 0, [&] {
        KeptState::SetInteger(self, "activationPolicy", policy);
        return objc::BOOL{1};
    });
}

objc::Id helpMenu(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::Id>("helpMenu", nullptr, [&] { return KeptState::Object(self, "helpMenu"); });
}

void setHelpMenu(objc::Id self, objc::Sel, objc::Id menu) noexcept {
    guarded<int>("setHelpMenu:", 0, [&] {
        KeptState::SetObject(self, "helpMenu", menu);
        return 0;
    });
}

// The application has one tile, made when it is first asked for.
objc::Id dockTile(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::Id>("dockTile", nullptr, [&] {
        if (objc::Id tile = KeptState::Object(self, "dockTile")) return tile;
        objc::Owned tile(objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("NSDockTile"), "alloc"), "init"));
        KeptState::SetObject(self, "dockTile", tile.get());
        return tile.get();
    });
}

objc::NSUInteger currentSystemPresentationOptions(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::NSUInteger>("currentSystemPresentationOptions", 0, [&] {
        return objc::send<objc::NSUInteger>(self, "currentPresentationOptions");
    });
}

// Left to right, and no keyboard access to every control: what a plain desktop session has.
objc::NSInteger answersZero(objc::Id, objc::Sel) noexcept { return 0; }
objc::BOOL answersNo(objc::Id, objc::Sel) noexcept { return 0; }
// Relaunching at log-in, restoring window state and remote notifications have nothing to do here.
void doesNothing(objc::Id, objc::Sel) noexcept {}
void doesNothingWith(objc::Id, objc::Sel, objc::NSUInteger) noexcept {}

// +[NSEvent doubleClickInterval] answers 0 here: the interval is the one the back-end uses to count
// clicks, its GSDoubleClickTime default in milliseconds (300 when unset).
double doubleClickInterval(objc::Id, objc::Sel) noexcept {
    return guarded("doubleClickInterval", 0.3, [] {
        objc::Id defaults = objc::send<objc::Id>(objc::lookUpClass("NSUserDefaults"), "standardUserDefaults");
        objc::Owned key(objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("NSString"), "alloc"),
                                             "initWithUTF8String:", "GSDoubleClickTime"));
        objc::NSInteger milliseconds = objc::send<objc::NSInteger>(defaults, "integerForKey:", key.get());
        return (milliseconds > 0 ? milliseconds : 300) / 1000.0;
    });
}

// GNUstep runs a sheet as a modal session that its -endSheet: leaves running: ending the sheet also
// stops that session with the code and wakes the loop, which looks at its stop flag only after an event.
constexpr objc::NSInteger kStoppedResponse = -1000;
Original originalEndSheet, originalEndSheetWithCode;

void stopSheetSession(objc::Id app, objc::Id sheet, objc::NSInteger code) {
    if (!sheet || objc::send<objc::Id>(app, "modalWindow") != sheet) return;
    objc::send(app, "stopModalWithCode:", code);
    constexpr objc::NSUInteger kApplicationDefined = 15;
    objc::Id event = objc::send<objc::Id>(
        objc::lookUpClass("NSEvent"),
        "otherEventWithType:location:modifierFlags:timestamp:windowNumber:context:subtype:data1:data2:",
        kApplicationDefined, Point{}, objc::NSUInteger{0}, 0.0, objc::NSInteger{0}, objc::Id{nullptr}, short{0},
        objc::NSInteger{0}, objc::NSInteger{0});
    objc::send(app, "postEvent:atStart:", event, objc::BOOL{1});
}

void endSheetWithCode(objc::Id self, objc::Sel selector, objc::Id sheet, objc::NSInteger code) noexcept {
    guarded<int>("endSheet:returnCode:", 0, [&] {
        stopSheetSession(self, sheet, code);
        originalEndSheetWithCode.call<void>(self, selector, sheet, code);
        return 0;
    });
}

void endSheet(objc::Id self, objc::Sel selector, objc::Id sheet) noexcept {
    guarded<int>("endSheet:", 0, [&] {
        stopSheetSession(self, sheet, kStoppedResponse);
        originalEndSheet.call<void>(self, selector, sheet);
        return 0;
    });
}

// GNUstep's NSDockTile lets go of its content view and label at every -release rather than when it
// goes, so a tile held twice frees them while still in use: -release is NSObject's, and they go in -dealloc.
void dockTileDealloc(objc::Id self, objc::Sel selector) noexcept {
    guarded<int>("dealloc", 0, [&] {
        objc::send(instanceVariable<objc::Id>(self, "_contentView"), "release");
        objc::send(instanceVariable<objc::Id>(self, "_badgeLabel"), "release");
        return 0;
    });
    objc::function_cast<void (*)(objc::Id, objc::Sel)>(
        class_getMethodImplementation(objc::lookUpClass("NSObject"), selector))(self, selector);
}

void mendDockTile() {
    objc::ClassRef tile = objc::lookUpClass("NSDockTile");
    replace(tile, "release", class_getMethodImplementation(objc::lookUpClass("NSObject"), objc::selector("release")));
    add(tile, "dealloc", objc::function_cast<objc::Imp>(&dockTileDealloc), "v16@0:8");
}

}  // namespace

void AddApplicationMethods() {
    mendDockTile();
    objc::ClassRef app = objc::lookUpClass("NSApplication");
    KeptState::RegisterClass(app);
    add(app, "activationPolicy", objc::function_cast<objc::Imp>(&activationPolicy), "q16@0:8");
    add(app, "setActivationPolicy:", objc::function_cast<objc::Imp>(&setActivationPolicy), "C24@0:8q16");
    add(app, "helpMenu", objc::function_cast<objc::Imp>(&helpMenu), "@16@0:8");
    add(app, "setHelpMenu:", objc::function_cast<objc::Imp>(&setHelpMenu), "v24@0:8@16");
    add(app, "dockTile", objc::function_cast<objc::Imp>(&dockTile), "@16@0:8");
    add(app, "currentSystemPresentationOptions", objc::function_cast<objc::Imp>(&currentSystemPresentationOptions),
        "Q16@0:8");
    add(app, "userInterfaceLayoutDirection", objc::function_cast<objc::Imp>(&answersZero), "q16@0:8");
    add(app, "isFullKeyboardAccessEnabled", objc::function_cast<objc::Imp>(&answersNo), "C16@0:8");
    for (const char* selector : {"enableRelaunchOnLogin", "disableRelaunchOnLogin", "completeStateRestoration",
                                 "extendStateRestoration", "unregisterForRemoteNotifications"})
        add(app, selector, objc::function_cast<objc::Imp>(&doesNothing), "v16@0:8");
    add(app, "registerForRemoteNotificationTypes:", objc::function_cast<objc::Imp>(&doesNothingWith), "v24@0:8Q16");
    originalEndSheet = replace(app, "endSheet:", objc::function_cast<objc::Imp>(&endSheet));
    originalEndSheetWithCode = replace(app, "endSheet:returnCode:", objc::function_cast<objc::Imp>(&endSheetWithCode));
    replace(metaclassOf("NSEvent"), "doubleClickInterval", objc::function_cast<objc::Imp>(&doubleClickInterval));
}

}  // namespace gnustep
