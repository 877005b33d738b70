#pragma once
#include "platform/framework/Object.h"
#include "platform/framework/RuntimeException.h"
#include "platform/objc/Runtime.h"

namespace Cocoa {

// The exception of a native error that a member raises: the error's code, its localized description
// and its domain. It keeps no reference to the error. It is also an object, so that a member can hand it
// back as its value instead of raising it.
class NSException : public framework::RuntimeException, public framework::Object {
public:
    // A nil error gives 0 and empty texts, as messages to nil answer.
    explicit NSException(objc::Id error);
    // A failure the platform reported without an error: the message and domain say what failed.
    NSException(const framework::String& message, const framework::String& domain);

    framework::String Domain;

    framework::String ClassName() const override { return "Cocoa.NSException"; }
};

}  // namespace Cocoa
