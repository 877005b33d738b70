#include "platform/corefoundation/CDATAScan.h"

#include <cstdint>
#include <cstring>

#include "platform/objc/NativeStrings.h"

namespace corefoundation {

namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::string_view kOpen = "<![CDATA[", kClose = "]]>";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool startsAt(std::string_view text, std::size_t at, std::string_view prefix) {
    return at <= text.size() && text.substr(at).starts_with(prefix);
}

std::size_t afterSpaces(std::string_view text, std::size_t at) {
    while (at < text.size() && isSpace(text[at])) ++at;
    return at;
}

// The first mark from at, npos where there is none. memmem skips through text many times faster than a
// search that stops at each of the mark's first characters, as a list's many tags would make it.
std::size_t find(std::string_view text, std::size_t at, std::string_view mark) {
    if (at > text.size()) return npos;
    const void* found = memmem(text.data() + at, text.size() - at, mark.data(), mark.size());
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : npos;
}

// Past the first mark from at; npos where there is none.
std::size_t after(std::string_view text, std::size_t at, std::string_view mark) {
    std::size_t end = find(text, at, mark);
    return end == npos ? npos : end + mark.size();
}

// Past the quoted literal whose quote stands at at.
std::size_t afterLiteral(std::string_view text, std::size_t at) { return after(text, at + 1, text.substr(at, 1)); }

// Past the '>' of a tag or declaration begun before at, quoted literals (attribute values among them), which
// may hold '>', skipped whole.
std::size_t afterMarkup(std::string_view text, std::size_t at) {
    for (;;) {
        at = text.find_first_of("\"'>", at);
        if (at == npos || text[at] == '>') return at == npos ? npos : at + 1;
        if ((at = afterLiteral(text, at)) == npos) return npos;
    }
}

// A comment or a processing instruction, which may hold any markup.
bool isNote(std::string_view text, std::size_t at) { return startsAt(text, at, "<!--") || startsAt(text, at, "<?"); }

std::size_t afterNote(std::string_view text, std::size_t at) {
    return startsAt(text, at, "<!--") ? after(text, at + 4, "-->") : after(text, at + 2, "?>");
}

// Past the "]" of the document type's internal subset, whose declarations' literals, comments and
// processing instructions may hold "]".
std::size_t afterSubset(std::string_view text, std::size_t at) {
    for (;;) {
        at = text.find_first_of("<]", at);
        if (at == npos || text[at] == ']') return at == npos ? npos : at + 1;
        if ((at = isNote(text, at) ? afterNote(text, at) : afterMarkup(text, at + 1)) == npos) return npos;
    }
}

std::size_t afterDoctype(std::string_view text, std::size_t at) {
    for (at += std::string_view("<!DOCTYPE").size();;) {
        at = text.find_first_of("\"'[>", at);
        if (at == npos || text[at] == '>') return at == npos ? npos : at + 1;
        if ((at = text[at] == '[' ? afterSubset(text, at + 1) : afterLiteral(text, at)) == npos) return npos;
    }
}

// UTF-8 by either name libxml2 reads natively, in any case.
bool namesUTF8(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower == "utf-8" || lower == "utf8";
}

// Past the "?>" of the XML declaration whose pseudo-attributes begin at at; npos where it names another
// encoding than UTF-8 (unless the parser ignores it), or is of a form the scan does not know.
std::size_t afterDeclaration(std::string_view text, std::size_t at, bool encodingIgnored) {
    for (;;) {
        at = afterSpaces(text, at);
        if (startsAt(text, at, "?>")) return at + 2;
        std::size_t name = at;
        while (at < text.size() && ((text[at] >= 'a' && text[at] <= 'z') || (text[at] >= 'A' && text[at] <= 'Z'))) ++at;
        std::string_view attribute = text.substr(name, at - name);
        at = afterSpaces(text, at);
        if (attribute.empty() || !startsAt(text, at, "=")) return npos;
        at = afterSpaces(text, at + 1);
        if (!startsAt(text, at, "\"") && !startsAt(text, at, "'")) return npos;
        std::size_t end = afterLiteral(text, at);
        if (end == npos || (attribute == "encoding" && !encodingIgnored && !namesUTF8(text.substr(at + 1, end - at - 2)))) return npos;
        at = end;
    }
}

}  // namespace

