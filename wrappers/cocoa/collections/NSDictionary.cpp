/*
 * Gives framework code a Foundation dictionary to build, look into, convert and save, by sending
 * Objective-C messages to the native object the wrapper holds. Lookups by key meet in Value, which
 * rejects a nil key and answers nil for a missing one. Conversion runs both ways:
 * CreateFromDictionary fills a mutable native dictionary and returns a copy of it, while
 * Operator_ConvertDictionary walks the native keys and values and asks the wrapper of each for its
 * framework value. The File... accessors read file attributes, turning the platform's answer for a
 * missing one into something the caller can test.
 */
#include "wrappers/cocoa/collections/NSDictionary.h"

#include <limits>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/Scheduler.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSEnumerator.h"
#include "wrappers/cocoa/collections/NSMutableDictionary.h"
#include "wrappers/cocoa/collections/NSNumber.h"
#include "wrappers/cocoa/datetime/NSDate.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/NSObjectFromVariant.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
// Initialised for its side effect: the wrapper is entered under the native class name while static
// objects are set up, before any call here needs it.
const bool registered = RegisterWrapper<NSDictionary>("NSDictionary");

// A wrapper can exist and still hold no native object, so both cases count as absent. The order
// matters: the comparison is a call through the reference.
bool present(const framework::Ref<NSObject>& object) { return object && object->Operator_Compare(nullptr) != 0; }

// For answers of Foundation's class methods, which are autoreleased: false makes the wrapper add
// its own reference, and without one the dictionary could vanish when the pool drains. A nil
// answer becomes a nil reference, not a wrapper of nothing.
framework::Ref<NSDictionary> wrap(objc::Id dictionary) {
    return dictionary ? framework::New<NSDictionary>(dictionary, false) : nullptr;
}

// Same ownership rule as wrap, for other wrapper types: a missing attribute becomes nil, which
// callers can test directly.
template <typename Wrapper>
framework::Ref<Wrapper> wrapOrNil(objc::Id object) {
    return object ? framework::New<Wrapper>(object, false) : nullptr;
}

// The native object's own framework value, through its most specific wrapper.
framework::Variant variantOf(objc::Id object) {
    framework::Ref<NSObject> wrapper = NSObjectFromID(object, false, false);
    // Throwing abandons the whole conversion, so a caller gets either a full dictionary or an
    // exception and not one with entries left out.
    if (!wrapper) throw framework::NilObjectException("An entry of the dictionary has no wrapper.");
    return wrapper->VariantValue();
}
}  // namespace

objc::ClassRef NSDictionary::ClassRef() {
    // The class is looked up on the first call and kept; initialisation of a local static is
    // thread-safe.
    static const objc::ClassRef cls = NSClassFromString("NSDictionary");
    return cls;
}

// The name ends up at the start of the message: "path" gives "path cannot be nil."
void NSDictionary::RequireNonNilArgument(bool present, const char* name) {
    if (!present) throw framework::NilObjectException(framework::String(name) + " cannot be nil.");
}

// Keys come first here but objects come first in the selector, so the arguments change places in
// the send. Both arrays must have the same count, or Foundation raises an exception.
NSDictionary::NSDictionary(const framework::Ref<NSArray>& keys, const framework::Ref<NSArray>& values) {
    if (!keys) throw framework::NilObjectException("Cocoa.NSDictionary.Constructor: keys cannot be nil.");
    if (!values) throw framework::NilObjectException("Cocoa.NSDictionary.Constructor: values cannot be nil.");
    // The class creator answers an autoreleased dictionary: the wrapper adds its own reference.
    NSObject::Constructor(objc::send<objc::Id>(NSClassFromString("NSDictionary"), "dictionaryWithObjects:forKeys:",
                                               values->Operator_Convert(), keys->Operator_Convert()),
                          false);
}

NSDictionary::NSDictionary(const framework::Ref<NSDictionary>& otherDictionary) {
    RequireNonNilArgument(otherDictionary != nullptr, "otherDictionary");
    // An init method hands over a reference the caller owns, so true lets the wrapper take it
    // without retaining again; false here would leak the dictionary.
    NSObject::Constructor(
        InitializeWith(Allocate("NSDictionary"), "initWithDictionary:", otherDictionary->Operator_Convert()), true);
}

// The two NSArray wrappers stay alive until the constructor ends, so the native arrays outlast the
// init call, which retains the keys' copies and the values. Lists of unequal length make
// Foundation raise.
NSDictionary::NSDictionary(const std::vector<framework::Ref<NSObject>>& keys,
                           const std::vector<framework::Ref<NSObject>>& values) {
    auto keyArray = framework::New<NSArray>(keys);
    auto valueArray = framework::New<NSArray>(values);
    NSObject::Constructor(InitializeWith(Allocate("NSDictionary"), "initWithObjects:forKeys:", valueArray->id(),
                                         keyArray->id()),
                          true);
}

