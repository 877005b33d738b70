#pragma once
#include <cstdint>

#include "platform/framework/Object.h"
#include "platform/framework/String.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Runtime.h"
#include "platform/objc/Send.h"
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
    // Sends an initialiser to a freshly allocated object and answers the result, owned by the caller.
    // An initialiser that raises gives the allocation back before the exception goes on.
    template <typename... Args>
    static objc::Id InitializeWith(objc::Id allocated, const char* selector, Args... args) {
        return objc::initialise(allocated, selector, args...);
    }

    framework::String ClassName() const override { return "Cocoa.NSObject"; }

    friend bool operator==(const NSObject& a, const NSObject& b) { return a.Operator_Compare(&b) == 0; }

protected:
    objc::Id m_id = nullptr;
};

// What a wrapper argument hands to a native call: its object, or nil for a nil wrapper.
inline objc::Id NativeOf(const NSObject* wrapper) { return wrapper ? wrapper->Operator_Convert() : nullptr; }

// What a wrapper argument that must be given hands to a native call: NilObjectException for a nil
// wrapper, before anything is sent; a wrapper of nothing hands over nil.
objc::Id RequiredNativeOf(const NSObject* wrapper, const char* argumentName);

// A Boolean as the native BOOL, and a native BOOL answer as its lowest bit.
inline objc::BOOL ToBOOL(bool flag) { return flag ? 1 : 0; }
inline bool FromBOOL(objc::BOOL flag) { return (flag & 1) != 0; }

// A native answer the caller does not own, as a new wrapper holding a reference of its own; nil for nil.
template <typename Wrapper>
framework::Ref<Wrapper> WrapUnowned(objc::Id answer) {
    return answer ? framework::New<Wrapper>(answer, false) : nullptr;
}

}  // namespace Cocoa
