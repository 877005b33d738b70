#pragma once
#include <cstdint>
#include <vector>

#include "platform/framework/FolderItem.h"
#include "platform/framework/Variant.h"
#include "wrappers/core/NSGeometry.h"
#include "wrappers/core/NSObject.h"
#include "wrappers/core/NSRange.h"

namespace CoreFoundation {
class CFAttributedString;
}

namespace Cocoa {

class NSData;
class NSDictionary;
class NSError;
class NSFileWrapper;
class NSTextAttachment;
class NSTextBlock;
class NSTextList;
class NSTextTable;
class NSURL;

// A native attributed string: text with attributes over its ranges. Object arguments cross as nil when
// they are nil or wrap nothing, unless a member says it requires one; the platform checks indexes and
// ranges and its refusals come out as ObjCException. Locations the platform cannot find come back as
// 2147483647.
class NSAttributedString : public NSObject {
public:
    using NSObject::NSObject;
    NSAttributedString() = default;
    // The CoreFoundation string is the same native object: the wrapper adds a reference of its own.
    explicit NSAttributedString(const framework::Ref<CoreFoundation::CFAttributedString>& string) {
        NSAttributedString::Constructor(string);
    }
    explicit NSAttributedString(const framework::Ref<NSAttributedString>& other) { NSAttributedString::Constructor(other); }
    explicit NSAttributedString(const framework::String& text) { NSAttributedString::Constructor(text); }
    // NilObjectException for a nil dictionary.
    NSAttributedString(const framework::String& text, const framework::Ref<NSDictionary>& attributes) {
        NSAttributedString::Constructor(text, attributes);
    }
    // Reads a document; one that cannot be read leaves the wrapper holding nil and the error set.
    NSAttributedString(const framework::Ref<NSData>& data, const framework::Ref<NSDictionary>& options,
                       framework::Ref<NSDictionary>& documentAttributes, framework::Ref<NSError>& error) {
        NSAttributedString::Constructor(data, options, documentAttributes, error);
    }

    using NSObject::Constructor;
    virtual void Constructor(const framework::Ref<CoreFoundation::CFAttributedString>& string);
    virtual void Constructor(const framework::Ref<NSAttributedString>& other);
    virtual void Constructor(const framework::Ref<NSData>& data, const framework::Ref<NSDictionary>& options,
                             framework::Ref<NSDictionary>& documentAttributes, framework::Ref<NSError>& error);
    virtual void Constructor(const framework::String& text);
    virtual void Constructor(const framework::String& text, const framework::Ref<NSDictionary>& attributes);

    static framework::Ref<NSAttributedString> CreateFromAttachment(const framework::Ref<NSTextAttachment>& attachment);
    static framework::Ref<NSAttributedString> CreateFromString_NoAttributes(const framework::String& text);
    static framework::Ref<NSAttributedString> CreateFromString_WithAttributes(const framework::String& text,
                                                                              const framework::Ref<NSDictionary>& attributes);

    uint32_t Length() const;
    framework::String StringValue() const;

    // The name is a constant's symbol ("NSFontAttributeName") or the key itself; the value comes back
    // as the most specific wrapper there is, nil where the run has none.
    virtual framework::Variant AttributeAtIndex(const framework::String& name, int32_t index, NSRange& effectiveRange) const;
    virtual framework::Ref<NSAttributedString> AttributedSubstringFromRange(NSRange range) const;
    virtual framework::Ref<NSDictionary> AttributesAtIndex_LongestEffectiveRange(int32_t index, NSRange& longestRange,
                                                                                 NSRange limit) const;
    virtual NSRange BlockRange(const framework::Ref<NSTextBlock>& block, uint32_t index) const;
    virtual NSRect BoundingRect(NSSize size, int32_t options) const;
    virtual bool ContainsAttachments() const;
    // Writes the range in the format its document attributes name.
    virtual framework::Ref<NSData> Data(NSRange range, const framework::Ref<NSDictionary>& documentAttributes,
                                        framework::Ref<NSError>& error) const;
    virtual framework::Ref<NSData> DocFormat(NSRange range, const framework::Ref<NSDictionary>& documentAttributes) const;
    virtual NSRange DoubleClickRange(uint32_t index) const;
    virtual void Draw(NSPoint point) const;
    virtual void Draw(NSRect rect) const;
    virtual void Draw(NSRect rect, int32_t options) const;
    virtual framework::Ref<NSFileWrapper> FileWrapper(NSRange range, const framework::Ref<NSDictionary>& documentAttributes,
                                                      framework::Ref<NSError>& error) const;
    virtual framework::Ref<NSDictionary> FontAttributes(NSRange range) const;
    virtual framework::Ref<NSURL> GetURL(uint32_t index, NSRange& effectiveRange) const;
    virtual bool IsEqual(const framework::Ref<NSAttributedString>& other) const;
    virtual int32_t ListIndex(const framework::Ref<NSTextList>& list, uint32_t index) const;
    virtual uint32_t NextWord(uint32_t index, bool forward) const;
    // A new mutable string: this one, then the other (NilObjectException for nil); neither changes.
    virtual framework::Ref<NSAttributedString> Operator_Add(const framework::Ref<NSAttributedString>& other) const;
    virtual uint32_t PreviousHyphenation(uint32_t index, NSRange limit) const;
    virtual uint32_t PreviousLineBreak(uint32_t index, NSRange limit) const;
    virtual framework::Ref<NSData> RTF(NSRange range, const framework::Ref<NSDictionary>& documentAttributes) const;
    virtual framework::Ref<NSData> RTFD(NSRange range, const framework::Ref<NSDictionary>& documentAttributes) const;
    virtual framework::Ref<NSFileWrapper> RTFDFileWrapper(NSRange range,
                                                          const framework::Ref<NSDictionary>& documentAttributes) const;
    virtual framework::Ref<NSDictionary> RulerAttributes(NSRange range) const;
    virtual NSSize Size() const;
    // The key goes as given; the value is borrowed, valid while the string holds it.
    virtual objc::Id StringAttribute(const framework::String& name, uint32_t index, NSRange& effectiveRange) const;
    virtual objc::Id StringAttribute(const framework::String& name, uint32_t index, NSRange& longestRange,
                                     NSRange limit) const;
    virtual framework::Ref<NSDictionary> StringAttributes(uint32_t index, NSRange& effectiveRange) const;
    virtual framework::Ref<NSDictionary> StringAttributes(uint32_t index, NSRange& longestRange, NSRange limit) const;
    virtual framework::Ref<NSAttributedString> Substring(NSRange range) const;
    virtual NSRange TableRange(const framework::Ref<NSTextTable>& table, uint32_t index) const;