NSDictionary::NSDictionary(const framework::Ref<NSString>& path) {
    RequireNonNilArgument(path != nullptr, "path");
    // The Owned local holds the native string until the constructor returns, past the init call
    // that reads it.
    objc::Owned native = objc::toNSString(path->StringValue());
    NSObject::Constructor(InitializeWith(Allocate("NSDictionary"), "initWithContentsOfFile:", native.get()), true);
}

NSDictionary::NSDictionary(const framework::Ref<NSURL>& aURL) {
    // Stricter than the path check above: a URL wrapper that holds no native object is refused
    // too, not only a nil reference.
    RequireNonNilArgument(present(aURL), "aURL");
    NSObject::Constructor(InitializeWith(Allocate("NSDictionary"), "initWithContentsOfURL:", aURL->Operator_Convert()),
                          true);
}

framework::Ref<NSDictionary> NSDictionary::Create() { return wrap(objc::send<objc::Id>(ClassRef(), "dictionary")); }

// Builds in a mutable dictionary because entries arrive one at a time. Values are fetched by key,
// not by position, and each side goes through NSObjectFromVariant before it is stored. Two
// framework keys that convert to equal native keys would share one entry.
framework::Ref<NSDictionary> NSDictionary::CreateFromDictionary(const framework::Ref<framework::Dictionary>& dictionary) {
    if (!dictionary) return nullptr;
    auto working = framework::New<NSMutableDictionary>(int32_t{20});
    for (std::size_t i = 0; i < dictionary->Count(); ++i) {
        framework::Variant key = dictionary->Key(static_cast<int32_t>(i));
        framework::Ref<NSObject> nativeKey = NSObjectFromVariant(key);
        framework::Ref<NSObject> nativeValue = NSObjectFromVariant(dictionary->Value(key));
        working->Value(nativeKey ? nativeKey->id() : nullptr, nativeValue ? nativeValue->id() : nullptr);
        framework::YieldToScheduler();
    }
    return working->Copy();
}

// Unlike the constructor that takes a dictionary, this answers nil for an absent argument instead
// of throwing.
framework::Ref<NSDictionary> NSDictionary::CreateFromDictionary(const framework::Ref<NSDictionary>& other) {
    if (!present(other)) return nullptr;
    return wrap(objc::send<objc::Id>(ClassRef(), "dictionaryWithDictionary:", other->id()));
}

// Foundation answers nil for a file it cannot read as a property-list dictionary, and wrap passes
// that on, so a nil result covers both a nil file and an unusable one.
framework::Ref<NSDictionary> NSDictionary::CreateFromFile(const framework::Ref<framework::FolderItem>& file) {
    if (!file) return nullptr;
    objc::Owned path = objc::toNSString(file->NativePath());
    return wrap(objc::send<objc::Id>(NSClassFromString("NSDictionary"), "dictionaryWithContentsOfFile:", path.get()));
}

// The selector wants the object before the key, hence the swapped order. Neither may be nil:
// Foundation raises for both.
framework::Ref<NSDictionary> NSDictionary::CreateFromObject(objc::Id key, objc::Id value) {
    return wrap(objc::send<objc::Id>(ClassRef(), "dictionaryWithObject:forKey:", value, key));
}

framework::Ref<NSDictionary> NSDictionary::CreateFromObjects(const std::vector<framework::Ref<NSObject>>& keys,
                                                             const std::vector<framework::Ref<NSObject>>& values) {
    auto keyArray = framework::New<NSArray>(keys);
    auto valueArray = framework::New<NSArray>(values);
    return wrap(objc::send<objc::Id>(ClassRef(), "dictionaryWithObjects:forKeys:", valueArray->id(), keyArray->id()));
}

framework::Ref<NSDictionary> NSDictionary::CreateFromURL(const framework::Ref<NSURL>& url) {
    if (!present(url)) return nullptr;
    return wrap(objc::send<objc::Id>(ClassRef(), "dictionaryWithContentsOfURL:", url->Operator_Convert()));
}

framework::Ref<NativeSubclass::DictionaryCaseSensitive> NSDictionary::Operator_ConvertDictionary() const {
    auto converted = framework::New<NativeSubclass::DictionaryCaseSensitive>(nullptr);
    // Entries are paired by position, key i with value i. This relies on allKeys and allValues
    // going through the entries in the same order, so the dictionary must not change between the
    // two calls.
    framework::Ref<NSArray> keys = AllKeys();
    framework::Ref<NSArray> values = AllValues();
    for (int32_t i = 0; i < keys->Count(); ++i) {
        converted->SetValue(variantOf(keys->Value(i)), variantOf(values->Value(i)));
        framework::YieldToScheduler();
    }
    return converted;
}

