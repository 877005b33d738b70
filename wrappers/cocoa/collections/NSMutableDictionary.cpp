/*
 * Makes native mutable dictionaries from arrays, other dictionaries, files, URLs or a capacity,
 * and forwards changes to them as Objective-C messages. Two routes lead to a wrapper: most
 * constructors allocate and initialize a native object and hand over that reference, while the
 * static creators ask the native class for an autoreleased object and pass it through wrap, which
 * adds a reference. The routes also differ on nil: constructors raise an exception for a nil
 * source, whereas creators that check their source answer nil. The changing methods keep no state
 * on the C++ side, so other holders of the same native dictionary see each change.
 */
#include "wrappers/cocoa/collections/NSMutableDictionary.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
// Initialized for its side effect: the registration runs during static initialization, and the
// constant itself is not read here.
const bool registered = RegisterWrapper<NSMutableDictionary>("NSMutableDictionary");

// False both for a nil reference and for a wrapper that compares equal to nil, so callers treat
// the two alike. The reference is tested first because the comparison is a call through it.
bool present(const framework::Ref<NSObject>& object) { return object && object->Operator_Compare(nullptr) != 0; }

// A nil native result, such as that of a file that cannot be read as a dictionary, becomes a nil
// reference rather than a wrapper of nothing. The false flag says the object is not ours yet, so
// the wrapper adds its own reference.
framework::Ref<NSMutableDictionary> wrap(objc::Id dictionary) {
    return dictionary ? framework::New<NSMutableDictionary>(dictionary, false) : nullptr;
}

// The result carries a reference the caller must pass on to an initializer; the constructors then
// give it to NSObject::Constructor with true so that it isn't retained a second time.
objc::Id allocate() { return NSObject::Allocate("NSMutableDictionary"); }
}  // namespace

// The class is looked up on the first call and kept for the life of the process, so later calls
// cost no lookup by name.
objc::ClassRef NSMutableDictionary::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSMutableDictionary");
    return cls;
}

NSMutableDictionary::NSMutableDictionary(const framework::Ref<NSArray>& keys, const framework::Ref<NSArray>& values) {
    if (!keys) throw framework::NilObjectException("Cocoa.NSDictionary.Constructor: keys cannot be nil.");
    if (!values) throw framework::NilObjectException("Cocoa.NSDictionary.Constructor: values cannot be nil.");
    // The native selector takes the objects before the keys, the reverse of this constructor's
    // parameters. Keys {"a"} with values {"b"} must therefore be sent as values, keys to store "b"
    // under "a". The native initializer raises an exception when the two counts differ.
    NSObject::Constructor(
        InitializeWith(allocate(), "initWithObjects:forKeys:", values->Operator_Convert(), keys->Operator_Convert()), true);
}

NSMutableDictionary::NSMutableDictionary(const framework::Ref<NSDictionary>& other) {
    if (!other) throw framework::NilObjectException("NSMutableDictionary.Constructor: NSDictionary argument cannot be nil.");
    NSObject::Constructor(InitializeWith(allocate(), "initWithDictionary:", other->Operator_Convert()), true);
}

NSMutableDictionary::NSMutableDictionary(const framework::Ref<NSDictionary>& other, bool copyItems) {
    if (!other) throw framework::NilObjectException("NSMutableDictionary.Constructor: NSDictionary argument cannot be nil.");
    // With copyItems true the native dictionary sends each value a copy message, so the values
    // must support copying; with false it shares them with the other dictionary.
    NSObject::Constructor(
        InitializeWith(allocate(), "initWithDictionary:copyItems:", other->Operator_Convert(), objc::BOOL{copyItems}),
        true);
}

NSMutableDictionary::NSMutableDictionary(const std::vector<framework::Ref<NSObject>>& keys,
                                         const std::vector<framework::Ref<NSObject>>& values) {
    // The two local arrays own the native arrays and must outlive the message, since only their
    // bare ids are passed to it.
    auto keyArray = framework::New<NSArray>(keys);
    auto valueArray = framework::New<NSArray>(values);
    NSObject::Constructor(InitializeWith(allocate(), "initWithObjects:forKeys:", valueArray->id(), keyArray->id()), true);
}

NSMutableDictionary::NSMutableDictionary(const framework::Ref<NSURL>& aURL) {
    if (!present(aURL)) throw framework::NilObjectException("NSMutableDictionary.Constructor: NSURL argument cannot be nil.");
    NSObject::Constructor(InitializeWith(allocate(), "initWithContentsOfURL:", aURL->Operator_Convert()), true);
}

NSMutableDictionary::NSMutableDictionary(const framework::Ref<NSString>& path) {
    RequireNonNilArgument(path != nullptr, "path");
    // The Owned local keeps the native string alive until the initializer has read the file.
    objc::Owned native = objc::toNSString(path->StringValue());
    NSObject::Constructor(InitializeWith(allocate(), "initWithContentsOfFile:", native.get()), true);
}

