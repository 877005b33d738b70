/*
 * Implements a string as bytes plus an optional encoding, with two families of operations. The
 * byte-wise ones work on the stored bytes and keep the encoding; the character-wise and
 * case-insensitive ones go through UTF-8, and comparing and searching also fold case. InStr
 * additionally remembers in the source where it last stopped, so repeated finds need not walk the
 * text from its beginning, and any change to the bytes has to drop that memory.
 */
#include "platform/framework/String.h"

#include <glib.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/framework/AsciiCase.h"
#include "platform/framework/FrameworkExceptions.h"

namespace framework {

String::String() : encoding_(Encodings::UTF8()) {}
String::String(const char* utf8) : bytes_(utf8 ? utf8 : ""), encoding_(Encodings::UTF8()) {}
String::String(std::string_view utf8) : bytes_(utf8), encoding_(Encodings::UTF8()) {}
String::String(const std::string& utf8) : bytes_(utf8), encoding_(Encodings::UTF8()) {}

// Neither checks nor converts the bytes. The result starts without a remembered search place, and
// a nil encoding makes it raw bytes.
String String::FromBytes(std::string bytes, Ref<TextEncoding> encoding) {
    String result;
    result.bytes_ = std::move(bytes);
    result.encoding_ = std::move(encoding);
    return result;
}

String String::ConvertEncoding(const Ref<TextEncoding>& to) const {
    if (!encoding_) throw UnsupportedFormatException("The string has no text encoding to convert from");
    if (!to) throw NilObjectException("No text encoding to convert to");
    return FromBytes(TextEncoding::Convert(bytes_, *encoding_, *to), to);
}

String String::DefineEncoding(Ref<TextEncoding> encoding) const { return FromBytes(bytes_, std::move(encoding)); }

std::string String::ToUTF8() const {
    if (!encoding_) return bytes_;  // raw bytes: nothing to convert from, the bytes stand for themselves
    return TextEncoding::Convert(bytes_, *encoding_, *Encodings::UTF8());
}

namespace {

bool isAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

int sign(int value) { return (value > 0) - (value < 0); }

std::string asciiLowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; });
    return text;
}

// False for pure ASCII as well, although it has letters to fold; folded handles that case before
// asking.
bool isFoldableText(const std::string& utf8) {
    return !isAscii(utf8) && g_utf8_validate(utf8.data(), static_cast<gssize>(utf8.size()), nullptr);
}

// Folding can change the length: "ß" becomes the two bytes "ss". GLib allocates the result, so it
// is released with g_free.
std::string casefold(const char* utf8, std::size_t size) {
    std::unique_ptr<gchar, decltype(&g_free)> fold(g_utf8_casefold(utf8, static_cast<gssize>(size)), g_free);
    return fold.get();
}

// ASCII takes a cheap path that gives the same result as Unicode folding would. Bytes that are not
// valid UTF-8 come back unchanged.
std::string folded(const std::string& utf8) {
    if (isAscii(utf8)) return asciiLowered(utf8);
    if (!isFoldableText(utf8)) return utf8;
    return casefold(utf8.data(), utf8.size());
}

// Steps over one lead byte and the continuation bytes (binary 10xxxxxx) after it. The offset must
// lie inside the text; in "é", stored as C3 A9, it goes from 0 to 2.
std::size_t nextCharacter(const std::string& utf8, std::size_t at) {
    ++at;
    while (at < utf8.size() && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80) ++at;
    return at;
}

// A place in a text as String::Place keeps it: whether the text reads as characters (it is UTF-8; otherwise
// every byte is one and nothing folds), and how many characters come before a byte offset.
struct TextPlace {
    bool known = false, characters = false;
    std::size_t character = 0, byte = 0;

    // The word holds known in bit 63, characters in bit 62, the character count in bits 31 to 61
    // and the byte offset in bits 0 to 30. A zero word therefore means that nothing is known yet.
    static constexpr unsigned kBits = 31;
    static constexpr std::size_t kLimit = (std::size_t{1} << kBits) - 1;

    static TextPlace Of(std::uint64_t word) {
        return {(word >> 63) != 0, ((word >> 62) & 1) != 0, static_cast<std::size_t>((word >> kBits) & kLimit),
                static_cast<std::size_t>(word & kLimit)};
    }
    std::uint64_t Word() const {
        // A position too large for 31 bits is dropped and only the two flags are kept, so the next
        // find walks from the start of the text. The nested call ends at once, since its counts
        // are zero.
        if (character > kLimit || byte > kLimit) return TextPlace{known, characters}.Word();
        return std::uint64_t{known} << 63 | std::uint64_t{characters} << 62 | std::uint64_t{character} << kBits | byte;
    }
};

