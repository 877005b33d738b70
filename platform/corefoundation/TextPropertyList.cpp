#include "platform/corefoundation/TextPropertyList.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/corefoundation/CFNumber.h"
#include "platform/corefoundation/CFDate.h"
#include "platform/corefoundation/Objects.h"
#include "platform/corefoundation/PropertyListFault.h"
#include "platform/framework/Decimal.h"
#include "platform/framework/Hex.h"
#include "platform/objc/NativeStrings.h"

namespace corefoundation {

namespace {

// The text reader's own classes of bytes: white space, and the bytes an unquoted string is made of (every
// printing ASCII character but the format's punctuation and quotes).
bool isSpace(uint8_t c) { return c == ' ' || (c >= '\b' && c <= '\r'); }

bool isUnquoted(uint8_t c) { return c > ' ' && c < 0x7F && !std::strchr("\"'(),;<=>[\\]`{}", c); }

int base64Value(uint8_t c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    return c == '+' ? 62 : c == '/' ? 63 : -1;
}

bool hasLoneSurrogate(const std::u16string& units) {
    for (std::size_t at = 0; at < units.size();)
        if (char32_t c = objc::nextCodePoint(units, at); c >= 0xD800 && c <= 0xDFFF) return true;
    return false;
}

// Base-64 as GNUstep decodes it: bytes outside the alphabet are skipped, a digit after padding is refused,
// padding after whole groups stands for one zero byte, and data of no byte from a text of some is refused.
std::vector<uint8_t> fromBase64(std::string_view text) {
    std::vector<uint8_t> bytes;
    uint32_t group = 0;
    int digits = 0;
    bool padded = false;
    for (char c : text) {
        int value = base64Value(static_cast<uint8_t>(c));
        padded = padded || c == '=';
        if (value < 0) continue;
        if (padded) fail("Base-64 data goes on after its padding");
        group = group << 6 | static_cast<uint32_t>(value);
        if (++digits < 4) continue;
        for (int shift : {16, 8, 0}) bytes.push_back(static_cast<uint8_t>(group >> shift));
        group = 0;
        digits = 0;
    }
    if (digits == 2) bytes.push_back(static_cast<uint8_t>(group >> 4));
    if (digits == 3) bytes.insert(bytes.end(), {static_cast<uint8_t>(group >> 10), static_cast<uint8_t>(group >> 2)});
    if (digits == 0 && padded) bytes.push_back(0);
    if (bytes.empty() && !text.empty()) fail("Base-64 data holds no whole byte");
    return bytes;
}

// Days from 1970-01-01 to the day of the proleptic Gregorian calendar.
long long daysFromCivil(long long year, unsigned month, unsigned day) {
    year -= month <= 2;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

// Seconds since the reference date of "2001-01-01 00:00:00 +0000" as GNUstep writes it: fields of one or
// two digits (a year of up to four, a zone of up to four) and in range. What follows the zone is not read,
// as GNUstep does not read it.
double dateFrom(std::string_view text) {
    std::size_t at = 0;
    auto bad = [] { fail("A date is not of the form 2001-01-01 00:00:00 +0000 in range"); };
    auto number = [&](std::size_t digits, long long least, long long most) {
        std::size_t start = at;
        long long value = 0;
        while (at < text.size() && at - start < digits && text[at] >= '0' && text[at] <= '9') value = value * 10 + (text[at++] - '0');
        if (at == start || value < least || value > most) bad();
        return value;
    };
    auto after = [&](char c) {
        if (at >= text.size() || text[at] != c) bad();
        while (++at < text.size() && c == ' ' && text[at] == ' ') {}
    };
    long long year = number(4, 1, 9999);
    after('-');
    long long month = number(2, 1, 12);
    after('-');
    long long day = number(2, 1, 31);
    after(' ');
    long long seconds = number(2, 0, 23) * 3600;
    after(':');
    seconds += number(2, 0, 59) * 60;
    after(':');
    seconds += number(2, 0, 59);
    after(' ');
    if (at >= text.size() || (text[at] != '+' && text[at] != '-')) bad();
    long long sign = text[at++] == '-' ? -1 : 1, zone = number(4, 0, 2359);
    if (zone % 100 > 59) bad();
    seconds -= sign * (zone / 100 * 3600 + zone % 100 * 60);
    long long days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return static_cast<double>(days * 86400 + seconds) - kCFAbsoluteTimeIntervalSince1970;
}

// An integer as GNUstep reads it: a text starting with "-" as a signed number, any other as an unsigned
// one, each as far as it reads and held at its type's bounds.
objc::Owned integerFrom(const std::string& text) {
    objc::ClassRef number = objc::lookUpClass("NSNumber");
    if (text[0] == '-') return objc::retained(objc::send<objc::Id>(number, "numberWithLongLong:", std::strtoll(text.c_str(), nullptr, 10)));
    return objc::retained(objc::send<objc::Id>(number, "numberWithUnsignedLongLong:", std::strtoull(text.c_str(), nullptr, 10)));
}

std::vector<objc::Id> ids(const std::vector<objc::Owned>& objects) {
    std::vector<objc::Id> out;
    for (const objc::Owned& object : objects) out.push_back(object.get());
    return out;
}

class Reader {
public:
    Reader(const uint8_t* bytes, std::size_t length, int mutability) : bytes_(bytes), length_(length), mutability_(mutability) {}

    // The one item, with nothing after it but white space and comments.
    objc::Owned List() {
        objc::Owned list = item(0);
        skipSpace();
        if (more()) failHere("Bytes after the property list");
        return list;
    }

    // "key = value;" entries of strings to the end.
    objc::Owned StringsFile() {
        std::vector<objc::Owned> keys, values;
        for (skipSpace(); more(); skipSpace()) {
            keys.push_back(stringItem());
            skipSpace();
            if (peek() == '=') {
                ++at_;
                skipSpace();
                values.push_back(stringItem());
                skipSpace();
            } else {
                values.push_back(string(u"", false));
            }
            if (peek() != ';') failHere("A strings file entry does not end in ';'");
            ++at_;
        }
        return dictionaryOf(keys, values, true);
    }

    bool Typed() const { return typed_; }

private:
    bool more() const { return at_ < length_; }
    // GNUstep makes the leaves of a key immutable until a dictionary inside it has read a key of its own.
    bool mutableLeaves() const { return mutability_ == 2 && !inKey_; }
    uint8_t peek() const { return more() ? bytes_[at_] : 0; }
    bool startsWith(const char* text) const {
        std::size_t size = std::strlen(text);
        return length_ - at_ >= size && std::memcmp(bytes_ + at_, text, size) == 0;
    }

    [[noreturn]] void failHere(const std::string& reason) const {
        int line = 1;
        for (std::size_t i = 0; i < at_ && i < length_; ++i) line += bytes_[i] == '\n';
        fail(reason + " (line " + std::to_string(line) + ")");
    }

    // White space and comments; a comment left open runs to the end.
    void skipSpace() {
        while (more()) {
            if (isSpace(peek())) {
                ++at_;
            } else if (startsWith("//")) {
                while (more() && peek() != '\n') ++at_;
            } else if (startsWith("/*")) {
                const void* end = memmem(bytes_ + at_ + 2, length_ - at_ - 2, "*/", 2);
                at_ = end ? static_cast<std::size_t>(static_cast<const uint8_t*>(end) - bytes_) + 2 : length_;
            } else {
                break;
            }
        }
    }

    void expect(uint8_t c, const char* reason) {
        skipSpace();
        if (peek() != c) failHere(reason);
        ++at_;
    }

    // One item. Where no item starts, the reader takes an empty string, as GNUstep's does.
    objc::Owned item(int depth) {
        if (depth > kMaxPropertyListDepth) failHere("Property list nested too deeply");
        skipSpace();
        if (!more()) failHere("The text ends where an item belongs");
        switch (peek()) {
            case '{': return dictionary(depth);
            case '(': return array(depth);
            case '<': return data(mutableLeaves());
            default: return stringItem(mutableLeaves());
        }
    }

    objc::Owned stringItem(bool isMutable = false) {
        if (peek() == '"') return quoted(isMutable);
        std::size_t start = at_;
        while (more() && isUnquoted(peek())) ++at_;
        return utf8String({reinterpret_cast<const char*>(bytes_ + start), at_ - start}, isMutable);
    }

    // A string of text in UTF-8 with no escape, which holds no surrogate.
    static objc::Owned utf8String(std::string_view text, bool isMutable) {
        objc::AutoreleasePool pool;
        return objc::newStringOfUTF8(objc::lookUpClass(isMutable ? "NSMutableString" : "NSString"), text);
    }

    objc::Owned string(const std::u16string& units, bool isMutable) const {
        if (hasLoneSurrogate(units)) failHere("A string holds a lone surrogate");
        objc::AutoreleasePool pool;
        return objc::newString(objc::lookUpClass(isMutable ? "NSMutableString" : "NSString"), units);
    }

    // A quoted string: UTF-8 between the quotes, with C's escapes, octal "\ooo" and "\Uxxxx". An escape of
    // fewer digits than it may have that the closing quote ends gives no character, as in GNUstep.
    objc::Owned quoted(bool isMutable) {
        std::size_t start = ++at_;
        while (more() && peek() != '"') at_ += peek() == '\\' ? 2 : 1;
        if (!more()) failHere("A quoted string is not closed");
        std::string_view text(reinterpret_cast<const char*>(bytes_ + start), at_++ - start);
        if (!objc::isUTF8(text)) failHere("A quoted string is not UTF-8");
        if (text.find('\\') == std::string_view::npos) return utf8String(text, isMutable);
        std::u16string units;
        for (std::size_t i = 0; i < text.size();) {
            std::size_t plain = text.find('\\', i);
            units += objc::charactersOfUTF8(text.substr(i, plain == std::string_view::npos ? std::string_view::npos : plain - i));
            if (plain == std::string_view::npos) break;
            i = escape(text, plain + 1, units);
        }
        return string(units, isMutable);
    }

    // The escape after a backslash at `at`, added to the units; answers where the text goes on.
    static std::size_t escape(std::string_view text, std::size_t at, std::u16string& units) {
        char c = text[at];
        bool octal = c >= '0' && c <= '7', unicode = c == 'U' || c == 'u';
        if (octal || unicode) {
            std::size_t most = octal ? 3 : 4, start = octal ? at : at + 1, end = start;
            unsigned value = 0;
            while (end < text.size() && end - start < most &&
                   (octal ? text[end] >= '0' && text[end] <= '7' : framework::HexDigitValue(text[end]) >= 0))
                value = value * (octal ? 8 : 16) + static_cast<unsigned>(octal ? text[end++] - '0' : framework::HexDigitValue(text[end++]));
            if (end < text.size() || end - start == most) units += static_cast<char16_t>(value);
            return end;
        }
        static constexpr char kNamed[] = "ntrabfv", kControl[] = "\n\t\r\a\b\f\v";
        if (const char* named = std::strchr(kNamed, c); named && c) {
            units += static_cast<char16_t>(kControl[named - kNamed]);
            return at + 1;
        }
        // Any other character stands for itself: a quote, a backslash, a line end, a letter of UTF-8.
        std::size_t end = at + 1;
        while (end < text.size() && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) ++end;
        units += objc::charactersOfUTF8(text.substr(at, end - at));
        return end;
    }

    objc::Owned array(int depth) {
        ++at_;
        std::vector<objc::Owned> values;
        skipSpace();
        if (peek() == ')') {
            ++at_;
        } else {
            while (true) {
                values.push_back(item(depth + 1));
                skipSpace();
                if (peek() == ')') break;
                if (peek() != ',') failHere(more() ? "An array item is not followed by ',' or ')'" : "An array is not closed");
                ++at_;
                skipSpace();
                if (peek() == ')') break;
            }
            ++at_;
        }
        std::vector<objc::Id> valueIds = ids(values);
        return objc::Owned(create(mutability_ ? "NSMutableArray" : "NSArray", "initWithObjects:count:", valueIds.data(),
                                  static_cast<objc::NSUInteger>(valueIds.size())));
    }

    objc::Owned dictionary(int depth) {
        ++at_;
        std::vector<objc::Owned> keys, values;
        for (skipSpace(); peek() != '}'; skipSpace()) {
            if (!more()) failHere("A dictionary is not closed");
            inKey_ = true;
            keys.push_back(item(depth + 1));
            inKey_ = false;
            expect('=', "A dictionary key is not followed by '='");
            values.push_back(item(depth + 1));
            skipSpace();
            if (peek() == ';') ++at_;
            else if (peek() != '}') failHere(more() ? "A dictionary value is not followed by ';'" : "A dictionary is not closed");
        }
        ++at_;
        return dictionaryOf(keys, values, mutability_ != 0);
    }

    static objc::Owned dictionaryOf(const std::vector<objc::Owned>& keys, const std::vector<objc::Owned>& values, bool isMutable) {
        std::vector<objc::Id> keyIds = ids(keys), valueIds = ids(values);
        return objc::Owned(create(isMutable ? "NSMutableDictionary" : "NSDictionary", "initWithObjects:forKeys:count:",
                                  valueIds.data(), keyIds.data(), static_cast<objc::NSUInteger>(keyIds.size())));
    }

    // "<" starts data in hex pairs (white space and comments between bytes), base-64 data "<[…]>" or one
    // of GNUstep's typed values "<*…>".
    objc::Owned data(bool isMutable) {
        ++at_;
        if (peek() == '*') return typedValue();
        std::vector<uint8_t> bytes;
        if (peek() == '[') {
            typed_ = true;
            const void* end = memmem(bytes_ + at_, length_ - at_, "]", 1);
            if (!end) failHere("Base-64 data is not closed");
            std::size_t close = static_cast<std::size_t>(static_cast<const uint8_t*>(end) - bytes_);
            bytes = fromBase64({reinterpret_cast<const char*>(bytes_ + at_ + 1), close - at_ - 1});
            at_ = close + 1;
            if (peek() != '>') failHere("Base-64 data does not end in \"]>\"");
            ++at_;
        } else {
            const void* close = memchr(bytes_ + at_, '>', length_ - at_);
            bytes.reserve(close ? static_cast<std::size_t>(static_cast<const uint8_t*>(close) - (bytes_ + at_)) / 2 : 0);
            for (skipSpace(); peek() != '>'; skipSpace()) {
                // Hex pairs run on until white space or a comment comes between them.
                for (int high, low; length_ - at_ > 1 && (high = framework::HexDigitValue(static_cast<char>(bytes_[at_]))) >= 0 &&
                     (low = framework::HexDigitValue(static_cast<char>(bytes_[at_ + 1]))) >= 0; at_ += 2)
                    bytes.push_back(static_cast<uint8_t>(high << 4 | low));
                if (peek() == '>' || isSpace(peek()) || startsWith("//") || startsWith("/*")) continue;
                failHere(more() ? "Data holds a byte that is not two hex digits" : "Data is not closed");
            }
            ++at_;
        }
        return objc::Owned(create(isMutable ? "NSMutableData" : "NSData", "initWithBytes:length:",
                                  static_cast<const void*>(bytes.data()), static_cast<objc::NSUInteger>(bytes.size())));
    }

    objc::Owned typedValue() {
        typed_ = true;
        ++at_;
        uint8_t type = peek();
        const void* end = more() ? memmem(bytes_ + at_, length_ - at_, ">", 1) : nullptr;
        if (!end) failHere("A typed value is not closed");
        std::size_t close = static_cast<std::size_t>(static_cast<const uint8_t*>(end) - bytes_);
        if (close - at_ < 2) failHere("A typed value is empty");
        std::string text(reinterpret_cast<const char*>(bytes_ + at_ + 1), close - at_ - 1);
        at_ = close + 1;
        switch (type) {
            case 'I': return integerFrom(text);
            case 'R': return objc::retained(objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithDouble:", framework::DecimalValue(text.c_str())));
            case 'B':
                if (text[0] != 'Y' && text[0] != 'N') failHere("A boolean is neither Y nor N");
                return objc::retained(toId(text[0] == 'Y' ? kCFBooleanTrue : kCFBooleanFalse));
            case 'D':
                return objc::Owned(create("NSDate", "initWithTimeIntervalSinceReferenceDate:", dateFrom(text)));
            default: failHere("A typed value of unknown type");
        }
    }

    const uint8_t* bytes_;
    std::size_t length_;
    int mutability_;
    std::size_t at_ = 0;
    bool typed_ = false;
    bool inKey_ = false;
};

}  // namespace

objc::Owned ReadTextPropertyList(const uint8_t* bytes, std::size_t length, int mutability, long& format,
                                 std::string& error) {
    objc::Owned list;
    Reader reader(bytes, length, mutability);
    runPropertyListWork(error, [&] { list = reader.List(); });
    format = reader.Typed() ? kTextFormatGNUstep : kTextFormatOpenStep;
    return list;
}

objc::Owned ReadStringsFile(const uint8_t* bytes, std::size_t length, std::string& error) {
    objc::Owned list;
    if (!length) {
        error = "No text";
        return list;
    }
    runPropertyListWork(error, [&] { list = Reader(bytes, length, 0).StringsFile(); });
    return list;
}

}  // namespace corefoundation
