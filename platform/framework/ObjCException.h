#pragma once
#include "platform/framework/RuntimeException.h"

namespace framework {

// A native Objective-C exception raised again in C++: the native name and reason travel with it. From
// the framework up, the send path raises every native exception as this type.
class ObjCException : public RuntimeException {
public:
    ObjCException(const String& name, const String& reason);

    String Name;
    String Reason;

    String ClassName() const override { return "ObjCException"; }
};

}  // namespace framework

namespace objc {
using framework::ObjCException;
}
