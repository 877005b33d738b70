#pragma once
#include "wrappers/cocoa/strings/NSString.h"

namespace Cocoa {

// A native string whose text changes in place. Indexes and ranges are Foundation's UTF-16 code units,
// handed over unchecked: the platform refuses those that reach past the text.
class NSMutableString : public NSString {
public:
    NSMutableString() = default;  // holds nothing; see Constructor
    NSMutableString(objc::Id id, bool hasOwnership) : NSString(id, hasOwnership) {}
    // The conversion from a framework string: every character, those beyond the basic plane included.
    NSMutableString(const framework::String& text) { NSMutableString::Constructor(text); }  // NOLINT
    NSMutableString(const framework::String& bytes, NSStringEncoding encoding) {
        NSMutableString::Constructor(bytes, encoding);
    }
    explicit NSMutableString(const framework::Ref<NSString>& other) { NSMutableString::Constructor(other); }

    using NSString::Constructor;
    void Constructor() override;
    void Constructor(const framework::Ref<NSString>& other) override;
    void Constructor(const framework::String& text) override;
    void Constructor(const framework::String& bytes, NSStringEncoding encoding) override;
    virtual void Constructor(uint32_t capacity);

    static framework::Ref<NSMutableString> Create();
    static framework::Ref<NSMutableString> CreateWithCapacity(uint32_t capacity);
    static framework::Ref<NSMutableString> CreateWithString(const framework::Ref<NSString>& other);
    static framework::Ref<NSMutableString> CreateWithString(const framework::String& text);

    // Nothing is sent for a nil string.
    virtual void Append(const framework::Ref<NSString>& text);
    virtual void Append(const framework::String& text);
    virtual void Insert(const framework::String& text, uint32_t index);
    virtual void Delete(NSRange range);
    virtual void Replace(NSRange range, const framework::String& text);

    // Appends to the receiver and answers the receiver itself.
    framework::Ref<NSString> Operator_Add(const framework::Ref<NSString>& other) override;

    framework::String ClassName() const override { return "Cocoa.NSMutableString"; }

private:
    static objc::ClassRef ClassRef();
};

}  // namespace Cocoa
