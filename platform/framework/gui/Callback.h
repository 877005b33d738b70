#pragma once
#include <exception>
#include <functional>

#include "platform/objc/Owned.h"

namespace framework::gui {

// Where an exception that escaped an event handler goes: the application's unhandled-exception
// handling, which reports it and keeps the program running.
void ReportUnhandled(const char* where, const std::exception* caught);

// Runs an event handler from a native callback: nothing, C++ or native, leaves it.
template <typename F>
void Guarded(const char* where, F&& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& caught) {
        ReportUnhandled(where, &caught);
    } catch (...) {
        ReportUnhandled(where, nullptr);
    }
}

// A native object that answers "fire:" by calling a C++ function: the target of a control's action or
// a timer. The owner keeps it alive for as long as the native side may send to it.
class ActionTarget {
public:
    explicit ActionTarget(std::function<void(objc::Id sender)> fire);
    ~ActionTarget();
    ActionTarget(const ActionTarget&) = delete;
    ActionTarget& operator=(const ActionTarget&) = delete;

    objc::Id Handle() const { return target_.get(); }
    static objc::Sel Action();   // the selector to give the control

private:
    objc::Owned target_;
};

}  // namespace framework::gui
