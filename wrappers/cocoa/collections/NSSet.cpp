/*
 * Exposes Foundation's immutable set to framework code through reference-counted wrappers. A
 * typical call unwraps its arguments with nativeOf, sends one message to the native set or its
 * class, and turns the answer back into a wrapper, a bool, a number or a string. The constructors
 * take over the reference that alloc and init give them, while the Create functions and the
 * queries receive objects they do not own, so those wrappers add a reference of their own.
 */
#include "wrappers/cocoa/collections/NSSet.h"

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSEnumerator.h"
#include "wrappers/cocoa/collections/NSPredicate.h"
#include "wrappers/cocoa/datetime/NSLocale.h"
#include "wrappers/core/CocoaClasses.h"

namespace Cocoa {

namespace {
// A nil reference and a wrapper that compares equal to nil both become a nil argument; the null
// test has to come first because the compare is made on the object. A Ref to a derived wrapper
// converts to Ref<NSObject> only where its class is complete, so the headers of the argument types
// must stay included.
objc::Id nativeOf(const framework::Ref<NSObject>& object) {
    return object && object->Operator_Compare(nullptr) != 0 ? object->id() : nullptr;
}

// The false says that the object brings no reference for the wrapper to take over, so the wrapper
// adds its own. With true, the wrapper would later release a reference it was never given.
template <typename Wrapper>
framework::Ref<Wrapper> wrap(objc::Id object) {
    // A nil answer becomes a nil Ref, not a wrapper around nothing, so callers can test the result
    // directly.
    return object ? framework::New<Wrapper>(object, false) : nullptr;
}

// Only the lowest bit decides: 1 gives true, 0 and 2 give false.
bool answer(objc::BOOL value) { return (value & 1) != 0; }
}  // namespace

// The static is filled on the first call and reused, so the lookup by name happens once.
objc::ClassRef NSSet::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSSet");
    return cls;
}

// The initializer hands back an owned reference, so the true lets the wrapper keep it without
// adding another.
NSSet::NSSet(const framework::Ref<NSArray>& array) {
    NSObject::Constructor(InitializeWith(Allocate("NSSet"), "initWithArray:", nativeOf(array)), true);
}

NSSet::NSSet(const std::vector<framework::Ref<NSObject>>& objects) {
    // The buffer holds bare native pointers in list order; the caller's list keeps its wrappers
    // alive until the native set has retained the members. Equal objects collapse into one, so
    // Count can be lower than the list's size.
    std::vector<objc::Id> buffer = NSArray::ObjectsBuffer(objects);
    // An empty list still makes a native set, so that every member answers from a real object.
    NSObject::Constructor(InitializeWith(Allocate("NSSet"), "initWithObjects:count:",
                                         static_cast<const objc::Id*>(buffer.data()),
                                         static_cast<objc::NSUInteger>(buffer.size())),
                          true);
}

NSSet::NSSet(const framework::Ref<NSSet>& other) {
    NSObject::Constructor(InitializeWith(Allocate("NSSet"), "initWithSet:", nativeOf(other)), true);
}

// With copyItems the new set holds copies of the members, which therefore have to support
// NSCopying; without it both sets share the same objects.
NSSet::NSSet(const framework::Ref<NSSet>& other, bool copyItems) {
    NSObject::Constructor(
        InitializeWith(Allocate("NSSet"), "initWithSet:copyItems:", nativeOf(other), objc::BOOL{copyItems}), true);
}

framework::Ref<NSSet> NSSet::Create() { return wrap<NSSet>(objc::send<objc::Id>(ClassRef(), "set")); }

framework::Ref<NSSet> NSSet::CreateWithArray(const framework::Ref<NSArray>& array) {
    return wrap<NSSet>(objc::send<objc::Id>(ClassRef(), "setWithArray:", nativeOf(array)));
}

framework::Ref<NSSet> NSSet::CreateWithObject(const framework::Ref<NSObject>& object) {
    return wrap<NSSet>(objc::send<objc::Id>(ClassRef(), "setWithObject:", nativeOf(object)));
}

framework::Ref<NSSet> NSSet::CreateWithObjects(const std::vector<framework::Ref<NSObject>>& objects) {
    // The list constructor makes an empty set from the same input, so the two are not
    // interchangeable for an empty list.
    if (objects.empty()) return nullptr;
    std::vector<objc::Id> buffer = NSArray::ObjectsBuffer(objects);
    return wrap<NSSet>(objc::send<objc::Id>(ClassRef(), "setWithObjects:count:",
                                            static_cast<const objc::Id*>(buffer.data()),
                                            static_cast<objc::NSUInteger>(buffer.size())));
}

framework::Ref<NSSet> NSSet::CreateWithSet(const framework::Ref<NSSet>& other) {
    return wrap<NSSet>(objc::send<objc::Id>(ClassRef(), "setWithSet:", nativeOf(other)));
}

framework::Ref<NSArray> NSSet::AllObjects() const {
    return wrap<NSArray>(objc::send<objc::Id>(Operator_Convert(), "allObjects"));
}

