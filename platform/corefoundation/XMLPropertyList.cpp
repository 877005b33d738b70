#include "platform/corefoundation/XMLPropertyList.h"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/corefoundation/CFArray.h"
#include "platform/corefoundation/CFData.h"
#include "platform/corefoundation/CFDate.h"
#include "platform/corefoundation/CFDictionary.h"
#include "platform/corefoundation/CFNumber.h"
#include "platform/corefoundation/CFString.h"
#include "platform/corefoundation/Objects.h"
#include "platform/corefoundation/PropertyListCheck.h"
#include "platform/corefoundation/PropertyListFault.h"
#include "platform/framework/Decimal.h"
#include "platform/objc/NativeStrings.h"

namespace corefoundation {

namespace {

constexpr std::size_t kBase64Line = 76;
constexpr char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr objc::NSUInteger kUTF8 = 4;  // Foundation's NSUTF8StringEncoding

std::vector<CFTypeRef> arrayElements(CFTypeRef array) {
    std::vector<CFTypeRef> elements(static_cast<std::size_t>(CFArrayGetCount(static_cast<CFArrayRef>(array))));
    CFArrayGetValues(static_cast<CFArrayRef>(array), CFRangeMake(0, static_cast<CFIndex>(elements.size())), elements.data());
    return elements;
}

// A dictionary's entries, keys in the order of their UTF-16 units, so that one list always gives one text.
std::vector<std::pair<std::u16string, CFTypeRef>> sortedEntries(CFTypeRef dictionary) {
    auto count = static_cast<std::size_t>(CFDictionaryGetCount(static_cast<CFDictionaryRef>(dictionary)));
    std::vector<CFTypeRef> keys(count), values(count);
    CFDictionaryGetKeysAndValues(static_cast<CFDictionaryRef>(dictionary), keys.data(), values.data());
    std::vector<std::pair<std::u16string, CFTypeRef>> entries;
    for (std::size_t i = 0; i < count; ++i) entries.emplace_back(objc::charactersOf(toId(keys[i])), values[i]);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return entries;
}

// Writes the text as element content at out, which has room for five bytes a unit (an escape, or three
// bytes of UTF-8; a pair of units takes four): UTF-8, with the markup characters escaped and a carriage
// return kept as a reference, which a reader's line-end normalisation leaves alone. Answers the end.
char* escapedText(const char16_t* units, std::size_t count, char* out) {
    auto put = [&out](std::string_view text) { out = std::copy(text.begin(), text.end(), out); };
    for (std::size_t i = 0; i < count; ++i) {
        char32_t c = units[i];
        if (c < 0x80) {
            switch (c) {
                case '&': put("&amp;"); break;
                case '<': put("&lt;"); break;
                case '>': put("&gt;"); break;
                case '\r': put("&#13;"); break;
                default: *out++ = static_cast<char>(c);
            }
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | c >> 6);
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
            *out++ = static_cast<char>(0xF0 | c >> 18);
            *out++ = static_cast<char>(0x80 | (c >> 12 & 0x3F));
            *out++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *out++ = static_cast<char>(0xE0 | c >> 12);
            *out++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The bytes in Base64 at out, which has room for (length + 2) / 3 * 4 digits; answers the end. Whole groups
// take their digits two at a time from a table of every pair.
char* base64(const uint8_t* bytes, std::size_t length, char* out) {
    static const std::array<char, 8192> kPairs = [] {
        std::array<char, 8192> pairs;
        for (std::size_t i = 0; i < 4096; ++i) {
            pairs[2 * i] = kBase64Digits[i >> 6];
            pairs[2 * i + 1] = kBase64Digits[i & 0x3F];
        }
        return pairs;
    }();
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3, out += 4) {
        uint32_t group = uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
        std::memcpy(out, &kPairs[2 * (group >> 12)], 2);
        std::memcpy(out + 2, &kPairs[2 * (group & 0xFFF)], 2);
    }
    if (i < length) {
        uint32_t group = uint32_t{bytes[i]} << 16 | (i + 1 < length ? uint32_t{bytes[i + 1]} << 8 : 0);
        *out++ = kBase64Digits[group >> 18];
        *out++ = kBase64Digits[group >> 12 & 0x3F];
        *out++ = i + 1 < length ? kBase64Digits[group >> 6 & 0x3F] : '=';
        *out++ = '=';
    }
    return out;
}

std::string realText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "+infinity" : "-infinity";
    return framework::DecimalText(value);  // the shortest text that reads back exact
}

// Whole seconds in UTC, as the format keeps them, in the years of four digits it has.
std::string dateText(CFTypeRef date) {
    double since1970 = std::floor(CFDateGetAbsoluteTime(static_cast<CFDateRef>(date)) + kCFAbsoluteTimeIntervalSince1970);
    std::time_t seconds = static_cast<std::time_t>(since1970);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// Reading: libxml2 parses, and the reader turns the elements of the format into Foundation objects.

bool isBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

std::string trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::vector<uint8_t> fromBase64(const std::string& text) {
    static const std::array<int8_t, 256> kValues = [] {
        std::array<int8_t, 256> values;
        values.fill(-1);
        for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kBase64Digits[i])] = static_cast<int8_t>(i);
        return values;
    }();
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    int bits = 0;
    bool padded = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            padded = true;
            continue;
        }
        int8_t digit = kValues[static_cast<unsigned char>(c)];
        if (digit < 0 || padded) fail("<data> is not Base64");
        group = group << 6 | static_cast<uint32_t>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<uint8_t>(group >> bits));
        }
    }
    return bytes;
}

