#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native graphics context: where AppKit's drawing of the calling thread goes.
class NSGraphicsContext : public NSObject {
public:
    using NSObject::NSObject;

    // The thread's current context: a new wrapper on each read, nil when there is none.
    static framework::Ref<NSGraphicsContext> CurrentContext();
    // Makes the context current; nil (or a wrapper of nothing) leaves the thread without one.
    static void CurrentContext(const framework::Ref<NSGraphicsContext>& context);
    // Whether the thread has a context to draw in: drawing sent without one crashes the platform, so
    // every drawing member asks first and sends nothing when there is none.
    static bool HasCurrentContext();

    framework::String ClassName() const override { return "Cocoa.NSGraphicsContext"; }

private:
    static objc::ClassRef ClassRef();
};

}  // namespace Cocoa
