/*
 * Wraps Foundation's mutable array, with methods that build one and methods that edit it in place.
 * Wrapper arguments pass through nativeOf, which turns an absent one into nil before the message
 * is sent. Index, range and count rules are left to Foundation, which raises an exception when
 * they are broken. Many edits are overloads told apart by argument type, so the static type of a
 * reference decides which message goes out.
 */
#include "wrappers/cocoa/collections/NSMutableArray.h"

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/Scheduler.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSIndexSet.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
// Run for its effect at static initialisation, which enters the wrapper under the native class
// name.
const bool registered = RegisterWrapper<NSMutableArray>("NSMutableArray");

// The class methods answer autoreleased arrays, so false has the wrapper retain its own reference;
// nil stays nil.
framework::Ref<NSMutableArray> wrap(objc::Id array) {
    return array ? framework::New<NSMutableArray>(array, false) : nullptr;
}

// A present argument is one that holds a native object; any other is sent as nil.
objc::Id nativeOf(const framework::Ref<NSObject>& object) {
    // The result is borrowed: it is good only while the wrapper passed in keeps its native object.
    return object && object->Operator_Compare(nullptr) != 0 ? object->id() : nullptr;
}

// Keeps the order of the strings. The returned wrappers hold the native strings until an array has
// retained them.
std::vector<framework::Ref<NSObject>> stringObjects(const std::vector<framework::String>& strings) {
    std::vector<framework::Ref<NSObject>> objects;
    for (const framework::String& text : strings) {
        objects.push_back(framework::New<NSString>(text));
        framework::YieldToScheduler();
    }
    return objects;
}
}  // namespace

objc::ClassRef NSMutableArray::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSMutableArray");
    return cls;
}

void NSMutableArray::Constructor() { NSObject::Constructor(Initialize(Allocate("NSMutableArray")), true); }

// Capacity is only a hint for storage: the new array has a count of 0 and can grow past it.
NSMutableArray::NSMutableArray(uint32_t capacity) {
    NSObject::Constructor(InitializeWith(Allocate("NSMutableArray"), "initWithCapacity:",
                                         static_cast<objc::NSUInteger>(capacity)),
                          true);
}

NSMutableArray::NSMutableArray(const framework::Ref<NSURL>& url) {
    NSObject::Constructor(InitializeWith(Allocate("NSMutableArray"), "initWithContentsOfURL:", nativeOf(url)), true);
}

NSMutableArray::NSMutableArray(const framework::Ref<framework::FolderItem>& file) {
    // Leaves before any native array is made, so for a nil file the wrapper holds nothing.
    if (!file) return;
    objc::Owned path = objc::toNSString(file->NativePath());
    NSObject::Constructor(InitializeWith(Allocate("NSMutableArray"), "initWithContentsOfFile:", path.get()), true);
}

// A shallow copy: the new array shares its elements with the other one, but adding or removing in
// either does not affect the other.
NSMutableArray::NSMutableArray(const framework::Ref<NSArray>& other) {
    NSObject::Constructor(InitializeWith(Allocate("NSMutableArray"), "initWithArray:", nativeOf(other)), true);
}

// With copyItems set, each element is sent copyWithZone:, so elements must support copying, and a
// mutable string, for one, arrives as an immutable copy. The copy goes one level deep.
NSMutableArray::NSMutableArray(const framework::Ref<NSArray>& other, bool copyItems) {
    NSObject::Constructor(InitializeWith(Allocate("NSMutableArray"), "initWithArray:copyItems:", nativeOf(other),
                                         objc::BOOL{copyItems}),
                          true);
}

NSMutableArray::NSMutableArray(const std::vector<framework::Ref<NSObject>>& objects) {
    // The buffer holds bare pointers; the objects argument keeps them valid until the native array
    // has retained each one.
    std::vector<objc::Id> buffer = ObjectsBuffer(objects);
    // An empty list still makes a native array, so that the wrapper can be appended to.
    NSObject::Constructor(InitializeWith(Allocate("NSMutableArray"), "initWithObjects:count:",
                                         static_cast<const objc::Id*>(buffer.data()),
                                         static_cast<objc::NSUInteger>(buffer.size())),
                          true);
}