// Makes conversion recursive: variantOf calls VariantValue on the wrapper of each entry, so an
// inner dictionary wrapped by this class arrives here and is converted in turn.
framework::Variant NSDictionary::VariantValue() const { return framework::Variant(Operator_ConvertDictionary()); }

// The answer is wrapped without a nil test, so the reference itself is not nil and
// Operator_ConvertDictionary can use it directly.
framework::Ref<NSArray> NSDictionary::AllKeys() const {
    return framework::New<NSArray>(objc::send<objc::Id>(Operator_Convert(), "allKeys"), false);
}

// Finds keys by value, comparing with isEqual:, so several keys can come back; no match gives an
// empty array.
framework::Ref<NSArray> NSDictionary::AllKeys(const framework::Ref<NSObject>& anObject) const {
    RequireNonNilArgument(anObject != nullptr, "anObject");
    return framework::New<NSArray>(
        objc::send<objc::Id>(Operator_Convert(), "allKeysForObject:", anObject->Operator_Convert()), false);
}

framework::Ref<NSArray> NSDictionary::AllValues() const {
    return framework::New<NSArray>(objc::send<objc::Id>(Operator_Convert(), "allValues"), false);
}

// The result is immutable even when the receiver is mutable, which CreateFromDictionary relies on
// for its last step.
framework::Ref<NSDictionary> NSDictionary::Copy() const {
    // "copy" hands over a reference of its own: the new wrapper takes it over.
    return framework::New<NSDictionary>(objc::send<objc::Id>(id(), "copy"), true);
}

int32_t NSDictionary::Count() const {
    return static_cast<int32_t>(objc::send<objc::NSUInteger>(Operator_Convert(), "count"));
}

bool NSDictionary::HasKey(const framework::Ref<NSObject>& key) const {
    if (!key) throw framework::NilObjectException("key cannot be nil.");
    // A native dictionary cannot store nil, so a non-nil value proves the key is there. A key
    // stored with NSNull therefore counts as present.
    return Value(key->Operator_Convert()) != nullptr;
}

bool NSDictionary::IsEqual(const framework::Ref<NSDictionary>& other) const {
    return (objc::send<objc::BOOL>(Operator_Convert(), "isEqualToDictionary:", present(other) ? other->id() : nullptr) &
            1) != 0;
}

framework::Ref<NSEnumerator> NSDictionary::KeyEnumerator() const {
    return framework::New<NSEnumerator>(objc::send<objc::Id>(Operator_Convert(), "keyEnumerator"), false);
}

framework::Ref<NSString> NSDictionary::NSStringValue(const framework::Ref<NSObject>& key) const {
    if (!key) throw framework::NilObjectException("key cannot be nil.");
    objc::Id value = Value(key->Operator_Convert());
    if (!value) return nullptr;
    // Tested by inheritance, since Foundation strings are instances of private subclasses of
    // NSString and an exact class match would refuse them. The nil test comes first so that a
    // missing key is not reported as a wrong type.
    if (!InheritsFromClass(value, "NSString"))
        throw framework::TypeMismatchException("The value under the key is not a string.");
    return framework::New<NSString>(value, false);
}

framework::Ref<NSURL> NSDictionary::NSURLValue(const framework::Ref<NSObject>& key) const {
    if (!key) throw framework::NilObjectException("key cannot be nil.");
    objc::Id value = Value(key->Operator_Convert());
    if (!value) return nullptr;
    if (!InheritsFromClass(value, "NSURL"))
        throw framework::TypeMismatchException("The value under the key is not a URL.");
    return framework::New<NSURL>(value, false);
}

objc::Id NSDictionary::Value(objc::Id key) const {
    // Keeps a nil key, which throws, apart from a missing key, which gives nil.
    RequireNonNilArgument(key != nullptr, "key");
    return objc::send<objc::Id>(Operator_Convert(), "objectForKey:", key);
}

framework::Ref<NSEnumerator> NSDictionary::ValueEnumerator() const {
    return framework::New<NSEnumerator>(objc::send<objc::Id>(Operator_Convert(), "objectEnumerator"), false);
}

// The selector must name a method without arguments that answers an integer. On a 64-bit platform
// 9223372036854775807 becomes 0 and 4096 stays 4096, so a missing attribute and a true 0 look the
// same to the caller.
uint64_t NSDictionary::FileNumber(const char* selector) const {
    auto value = objc::send<unsigned long long>(Operator_Convert(), selector);
    // The platform answers its largest integer where the attribute is missing.
    return value == static_cast<unsigned long long>(std::numeric_limits<objc::NSInteger>::max()) ? 0 : value;
}

