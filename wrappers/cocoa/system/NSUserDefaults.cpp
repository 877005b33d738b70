/*
 * Reads and writes user defaults by key through a native NSUserDefaults object. Every keyed call
 * turns its key into a native string and holds it in a local while the message is sent. Numbers
 * and booleans have native calls of their own, while arrays, data, dictionaries and strings are
 * all written through the ObjectValue setter. Setters that take an object ignore nil, so only
 * Remove clears a key.
 */
#include "wrappers/cocoa/system/NSUserDefaults.h"

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/Numbers.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

using framework::Ref;
using framework::String;

namespace {

// Set for the sake of the call, which registers the wrapper as this unit's statics are
// initialized.
const bool registered = RegisterWrapper<NSUserDefaults>("NSUserDefaults");

// False both for a nil reference and for a wrapper that holds nothing, which compares equal to nil
// with 0.
bool isSet(const NSObject* value) { return value && value->Operator_Compare(nullptr) != 0; }

}  // namespace

Ref<NSUserDefaults> NSUserDefaults::StandardUserDefaults() {
    // Kept for the whole run and never torn down, so that no release runs after the runtime is gone.
    static auto* shared = new Ref<NSUserDefaults>(framework::New<NSUserDefaults>(
        objc::send<objc::Id>(NSClassFromString("NSUserDefaults"), "standardUserDefaults"), false));
    // Each caller gets a reference to the same wrapper, made on the first call.
    return *shared;
}

template <typename Wrapper>
Ref<Wrapper> NSUserDefaults::objectFor(const char* selector, const String& key) const {
    // Whatever the answer, a wrapper: a key without a value of this kind gives a wrapper of nothing.
    objc::Owned name = objc::toNSString(key);
    // The result is never a nil reference, so a caller has to compare the wrapper itself with nil
    // to learn whether the key had a value.
    return framework::New<Wrapper>(objc::send<objc::Id>(Operator_Convert(), selector, name.get()), false);
}

Ref<NSArray> NSUserDefaults::ArrayValue(const String& key) const { return objectFor<NSArray>("arrayForKey:", key); }

// A nil array leaves the stored value as it is, because ObjectValue returns before sending
// anything.
void NSUserDefaults::ArrayValue(const String& key, const Ref<NSArray>& value) { ObjectValue(key, value); }

bool NSUserDefaults::BooleanValue(const String& key) const {
    objc::Owned name = objc::toNSString(key);
    // A key without a value reads as false, so this cannot tell a missing key from a stored false;
    // ObjectValue can be used for that.
    return objc::send<objc::BOOL>(Operator_Convert(), "boolForKey:", name.get()) & 1;
}

void NSUserDefaults::BooleanValue(const String& key, bool value) {
    objc::Owned name = objc::toNSString(key);
    objc::send(Operator_Convert(), "setBool:forKey:", static_cast<objc::BOOL>(value ? 1 : 0), name.get());
}

Ref<NSData> NSUserDefaults::DataValue(const String& key) const { return objectFor<NSData>("dataForKey:", key); }

void NSUserDefaults::DataValue(const String& key, const Ref<NSData>& value) { ObjectValue(key, value); }

Ref<NSDictionary> NSUserDefaults::DictionaryValue(const String& key) const {
    return objectFor<NSDictionary>("dictionaryForKey:", key);
}

void NSUserDefaults::DictionaryValue(const String& key, const Ref<NSDictionary>& value) { ObjectValue(key, value); }

double NSUserDefaults::DoubleValue(const String& key) const {
    objc::Owned name = objc::toNSString(key);
    // The type given to send has to be the native return type, double here and float in
    // FloatValue, since it decides how the answer is read. A missing key reads as 0.
    return objc::send<double>(Operator_Convert(), "doubleForKey:", name.get());
}

void NSUserDefaults::DoubleValue(const String& key, double value) {
    objc::Owned name = objc::toNSString(key);
    objc::send(Operator_Convert(), "setDouble:forKey:", value, name.get());
}

float NSUserDefaults::FloatValue(const String& key) const {
    objc::Owned name = objc::toNSString(key);
    return objc::send<float>(Operator_Convert(), "floatForKey:", name.get());
}

void NSUserDefaults::FloatValue(const String& key, float value) {
    // The native setter takes a 32-bit float: the value is not widened on the way.
    objc::Owned name = objc::toNSString(key);
    objc::send(Operator_Convert(), "setFloat:forKey:", value, name.get());
}

