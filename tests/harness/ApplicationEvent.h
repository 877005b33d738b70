#pragma once
// An application-defined event posted to the shared application: it does nothing else, and wakes a loop that
// waits for an event.
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace testing_support {

inline void PostApplicationEvent(bool atStart) {
    struct Point {
        double x, y;
    };
    objc::Id event = objc::send<objc::Id>(
        objc::lookUpClass("NSEvent"),
        "otherEventWithType:location:modifierFlags:timestamp:windowNumber:context:subtype:data1:data2:",
        objc::NSUInteger{15}, Point{}, objc::NSUInteger{0}, 0.0, objc::NSInteger{0}, objc::Id{nullptr}, short{0},
        objc::NSInteger{0}, objc::NSInteger{0});
    objc::Id app = objc::send<objc::Id>(objc::lookUpClass("NSApplication"), "sharedApplication");
    objc::send(app, "postEvent:atStart:", event, objc::BOOL{atStart});
}

}  // namespace testing_support
