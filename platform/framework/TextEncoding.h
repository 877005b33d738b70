#pragma once
#include <string>

#include "platform/framework/Object.h"

namespace framework {

// A text encoding, named by its internet name; conversions go through iconv.
class TextEncoding : public Object {
public:
    explicit TextEncoding(std::string internetName, std::string iconvName);

    const std::string& InternetName() const { return internetName_; }
    const std::string& IconvName() const { return iconvName_; }
    bool Equals(const TextEncoding& other) const { return iconvName_ == other.iconvName_; }

    // Converts bytes from one encoding into another; raises UnsupportedFormatException when the bytes
    // do not convert.
    static std::string Convert(const std::string& bytes, const TextEncoding& from, const TextEncoding& to);

private:
    std::string internetName_;
    std::string iconvName_;
};

// The encodings the system names.
namespace Encodings {
Ref<TextEncoding> UTF8();
Ref<TextEncoding> UTF16();    // big-endian, as the platform's default UTF-16 is
Ref<TextEncoding> UTF16LE();
Ref<TextEncoding> UTF16BE();
Ref<TextEncoding> UTF32();
Ref<TextEncoding> ASCII();
Ref<TextEncoding> MacRoman();
Ref<TextEncoding> ISOLatin1();
Ref<TextEncoding> WindowsLatin1();
}  // namespace Encodings

}  // namespace framework
