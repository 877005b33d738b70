/*
 * Gives a copy-and-move engine a C interface by letting an Objective-C object stand for each
 * operation. One table behind a mutex leads from the object to its engine and its list of
 * schedules: creation adds the entry, the object's dealloc takes it out, and calls on an operation
 * look it up first and answer paramErr when there is none. A start turns references into plain
 * paths and hands them to the engine, whose worker then runs by itself. Status calls take a
 * snapshot of the engine and translate it into Carbon's values and a dictionary.
 */
#include "platform/carbon/AsyncFileOperations.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/carbon/FileOperation.h"
#include "platform/carbon/ReferenceTable.h"
#include "platform/corefoundation/CFNumber.h"
#include "platform/corefoundation/Objects.h"
#include "platform/corefoundation/Owned.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Owned.h"

// NSObject's own deallocation, which a class of ours ends its dealloc with.

using corefoundation::fromId;
using corefoundation::toId;
using framework::guarded;

namespace {

// The runtime class and the CoreFoundation type are both registered under this one name, so they
// have to stay the same string.
constexpr const char* kOperationClass = "CorvaneFileOperation";

// Holds references of its own, so a recorded pair can still be compared after the caller has let
// go of the run loop or the mode string.
struct Schedule {
    objc::Owned runLoop;
    objc::Owned mode;
};

// What an operation object stands for: the engine and the run loops it was scheduled on.
struct Operation {
    carbon::FileOperation engine;
    std::vector<Schedule> schedules;
};

// Objects are made and released on the caller's thread, which need not be the main one.
std::mutex tableMutex;

// Built on first use, so it does not depend on the order of static initialisation. Whoever touches
// the table holds tableMutex.
std::unordered_map<objc::Id, std::unique_ptr<Operation>>& operations() {
    static std::unordered_map<objc::Id, std::unique_ptr<Operation>> table;
    return table;
}

// The lock covers the lookup only. The pointer stays good afterwards because the entry goes with
// the object's dealloc, so the caller must keep its reference to the operation for the whole call.
// Other insertions may rehash the table but move no Operation, as it stores pointers.
Operation* operationOf(FSFileOperationRef fileOp) {
    std::lock_guard lock(tableMutex);
    auto at = operations().find(toId(fileOp));
    return at == operations().end() ? nullptr : at->second.get();
}

// The dealloc hook of the operation class. Taking the entry out first and destroying it later
// keeps the other operations usable while this one waits for its worker.
void releaseState(objc::Id self) {
    std::unique_ptr<Operation> released;
    {
        std::lock_guard lock(tableMutex);
        auto at = operations().find(self);
        if (at != operations().end()) {
            released = std::move(at->second);
            operations().erase(at);
        }
    }
    released.reset();  // outside the lock: a running copy is cancelled and its worker waited for
}

// The static's initialiser runs once even when several threads arrive together. A class already
// registered under the name is used as it is, since the runtime keeps one class per name.
objc::ClassRef operationClass() {
    static objc::ClassRef cls = [] {
        if (objc::ClassRef existing = objc::lookUpClass(kOperationClass)) return existing;
        objc::ClassBuilder builder(objc::lookUpClass("NSObject"), kOperationClass);
        builder.AddDealloc<&releaseState>();
        return builder.Register();
    }();
    return cls;
}

// The string's reference is given up here and nothing releases it, so the constants made with it
// last as long as the process.
CFStringRef key(const char* name) { return fromId<CFStringRef>(objc::toNSString(name).take()); }

// Run loops are compared by identity but modes by their text, so an equal mode string built
// separately still matches.
bool sameMode(const Schedule& schedule, CFRunLoopRef runLoop, CFStringRef mode) {
    return schedule.runLoop.get() == toId(runLoop) &&
           objc::send<objc::BOOL>(schedule.mode.get(), "isEqualToString:", toId(mode));
}

// "/a/b.txt" gives "b.txt". A path without a slash comes back whole, because npos + 1 wraps to 0.
std::string nameOf(const std::string& path) { return path == "/" ? "" : path.substr(path.rfind('/') + 1); }

OSStatus start(bool move, FSFileOperationRef fileOp, const FSRef* source, const FSRef* destDir, CFStringRef destName,
               OptionBits flags, FSFileOperationStatusProcPtr callback) {
    Operation* operation = operationOf(fileOp);
    if (!operation || !source || !destDir || callback) return paramErr;
    std::string from, folder;
    auto& table = carbon::ReferenceTable::Shared();
    if (!table.PathOf(source, from) || !table.PathOf(destDir, folder)) return errFSBadFSRef;
    // Copying "/" without a new name yields an empty one here, which the engine refuses with
    // paramErr.
    std::string name = destName ? objc::toString(toId(destName)).ToUTF8() : nameOf(from);
    return move ? operation->engine.Move(from, folder, name, flags) : operation->engine.Copy(from, folder, name, flags);
}

// The type must match the width of T, since CFNumberCreate reads that many bytes through the
// pointer. The dictionary retains the number, so the local reference can go at the end.
template <typename T>
void setNumber(CFMutableDictionaryRef dictionary, CFStringRef name, CFNumberType type, T value) {
    CoreFoundation::Owned<CFNumberRef> number(CFNumberCreate(kCFAllocatorDefault, type, &value));
    CFDictionarySetValue(dictionary, name, number.get());
}

// On this platform every item is one the user sees: there are no packages to look into.
CFDictionaryRef dictionaryOf(const carbon::FileOperation::Status& status) {
    CFMutableDictionaryRef dictionary =
        CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    // More may be done than was counted: with the preflight skipped the total stays 0, and after
    // 5000 bytes the remainder is reported as 0, not -5000.
    int64_t bytesLeft = status.totalBytes > status.bytesCompleted ? status.totalBytes - status.bytesCompleted : 0;
    int32_t objectsLeft = status.totalObjects > status.objectsCompleted ? status.totalObjects - status.objectsCompleted : 0;
    // The dictionary carries 32 bits: 3000000000 bytes per second is reported as 2147483647
    // instead of wrapping to a negative number.
    auto throughput = static_cast<int32_t>(status.throughput > INT32_MAX ? INT32_MAX : status.throughput);
    setNumber(dictionary, kFSOperationTotalBytesKey, kCFNumberSInt64Type, status.totalBytes);
    setNumber(dictionary, kFSOperationBytesRemainingKey, kCFNumberSInt64Type, bytesLeft);
    setNumber(dictionary, kFSOperationTotalObjectsKey, kCFNumberSInt32Type, status.totalObjects);
    setNumber(dictionary, kFSOperationObjectsRemainingKey, kCFNumberSInt32Type, objectsLeft);
    setNumber(dictionary, kFSOperationTotalUserVisibleObjectsKey, kCFNumberSInt32Type, status.totalObjects);
    setNumber(dictionary, kFSOperationUserVisibleObjectsCompleteKey, kCFNumberSInt32Type, status.objectsCompleted);
    setNumber(dictionary, kFSOperationUserVisibleObjectsRemainingKey, kCFNumberSInt32Type, objectsLeft);
    setNumber(dictionary, kFSOperationThroughputKey, kCFNumberSInt32Type, throughput);
    if (!status.leftover.empty()) {
        objc::Owned path = objc::toNSString(status.leftover);
        CFDictionarySetValue(dictionary, kCorvaneFSOperationLeftoverKey, path.get());
    }
    return dictionary;
}

}  // namespace

