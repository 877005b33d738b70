#include "platform/framework/URLPath.h"

#include <algorithm>

#include "platform/framework/Hex.h"

namespace framework {

namespace {

std::string_view escapedPath(std::string_view url) {
    url.remove_prefix(URLSchemeLength(url));
    if (url.substr(0, 2) == "//") url.remove_prefix(std::min(url.find('/', 2), url.size()));
    return url.substr(0, std::min(url.find_first_of(";?#"), url.size()));
}

// A byte a path keeps as it is in a URL, in every locale.
bool isPlain(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '-' ||
           byte == '.' || byte == '_' || byte == '~' || byte == '/';
}

}  // namespace

std::size_t URLSchemeLength(std::string_view text) {
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (text.empty() || !letter(text[0])) return 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == ':') return i + 1;
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return 0;
    }
    return 0;
}

std::optional<std::string> URLPath(std::string_view url) {
    std::string_view escaped = escapedPath(url);
    std::string path;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '%') {
            path += escaped[i];
            continue;
        }
        int high = i + 2 < escaped.size() ? HexDigitValue(escaped[i + 1]) : -1;
        int low = high >= 0 ? HexDigitValue(escaped[i + 2]) : -1;
        if (low < 0) return std::nullopt;
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    if (path.find('\0') != std::string::npos) return std::nullopt;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string URLEscapedPath(std::string_view path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (unsigned char byte : path) {
        if (isPlain(byte)) escaped += static_cast<char>(byte);
        else escaped += {'%', hex[byte >> 4], hex[byte & 15]};
    }
    return escaped;
}

}  // namespace framework
