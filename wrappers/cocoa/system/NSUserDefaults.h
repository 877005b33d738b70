#pragma once
#include <cstdint>

#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSArray;
class NSData;
class NSDictionary;
class NSURL;

// The user's defaults through Cocoa: typed reads and writes per key. The object getters of a kind
// always answer a wrapper (of nothing when the key holds no value of that kind); the object setters
// ignore a nil value or a wrapper of nothing, and only Remove deletes a key.
class NSUserDefaults : public NSObject {
public:
    using NSObject::NSObject;
    NSUserDefaults() = default;

    // The one shared wrapper of the standard defaults, kept for the run.
    static framework::Ref<NSUserDefaults> StandardUserDefaults();

    virtual framework::Ref<NSArray> ArrayValue(const framework::String& key) const;
    virtual void ArrayValue(const framework::String& key, const framework::Ref<NSArray>& value);
    virtual bool BooleanValue(const framework::String& key) const;
    virtual void BooleanValue(const framework::String& key, bool value);
    virtual framework::Ref<NSData> DataValue(const framework::String& key) const;
    virtual void DataValue(const framework::String& key, const framework::Ref<NSData>& value);
    virtual framework::Ref<NSDictionary> DictionaryValue(const framework::String& key) const;
    virtual void DictionaryValue(const framework::String& key, const framework::Ref<NSDictionary>& value);
    virtual double DoubleValue(const framework::String& key) const;
    virtual void DoubleValue(const framework::String& key, double value);
    virtual float FloatValue(const framework::String& key) const;
    virtual void FloatValue(const framework::String& key, float value);
    virtual int32_t IntegerValue(const framework::String& key) const;
    virtual void IntegerValue(const framework::String& key, int32_t value);
    virtual bool ObjectIsForcedForKey(const framework::String& key) const;
    // The most specific wrapper of the value; nil when the key has none.
    virtual framework::Ref<NSObject> ObjectValue(const framework::String& key) const;
    virtual void ObjectValue(const framework::String& key, const framework::Ref<NSObject>& value);
    virtual void RegisterDefaults(const framework::Ref<NSDictionary>& defaults);
    virtual void Remove(const framework::String& key);
    virtual framework::String StringValue(const framework::String& key) const;
    // Raises UnsupportedFormatException for a string without an encoding; nothing is stored then.
    virtual void StringValue(const framework::String& key, const framework::String& value);
    virtual void Synchronize();
    virtual framework::Ref<NSURL> URLValue(const framework::String& key) const;  // nil when the key has none
    virtual void URLValue(const framework::String& key, const framework::Ref<NSURL>& value);

    // A new snapshot of every visible value at each read.
    framework::Ref<NSDictionary> DictionaryRepresentation() const;

    framework::String ClassName() const override { return "Cocoa.NSUserDefaults"; }

private:
    template <typename Wrapper>
    framework::Ref<Wrapper> objectFor(const char* selector, const framework::String& key) const;
};

}  // namespace Cocoa
