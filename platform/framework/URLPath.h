#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace framework {

// The length of the scheme the text begins with, its colon included (a letter, then letters, digits, "+",
// "-" or "."); 0 for text that begins with none.
std::size_t URLSchemeLength(std::string_view text);

// The path a URL's text names, decoded byte for byte: what follows the scheme and the authority, up to the
// parameters, the query or the fragment, its escapes made bytes (which need not be UTF-8) and a trailing
// slash dropped. Empty for a URL without a path. Nothing for a broken escape, and nothing for a path
// that holds a NUL: no file name holds one, and cutting the name there would name another file.
// "%80" is the byte 0x80 and "%EE%BE%80" the three bytes of U+EF80, as every other program reads them.
std::optional<std::string> URLPath(std::string_view url);

// The path as a URL's escaped path, which URLPath reads back as the same bytes: every byte but letters,
// digits, "-", ".", "_", "~" and "/" escaped as itself, a byte that is no UTF-8 too.
std::string URLEscapedPath(std::string_view path);

}  // namespace framework