// Only the lowest bit of the native BOOL is read, as in the other BOOL answers here.
bool NSDictionary::FileFlag(const char* selector) const {
    return (objc::send<objc::BOOL>(Operator_Convert(), selector) & 1) != 0;
}

framework::Ref<NSDate> NSDictionary::FileCreationDate() const {
    return wrapOrNil<NSDate>(objc::send<objc::Id>(Operator_Convert(), "fileCreationDate"));
}
bool NSDictionary::FileExtensionHidden() const { return FileFlag("fileExtensionHidden"); }
framework::Ref<NSNumber> NSDictionary::FileGroupOwnerAccountID() const {
    return wrapOrNil<NSNumber>(objc::send<objc::Id>(Operator_Convert(), "fileGroupOwnerAccountID"));
}
// A missing name gives a wrapper that holds nothing, not nil, so callers must test the wrapper's
// content. The dates and account IDs go through wrapOrNil instead.
framework::Ref<NSString> NSDictionary::FileGroupOwnerAccountName() const {
    return framework::New<NSString>(objc::send<objc::Id>(Operator_Convert(), "fileGroupOwnerAccountName"), false);
}
// The native method answers a 32-bit code, so it is read at that width and not through FileNumber,
// which reads 64 bits and looks for the missing-value marker.
uint32_t NSDictionary::FileHFSCreatorCode() const {
    return static_cast<uint32_t>(objc::send<uint32_t>(Operator_Convert(), "fileHFSCreatorCode"));
}
uint32_t NSDictionary::FileHFSTypeCode() const {
    return static_cast<uint32_t>(objc::send<uint32_t>(Operator_Convert(), "fileHFSTypeCode"));
}
bool NSDictionary::FileIsAppendOnly() const { return FileFlag("fileIsAppendOnly"); }
bool NSDictionary::FileIsImmutable() const { return FileFlag("fileIsImmutable"); }
framework::Ref<NSDate> NSDictionary::FileModificationDate() const {
    return wrapOrNil<NSDate>(objc::send<objc::Id>(Operator_Convert(), "fileModificationDate"));
}
framework::Ref<NSNumber> NSDictionary::FileOwnerAccountID() const {
    return wrapOrNil<NSNumber>(objc::send<objc::Id>(Operator_Convert(), "fileOwnerAccountID"));
}
framework::Ref<NSString> NSDictionary::FileOwnerAccountName() const {
    return framework::New<NSString>(objc::send<objc::Id>(Operator_Convert(), "fileOwnerAccountName"), false);
}
// FileNumber must replace the marker before the cast: cut to 32 bits, 9223372036854775807 would
// become 4294967295 and pass for real permissions. Mode rw-r--r-- comes back as 420, which is 0644
// in octal.
uint32_t NSDictionary::FilePosixPermissions() const { return static_cast<uint32_t>(FileNumber("filePosixPermissions")); }
uint64_t NSDictionary::FileSize() const { return FileNumber("fileSize"); }
uint32_t NSDictionary::FileSystemFileNumber() const { return static_cast<uint32_t>(FileNumber("fileSystemFileNumber")); }
int32_t NSDictionary::FileSystemNumber() const { return static_cast<int32_t>(FileNumber("fileSystemNumber")); }
framework::Ref<NSString> NSDictionary::FileType() const {
    return framework::New<NSString>(objc::send<objc::Id>(Operator_Convert(), "fileType"), false);
}

// With atomically set, Foundation writes an auxiliary file and then moves it into place, so a
// failed write leaves the old file intact. The result is false when writing fails, for example
// when an entry is no property-list type.
bool NSDictionary::WriteToFile(const framework::Ref<framework::FolderItem>& file, bool atomically) const {
    RequireNonNilArgument(file != nullptr, "file");
    objc::Owned path = objc::toNSString(file->NativePath());
    return (objc::send<objc::BOOL>(Operator_Convert(), "writeToFile:atomically:", path.get(), objc::BOOL{atomically}) &
            1) != 0;
}

bool NSDictionary::WriteToURL(const framework::Ref<NSURL>& url, bool atomically) const {
    // An absent URL is sent as nil instead of throwing, unlike the nil file in WriteToFile.
    objc::Id native = present(url) ? url->Operator_Convert() : nullptr;
    return (objc::send<objc::BOOL>(Operator_Convert(), "writeToURL:atomically:", native, objc::BOOL{atomically}) & 1) !=
           0;
}

}  // namespace Cocoa
