/*
 * Holds one Objective-C object and turns the wrapper's members into messages to it. Constructor
 * stores the id and retains it unless the caller hands over a reference, and the destructor sends
 * the balancing release. Allocate and Initialize work before a wrapper exists: they yield an id
 * the caller owns, which belongs in Constructor with hasOwnership true, or the object would be
 * retained once too often.
 */
#include "wrappers/core/NSObject.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
// Initialising this constant is what runs the registration, during the file's static
// initialisation; the value itself is not read here.
const bool registered = RegisterWrapper<NSObject>("NSObject");
}

objc::Id RequiredNativeOf(const NSObject* wrapper, const char* argumentName) {
    // The name is put before the text: argumentName "menu" raises "menu cannot be nil."
    if (!wrapper) throw framework::NilObjectException(framework::String(argumentName) + " cannot be nil.");
    return wrapper->Operator_Convert();
}

NSObject::NSObject(objc::Id id, bool hasOwnership) { NSObject::Constructor(id, hasOwnership); }

void NSObject::Constructor(objc::Id id, bool hasOwnership) {
    m_id = id;
    // Called from the C++ constructor, Retain sends its message but answers nil, since no shared
    // reference to the wrapper exists yet; the answer is therefore ignored.
    if (!hasOwnership) Retain();
}

NSObject::~NSObject() {
    try {
        NSObject::Release();
    } catch (...) {
        // A release that raises natively cannot be reported from a destructor; the object is gone either way.
    }
}

framework::Ref<NSObject> NSObject::Retain() {
    if (!m_id) return nullptr;
    objc::send<objc::Id>(m_id, "retain");
    return std::static_pointer_cast<NSObject>(weak_from_this().lock());
}

// m_id stays set afterwards, so a call from outside must balance an earlier Retain; the wrapper's
// own reference is given back by the destructor.
void NSObject::Release() { objc::send(Operator_Convert(), "release"); }

void NSObject::Autorelease() { objc::send<objc::Id>(Operator_Convert(), "autorelease"); }

objc::Id NSObject::Copy_() { return objc::send<objc::Id>(id(), "copy"); }

objc::Id NSObject::MutableCopy() { return objc::send<objc::Id>(id(), "mutableCopy"); }

objc::ClassRef NSObject::ClassObjectID() { return objc::send<objc::ClassRef>(Operator_Convert(), "class"); }

objc::ClassRef NSObject::Superclass() { return objc::send<objc::ClassRef>(Operator_Convert(), "superclass"); }

bool NSObject::RespondsToSelector(const framework::String& selector) {
    // The local string keeps the UTF-8 bytes alive while the selector is looked up from them.
    std::string name = selector.ToUTF8();
    return (objc::send<objc::BOOL>(m_id, "respondsToSelector:", objc::selector(name.c_str())) & 1) != 0;
}

void NSObject::PerformSelectorOnMainThread(const framework::String& selectorName,
                                           const framework::Ref<NSObject>& argument, bool waitUntilDone) {
    if (!argument) throw framework::NilObjectException("PerformSelectorOnMainThread needs an argument");
    std::string name = selectorName.ToUTF8();
    objc::send(Operator_Convert(), "performSelectorOnMainThread:withObject:waitUntilDone:",
               objc::selector(name.c_str()), argument->id(), static_cast<objc::BOOL>(waitUntilDone ? 1 : 0));
}

int32_t NSObject::Operator_Compare(const NSObject* other) const {
    // Whole pointers: equal exactly when the ids are, ordered by address.
    bool otherSet = other != nullptr && other->Operator_Compare(nullptr) != 0;
    // A wrapper with a nil id was already counted as nil above. Comparing instead of subtracting
    // the addresses keeps the answer within int32_t: 0x2000 against 0x1000 gives 1 - 0 = 1, and a
    // nil id against a set one gives 0 - 1 = -1.
    auto mine = reinterpret_cast<uintptr_t>(id());
    if (!otherSet) return mine != 0 ? 1 : 0;
    auto theirs = reinterpret_cast<uintptr_t>(other->id());
    return (mine > theirs) - (mine < theirs);
}

framework::Variant NSObject::VariantValue() const {
    return framework::Variant(std::const_pointer_cast<framework::Object>(weak_from_this().lock()));
}

framework::String NSObject::Description() const {
    if (!m_id) return "";
    return objc::toString(objc::send<objc::Id>(id(), "description"));
}

objc::Id NSObject::Allocate(objc::ClassRef cls) { return objc::send<objc::Id>(cls, "alloc"); }

objc::Id NSObject::Allocate(const framework::String& className) { return Allocate(NSClassFromString(className)); }

objc::Id NSObject::Initialize(objc::Id object) { return InitializeWith(object, "init"); }

}  // namespace Cocoa