// Seconds since the reference date of a date written in the format's one form, UTC to the second.
double dateFrom(const std::string& text) {
    int year, month, day, hour, minute, second, used = -1;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%n", &year, &month, &day, &hour, &minute, &second, &used) != 6 ||
        used != static_cast<int>(text.size()) || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 ||
        minute > 59 || second > 60 || hour < 0 || minute < 0 || second < 0)
        fail("<date> is not of the form YYYY-MM-DDTHH:MM:SSZ");
    std::tm utc{};
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    utc.tm_sec = second;
    return static_cast<double>(timegm(&utc)) - kCFAbsoluteTimeIntervalSince1970;
}

objc::Owned integerFrom(const std::string& text) {
    std::string digits = !text.empty() && text[0] == '+' ? text.substr(1) : text;
    const char* end = digits.data() + digits.size();
    long long value = 0;
    if (auto [at, problem] = std::from_chars(digits.data(), end, value); problem == std::errc() && at == end && !digits.empty())
        return objc::Owned(create("NSNumber", "initWithLongLong:", value));
    unsigned long long large = 0;
    if (auto [at, problem] = std::from_chars(digits.data(), end, large); problem == std::errc() && at == end && !digits.empty())
        return objc::Owned(create("NSNumber", "initWithUnsignedLongLong:", large));
    fail("<integer> is no whole number in range: " + text);
}

objc::Owned realFrom(const std::string& text) {
    std::string digits = !text.empty() && text[0] == '+' ? text.substr(1) : text;
    const char* end = digits.data() + digits.size();
    double value = 0;
    auto [at, problem] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || at != end || (problem != std::errc() && problem != std::errc::result_out_of_range))
        fail("<real> is no number: " + text);
    return objc::Owned(create("NSNumber", "initWithDouble:", value));
}

// Reads the document as libxml2's reader streams it, so that only the element at hand is held, never the
// whole tree of the document.
class Reader {
public:
    Reader(xmlTextReaderPtr stream, int mutability) : stream_(stream), mutability_(mutability) {
        xmlTextReaderSetStructuredErrorHandler(stream_, &Reader::noteError, this);
    }

    objc::Owned Read() {
        while (next() && type() != XML_READER_TYPE_ELEMENT) {}
        if (type() != XML_READER_TYPE_ELEMENT || name() != "plist") fail("The document is no <plist>");
        objc::Owned list;
        children("plist", [&] {
            if (list.get()) fail("<plist> does not hold exactly one value");
            list = value(0);
        });
        if (!list.get()) fail("<plist> does not hold exactly one value");
        while (next()) {}  // the rest of the document must be well-formed too
        return list;
    }

private:
    static void noteError(void* reader, xmlErrorPtr failure) {
        std::string& error = static_cast<Reader*>(reader)->error_;
        if (error.empty() && failure && failure->message) error = failure->message;
    }

    // The next node; false at the end of the document. A document that is not well-formed ends the read.
    bool next() {
        int read = xmlTextReaderRead(stream_);
        if (read < 0 || !error_.empty()) {
            std::string reason = "Malformed XML property list: " + trimmed(error_.empty() ? "no document" : error_);
            // The parser quotes the input's bytes, valid UTF-8 or not; the reason keeps to ASCII.
            for (char& c : reason)
                if (static_cast<unsigned char>(c) >= 0x80) c = '?';
            fail(reason);
        }
        atEnd_ = read == 0;
        return !atEnd_;
    }

