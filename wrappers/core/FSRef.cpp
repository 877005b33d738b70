/*
 * Wraps a memory block as a file reference, either a new block of the platform's size or the
 * caller's own, and asks the framework for the folder item it names.
 */
#include "wrappers/core/FSRef.h"

#include "platform/carbon/Files.h"

namespace FileManager {

FSRef::FSRef() : mData(framework::New<framework::MemoryBlock>(sizeof(::FSRef))) {}

FSRef::FSRef(const framework::Ref<framework::MemoryBlock>& data) : mData(data) {}

framework::Ref<framework::FolderItem> FSRef::FolderItem() const {
    return framework::FolderItem::CreateFromMacFSRef(mData);  // what FolderItemFromFSRef does with it
}

}  // namespace FileManager
