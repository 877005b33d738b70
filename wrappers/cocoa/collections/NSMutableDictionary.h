#pragma once
#include "wrappers/cocoa/collections/NSDictionary.h"

namespace Cocoa {

// A native dictionary that changes in place. Every constructor makes a native mutable dictionary.
class NSMutableDictionary : public NSDictionary {
public:
    using NSDictionary::NSDictionary;
    NSMutableDictionary() = default;
    NSMutableDictionary(const framework::Ref<NSArray>& keys, const framework::Ref<NSArray>& values);
    explicit NSMutableDictionary(const framework::Ref<NSDictionary>& other);  // NilObjectException for nil
    NSMutableDictionary(const framework::Ref<NSDictionary>& other, bool copyItems);
    NSMutableDictionary(const std::vector<framework::Ref<NSObject>>& keys,
                        const std::vector<framework::Ref<NSObject>>& values);
    explicit NSMutableDictionary(const framework::Ref<NSString>& path);
    explicit NSMutableDictionary(const framework::Ref<framework::FolderItem>& file);  // NilObjectException for nil
    explicit NSMutableDictionary(int32_t capacity);

    static framework::Ref<NSMutableDictionary> Create();
    static framework::Ref<NSMutableDictionary> CreateWithCapacity(int32_t capacity);
    static framework::Ref<NSMutableDictionary> CreateWithDictionary(const framework::Ref<NSDictionary>& other);
    static framework::Ref<NSMutableDictionary> CreateWithFile(const framework::Ref<framework::FolderItem>& file);
    static framework::Ref<NSMutableDictionary> CreateWithObject(objc::Id key, objc::Id value);
    static framework::Ref<NSMutableDictionary> CreateWithObjects(const std::vector<framework::Ref<NSObject>>& keys,
                                                                 const std::vector<framework::Ref<NSObject>>& values);

    // NilObjectException for a nil d.
    virtual void AddEntries(const framework::Ref<NSDictionary>& d);
    virtual void Clear();
    // Adds d's entries to this dictionary and answers this same wrapper.
    virtual NSMutableDictionary& Operator_Add(const framework::Ref<NSDictionary>& d);
    virtual void Remove(const framework::Ref<NSArray>& keys);  // nothing for nil
    virtual void Remove(objc::Id key);
    virtual void RemoveAll();
    virtual void Replace(const framework::Ref<NSDictionary>& other);  // nothing for nil
    using NSDictionary::Value;
    // Stores value under key; the native dictionary retains both.
    virtual void Value(objc::Id key, objc::Id value);

    framework::String ClassName() const override { return "Cocoa.NSMutableDictionary"; }

private:
    static objc::ClassRef ClassRef();
};

}  // namespace Cocoa