CDATAScan::CDATAScan(std::string_view document, bool encodingIgnored) : document_(document) {
    // Most documents hold no section, and are left as they are after one quick look.
    if (find(document_, 0, kOpen) == npos) return;
    std::size_t root = afterProlog(document_.starts_with("\xEF\xBB\xBF") ? 3 : 0, encodingIgnored);
    if (root == npos) return;
    scanContent(root);
    empty();
}

std::string_view CDATAScan::Text(std::size_t k, std::string& normalised) const {
    const Section& section = sections_[k];
    std::string_view text = document_.substr(section.start, section.length);
    if (!section.carriageReturns) return text;
    normalised.clear();
    normalised.reserve(text.size());
    for (std::size_t at = 0;;) {
        std::size_t cr = text.find('\r', at);
        normalised += text.substr(at, cr == npos ? npos : cr - at);
        if (cr == npos) return normalised;
        normalised += '\n';
        at = cr + 1 < text.size() && text[cr + 1] == '\n' ? cr + 2 : cr + 1;
    }
}

// The start of the root element, past the XML declaration, the document type's declaration, comments and
// processing instructions; npos where something else stands before it.
std::size_t CDATAScan::afterProlog(std::size_t at, bool encodingIgnored) const {
    if (startsAt(document_, at, "<?xml") && at + 5 < document_.size() && isSpace(document_[at + 5]))
        at = afterDeclaration(document_, at + 5, encodingIgnored);
    while (at != npos) {
        at = afterSpaces(document_, at);
        if (isNote(document_, at)) at = afterNote(document_, at);
        else if (startsAt(document_, at, "<!DOCTYPE")) at = afterDoctype(document_, at);
        else return startsAt(document_, at, "<") && !startsAt(document_, at, "<!") ? at : npos;
    }
    return npos;
}

// From the root's start tag to its end tag: each section in element content, past tags (their quoted
// attribute values skipped whole), comments and processing instructions.
void CDATAScan::scanContent(std::size_t at) {
    std::ptrdiff_t depth = 0;
    do {
        if (startsAt(document_, at, kOpen)) {
            Section section{at + kOpen.size(), 0};
            std::size_t end = find(document_, section.start, kClose);
            if (end == npos) return;
            section.length = end - section.start;
            if (!check(section)) return;
            sections_.push_back(section);
            at = end + kClose.size();
        } else if (isNote(document_, at)) {
            if ((at = afterNote(document_, at)) == npos) return;
        } else if (startsAt(document_, at, "<!")) {
            return;
        } else {
            bool closing = startsAt(document_, at, "</");
            if ((at = afterMarkup(document_, at + 1)) == npos) return;
            depth += closing ? -1 : document_[at - 2] == '/' ? 0 : 1;
        }
    } while (depth > 0 && (at = document_.find('<', at)) != npos);
}

bool CDATAScan::check(Section& section) const {
    std::string_view text = document_.substr(section.start, section.length);
    constexpr uint64_t kSpaces = 0x2020202020202020, kHighBits = 0x8080808080808080;
    for (std::size_t at = 0; at < text.size();) {
        // Eight bytes at a time while they are all printable ASCII, from ' ' up.
        uint64_t word;
        if (at + 8 <= text.size() && (std::memcpy(&word, text.data() + at, 8), ((word - kSpaces) | word) & kHighBits) == 0) {
            at += 8;
            continue;
        }
        auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x80) {
            // A run of non-ASCII bytes is whole UTF-8 sequences or is not UTF-8; U+FFFE and U+FFFF are no characters.
            std::size_t end = at;
            while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80) ++end;
            std::string_view run = text.substr(at, end - at);
            if (!objc::isUTF8(run) || run.find("\xEF\xBF\xBE") != npos || run.find("\xEF\xBF\xBF") != npos) return false;
            at = end;
            continue;
        }
        if (c == '\n') ++section.lineFeeds;
        else if (c == '\r') section.carriageReturns = true;
        else if (c < 0x20 && c != '\t') return false;
        ++at;
    }
    return true;
}

void CDATAScan::empty() {
    std::size_t removed = 0;
    for (const Section& section : sections_) removed += section.length;
    if (removed == 0) return;
    emptied_.reserve(document_.size() - removed);
    std::size_t from = 0;
    for (const Section& section : sections_) {
        emptied_ += document_.substr(from, section.start - from);
        from = section.start + section.length;
    }
    emptied_ += document_.substr(from);
}

}  // namespace corefoundation
