/*
 * Creates native mutable character sets and edits them in place by sending Foundation messages.
 * The class-side creators send to the native mutable class and pass the answer through wrap, while
 * bitmaps and files first go through the base class, which sorts out their layout. The instance
 * methods send straight to id() and keep no copy of the members here, so a later query sees each
 * edit at once.
 */
#include "wrappers/cocoa/strings/NSMutableCharacterSet.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {

// Evaluated for its side effect: the initialiser registers the wrapper under the native class
// name, and the bool only gives that call a place at namespace scope.
const bool registered = RegisterWrapper<NSMutableCharacterSet>("NSMutableCharacterSet");

using objc::Id;

// A nil answer becomes a nil reference, not a wrapper around nothing. The false marks the object
// as unowned, since class-side creators answer objects the caller has not retained.
framework::Ref<NSMutableCharacterSet> wrap(Id answer) {
    return answer ? framework::New<NSMutableCharacterSet>(answer, false) : nullptr;
}

// Tests the wrapper reference alone. Callers use it as an argument of objc::send, so the exception
// leaves before the message goes out and the receiver stays unchanged.
Id requireSet(const framework::Ref<NSCharacterSet>& set) {
    if (!set) throw framework::NilObjectException("The character set is nil");
    return set->Operator_Convert();
}

}  // namespace

// Looked up on the first call and kept. The creators must send to this class and not to the
// base's, or the answers would not be mutable.
objc::ClassRef NSMutableCharacterSet::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSMutableCharacterSet");
    return cls;
}

// Allocating and initialising yields an object the caller owns, so true is passed here where wrap
// passes false.
void NSMutableCharacterSet::Constructor() {
    NSObject::Constructor(Initialize(Allocate(framework::String("NSMutableCharacterSet"))), true);
}

// The selector must name a class method without arguments that answers an object, because the
// reply is read as an Id.
framework::Ref<NSMutableCharacterSet> NSMutableCharacterSet::Standard(const char* selector) {
    return wrap(objc::send<Id>(ClassRef(), selector));
}

framework::Ref<NSMutableCharacterSet> NSMutableCharacterSet::AlphanumericCharacterSet() {
    return Standard("alphanumericCharacterSet");
}
framework::Ref<NSMutableCharacterSet> NSMutableCharacterSet::CapitalizedLetterCharacterSet() {
    return Standard("capitalizedLetterCharacterSet");
}
framework::Ref<NSMutableCharacterSet> NSMutableCharacterSet::ControlCharacterSet() {
    return Standard("controlCharacterSet");
}
framework::Ref<NSMutableCharacterSet> NSMutableCharacterSet::DecimalDigitCharacterSet() {
    return Standard("decimalDigitCharacterSet");
}
framework::Ref<NSMutableCharacterSet> NSMutableCharacterSet::DecomposableCharacterSet() {
    return Standard("decomposableCharacterSet");
}
framework::Ref<NSMutableCharacterSet> NSMutableCharacterSet::IllegalCharacterSet() {
    return Standard("illegalCharacterSet");
}
framework::Ref<NSMutableCharacterSet> NSMutableCharacterSet::LetterCharacterSet() { return Standard("letterCharacterSet"); }
framework::Ref<NSMutableCharacterSet> NSMutableCharacterSet::LowercaseLetterCharacterSet() {
    return Standard("lowercaseLetterCharacterSet");
}
framework::Ref<NSMutableCharacterSet> NSMutableCharacterSet::NewlineCharacterSet() {
    return Standard("newlineCharacterSet");
}
framework::Ref<NSMutableCharacterSet> NSMutableCharacterSet::NonBaseCharacterSet() {
    return Standard("nonBaseCharacterSet");
}
framework::Ref<NSMutableCharacterSet> NSMutableCharacterSet::PunctuationCharacterSet() {
    return Standard("punctuationCharacterSet");
}
framework::Ref<NSMutableCharacterSet> NSMutableCharacterSet::SymbolCharacterSet() { return Standard("symbolCharacterSet"); }
framework::Ref<NSMutableCharacterSet> NSMutableCharacterSet::UppercaseLetterCharacterSet() {
    return Standard("uppercaseLetterCharacterSet");
}
framework::Ref<NSMutableCharacterSet> NSMutableCharacterSet::WhitespaceAndNewlineCharacterSet() {
    return Standard("whitespaceAndNewlineCharacterSet");
}
framework::Ref<NSMutableCharacterSet> NSMutableCharacterSet::WhitespaceCharacterSet() {
    return Standard("whitespaceCharacterSet");
}

