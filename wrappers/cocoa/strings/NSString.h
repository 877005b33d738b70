#pragma once
#include <compare>
#include <cstdint>
#include <vector>

#include "wrappers/core/NSGeometry.h"
#include "wrappers/core/NSObject.h"
#include "wrappers/core/NSRange.h"

namespace Cocoa {

class NSCharacterSet;
class NSLocale;

// Foundation's comparison result: -1, 0 or 1, narrowed from NSInteger.
using NSComparisonResult = int32_t;

// A native string, and the library's bridge between framework strings and native ones. Lengths,
// indexes and ranges count UTF-16 code units from 0; a search that finds nothing answers kNotFound.
class NSString : public NSObject {
public:
    // The platform's encoding numbers, unchanged (32 bits wide on this platform too).
    using NSStringEncoding = uint32_t;

    NSString() = default;  // holds nothing; see Constructor
    NSString(objc::Id id, bool hasOwnership) : NSObject(id, hasOwnership) {}
    // The conversion from a framework string; raises UnsupportedFormatException for one without an encoding.
    NSString(const framework::String& text) { NSString::Constructor(text); }  // NOLINT
    NSString(const framework::String& bytes, NSStringEncoding encoding) { NSString::Constructor(bytes, encoding); }
    explicit NSString(const framework::Ref<NSString>& other) { NSString::Constructor(other); }

    using NSObject::Constructor;
    virtual void Constructor();                                   // a new empty string
    virtual void Constructor(const framework::Ref<NSString>& other);
    virtual void Constructor(const framework::String& text);
    // The bytes as they are, read natively in the encoding; bytes not valid there leave the wrapper nil.
    virtual void Constructor(const framework::String& bytes, NSStringEncoding encoding);

    static framework::Ref<NSString> Create();
    static framework::Ref<NSString> CreateWithString(const framework::Ref<NSString>& other);
    static framework::Ref<NSString> CreateWithString(const framework::String& text);

    // Conversions: the text as a framework string (UTF-8), empty for a nil wrapper.
    framework::String StringValue() const;
    operator framework::String() const { return StringValue(); }  // NOLINT
    framework::Variant VariantValue() const override;             // the text, not the wrapper

    // Comparison, equality, hash and concatenation.
    virtual NSComparisonResult Compare(const framework::Ref<NSString>& other) const;
    using NSObject::Operator_Compare;
    int32_t Operator_Compare(const NSString* other) const;
    virtual bool IsEqual(const framework::Ref<NSString>& other) const;
    virtual uint32_t Hash() const;
    // A new string of both texts; the receiver itself when the other is nil.
    virtual framework::Ref<NSString> Operator_Add(const framework::Ref<NSString>& other);

    // Lengths and substrings.
    int32_t Length() const;
    virtual uint32_t Len() const;
    virtual uint32_t LenB(NSStringEncoding encoding) const;
    virtual uint32_t MaxLenB(NSStringEncoding encoding) const;
    virtual framework::String Char(uint32_t index) const;  // one code unit, as UTF-16 text
    virtual framework::String Chars(NSRange range) const;  // the range's code units, as UTF-16 text
    virtual framework::Ref<NSString> Left(uint32_t count) const;
    virtual framework::Ref<NSString> Mid(NSRange range) const;
    virtual framework::Ref<NSString> Mid(uint32_t start) const;

    // Encodings and values.
    static std::vector<NSStringEncoding> AvailableStringEncodings();
    static framework::String LocalizedNameOfStringEncoding(NSStringEncoding encoding);
    virtual bool CanBeConverted(NSStringEncoding encoding) const;
    virtual NSStringEncoding FastestEncoding() const;
    virtual NSStringEncoding SmallestEncoding() const;
    virtual framework::String FileSystemRepresentation() const;  // the bytes, with no encoding defined
    virtual bool BooleanValue() const;
    double DoubleValue() const;
    int64_t Int64Value() const;
    int32_t IntegerValue() const;
    float SingleValue() const;
    virtual void* PropertyList() const;  // the native object, neither retained nor wrapped

