#pragma once
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/gui/Callback.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace window_testing {

// GNUstep ignores SIGTERM inside a modal loop or a sheet: a test that may reach one is ended with
// SIGKILL when it runs past its time, as `timeout -s KILL` would end it.
class KillAfter {
public:
    explicit KillAfter(std::chrono::seconds limit)
        : watcher_([this, limit] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, limit, [this] { return finished_; })) kill(getpid(), SIGKILL);
          }) {}
    ~KillAfter() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        watcher_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread watcher_;
};

// A modal loop looks at its stop flag only after an event: this one does nothing else.
inline void PostWakeEvent() {
    struct Point {
        double x, y;
    };
    objc::Id event = objc::send<objc::Id>(
        objc::lookUpClass("NSEvent"),
        "otherEventWithType:location:modifierFlags:timestamp:windowNumber:context:subtype:data1:data2:",
        objc::NSUInteger{15}, Point{}, objc::NSUInteger{0}, 0.0, objc::NSInteger{0}, objc::Id{nullptr}, short{0},
        objc::NSInteger{0}, objc::NSInteger{0});
    objc::send(objc::send<objc::Id>(objc::lookUpClass("NSApplication"), "sharedApplication"), "postEvent:atStart:",
               event, objc::BOOL{0});
}

// Runs the action once, shortly, from the run loop in the modal-panel mode (where modal loops and
// sheets run) and the default mode. The timer is invalidated first thing: a timer in two modes can
// fire twice around a nested loop.
class FireLater {
public:
    explicit FireLater(std::function<void()> action)
        : target_(std::make_unique<framework::gui::ActionTarget>([this, action](objc::Id) {
              objc::send(timer_, "invalidate");
              action();
          })) {
        timer_ = objc::send<objc::Id>(objc::lookUpClass("NSTimer"),
                                      "timerWithTimeInterval:target:selector:userInfo:repeats:", 0.2,
                                      target_->Handle(), framework::gui::ActionTarget::Action(), objc::Id{nullptr},
                                      objc::BOOL{0});
        objc::Id loop = objc::send<objc::Id>(objc::lookUpClass("NSRunLoop"), "currentRunLoop");
        for (const char* mode : {"NSModalPanelRunLoopMode", "NSDefaultRunLoopMode"}) {
            objc::Owned name = objc::toNSString(mode);
            objc::send(loop, "addTimer:forMode:", timer_, name.get());
        }
    }
    ~FireLater() { objc::send(timer_, "invalidate"); }

private:
    std::unique_ptr<framework::gui::ActionTarget> target_;
    objc::Id timer_ = nullptr;
};

}  // namespace window_testing
