#pragma once
#include <cstdint>
#include <vector>

#include "wrappers/core/NSObject.h"

namespace CoreFoundation {
class CFRunLoop;
}

namespace Cocoa {

class NSDate;
class NSPort;
class NSTimer;

// A thread's native run loop: it waits on ports, fires timers and performs delayed messages by mode.
// Modes are given by name; nil arguments, and wrappers of nothing, go as nil.
class NSRunLoop : public NSObject {
public:
    using NSObject::NSObject;

    // A new wrapper at every call.
    static framework::Ref<NSRunLoop> Current();
    static framework::Ref<NSRunLoop> Main();
    // The platform's mode names, read at every call; "" where the platform has none.
    static framework::String NSDefaultRunLoopMode();
    static framework::String NSRunLoopCommonModes();

    virtual void AcceptInput(const framework::String& mode, const framework::Ref<NSDate>& limitDate);
    virtual void AddPort(const framework::Ref<NSPort>& port, const framework::String& mode);
    virtual void AddTimer(const framework::Ref<NSTimer>& timer, const framework::String& mode);
    virtual void CancelPerformSelector(const framework::String& selectorName, const framework::Ref<NSObject>& target,
                                       const framework::Ref<NSObject>& argument);
    virtual void CancelPerformSelectors(const framework::Ref<NSObject>& target);
    virtual framework::Ref<CoreFoundation::CFRunLoop> CFRunLoop();
    virtual framework::String CurrentMode();
    virtual framework::Ref<NSDate> LimitDate(const framework::String& mode);  // nil when there is none
    // No modes go as nil.
    virtual void PerformSelector(const framework::String& selectorName, const framework::Ref<NSObject>& target,
                                 const framework::Ref<NSObject>& argument, uint32_t order,
                                 const std::vector<framework::String>& modes);
    virtual void RemovePort(const framework::Ref<NSPort>& port, const framework::String& mode);
    virtual void Run();
    virtual void Run(const framework::Ref<NSDate>& limitDate);
    virtual bool Run(const framework::String& mode, const framework::Ref<NSDate>& limitDate);

    framework::String ClassName() const override { return "Cocoa.NSRunLoop"; }

private:
    static objc::ClassRef ClassRef();
    objc::Id receiver() const;  // NilObjectException for a wrapper of nothing
};

}  // namespace Cocoa
