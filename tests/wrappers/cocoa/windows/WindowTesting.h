#pragma once
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/gui/Timer.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/harness/ApplicationEvent.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace window_testing {

// GNUstep's drawer makes a panel of its own that it never frees: the drawer is made with the leak
// checker off, so that the report keeps to what the wrappers do with it.
inline objc::Id NewDrawer() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler disabled;
#endif
    return objc::send<objc::Id>(objc::lookUpClass("NSDrawer"), "new");
}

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

// A modal loop looks at its stop flag only after an event: this one, put first in the queue, does
// nothing else.
inline void PostWakeEvent() { testing_support::PostApplicationEvent(true); }

// Runs the action every 200 ms from the run loop while it lives: the framework's timer also fires inside
// modal loops and sheets.
class FireLater {
public:
    explicit FireLater(std::function<void()> action) : timer_(framework::New<framework::gui::Timer>()) {
        timer_->Action = [action](framework::gui::Timer&) { action(); };
        timer_->SetPeriod(200);
        timer_->SetMode(2);
    }
    ~FireLater() { timer_->SetMode(0); }

private:
    framework::Ref<framework::gui::Timer> timer_;
};

}  // namespace window_testing
