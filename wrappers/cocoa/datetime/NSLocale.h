#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native locale.
class NSLocale : public NSObject {
public:
    using NSObject::NSObject;
    // The locale of the identifier; a wrapper of nothing when the platform makes none.
    explicit NSLocale(const framework::String& identifier) { NSLocale::Constructor(identifier); }

    using NSObject::Constructor;
    virtual void Constructor(const framework::String& identifier);

    // A new wrapper on each call; nil when the platform answers none.
    static framework::Ref<NSLocale> CurrentLocale();
    static framework::Ref<NSLocale> SystemLocale();

    virtual framework::String LocaleIdentifier() const;

    framework::String ClassName() const override { return "Cocoa.NSLocale"; }

private:
    static objc::ClassRef ClassRef();
};

}  // namespace Cocoa