    // Paths and URL escaping.
    virtual framework::String AbbreviatedPath() const;
    virtual framework::String AppendPathComponent(const framework::String& component) const;
    virtual framework::String AppendPathExtension(const framework::String& extension) const;
    virtual framework::String EscapedURL(NSStringEncoding encoding) const;
    virtual framework::String ExpandedPath() const;
    virtual framework::String LastPathComponent() const;
    virtual std::vector<framework::String> PathComponents() const;  // empty, never nil, for no answer
    virtual framework::Ref<NSString> pathExtension() const;  // never nil; may hold nothing
    virtual framework::String RemoveExtension() const;
    virtual framework::String ResolvePath() const;
    virtual framework::String StandardizePath() const;
    virtual framework::String UnescapedURL(NSStringEncoding encoding) const;
    bool AbsolutePath() const;

    // Comparison with options, search and transformation. Options are Foundation's bits, unchanged.
    virtual NSComparisonResult Compare(const framework::Ref<NSString>& other, uint32_t options) const;
    virtual NSComparisonResult Compare(const framework::Ref<NSString>& other, uint32_t options, NSRange range,
                                       const framework::Ref<NSLocale>& locale) const;
    virtual NSComparisonResult CompareCaseInsensitive(const framework::Ref<NSString>& other) const;
    virtual NSComparisonResult CompareLocalized(const framework::Ref<NSString>& other) const;
    virtual NSComparisonResult CompareLocalizedCaseInsensitive(const framework::Ref<NSString>& other) const;
    virtual NSComparisonResult CompareLocalizedStandard(const framework::Ref<NSString>& other) const;
    virtual framework::Ref<NSString> decomposedStringWithCanonicalMapping() const;
    virtual framework::Ref<NSString> decomposedStringWithCompatibilityMapping() const;
    virtual framework::Ref<NSString> precomposedStringWithCanonicalMapping() const;
    virtual framework::Ref<NSString> precomposedStringWithCompatibilityMapping() const;
    virtual bool HasPrefix(const framework::Ref<NSString>& prefix) const;
    virtual bool HasSuffix(const framework::Ref<NSString>& suffix) const;
    virtual NSRange Instr(const framework::Ref<NSCharacterSet>& set) const;
    virtual NSRange Instr(const framework::Ref<NSCharacterSet>& set, uint32_t options) const;
    virtual uint32_t Instr(const framework::String& text) const;
    virtual uint32_t Instr(const framework::String& text, uint32_t options) const;
    virtual framework::String ReplaceAll(const framework::String& find, const framework::String& replacement) const;
    virtual framework::String ReplaceAll(const framework::String& find, const framework::String& replacement,
                                         uint32_t options, NSRange range) const;
    // The components between separators, empty ones kept; a nil set gives none and sends nothing.
    virtual std::vector<framework::String> Split(const framework::Ref<NSCharacterSet>& separators) const;
    virtual std::vector<framework::String> Split(const framework::String& separator) const;
    // Nil for a nil set.
    virtual framework::Ref<NSString> Trim(const framework::Ref<NSCharacterSet>& set) const;

    // Drawing and measurement in the current graphics context. The attributes (an NSDictionary of
    // text attributes, or nil for the defaults) are handed over unread.
    virtual NSRect BoundingRect(NSSize size, int32_t options, const framework::Ref<NSObject>& attributes) const;
    virtual NSSize BoundingSize(const framework::Ref<NSObject>& attributes) const;
    virtual void Draw(NSPoint point, const framework::Ref<NSObject>& attributes) const;
    virtual void Draw(NSRect rect, int32_t options, const framework::Ref<NSObject>& attributes) const;
    virtual void Draw(NSRect rect, const framework::Ref<NSObject>& attributes) const;

    framework::String ClassName() const override { return "Cocoa.NSString"; }

protected:
    // Raises ObjCException (NSRangeException, as Foundation names it) for a range outside the text, before
    // anything is sent with it.
    void CheckRange(NSRange range) const;

    // The comparison operators between two strings compare their text natively ("compare:").
    friend bool operator==(const NSString& a, const NSString& b) { return a.Operator_Compare(&b) == 0; }
    friend std::strong_ordering operator<=>(const NSString& a, const NSString& b) {
        return a.Operator_Compare(&b) <=> 0;
    }

private:
    static objc::ClassRef ClassRef();
};

// m + s: NSString makes a new string, NSMutableString appends to itself and answers itself.
framework::Ref<NSString> operator+(const framework::Ref<NSString>& a, const framework::Ref<NSString>& b);

}  // namespace Cocoa