    int type() const { return atEnd_ ? XML_READER_TYPE_NONE : xmlTextReaderNodeType(stream_); }
    std::string name() const { return reinterpret_cast<const char*>(xmlTextReaderConstName(stream_)); }
    const char* content() const {
        const xmlChar* value = xmlTextReaderConstValue(stream_);
        return value ? reinterpret_cast<const char*>(value) : "";
    }

    // The element's text, up to its end: its text and CDATA pieces, with the markup characters and character
    // references already turned back by the parser. An element inside, or an entity of the document's own,
    // is no text.
    std::string text(const std::string& tag) {
        std::string text;
        if (xmlTextReaderIsEmptyElement(stream_)) return text;
        for (;;) {
            if (!next()) fail("<" + tag + "> has no end");
            switch (type()) {
                case XML_READER_TYPE_TEXT:
                case XML_READER_TYPE_CDATA:
                case XML_READER_TYPE_WHITESPACE:
                case XML_READER_TYPE_SIGNIFICANT_WHITESPACE: text += content(); break;
                case XML_READER_TYPE_ELEMENT: fail("<" + tag + "> holds an element");
                case XML_READER_TYPE_ENTITY_REFERENCE: fail("Entity references are not supported in a property list");
                case XML_READER_TYPE_END_ELEMENT: return text;
                default: break;  // comments and processing instructions
            }
        }
    }

    // Calls each for every element inside the current one, which reads it to its end; anything but white
    // space, comments and processing instructions between them is refused.
    template <typename Each>
    void children(const std::string& tag, Each each) {
        if (xmlTextReaderIsEmptyElement(stream_)) return;
        for (;;) {
            if (!next()) fail("<" + tag + "> has no end");
            switch (type()) {
                case XML_READER_TYPE_ELEMENT: each(); break;
                case XML_READER_TYPE_END_ELEMENT: return;
                case XML_READER_TYPE_TEXT:
                    if (!isBlank(content())) fail("<" + tag + "> holds text between its elements");
                    break;
                case XML_READER_TYPE_CDATA:
                case XML_READER_TYPE_ENTITY_REFERENCE: fail("<" + tag + "> holds text between its elements");
                default: break;
            }
        }
    }

    objc::Owned value(int depth) {
        if (depth > kMaxPropertyListDepth) fail("Property list nested too deeply");
        std::string tag = name();
        if (tag == "string") return string(text(tag), mutability_ == 2);
        if (tag == "integer") return integerFrom(trimmed(text(tag)));
        if (tag == "real") return realFrom(trimmed(text(tag)));
        if (tag == "true" || tag == "false") {
            if (!isBlank(text(tag))) fail("<" + tag + "> is not empty");
            return objc::retained(toId(tag == "true" ? kCFBooleanTrue : kCFBooleanFalse));
        }
        if (tag == "date") return objc::Owned(create("NSDate", "initWithTimeIntervalSinceReferenceDate:", dateFrom(trimmed(text(tag)))));
        if (tag == "data") {
            std::vector<uint8_t> bytes = fromBase64(text(tag));
            return objc::Owned(create(mutability_ == 2 ? "NSMutableData" : "NSData", "initWithBytes:length:",
                                      static_cast<const void*>(bytes.data()), static_cast<objc::NSUInteger>(bytes.size())));
        }
        if (tag == "array") return array(depth);
        if (tag == "dict") return dictionary(depth);
        fail("Unknown element <" + tag + "> in a property list");
    }

    static objc::Owned string(const std::string& text, bool isMutable) {
        return objc::Owned(create(isMutable ? "NSMutableString" : "NSString", "initWithBytes:length:encoding:",
                                  static_cast<const void*>(text.data()), static_cast<objc::NSUInteger>(text.size()), kUTF8));
    }

    static std::vector<objc::Id> ids(const std::vector<objc::Owned>& objects) {
        std::vector<objc::Id> out;
        for (const objc::Owned& object : objects) out.push_back(object.get());
        return out;
    }

    objc::Owned array(int depth) {
        std::vector<objc::Owned> values;
        children("array", [&] { values.push_back(value(depth + 1)); });
        std::vector<objc::Id> valueIds = ids(values);
        return objc::Owned(create(mutability_ ? "NSMutableArray" : "NSArray", "initWithObjects:count:", valueIds.data(),
                                  static_cast<objc::NSUInteger>(valueIds.size())));
    }

