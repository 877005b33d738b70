#pragma once
// Carbon's asynchronous file operations over carbon::FileOperation: the copy or move runs in a worker
// thread of the operation's own while the caller polls FSFileOperationCopyStatus. An operation is a
// CoreFoundation object (CFRelease releases it; the last release cancels a running copy and waits for
// its worker, which leaves any item it would have replaced as it was). Status callbacks are not
// delivered: a start that names one answers paramErr, so that no caller waits for a call that never
// comes. Scheduling on a run loop is recorded and checked, and delivers nothing further.
#include "platform/carbon/Files.h"
#include "platform/corefoundation/CFDictionary.h"
#include "platform/corefoundation/CFRunLoop.h"

extern "C" {

typedef struct __FSFileOperation* FSFileOperationRef;
typedef UInt32 FSFileOperationStage;

enum {
    kFSOperationStageUndefined = 0,
    kFSOperationStagePreflighting = 1,
    kFSOperationStageRunning = 2,
    kFSOperationStageComplete = 3,
};

enum {
    kFSFileOperationDefaultOptions = 0,
    kFSFileOperationOverwrite = 1,
    kFSFileOperationSkipSourcePermissionErrors = 2,
    kFSFileOperationDoNotMoveAcrossVolumes = 4,
    kFSFileOperationSkipPreflight = 8,
};

// The status dictionary's keys; each string is the key's own name. Byte counts are 64-bit numbers,
// object counts and the throughput (bytes per second) 32-bit ones.
extern const CFStringRef kFSOperationTotalBytesKey;
extern const CFStringRef kFSOperationBytesRemainingKey;
extern const CFStringRef kFSOperationTotalObjectsKey;
extern const CFStringRef kFSOperationObjectsRemainingKey;
extern const CFStringRef kFSOperationTotalUserVisibleObjectsKey;
extern const CFStringRef kFSOperationUserVisibleObjectsCompleteKey;
extern const CFStringRef kFSOperationUserVisibleObjectsRemainingKey;
extern const CFStringRef kFSOperationThroughputKey;
// Ours: present only when the operation left a tree it could not remove (an old item it replaced, say);
// its path as a string.
extern const CFStringRef kCorvaneFSOperationLeftoverKey;

typedef struct {
    CFIndex version;
    void* info;
    const void* (*retain)(const void* info);
    void (*release)(const void* info);
    CFStringRef (*copyDescription)(const void* info);
} FSFileOperationClientContext;

typedef void (*FSFileOperationStatusProcPtr)(FSFileOperationRef fileOp, const FSRef* currentItem,
                                             FSFileOperationStage stage, OSStatus error,
                                             CFDictionaryRef statusDictionary, void* info);

CFTypeID FSFileOperationGetTypeID(void);
// A new operation, owned by the caller; NULL only when the object cannot be made.
FSFileOperationRef FSFileOperationCreate(CFAllocatorRef allocator);
// paramErr for a missing run loop or mode, or (unscheduling) a pair the operation was not scheduled on.
OSStatus FSFileOperationScheduleWithRunLoop(FSFileOperationRef fileOp, CFRunLoopRef runLoop, CFStringRef runLoopMode);
OSStatus FSFileOperationUnscheduleFromRunLoop(FSFileOperationRef fileOp, CFRunLoopRef runLoop, CFStringRef runLoopMode);
// Starts copying (or moving) source into the folder destDir under destName (NULL: the source's name).
// The result says only whether it started: paramErr for a second start, a status callback or a bad
// name; errFSBadFSRef for a reference this process did not make; fnfErr, dirNFErr or dupFNErr (an
// existing target without kFSFileOperationOverwrite) as the items stand at the start.
OSStatus FSCopyObjectAsync(FSFileOperationRef fileOp, const FSRef* source, const FSRef* destDir, CFStringRef destName,
                           OptionBits flags, FSFileOperationStatusProcPtr callback, CFTimeInterval statusChangeInterval,
                           FSFileOperationClientContext* clientContext);
OSStatus FSMoveObjectAsync(FSFileOperationRef fileOp, const FSRef* source, const FSRef* destDir, CFStringRef destName,
                           OptionBits flags, FSFileOperationStatusProcPtr callback, CFTimeInterval statusChangeInterval,
                           FSFileOperationClientContext* clientContext);
// The operation's status now; every output may be NULL. The stage is Undefined before the start and
// Complete at the end, with the operation's error (an errno mapped as carbon::StatusForErrno says,
// userCanceledErr after a cancel). The item is the one last worked on (all zero bytes before any);
// the dictionary, owned by the caller, holds the counts under the keys above. The client context's
// info is always NULL, as no context is kept.
OSStatus FSFileOperationCopyStatus(FSFileOperationRef fileOp, FSRef* currentItem, FSFileOperationStage* stage,
                                   OSStatus* error, CFDictionaryRef* statusDictionary, void** info);
// Stops a started operation; its status then completes with userCanceledErr. paramErr before a start.
OSStatus FSFileOperationCancel(FSFileOperationRef fileOp);

}  // extern "C"
