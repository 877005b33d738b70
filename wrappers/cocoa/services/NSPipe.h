#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSFileHandle;

// A native one-way pipe between a reading and a writing file handle.
class NSPipe : public NSObject {
public:
    using NSObject::NSObject;

    // A new pipe; nil when the system makes none.
    static framework::Ref<NSPipe> NewPipe();

    // A new wrapper of the end at every call; a wrapper of nothing when the pipe answers nil.
    virtual framework::Ref<NSFileHandle> ReadHandle() const;
    virtual framework::Ref<NSFileHandle> WriteHandle() const;

    framework::String ClassName() const override { return "Cocoa.NSPipe"; }
};

}  // namespace Cocoa
