#pragma once
#include <array>
#include <cstdint>

#include "platform/corefoundation/CFUUID.h"
#include "wrappers/corefoundation/CFType.h"

namespace CoreFoundation {

// A CF UUID: new random ones, or one made from its 16 bytes or its text.
class CFUUID : public CFType {
public:
    // The UUID's 16 bytes, in order.
    struct CFUUIDBytes {
        std::array<uint8_t, 16> Bytes{};

        // The 16 bytes as a String without encoding.
        framework::String StringValue() const;
        // Takes the first 16 bytes of the String; missing ones are 0.
        void SetStringValue(const framework::String& bytes);
        bool operator==(const CFUUIDBytes&) const = default;
    };

    CFUUID();  // a new random UUID
    explicit CFUUID(const CFUUIDBytes& bytes);
    // A text that is not a UUID gives the null UUID.
    explicit CFUUID(const framework::String& text);
    CFUUID(CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }

    // 16 zero bytes for the null UUID.
    CFUUIDBytes GetBytes() const;
    // The hyphenated upper-case hexadecimal form; "" for the null UUID.
    framework::String StringValue() const;

    static CFTypeID ClassID();
    framework::String ClassName() const override { return "CoreFoundation.CFUUID"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }
    framework::Variant Event_VariantValue() const override { return framework::Variant(StringValue()); }
};

}  // namespace CoreFoundation
