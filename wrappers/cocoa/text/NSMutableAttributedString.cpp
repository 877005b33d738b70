/*
 * Edits a native attributed string in place and adds conveniences over the plain messages.
 * Attribute names go through AttributeKey, except two pseudo names that AddAttribute hands to
 * ConvertFonts to change the font of each run. FixAttributes and the script members run through
 * Bracketed, which shares IsEditing_ with BeginEditing and EndEditing, so a bracket the caller has
 * already opened is reused.
 */
#include "wrappers/cocoa/text/NSMutableAttributedString.h"

#include <utility>
#include <vector>

#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/strings/NSMutableString.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/cocoa/text/NSFont.h"
#include "wrappers/cocoa/text/NSFontManager.h"
#include "wrappers/core/NSObjectFromVariant.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

using framework::Ref;
using framework::String;
using objc::Id;

namespace {
const bool registered = RegisterWrapperAroundNil<NSMutableAttributedString>("NSMutableAttributedString");

constexpr int32_t kItalicMask = 1;
constexpr int32_t kBoldMask = 2;
}  // namespace

void NSMutableAttributedString::Constructor() {
    NSObject::Constructor(Initialize(Allocate("NSMutableAttributedString")), true);
}

// The location is dropped too: in a string of 12, {5, 0} becomes {0, 12}. A caller that passes an
// empty selection therefore edits all the text.
NSRange NSMutableAttributedString::WholeIfEmpty(NSRange range) const {
    return range.length == 0 ? NSRange{0, Length()} : range;
}

template <typename Edit>
void NSMutableAttributedString::Bracketed(Edit edit) {
    if (IsEditing_) {
        edit();
        return;
    }
    BeginEditing();
    try {
        edit();
    } catch (...) {
        // Without this the flag would stay true after a refused edit, and later BeginEditing calls
        // would return without sending.
        EndEditing();
        throw;
    }
    EndEditing();
}

bool NSMutableAttributedString::AddAttribute(const String& name, const framework::Variant& value, NSRange range) {
    range = WholeIfEmpty(range);
    Ref<NSObject> object = NSObjectFromVariant(value);
    // The pseudo names ignore the value, so nil is accepted for them; for other names
    // RequiredNativeOf below throws on it.
    if (name == "orvalis_Bold") return ConvertFonts(kBoldMask, range);
    if (name == "orvalis_Italic") return ConvertFonts(kItalicMask, range);
    Id native = RequiredNativeOf(object.get(), "value");
    objc::Owned key = AttributeKey(name);
    if (!key.get()) return false;
    objc::send(Operator_Convert(), "addAttribute:value:range:", key.get(), native, range);
    return true;
}

// Each run keeps its own face and size: only the trait changes.
bool NSMutableAttributedString::ConvertFonts(int32_t trait, NSRange range) {
    Id self = Operator_Convert();
    objc::Owned key = AttributeKey("NSFontAttributeName");
    // Fonts are gathered first and written afterwards, so the writes cannot change the runs while
    // the loop is walking them.
    std::vector<std::pair<Ref<NSFont>, NSRange>> converted;
    for (objc::NSUInteger at = range.location; at < range.location + range.length;) {
        NSRange run{};
        // The run is clipped to the range, so a font that goes on beyond it is changed only inside
        // it. Text without a font attribute answers nil and is skipped.
        Id font = objc::send<Id>(self, "attribute:atIndex:longestEffectiveRange:inRange:", key.get(), at, &run, range);
        if (font) {
            auto bold = NSFontManager::SharedManager()->ConvertFontToHaveTrait(framework::New<NSFont>(font, false), trait);
            // A refused conversion is a wrapper around nothing, so the native object is tested as
            // well.
            if (bold && bold->id()) converted.emplace_back(bold, run);
        }
        // For the range {2, 6} and a first run {2, 3} the next position is 5. A run that does not
        // reach past the position moves it by one, so the loop still ends.
        at = run.location + run.length > at ? run.location + run.length : at + 1;
    }
    for (const auto& [font, run] : converted) objc::send(self, "addAttribute:value:range:", key.get(), font->id(), run);
    return !converted.empty();
}

