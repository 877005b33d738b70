#pragma once
#include <functional>
#include <memory>

#include "platform/framework/gui/Control.h"
#include "platform/objc/Owned.h"

namespace framework::gui {

class ActionTarget;

// A timer on the main run loop: Mode 0 off, 1 fires once, 2 fires every Period milliseconds.
class Timer : public Control {
public:
    Timer();
    ~Timer() override;

    int Mode() const { return mode_; }
    void SetMode(int mode);
    int Period() const { return period_; }
    void SetPeriod(int milliseconds);   // restarts a running timer with the new period

    std::function<void(Timer&)> Action;

    String ClassName() const override { return "Timer"; }

private:
    void schedule();
    void stop();
    void fire();

    std::unique_ptr<ActionTarget> target_;
    objc::Owned timer_;
    int mode_ = 0;
    int period_ = 1000;
};

}  // namespace framework::gui
