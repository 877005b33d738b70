#include "platform/framework/TextEncoding.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework/FrameworkExceptions.h"

namespace framework {

TextEncoding::TextEncoding(std::string internetName, std::string iconvName)
    : internetName_(std::move(internetName)), iconvName_(std::move(iconvName)) {}

namespace {

using ConversionName = std::pair<std::string, std::string>;  // to, from, as iconv names them

// Opening a conversion costs more than most texts take to convert, and every string that crosses to
// the native side converts: handles are kept for the whole run, each lent to one user at a time.
std::mutex& poolMutex() {
    static auto& mutex = *new std::mutex;
    return mutex;
}

std::map<ConversionName, std::vector<iconv_t>>& idleHandles() {
    static auto& pool = *new std::map<ConversionName, std::vector<iconv_t>>;
    return pool;
}

class Converter {
public:
    Converter(const TextEncoding& from, const TextEncoding& to) : name_(to.IconvName(), from.IconvName()) {
        {
            std::lock_guard<std::mutex> lock(poolMutex());
            auto& idle = idleHandles()[name_];
            if (!idle.empty()) {
                handle_ = idle.back();
                idle.pop_back();
                return;
            }
        }
        handle_ = iconv_open(name_.first.c_str(), name_.second.c_str());
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            throw UnsupportedFormatException("No conversion from " + from.InternetName() + " to " +
                                             to.InternetName());
    }
    ~Converter() {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state for the next user
        std::lock_guard<std::mutex> lock(poolMutex());
        idleHandles()[name_].push_back(handle_);
    }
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
    ConversionName name_;
    iconv_t handle_;
};

Ref<TextEncoding> make(const char* internetName, const char* iconvName) {
    return New<TextEncoding>(internetName, iconvName);
}

// The bytes of one code unit: text in UTF-16 or UTF-32 is a whole number of them.
std::size_t unitSize(const TextEncoding& encoding) {
    const std::string& name = encoding.IconvName();
    return name.starts_with("UTF-16") ? 2 : name.starts_with("UTF-32") ? 4 : 1;
}

}  // namespace

std::string TextEncoding::Convert(const std::string& bytes, const TextEncoding& from, const TextEncoding& to) {
    // Checked before the mark is read and before the same encoding answers its bytes unchanged.
    if (bytes.size() % unitSize(from) != 0) throw UnsupportedFormatException("The text ends inside a character");
    // UTF-16 that names no order: a byte-order mark tells it and is no part of the text; without one the
    // text is big-endian.
    if (from.InternetName() == "UTF-16" && (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")))
        return Convert(bytes.substr(2), bytes[0] == '\xFF' ? *Encodings::UTF16LE() : *Encodings::UTF16BE(), to);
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