// The temporary vector from stringObjects lives until the delegated constructor has finished, long
// enough for the native array to retain the strings.
NSMutableArray::NSMutableArray(const std::vector<framework::String>& strings) : NSMutableArray(stringObjects(strings)) {}

framework::Ref<NSMutableArray> NSMutableArray::Create() { return wrap(objc::send<objc::Id>(ClassRef(), "array")); }

framework::Ref<NSMutableArray> NSMutableArray::CreateWithArray(const framework::Ref<NSArray>& other) {
    return wrap(objc::send<objc::Id>(ClassRef(), "arrayWithArray:", nativeOf(other)));
}

framework::Ref<NSMutableArray> NSMutableArray::CreateWithCapacity(uint32_t capacity) {
    return wrap(objc::send<objc::Id>(ClassRef(), "arrayWithCapacity:", static_cast<objc::NSUInteger>(capacity)));
}

framework::Ref<NSMutableArray> NSMutableArray::CreateWithURL(const framework::Ref<NSURL>& url) {
    objc::Id native = nativeOf(url);
    // Returns before the send, so an absent URL and one whose content is no array both give nil.
    if (!native) return nullptr;
    return wrap(objc::send<objc::Id>(ClassRef(), "arrayWithContentsOfURL:", native));
}

framework::Ref<NSMutableArray> NSMutableArray::CreateWithFile(const framework::Ref<framework::FolderItem>& file) {
    if (!file) return nullptr;
    objc::Owned path = objc::toNSString(file->NativePath());
    return wrap(objc::send<objc::Id>(ClassRef(), "arrayWithContentsOfFile:", path.get()));
}

framework::Ref<NSMutableArray> NSMutableArray::CreateWithObject(const framework::Ref<NSObject>& object) {
    objc::Id native = nativeOf(object);
    if (!native) return nullptr;
    return wrap(objc::send<objc::Id>(ClassRef(), "arrayWithObject:", native));
}

framework::Ref<NSMutableArray> NSMutableArray::CreateWithObjects(const std::vector<framework::Ref<NSObject>>& objects) {
    // Differs from the constructor, which makes an empty array from an empty list: here the caller
    // gets nil and nothing to append to.
    if (objects.empty()) return nullptr;
    std::vector<objc::Id> buffer = ObjectsBuffer(objects);
    return wrap(objc::send<objc::Id>(ClassRef(), "arrayWithObjects:count:", static_cast<const objc::Id*>(buffer.data()),
                                     static_cast<objc::NSUInteger>(buffer.size())));
}

// Adds the elements of the array one by one. Appending [3, 4] to [1, 2] gives four elements here,
// but three when the array is passed as an NSObject reference, because the overload below adds it
// as a single element.
void NSMutableArray::Append(const framework::Ref<NSArray>& objects) {
    objc::send(Operator_Convert(), "addObjectsFromArray:", nativeOf(objects));
}

// The object must be present, since Foundation raises an exception when asked to add nil.
void NSMutableArray::Append(const framework::Ref<NSObject>& object) {
    objc::send(Operator_Convert(), "addObject:", nativeOf(object));
}

// Both arguments must have the same count. The indexes are positions in the finished array, filled
// in ascending order: [B, C] put into [A, D] at {1, 2} gives [A, B, C, D].
void NSMutableArray::Insert(const framework::Ref<NSArray>& objects, const framework::Ref<NSIndexSet>& indexes) {
    objc::send(Operator_Convert(), "insertObjects:atIndexes:", nativeOf(objects), nativeOf(indexes));
}

