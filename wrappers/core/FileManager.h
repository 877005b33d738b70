#pragma once
// The module that joins the framework's FolderItem to the forms in which the platform names files:
// POSIX paths, Carbon file references and Carbon file specifications.
#include "platform/carbon/Files.h"
#include "platform/framework/FolderItem.h"

namespace FileManager {

class FSRef;
using FSSpec = ::FSSpec;

// The item's POSIX path, the one road by which a file crosses into Cocoa; raises NilObjectException for nil.
framework::String POSIXPath(const framework::Ref<framework::FolderItem>& item);
// The item a file reference names, or nil; raises NilObjectException for a nil reference.
framework::Ref<framework::FolderItem> FolderItemFromFSRef(const framework::Ref<const FSRef>& ref);
// The item a file specification names (aliases not resolved), or nil when it cannot be found. Raises
// FunctionNotFoundException when Carbon has no FSMakeFSSpec.
framework::Ref<framework::FolderItem> FolderItemFromFSSpec(const FSSpec& spec);

}  // namespace FileManager
