/*
 * Builds native mutable strings and edits them in place. Constructors allocate and initialise an
 * object the wrapper owns, while the Create functions wrap unowned answers from the class. Plain
 * text is converted to a temporary native string first, and new strings made from it are filled by
 * holding.
 */
#include "wrappers/cocoa/strings/NSMutableString.h"

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Send.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {

const bool registered = RegisterWrapper<NSMutableString>("NSMutableString");

using objc::Id;
using objc::NSUInteger;

framework::Ref<NSMutableString> wrap(Id answer) {
    return answer ? framework::New<NSMutableString>(answer, false) : nullptr;
}

// The result is not yet usable: each constructor passes it through an initialiser before wrapping
// it.
Id allocate() { return NSObject::Allocate(framework::String("NSMutableString")); }

// An empty mutable string given the text: Foundation's mutable initialisers from characters or a string take a
// leading U+FEFF or U+FFFE for a byte-order mark, setting the text keeps every unit.
Id holding(Id empty, const objc::Owned& text) {
    objc::send(empty, "setString:", text.get());
    return empty;
}

}  // namespace

objc::ClassRef NSMutableString::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSMutableString");
    return cls;
}

void NSMutableString::Constructor() { NSObject::Constructor(Initialize(allocate()), true); }

void NSMutableString::Constructor(const framework::Ref<NSString>& other) {
    NSObject::Constructor(InitializeWith(allocate(), "initWithString:", NativeOf(other.get())), true);
}

void NSMutableString::Constructor(const framework::String& text) {
    objc::Owned native = objc::toNSString(text);
    NSObject::Constructor(holding(Initialize(allocate()), native), true);
}

// The length counts bytes, not characters, so zero bytes inside the text are kept: two UTF-8 bytes
// forming one accented letter are sent with length 2.
void NSMutableString::Constructor(const framework::String& bytes, NSStringEncoding encoding) {
    const std::string& raw = bytes.Bytes();
    NSObject::Constructor(InitializeWith(allocate(), "initWithBytes:length:encoding:", static_cast<const void*>(raw.data()),
                                         static_cast<NSUInteger>(raw.size()), encoding),
                          true);
}

// The capacity is only a sizing hint; the string starts empty and may grow past it.
void NSMutableString::Constructor(uint32_t capacity) {
    NSObject::Constructor(InitializeWith(allocate(), "initWithCapacity:", NSUInteger{capacity}), true);
}

framework::Ref<NSMutableString> NSMutableString::Create() { return wrap(objc::send<Id>(ClassRef(), "string")); }

framework::Ref<NSMutableString> NSMutableString::CreateWithCapacity(uint32_t capacity) {
    return wrap(objc::send<Id>(ClassRef(), "stringWithCapacity:", NSUInteger{capacity}));
}

framework::Ref<NSMutableString> NSMutableString::CreateWithString(const framework::Ref<NSString>& other) {
    return wrap(objc::send<Id>(ClassRef(), "stringWithString:", NativeOf(other.get())));
}

// Starts from an empty string and sets its text, for the reason given at holding.
framework::Ref<NSMutableString> NSMutableString::CreateWithString(const framework::String& text) {
    objc::Owned native = objc::toNSString(text);
    return wrap(holding(objc::send<Id>(ClassRef(), "string"), native));
}

// When NativeOf answers nil, no message is sent and the text stays as it is.
void NSMutableString::Append(const framework::Ref<NSString>& text) {
    if (Id native = NativeOf(text.get())) objc::send(id(), "appendString:", native);
}

void NSMutableString::Append(const framework::String& text) {
    objc::Owned native = objc::toNSString(text);
    objc::send(id(), "appendString:", native.get());
}

// The index counts UTF-16 units: X inserted at 1 into ab gives aXb.
void NSMutableString::Insert(const framework::String& text, uint32_t index) {
    objc::Owned native = objc::toNSString(text);
    objc::send(id(), "insertString:atIndex:", native.get(), NSUInteger{index});
}

// The range is checked before the native string is touched.
void NSMutableString::Delete(NSRange range) {
    CheckRange(range);
    objc::send(id(), "deleteCharactersInRange:", range);
}

// Replacing location 1, length 2 of abcd with X gives aXd; a length of 0 inserts without removing.
void NSMutableString::Replace(NSRange range, const framework::String& text) {
    CheckRange(range);
    objc::Owned native = objc::toNSString(text);
    objc::send(id(), "replaceCharactersInRange:withString:", range, native.get());
}

// Adding changes this string and answers the same object, not a new one. shared_from_this needs
// the wrapper to be held by a shared pointer already.
framework::Ref<NSString> NSMutableString::Operator_Add(const framework::Ref<NSString>& other) {
    Append(other);
    return std::static_pointer_cast<NSString>(shared_from_this());
}

}  // namespace Cocoa
