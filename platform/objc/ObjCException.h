#pragma once
#include "platform/framework/RuntimeException.h"

namespace objc {

// A native Objective-C exception raised again in C++: the native name and reason travel with it.
class ObjCException : public framework::RuntimeException {
public:
    ObjCException(const framework::String& name, const framework::String& reason);

    framework::String Name;
    framework::String Reason;

    framework::String ClassName() const override { return "ObjCException"; }
};

}  // namespace objc

namespace framework {
using objc::ObjCException;
}
