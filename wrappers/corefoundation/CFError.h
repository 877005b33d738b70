#pragma once
#include "platform/corefoundation/CFError.h"
#include "wrappers/core/LibraryExceptions.h"
#include "wrappers/corefoundation/CFType.h"

namespace CoreFoundation {

// A CF error (an NSError is the same object), and its conversion into the library's MacOSError.
class CFError : public CFType {
public:
    CFError() = default;
    CFError(CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }

    int32_t Code() const;                 // 0 for an empty wrapper
    framework::String Domain() const;     // "" for an empty wrapper
    framework::String Description() const;
    // Error number = code; message = the trimmed domain and description that are not empty, joined by ": ".
    MacOSError ToMacOSError() const;
    // Takes the error over and raises its MacOSError; nil raises MacOSError 0 with no message.
    [[noreturn]] static void RaiseExceptionAndRelease(const void* errorRef);

    static CFTypeID ClassID() { return ::CFErrorGetTypeID(); }
    framework::String ClassName() const override { return "CoreFoundation.CFError"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }
    CFErrorRef ref() const { return static_cast<CFErrorRef>(const_cast<void*>(Reference())); }
};

}  // namespace CoreFoundation
