/*
 * Reads a CF error and turns it into an exception of the library. The texts are trimmed and
 * joined, and the raising method gives up the CF object first.
 */
#include "wrappers/corefoundation/CFError.h"

#include <string>

#include "platform/corefoundation/Owned.h"
#include "platform/corefoundation/StringBridge.h"
#include "platform/framework/System.h"

namespace CoreFoundation {

namespace {
// F and the name must denote the same function; the compiler checks only F.
template <typename F>
F* bound(const char* name) {
    return framework::System::BindFunction<F>(name, "Carbon.framework");
}

std::string trimmed(const framework::String& text) {
    constexpr const char* blanks = " \t\r\n\f\v";
    std::string s = text.ToUTF8();
    auto first = s.find_first_not_of(blanks);
    // All blanks: substr would throw for a start of npos.
    if (first == std::string::npos) return "";
    // For " a b\n" the first is 1 and the last 3, so 3 characters remain: "a b".
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}
}  // namespace

int32_t CFError::Code() const {
    return Reference() ? static_cast<int32_t>(bound<decltype(::CFErrorGetCode)>("CFErrorGetCode")(ref())) : 0;
}

framework::String CFError::Domain() const {
    if (!Reference()) return "";
    framework::CFStringRef held(bound<decltype(::CFErrorGetDomain)>("CFErrorGetDomain")(ref()));
    return held.Text();
}

framework::String CFError::Description() const {
    if (!Reference()) return "";
    // A Copy function hands its caller a reference to release, so Owned holds it.
    Owned<CFStringRef> copied{bound<decltype(::CFErrorCopyDescription)>("CFErrorCopyDescription")(ref())};
    return framework::StringFromCFString(copied.get());
}

MacOSError CFError::ToMacOSError() const {
    std::string domain = trimmed(Domain()), description = trimmed(Description());
    int32_t code = Code();
    std::string message = domain;
    // Domain "D" with description "x" gives "D: x"; alone, either stands without the colon.
    if (!domain.empty() && !description.empty()) message += ": ";
    message += description;
    return MacOSError(code, framework::String(message));
}

void CFError::RaiseExceptionAndRelease(const void* errorRef) {
    // The temporary wrapper ends with this statement, before the throw.
    MacOSError error = CFError(errorRef, true).ToMacOSError();
    throw error;
}

}  // namespace CoreFoundation
