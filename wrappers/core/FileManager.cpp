/*
 * Converts between folder items and the platform's ways of naming files. Paths and file references
 * are handed straight to the framework, while a file specification is resolved by climbing: each
 * step asks Carbon for the specification of the parent folder until the volume is reached, then
 * the names are applied on the way back down.
 */
#include "wrappers/core/FileManager.h"

#include <algorithm>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/Scheduler.h"
#include "platform/framework/System.h"
#include "platform/framework/Volumes.h"
#include "wrappers/core/FSRef.h"

namespace FileManager {

namespace {

// A specification whose parent is the volume itself names the volume's root folder.
framework::Ref<framework::FolderItem> volumeNumbered(int32_t volumeNumber) {
    for (int32_t i = 0, count = framework::VolumeCount(); i < count; ++i) {
        framework::Ref<framework::FolderItem> volume = framework::Volume(i);
        if (volume && volume->MacVRefNum() == volumeNumber) return volume;
        framework::YieldToScheduler();
    }
    return nullptr;
}

// The name field: a length byte, then the name in the classic Mac OS Roman encoding.
framework::String nameOf(const FSSpec& spec) {
    // The field holds 63 name bytes after the length byte, so a length byte of 200 reads 63 and
    // not past the end.
    std::string bytes(reinterpret_cast<const char*>(spec.name + 1), std::min<std::size_t>(spec.name[0], 63));
    return framework::String::FromBytes(bytes, framework::Encodings::MacRoman())
        .ConvertEncoding(framework::Encodings::UTF8());
}

}  // namespace

framework::String POSIXPath(const framework::Ref<framework::FolderItem>& item) {
    if (!item) throw framework::NilObjectException("The folder item is nil");
    return item->NativePath();
}

framework::Ref<framework::FolderItem> FolderItemFromFSRef(const framework::Ref<const FSRef>& ref) {
    if (!ref) throw framework::NilObjectException("The file reference is nil");
    return framework::FolderItem::CreateFromMacFSRef(ref->Operator_Convert());
}

framework::Ref<framework::FolderItem> FolderItemFromFSSpec(const FSSpec& spec) {
    if (spec.parID == fsRtParID) return volumeNumbered(spec.vRefNum);
    auto makeSpec = framework::System::BindFunction<decltype(FSMakeFSSpec)>("FSMakeFSSpec", "Carbon.framework");
    const unsigned char noName[1] = {0};
    FSSpec parentSpec{};
    // With an empty name Carbon describes the folder parID itself. For a file in a volume's root
    // folder that is the root, whose parent is fsRtParID, so the next call ends the recursion at
    // the volume.
    if (makeSpec(spec.vRefNum, spec.parID, noName, &parentSpec) != noErr) return nullptr;
    framework::Ref<framework::FolderItem> parent = FolderItemFromFSSpec(parentSpec);
    // A parent that cannot be found makes the whole result nil.
    return parent ? parent->TrueChild(nameOf(spec)) : nullptr;
}

}  // namespace FileManager
