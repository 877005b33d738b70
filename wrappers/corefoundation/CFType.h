#pragma once
#include <cstdint>

#include "platform/corefoundation/CFBase.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/Object.h"
#include "platform/framework/String.h"
#include "platform/framework/Variant.h"

namespace CoreFoundation {

class CFPropertyList;

// A CF reference as the wrappers take and give it; nil is 0.
struct CFTypeRef {
    const void* value = nullptr;
    CFTypeRef() = default;
    CFTypeRef(const void* reference) : value(reference) {}  // NOLINT: a raw reference stands where one is taken
};

// The root of the CF wrappers: one counted CF reference, of which the wrapper owns exactly one count for
// its whole life (taken over with has-ownership, otherwise retained) and which it releases when it is
// destroyed. A wrapper of nil, the null wrapper, is a valid quiet state.
class CFType : public framework::Object {
public:
    CFType() = default;  // a null wrapper; a subclass adopts its reference through Constructor
    CFType(CFTypeRef ref, bool hasOwnership);
    ~CFType() override;
    CFType(const CFType&) = delete;
    CFType& operator=(const CFType&) = delete;

    // Checks the reference against the class's type id, then adopts it. Raises TypeMismatchException,
    // adopting nothing, for a reference of another type.
    virtual void Constructor(CFTypeRef ref, bool hasOwnership);

    virtual CFTypeRef Handle() const { return mRef; }
    CFTypeRef Operator_Convert() const { return Handle(); }
    virtual const void* Reference() const { return mRef; }
    // Identity of references, ordered by address; a null wrapper equals nil.
    virtual int32_t Operator_Compare(const CFType* other) const;
    // Equal contents (CFEqual); null wrappers equal nil and each other.
    virtual bool Equals(const CFType* other) const;
    bool IsNULL() const { return Operator_Compare(nullptr) == 0; }
    virtual CFHashCode Hash() const;
    virtual int32_t RefCount() const;
    // Retain and Release act on the count only: a Release must follow a Retain.
    virtual void Retain();
    virtual void Release();
    virtual void Show() const;
    virtual CFTypeID TypeID() const;
    // The value as a framework value; nil for classes that have none.
    framework::Variant VariantValue() const { return Event_VariantValue(); }
    framework::String Description() const;
    // Writes the value as a property-list file, XML or binary; False when it is no property list or the
    // file cannot be written.
    virtual bool WriteToFile(const framework::Ref<framework::FolderItem>& file, bool asXML) const;

    // The wrapper for any reference, its class chosen by the reference's type id; mutability 1 makes
    // containers mutable, 2 also strings and data. A nil reference gives a null CFType.
    static framework::Ref<CFType> NewObject(CFTypeRef ref, bool hasOwnership, int32_t mutability);
    static framework::Ref<CFType> FromHandle(CFTypeRef ref) { return NewObject(ref, false, 0); }
    static framework::String TypeDescription(CFTypeID id);
    // The property list of a file's bytes or of text, XML or binary, with the mutability of the readers;
    // nil when it holds none. A nil file, or one that cannot be opened, raises NilObjectException.
    static framework::Ref<CFPropertyList> CreateFromPListFile(const framework::Ref<framework::FolderItem>& file,
                                                             int32_t mutability);
    static framework::Ref<CFPropertyList> CreateFromPListString(const framework::String& text, int32_t mutability);

    framework::String ClassName() const override { return "CoreFoundation.CFType"; }

protected:
    // The type id the class accepts; 0 for a class that accepts none in particular.
    virtual CFTypeID Event_ClassID() const { return 0; }
    virtual framework::Variant Event_VariantValue() const { return {}; }
    void AdoptNoVerify(CFTypeRef ref, bool hasOwnership);

private:
    CFTypeRef VerifyType(CFTypeRef ref) const;

    const void* mRef = nullptr;
};

// "&h" and the reference's address in upper-case hexadecimal, as the wrappers' messages show it.
framework::String HexAddress(const void* reference);

}  // namespace CoreFoundation
