/*
 * Wraps Foundation's immutable index set and narrows its NSUInteger answers to the framework's
 * Int32. Constructors take over the reference an init method gives them, while the Create
 * functions retain an autoreleased set through wrap. Queries are sent straight to the native set,
 * with checks in front where another set is passed in. Operator_ConvertInt32Array copies the
 * indexes out, and VariantValue builds on it.
 */
#include "wrappers/cocoa/collections/NSIndexSet.h"

#include "platform/framework/Scheduler.h"
#include "platform/objc/Send.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSIndexSet>("NSIndexSet");

framework::Ref<NSIndexSet> wrap(objc::Id set) { return set ? framework::New<NSIndexSet>(set, false) : nullptr; }

// FromNativeLocation has to run before the cast: it turns the platform's not-found value into
// 2147483647, where a bare cast of NSNotFound would give -1 on a 64-bit platform.
int32_t narrowIndex(objc::NSUInteger index) { return static_cast<int32_t>(FromNativeLocation(index)); }
}  // namespace

objc::ClassRef NSIndexSet::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSIndexSet");
    return cls;
}

void NSIndexSet::Constructor() { NSObject::Constructor(Initialize(Allocate("NSIndexSet")), true); }

NSIndexSet::NSIndexSet(NSRange range) {
    NSObject::Constructor(InitializeWith(Allocate("NSIndexSet"), "initWithIndexesInRange:", range), true);
}

NSIndexSet::NSIndexSet(const framework::Ref<NSIndexSet>& other) {
    objc::Id allocated = Allocate("NSIndexSet");
    // Each branch passes the allocated object to exactly one init method, which consumes it. An
    // other that is nil or holds nothing takes the plain init and so gives an empty set.
    NSObject::Constructor(other && other->id() ? InitializeWith(allocated, "initWithIndexSet:", other->id())
                                               : Initialize(allocated),
                          true);
}

NSIndexSet::NSIndexSet(uint32_t index) {
    NSObject::Constructor(
        InitializeWith(Allocate("NSIndexSet"), "initWithIndex:", static_cast<objc::NSUInteger>(index)), true);
}

framework::Ref<NSIndexSet> NSIndexSet::Create() { return wrap(objc::send<objc::Id>(ClassRef(), "indexSet")); }

framework::Ref<NSIndexSet> NSIndexSet::CreateWithIndex(uint32_t index) {
    return wrap(objc::send<objc::Id>(ClassRef(), "indexSetWithIndex:", static_cast<objc::NSUInteger>(index)));
}

framework::Ref<NSIndexSet> NSIndexSet::CreateWithRange(NSRange range) {
    return wrap(objc::send<objc::Id>(ClassRef(), "indexSetWithIndexesInRange:", range));
}

// True only if every index of the range is in the set, whereas intersects needs just one. For the
// set {2, 3} and a range at 3 of length 2, this gives false and intersects gives true.
bool NSIndexSet::Contains(NSRange range) const {
    return (objc::send<objc::BOOL>(Operator_Convert(), "containsIndexesInRange:", range) & 1) != 0;
}

bool NSIndexSet::Contains(const framework::Ref<NSIndexSet>& other) const {
    if (!other || !other->id()) return false;
    return (objc::send<objc::BOOL>(Operator_Convert(), "containsIndexes:", other->id()) & 1) != 0;
}

bool NSIndexSet::Contains(uint32_t index) const {
    return (objc::send<objc::BOOL>(Operator_Convert(), "containsIndex:", static_cast<objc::NSUInteger>(index)) & 1) != 0;
}

int32_t NSIndexSet::Count(NSRange range) const {
    return static_cast<int32_t>(objc::send<objc::NSUInteger>(Operator_Convert(), "countOfIndexesInRange:", range));
}

int32_t NSIndexSet::Count() const {
    return static_cast<int32_t>(objc::send<objc::NSUInteger>(Operator_Convert(), "count"));
}

// A wrapper that holds nothing answers 0, which is also a valid index; a native set that is empty
// answers 2147483647. LastIndex follows the same rule.
int32_t NSIndexSet::FirstIndex() const {
    return id() ? narrowIndex(objc::send<objc::NSUInteger>(id(), "firstIndex")) : 0;
}

int32_t NSIndexSet::LastIndex() const {
    return id() ? narrowIndex(objc::send<objc::NSUInteger>(id(), "lastIndex")) : 0;
}

bool NSIndexSet::intersects(NSRange range) const {
    return (objc::send<objc::BOOL>(Operator_Convert(), "intersectsIndexesInRange:", range) & 1) != 0;
}

// Tells equal from unequal only. The 1 carries no order, so the result cannot be used for sorting.
int32_t NSIndexSet::Operator_Compare(const framework::Ref<NSIndexSet>& other) const {
    if (!other || !other->id()) return 1;
    return (objc::send<objc::BOOL>(Operator_Convert(), "isEqualToIndexSet:", other->id()) & 1) != 0 ? 0 : 1;
}

std::vector<int32_t> NSIndexSet::Operator_ConvertInt32Array() const {
    objc::Id set = Operator_Convert();
    if (!set) return {};
    // Native indexes are NSUInteger wide; the buffer is sized from the count just read. An empty set is
    // asked nothing more: the platform rejects the null address of an empty buffer.
    std::vector<objc::NSUInteger> buffer(objc::send<objc::NSUInteger>(set, "count"));
    if (buffer.empty()) return {};
    // A null range pointer asks for the whole set. The answer is the number of indexes written,
    // and only that many buffer slots are read below.
    objc::NSUInteger copied = objc::send<objc::NSUInteger>(set, "getIndexes:maxCount:inIndexRange:", buffer.data(),
                                                           static_cast<objc::NSUInteger>(buffer.size()),
                                                           static_cast<NSRange*>(nullptr));
    std::vector<int32_t> indexes;
    indexes.reserve(copied);
    for (objc::NSUInteger i = 0; i < copied && i < buffer.size(); ++i) {
        indexes.push_back(static_cast<int32_t>(buffer[i]));
        framework::YieldToScheduler();
    }
    return indexes;
}

framework::Variant NSIndexSet::VariantValue() const {
    std::vector<framework::Variant> items;
    // Starts from the ascending copy, so the framework array keeps that order; an empty set gives
    // an empty array.
    for (int32_t index : Operator_ConvertInt32Array()) items.emplace_back(index);
    return framework::Variant::FromArray(std::move(items), framework::Variant::TypeInt32);
}

}  // namespace Cocoa