// SetOfBitmap takes the class to send to, so the base's layout conversion serves mutable sets too.
// For example, 16,385 bytes whose byte at offset 8,192 is 2 become a flat bitmap of 24,576 bytes,
// with plane 1 filled with zeros.
framework::Ref<NSMutableCharacterSet> NSMutableCharacterSet::CharacterSetWithBitmapRepresentation(
    const framework::Ref<NSData>& bitmap) {
    return wrap(SetOfBitmap(ClassRef(), bitmap));
}

// SetOfFile answers nil for a nil file or one that cannot be opened for reading, and wrap turns
// that into a nil reference.
framework::Ref<NSMutableCharacterSet> NSMutableCharacterSet::CharacterSetWithContentsOfFile(
    const framework::Ref<framework::FolderItem>& file) {
    return wrap(SetOfFile(ClassRef(), file));
}

// The converted string is held by a local until the method returns, so it outlives the send. A nil
// answer gives a nil reference, unlike the base's CreateFromString.
framework::Ref<NSMutableCharacterSet> NSMutableCharacterSet::CharacterSetWithCharactersInString(
    const framework::String& characters) {
    objc::Owned native = objc::toNSString(characters);
    return wrap(objc::send<Id>(ClassRef(), "characterSetWithCharactersInString:", native.get()));
}

framework::Ref<NSMutableCharacterSet> NSMutableCharacterSet::CharacterSetWithRange(NSRange range) {
    return wrap(objc::send<Id>(ClassRef(), "characterSetWithRange:", range));
}

// The range counts code points: location 65 with length 3 adds A, B and C.
void NSMutableCharacterSet::AddCharacters(NSRange range) { objc::send(id(), "addCharactersInRange:", range); }

void NSMutableCharacterSet::AddCharacters(const framework::String& characters) {
    objc::Owned native = objc::toNSString(characters);
    objc::send(id(), "addCharactersInString:", native.get());
}

// Sends the same message as the text overload of AddCharacters, but does not call it, so
// overriding one leaves the other as it was.
void NSMutableCharacterSet::AddCharactersInString(const framework::String& characters) {
    objc::Owned native = objc::toNSString(characters);
    objc::send(id(), "addCharactersInString:", native.get());
}

void NSMutableCharacterSet::RemoveCharacters(NSRange range) { objc::send(id(), "removeCharactersInRange:", range); }

void NSMutableCharacterSet::RemoveCharacters(const framework::String& characters) {
    objc::Owned native = objc::toNSString(characters);
    objc::send(id(), "removeCharactersInString:", native.get());
}

// Passes the native string itself, with no conversion through framework::String. When NativeOf
// answers nil the set is left untouched.
void NSMutableCharacterSet::RemoveCharactersInString(const framework::Ref<NSString>& characters) {
    if (Id native = NativeOf(characters.get())) objc::send(id(), "removeCharactersInString:", native);
}

// Keeps only the members found in both sets: A, B, C intersected with B, C, D leaves B and C.
void NSMutableCharacterSet::FormIntersectionWithCharacterSet(const framework::Ref<NSCharacterSet>& other) {
    objc::send(id(), "formIntersectionWithCharacterSet:", requireSet(other));
}

void NSMutableCharacterSet::FormUnionWithCharacterSet(const framework::Ref<NSCharacterSet>& other) {
    objc::send(id(), "formUnionWithCharacterSet:", requireSet(other));
}

// Same message as FormIntersectionWithCharacterSet but without requireSet, so this method itself
// raises nothing for a nil set.
void NSMutableCharacterSet::Intersect(const framework::Ref<NSCharacterSet>& other) {
    objc::send(id(), "formIntersectionWithCharacterSet:", NativeOf(other.get()));
}

void NSMutableCharacterSet::Union(const framework::Ref<NSCharacterSet>& other) {
    objc::send(id(), "formUnionWithCharacterSet:", NativeOf(other.get()));
}

// Changes this set itself, whereas the inherited InvertedSet answers another set and leaves this
// one alone.
void NSMutableCharacterSet::Invert() { objc::send(id(), "invert"); }

}  // namespace Cocoa
