#pragma once
#include <string>
#include <string_view>

#include "platform/objc/Owned.h"
#include "platform/objc/Runtime.h"

namespace objc {

// NSString's text at the send path's level, through its UTF-16 characters, so that embedded NULs and
// characters outside the basic plane survive both ways.

// A Linux file name may hold any bytes. In UTF-8 text, each byte that is no part of a well-formed
// sequence (0x80-0xFF: bytes below are always well-formed) becomes the private-use character
// U+EF80-U+EFFF and turns back into that byte on the way back, so such a name crosses to NSString and
// back unchanged (GNUstep refuses an unpaired surrogate, the other way to carry such a byte). A
// character of that range in the text itself has its own three bytes kept so, which keeps the mapping
// one to one. Where the text is only shown, a stray byte becomes U+FFFD instead.
enum class StrayBytes { Kept, Shown };

// True when every byte is part of a well-formed UTF-8 sequence: text, not merely a name.
bool isUTF8(std::string_view bytes);
// UTF-8 text (and stray bytes) as UTF-16 code units.
std::u16string charactersOfUTF8(std::string_view bytes, StrayBytes stray = StrayBytes::Kept);
// The code point at `at`, which moves past it: a surrogate pair gives its character, a surrogate that is no
// half of a pair stays itself.
char32_t nextCodePoint(std::u16string_view units, std::size_t& at);
// True when a surrogate in the units is no half of a pair: text no well-formed source makes.
bool holdsLoneSurrogate(std::u16string_view units);
// UTF-16 code units as UTF-8: U+EF80-U+EFFF gives back its byte; an unpaired surrogate, which no UTF-8
// text can hold, becomes U+FFFD.
std::string utf8OfCharacters(std::u16string_view units);

// Bytes in which each UTF-8 character U+EF80-U+EFFF is the byte it stands for again; every other byte,
// well-formed or not, stays as it is.
std::string strayBytesRestored(std::string_view bytes);

// An NSString's UTF-16 code units; nil gives none.
std::u16string charactersOf(Id nsstring);
// The same into the caller's buffer, which a writer of many strings reuses.
void charactersOf(Id nsstring, std::u16string& units);
// An NSString's text as UTF-8 (utf8OfCharacters); nil gives the empty string.
std::string toUTF8(Id nsstring);
// True when the NSString holds a lone surrogate; nil holds none.
bool holdsLoneSurrogate(Id nsstring);
// A new NSString holding the UTF-16 code units, an unpaired surrogate included; the caller owns it.
Owned newNSString(const std::u16string& units);
// Foundation's UTF-16 in the machine's byte order: units given in it are read without looking for a mark.
extern const NSUInteger kUnmarkedUTF16Encoding;
// True when the units begin with U+FEFF or U+FFFE, which Foundation's character initialiser and its
// readers of UTF-16 take for a byte-order mark.
bool beginsWithMark(std::u16string_view units);
// A new string of the class (NSString, NSMutableString or one of theirs) holding exactly the code units, a
// leading U+FEFF or U+FFFE included, which Foundation's character initialiser takes for a byte-order mark;
// nil where Foundation refuses the units (an unpaired surrogate). The caller owns it.
Owned newString(ClassRef cls, std::u16string_view units);
// The same of UTF-8 text, a leading U+FEFF included; nil for bytes that are no UTF-8.
Owned newStringOfUTF8(ClassRef cls, std::string_view bytes);

}  // namespace objc
