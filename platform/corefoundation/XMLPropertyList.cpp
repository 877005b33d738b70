#include "platform/corefoundation/XMLPropertyList.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/corefoundation/CDATAScan.h"
#include "platform/corefoundation/CFArray.h"
#include "platform/corefoundation/CFData.h"
#include "platform/corefoundation/CFDate.h"
#include "platform/corefoundation/CFDictionary.h"
#include "platform/corefoundation/CFNumber.h"
#include "platform/corefoundation/CFString.h"
#include "platform/corefoundation/Objects.h"
#include "platform/corefoundation/PropertyListCheck.h"
#include "platform/corefoundation/PropertyListFault.h"
#include "platform/corefoundation/StringUnits.h"
#include "platform/framework/Decimal.h"
#include "platform/objc/NativeStrings.h"

namespace corefoundation {

namespace {

// libxml2 fills its tables at its first use unless asked to before: here, as the library loads, so that
// threads reading lists at once do not race to fill them.
[[gnu::constructor]] void initialiseLibxml() { xmlInitParser(); }

constexpr std::size_t kBase64Line = 76;
constexpr char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Writes the code point in UTF-8 at out, which has room for its one to four bytes; answers the end.
char* utf8(char32_t c, char* out) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | c >> 6);
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | c >> 12);
        *out++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | c >> 18);
        *out++ = static_cast<char>(0x80 | (c >> 12 & 0x3F));
        *out++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Writes the text as element content at out, which has room for five bytes a unit (an escape, or three
// bytes of UTF-8; a pair of units takes four): UTF-8, with the markup characters escaped and a carriage
// return kept as a reference, which a reader's line-end normalisation leaves alone. Answers the end.
char* escapedText(const char16_t* units, std::size_t count, char* out) {
    auto put = [&out](std::string_view text) { out = std::copy(text.begin(), text.end(), out); };
    for (std::size_t i = 0; i < count; ++i) {
        char32_t c = units[i];
        switch (c) {
            case '&': put("&amp;"); break;
            case '<': put("&lt;"); break;
            case '>': put("&gt;"); break;
            case '\r': put("&#13;"); break;
            default:
                if (isHighSurrogate(c) && i + 1 < count && isLowSurrogate(units[i + 1])) c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
                out = utf8(c, out);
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

bool isBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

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
    // Out of range the value is left as it was: beyond the largest it is an infinity, below the least a zero.
    if (problem == std::errc::result_out_of_range) value = framework::DecimalValue(digits.c_str());
    return objc::Owned(create("NSNumber", "initWithDouble:", value));
}

// Reads the document in one pass of libxml2's parser over its bytes, which hands the reader each piece as it
// meets it: no tree of the document is built, and text, CDATA sections and comments of any size take time
// linear in their size; CDATA sections are checked and taken by a scan before (CDATAScan), as fast as text.
// Only the elements still open are held, each as a frame of what it has read so far.
class Reader {
public:
    explicit Reader(int mutability) : mutability_(mutability) {}

    objc::Owned Read(const uint8_t* bytes, int length, int options) {
        CDATAScan sections({reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)}, options & XML_PARSE_IGNORE_ENC);
        sections_ = &sections;
        std::string_view document = sections.Document();
        std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> parser(
            xmlCreateMemoryParserCtxt(document.data(), static_cast<int>(document.size())), xmlFreeParserCtxt);
        if (!parser) fail("Malformed XML property list: no document");
        *parser->sax = handler();
        // Handed to every step, in place of the parser itself: the parser then looks up no entity in a
        // document of its own.
        parser->userData = this;
        parser_ = parser.get();
        xmlCtxtUseOptions(parser.get(), options);
        xmlParseDocument(parser.get());
        // Where an entity is declared the parser keeps it in a document of its own too, for older clients;
        // no reference looks there, as the steps are handed the reader.
        if (parser->myDoc) xmlFreeDoc(std::exchange(parser->myDoc, nullptr));
        if (caught_) std::rethrow_exception(caught_);
        if (!reason_.empty()) fail(reason_);
        if (!list_.get()) fail("Malformed XML property list: no document");
        return std::move(list_);
    }

private:
    struct Frame {
        std::string tag;
        bool container;    // <plist>, <array> or <dict>: elements inside, no text
        std::string text;  // of a value of another kind, or of a key
        std::vector<objc::Owned> keys, values;
    };

    // Every piece of markup that carries no value (comments, processing instructions, the document type's
    // declarations) is left to the parser. An entity declared is refused where it stands, before anything
    // could expand it: so the parser's limits, whose guard against entities that expand without bound
    // goes with its limit on one text, are lifted for every document it reads, and a reference to an
    // entity is always to one not declared, which the parser refuses.
    static xmlSAXHandler handler() {
        xmlSAXHandler sax{};
        sax.initialized = XML_SAX2_MAGIC;
        sax.startElementNs = &Reader::onStart;
        sax.endElementNs = &Reader::onEnd;
        sax.characters = sax.ignorableWhitespace = &Reader::onText;
        sax.cdataBlock = &Reader::onCDATA;
        sax.entityDecl = &Reader::onEntity;
        sax.serror = &Reader::onError;
        return sax;
    }

    // Runs a step for the parser: what fails ends the parse, and no exception crosses libxml2's frames.
    template <typename Step>
    static void step(void* context, Step work) {
        auto* reader = static_cast<Reader*>(context);
        if (!reader->reason_.empty() || reader->caught_) return;
        try {
            work(*reader);
        } catch (const PropertyListFault& fault) {
            reader->reason_ = fault.reason;
        } catch (...) {
            reader->caught_ = std::current_exception();
        }
        if (!reader->reason_.empty() || reader->caught_) xmlStopParser(reader->parser_);
    }

    static std::string qualified(const xmlChar* name, const xmlChar* prefix) {
        std::string text = reinterpret_cast<const char*>(name);
        return prefix ? reinterpret_cast<const char*>(prefix) + (":" + text) : text;
    }

    static void onStart(void* context, const xmlChar* name, const xmlChar* prefix, const xmlChar*, int, const xmlChar**, int,
                        int, const xmlChar**) {
        step(context, [&](Reader& reader) { reader.start(qualified(name, prefix)); });
    }
    static void onEnd(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
        step(context, [](Reader& reader) { reader.end(); });
    }
    static void onText(void* context, const xmlChar* text, int length) {
        step(context, [&](Reader& reader) { reader.text({reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)}, false); });
    }
    static void onCDATA(void* context, const xmlChar* text, int length) {
        step(context, [&](Reader& reader) { reader.cdata({reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)}); });
    }
    static void onEntity(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
        step(context, [](Reader&) { fail("Entities are not supported in a property list"); });
    }

    // A document that is not well-formed ends the read, with the parser's first reason.
    static void onError(void* context, xmlErrorPtr failure) {
        step(context, [&](Reader&) {
            std::string reason = "Malformed XML property list: " + trimmed(failure && failure->message ? failure->message : "no document");
            // The parser quotes the input's bytes, valid UTF-8 or not; the reason keeps to ASCII.
            for (char& c : reason)
                if (static_cast<unsigned char>(c) >= 0x80) c = '?';
            fail(reason);
        });
    }

    // An element opens: the document's <plist>, a value where its container takes one, or a dictionary's key.
    void start(const std::string& tag) {
        if (frames_.empty()) {
            if (tag != "plist") fail("The document is no <plist>");
            frames_.push_back({tag, true, {}, {}, {}});
            return;
        }
        Frame& parent = frames_.back();
        if (!parent.container) fail("<" + parent.tag + "> holds an element");
        if (parent.tag == "plist" && !parent.values.empty()) fail("<plist> does not hold exactly one value");
        bool key = parent.tag == "dict" && parent.keys.size() == parent.values.size();
        if (key && tag != "key") fail("<dict> holds <" + tag + "> where a <key> belongs");
        if (!key) {
            if (frames_.size() - 1 > static_cast<std::size_t>(kMaxPropertyListDepth)) fail("Property list nested too deeply");
            static constexpr std::string_view kValues[] = {"string", "integer", "real", "true", "false", "date", "data", "array", "dict"};
            if (std::find(std::begin(kValues), std::end(kValues), tag) == std::end(kValues))
                fail("Unknown element <" + tag + "> in a property list");
        }
        frames_.push_back({tag, tag == "array" || tag == "dict", {}, {}, {}});
    }

    // Text and CDATA pieces make a value's text, with the markup characters and character references
    // already turned back by the parser; between a container's elements only white space stands.
    void text(std::string_view piece, bool cdata) {
        if (frames_.empty()) return;
        Frame& top = frames_.back();
        if (!top.container) top.text += piece;
        else if (cdata || !isBlank(piece)) fail("<" + top.tag + "> holds text between its elements");
    }

    // A section the scan found, which the parser met emptied: its text is the scan's, and its lines, which
    // the parser did not see, are counted here, so that its reasons name the lines of the document as it
    // stands. A section past those the scan found is the parser's own.
    void cdata(std::string_view parsed) {
        if (cdata_ >= sections_->Count()) return text(parsed, true);
        std::size_t k = cdata_++;
        parser_->input->line += static_cast<int>(sections_->LineFeeds(k));
        std::string normalised;
        text(sections_->Text(k, normalised), true);
    }

    void end() {
        Frame frame = std::move(frames_.back());
        frames_.pop_back();
        if (frames_.empty()) {
            if (frame.values.size() != 1) fail("<plist> does not hold exactly one value");
            list_ = std::move(frame.values.front());
            return;
        }
        Frame& parent = frames_.back();
        if (frame.tag == "key") parent.keys.push_back(string(frame.text, false));
        else parent.values.push_back(value(frame));
    }

    objc::Owned value(const Frame& frame) {
        const std::string& tag = frame.tag;
        if (tag == "string") return string(frame.text, mutability_ == 2);
        if (tag == "integer") return integerFrom(trimmed(frame.text));
        if (tag == "real") return realFrom(trimmed(frame.text));
        if (tag == "true" || tag == "false") {
            if (!isBlank(frame.text)) fail("<" + tag + "> is not empty");
            return objc::retained(toId(tag == "true" ? kCFBooleanTrue : kCFBooleanFalse));
        }
        if (tag == "date") return objc::Owned(create("NSDate", "initWithTimeIntervalSinceReferenceDate:", dateFrom(trimmed(frame.text))));
        if (tag == "data") {
            std::vector<uint8_t> bytes = fromBase64(frame.text);
            return objc::Owned(create(mutability_ == 2 ? "NSMutableData" : "NSData", "initWithBytes:length:",
                                      static_cast<const void*>(bytes.data()), static_cast<objc::NSUInteger>(bytes.size())));
        }
        if (tag == "array") return array(frame.values);
        return dictionary(frame.keys, frame.values);
    }

    static objc::Owned string(const std::string& text, bool isMutable) {
        objc::AutoreleasePool pool;
        return objc::newStringOfUTF8(objc::lookUpClass(isMutable ? "NSMutableString" : "NSString"), text);
    }

    static std::vector<objc::Id> ids(const std::vector<objc::Owned>& objects) {
        std::vector<objc::Id> out;
        for (const objc::Owned& object : objects) out.push_back(object.get());
        return out;
    }

    objc::Owned array(const std::vector<objc::Owned>& values) const {
        std::vector<objc::Id> valueIds = ids(values);
        return objc::Owned(create(mutability_ ? "NSMutableArray" : "NSArray", "initWithObjects:count:", valueIds.data(),
                                  static_cast<objc::NSUInteger>(valueIds.size())));
    }

    objc::Owned dictionary(const std::vector<objc::Owned>& keys, const std::vector<objc::Owned>& values) const {
        if (keys.size() != values.size()) fail("<dict> holds a key without a value");
        std::vector<objc::Id> keyIds = ids(keys), valueIds = ids(values);
        return objc::Owned(create(mutability_ ? "NSMutableDictionary" : "NSDictionary", "initWithObjects:forKeys:count:",
                                  valueIds.data(), keyIds.data(), static_cast<objc::NSUInteger>(keyIds.size())));
    }

    int mutability_;
    xmlParserCtxtPtr parser_ = nullptr;
    const CDATAScan* sections_ = nullptr;
    std::size_t cdata_ = 0;  // sections met
    std::vector<Frame> frames_;
    objc::Owned list_;
    std::string reason_;  // why the read failed, the first reason
    std::exception_ptr caught_;  // an exception of another kind, thrown again once the parser is done
};

