#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSArray;

// A native enumerator; the position is the native object's own.
class NSEnumerator : public NSObject {
public:
    using NSObject::NSObject;
    NSEnumerator() = default;

    // The objects not yet enumerated; nil when the native enumerator answers none.
    virtual framework::Ref<NSArray> AllObjects();
    // The next object, borrowed from its collection and not retained; nil at the end.
    virtual objc::Id NextObject();

    framework::String ClassName() const override { return "Cocoa.NSEnumerator"; }
};

}  // namespace Cocoa
