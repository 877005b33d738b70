#include "platform/framework/TextEncoding.h"

#include <iconv.h>

#include <cerrno>

#include "platform/framework/FrameworkExceptions.h"

namespace framework {

TextEncoding::TextEncoding(std::string internetName, std::string iconvName)
    : internetName_(std::move(internetName)), iconvName_(std::move(iconvName)) {}

namespace {

class Converter {
public:
    Converter(const TextEncoding& from, const TextEncoding& to)
        : handle_(iconv_open(to.IconvName().c_str(), from.IconvName().c_str())) {
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            throw UnsupportedFormatException("No conversion from " + from.InternetName() + " to " +
                                             to.InternetName());
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::string Run(const std::string& bytes) {
        std::string out;
        char buffer[4096];
        char* in = const_cast<char*>(bytes.data());
        size_t inLeft = bytes.size();
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            size_t done = iconv(handle_, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, outPtr);
            if (done == static_cast<size_t>(-1) && errno != E2BIG)
                throw UnsupportedFormatException("The text cannot be converted to the encoding");
        }
        return out;
    }

private:
    iconv_t handle_;
};

Ref<TextEncoding> make(const char* internetName, const char* iconvName) {
    return New<TextEncoding>(internetName, iconvName);
}

}  // namespace

std::string TextEncoding::Convert(const std::string& bytes, const TextEncoding& from, const TextEncoding& to) {
    if (from.Equals(to)) return bytes;
    return Converter(from, to).Run(bytes);
}

namespace Encodings {
Ref<TextEncoding> UTF8() { static auto e = make("UTF-8", "UTF-8"); return e; }
Ref<TextEncoding> UTF16() { static auto e = make("UTF-16", "UTF-16BE"); return e; }
Ref<TextEncoding> UTF16LE() { static auto e = make("UTF-16LE", "UTF-16LE"); return e; }
Ref<TextEncoding> UTF16BE() { static auto e = make("UTF-16BE", "UTF-16BE"); return e; }
Ref<TextEncoding> UTF32() { static auto e = make("UTF-32", "UTF-32BE"); return e; }
Ref<TextEncoding> ASCII() { static auto e = make("US-ASCII", "ASCII"); return e; }
Ref<TextEncoding> MacRoman() { static auto e = make("macintosh", "MACINTOSH"); return e; }
Ref<TextEncoding> ISOLatin1() { static auto e = make("ISO-8859-1", "ISO-8859-1"); return e; }
Ref<TextEncoding> WindowsLatin1() { static auto e = make("windows-1252", "CP1252"); return e; }
}  // namespace Encodings

}  // namespace framework