framework::Ref<NSObject> NSSet::AnyObject() const {
    return wrap<NSObject>(objc::send<objc::Id>(Operator_Convert(), "anyObject"));
}

bool NSSet::ContainsObject(const framework::Ref<NSObject>& object) const {
    return answer(objc::send<objc::BOOL>(Operator_Convert(), "containsObject:", nativeOf(object)));
}

// The native count is as wide as NSUInteger and is narrowed to 32 bits here.
uint32_t NSSet::Count() const {
    return static_cast<uint32_t>(objc::send<objc::NSUInteger>(Operator_Convert(), "count"));
}

framework::String NSSet::Description(const framework::Ref<NSLocale>& locale) const {
    // Holding the description in an Owned keeps it alive until its text has been converted.
    objc::Owned description =
        objc::retained(objc::send<objc::Id>(Operator_Convert(), "descriptionWithLocale:", nativeOf(locale)));
    return objc::toString(description.get());
}

framework::Ref<NSEnumerator> NSSet::Enumerator() const {
    return wrap<NSEnumerator>(objc::send<objc::Id>(Operator_Convert(), "objectEnumerator"));
}

framework::Ref<NSSet> NSSet::FilteredSet(const framework::Ref<NSPredicate>& predicate) const {
    return wrap<NSSet>(objc::send<objc::Id>(Operator_Convert(), "filteredSetUsingPredicate:", nativeOf(predicate)));
}

bool NSSet::Intersects(const framework::Ref<NSSet>& other) const {
    return answer(objc::send<objc::BOOL>(Operator_Convert(), "intersectsSet:", nativeOf(other)));
}

bool NSSet::IsEqual(const framework::Ref<NSSet>& other) const {
    return answer(objc::send<objc::BOOL>(Operator_Convert(), "isEqualToSet:", nativeOf(other)));
}

// Equal sets count as subsets of each other, and an empty set is a subset of any set: {1, 2} is
// within {1, 2, 3}, but not the reverse.
bool NSSet::IsSubsetOf(const framework::Ref<NSSet>& other) const {
    return answer(objc::send<objc::BOOL>(Operator_Convert(), "isSubsetOfSet:", nativeOf(other)));
}

void NSSet::MakeObjectsPerformSelector(const framework::String& selector) {
    // The UTF-8 temporary lives until the end of the whole statement, so its characters stay valid
    // while the selector is looked up.
    objc::send(Operator_Convert(), "makeObjectsPerformSelector:", objc::selector(selector.ToUTF8().c_str()));
}

void NSSet::MakeObjectsPerformSelector(const framework::String& selector, const framework::Ref<NSObject>& object) {
    objc::send(Operator_Convert(), "makeObjectsPerformSelector:withObject:", objc::selector(selector.ToUTF8().c_str()),
               nativeOf(object));
}

// The receiver stays as it was; the enlarged set comes back in another wrapper. Adding an object
// equal to a member does not raise the count.
framework::Ref<NSSet> NSSet::SetByAddingObject(const framework::Ref<NSObject>& object) const {
    return wrap<NSSet>(objc::send<objc::Id>(Operator_Convert(), "setByAddingObject:", nativeOf(object)));
}

// Members already present are not doubled: {1, 2} with the array 2, 3 gives three members.
framework::Ref<NSSet> NSSet::SetByAddingObjectsFromArray(const framework::Ref<NSArray>& array) const {
    return wrap<NSSet>(objc::send<objc::Id>(Operator_Convert(), "setByAddingObjectsFromArray:", nativeOf(array)));
}

framework::Ref<NSSet> NSSet::SetByAddingObjectsFromSet(const framework::Ref<NSSet>& other) const {
    return wrap<NSSet>(objc::send<objc::Id>(Operator_Convert(), "setByAddingObjectsFromSet:", nativeOf(other)));
}

// The order of the descriptors is their priority: a later one only settles ties left by those
// before it.
framework::Ref<NSArray> NSSet::SortedArray(const framework::Ref<NSArray>& sortDescriptors) const {
    return wrap<NSArray>(objc::send<objc::Id>(Operator_Convert(), "sortedArrayUsingDescriptors:", nativeOf(sortDescriptors)));
}

// The key is asked of each member, and the answers are gathered into a native set, so equal
// answers appear once.
framework::Ref<NSObject> NSSet::Value(const framework::String& key) const {
    objc::Owned native = objc::toNSString(key);
    return wrap<NSObject>(objc::send<objc::Id>(Operator_Convert(), "valueForKey:", native.get()));
}

// Sets the key on each member, not on the set itself, so the change is seen wherever those objects
// are shared.
void NSSet::Value(const framework::String& key, const framework::Ref<NSObject>& object) {
    objc::Owned native = objc::toNSString(key);
    objc::send(Operator_Convert(), "setValue:forKey:", nativeOf(object), native.get());
}

}  // namespace Cocoa
