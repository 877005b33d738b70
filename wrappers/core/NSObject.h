#pragma once
#include <cstdint>

#include "platform/framework/Object.h"
#include "platform/framework/String.h"
#include "platform/objc/Runtime.h"
#include "wrappers/core/objHasVariantValue.h"

namespace Cocoa {

// The root of the Cocoa wrappers: one Objective-C object, on which the wrapper owns exactly one
// reference for its whole life (taken over with has-ownership, otherwise retained) and which it
// releases when it is destroyed. It compares by identity.
class NSObject : public framework::Object, public objHasVariantValue {
public:
    NSObject() = default;  // stores nothing; a subclass stores its id through Constructor
    NSObject(objc::Id id, bool hasOwnership);
    ~NSObject() override;
    NSObject(const NSObject&) = delete;
    NSObject& operator=(const NSObject&) = delete;

    virtual void Constructor(objc::Id id, bool hasOwnership);

    // Sends "retain" and answers the wrapper itself (nil for a nil id or a wrapper not yet shared).
    virtual framework::Ref<NSObject> Retain();
    virtual void Release();
    virtual void Autorelease();
    virtual objc::Id Copy_();        // the caller owns the copy
    virtual objc::Id MutableCopy();  // the caller owns the copy
    virtual objc::ClassRef ClassObjectID();
    virtual objc::ClassRef Superclass();
    virtual bool RespondsToSelector(const framework::String& selector);
    virtual void PerformSelectorOnMainThread(const framework::String& selectorName,
                                             const framework::Ref<NSObject>& argument, bool waitUntilDone);
    // Identity: 0 exactly when both hold the same id; a nil-id wrapper equals nil.
    virtual int32_t Operator_Compare(const NSObject* other) const;
    virtual objc::Id Operator_Convert() const { return m_id; }
    framework::Variant VariantValue() const override;

    objc::Id id() const { return m_id; }
    framework::String Description() const;

    static objc::Id Allocate(objc::ClassRef cls);                  // owned by the caller
    static objc::Id Allocate(const framework::String& className);  // owned by the caller
    static objc::Id Initialize(objc::Id object);                   // owned by the caller

    framework::String ClassName() const override { return "Cocoa.NSObject"; }

    friend bool operator==(const NSObject& a, const NSObject& b) { return a.Operator_Compare(&b) == 0; }

protected:
    objc::Id m_id = nullptr;
};

}  // namespace Cocoa
