#pragma once
#include "platform/framework/FolderItem.h"
#include "platform/framework/MemoryBlock.h"

namespace FileManager {

// A Carbon file reference: the 80 bytes of the platform's reference, in a block that Carbon calls fill.
class FSRef : public framework::Object {
public:
    FSRef();                                                   // a new block of 80 bytes
    explicit FSRef(const framework::Ref<framework::MemoryBlock>& data);  // that very block; nil is accepted

    // The item the bytes name; nil when they name none.
    virtual framework::Ref<framework::FolderItem> FolderItem() const;
    // True while the reference holds a block; the file system is not asked.
    virtual bool IsValid() const { return mData != nullptr; }
    // The block itself, shared: writing into it changes the reference.
    virtual framework::Ref<framework::MemoryBlock> Operator_Convert() const { return mData; }

    framework::String ClassName() const override { return "FileManager.FSRef"; }

private:
    framework::Ref<framework::MemoryBlock> mData;
};

}  // namespace FileManager