    objc::Owned dictionary(int depth) {
        std::vector<objc::Owned> keys, values;
        children("dict", [&] {
            if (keys.size() == values.size()) {
                if (name() != "key") fail("<dict> holds <" + name() + "> where a <key> belongs");
                keys.push_back(string(text("key"), false));
            } else {
                values.push_back(value(depth + 1));
            }
        });
        if (keys.size() != values.size()) fail("<dict> holds a key without a value");
        std::vector<objc::Id> keyIds = ids(keys), valueIds = ids(values);
        return objc::Owned(create(mutability_ ? "NSMutableDictionary" : "NSDictionary", "initWithObjects:forKeys:count:",
                                  valueIds.data(), keyIds.data(), static_cast<objc::NSUInteger>(keyIds.size())));
    }

    xmlTextReaderPtr stream_;
    int mutability_;
    bool atEnd_ = false;
    std::string error_;
};

class Writer {
public:
    explicit Writer(PropertyListOutput& out) : out_(out) {}

    void Write(CFTypeRef list) {
        out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
               "<plist version=\"1.0\">\n";
        uint64_t size = PropertyListCheck::Check(list, kCFPropertyListXMLFormat_v1_0);
        // The values' text and tags, which the document holds at least, and a quarter more for indentation.
        out_.reserve(out_.size() + size + size / 4, out_.size() + size);
        element(list, 0);
        out_ += "</plist>\n";
    }

private:
    void line(int depth, std::string_view text) { out_.append(static_cast<std::size_t>(depth), '\t').append(text) += '\n'; }

    void open(int depth, std::string_view tag) {
        out_.append(static_cast<std::size_t>(depth), '\t');
        out_ += '<';
        out_ += tag;
        out_ += '>';
    }

    void close(std::string_view tag) {
        out_ += "</";
        out_ += tag;
        out_ += ">\n";
    }

    void simple(int depth, std::string_view tag, std::string_view text) {
        open(depth, tag);
        out_ += text;
        close(tag);
    }

    // The string's text, escaped, straight into the output: in pieces, so that room for the longest escape
    // of every unit is never asked for a whole long text at once. A pair of surrogates stays in one piece.
    void text(int depth, std::string_view tag, const char16_t* units, std::size_t count) {
        constexpr std::size_t kPiece = 64 * 1024;
        open(depth, tag);
        for (std::size_t at = 0; at < count;) {
            std::size_t piece = std::min(kPiece, count - at);
            if (at + piece < count && units[at + piece - 1] >= 0xD800 && units[at + piece - 1] <= 0xDBFF) ++piece;
            char* start = out_.extend(piece * 5);
            out_.shrink(piece * 5 - static_cast<std::size_t>(escapedText(units + at, piece, start) - start));
            at += piece;
        }
        close(tag);
    }

    void string(CFTypeRef object, int depth) {
        objc::charactersOf(toId(object), units_);
        text(depth, "string", units_.data(), units_.size());
    }

    // One question for the kind of number, one for its value.
    void number(CFTypeRef object, int depth) {
        static const objc::Sel objCType = objc::selector("objCType"), doubleValue = objc::selector("doubleValue"),
                               longLongValue = objc::selector("longLongValue"),
                               unsignedLongLongValue = objc::selector("unsignedLongLongValue");
        const char* type = objc::send<const char*>(toId(object), objCType);
        char kind = type ? type[0] : 'd';
        if (kind == 'f' || kind == 'd') return simple(depth, "real", realText(objc::send<double>(toId(object), doubleValue)));
        char digits[24];
        auto written = kind == 'Q' ? std::to_chars(digits, std::end(digits), objc::send<unsigned long long>(toId(object), unsignedLongLongValue))
                                   : std::to_chars(digits, std::end(digits), objc::send<long long>(toId(object), longLongValue));
        simple(depth, "integer", {digits, static_cast<std::size_t>(written.ptr - digits)});
    }

    void element(CFTypeRef object, int depth) {
        switch (CFGetTypeID(object)) {
            case kTypeString: string(object, depth); break;
            case kTypeBoolean: line(depth, CFBooleanGetValue(static_cast<CFBooleanRef>(object)) ? "<true/>" : "<false/>"); break;
            case kTypeNumber: number(object, depth); break;
            case kTypeDate: simple(depth, "date", dateText(object)); break;
            case kTypeData: data(object, depth); break;
            case kTypeArray: array(object, depth); break;
            case kTypeDictionary: dictionary(object, depth); break;
            default: notAPropertyList(object);
        }
    }

