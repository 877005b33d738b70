#pragma once
#include <cstdint>
#include <vector>

#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSArray;

// A native host: this machine, or one found by name or address, with its names and addresses. Hosts
// compare by the platform's host equality and convert to their address.
class NSHost : public NSObject {
public:
    using NSObject::NSObject;

    static framework::Ref<NSHost> CurrentHost();  // always a wrapper
    // Nil where the platform finds no host.
    static framework::Ref<NSHost> CreateWithName(const framework::String& name);
    static framework::Ref<NSHost> GetByName(const framework::String& name);
    static framework::Ref<NSHost> CreateWithAddress(const framework::String& address);
    static framework::Ref<NSHost> GetByAddress(const framework::String& address);

    // TypeMismatchException for an element that is not a string; empty for none.
    virtual std::vector<framework::String> Addresses() const;
    virtual std::vector<framework::String> Names() const;
    // The native arrays as they come; nil for none.
    framework::Ref<NSArray> AddressesArray() const;
    framework::Ref<NSArray> NamesArray() const;
    framework::String Address() const;
    framework::String Name() const;
    framework::String LocalizedName() const;

    // 0 for equal hosts, else 1, ordering nothing; 1 without asking when either side holds no host.
    using NSObject::Operator_Compare;
    virtual int32_t Operator_Compare(const NSHost* other) const;
    // The address, also as the host's Variant.
    virtual framework::String Operator_ConvertString() const { return Address(); }
    operator framework::String() const { return Operator_ConvertString(); }  // NOLINT
    framework::Variant VariantValue() const override;

    framework::String ClassName() const override { return "Cocoa.NSHost"; }

private:
    static objc::ClassRef ClassRef();
    static framework::Ref<NSHost> lookUp(const char* selector, const framework::String& key);
    std::vector<framework::String> strings(const char* selector) const;
    framework::String text(const char* selector) const;
};

}  // namespace Cocoa