extern "C" {

// These are set at run time, during static initialisation, so an initialiser in another source
// file cannot count on them. The header's extern declarations give the const variables external
// linkage.
const CFStringRef kFSOperationTotalBytesKey = key("kFSOperationTotalBytesKey");
const CFStringRef kFSOperationBytesRemainingKey = key("kFSOperationBytesRemainingKey");
const CFStringRef kFSOperationTotalObjectsKey = key("kFSOperationTotalObjectsKey");
const CFStringRef kFSOperationObjectsRemainingKey = key("kFSOperationObjectsRemainingKey");
const CFStringRef kFSOperationTotalUserVisibleObjectsKey = key("kFSOperationTotalUserVisibleObjectsKey");
const CFStringRef kFSOperationUserVisibleObjectsCompleteKey = key("kFSOperationUserVisibleObjectsCompleteKey");
const CFStringRef kFSOperationUserVisibleObjectsRemainingKey = key("kFSOperationUserVisibleObjectsRemainingKey");
const CFStringRef kFSOperationThroughputKey = key("kFSOperationThroughputKey");
const CFStringRef kCorvaneFSOperationLeftoverKey = key("kCorvaneFSOperationLeftoverKey");

CFTypeID FSFileOperationGetTypeID(void) {
    return guarded(0, [&]() -> CFTypeID {
        // The class has to exist before a type is registered for its name.
        operationClass();
        static const CFTypeID id = CorvaneCFRegisterType(kOperationClass, "FSFileOperation");
        return id;
    });
}

FSFileOperationRef FSFileOperationCreate(CFAllocatorRef) {
    return guarded(nullptr, [&]() -> FSFileOperationRef {
        objc::ClassRef cls = operationClass();
        if (!cls) return nullptr;
        // The reference that alloc returns becomes the caller's; the table holds none, so the
        // caller's last release can reach dealloc.
        objc::Id object = objc::send<objc::Id>(objc::send<objc::Id>(cls, "alloc"), "init");
        std::lock_guard lock(tableMutex);
        operations()[object] = std::make_unique<Operation>();
        return fromId<FSFileOperationRef>(object);
    });
}

OSStatus FSFileOperationScheduleWithRunLoop(FSFileOperationRef fileOp, CFRunLoopRef runLoop, CFStringRef runLoopMode) {
    return guarded(paramErr, [&]() -> OSStatus {
        Operation* operation = operationOf(fileOp);
        if (!operation || !runLoop || !runLoopMode) return paramErr;
        // A pair is recorded once however often it is scheduled, so a single unscheduling removes
        // it.
        for (const Schedule& schedule : operation->schedules)
            if (sameMode(schedule, runLoop, runLoopMode)) return noErr;
        operation->schedules.push_back({objc::retained(toId(runLoop)), objc::retained(toId(runLoopMode))});
        return noErr;
    });
}

OSStatus FSFileOperationUnscheduleFromRunLoop(FSFileOperationRef fileOp, CFRunLoopRef runLoop, CFStringRef runLoopMode) {
    return guarded(paramErr, [&]() -> OSStatus {
        Operation* operation = operationOf(fileOp);
        if (!operation || !runLoop || !runLoopMode) return paramErr;
        for (auto at = operation->schedules.begin(); at != operation->schedules.end(); ++at) {
            if (sameMode(*at, runLoop, runLoopMode)) {
                // Returning at once matters, as erase invalidates the iterator; no second match
                // can exist.
                operation->schedules.erase(at);
                return noErr;
            }
        }
        return paramErr;
    });
}

// The interval and the client context are ignored, since they would only serve a callback.
OSStatus FSCopyObjectAsync(FSFileOperationRef fileOp, const FSRef* source, const FSRef* destDir, CFStringRef destName,
                           OptionBits flags, FSFileOperationStatusProcPtr callback, CFTimeInterval,
                           FSFileOperationClientContext*) {
    return guarded(paramErr, [&] { return start(false, fileOp, source, destDir, destName, flags, callback); });
}

OSStatus FSMoveObjectAsync(FSFileOperationRef fileOp, const FSRef* source, const FSRef* destDir, CFStringRef destName,
                           OptionBits flags, FSFileOperationStatusProcPtr callback, CFTimeInterval,
                           FSFileOperationClientContext*) {
    return guarded(paramErr, [&] { return start(true, fileOp, source, destDir, destName, flags, callback); });
}

OSStatus FSFileOperationCopyStatus(FSFileOperationRef fileOp, FSRef* currentItem, FSFileOperationStage* stage,
                                   OSStatus* error, CFDictionaryRef* statusDictionary, void** info) {
    return guarded(paramErr, [&]() -> OSStatus {
        Operation* operation = operationOf(fileOp);
        if (!operation) return paramErr;
        // One snapshot feeds all the outputs, so stage, error and counts belong to the same
        // moment.
        carbon::FileOperation::Status status = operation->engine.CurrentStatus();
        if (currentItem) {
            if (status.currentItem.empty()) std::memset(currentItem->hidden, 0, sizeof currentItem->hidden);
            else carbon::ReferenceTable::Shared().Fill(status.currentItem, currentItem);
        }
        // Passed on by number, so the engine's stages and the public constants must agree in
        // value.
        if (stage) *stage = static_cast<FSFileOperationStage>(status.stage);
        if (error) *error = status.error;
        if (statusDictionary) *statusDictionary = dictionaryOf(status);
        if (info) *info = nullptr;
        return noErr;
    });
}

// Only raises a flag that the worker checks between items and chunks, so the operation may still
// be running on return; poll the status until it is Complete.
OSStatus FSFileOperationCancel(FSFileOperationRef fileOp) {
    return guarded(paramErr, [&]() -> OSStatus {
        Operation* operation = operationOf(fileOp);
        return operation ? operation->engine.Cancel() : paramErr;
    });
}

}  // extern "C"
