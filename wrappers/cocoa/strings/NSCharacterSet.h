#pragma once
#include <cstdint>

#include "platform/framework/FolderItem.h"
#include "wrappers/core/NSObject.h"
#include "wrappers/core/NSRange.h"

namespace Cocoa {

class NSData;
class NSMutableCharacterSet;

// An immutable native character set. Its contents stay native; every question goes to the set.
class NSCharacterSet : public NSObject {
public:
    using NSObject::NSObject;

    // Foundation's standard sets; each call answers a new wrapper.
    static framework::Ref<NSCharacterSet> AlphanumericCharacterSet();
    static framework::Ref<NSCharacterSet> CapitalizedLetterCharacterSet();
    static framework::Ref<NSCharacterSet> ControlCharacterSet();
    static framework::Ref<NSCharacterSet> DecimalDigitCharacterSet();
    static framework::Ref<NSCharacterSet> DecomposableCharacterSet();
    static framework::Ref<NSCharacterSet> IllegalCharacterSet();
    static framework::Ref<NSCharacterSet> LetterCharacterSet();
    static framework::Ref<NSCharacterSet> LowercaseLetterCharacterSet();
    static framework::Ref<NSCharacterSet> NewlineCharacterSet();
    static framework::Ref<NSCharacterSet> NonBaseCharacterSet();
    static framework::Ref<NSCharacterSet> PunctuationCharacterSet();
    static framework::Ref<NSCharacterSet> SymbolCharacterSet();
    static framework::Ref<NSCharacterSet> UppercaseLetterCharacterSet();
    static framework::Ref<NSCharacterSet> WhitespaceAndNewlineCharacterSet();
    static framework::Ref<NSCharacterSet> WhitespaceCharacterSet();

    // A nil or empty data wrapper is handed to the platform as nil; takes the layout BitmapRepresentation answers.
    static framework::Ref<NSCharacterSet> CharacterSetWithBitmapRepresentation(const framework::Ref<NSData>& bitmap);
    static framework::Ref<NSCharacterSet> CharacterSetWithRange(NSRange range);
    // The set of a bitmap-representation file; nil for a nil file or one the platform cannot read.
    static framework::Ref<NSCharacterSet> CreateFromFile(const framework::Ref<framework::FolderItem>& file);
    // Never nil: a wrapper of nothing when the platform answers nil.
    static framework::Ref<NSCharacterSet> CreateFromString(const framework::String& characters);

    // The set's members of the basic plane, in code-point order, as UTF-16 text (one unit each);
    // raises NilObjectException when the set has no bitmap representation.
    virtual framework::String AllowedCharacters() const;
    // One bit per code point, least significant first: the basic plane's 8,192 bytes, then each further
    // plane with members as its number in one byte and its 8,192 bytes.
    virtual framework::Ref<NSData> BitmapRepresentation() const;
    // Tests the first UTF-16 code unit of the text; false for an empty text.
    virtual bool CharacterIsMember(const framework::String& character) const;
    virtual bool HasMemberInPlane(uint8_t plane) const;
    virtual framework::Ref<NSCharacterSet> InvertedSet() const;
    virtual bool IsSupersetOfSet(const framework::Ref<NSCharacterSet>& other) const;
    virtual bool LongCharacterIsMember(uint32_t codePoint) const;
    // A separate mutable copy, owned by the new wrapper.
    virtual framework::Ref<NSMutableCharacterSet> MakeMutableCopy();

    framework::String ClassName() const override { return "Cocoa.NSCharacterSet"; }

protected:
    // The class's set of a bitmap file, unowned; nil for a nil file or one that cannot be read.
    static objc::Id SetOfFile(objc::ClassRef cls, const framework::Ref<framework::FolderItem>& file);
    // The class's set of a bitmap in either layout, unowned; nil data is sent as nil.
    static objc::Id SetOfBitmap(objc::ClassRef cls, const framework::Ref<NSData>& bitmap);

private:
    static objc::ClassRef ClassRef();
    static framework::Ref<NSCharacterSet> Standard(const char* selector);
};

}  // namespace Cocoa