class Writer {
public:
    explicit Writer(PropertyListOutput& out) : out_(out) {}

    void Write(CFTypeRef list) {
        out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
               "<plist version=\"1.0\">\n";
        uint64_t size = PropertyListCheck::Check(list, kCFPropertyListXMLFormat_v1_0);
        // The values' text and tags, which the document holds at least, and a quarter more for indentation,
        // all of it to be filled: past the end written, at most the last huge page stands partly unused.
        std::size_t room = out_.size() + size + size / 4;
        out_.reserve(room, room);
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
        std::u16string_view units = strings_.Of(object);
        text(depth, "string", units.data(), units.size());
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

    // The containers being written keep their elements, and a dictionary its keys' units, on stacks, each
    // container's above its parent's: a list of many small containers allocates nothing for each one.
    void array(CFTypeRef object, int depth) {
        auto array = static_cast<CFArrayRef>(object);
        auto count = static_cast<std::size_t>(CFArrayGetCount(array));
        if (count == 0) return line(depth, "<array/>");
        std::size_t base = elements_.size();
        elements_.resize(base + count);
        CFArrayGetValues(array, CFRangeMake(0, static_cast<CFIndex>(count)), elements_.data() + base);
        line(depth, "<array>");
        for (std::size_t i = base; i < base + count; ++i) element(elements_[i], depth + 1);
        elements_.resize(base);
        line(depth, "</array>");
    }

    struct Entry {
        std::size_t at, length;  // of the key's units in keyUnits_
        CFTypeRef value;
    };

    // Keys in the order of their UTF-16 units, so that one list always gives one text.
    void dictionary(CFTypeRef object, int depth) {
        auto dictionary = static_cast<CFDictionaryRef>(object);
        auto count = static_cast<std::size_t>(CFDictionaryGetCount(dictionary));
        if (count == 0) return line(depth, "<dict/>");
        std::size_t base = elements_.size(), firstEntry = entries_.size(), firstUnit = keyUnits_.size();
        elements_.resize(base + 2 * count);
        CFDictionaryGetKeysAndValues(dictionary, elements_.data() + base, elements_.data() + base + count);
        for (std::size_t i = 0; i < count; ++i) {
            std::u16string_view units = strings_.Of(elements_[base + i]);
            entries_.push_back({keyUnits_.size(), units.size(), elements_[base + count + i]});
            keyUnits_ += units;
        }
        elements_.resize(base);
        auto key = [this](const Entry& entry) { return std::u16string_view(keyUnits_).substr(entry.at, entry.length); };
        std::sort(entries_.begin() + static_cast<std::ptrdiff_t>(firstEntry), entries_.end(),
                  [&key](const Entry& a, const Entry& b) { return key(a) < key(b); });
        line(depth, "<dict>");
        for (std::size_t i = firstEntry; i < firstEntry + count; ++i) {
            Entry entry = entries_[i];  // the stacks may move while its value is written
            text(depth + 1, "key", keyUnits_.data() + entry.at, entry.length);
            element(entry.value, depth + 1);
        }
        entries_.resize(firstEntry);
        keyUnits_.resize(firstUnit);
        line(depth, "</dict>");
    }

    PropertyListOutput& out_;
    StringUnits strings_;
    std::vector<CFTypeRef> elements_;
    std::vector<Entry> entries_;
    std::u16string keyUnits_;
};

// The parser's limits on one text (10 MB) and on names are lifted: no entity is ever declared (see Reader).
constexpr int kReadOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE;

// Text in UTF-16 or UTF-32, as XML 1.0 lets a reader tell it from the first bytes: after a byte-order mark,
// or without one from how its first "<" stands.
struct WideText {
    std::size_t width = 0;  // bytes a unit; 0 where the text is of single bytes
    bool bigEndian = false;
    std::size_t start = 0;  // of the first unit after the mark

