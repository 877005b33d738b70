/*
 * Runs one file copy or move through Carbon's file operations and offers its progress as polled
 * values. Copy and Move go through start, which turns the source and the target folder into
 * platform references, schedules the operation on the current run loop and starts it. UpdateStatus
 * then replaces the stored stage, error, current item and status dictionary, from which the
 * counters read by key. Two recursive methods convert between folder items and references, and
 * both write errorCode_, the field that ErrorCode reads.
 */
#include "app/engine/FolderItemAsyncOperation.h"

#include <cstring>
#include <string>

#include "platform/carbon/AsyncFileOperations.h"
#include "platform/corefoundation/CFNumber.h"
#include "platform/corefoundation/CFString.h"
#include "platform/corefoundation/StringBridge.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/System.h"
#include "platform/framework/Volumes.h"
#include "platform/objc/NativeStrings.h"

using framework::FolderItem;
using framework::FunctionNotFoundException;
using framework::MemoryBlock;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

constexpr std::size_t kFSRefSize = 80;
constexpr std::size_t kCatalogInfoSize = 144;
// A 2-byte length and 255 characters of 2 bytes each: 2 + 510 = 512.
constexpr std::size_t kUniStr255Size = 512;
// 4 + 8. The platform fills just the fields asked for, so no other field of the record may be read
// after this request.
constexpr UInt32 kVolumeAndParentBits = 12;  // kFSCatInfoVolume | kFSCatInfoParentDirID
constexpr TextEncoding kNoTextEncodingHint = 0xFFFF;

// Every platform function is looked up anew at each call, as the platform may not have it.
template <typename Function>
Function* carbon(const char* name) {
    return framework::System::BindFunction<Function>(name, "Carbon.framework");
}

FSRef* fsRef(const Ref<MemoryBlock>& block) { return reinterpret_cast<FSRef*>(block->Data()); }

CFStringRef commonModes() {
    // The symbol is a variable that holds the string reference, so its address has to be read
    // through once.
    return *static_cast<const CFStringRef*>(framework::System::FunctionAddress("kCFRunLoopCommonModes", "Carbon.framework"));
}

}  // namespace

// When the create function is missing, fileOp_ stays null and open is not called. An exception
// thrown by open itself is not caught here.
FolderItemAsyncOperation::FolderItemAsyncOperation(const std::function<void(FolderItemAsyncOperation&)>& open) {
    try {
        fileOp_ = carbon<decltype(FSFileOperationCreate)>("FSFileOperationCreate")(kCFAllocatorDefault);
    } catch (const FunctionNotFoundException&) {
        return;
    }
    if (open) open(*this);
}

FolderItemAsyncOperation::~FolderItemAsyncOperation() {
    try {
        auto release = carbon<decltype(CFRelease)>("CFRelease");
        // CFRelease must not be given null, and both fields can be: no operation was made, or no
        // status was fetched.
        if (fileOp_) release(fileOp_);
        if (statusDict_) release(statusDict_);
    } catch (const FunctionNotFoundException&) {
    }
}

uint32_t FolderItemAsyncOperation::Flags() const {
    return (Overwrite ? kFSFileOperationOverwrite : 0) |
           (SkipSourcePermissionErrors ? kFSFileOperationSkipSourcePermissionErrors : 0) |
           (DoNotMoveAcrossVolumes ? kFSFileOperationDoNotMoveAcrossVolumes : 0) |
           (SkipPreflight ? kFSFileOperationSkipPreflight : 0);
}

void* FolderItemAsyncOperation::RunLoop() const {
    try {
        // This is the loop of the thread that calls Copy or Move, whichever thread that is.
        return carbon<decltype(CFRunLoopGetCurrent)>("CFRunLoopGetCurrent")();
    } catch (const FunctionNotFoundException&) {
        return nullptr;
    }
}

void FolderItemAsyncOperation::Copy() {
    try {
        // When a platform function is missing, the exception ends start early and is dropped here;
        // Started then stays false, whatever ErrorCode holds.
        start("FSCopyObjectAsync");
    } catch (const FunctionNotFoundException&) {
    }
}

void FolderItemAsyncOperation::Move() {
    try {
        start("FSMoveObjectAsync");
    } catch (const FunctionNotFoundException&) {
    }
}

