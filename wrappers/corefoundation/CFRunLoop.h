#pragma once
#include "platform/corefoundation/CFRunLoop.h"
#include "wrappers/corefoundation/CFRunLoopSource.h"

namespace CoreFoundation {

// A thread's run loop. Sources are added, removed and looked for in the common modes.
class CFRunLoop : public CFType {
public:
    CFRunLoop() = default;
    CFRunLoop(CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }

    // A new wrapper on each call; two wrappers of one run loop are Equal.
    static framework::Ref<CFRunLoop> Main();
    static framework::Ref<CFRunLoop> Current();
    // The platform's own mode name, neither retained nor copied; nil when the platform lacks it.
    static const void* DefaultMode();

    // Each does nothing (ContainsSource answers False) for a nil or null source or a null run loop.
    void AddSource(const framework::Ref<CFRunLoopSource>& source);
    void RemoveSource(const framework::Ref<CFRunLoopSource>& source);
    bool ContainsSource(const framework::Ref<CFRunLoopSource>& source) const;

    static CFTypeID ClassID();
    framework::String ClassName() const override { return "CoreFoundation.CFRunLoop"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }

private:
    static const void* CFRunLoopCommonModes();
    bool usable(const framework::Ref<CFRunLoopSource>& source) const;
};

}  // namespace CoreFoundation
