#pragma once
#include "wrappers/cocoa/text/NSAttributedString.h"

namespace Cocoa {

class NSMutableString;
class NSString;

// A native attributed string edited in place. A range of length 0 given to AddAttribute, RemoveAttribute,
// FixAttributes and the script members stands for the whole string; the other members pass ranges as
// given. The editing flag belongs to this wrapper: brackets do not nest, and a bracket a member opened
// for itself is closed again also when the platform refuses the edit.
class NSMutableAttributedString : public NSAttributedString {
public:
    using NSAttributedString::NSAttributedString;
    NSMutableAttributedString() { NSMutableAttributedString::Constructor(); }
    explicit NSMutableAttributedString(const framework::Ref<NSAttributedString>& other) { Constructor(other); }
    explicit NSMutableAttributedString(const framework::String& text) { Constructor(text); }
    NSMutableAttributedString(const framework::String& text, const framework::Ref<NSDictionary>& attributes) {
        Constructor(text, attributes);
    }
    NSMutableAttributedString(const framework::Ref<NSData>& data, const framework::Ref<NSDictionary>& options,
                              framework::Ref<NSDictionary>& documentAttributes, framework::Ref<NSError>& error) {
        Constructor(data, options, documentAttributes, error);
    }

    using NSAttributedString::Constructor;
    // The name is a constant's symbol ("NSFontAttributeName"), "orvalis_Bold" or "orvalis_Italic" (which
    // give each run of the range the bold or italic form of its own font), or the key itself. False when
    // the platform lacks the constant, or no run could be converted; nothing is sent then.
    virtual bool AddAttribute(const framework::String& name, const framework::Variant& value, NSRange range);
    // NilObjectException for nil, here and in the members below that take a string or dictionary.
    virtual void AppendAttributedString(const framework::Ref<NSAttributedString>& other);
    virtual void BeginEditing();
    virtual void Constructor();
    virtual void DeleteCharactersInRange(NSRange range);
    virtual void EndEditing();
    virtual void FixAttributes(NSRange range);
    virtual void InsertAttributedString(const framework::Ref<NSAttributedString>& other, int32_t index);
    // Names resolve as in AddAttribute; False, sending nothing, for a pseudo name or a lacking constant.
    virtual bool RemoveAttribute(const framework::String& name, NSRange range);
    virtual void ReplaceCharactersInRange(NSRange range, const framework::Ref<NSAttributedString>& other);
    virtual void ReplaceCharactersInRange(NSRange range, const framework::Ref<NSString>& text);
    virtual void SetAttributedString(const framework::Ref<NSAttributedString>& other);
    virtual void SetAttributes(const framework::Ref<NSDictionary>& attributes, NSRange range);
    virtual void Subscript(NSRange range);
    virtual void Superscript(NSRange range);
    virtual void Unscript(NSRange range);

    bool IsEditing() const { return IsEditing_; }
    framework::Ref<NSMutableString> MutableString() const;

    framework::String ClassName() const override { return "Cocoa.NSMutableAttributedString"; }

protected:
    const char* AllocatedClassName() const override { return "NSMutableAttributedString"; }

private:
    NSRange WholeIfEmpty(NSRange range) const;
    // Runs the edit inside an editing bracket, opening one only when none is open.
    template <typename Edit>
    void Bracketed(Edit edit);
    void Script(const char* selector, NSRange range);
    bool ConvertFonts(int32_t trait, NSRange range);

    bool IsEditing_ = false;
};

}  // namespace Cocoa
