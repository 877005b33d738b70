/*
 * Wraps Foundation's boxed C values, converting between framework memory blocks or geometry
 * structs and native objects. Where a memory block is involved, the type encoding gives the number
 * of bytes needed, and BytesFor compares that with the block before its pointer goes to the
 * platform. The typed creators pass their struct by value and wrap the answer, and the matching
 * getters read it back.
 */
#include "wrappers/cocoa/collections/NSValue.h"

#include <string>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/objc/Send.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

// Declared by hand with C linkage, so the parameter types here have to match Foundation's own
// function.
extern "C" const char* NSGetSizeAndAlignment(const char* typePtr, objc::NSUInteger* sizep, objc::NSUInteger* alignp);

namespace Cocoa {

namespace {
// Initializing this constant runs the registration when the program loads, which ties the native
// class name to this wrapper type.
const bool registered = RegisterWrapper<NSValue>("NSValue");

// Foundation raises for an encoding it cannot read, so the size query goes through the send path's frame.
objc::NSUInteger sizeOf(const std::string& type) {
    objc::NSUInteger size = 0;
    objc::NSUInteger alignment = 0;
    NSGetSizeAndAlignment(type.c_str(), &size, &alignment);
    return size;
}
}  // namespace

objc::ClassRef NSValue::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSValue");
    return cls;
}

// The native creators answer objects the caller does not own, so false makes the wrapper add a
// reference; a nil answer stays nil.
framework::Ref<NSValue> NSValue::Wrap(objc::Id value) {
    return value ? framework::New<NSValue>(value, false) : nullptr;
}

std::size_t NSValue::SizeOfType(const framework::String& type) {
    std::string encoding = type.ToUTF8();
    // An empty encoding is turned away here, before Foundation is asked to parse it.
    if (encoding.empty()) throw framework::TypeMismatchException("An empty type encoding describes no value");
    return sizeOf(encoding);
}

const void* NSValue::BytesFor(const framework::MemoryBlock& block, const framework::String& type) {
    // A larger block passes and its extra bytes are ignored. The encoding "d", a double, needs 8
    // bytes: a block of 4 throws, while blocks of 8 and 16 are accepted.
    if (block.Size() < SizeOfType(type))
        throw framework::OutOfBoundsException("The memory block is smaller than a value of type " + type);
    return block.Data();
}

// A bare pointer carries no length, so the size comparison made for memory blocks has no
// counterpart here.
void NSValue::Constructor(const void* bytes, const framework::String& type) {
    std::string encoding = type.ToUTF8();
    // Answers an autoreleased value: the wrapper adds its own reference.
    NSObject::Constructor(objc::send<objc::Id>(NSClassFromString("NSValue"), "valueWithBytes:objCType:", bytes,
                                               encoding.c_str()),
                          false);
}

framework::Ref<NSValue> NSValue::CreateWithBytes(const framework::Ref<framework::MemoryBlock>& block,
                                                 const framework::String& type) {
    if (!block) return nullptr;
    // The local string owns the characters that c_str points to, so it must outlive the send
    // below.
    std::string encoding = type.ToUTF8();
    const void* bytes = BytesFor(*block, type);
    return framework::New<NSValue>(objc::send<objc::Id>(ClassRef(), "valueWithBytes:objCType:", bytes, encoding.c_str()),
                                   false);
}

framework::Ref<NSValue> NSValue::CreateWithPoint(NSPoint point) {
    return Wrap(objc::send<objc::Id>(ClassRef(), "valueWithPoint:", point));
}

framework::Ref<NSValue> NSValue::CreateWithRange(NSRange range) {
    return Wrap(objc::send<objc::Id>(ClassRef(), "valueWithRange:", range));
}

framework::Ref<NSValue> NSValue::CreateWithRect(NSRect rect) {
    return Wrap(objc::send<objc::Id>(ClassRef(), "valueWithRect:", rect));
}

framework::Ref<NSValue> NSValue::CreateWithSize(NSSize size) {
    return Wrap(objc::send<objc::Id>(ClassRef(), "valueWithSize:", size));
}

// A nil buffer throws even when this wrapper holds nothing. With a buffer but no native value, the
// call returns and leaves the buffer untouched.
void NSValue::CopyInto(const framework::Ref<framework::MemoryBlock>& buffer) const {
    if (!buffer) throw framework::NilObjectException("Argument 'buffer' cannot be nil.");
    objc::Id value = Operator_Convert();
    if (!value) return;
    // The size is checked against the value's own encoding before the send, because getValue: is
    // given no length and writes as many bytes as the type has. That const_cast is needed since
    // BytesFor also serves callers that only read.
    void* bytes = const_cast<void*>(BytesFor(*buffer, objCType()));
    objc::send(value, "getValue:", bytes);
}

bool NSValue::Equals(const NSValue* other) const {
    // Two absent values are equal; a nil argument against a wrapper that does hold a value throws
    // instead of answering false.
    if (!other && !id()) return true;
    if (!other) throw framework::NilObjectException("NSValue.Equals: other cannot be nil.");
    return (objc::send<objc::BOOL>(Operator_Convert(), "isEqualToValue:", other->Operator_Convert()) & 1) != 0;
}

// The template argument tells send what the native method returns, so in this getter and those
// below it must match the native signature.
NSPoint NSValue::NSPointValue() const { return objc::send<NSPoint>(Operator_Convert(), "pointValue"); }

NSRange NSValue::NSRangeValue() const { return objc::send<NSRange>(Operator_Convert(), "rangeValue"); }

NSRect NSValue::NSRectValue() const { return objc::send<NSRect>(Operator_Convert(), "rectValue"); }

NSSize NSValue::NSSizeValue() const { return objc::send<NSSize>(Operator_Convert(), "sizeValue"); }

// Gives back the stored address only; nothing here owns or extends the life of what it points to.
void* NSValue::PtrValue() const { return objc::send<void*>(Operator_Convert(), "pointerValue"); }

framework::String NSValue::objCType() const {
    const char* type = objc::send<const char*>(Operator_Convert(), "objCType");
    // A null C string becomes an empty String, which SizeOfType would reject; CopyInto therefore
    // returns for a missing value before it asks for the type.
    return type ? framework::String(type) : framework::String();
}

}  // namespace Cocoa
