/*
 * Converts text between UTF-8, UTF-16 code units and NSString. On the way in, sequenceLength finds
 * how many bytes form a character, decoded reads it and charactersOfUTF8 writes its units; on the
 * way out, charactersOf copies a string's units and utf8OfCharacters encodes them. New strings go
 * through newString, which keeps a leading mark, and newNSString turns to withLoneSurrogates when
 * that gives null. Both directions rely on kStrayByteBase and standsForAByte, so a change to that
 * range affects both.
 */
#include "platform/objc/NativeStrings.h"

#include <bit>
#include <utility>
#include <vector>

#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace objc {

namespace {

struct CharacterRange {
    NSUInteger location, length;
};

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Writes the shortest form, six bits to each trailing byte: U+20AC becomes E2 82 AC. Surrogates
// are not checked here, so the caller replaces them first.
void appendUTF8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Answers 0 past the end, so a sequence cut short is never read beyond the view. A real NUL also
// gives 0, which is why within checks the size as well.
unsigned char byteAt(std::string_view bytes, std::size_t at) {
    return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0;
}

// The length of the well-formed UTF-8 sequence at the start, 0 when there is none; no overlong form,
// no surrogate and nothing past U+10FFFF is well-formed.
std::size_t sequenceLength(std::string_view bytes, std::size_t at) {
    unsigned char lead = byteAt(bytes, at);
    auto within = [&](std::size_t offset, unsigned char low, unsigned char high) {
        unsigned char byte = byteAt(bytes, at + offset);
        return at + offset < bytes.size() && byte >= low && byte <= high;
    };
    if (lead < 0x80) return 1;
    // Leads C0 and C1 could only begin overlong forms, and 80-BF are trailing bytes, so all of
    // these fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) return within(1, 0x80, 0xBF) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // After E0, a second byte below A0 would encode something under U+0800 in too many bytes;
        // after ED, one above 9F would encode a surrogate.
        unsigned char low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
        return within(1, low, high) && within(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // After F0, a second byte below 90 would be overlong; after F4, one above 8F would pass
        // U+10FFFF.
        unsigned char low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
        return within(1, low, high) && within(2, 0x80, 0xBF) && within(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

// Expects a length of 1 to 4 that sequenceLength gave for the same place; the length picks the
// mask that strips the marker bits from the lead byte.
char32_t decoded(std::string_view bytes, std::size_t at, std::size_t length) {
    static const unsigned char leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t c = byteAt(bytes, at) & leadMask[length];
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (byteAt(bytes, at + i) & 0x3F);
    return c;
}

constexpr char32_t kStrayByteBase = 0xEF00;  // plus the byte, 0x80-0xFF

bool standsForAByte(char32_t c) { return c >= kStrayByteBase + 0x80 && c <= kStrayByteBase + 0xFF; }

}  // namespace

bool isUTF8(std::string_view bytes) {
    for (std::size_t at = 0, length = 0; at < bytes.size(); at += length)
        if ((length = sequenceLength(bytes, at)) == 0) return false;
    return true;
}

std::u16string charactersOfUTF8(std::string_view bytes, StrayBytes stray) {
    std::u16string units;
    // Enough for any input: a byte yields at most one unit, and four bytes yield two.
    units.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t length = sequenceLength(bytes, at);
        // Text that holds a character standing for a byte has each of its bytes kept so, one to one.
        if (length == 3 && stray == StrayBytes::Kept && standsForAByte(decoded(bytes, at, length))) length = 0;
        // One byte is consumed, not the whole sequence. Kept text holding U+EF80 (EE BE 80) thus
        // becomes U+EFEE, U+EFBE, U+EF80, and utf8OfCharacters turns these back into the same
        // three bytes.
        if (length == 0) {
            units += stray == StrayBytes::Kept ? static_cast<char16_t>(kStrayByteBase + byteAt(bytes, at)) : u'\uFFFD';
            ++at;
            continue;
        }
        char32_t c = decoded(bytes, at, length);
        if (c < 0x10000) {
            units += static_cast<char16_t>(c);
        } else {
            // U+1F600 less 0x10000 is 0xF600: the upper ten bits give D83D, the lower ten DE00.
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        at += length;
    }
    return units;
}

// The caller must ensure that at is below units.size(). A high surrogate at the end or before
// anything but a low one is returned alone, and at moves by one.
char32_t nextCodePoint(std::u16string_view units, std::size_t& at) {
    char32_t unit = units[at++];
    if (isHighSurrogate(unit) && at < units.size() && isLowSurrogate(units[at]))
        unit = 0x10000 + ((unit - 0xD800) << 10) + (units[at++] - 0xDC00);
    return unit;
}

bool holdsLoneSurrogate(std::u16string_view units) {
    for (std::size_t at = 0; at < units.size();) {
        char32_t c = nextCodePoint(units, at);
        if (isHighSurrogate(c) || isLowSurrogate(c)) return true;
    }
    return false;
}

std::string utf8OfCharacters(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t at = 0; at < units.size();) {
        char32_t c = nextCodePoint(units, at);
        if (standsForAByte(c))
            out += static_cast<char>(c - kStrayByteBase);
        else
            appendUTF8(out, isHighSurrogate(c) || isLowSurrogate(c) ? char32_t{0xFFFD} : c);
    }
    return out;
}

// Unlike utf8OfCharacters this works on bytes throughout, so ill-formed bytes are copied one at a
// time instead of being replaced.
std::string strayBytesRestored(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t length = sequenceLength(bytes, at);
        char32_t c = length == 3 ? decoded(bytes, at, length) : 0;
        if (standsForAByte(c)) {
            out += static_cast<char>(c - kStrayByteBase);
        } else {
            out.append(bytes.substr(at, length ? length : 1));
        }
        at += length ? length : 1;
    }
    return out;
}

void charactersOf(Id nsstring, std::u16string& units) {
    static const Sel lengthOf = selector("length"), getCharacters = selector("getCharacters:range:");
    auto length = send<NSUInteger>(nsstring, lengthOf);
    // Sizes the buffer to the string exactly, dropping whatever an earlier use left in it.
    units.resize(length);
    if (length > 0) send(nsstring, getCharacters, units.data(), CharacterRange{0, length});
}

std::u16string charactersOf(Id nsstring) {
    std::u16string units;
    charactersOf(nsstring, units);
    return units;
}

bool holdsLoneSurrogate(Id nsstring) { return nsstring && holdsLoneSurrogate(charactersOf(nsstring)); }

std::string toUTF8(Id nsstring) { return utf8OfCharacters(charactersOf(nsstring)); }

const NSUInteger kUnmarkedUTF16Encoding = std::endian::native == std::endian::little ? 0x94000100 : 0x90000100;

bool beginsWithMark(std::u16string_view units) {
    return !units.empty() && (units[0] == u'\uFEFF' || units[0] == u'\uFFFE');
}

namespace {

constexpr NSUInteger kUTF8Encoding = 4;

bool beginsWithMark(std::string_view bytes) { return bytes.starts_with("\xEF\xBB\xBF"); }

Owned initialised(const char* className, const std::u16string& units) { return newString(lookUpClass(className), units); }

// A one-unit string holding the lone surrogate, cut from a pair: GNUstep keeps the half an edit leaves.
Id loneSurrogate(char16_t unit) {
    // The missing half is filled with an arbitrary partner to make a valid pair: D83D is paired
    // with DC00 and cut out at index 0, while a low half follows D800 and is cut out at index 1.
    const std::u16string pair = isHighSurrogate(unit) ? std::u16string{unit, u'\xDC00'} : std::u16string{u'\xD800', unit};
    Owned whole = initialised("NSString", pair);
    return send<Id>(whole.get(), "substringWithRange:", CharacterRange{isHighSurrogate(unit) ? 0u : 1u, 1});
}

// GNUstep refuses a new string with an unpaired surrogate: each one goes in as a stand-in first and is put
// in place by an edit, which GNUstep does not check.
Owned withLoneSurrogates(const std::u16string& units) {
    std::u16string standIns = units;
    std::vector<std::size_t> lone;
    for (std::size_t at = 0; at < units.size();) {
        std::size_t start = at;
        char32_t c = nextCodePoint(units, at);
        if (isHighSurrogate(c) || isLowSurrogate(c)) {
            lone.push_back(start);
            standIns[start] = u'\uFFFD';
        }
    }
    AutoreleasePool pool;  // the cut halves are autoreleased
    Owned text = initialised("NSMutableString", standIns);
    for (std::size_t at : lone)
        send(text.get(), "replaceCharactersInRange:withString:", CharacterRange{at, 1}, loneSurrogate(units[at]));
    // The copy carries a reference of its own, so the result outlives both the mutable string and
    // the pool.
    return Owned(send<Id>(text.get(), "copy"));
}

}  // namespace

Owned newString(ClassRef cls, std::u16string_view units) {
    static const Sel alloc = selector("alloc"), initWithBytes = selector("initWithBytes:length:encoding:"),
                     initWithCharacters = selector("initWithCharacters:length:");
    Id allocated = send<Id>(cls, alloc);
    // Naming the byte order keeps the leading mark as text; this initialiser counts bytes, hence
    // twice the number of units.
    if (beginsWithMark(units))
        return Owned(send<Id>(allocated, initWithBytes, static_cast<const void*>(units.data()),
                              static_cast<NSUInteger>(units.size() * 2), kUnmarkedUTF16Encoding));
    return Owned(send<Id>(allocated, initWithCharacters, static_cast<const char16_t*>(units.data()),
                          static_cast<NSUInteger>(units.size())));
}

Owned newStringOfUTF8(ClassRef cls, std::string_view bytes) {
    // Text with a leading mark goes through UTF-16 so that newString can keep the mark. Shown
    // replaces nothing here, since isUTF8 has passed, whereas Kept would split a character in
    // U+EF80-U+EFFF into three units.
    if (beginsWithMark(bytes)) return isUTF8(bytes) ? newString(cls, charactersOfUTF8(bytes, StrayBytes::Shown)) : Owned();
    static const Sel alloc = selector("alloc"), initWithBytes = selector("initWithBytes:length:encoding:");
    Id allocated = send<Id>(cls, alloc);
    return Owned(send<Id>(allocated, initWithBytes, static_cast<const void*>(bytes.data()),
                          static_cast<NSUInteger>(bytes.size()), kUTF8Encoding));
}

// The costlier edit route runs only when the direct one gives null.
Owned newNSString(const std::u16string& units) {
    Owned text = initialised("NSString", units);
    return text.get() ? std::move(text) : withLoneSurrogates(units);
}

}  // namespace objc
