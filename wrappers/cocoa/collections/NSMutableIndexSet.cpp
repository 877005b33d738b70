/*
 * Creates native mutable index sets and forwards additions, removals and shifts to them.
 * Constructors own the object they allocate, while the static creators wrap an autoreleased one
 * and add a reference. Signed 32-bit indexes pass through one helper that widens them without
 * extending the sign, so every overload agrees on which native index a bit pattern means.
 */
#include "wrappers/cocoa/collections/NSMutableIndexSet.h"

#include "platform/objc/Send.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSMutableIndexSet>("NSMutableIndexSet");

// The false flag makes the wrapper add its own reference to the autoreleased set; a nil set gives
// a nil reference.
framework::Ref<NSMutableIndexSet> wrap(objc::Id set) {
    return set ? framework::New<NSMutableIndexSet>(set, false) : nullptr;
}

// The step through uint32_t prevents sign extension: where NSUInteger has 64 bits, -1 becomes
// 4294967295. A direct cast would give 18446744073709551615, which is beyond the largest index a
// native set accepts.
objc::NSUInteger nativeIndex(int32_t index) { return static_cast<objc::NSUInteger>(static_cast<uint32_t>(index)); }
}  // namespace

objc::ClassRef NSMutableIndexSet::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSMutableIndexSet");
    return cls;
}

// Gives a default-constructed wrapper, which holds nothing, its empty native set. The true flag
// hands over the reference from the allocation.
void NSMutableIndexSet::Constructor() {
    NSObject::Constructor(Initialize(Allocate("NSMutableIndexSet")), true);
}

NSMutableIndexSet::NSMutableIndexSet(NSRange range) {
    NSObject::Constructor(InitializeWith(Allocate("NSMutableIndexSet"), "initWithIndexesInRange:", range), true);
}

NSMutableIndexSet::NSMutableIndexSet(const framework::Ref<NSIndexSet>& other) {
    // Allocated once up front; exactly one of the two initializers below consumes it, whichever
    // way the test goes.
    objc::Id allocated = Allocate("NSMutableIndexSet");
    NSObject::Constructor(other && other->id() ? InitializeWith(allocated, "initWithIndexSet:", other->id())
                                               : Initialize(allocated),
                          true);
}

NSMutableIndexSet::NSMutableIndexSet(int32_t index) {
    NSObject::Constructor(InitializeWith(Allocate("NSMutableIndexSet"), "initWithIndex:", nativeIndex(index)), true);
}

framework::Ref<NSMutableIndexSet> NSMutableIndexSet::Create() {
    return wrap(objc::send<objc::Id>(ClassRef(), "indexSet"));
}

// Takes an unsigned index, so plain widening already gives the same native index as nativeIndex
// does for the same 32 bits.
framework::Ref<NSMutableIndexSet> NSMutableIndexSet::CreateWithIndex(uint32_t index) {
    return wrap(objc::send<objc::Id>(ClassRef(), "indexSetWithIndex:", static_cast<objc::NSUInteger>(index)));
}

framework::Ref<NSMutableIndexSet> NSMutableIndexSet::CreateWithRange(NSRange range) {
    return wrap(objc::send<objc::Id>(ClassRef(), "indexSetWithIndexesInRange:", range));
}

void NSMutableIndexSet::Add(NSRange range) { objc::send(Operator_Convert(), "addIndexesInRange:", range); }

void NSMutableIndexSet::Add(int32_t index) { objc::send(Operator_Convert(), "addIndex:", nativeIndex(index)); }

void NSMutableIndexSet::Add(const framework::Ref<NSIndexSet>& other) {
    if (other && other->id()) objc::send(Operator_Convert(), "addIndexes:", other->id());
}

void NSMutableIndexSet::Remove(NSRange range) { objc::send(Operator_Convert(), "removeIndexesInRange:", range); }

void NSMutableIndexSet::Remove(int32_t index) { objc::send(Operator_Convert(), "removeIndex:", nativeIndex(index)); }

void NSMutableIndexSet::Remove(const framework::Ref<NSIndexSet>& other) {
    if (other && other->id()) objc::send(Operator_Convert(), "removeIndexes:", other->id());
}

void NSMutableIndexSet::RemoveAll() { objc::send(Operator_Convert(), "removeAllIndexes"); }

// The start is widened as unsigned but the distance as signed, so that a negative distance stays
// negative. From {2, 5, 6} with start 5, a distance of 2 gives {2, 7, 8} and -2 gives {2, 3, 4}.
void NSMutableIndexSet::Shift(uint32_t start, int32_t distance) {
    objc::send(Operator_Convert(), "shiftIndexesStartingAtIndex:by:", static_cast<objc::NSUInteger>(start),
               static_cast<objc::NSInteger>(distance));
}

}  // namespace Cocoa
