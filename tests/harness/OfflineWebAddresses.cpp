#include <gtest/gtest.h>

#include <memory>

#include "app/WebAddresses.h"
#include "tests/harness/LoopbackServer.h"

namespace {

// Corvane's window checks for a new version when it opens. In tests its addresses name a closed
// loopback port, so that no test waits for the network or reaches beyond this machine; a test that
// serves a version file points them at its own server.
class OfflineWebAddresses : public testing::Environment {
    void SetUp() override {
        closed_ = std::make_unique<testing_support::LoopbackSocket>(false);
        WebAddresses::SetForTesting(closed_->url(), closed_->url("/showthread.php?t=1"));
    }
    void TearDown() override { closed_.reset(); }

    std::unique_ptr<testing_support::LoopbackSocket> closed_;
};

const auto* registered = testing::AddGlobalTestEnvironment(new OfflineWebAddresses);

}  // namespace