    // Base64 in lines of kBase64Line digits, made in place.
    void data(CFTypeRef object, int depth) {
        const uint8_t* bytes = CFDataGetBytePtr(static_cast<CFDataRef>(object));
        auto length = static_cast<std::size_t>(CFDataGetLength(static_cast<CFDataRef>(object)));
        constexpr std::size_t kLineBytes = kBase64Line / 4 * 3;
        auto indent = static_cast<std::size_t>(depth);
        line(depth, "<data>");
        char* at = out_.extend((length + kLineBytes - 1) / kLineBytes * (indent + 1) + (length + 2) / 3 * 4);
        for (std::size_t from = 0; from < length; from += kLineBytes) {
            at = std::fill_n(at, indent, '\t');
            at = base64(bytes + from, std::min(kLineBytes, length - from), at);
            *at++ = '\n';
        }
        line(depth, "</data>");
    }

    void array(CFTypeRef object, int depth) {
        std::vector<CFTypeRef> elements = arrayElements(object);
        if (elements.empty()) return line(depth, "<array/>");
        line(depth, "<array>");
        for (CFTypeRef element : elements) this->element(element, depth + 1);
        line(depth, "</array>");
    }

    void dictionary(CFTypeRef object, int depth) {
        auto entries = sortedEntries(object);
        if (entries.empty()) return line(depth, "<dict/>");
        line(depth, "<dict>");
        for (const auto& [key, value] : entries) {
            text(depth + 1, "key", key.data(), key.size());
            element(value, depth + 1);
        }
        line(depth, "</dict>");
    }

    PropertyListOutput& out_;
    std::u16string units_;  // of the string at hand
};

constexpr int kReadOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
using ReaderHolder = std::unique_ptr<xmlTextReader, decltype(&xmlFreeTextReader)>;

// Whether the document's prologue declares entities, read up to its first element within libxml2's
// limits. Only a document that declares none is read past its limit on one text (10 MB), since lifting it
// also lifts libxml2's guard against entities that expand without bound.
bool declaresEntities(const uint8_t* bytes, int length) {
    ReaderHolder prologue(xmlReaderForMemory(reinterpret_cast<const char*>(bytes), length, nullptr, nullptr, kReadOptions),
                          xmlFreeTextReader);
    if (!prologue) return true;
    while (xmlTextReaderRead(prologue.get()) == 1 && xmlTextReaderNodeType(prologue.get()) != XML_READER_TYPE_ELEMENT) {}
    // Asked for, the document is the caller's to free, after its reader.
    xmlDocPtr document = xmlTextReaderCurrentDoc(prologue.get());
    prologue.reset();
    bool declares = !document || (document->intSubset && (document->intSubset->entities || document->intSubset->pentities));
    if (document) xmlFreeDoc(document);
    return declares;
}

}  // namespace

std::size_t XMLPropertyListStart(const uint8_t* bytes, std::size_t length) {
    if (!bytes) return std::string::npos;
    std::size_t at = 0;
    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) at = 3;
    while (at < length && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n')) ++at;
    bool looksLikeXML = at + 1 < length && bytes[at] == '<' && (bytes[at + 1] == '?' || bytes[at + 1] == '!' || bytes[at + 1] == 'p');
    return looksLikeXML ? at : std::string::npos;
}

objc::Owned ReadXMLPropertyList(const uint8_t* bytes, std::size_t length, int mutability, std::string& error) {
    error.clear();
    if (length > INT_MAX) {
        error = "Property list too large";
        return {};
    }
    int options = kReadOptions | (declaresEntities(bytes, static_cast<int>(length)) ? 0 : XML_PARSE_HUGE);
    ReaderHolder stream(xmlReaderForMemory(reinterpret_cast<const char*>(bytes), static_cast<int>(length), nullptr, nullptr, options),
                        xmlFreeTextReader);
    if (!stream) {
        error = "Malformed XML property list: no document";
        return {};
    }
    objc::Owned list;
    runPropertyListWork(error, [&] { list = Reader(stream.get(), mutability).Read(); });
    return list;
}

bool WriteXMLPropertyList(objc::Id list, PropertyListOutput& xml, std::string& error) {
    return runPropertyListWork(error, [&] { Writer(xml).Write(list); });
}

}  // namespace corefoundation