std::string comparable(const String& s) {
    try {
        return s.ToUTF8();
    } catch (const UnsupportedFormatException&) {
        return s.Bytes();  // bytes that are not text in their encoding compare as bytes
    }
}

}  // namespace

std::string String::CaseFolded() const { return folded(comparable(*this)); }

// Mode 0 looks at the stored bytes only, so the same text in two encodings can differ. Any other
// mode orders by the bytes of the folded UTF-8, not by a language's sorting rules.
int String::Compare(const String& a, const String& b, int mode) {
    if (mode == 0) return sign(a.bytes_.compare(b.bytes_));
    return sign(a.CaseFolded().compare(b.CaseFolded()));
}

// The text is read from the start'th character on, from the place the last find in it stopped where that
// is not past the start, and folded only as far as the match, in ever longer stretches.
std::size_t String::InStr(std::size_t start, const String& source, const String& find) {
    // Text that is already UTF-8, or has no encoding, is searched without a copy. Otherwise the
    // remembered place counts bytes of the converted text, which comes out the same at each call.
    const bool inPlace = !source.encoding_ || source.encoding_->Equals(*Encodings::UTF8());
    const std::string converted = inPlace ? std::string() : comparable(source);
    const std::string& text = inPlace ? source.bytes_ : converted;
    const std::string needle = find.CaseFolded();
    // A start of 0 and a start of 1 both mean the first character; first counts from 0.
    const std::size_t first = start > 0 ? start - 1 : 0;
    TextPlace place = TextPlace::Of(source.place_.Load());
    if (!place.known)
        place = {true, isAscii(text) || g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)};
    if (!place.characters) {
        source.place_.Store(place.Word());
        const std::size_t at = first > text.size() ? std::string::npos : text.find(needle, first);
        return at == std::string::npos ? 0 : at + 1;
    }
    // The walk only goes forward, so a remembered place past the start is given up for the
    // beginning of the text. For "aéb" and start 3, the loop moves from character 0, byte 0 to
    // character 2, byte 3.
    if (first < place.character) place.character = place.byte = 0;
    for (; place.character < first && place.byte < text.size(); ++place.character)
        place.byte = nextCharacter(text, place.byte);
    // Stored before the search, so that a find without a match still saves the next one this walk.
    source.place_.Store(place.Word());
    if (place.character < first) return 0;
    if (needle.empty()) return first + 1;
    // The folded characters, with where each begins in the fold and in the text. A match counts only where
    // it begins and ends between two of the text's characters.
    std::string folded;
    // The two lists run in parallel: entry i describes the text's character first + i.
    std::vector<std::size_t> starts, bytes;
    // The first stretch is at least 256 folded bytes and the target doubles each round, so a near
    // match costs little even in a long text.
    for (std::size_t at = place.byte, reach = std::max<std::size_t>(2 * needle.size(), 256), scan = 0;; reach *= 2) {
        for (; folded.size() < reach && at < text.size(); at = nextCharacter(text, at)) {
            starts.push_back(folded.size()), bytes.push_back(at);
            const char unit = text[at];
            if (static_cast<unsigned char>(unit) < 0x80) folded += AsciiLower(unit);
            else folded += casefold(text.data() + at, nextCharacter(text, at) - at);
        }
        for (std::size_t found = folded.find(needle, scan); found != std::string::npos;
             found = folded.find(needle, found + 1)) {
            // Searching "ß" for "s" finds the fold "ss" at 0, but the match would end inside the
            // character, and at 1 it would begin inside it; both are rejected and the answer is 0.
            // Searching for "SS" covers the whole character and answers 1.
            const auto begin = std::lower_bound(starts.begin(), starts.end(), found);
            const std::size_t after = found + needle.size();
            const bool ends = after == folded.size() || std::binary_search(starts.begin(), starts.end(), after);
            if (begin == starts.end() || *begin != found || !ends) continue;
            const std::size_t index = static_cast<std::size_t>(begin - starts.begin());
            // The place kept is where the match begins, so a loop that continues behind it walks
            // only over the match.
            source.place_.Store(TextPlace{true, true, first + index, bytes[index]}.Word());
            return first + index + 1;
        }
        if (at == text.size()) return 0;
        // Only a match reaching into the next stretch is still untested. With 256 folded bytes and
        // a needle of 3, offsets up to 253 have been tried, so the scan resumes at 254.
        scan = folded.size() >= needle.size() ? folded.size() - needle.size() + 1 : 0;
    }
}

