#include "platform/corefoundation/TextPropertyList.h"

#include <vector>

namespace corefoundation {

namespace {

// The text reader's own classes of bytes: white space, and the bytes an unquoted string is made of (every
// printing ASCII character but the format's punctuation and quotes).
bool isSpace(uint8_t c) { return c == ' ' || (c >= '\b' && c <= '\r'); }

bool isUnquoted(uint8_t c) {
    static constexpr char kPunctuation[] = "\"'(),;<=>[\\]`{}";
    if (c <= ' ' || c >= 0x7F) return false;
    for (char p : kPunctuation)
        if (p && c == static_cast<uint8_t>(p)) return false;
    return true;
}

class Scanner {
public:
    Scanner(const uint8_t* bytes, std::size_t length) : bytes_(bytes), length_(length) {}

    bool HoldsOneItem() {
        if (!skipSpaceAndComments() || !item()) return false;
        while (!stack_.empty())
            if (!skipSpaceAndComments() || !item()) return false;
        return skipSpaceAndComments() && at_ == length_;
    }

private:
    // Past white space and comments; false when a comment is not closed. A comment starts only where an
    // item or punctuation could ("a//b" is one unquoted string).
    bool skipSpaceAndComments() {
        while (at_ < length_) {
            if (isSpace(bytes_[at_])) {
                ++at_;
            } else if (startsWith("//")) {
                while (at_ < length_ && bytes_[at_] != '\n') ++at_;
            } else if (startsWith("/*")) {
                if (!skipPast("*/", at_ + 2)) return false;
            } else {
                break;
            }
        }
        return true;
    }

    // One token: an opening or closing bracket is counted, every other token passed over. False where the
    // bytes cannot go on as the format does.
    bool item() {
        if (at_ >= length_) return false;
        uint8_t c = bytes_[at_];
        if (c == '{' || c == '(') {
            stack_.push_back(c == '{' ? '}' : ')');
            ++at_;
            return true;
        }
        if (c == '}' || c == ')') {
            if (stack_.empty() || stack_.back() != c) return false;
            stack_.pop_back();
            ++at_;
            return true;
        }
        if (c == '"') return skipQuoted();
        if (c == '<') return skipPast(">", at_ + 1);
        if ((c == '=' || c == ';' || c == ',') && !stack_.empty()) {
            ++at_;
            return true;
        }
        if (!isUnquoted(c)) return false;
        while (at_ < length_ && isUnquoted(bytes_[at_])) ++at_;
        return true;
    }

    bool skipQuoted() {
        for (++at_; at_ < length_; ++at_) {
            if (bytes_[at_] == '\\') {
                ++at_;
            } else if (bytes_[at_] == '"') {
                ++at_;
                return true;
            }
        }
        return false;
    }

    bool startsWith(const char* text) const {
        std::size_t i = 0;
        for (; text[i]; ++i)
            if (at_ + i >= length_ || bytes_[at_ + i] != static_cast<uint8_t>(text[i])) return false;
        return true;
    }

    // To just past the next occurrence of the end text from the offset given; false when there is none.
    bool skipPast(const char* end, std::size_t from) {
        for (at_ = from; at_ < length_; ++at_)
            if (startsWith(end)) {
                while (*end++) ++at_;
                return true;
            }
        return false;
    }

    const uint8_t* bytes_;
    std::size_t length_;
    std::size_t at_ = 0;
    std::vector<uint8_t> stack_;  // the closing bracket each open list waits for
};

}  // namespace

bool HoldsOneTextPropertyList(const uint8_t* bytes, std::size_t length) {
    return bytes && Scanner(bytes, length).HoldsOneItem();
}

}  // namespace corefoundation
