#pragma once
#include "platform/framework/Dictionary.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSDictionary;

// A native notification: a name, an optional object and optional user info.
class NSNotification : public NSObject {
public:
    using NSObject::NSObject;
    NSNotification() = default;

    // The two-part form when the user info is nil or wraps nothing; nil when the platform makes none.
    static framework::Ref<NSNotification> Create(const framework::String& name, const framework::Ref<NSObject>& object,
                                                 const framework::Ref<NSDictionary>& userInfo);

    framework::String Name() const;
    framework::Ref<NSObject> AssociatedObject() const;  // a plain wrapper; nil when there is none
    framework::Ref<NSDictionary> UserInfo() const;      // nil when there is none

    // "Name", "AssociatedObject" (always present, nil without an object) and, with user info, "UserInfo".
    framework::Ref<framework::Dictionary> Operator_ConvertDictionary() const;
    framework::Variant VariantValue() const override;

    framework::String ClassName() const override { return "Cocoa.NSNotification"; }

private:
    static objc::ClassRef ClassRef();
};

}  // namespace Cocoa