// An index equal to the count appends; a larger one raises.
void NSMutableArray::Insert(const framework::Ref<NSObject>& object, uint32_t index) {
    objc::send(Operator_Convert(), "insertObject:atIndex:", nativeOf(object), static_cast<objc::NSUInteger>(index));
}

void NSMutableArray::Remove(NSRange range) { objc::send(Operator_Convert(), "removeObjectsInRange:", range); }

// Removes every element equal to one in the given array, not just the first match of each.
void NSMutableArray::Remove(const framework::Ref<NSArray>& objects) {
    objc::send(Operator_Convert(), "removeObjectsInArray:", nativeOf(objects));
}

// The indexes refer to positions before the call, so they need no adjusting for elements removed
// along the way.
void NSMutableArray::Remove(const framework::Ref<NSIndexSet>& indexes) {
    objc::send(Operator_Convert(), "removeObjectsAtIndexes:", nativeOf(indexes));
}

// Matches by isEqual: and removes all matches; use RemoveIdentical to match by address and spare
// equal but distinct objects.
void NSMutableArray::Remove(const framework::Ref<NSObject>& object) {
    objc::send(Operator_Convert(), "removeObject:", nativeOf(object));
}

void NSMutableArray::Remove(const framework::Ref<NSObject>& object, NSRange range) {
    objc::send(Operator_Convert(), "removeObject:inRange:", nativeOf(object), range);
}

// Later elements move down by one, so a loop that removes several by index should run from the
// highest to the lowest.
void NSMutableArray::Remove(uint32_t index) {
    objc::send(Operator_Convert(), "removeObjectAtIndex:", static_cast<objc::NSUInteger>(index));
}

void NSMutableArray::RemoveAll() { objc::send(Operator_Convert(), "removeAllObjects"); }

void NSMutableArray::RemoveIdentical(const framework::Ref<NSObject>& object) {
    objc::send(Operator_Convert(), "removeObjectIdenticalTo:", nativeOf(object));
}

void NSMutableArray::RemoveIdentical(const framework::Ref<NSObject>& object, NSRange range) {
    objc::send(Operator_Convert(), "removeObjectIdenticalTo:inRange:", nativeOf(object), range);
}

void NSMutableArray::RemoveLast() { objc::send(Operator_Convert(), "removeLastObject"); }

// The range and the new objects may differ in length, and the array grows or shrinks to fit:
// putting [X] over the two elements at 1 in [A, B, C, D] gives [A, X, D].
void NSMutableArray::Replace(NSRange range, const framework::Ref<NSArray>& objects) {
    objc::send(Operator_Convert(), "replaceObjectsInRange:withObjectsFromArray:", range, nativeOf(objects));
}

// The first range selects what is replaced in this array, the second which part of objects is
// used; the two lengths need not match.
void NSMutableArray::Replace(NSRange range, const framework::Ref<NSArray>& objects, NSRange objectsRange) {
    objc::send(Operator_Convert(), "replaceObjectsInRange:withObjectsFromArray:range:", range, nativeOf(objects),
               objectsRange);
}

// Replaces the whole content while the native array stays the same object, so others holding it
// see the change.
void NSMutableArray::Replace(const framework::Ref<NSArray>& objects) {
    objc::send(Operator_Convert(), "setArray:", nativeOf(objects));
}

// Objects are matched to indexes in ascending order and the counts must agree, so the array keeps
// its length.
void NSMutableArray::Replace(const framework::Ref<NSIndexSet>& indexes, const framework::Ref<NSArray>& objects) {
    objc::send(Operator_Convert(), "replaceObjectsAtIndexes:withObjects:", nativeOf(indexes), nativeOf(objects));
}

// The index must already exist; unlike Insert, an index equal to the count raises.
void NSMutableArray::Replace(uint32_t index, const framework::Ref<NSObject>& object) {
    objc::send(Operator_Convert(), "replaceObjectAtIndex:withObject:", static_cast<objc::NSUInteger>(index),
               nativeOf(object));
}

}  // namespace Cocoa