std::size_t String::InStrB(std::size_t start, const String& source, const String& find) {
    std::size_t at = source.bytes_.find(find.bytes_, start > 0 ? start - 1 : 0);
    return at == std::string::npos ? 0 : at + 1;
}

String String::LeftB(std::size_t count) const { return FromBytes(bytes_.substr(0, count), encoding_); }

String String::RightB(std::size_t count) const {
    // Without this limit the unsigned subtraction below would wrap around for a count above the
    // length.
    count = std::min(count, bytes_.size());
    return FromBytes(bytes_.substr(bytes_.size() - count), encoding_);
}

namespace {

bool continuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The byte offset after the first count characters of UTF-8 text.
std::size_t afterCharacters(const std::string& utf8, std::size_t count) {
    // Stops at the end of the text when it has fewer characters than asked for, so the offset is
    // always valid for substr.
    std::size_t at = 0;
    for (std::size_t characters = 0; at < utf8.size() && characters < count; ++characters) {
        ++at;
        while (at < utf8.size() && continuationByte(utf8[at])) ++at;
    }
    return at;
}

}  // namespace

std::size_t String::Len() const {
    std::string utf8 = ToUTF8();
    // Each character has exactly one byte that is not a continuation byte, so "héllo", six bytes
    // long, counts 5.
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char byte) { return !continuationByte(byte); }));
}

String String::Left(std::size_t count) const {
    std::string utf8 = ToUTF8();
    // The result is marked UTF-8, whatever encoding this string is in.
    return String(utf8.substr(0, afterCharacters(utf8, count)));
}

String String::Right(std::size_t count) const {
    std::size_t length = Len();
    std::string utf8 = ToUTF8();
    // Skips the characters in front of the wanted ones: for "héllo" and a count of 3 it skips 2
    // characters, which are 3 bytes, and leaves "llo".
    return String(utf8.substr(afterCharacters(utf8, length - std::min(count, length))));
}

String String::ReplaceAll(const String& find, const String& replacement) const {
    // An empty text would match at the same offset forever, so the loop must not start with one.
    if (find.bytes_.empty()) return *this;
    std::string out;
    std::size_t from = 0;
    // The search resumes behind each match in the original bytes, so replacements are not searched
    // again: replacing "aa" by "b" in "aaa" gives "ba".
    for (std::size_t at; (at = bytes_.find(find.bytes_, from)) != std::string::npos; from = at + find.bytes_.size())
        out.append(bytes_, from, at - from).append(replacement.bytes_);
    out.append(bytes_, from);
    return FromBytes(std::move(out), encoding_);
}

String String::NthField(const String& source, const String& separator, std::size_t field) {
    const std::string& bytes = source.bytes_;
    const std::string& mark = separator.bytes_;
    if (field < 1 || mark.empty()) return FromBytes(std::string(), source.encoding_);
    std::size_t from = 0;
    // Each round moves past one separator. Field 2 of "a,b,c" starts at offset 2 and ends before
    // the separator at 3, giving "b".
    for (std::size_t skipped = 1; skipped < field; ++skipped) {
        std::size_t at = bytes.find(mark, from);
        if (at == std::string::npos) return FromBytes(std::string(), source.encoding_);
        from = at + mark.size();
    }
    std::size_t end = bytes.find(mark, from);
    return FromBytes(bytes.substr(from, end == std::string::npos ? std::string::npos : end - from), source.encoding_);
}

String operator+(const String& a, const String& b) {
    String result = a;
    result += b;
    return result;
}

String& String::operator+=(const String& other) {
    // Text joins in this string's encoding; a string without one takes the other's bytes as they are.
    bool sameEncoding = !encoding_ || !other.encoding_ || encoding_->Equals(*other.encoding_);
    // A conversion that raises does so before anything is appended, so this string keeps its old
    // bytes.
    bytes_ += sameEncoding ? other.bytes_ : other.ConvertEncoding(encoding_).bytes_;
    // The appended bytes can change whether the text is valid UTF-8, so what InStr remembered no
    // longer holds.
    place_ = Place();
    return *this;
}

String EndOfLine() { return "\n"; }

}  // namespace framework