void NSMutableAttributedString::AppendAttributedString(const Ref<NSAttributedString>& other) {
    Id native = RequiredNativeOf(other.get(), "other");
    objc::send(Operator_Convert(), "appendAttributedString:", native);
}

void NSMutableAttributedString::BeginEditing() {
    if (IsEditing_) return;
    objc::send(Operator_Convert(), "beginEditing");
    // Set after the send: if the platform raises, the flag stays false.
    IsEditing_ = true;
}

void NSMutableAttributedString::EndEditing() {
    objc::send(Operator_Convert(), "endEditing");
    IsEditing_ = false;
}

void NSMutableAttributedString::DeleteCharactersInRange(NSRange range) {
    objc::send(Operator_Convert(), "deleteCharactersInRange:", range);
}

void NSMutableAttributedString::FixAttributes(NSRange range) {
    range = WholeIfEmpty(range);
    Id self = Operator_Convert();
    Bracketed([&] { objc::send(self, "fixAttributesInRange:", range); });
}

void NSMutableAttributedString::InsertAttributedString(const Ref<NSAttributedString>& other, int32_t index) {
    Id native = RequiredNativeOf(other.get(), "other");
    objc::send(Operator_Convert(), "insertAttributedString:atIndex:", native, static_cast<objc::NSUInteger>(index));
}

bool NSMutableAttributedString::RemoveAttribute(const String& name, NSRange range) {
    range = WholeIfEmpty(range);
    // Bold and italic are stored as fonts, not under keys of their own, so there is no attribute
    // to take away.
    if (name == "orvalis_Bold" || name == "orvalis_Italic") return false;
    objc::Owned key = AttributeKey(name);
    if (!key.get()) return false;
    objc::send(Operator_Convert(), "removeAttribute:range:", key.get(), range);
    return true;
}

void NSMutableAttributedString::ReplaceCharactersInRange(NSRange range, const Ref<NSAttributedString>& other) {
    Id native = RequiredNativeOf(other.get(), "other");
    // A length of 0 is not widened here: the text is inserted at the location.
    objc::send(Operator_Convert(), "replaceCharactersInRange:withAttributedString:", range, native);
}

void NSMutableAttributedString::ReplaceCharactersInRange(NSRange range, const Ref<NSString>& text) {
    Id native = RequiredNativeOf(text.get(), "text");
    objc::send(Operator_Convert(), "replaceCharactersInRange:withString:", range, native);
}

void NSMutableAttributedString::SetAttributedString(const Ref<NSAttributedString>& other) {
    Id native = RequiredNativeOf(other.get(), "other");
    objc::send(Operator_Convert(), "setAttributedString:", native);
}

void NSMutableAttributedString::SetAttributes(const Ref<NSDictionary>& attributes, NSRange range) {
    Id native = RequiredNativeOf(attributes.get(), "attributes");
    objc::send(Operator_Convert(), "setAttributes:range:", native, range);
}

void NSMutableAttributedString::Script(const char* selector, NSRange range) {
    range = WholeIfEmpty(range);
    Id self = Operator_Convert();
    Bracketed([&] {
        objc::send(self, selector, range);
        // The bracket is open by now, so the nested Bracketed call in FixAttributes runs its edit
        // directly and the platform sees one editing session.
        FixAttributes(range);
    });
}

void NSMutableAttributedString::Subscript(NSRange range) { Script("subscriptRange:", range); }
void NSMutableAttributedString::Superscript(NSRange range) { Script("superscriptRange:", range); }
void NSMutableAttributedString::Unscript(NSRange range) { Script("unscriptRange:", range); }

// A live view: edits made through it change this string too, without passing through the members
// here.
Ref<NSMutableString> NSMutableAttributedString::MutableString() const {
    return WrapUnowned<NSMutableString>(objc::send<Id>(Operator_Convert(), "mutableString"));
}

}  // namespace Cocoa