// A stored 5000000000 reads as 2147483647 and a stored -5000000000 as -2147483648, where a plain
// cast would wrap round to an unrelated number. A missing key reads as 0.
int32_t NSUserDefaults::IntegerValue(const String& key) const {
    objc::Owned name = objc::toNSString(key);
    // The platform's integers are 64-bit; the wrapper's are 32, held at their ends as the platform's own.
    return framework::SaturatedInteger<int32_t>(
        objc::send<objc::NSInteger>(Operator_Convert(), "integerForKey:", name.get()));
}

void NSUserDefaults::IntegerValue(const String& key, int32_t value) {
    objc::Owned name = objc::toNSString(key);
    // Widening to the native integer loses nothing, so every value passed in is stored exactly.
    objc::send(Operator_Convert(), "setInteger:forKey:", static_cast<objc::NSInteger>(value), name.get());
}

bool NSUserDefaults::ObjectIsForcedForKey(const String& key) const {
    objc::Owned name = objc::toNSString(key);
    // True when an administrator manages the key, in which case a value written by the program
    // does not take effect.
    return objc::send<objc::BOOL>(Operator_Convert(), "objectIsForcedForKey:", name.get()) & 1;
}

Ref<NSObject> NSUserDefaults::ObjectValue(const String& key) const {
    objc::Owned name = objc::toNSString(key);
    return NSObjectFromID(objc::send<objc::Id>(Operator_Convert(), "objectForKey:", name.get()), false, false);
}

void NSUserDefaults::ObjectValue(const String& key, const Ref<NSObject>& value) {
    // Setting nil neither stores nor removes anything. The typed object setters rely on this check
    // and have none of their own.
    if (!isSet(value.get())) return;
    objc::Owned name = objc::toNSString(key);
    objc::send(Operator_Convert(), "setObject:forKey:", value->Operator_Convert(), name.get());
}

void NSUserDefaults::RegisterDefaults(const Ref<NSDictionary>& defaults) {
    if (!isSet(defaults.get())) return;
    // Registered values are fallbacks, used only for keys without a value set elsewhere. The
    // platform does not save them, so they have to be registered again in each run.
    objc::send(Operator_Convert(), "registerDefaults:", defaults->Operator_Convert());
}

void NSUserDefaults::Remove(const String& key) {
    objc::Owned name = objc::toNSString(key);
    // Only the stored value goes: a registered default for the key shows through again on the next
    // read.
    objc::send(Operator_Convert(), "removeObjectForKey:", name.get());
}

String NSUserDefaults::StringValue(const String& key) const {
    objc::Owned name = objc::toNSString(key);
    // The answer is not ours, so it is retained until its text has been copied out.
    objc::Owned value = objc::retained(objc::send<objc::Id>(Operator_Convert(), "stringForKey:", name.get()));
    return objc::toString(value.get());
}

void NSUserDefaults::StringValue(const String& key, const String& value) {
    ObjectValue(key, framework::New<NSString>(value));
}

// The platform's answer is dropped, so a failed write is not reported.
void NSUserDefaults::Synchronize() { objc::send<objc::BOOL>(Operator_Convert(), "synchronize"); }

Ref<NSURL> NSUserDefaults::URLValue(const String& key) const {
    objc::Owned name = objc::toNSString(key);
    // The cast gives nil unless the factory made an NSURL wrapper, so a key without a URL answers
    // a nil reference here, unlike the reads through objectFor.
    return std::dynamic_pointer_cast<NSURL>(
        NSObjectFromID(objc::send<objc::Id>(Operator_Convert(), "URLForKey:", name.get()), false, false));
}

// Does not go through ObjectValue, as a URL is not a type that defaults can store directly;
// setURL: saves it in a form that URLForKey: reads back.
void NSUserDefaults::URLValue(const String& key, const Ref<NSURL>& value) {
    if (!isSet(value.get())) return;
    objc::Owned name = objc::toNSString(key);
    objc::send(Operator_Convert(), "setURL:forKey:", value->Operator_Convert(), name.get());
}

Ref<NSDictionary> NSUserDefaults::DictionaryRepresentation() const {
    // Covers all the domains the defaults search, registered fallbacks included, and not just the
    // values this program has set.
    return framework::New<NSDictionary>(objc::send<objc::Id>(Operator_Convert(), "dictionaryRepresentation"), false);
}

}  // namespace Cocoa