// A Move without an operation does nothing, as a Copy does.
void FolderItemAsyncOperation::start(const char* function) {
    // Cleared first, so that each early return and each exception below leaves the start reported
    // as refused.
    started_ = false;
    if (!fileOp_) return;
    auto source = GetFSRefFromFolderItem(Source);
    // With a good source but no Destination, errorCode_ is 0 from the lookup above, so Started
    // alone tells of the refusal.
    if (!source || !Destination) return;
    // Source /A/Maps with the existing folder /B as Destination gives /B/Maps. If /B/Old is no
    // folder, Destination /B/Old gives the folder /B and the name Old, so the copy is renamed.
    bool intoFolder = Destination->Directory();
    Ref<FolderItem> folder = intoFolder ? Destination : Destination->Parent();
    String name = intoFolder ? Source->Name() : Destination->Name();
    auto target = GetFSRefFromFolderItem(folder);
    if (!target) return;
    auto operation = static_cast<FSFileOperationRef>(fileOp_);
    auto loop = static_cast<CFRunLoopRef>(RunLoop());
    // The operation has to be on a run loop before it is started; a start that returns an error
    // takes it off again below.
    errorCode_ = carbon<decltype(FSFileOperationScheduleWithRunLoop)>("FSFileOperationScheduleWithRunLoop")(
        operation, loop, commonModes());
    if (errorCode_ != 0) return;
    // Through the one NSString conversion, which keeps the bytes of a name that are no text.
    framework::CFStringRef newName(name);
    // The move function has the same signature as the copy function, so one type serves both
    // names. No callback is passed, which is why progress has to be fetched with UpdateStatus.
    errorCode_ = carbon<decltype(FSCopyObjectAsync)>(function)(operation, fsRef(source), fsRef(target), newName.get(),
                                                               Flags(), nullptr, 1.0, nullptr);
    if (errorCode_ != 0)
        carbon<decltype(FSFileOperationUnscheduleFromRunLoop)>("FSFileOperationUnscheduleFromRunLoop")(
            operation, loop, commonModes());
    else
        started_ = true;
}

void FolderItemAsyncOperation::Cancel() {
    try {
        // This leaves stage_, errorCode_ and started_ as they are; what became of the operation
        // shows at the next UpdateStatus.
        if (fileOp_) carbon<decltype(FSFileOperationCancel)>("FSFileOperationCancel")(static_cast<FSFileOperationRef>(fileOp_));
    } catch (const FunctionNotFoundException&) {
    }
}

void FolderItemAsyncOperation::UpdateStatus() {
    try {
        if (!fileOp_) return;
        currentFSRef_ = New<MemoryBlock>(kFSRefSize);
        FSFileOperationStage stage = 0;
        OSStatus error = 0;
        CFDictionaryRef status = nullptr;
        // By Core Foundation's naming rule a Copy function hands its result over to the caller, so
        // the dictionary received here must be released by this object.
        OSStatus result = carbon<decltype(FSFileOperationCopyStatus)>("FSFileOperationCopyStatus")(
            static_cast<FSFileOperationRef>(fileOp_), fsRef(currentFSRef_), &stage, &error, &status, nullptr);
        stage_ = static_cast<int32_t>(stage);
        errorCode_ = error;
        // The old dictionary goes before the field is overwritten, or it would leak. If the call
        // gave no new one, the field becomes null and the counters answer 0.
        if (statusDict_) carbon<decltype(CFRelease)>("CFRelease")(statusDict_);
        statusDict_ = status;
        // A failure of the status call itself takes precedence over the error reported for the
        // operation.
        if (result != 0) errorCode_ = result;
    } catch (const FunctionNotFoundException&) {
    }
}

const void* FolderItemAsyncOperation::GetValue(const void* dict, const String& key) const {
    try {
        if (!dict) return nullptr;
        framework::CFStringRef name(key);
        const void* value = nullptr;
        auto lookUp = carbon<decltype(CFDictionaryGetValueIfPresent)>("CFDictionaryGetValueIfPresent");
        // The value is borrowed from the dictionary, so it must not be released, nor kept past the
        // next UpdateStatus, which releases the dictionary.
        return lookUp(static_cast<CFDictionaryRef>(dict), name.get(), &value) ? value : nullptr;
    } catch (const FunctionNotFoundException&) {
        return nullptr;
    }
}

int64_t FolderItemAsyncOperation::counter(const char* key, int32_t numberType) const {
    // A missing key, or no status yet, counts as 0; before the first UpdateStatus BytesComplete is
    // therefore 0 - 0 = 0.
    const void* value = GetValue(statusDict_, key);
    if (!value) return 0;
    int64_t number = 0;
    int32_t small = 0;
    bool wide = numberType == kCFNumberSInt64Type;
    // CFNumberGetValue writes as many bytes as the type has, 8 or 4, so the variable passed must
    // match numberType.
    carbon<decltype(CFNumberGetValue)>("CFNumberGetValue")(static_cast<CFNumberRef>(value), numberType,
                                                           wide ? static_cast<void*>(&number) : &small);
    return wide ? number : small;
}

int64_t FolderItemAsyncOperation::TotalBytes() const { return counter("kFSOperationTotalBytesKey", kCFNumberSInt64Type); }
int64_t FolderItemAsyncOperation::BytesRemaining() const {
    return counter("kFSOperationBytesRemainingKey", kCFNumberSInt64Type);
}
int32_t FolderItemAsyncOperation::TotalObjects() const {
    return static_cast<int32_t>(counter("kFSOperationTotalObjectsKey", kCFNumberSInt32Type));
}
int32_t FolderItemAsyncOperation::ObjectsRemaining() const {
    return static_cast<int32_t>(counter("kFSOperationObjectsRemainingKey", kCFNumberSInt32Type));
}
int32_t FolderItemAsyncOperation::TotalUserVisibleObjects() const {
    return static_cast<int32_t>(counter("kFSOperationTotalUserVisibleObjectsKey", kCFNumberSInt32Type));
}
int32_t FolderItemAsyncOperation::UserVisibleObjectsComplete() const {
    return static_cast<int32_t>(counter("kFSOperationUserVisibleObjectsCompleteKey", kCFNumberSInt32Type));
}
int32_t FolderItemAsyncOperation::UserVisibleObjectsRemaining() const {
    return static_cast<int32_t>(counter("kFSOperationUserVisibleObjectsRemainingKey", kCFNumberSInt32Type));
}
int32_t FolderItemAsyncOperation::Throughput() const {
    return static_cast<int32_t>(counter("kFSOperationThroughputKey", kCFNumberSInt32Type));
}