NSMutableDictionary::NSMutableDictionary(const framework::Ref<framework::FolderItem>& file) {
    if (!file) throw framework::NilObjectException("NSMutableDictionary.Constructor: FolderItem argument cannot be nil.");
    objc::Owned path = objc::toNSString(file->NativePath());
    NSObject::Constructor(InitializeWith(allocate(), "initWithContentsOfFile:", path.get()), true);
}

// The capacity is only a sizing hint: the dictionary starts empty and can grow past it.
NSMutableDictionary::NSMutableDictionary(int32_t capacity) {
    // The class creator answers an autoreleased dictionary: the wrapper adds its own reference.
    NSObject::Constructor(objc::send<objc::Id>(NSClassFromString("NSMutableDictionary"), "dictionaryWithCapacity:",
                                               static_cast<objc::NSUInteger>(capacity)),
                          false);
}

framework::Ref<NSMutableDictionary> NSMutableDictionary::Create() {
    return wrap(objc::send<objc::Id>(ClassRef(), "dictionary"));
}

framework::Ref<NSMutableDictionary> NSMutableDictionary::CreateWithCapacity(int32_t capacity) {
    return wrap(objc::send<objc::Id>(ClassRef(), "dictionaryWithCapacity:", static_cast<objc::NSUInteger>(capacity)));
}

// The result is a separate dictionary holding the same values, so adding or removing entries in it
// leaves the other unchanged.
framework::Ref<NSMutableDictionary> NSMutableDictionary::CreateWithDictionary(const framework::Ref<NSDictionary>& other) {
    if (!present(other)) return nullptr;
    return wrap(objc::send<objc::Id>(ClassRef(), "dictionaryWithDictionary:", other->id()));
}

framework::Ref<NSMutableDictionary> NSMutableDictionary::CreateWithFile(const framework::Ref<framework::FolderItem>& file) {
    if (!file) return nullptr;
    objc::Owned path = objc::toNSString(file->NativePath());
    return wrap(objc::send<objc::Id>(ClassRef(), "dictionaryWithContentsOfFile:", path.get()));
}

framework::Ref<NSMutableDictionary> NSMutableDictionary::CreateWithURL(const framework::Ref<NSURL>& url) {
    if (!present(url)) return nullptr;
    return wrap(objc::send<objc::Id>(ClassRef(), "dictionaryWithContentsOfURL:", url->Operator_Convert()));
}

// Key and value are native ids and go through unchecked. The selector wants the value first, so
// the parameters are swapped here.
framework::Ref<NSMutableDictionary> NSMutableDictionary::CreateWithObject(objc::Id key, objc::Id value) {
    return wrap(objc::send<objc::Id>(ClassRef(), "dictionaryWithObject:forKey:", value, key));
}

framework::Ref<NSMutableDictionary> NSMutableDictionary::CreateWithObjects(
    const std::vector<framework::Ref<NSObject>>& keys, const std::vector<framework::Ref<NSObject>>& values) {
    auto keyArray = framework::New<NSArray>(keys);
    auto valueArray = framework::New<NSArray>(values);
    return wrap(objc::send<objc::Id>(ClassRef(), "dictionaryWithObjects:forKeys:", valueArray->id(), keyArray->id()));
}

void NSMutableDictionary::AddEntries(const framework::Ref<NSDictionary>& d) {
    if (!d) throw framework::NilObjectException("Cocoa.NSMutableDictionary.AddEntries: d cannot be nil.");
    objc::send(Operator_Convert(), "addEntriesFromDictionary:", d->Operator_Convert());
}

void NSMutableDictionary::Clear() { objc::send(Operator_Convert(), "removeAllObjects"); }

// Goes through the virtual AddEntries, so a subclass that overrides that method changes this
// operator too, and a nil d raises the same exception. An entry of d replaces one already stored
// under an equal key.
NSMutableDictionary& NSMutableDictionary::Operator_Add(const framework::Ref<NSDictionary>& d) {
    AddEntries(d);
    return *this;
}

void NSMutableDictionary::Remove(const framework::Ref<NSArray>& keys) {
    if (present(keys)) objc::send(Operator_Convert(), "removeObjectsForKeys:", keys->id());
}

void NSMutableDictionary::Remove(objc::Id key) { objc::send(Operator_Convert(), "removeObjectForKey:", key); }

// Sends the same message as Clear but doesn't call it, so overriding one leaves the other as it
// is.
void NSMutableDictionary::RemoveAll() { objc::send(Operator_Convert(), "removeAllObjects"); }

// The old entries are dropped, not merged: {a:1, b:2} replaced by {b:3} leaves {b:3}. AddEntries
// would give {a:1, b:3}.
void NSMutableDictionary::Replace(const framework::Ref<NSDictionary>& other) {
    if (present(other)) objc::send(Operator_Convert(), "setDictionary:", other->id());
}

// The setter overload of the inherited Value. The selector takes the value first, so the arguments
// are swapped; an existing entry for an equal key is overwritten.
void NSMutableDictionary::Value(objc::Id key, objc::Id value) {
    objc::send(Operator_Convert(), "setObject:forKey:", value, key);
}

}  // namespace Cocoa
