#pragma once
// The shared application object for tests that draw or measure with AppKit, made as the program makes
// it: GNUstep's look-and-feel defaults are registered first, as they are read when the object is made.
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace testing_support {

inline objc::Id SharedApplication() {
    const char* settings[][2] = {{"NSMenuInterfaceStyle", "NSWindows95InterfaceStyle"},
                                 {"GSFirstCommandKey", "Control_L"},
                                 {"GSSuppressAppIcon", "YES"},
                                 {"GSBackHandlesWindowDecorations", "NO"}};
    objc::Id defaults = objc::send<objc::Id>(objc::lookUpClass("NSMutableDictionary"), "dictionary");
    for (auto& [key, value] : settings) {
        objc::Owned nativeKey = objc::toNSString(key), nativeValue = objc::toNSString(value);
        objc::send(defaults, "setObject:forKey:", nativeValue.get(), nativeKey.get());
    }
    objc::send(objc::send<objc::Id>(objc::lookUpClass("NSUserDefaults"), "standardUserDefaults"), "registerDefaults:",
               defaults);
    return objc::send<objc::Id>(objc::lookUpClass("NSApplication"), "sharedApplication");
}

}  // namespace testing_support