    // Document readers: nil for a document that cannot be read. The one-argument forms and HTML with a
    // base URL require their data (NilObjectException).
    static framework::Ref<NSAttributedString> CreateFromDocFormat(const framework::Ref<NSData>& data,
                                                                  framework::Ref<NSDictionary>& documentAttributes);
    static framework::Ref<NSAttributedString> CreateFromFile(const framework::Ref<framework::FolderItem>& file,
                                                             framework::Ref<NSDictionary>& documentAttributes);
    static framework::Ref<NSAttributedString> CreateFromHTML(const framework::Ref<NSData>& data,
                                                             framework::Ref<NSDictionary>& documentAttributes);
    static framework::Ref<NSAttributedString> CreateFromHTML(const framework::Ref<NSData>& data,
                                                             const framework::Ref<NSDictionary>& options,
                                                             framework::Ref<NSDictionary>& documentAttributes);
    static framework::Ref<NSAttributedString> CreateFromHTML(const framework::Ref<NSData>& data,
                                                             const framework::Ref<NSURL>& baseURL);
    static framework::Ref<NSAttributedString> CreateFromHTML(const framework::Ref<NSData>& data,
                                                             const framework::Ref<NSURL>& baseURL,
                                                             framework::Ref<NSDictionary>& documentAttributes);
    static framework::Ref<NSAttributedString> CreateFromRTF(const framework::Ref<NSData>& data);
    static framework::Ref<NSAttributedString> CreateFromRTF(const framework::Ref<NSData>& data,
                                                            framework::Ref<NSDictionary>& documentAttributes);
    static framework::Ref<NSAttributedString> CreateFromRTFD(const framework::Ref<NSData>& data);
    static framework::Ref<NSAttributedString> CreateFromRTFD(const framework::Ref<NSData>& data,
                                                             framework::Ref<NSDictionary>& documentAttributes);
    static framework::Ref<NSAttributedString> CreateFromRTFD(const framework::Ref<NSFileWrapper>& wrapper,
                                                             framework::Ref<NSDictionary>& documentAttributes);
    static framework::Ref<NSAttributedString> CreateFromURL(const framework::Ref<NSURL>& url,
                                                            framework::Ref<NSDictionary>& documentAttributes);
    // Asks for no error: a document that cannot be read gives nil and nothing else.
    static framework::Ref<NSAttributedString> CreateFromURL(const framework::Ref<NSURL>& url,
                                                            const framework::Ref<NSDictionary>& options,
                                                            framework::Ref<NSDictionary>& documentAttributes);
    // The type identifiers the platform reads; empty when it answers none.
    static std::vector<framework::String> TextTypes();
    static std::vector<framework::String> TextUnfilteredTypes();

    // The address at which the platform keeps each text constant; nil where it has none.
#define CORVANE_TEXT_CONSTANT(name) static void* name();
#include "wrappers/cocoa/text/TextConstants.inc"
#undef CORVANE_TEXT_CONSTANT

    framework::String ClassName() const override { return "Cocoa.NSAttributedString"; }

protected:
    // The native key an attribute name stands for: a constant's symbol name ("NS…AttributeName") gives
    // the platform's value of it, nil where the platform lacks the constant; any other name is the key.
    static objc::Owned AttributeKey(const framework::String& name);
    // The native class the allocating constructors make: a mutable wrapper makes a mutable string.
    virtual const char* AllocatedClassName() const { return "NSAttributedString"; }

private:
    static objc::ClassRef ClassRef();
    static void* ResolveSymbol(const framework::String& symbolName);
};

}  // namespace Cocoa
