/*
 * Runs asynchronous copies and moves on real files and checks the status, the error codes and what
 * is left on disk. The fixture makes a small source tree and an empty target, the helpers turn
 * paths into references and back, and an operation is started on those references. Progress is
 * read by polling the operation, not through a callback. An operation that has started is not
 * started again; further work gets a new object.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "platform/carbon/AsyncFileOperations.h"
#include "platform/corefoundation/CFNumber.h"
#include "platform/corefoundation/CFString.h"
#include "platform/corefoundation/Owned.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Owned.h"
#include "tests/harness/TestFiles.h"

using CoreFoundation::Owned;

namespace {

using testfiles::home;
using testfiles::write;

// The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
// value. After a failure the caller still gets a reference, so look for the path in the log first.
FSRef refTo(const std::string& path) {
    FSRef ref{};
    EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr), noErr) << path;
    return ref;
}

// Answers an empty string when the reference names nothing, so a failed conversion cannot match a
// real path.
std::string pathOf(const FSRef& ref) {
    char path[4096] = {};
    return FSRefMakePath(&ref, reinterpret_cast<UInt8*>(path), sizeof path) == noErr ? path : "";
}

// Answers -1 for a key the dictionary lacks, which keeps a missing entry apart from a count of 0.
int64_t number(CFDictionaryRef status, CFStringRef key, CFNumberType type) {
    const void* value = nullptr;
    int64_t wide = 0;
    int32_t small = 0;
    if (!CFDictionaryGetValueIfPresent(status, key, &value)) return -1;
    // CFNumberGetValue writes as many bytes as the type says: eight for kCFNumberSInt64Type, which
    // go to wide. Any other type is written to the four bytes of small, so a caller must not pass
    // another eight-byte type.
    CFNumberGetValue(static_cast<CFNumberRef>(value), type, type == kCFNumberSInt64Type ? static_cast<void*>(&wide) : &small);
    return type == kCFNumberSInt64Type ? wide : small;
}

// Polls up to 1000 times with 10 ms between, so it gives up after about ten seconds. On a timeout
// it returns the last stage seen, which is why callers assert on the stage before they trust
// error.
FSFileOperationStage waitForEnd(FSFileOperationRef operation, OSStatus& error) {
    FSFileOperationStage stage = kFSOperationStageUndefined;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(FSFileOperationCopyStatus(operation, nullptr, &stage, &error, nullptr, nullptr), noErr);
        if (stage == kFSOperationStageComplete) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return stage;
}

class AsyncFileOperations : public ::testing::Test {
protected:
    // mkdir fails on a folder that exists, so every test has to start with a home that holds
    // neither. The sizes matter to the status test: 1000 + 24 bytes make 1024, and the folder with
    // its two files makes 3 objects.
    void SetUp() override {
        source = home() + "/source";
        target = home() + "/target";
        ASSERT_EQ(mkdir(source.c_str(), 0755), 0);
        ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
        write(source + "/a", std::string(1000, 'a'));
        write(source + "/b", std::string(24, 'b'));
    }
    std::string source, target;
};

}  // namespace

TEST_F(AsyncFileOperations, CopyRunsToCompletionAndTheStatusDictionaryCountsTheTree) {
    Owned<FSFileOperationRef> operation(FSFileOperationCreate(kCFAllocatorDefault));
    ASSERT_TRUE(operation.get());
    EXPECT_EQ(CFGetTypeID(operation.get()), FSFileOperationGetTypeID());
    ASSERT_EQ(FSFileOperationScheduleWithRunLoop(operation.get(), CFRunLoopGetCurrent(), kCFRunLoopCommonModes), noErr);

    // Before the start: nothing done, nothing counted, no current item.
    FSRef current;
    // Filled with 0xff so that a zero byte afterwards proves the call cleared the reference. In
    // the same way stage, error and info start with values the call has to overwrite.
    std::memset(&current, 0xff, sizeof current);
    FSFileOperationStage stage = 99;
    OSStatus error = 1;
    CFDictionaryRef status = nullptr;
    void* info = &stage;
    ASSERT_EQ(FSFileOperationCopyStatus(operation.get(), &current, &stage, &error, &status, &info), noErr);
    // The dictionary comes back owned by the caller. It needs its own holder here because status
    // is overwritten by the second query below.
    Owned<CFDictionaryRef> before(status);
    EXPECT_EQ(stage, kFSOperationStageUndefined);
    EXPECT_EQ(error, noErr);
    EXPECT_EQ(info, nullptr);
    EXPECT_EQ(current.hidden[0], 0);
    EXPECT_EQ(number(status, kFSOperationTotalBytesKey, kCFNumberSInt64Type), 0);

    FSRef from = refTo(source), into = refTo(target);
    Owned<CFStringRef> name(CFStringCreateWithCString(nullptr, "copy", kCFStringEncodingUTF8));
    ASSERT_EQ(FSCopyObjectAsync(operation.get(), &from, &into, name.get(), kFSFileOperationDefaultOptions, nullptr, 1.0,
                                nullptr),
              noErr);
    ASSERT_EQ(waitForEnd(operation.get(), error), kFSOperationStageComplete);
    EXPECT_EQ(error, noErr);

    // Outputs that are not wanted are passed as null. This query runs only after the wait, since
    // the totals and remainders are final once the stage is complete.
    ASSERT_EQ(FSFileOperationCopyStatus(operation.get(), &current, nullptr, nullptr, &status, nullptr), noErr);
    Owned<CFDictionaryRef> after(status);
    EXPECT_EQ(number(status, kFSOperationTotalBytesKey, kCFNumberSInt64Type), 1024);
    EXPECT_EQ(number(status, kFSOperationBytesRemainingKey, kCFNumberSInt64Type), 0);
    EXPECT_EQ(number(status, kFSOperationTotalObjectsKey, kCFNumberSInt32Type), 3);
    EXPECT_EQ(number(status, kFSOperationObjectsRemainingKey, kCFNumberSInt32Type), 0);
    EXPECT_EQ(number(status, kFSOperationTotalUserVisibleObjectsKey, kCFNumberSInt32Type), 3);
    EXPECT_EQ(number(status, kFSOperationUserVisibleObjectsCompleteKey, kCFNumberSInt32Type), 3);
    EXPECT_EQ(number(status, kFSOperationUserVisibleObjectsRemainingKey, kCFNumberSInt32Type), 0);
    // The speed depends on the machine, so only a lower bound holds; it still catches a missing
    // key, which number() reports as -1.
    EXPECT_GE(number(status, kFSOperationThroughputKey, kCFNumberSInt32Type), 0);
    EXPECT_EQ(pathOf(current), source);  // the last item worked on: the folder, done after its contents
    EXPECT_EQ(objc::toString(objc::as_id(kFSOperationThroughputKey)), framework::String("kFSOperationThroughputKey"));

    struct stat copied {};
    EXPECT_EQ(stat((target + "/copy/a").c_str(), &copied), 0);
    EXPECT_EQ(copied.st_size, 1000);
    EXPECT_EQ(FSFileOperationUnscheduleFromRunLoop(operation.get(), CFRunLoopGetCurrent(), kCFRunLoopCommonModes), noErr);
    // The first call removed this pairing of run loop and mode, so there is nothing left to remove
    // and the second is refused.
    EXPECT_EQ(FSFileOperationUnscheduleFromRunLoop(operation.get(), CFRunLoopGetCurrent(), kCFRunLoopCommonModes), paramErr);
}

TEST_F(AsyncFileOperations, StartsThatCannotBeMadeAnswerTheirCodeAndLeaveTheOperationUnstarted) {
    Owned<FSFileOperationRef> operation(FSFileOperationCreate(kCFAllocatorDefault));
    FSRef from = refTo(source), into = refTo(target), nothing{};
    auto callback = [](FSFileOperationRef, const FSRef*, FSFileOperationStage, OSStatus, CFDictionaryRef, void*) {};
    // The operation has not been scheduled with a run loop, and the callback is the one argument
    // that differs from the start that succeeds below.
    EXPECT_EQ(FSCopyObjectAsync(operation.get(), &from, &into, nullptr, 0, callback, 1.0, nullptr), paramErr);
    EXPECT_EQ(FSCopyObjectAsync(operation.get(), &nothing, &into, nullptr, 0, nullptr, 1.0, nullptr), errFSBadFSRef);
    FSRef file = refTo(source + "/a");
    // The destination must be a folder. Here it is the file a, which exists, so the answer is
    // dirNFErr and not a missing-file code.
    EXPECT_EQ(FSCopyObjectAsync(operation.get(), &from, &file, nullptr, 0, nullptr, 1.0, nullptr), dirNFErr);
    // The same object is used again on purpose: it can start only if the three refusals above left
    // it unstarted.
    EXPECT_EQ(FSCopyObjectAsync(operation.get(), &from, &into, nullptr, 0, nullptr, 1.0, nullptr), noErr);
    OSStatus error = 0;
    ASSERT_EQ(waitForEnd(operation.get(), error), kFSOperationStageComplete);
    // Under the source's own name; a second copy there needs the overwrite option.
    struct stat copied {};
    EXPECT_EQ(stat((target + "/source/b").c_str(), &copied), 0);
    Owned<FSFileOperationRef> again(FSFileOperationCreate(kCFAllocatorDefault));
    EXPECT_EQ(FSCopyObjectAsync(again.get(), &from, &into, nullptr, 0, nullptr, 1.0, nullptr), dupFNErr);
    // The duplicate name stopped this operation from starting, so there is nothing to cancel.
    EXPECT_EQ(FSFileOperationCancel(again.get()), paramErr);
    EXPECT_EQ(FSFileOperationScheduleWithRunLoop(again.get(), nullptr, kCFRunLoopCommonModes), paramErr);
}

TEST_F(AsyncFileOperations, MoveAndCancelGoThroughTheEngine) {
    Owned<FSFileOperationRef> move(FSFileOperationCreate(kCFAllocatorDefault));
    FSRef file = refTo(source + "/b"), into = refTo(target);
    // Only b is moved. The source folder stays, and the copy further down still has it to work on.
    ASSERT_EQ(FSMoveObjectAsync(move.get(), &file, &into, nullptr, 0, nullptr, 1.0, nullptr), noErr);
    OSStatus error = 1;
    ASSERT_EQ(waitForEnd(move.get(), error), kFSOperationStageComplete);
    EXPECT_EQ(error, noErr);
    EXPECT_NE(access((source + "/b").c_str(), F_OK), 0);
    EXPECT_EQ(access((target + "/b").c_str(), F_OK), 0);

    // 64 << 20 is 67,108,864 bytes, enough for the copy to be still running when the cancel
    // arrives. A small file could finish first, and the error would then be noErr.
    write(source + "/big", std::string(64 << 20, 'x'));
    Owned<FSFileOperationRef> copy(FSFileOperationCreate(kCFAllocatorDefault));
    FSRef from = refTo(source);
    ASSERT_EQ(FSCopyObjectAsync(copy.get(), &from, &into, nullptr, 0, nullptr, 1.0, nullptr), noErr);
    EXPECT_EQ(FSFileOperationCancel(copy.get()), noErr);
    // A cancelled operation also ends in the complete stage; only the error tells it from a
    // success. The wait must come before the check on disk, so that the clean-up is over.
    ASSERT_EQ(waitForEnd(copy.get(), error), kFSOperationStageComplete);
    EXPECT_EQ(error, userCanceledErr);
    EXPECT_NE(access((target + "/source").c_str(), F_OK), 0);
}

TEST_F(AsyncFileOperations, ReleasingARunningOperationStopsItAndFreesTheObject) {
    write(source + "/big", std::string(64 << 20, 'x'));
    // Held as a plain reference, not in Owned, because the test itself must choose the moment of
    // the last release.
    FSFileOperationRef operation = FSFileOperationCreate(kCFAllocatorDefault);
    EXPECT_EQ(CFGetRetainCount(operation), 1);
    FSRef from = refTo(source), into = refTo(target);
    ASSERT_EQ(FSCopyObjectAsync(operation, &from, &into, nullptr, 0, nullptr, 1.0, nullptr), noErr);
    CFRelease(operation);  // the leak checker sees the object and its engine go
    // There is no wait between the release and this check, so nothing may stand under the final
    // name by the time CFRelease returns.
    EXPECT_NE(access((target + "/source").c_str(), F_OK), 0);
    EXPECT_EQ(access((source + "/big").c_str(), F_OK), 0);
}
