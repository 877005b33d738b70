/*
 * Creates and edits mutable CF byte buffers through functions bound by name. Deleting and
 * replacing check the range against the current length before the platform is called, so a refused
 * edit leaves the data as it was.
 */
#include "wrappers/corefoundation/CFMutableData.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/System.h"

namespace CoreFoundation {

namespace {
// The type argument and the name are given separately and must match.
template <typename F>
F* bound(const char* name) {
    return framework::System::BindFunction<F>(name, "Carbon.framework");
}
}  // namespace

CFMutableData::CFMutableData() {
    // Capacity 0 sets no limit on growth.
    Constructor(bound<decltype(::CFDataCreateMutable)>("CFDataCreateMutable")(nullptr, 0), true);
}

CFMutableData::CFMutableData(const framework::Ref<CFData>& other) {
    // Nil or null data still yields a usable empty buffer, so later appends take effect.
    if (!other || !other->Reference()) {
        Constructor(bound<decltype(::CFDataCreateMutable)>("CFDataCreateMutable")(nullptr, 0), true);
        return;
    }
    auto copy = bound<decltype(::CFDataCreateMutableCopy)>("CFDataCreateMutableCopy");
    Constructor(copy(nullptr, 0, static_cast<CFDataRef>(other->Reference())), true);
}

void CFMutableData::CheckRange(int32_t location, int32_t length) const {
    // The sum is made in 64 bits: 2147483647 + 1 would overflow int32_t and could pass as
    // negative. With 10 bytes, location 10 and length 0 pass, but 8 and 3 give 11 and raise.
    if (location < 0 || length < 0 || static_cast<int64_t>(location) + length > Length())
        throw framework::OutOfBoundsException("The byte range lies outside the data");
}

void CFMutableData::Append(const void* bytes, int32_t length) {
    // Null comes first, so a negative length with null bytes is ignored and does not raise.
    if (!Reference() || !bytes) return;
    if (length < 0) throw framework::OutOfBoundsException("A negative length cannot be appended");
    bound<decltype(::CFDataAppendBytes)>("CFDataAppendBytes")(mutableRef(), static_cast<const uint8_t*>(bytes), length);
}

void CFMutableData::Append(const framework::String& text) {
    if (text.LenB() < 1) return;
    Append(text.Bytes().data(), static_cast<int32_t>(text.LenB()));
}

void CFMutableData::Delete(int32_t location, int32_t length) {
    if (!Reference()) return;
    CheckRange(location, length);
    bound<decltype(::CFDataDeleteBytes)>("CFDataDeleteBytes")(mutableRef(), CFRangeMake(location, length));
}

void CFMutableData::Replace(int32_t location, int32_t length, const void* bytes, int32_t newLength) {
    // Null bytes mean a plain deletion, and newLength is then not looked at.
    if (!bytes) return Delete(location, length);
    if (!Reference()) return;
    CheckRange(location, length);
    if (newLength < 0) throw framework::OutOfBoundsException("A negative length cannot be written");
    // The two lengths may differ: putting 5 bytes over 3 in a buffer of 10 leaves 12, and a length
    // of 0 inserts.
    bound<decltype(::CFDataReplaceBytes)>("CFDataReplaceBytes")(mutableRef(), CFRangeMake(location, length),
                                                                static_cast<const uint8_t*>(bytes), newLength);
}

framework::Ref<CFMutableData> CFMutableData::CreateFromPListFile(const framework::Ref<framework::FolderItem>& file) {
    return PropertyListAs<CFMutableData>(CFType::CreateFromPListFile(file, 2));
}

framework::Ref<CFMutableData> CFMutableData::CreateFromPListString(const framework::String& text) {
    return PropertyListAs<CFMutableData>(CFType::CreateFromPListString(text, 2));
}

}  // namespace CoreFoundation
