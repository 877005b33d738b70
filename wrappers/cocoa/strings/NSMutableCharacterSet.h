/*
 * Declares the editable counterpart of the immutable character set wrapper. Queries are inherited,
 * while the creators are declared again so that they answer the mutable type, and the editing
 * methods change the native object behind the wrapper. The edits come in pairs that differ in how
 * they take text or treat a nil set.
 */
#pragma once
#include "wrappers/cocoa/strings/NSCharacterSet.h"

namespace Cocoa {

// A forward declaration is enough, as the type appears here only inside a reference parameter.
class NSString;

// A native character set edited in place; every wrapper of the same set sees the change. Its
// creators and standard sets answer mutable sets.
class NSMutableCharacterSet : public NSCharacterSet {
public:
    using NSCharacterSet::NSCharacterSet;

    using NSCharacterSet::Constructor;
    // Declaring this overload would hide the inherited ones, which is why the using declaration
    // stands before it.
    virtual void Constructor();  // a new empty set

    // These static methods hide the base's and are not virtual: the class named in the call
    // decides whether the set is mutable.
    static framework::Ref<NSMutableCharacterSet> AlphanumericCharacterSet();
    static framework::Ref<NSMutableCharacterSet> CapitalizedLetterCharacterSet();
    static framework::Ref<NSMutableCharacterSet> ControlCharacterSet();
    static framework::Ref<NSMutableCharacterSet> DecimalDigitCharacterSet();
    static framework::Ref<NSMutableCharacterSet> DecomposableCharacterSet();
    static framework::Ref<NSMutableCharacterSet> IllegalCharacterSet();
    static framework::Ref<NSMutableCharacterSet> LetterCharacterSet();
    static framework::Ref<NSMutableCharacterSet> LowercaseLetterCharacterSet();
    static framework::Ref<NSMutableCharacterSet> NewlineCharacterSet();
    static framework::Ref<NSMutableCharacterSet> NonBaseCharacterSet();
    static framework::Ref<NSMutableCharacterSet> PunctuationCharacterSet();
    static framework::Ref<NSMutableCharacterSet> SymbolCharacterSet();
    static framework::Ref<NSMutableCharacterSet> UppercaseLetterCharacterSet();
    static framework::Ref<NSMutableCharacterSet> WhitespaceAndNewlineCharacterSet();
    static framework::Ref<NSMutableCharacterSet> WhitespaceCharacterSet();

    // Accepts the same two bitmap layouts as the base's creator.
    static framework::Ref<NSMutableCharacterSet> CharacterSetWithBitmapRepresentation(
        const framework::Ref<NSData>& bitmap);
    static framework::Ref<NSMutableCharacterSet> CharacterSetWithCharactersInString(const framework::String& characters);
    // Nil for a nil or unreadable file.
    static framework::Ref<NSMutableCharacterSet> CharacterSetWithContentsOfFile(
        const framework::Ref<framework::FolderItem>& file);
    static framework::Ref<NSMutableCharacterSet> CharacterSetWithRange(NSRange range);

    // Ranges count code points, with a start and a length.
    virtual void AddCharacters(NSRange range);
    virtual void AddCharacters(const framework::String& characters);
    virtual void AddCharactersInString(const framework::String& characters);
    virtual void RemoveCharacters(NSRange range);
    virtual void RemoveCharacters(const framework::String& characters);
    // Nothing is sent for a nil string.
    virtual void RemoveCharactersInString(const framework::Ref<NSString>& characters);
    // Raise NilObjectException for a nil set, before anything is sent.
    virtual void FormIntersectionWithCharacterSet(const framework::Ref<NSCharacterSet>& other);
    virtual void FormUnionWithCharacterSet(const framework::Ref<NSCharacterSet>& other);
    // Hand a nil set on to the platform.
    virtual void Intersect(const framework::Ref<NSCharacterSet>& other);
    virtual void Union(const framework::Ref<NSCharacterSet>& other);
    // Every member becomes a non-member and the reverse, in place.
    virtual void Invert();

    framework::String ClassName() const override { return "Cocoa.NSMutableCharacterSet"; }

private:
    // The base's own ClassRef and Standard are private and tied to the immutable class, so this
    // class needs its own pair.
    static objc::ClassRef ClassRef();
    static framework::Ref<NSMutableCharacterSet> Standard(const char* selector);
};

}  // namespace Cocoa
