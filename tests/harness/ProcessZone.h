#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support {

// While it lives, the process zone GNUstep reads (GNUSTEP_TZ) is the one named, for the processes a death test
// starts: each starts afresh ("threadsafe" style), so that it reads the zone itself and no zone class has been
// used yet, and a crash there fails the case, not the test program.
class ProcessZone {
public:
    explicit ProcessZone(const char* zone) {
        if (const char* before = std::getenv(kName)) before_ = before;
        setenv(kName, zone, 1);
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
    ~ProcessZone() {
        if (before_)
            setenv(kName, before_->c_str(), 1);
        else
            unsetenv(kName);
    }
    ProcessZone(const ProcessZone&) = delete;
    ProcessZone& operator=(const ProcessZone&) = delete;

private:
    static constexpr const char* kName = "GNUSTEP_TZ";
    std::optional<std::string> before_;
};

}  // namespace testing_support
