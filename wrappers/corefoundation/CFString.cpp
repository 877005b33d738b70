/*
 * Converts text between the framework's strings and CF strings, and compares and searches it.
 * Construction chooses a conversion by the text's encoding, while StringValue comes back through
 * UTF-8. Methods test Reference() before handing the string to the platform, so a null string
 * mostly behaves like an empty one. The two searches share SearchRange for their default range,
 * and the property-list readers leave the reading to CFType and then narrow the result.
 */
#include "wrappers/corefoundation/CFString.h"

#include <vector>

#include "platform/corefoundation/Owned.h"
#include "platform/framework/System.h"
#include "wrappers/corefoundation/CFArray.h"

namespace CoreFoundation {

namespace {

CFStringEncoding platformEncoding(const framework::String& text) {
    // With the invalid encoding the platform creates no string, which is how a text without
    // encoding ends up as the null string.
    if (!text.Encoding()) return kCFStringEncodingInvalidId;
    framework::CFStringRef name(text.Encoding()->InternetName().c_str());
    return ::CFStringConvertIANACharSetNameToEncoding(name);
}

}  // namespace

CFString::CFString(const framework::String& text) {
    // Read as a C string: the text ends at its first zero byte. UTF-8 goes through the one NSString
    // conversion, which keeps the bytes of a file name that are no text.
    std::string bytes = text.Bytes().c_str();
    // The string is rebuilt from the shortened bytes, so this branch ends at the first zero byte
    // just as the other does.
    if (text.Encoding() && text.Encoding()->Equals(*framework::Encodings::UTF8()))
        Constructor(framework::StringToCFString(framework::String(bytes)), true);
    else
        Constructor(::CFStringCreateWithCString(nullptr, bytes.c_str(), platformEncoding(text)), true);
}

framework::String CFString::StringValue() const {
    if (!Reference()) return "";
    CFIndex length = ::CFStringGetLength(ref());
    if (length == 0) return "";
    CFIndex size = ::CFStringGetMaximumSizeForEncoding(length, kCFStringEncodingUTF8);
    // A negative size means that the bound cannot be expressed; cast to size_t it would ask for an
    // enormous buffer.
    if (size < 0) return "";
    // The bound leaves out the terminating zero, hence the extra byte. Five UTF-16 units take at
    // most 15 bytes in UTF-8, so 16 are enough.
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
    if (!::CFStringGetCString(ref(), buffer.data(), static_cast<CFIndex>(buffer.size()), kCFStringEncodingUTF8))
        return "";
    // The buffer is sized for the worst case and usually longer than the text, so it is read up to
    // the terminating zero and not by its size.
    return framework::String(buffer.data());
}

int32_t CFString::Length() const { return Reference() ? static_cast<int32_t>(::CFStringGetLength(ref())) : 0; }

int32_t CFString::Operator_Compare(const CFString* other) const {
    // The platform's comparison needs two real strings, so a null on either side is left to the
    // root class.
    if (!Reference() || !other || !other->Reference()) return CFType::Operator_Compare(other);
    return static_cast<int32_t>(::CFStringCompare(ref(), other->ref(), kCFCompareCaseInsensitive));
}

int32_t CFString::Operator_Compare(const framework::String& text) const {
    // A null string equals an empty text and sorts before any other: against "a" the answer is -1.
    if (!Reference()) return text.IsEmpty() ? 0 : -1;
    framework::CFStringRef other(text);
    return static_cast<int32_t>(::CFStringCompare(ref(), other, kCFCompareCaseInsensitive));
}

int32_t CFString::StringCompareWithOptions(const framework::CFStringRef& other, int32_t options) const {
    // The same rule as for text, with a null other also counted as empty; get() is tested first so
    // that no length is asked of a null string.
    if (!Reference()) return other.get() && ::CFStringGetLength(other) > 0 ? -1 : 0;
    return static_cast<int32_t>(::CFStringCompareWithOptions(ref(), other, ::CFRangeMake(0, Length()),
                                                             static_cast<CFStringCompareFlags>(options)));
}

::CFRange CFString::SearchRange(::CFRange range) const {
    // In a string of 5 units (0, 0) becomes (0, 5), while (2, 3) passes unchanged. An empty range
    // elsewhere, such as (3, 0), stays empty.
    return range.location == 0 && range.length == 0 ? ::CFRangeMake(0, Length()) : range;
}

::CFRange CFString::StringFindWithOptions(const framework::CFStringRef& target, int32_t options, ::CFRange range) const {
    auto find = framework::System::BindFunction<decltype(::CFStringFindWithOptions)>("CFStringFindWithOptions",
                                                                                     "Carbon.framework");
    ::CFRange result{};
    // Callers should tell a match by its length, not its location: finding "ab" in "abc" gives (0,
    // 2), which also starts at 0.
    if (!Reference() || !find(ref(), target, SearchRange(range), static_cast<CFStringCompareFlags>(options), &result))
        return ::CFRangeMake(0, 0);
    return result;
}

framework::Ref<CFArray> CFString::CreateArrayWithFindResults(const framework::CFStringRef& target, int32_t options,
                                                             ::CFRange range) const {
    auto create = framework::System::BindFunction<decltype(::CFStringCreateArrayWithFindResults)>(
        "CFStringCreateArrayWithFindResults", "Carbon.framework");
    if (!Reference()) return nullptr;
    CFArrayRef found = create(nullptr, ref(), target, SearchRange(range), static_cast<CFStringCompareFlags>(options));
    // The platform answers null, not an empty array, when nothing matches. An array it does create
    // comes with a count that the wrapper takes over.
    return found ? framework::New<CFArray>(found, true) : nullptr;
}

CFTypeID CFString::ClassID() {
    static const CFTypeID id = ::CFStringGetTypeID();
    return id;
}

framework::Ref<CFString> CFString::CreateFromPListFile(const framework::Ref<framework::FolderItem>& file) {
    // The whole list is read whatever its root, and only then is its class checked, so a file with
    // a number at its root raises after a successful read.
    return PropertyListAs<CFString>(CFType::CreateFromPListFile(file, 0));
}

framework::Ref<CFString> CFString::CreateFromPListString(const framework::String& text) {
    return PropertyListAs<CFString>(CFType::CreateFromPListString(text, 0));
}

}  // namespace CoreFoundation
