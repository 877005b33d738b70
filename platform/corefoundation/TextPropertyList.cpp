#include "platform/corefoundation/TextPropertyList.h"

#include <cstring>

#include "platform/corefoundation/PropertyListFault.h"
#include "platform/objc/NativeStrings.h"

namespace corefoundation {

namespace {

// The text reader's own classes of bytes: white space, and the bytes an unquoted string is made of (every
// printing ASCII character but the format's punctuation and quotes).
bool isSpace(uint8_t c) { return c == ' ' || (c >= '\b' && c <= '\r'); }

bool isUnquoted(uint8_t c) { return c > ' ' && c < 0x7F && !std::strchr("\"'(),;<=>[\\]`{}", c); }

bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }

bool isHex(uint8_t c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool isBase64(uint8_t c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '/'; }

// GNUstep's reader leaks the dictionary it is reading when a key fails, and what it read so far when bytes
// follow the list: the scan takes only what that reader reads whole, item by item, so that neither happens.
class Scanner {
public:
    Scanner(const uint8_t* bytes, std::size_t length) : bytes_(bytes), length_(length) {}

    bool HoldsOneItem() {
        skipSpace();
        if (at_ >= length_ || !item(0)) return false;
        skipSpace();
        return at_ == length_;
    }

private:
    bool more() const { return at_ < length_; }
    bool take(std::size_t count) {
        at_ += count;
        return true;
    }
    uint8_t peek() const { return more() ? bytes_[at_] : 0; }

    bool startsWith(const char* text) const {
        std::size_t size = std::strlen(text);
        return length_ - at_ >= size && std::memcmp(bytes_ + at_, text, size) == 0;
    }

    // White space and comments; a comment not closed runs to the end, where the item then fails.
    void skipSpace() {
        while (more()) {
            if (isSpace(peek())) {
                ++at_;
            } else if (startsWith("//")) {
                while (more() && peek() != '\n') ++at_;
            } else if (startsWith("/*")) {
                const uint8_t* end = nullptr;
                for (std::size_t i = at_ + 2; i + 1 < length_ && !end; ++i)
                    if (bytes_[i] == '*' && bytes_[i + 1] == '/') end = bytes_ + i + 2;
                at_ = end ? static_cast<std::size_t>(end - bytes_) : length_;
            } else {
                break;
            }
        }
    }

    bool expect(uint8_t c) {
        skipSpace();
        if (peek() != c) return false;
        ++at_;
        return true;
    }

    // One item. Where no item starts, the reader takes an empty string, and so does the scan.
    bool item(int depth) {
        if (depth > kMaxPropertyListDepth) return false;
        skipSpace();
        switch (peek()) {
            case '{': return dictionary(depth);
            case '(': return array(depth);
            case '"': return quoted();
            case '<': return data();
            default:
                while (more() && isUnquoted(peek())) ++at_;
                return true;
        }
    }

    bool dictionary(int depth) {
        ++at_;
        while (true) {
            skipSpace();
            if (peek() == '}') return take(1);
            if (!more() || !item(depth + 1) || !expect('=') || !item(depth + 1)) return false;
            skipSpace();
            if (peek() == ';') ++at_;
            else if (peek() != '}') return false;
        }
    }

    bool array(int depth) {
        ++at_;
        skipSpace();
        if (peek() == ')') return take(1);
        while (true) {
            if (!more() || !item(depth + 1)) return false;
            skipSpace();
            if (peek() == ')') return take(1);
            if (peek() != ',') return false;
            ++at_;
            skipSpace();
            if (peek() == ')') return take(1);
        }
    }

    // A quoted string: its escapes are the reader's, and its bytes must be UTF-8.
    bool quoted() {
        std::size_t start = ++at_;
        while (more() && peek() != '"') at_ += peek() == '\\' ? 2 : 1;
        if (!more()) return false;
        bool text = objc::isUTF8({reinterpret_cast<const char*>(bytes_ + start), at_ - start});
        ++at_;
        return text;
    }

    // Data: pairs of hex digits, "<[" base-64 "]>", or GNUstep's typed values "<*I…>", "<*R…>", "<*BY>",
    // "<*BN>" and "<*D2001-01-01 00:00:00 +0000>".
    bool data() {
        ++at_;
        if (startsWith("*")) return typed();
        if (startsWith("[")) return base64();
        while (true) {
            skipSpaceOnly();
            if (peek() == '>') return take(1);
            if (length_ - at_ < 2 || !isHex(bytes_[at_]) || !isHex(bytes_[at_ + 1])) return false;
            at_ += 2;
        }
    }

    void skipSpaceOnly() {
        while (more() && isSpace(peek())) ++at_;
    }

    bool base64() {
        ++at_;
        while (more() && (isBase64(peek()) || isSpace(peek()))) ++at_;
        while (more() && peek() == '=') ++at_;
        return startsWith("]>") && take(2);
    }

    bool typed() {
        ++at_;
        if (!more()) return false;
        uint8_t type = peek();
        ++at_;
        if (type == 'B') return (startsWith("Y>") || startsWith("N>")) && take(2);
        if (type == 'D') return date();
        if (type != 'I' && type != 'R') return false;
        while (more() && peek() != '>' && peek() >= ' ' && peek() < 0x7F) ++at_;
        return peek() == '>' && take(1);
    }

    bool date() {
        static constexpr char kShape[] = "dddd-dd-dd dd:dd:dd +dddd>";
        if (length_ - at_ < sizeof kShape - 1) return false;
        for (std::size_t i = 0; i + 1 < sizeof kShape; ++i) {
            uint8_t c = bytes_[at_ + i];
            bool fits = kShape[i] == 'd' ? isDigit(c) : kShape[i] == '+' ? (c == '+' || c == '-') : c == kShape[i];
            if (!fits) return false;
        }
        at_ += sizeof kShape - 1;
        return true;
    }

    const uint8_t* bytes_;
    std::size_t length_;
    std::size_t at_ = 0;
};

}  // namespace

bool HoldsOneTextPropertyList(const uint8_t* bytes, std::size_t length) {
    return bytes && Scanner(bytes, length).HoldsOneItem();
}

}  // namespace corefoundation
