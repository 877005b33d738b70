#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// One item of a pasteboard: its data in one or more types.
class NSPasteboardItem : public NSObject {
public:
    using NSObject::NSObject;

    framework::String ClassName() const override { return "Cocoa.NSPasteboardItem"; }
};

}  // namespace Cocoa
