#pragma once
#include <cstdint>
#include <vector>

#include "platform/framework/Dictionary.h"
#include "platform/framework/FolderItem.h"
#include "wrappers/core/DictionaryCaseSensitive.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSArray;
class NSDate;
class NSEnumerator;
class NSNumber;
class NSString;

// A native dictionary: an immutable Foundation dictionary, or any object of a subclass. Its framework
// form is a dictionary whose string keys keep their case. Keys come before values in every argument list.
class NSDictionary : public NSObject {
public:
    using NSObject::NSObject;
    NSDictionary() = default;
    // NilObjectException for nil keys or values.
    NSDictionary(const framework::Ref<NSArray>& keys, const framework::Ref<NSArray>& values);
    explicit NSDictionary(const framework::Ref<NSDictionary>& otherDictionary);  // NilObjectException for nil
    NSDictionary(const std::vector<framework::Ref<NSObject>>& keys, const std::vector<framework::Ref<NSObject>>& values);
    // The property-list dictionary of the file; a wrapper of nothing when it holds none.
    explicit NSDictionary(const framework::Ref<NSString>& path);

    static framework::Ref<NSDictionary> Create();
    // Every key and value through the Variant conversion, nested dictionaries and arrays included; nil for nil.
    static framework::Ref<NSDictionary> CreateFromDictionary(const framework::Ref<framework::Dictionary>& dictionary);
    static framework::Ref<NSDictionary> CreateFromDictionary(const framework::Ref<NSDictionary>& other);
    static framework::Ref<NSDictionary> CreateFromFile(const framework::Ref<framework::FolderItem>& file);
    static framework::Ref<NSDictionary> CreateFromObject(objc::Id key, objc::Id value);
    static framework::Ref<NSDictionary> CreateFromObjects(const std::vector<framework::Ref<NSObject>>& keys,
                                                          const std::vector<framework::Ref<NSObject>>& values);

    // The whole dictionary in framework form, each key and value in its wrapper's own framework value.
    framework::Ref<NativeSubclass::DictionaryCaseSensitive> Operator_ConvertDictionary() const;
    framework::Variant VariantValue() const override;

    framework::Ref<NSArray> AllKeys() const;
    framework::Ref<NSArray> AllKeys(const framework::Ref<NSObject>& anObject) const;
    framework::Ref<NSArray> AllValues() const;
    framework::Ref<NSDictionary> Copy() const;
    int32_t Count() const;
    bool HasKey(const framework::Ref<NSObject>& key) const;
    bool IsEqual(const framework::Ref<NSDictionary>& other) const;
    framework::Ref<NSEnumerator> KeyEnumerator() const;
    // The value under the key as a string; nil for a missing key, TypeMismatchException for a value
    // that is no string.
    framework::Ref<NSString> NSStringValue(const framework::Ref<NSObject>& key) const;
    // The value under the key, borrowed; nil for a missing key. NilObjectException for a nil key.
    objc::Id Value(objc::Id key) const;
    framework::Ref<NSEnumerator> ValueEnumerator() const;

    // The attributes of a file-attributes dictionary. A missing attribute gives nil, a wrapper of
    // nothing (the names and the type), false or 0.
    framework::Ref<NSDate> FileCreationDate() const;
    bool FileExtensionHidden() const;
    framework::Ref<NSNumber> FileGroupOwnerAccountID() const;
    framework::Ref<NSString> FileGroupOwnerAccountName() const;
    uint32_t FileHFSCreatorCode() const;
    uint32_t FileHFSTypeCode() const;
    bool FileIsAppendOnly() const;
    bool FileIsImmutable() const;
    framework::Ref<NSDate> FileModificationDate() const;
    framework::Ref<NSNumber> FileOwnerAccountID() const;
    framework::Ref<NSString> FileOwnerAccountName() const;
    uint32_t FilePosixPermissions() const;
    uint64_t FileSize() const;
    uint32_t FileSystemFileNumber() const;
    int32_t FileSystemNumber() const;
    framework::Ref<NSString> FileType() const;

    // Writes the dictionary as a property list; NilObjectException for a nil file.
    bool WriteToFile(const framework::Ref<framework::FolderItem>& file, bool atomically) const;

    framework::String ClassName() const override { return "Cocoa.NSDictionary"; }

protected:
    static void RequireNonNilArgument(bool present, const char* name);
    // The attribute answered as a number, with the platform's marker of a missing one as 0.
    uint64_t FileNumber(const char* selector) const;
    bool FileFlag(const char* selector) const;

private:
    static objc::ClassRef ClassRef();
};

}  // namespace Cocoa
