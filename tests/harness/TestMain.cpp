#include <gtest/gtest.h>

#include <memory>

#include "platform/objc/AutoreleasePool.h"

namespace {

// Each test runs inside its own autorelease pool, as each event of the application does.
class PoolPerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { pool_ = std::make_unique<objc::AutoreleasePool>(); }
    void OnTestEnd(const testing::TestInfo&) override { pool_.reset(); }
    std::unique_ptr<objc::AutoreleasePool> pool_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new PoolPerTest);
    return RUN_ALL_TESTS();
}