String FolderItemAsyncOperation::Leftover() const {
    const void* path = GetValue(statusDict_, "kCorvaneFSOperationLeftoverKey");
    return framework::StringFromCFString(static_cast<CFStringRef>(path));
}

// The item is looked up anew at each call, and the lookup can overwrite errorCode_; read ErrorCode
// first when both are wanted.
Ref<FolderItem> FolderItemAsyncOperation::CurrentItem() { return GetFolderItemFromFSRef(currentFSRef_); }

bool FolderItemAsyncOperation::IsValid(const Ref<MemoryBlock>& ref) const {
    try {
        // No information is requested; the result code alone tells whether the reference still
        // leads to an item.
        return ref && carbon<decltype(FSGetCatalogInfo)>("FSGetCatalogInfo")(fsRef(ref), 0, nullptr, nullptr, nullptr,
                                                                             nullptr) == 0;
    } catch (const FunctionNotFoundException&) {
        return false;
    }
}

// Built from the volume's root downwards, one name at a time, as the platform makes references only
// for items that exist.
Ref<MemoryBlock> FolderItemAsyncOperation::GetFSRefFromFolderItem(const Ref<FolderItem>& item) {
    if (!item) return nullptr;
    auto block = New<MemoryBlock>(kFSRefSize);
    // The recursion climbs until an item has no parent, which is the volume's root. For /A/B it
    // makes the root's reference, then A's from it, then B's; one failure on the way gives null
    // for the whole path.
    if (Ref<FolderItem> parent = item->Parent()) {
        auto parentRef = GetFSRefFromFolderItem(parent);
        if (!parentRef) return nullptr;
        std::u16string name = objc::toCharacters(item->Name());
        // The length is counted in UTF-16 units, not in bytes or visible characters, which is what
        // name.size() gives here.
        errorCode_ = carbon<decltype(FSMakeFSRefUnicode)>("FSMakeFSRefUnicode")(
            fsRef(parentRef), name.size(), reinterpret_cast<const UniChar*>(name.data()), kNoTextEncodingHint,
            fsRef(block));
    } else {
        // The last argument receives the reference of the volume's root folder, the starting point
        // for the names below it.
        errorCode_ = carbon<decltype(FSGetVolumeInfo)>("FSGetVolumeInfo")(item->MacVRefNum(), 0, nullptr, 0, nullptr,
                                                                           nullptr, fsRef(block));
    }
    return errorCode_ == 0 ? block : nullptr;
}

Ref<FolderItem> FolderItemAsyncOperation::GetFolderItemFromFSRef(const Ref<MemoryBlock>& ref) {
    if (!IsValid(ref)) return nullptr;
    auto catalogInfo = carbon<decltype(FSGetCatalogInfo)>("FSGetCatalogInfo");
    auto info = New<MemoryBlock>(kCatalogInfoSize);
    auto parentRef = New<MemoryBlock>(kFSRefSize);
    auto record = reinterpret_cast<FSCatalogInfo*>(info->Data());
    errorCode_ = catalogInfo(fsRef(ref), kVolumeAndParentBits, record, nullptr, nullptr, fsRef(parentRef));
    if (errorCode_ != 0) return nullptr;
    // fsRtParID is the parent ID of a volume's root folder, so the climb ends here. The volume is
    // then found by its reference number, and null is the answer if none in the list matches.
    if (record->parentDirID == fsRtParID) {
        for (int32_t index = 0; index < framework::VolumeCount(); ++index)
            if (auto volume = framework::Volume(index); volume && volume->MacVRefNum() == record->volume) return volume;
        return nullptr;
    }
    // The parent is resolved first, as the item is then reached from it by name; the result is
    // null if a step above fails.
    Ref<FolderItem> parent = GetFolderItemFromFSRef(parentRef);
    if (!parent) return nullptr;
    auto nameRecord = New<MemoryBlock>(kUniStr255Size);
    auto name = reinterpret_cast<HFSUniStr255*>(nameRecord->Data());
    if (catalogInfo(fsRef(ref), 0, nullptr, name, nullptr, nullptr) != 0) return nullptr;
    // The name is not null-terminated, so its stored length, in UTF-16 units, must bound it.
    std::u16string_view units(reinterpret_cast<const char16_t*>(name->unicode), name->length);
    return parent->TrueChild(String(objc::utf8OfCharacters(units)));
}
