#include "platform/framework/gui/Timer.h"

#include "platform/framework/gui/Callback.h"
#include "platform/framework/gui/Native.h"
#include "platform/objc/Send.h"

namespace framework::gui {

Timer::Timer() : target_(std::make_unique<ActionTarget>([this](objc::Id) { fire(); })) {}

Timer::~Timer() { stop(); }

void Timer::SetMode(int mode) {
    mode_ = mode;
    schedule();
}

void Timer::SetPeriod(int milliseconds) {
    period_ = milliseconds;
    schedule();
}

void Timer::stop() {
    if (timer_.get()) objc::send(timer_.get(), "invalidate");
    timer_ = objc::Owned();
}

// The timer runs in the modal and tracking modes too, so that it keeps firing under a message box or
// while a button is held.
void Timer::schedule() {
    stop();
    if (mode_ != 1 && mode_ != 2) return;
    double seconds = (period_ > 0 ? period_ : 1) / 1000.0;
    timer_ = objc::retained(objc::send<objc::Id>(native::cls("NSTimer"),
                                                 "timerWithTimeInterval:target:selector:userInfo:repeats:", seconds,
                                                 target_->Handle(), ActionTarget::Action(), objc::Id{nullptr},
                                                 objc::BOOL(mode_ == 2)));
    objc::Id loop = objc::send<objc::Id>(native::cls("NSRunLoop"), "currentRunLoop");
    for (const char* mode : {"NSDefaultRunLoopMode", "NSModalPanelRunLoopMode", "NSEventTrackingRunLoopMode"})
        objc::send(loop, "addTimer:forMode:", timer_.get(), native::constant(mode));
}

void Timer::fire() {
    // A one-shot timer in several modes can fire twice around a nested loop: it stops first.
    if (mode_ == 1) {
        mode_ = 0;
        stop();
    }
    if (Action) Action(*this);
}

}  // namespace framework::gui