    static WideText Of(const uint8_t* bytes, std::size_t length) {
        auto startsWith = [&](std::string_view prefix) {
            return length >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes, [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
        };
        using namespace std::string_view_literals;
        if (startsWith("\0\0\xFE\xFF"sv)) return {4, true, 4};
        if (startsWith("\xFF\xFE\0\0"sv)) return {4, false, 4};  // U+0000 cannot follow a mark of UTF-16
        if (startsWith("\xFE\xFF"sv)) return {2, true, 2};
        if (startsWith("\xFF\xFE"sv)) return {2, false, 2};
        if (startsWith("\0\0\0<"sv)) return {4, true, 0};
        if (startsWith("<\0\0\0"sv)) return {4, false, 0};
        if (startsWith("\0<\0?"sv)) return {2, true, 0};
        if (startsWith("<\0?\0"sv)) return {2, false, 0};
        return {};
    }

    char32_t UnitAt(const uint8_t* bytes, std::size_t at) const {
        char32_t unit = 0;
        for (std::size_t i = 0; i < width; ++i) unit |= char32_t{bytes[at + i]} << 8 * (bigEndian ? width - 1 - i : i);
        return unit;
    }

    // The text as UTF-8; a unit that is no character's (a surrogate unpaired, or past U+10FFFF in UTF-32) and
    // bytes that end inside a unit are refused.
    std::string UTF8(const uint8_t* bytes, std::size_t length) const {
        if ((length - start) % width) fail("Malformed XML property list: the text ends inside a character");
        std::string text((length - start) / width * 4, '\0');
        char* out = text.data();
        for (std::size_t at = start; at < length; at += width) {
            char32_t c = UnitAt(bytes, at);
            if (width == 2 && isHighSurrogate(c) && at + 2 < length && isLowSurrogate(UnitAt(bytes, at + 2)))
                c = 0x10000 + ((c - 0xD800) << 10) + (UnitAt(bytes, at += 2) - 0xDC00);
            if (isHighSurrogate(c) || isLowSurrogate(c) || c > 0x10FFFF) fail("Malformed XML property list: a unit of the text is no character");
            out = utf8(c, out);
        }
        text.resize(static_cast<std::size_t>(out - text.data()));
        return text;
    }
};

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

objc::Owned readUTF8(const uint8_t* bytes, std::size_t length, int mutability, int options) {
    if (length > INT_MAX) fail("Property list too large");
    return Reader(mutability).Read(bytes, static_cast<int>(length), options);
}

}  // namespace

std::size_t XMLPropertyListStart(const uint8_t* bytes, std::size_t length) {
    if (!bytes) return std::string::npos;
    if (WideText wide = WideText::Of(bytes, length); wide.width) {
        std::size_t at = wide.start;
        while (at + wide.width <= length && isSpace(wide.UnitAt(bytes, at))) at += wide.width;
        if (at + 2 * wide.width > length || wide.UnitAt(bytes, at) != '<') return std::string::npos;
        char32_t next = wide.UnitAt(bytes, at + wide.width);
        return next == '?' || next == '!' || next == 'p' ? 0 : std::string::npos;  // the mark is the reader's
    }
    std::size_t at = 0;
    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) at = 3;
    while (at < length && isSpace(bytes[at])) ++at;
    bool looksLikeXML = at + 1 < length && bytes[at] == '<' && (bytes[at + 1] == '?' || bytes[at + 1] == '!' || bytes[at + 1] == 'p');
    return looksLikeXML ? at : std::string::npos;
}

objc::Owned ReadXMLPropertyList(const uint8_t* bytes, std::size_t length, int mutability, std::string& error) {
    error.clear();
    objc::Owned list;
    runPropertyListWork(error, [&] {
        WideText wide = WideText::Of(bytes, length);
        if (!wide.width) return void(list = readUTF8(bytes, length, mutability, kReadOptions));
        // Read as UTF-8, which the declaration's "UTF-16" or "UTF-32" no longer names.
        std::string text = wide.UTF8(bytes, length);
        auto converted = reinterpret_cast<const uint8_t*>(text.data());
        std::size_t at = XMLPropertyListStart(converted, text.size());
        if (at == std::string::npos) fail("Not a property list in XML or binary format");
        list = readUTF8(converted + at, text.size() - at, mutability, kReadOptions | XML_PARSE_IGNORE_ENC);
    });
    return list;
}

bool WriteXMLPropertyList(objc::Id list, PropertyListOutput& xml, std::string& error) {
    return runPropertyListWork(error, [&] { Writer(xml).Write(list); });
}

}  // namespace corefoundation
