#pragma once
#include <cstdint>
#include <functional>

#include "platform/framework/FolderItem.h"
#include "platform/framework/MemoryBlock.h"
#include "platform/framework/Object.h"
#include "platform/framework/String.h"

// One asynchronous copy or move of a file or folder, done by the system's file-operation service while
// the owner polls it: set Source, Destination and the options, call Copy (or Move) once, then call
// UpdateStatus and read Stage, ErrorCode and the counters as often as wanted. Nothing here waits.
// Every platform function is bound by name at the moment of its call.
class FolderItemAsyncOperation : public framework::Object {
public:
    template <typename T>
    using Ref = framework::Ref<T>;
    using FolderItem = framework::FolderItem;

    enum : int32_t { StageRunning = 2, StageComplete = 3 };

    // Makes the platform's operation, then raises open (when given) with it made.
    explicit FolderItemAsyncOperation(const std::function<void(FolderItemAsyncOperation&)>& open = {});
    ~FolderItemAsyncOperation() override;
    FolderItemAsyncOperation(const FolderItemAsyncOperation&) = delete;
    FolderItemAsyncOperation& operator=(const FolderItemAsyncOperation&) = delete;

    Ref<FolderItem> Source;
    // The target folder when it is an existing folder; otherwise the target item, whose parent folder
    // receives the copy under the item's name.
    Ref<FolderItem> Destination;
    bool Overwrite = false;
    bool SkipSourcePermissionErrors = false;
    bool DoNotMoveAcrossVolumes = false;
    bool SkipPreflight = false;

    // Start the operation; the start's result is then in ErrorCode.
    virtual void Copy();
    virtual void Move();
    virtual void Cancel();
    // Fetches the stage, the error, the current item and the counters that the properties read.
    virtual void UpdateStatus();

    int32_t Stage() const { return stage_; }
    int32_t ErrorCode() const { return errorCode_; }
    // Whether the last Copy or Move was accepted by the platform: a start refused without an error
    // code of its own (no operation, no destination, a platform function missing) is false here.
    bool Started() const { return started_; }
    Ref<FolderItem> CurrentItem();
    int64_t TotalBytes() const;
    int64_t BytesRemaining() const;
    int64_t BytesComplete() const { return TotalBytes() - BytesRemaining(); }
    int32_t TotalObjects() const;
    int32_t ObjectsRemaining() const;
    int32_t ObjectsComplete() const { return TotalObjects() - ObjectsRemaining(); }
    int32_t TotalUserVisibleObjects() const;
    int32_t UserVisibleObjectsComplete() const;
    int32_t UserVisibleObjectsRemaining() const;
    int32_t Throughput() const;
    // A tree the operation could not remove and left in place (an old item it replaced, say); empty
    // when none.
    framework::String Leftover() const;

    framework::String ClassName() const override { return "FolderItemAsyncOperation"; }

private:
    void start(const char* function);
    uint32_t Flags() const;
    void* RunLoop() const;
    const void* GetValue(const void* dict, const framework::String& key) const;
    int64_t counter(const char* key, int32_t numberType) const;
    bool IsValid(const Ref<framework::MemoryBlock>& ref) const;
    Ref<framework::MemoryBlock> GetFSRefFromFolderItem(const Ref<FolderItem>& item);
    Ref<FolderItem> GetFolderItemFromFSRef(const Ref<framework::MemoryBlock>& ref);

    void* fileOp_ = nullptr;            // the platform's operation; null when none was made
    const void* statusDict_ = nullptr;  // the last status's dictionary, owned
    Ref<framework::MemoryBlock> currentFSRef_;
    int32_t errorCode_ = 0;
    int32_t stage_ = 0;
    bool started_ = false;
};
