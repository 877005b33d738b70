/*
 * Edits a CF string in place: appending, inserting, normalizing, changing case and trimming.
 * Framework strings are converted to CF strings for the length of a call, and each edit checks for
 * a null string before it changes anything.
 */
#include "wrappers/corefoundation/CFMutableString.h"

#include <array>

#include "platform/framework/System.h"

namespace CoreFoundation {

namespace {
template <typename F>
F* bound(const char* name) {
    return framework::System::BindFunction<F>(name, "Carbon.framework");
}
}  // namespace

CFMutableString::CFMutableString(const framework::String& text) {
    // The converted string is a named local so that it lives until the copy is made.
    framework::CFStringRef converted(text);
    Constructor(::CFStringCreateMutableCopy(nullptr, 0, converted), true);
}

CFMutableString::CFMutableString(int32_t maxLength) { Constructor(::CFStringCreateMutable(nullptr, maxLength), true); }

void CFMutableString::Append(const framework::String& text) {
    if (!Reference()) return;
    framework::CFStringRef converted(text);
    ::CFStringAppend(mutableRef(), converted);
}

// The index counts UTF-16 units, so a character outside the basic plane takes two. It is passed on
// unchecked and must lie from 0 to the length.
void CFMutableString::InsertString(const framework::CFStringRef& text, int32_t index) {
    auto insert = bound<decltype(::CFStringInsert)>("CFStringInsert");
    if (Reference()) insert(mutableRef(), index, text);
}

void CFMutableString::NormalizeUnicode(const framework::String& form) {
    // The order matters: the position is cast to the platform's form number, so "NFC" at position
    // 2 becomes form C. Reordering the names would pick wrong forms.
    static const std::array<framework::String, 4> forms = {"NFD", "NFKD", "NFC", "NFKC"};
    for (std::size_t i = 0; i < forms.size(); ++i)
        if (forms[i] == form) {
            if (Reference()) ::CFStringNormalize(mutableRef(), static_cast<CFStringNormalizationForm>(i));
            return;
        }
}

void CFMutableString::ToLowercase() {
    // The system locale keeps the result independent of the user's region. It comes from a Get
    // function and is not released.
    CFLocaleRef locale = ::CFLocaleGetSystem();
    if (Reference() && locale) ::CFStringLowercase(mutableRef(), locale);
}

void CFMutableString::ToUppercase() {
    CFLocaleRef locale = ::CFLocaleGetSystem();
    if (Reference() && locale) ::CFStringUppercase(mutableRef(), locale);
}

// The argument is the text to cut off, as a whole and repeatedly, at both ends: "ab" turns
// "ababcab" into "c".
void CFMutableString::TrimString(const framework::CFStringRef& trimmed) {
    auto trim = bound<decltype(::CFStringTrim)>("CFStringTrim");
    if (Reference()) trim(mutableRef(), trimmed);
}

void CFMutableString::TrimWhitespace() {
    auto trim = bound<decltype(::CFStringTrimWhitespace)>("CFStringTrimWhitespace");
    if (Reference()) trim(mutableRef());
}

framework::Ref<CFMutableString> CFMutableString::CreateFromPListFile(const framework::Ref<framework::FolderItem>& file) {
    return PropertyListAs<CFMutableString>(CFType::CreateFromPListFile(file, 2));
}

framework::Ref<CFMutableString> CFMutableString::CreateFromPListString(const framework::String& text) {
    return PropertyListAs<CFMutableString>(CFType::CreateFromPListString(text, 2));
}

}  // namespace CoreFoundation
