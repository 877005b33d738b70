/*
 * Converts between CF UUID references, their raw bytes and their text. The creating constructors
 * pass a fresh reference to Constructor with ownership, and the readers test IsNULL first, so a
 * null UUID is answered without a platform call. Creation from bytes or text and both readers look
 * their platform function up by name at run time.
 */
#include "wrappers/corefoundation/CFUUID.h"

#include <algorithm>
#include <cstring>

#include "platform/corefoundation/Owned.h"
#include "platform/corefoundation/StringBridge.h"
#include "platform/framework/System.h"

namespace CoreFoundation {

namespace {
constexpr const char* kCoreFoundation = "CoreFoundation.framework";

::CFUUIDBytes toPlatform(const CFUUID::CFUUIDBytes& bytes) {
    ::CFUUIDBytes platform;
    // Both sides are 16 bytes long, so a copy sized by the platform struct fills it exactly and
    // stays within the array.
    std::memcpy(&platform, bytes.Bytes.data(), sizeof platform);
    return platform;
}
}  // namespace

framework::String CFUUID::CFUUIDBytes::StringValue() const {
    return framework::String::FromBytes(std::string(Bytes.begin(), Bytes.end()), nullptr);
}

void CFUUID::CFUUIDBytes::SetStringValue(const framework::String& bytes) {
    // Clearing first removes the old value behind a short source: 4 bytes of input set Bytes[0] to
    // Bytes[3] and leave the other 12 at 0.
    Bytes.fill(0);
    const std::string& source = bytes.Bytes();
    std::copy_n(source.begin(), std::min(source.size(), Bytes.size()), Bytes.begin());
}

CFUUID::CFUUID() { Constructor(CFUUIDCreate(nullptr), true); }

CFUUID::CFUUID(const CFUUIDBytes& bytes) {
    auto create = framework::System::BindFunction<decltype(::CFUUIDCreateFromUUIDBytes)>("CFUUIDCreateFromUUIDBytes",
                                                                                        kCoreFoundation);
    Constructor(create(nullptr, toPlatform(bytes)), true);
}

CFUUID::CFUUID(const framework::String& text) {
    auto create =
        framework::System::BindFunction<decltype(::CFUUIDCreateFromString)>("CFUUIDCreateFromString", kCoreFoundation);
    framework::CFStringRef string(text);
    Constructor(create(nullptr, string), true);
}

CFUUID::CFUUIDBytes CFUUID::GetBytes() const {
    CFUUIDBytes bytes;
    if (IsNULL()) return bytes;
    auto get = framework::System::BindFunction<decltype(::CFUUIDGetUUIDBytes)>("CFUUIDGetUUIDBytes", kCoreFoundation);
    ::CFUUIDBytes platform = get(static_cast<CFUUIDRef>(Reference()));
    std::memcpy(bytes.Bytes.data(), &platform, sizeof platform);
    return bytes;
}

framework::String CFUUID::StringValue() const {
    if (IsNULL()) return "";
    auto create = framework::System::BindFunction<decltype(::CFUUIDCreateString)>("CFUUIDCreateString", kCoreFoundation);
    // CFUUIDCreateString hands its caller a reference to release, so Owned holds it while the text
    // is read out.
    Owned<CFStringRef> text{create(nullptr, static_cast<CFUUIDRef>(Reference()))};
    return framework::StringFromCFString(text.get());
}

CFTypeID CFUUID::ClassID() {
    static const CFTypeID id = CFUUIDGetTypeID();
    return id;
}

}  // namespace CoreFoundation
