/*
 * Finds native hosts by name, address or as the current machine, and reads their names and
 * addresses as strings or native arrays. The lookups share lookUp(), and the getters share
 * strings() and text(), each differing only in the selector sent. Comparison asks the native
 * equality test, and conversion to a Variant goes through Address().
 */
#include "wrappers/cocoa/bundles/NSHost.h"

#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"
#include "wrappers/corefoundation/CFArray.h"
#include "wrappers/corefoundation/CoreFoundation.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSHost>("NSHost");
}  // namespace

using framework::Ref;
using framework::String;
using objc::Id;

// The class is looked up on the first call and kept for the life of the process; initialisation of
// a local static is thread-safe in C++.
objc::ClassRef NSHost::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSHost");
    return cls;
}

Ref<NSHost> NSHost::CurrentHost() { return framework::New<NSHost>(objc::send<Id>(ClassRef(), "currentHost"), false); }

Ref<NSHost> NSHost::lookUp(const char* selector, const String& key) {
    objc::Owned native = objc::toNSString(key);
    return WrapUnowned<NSHost>(objc::send<Id>(ClassRef(), selector, native.get()));
}

// The Create and Get forms send the same message, so neither promises a new native object.
Ref<NSHost> NSHost::CreateWithName(const String& name) { return lookUp("hostWithName:", name); }
Ref<NSHost> NSHost::GetByName(const String& name) { return lookUp("hostWithName:", name); }
Ref<NSHost> NSHost::CreateWithAddress(const String& address) { return lookUp("hostWithAddress:", address); }
Ref<NSHost> NSHost::GetByAddress(const String& address) { return lookUp("hostWithAddress:", address); }

std::vector<String> NSHost::strings(const char* selector) const {
    Id array = objc::send<Id>(id(), selector);
    // A nil array ends here as an empty list, before a CFArray wrapper is made around nothing.
    // AddressesArray() and NamesArray() keep that case apart by answering nil.
    if (!array) return {};
    return CoreFoundation::StringsFromCFArray(framework::New<CoreFoundation::CFArray>(array, false));
}

std::vector<String> NSHost::Addresses() const { return strings("addresses"); }
std::vector<String> NSHost::Names() const { return strings("names"); }
Ref<NSArray> NSHost::AddressesArray() const { return WrapUnowned<NSArray>(objc::send<Id>(id(), "addresses")); }
Ref<NSArray> NSHost::NamesArray() const { return WrapUnowned<NSArray>(objc::send<Id>(id(), "names")); }

String NSHost::text(const char* selector) const { return CoreFoundation::CFStringPtrToString(objc::send<Id>(id(), selector)); }

String NSHost::Address() const { return text("address"); }
String NSHost::Name() const { return text("name"); }
String NSHost::LocalizedName() const { return text("localizedName"); }

// The pointer is tested before its id() is read. Two wrappers without a host compare as 1, and so
// does such a wrapper with itself.
int32_t NSHost::Operator_Compare(const NSHost* other) const {
    // GNUstep's equality test reads the other host's state and crashes on nil.
    if (!other || !other->id() || !id()) return 1;
    // The native yes is turned round: 1 becomes 0 for equal, and 0 becomes 1. Swapping two
    // different hosts still gives 1, so the result cannot be used for sorting.
    return (objc::send<objc::BOOL>(id(), "isEqualToHost:", other->id()) & 1) ? 0 : 1;
}

framework::Variant NSHost::VariantValue() const { return framework::Variant(Address()); }

}  // namespace Cocoa
