#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace {

// Each test runs inside its own autorelease pool, as each event of the application does.
class PoolPerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { pool_ = std::make_unique<objc::AutoreleasePool>(); }
    void OnTestEnd(const testing::TestInfo&) override { pool_.reset(); }
    std::unique_ptr<objc::AutoreleasePool> pool_;
};

// The tests of a process share its home folder (tests/harness/isolated). The first test has it as it
// came; each later one gets an empty folder of its own inside it as HOME, so that no test sees what an
// earlier one left there.
class HomePerTest : public testing::EmptyTestEventListener {
public:
    HomePerTest() {
        if (const char* home = std::getenv("HOME")) base_ = home;
    }

private:
    void OnTestStart(const testing::TestInfo&) override {
        if (base_.empty() || count_++ == 0) return;
        std::filesystem::path home = base_ / ("test-" + std::to_string(count_));
        std::filesystem::create_directories(home);
        setenv("HOME", home.c_str(), 1);
    }
    void OnTestEnd(const testing::TestInfo&) override {
        if (!base_.empty()) setenv("HOME", base_.c_str(), 1);
    }
    std::filesystem::path base_;
    int count_ = 0;
};

// GNUstep's classes make their shared objects once, in +initialize, and keep them where the leak
// checker cannot follow. Initialising the common classes before the tests, with the checker off, keeps
// those one-time objects out of the report; everything the tests allocate is still checked.
void initialiseFoundationClasses() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    {
        objc::AutoreleasePool pool;
        for (const char* name : {"NSObject", "NSString", "NSMutableString", "NSNumber", "NSValue", "NSArray",
                                 "NSMutableArray", "NSDictionary", "NSMutableDictionary", "NSData", "NSDate",
                                 "NSException", "NSThread", "NSProcessInfo", "NSNull", "NSCharacterSet"})
            objc::send<objc::ClassRef>(objc::lookUpClass(name), "class");
        objc::Id info = objc::send<objc::Id>(objc::lookUpClass("NSProcessInfo"), "processInfo");
        objc::send(info, "performSelectorOnMainThread:withObject:waitUntilDone:", objc::selector("class"),
                   objc::Id{nullptr}, objc::BOOL{1});
        objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithDouble:", 1.0), "description");
        try {
            objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("NSArray"), "array"), "objectAtIndex:",
                                 objc::NSUInteger{0});
        } catch (const std::exception&) {
        }
    }
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    initialiseFoundationClasses();
    testing::UnitTest::GetInstance()->listeners().Append(new HomePerTest);
    testing::UnitTest::GetInstance()->listeners().Append(new PoolPerTest);
    int status = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
    // Look for leaks now, while GNUstep's own caches are still referenced: its exit handlers let go of
    // them before the sanitizer's exit-time check would run.
    if (__lsan_do_recoverable_leak_check() != 0 && status == 0) status = 1;
#endif
    return status;
}
