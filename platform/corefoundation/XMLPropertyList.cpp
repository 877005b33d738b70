#include "platform/corefoundation/XMLPropertyList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/corefoundation/CFArray.h"
#include "platform/corefoundation/CFData.h"
#include "platform/corefoundation/CFDate.h"
#include "platform/corefoundation/CFDictionary.h"
#include "platform/corefoundation/CFNumber.h"
#include "platform/corefoundation/CFString.h"
#include "platform/corefoundation/Objects.h"

namespace corefoundation {

namespace {

constexpr int kMaxDepth = 512;  // as deep as the binary reader reads; a list that holds itself ends here
constexpr std::size_t kBase64Line = 76;

struct Failure {
    std::string reason;
};

[[noreturn]] void fail(std::string reason) { throw Failure{std::move(reason)}; }

std::vector<CFTypeRef> arrayElements(CFTypeRef array) {
    std::vector<CFTypeRef> elements(static_cast<std::size_t>(CFArrayGetCount(static_cast<CFArrayRef>(array))));
    CFArrayGetValues(static_cast<CFArrayRef>(array), CFRangeMake(0, static_cast<CFIndex>(elements.size())), elements.data());
    return elements;
}

std::u16string characters(CFTypeRef string) {
    std::u16string units(static_cast<std::size_t>(CFStringGetLength(static_cast<CFStringRef>(string))), u'\0');
    if (!units.empty()) objc::send(toId(string), "getCharacters:range:", units.data(), NSRange{0, units.size()});
    return units;
}

// A dictionary's entries, keys in the order of their UTF-16 units, so that one list always gives one text.
std::vector<std::pair<std::u16string, CFTypeRef>> sortedEntries(CFTypeRef dictionary) {
    auto count = static_cast<std::size_t>(CFDictionaryGetCount(static_cast<CFDictionaryRef>(dictionary)));
    std::vector<CFTypeRef> keys(count), values(count);
    CFDictionaryGetKeysAndValues(static_cast<CFDictionaryRef>(dictionary), keys.data(), values.data());
    std::vector<std::pair<std::u16string, CFTypeRef>> entries;
    for (std::size_t i = 0; i < count; ++i) {
        if (CFGetTypeID(keys[i]) != kTypeString) fail("Dictionary key is not a string");
        entries.emplace_back(characters(keys[i]), values[i]);
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return entries;
}

bool isPropertyListKind(CFTypeID type) {
    switch (type) {
        case kTypeString:
        case kTypeNumber:
        case kTypeBoolean:
        case kTypeDate:
        case kTypeData:
        case kTypeArray:
        case kTypeDictionary: return true;
        default: return false;
    }
}

[[noreturn]] void notAPropertyList(CFTypeRef object) {
    fail(std::string("Not a property-list object: ") + (object ? objc::className(objc::classOf(toId(object))) : "nil"));
}

void checkKind(CFTypeRef object, int depth) {
    if (depth > kMaxDepth) fail("Property list nested too deeply");
    CFTypeID type = CFGetTypeID(object);
    if (!isPropertyListKind(type)) notAPropertyList(object);
    if (type == kTypeArray)
        for (CFTypeRef element : arrayElements(object)) checkKind(element, depth + 1);
    if (type == kTypeDictionary)
        for (const auto& entry : sortedEntries(object)) checkKind(entry.second, depth + 1);
}

// Characters XML 1.0 cannot carry, not even as a character reference.
bool outsideXML(char32_t c) {
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF || (c >= 0xD800 && c <= 0xDFFF);
}

void appendUTF8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The text as element content: UTF-8, with the markup characters escaped and a carriage return kept as a
// reference, which a reader's line-end normalisation leaves alone.
std::string escapedText(const std::u16string& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        if (outsideXML(c)) {
            char code[8];
            std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(c));
            fail(std::string("String holds U+") + code + ", which an XML property list cannot hold");
        }
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '\r': out += "&#13;"; break;
            default: appendUTF8(out, c);
        }
    }
    return out;
}

std::string base64(const uint8_t* bytes, std::size_t length) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < length; i += 3) {
        uint32_t group = uint32_t{bytes[i]} << 16 | (i + 1 < length ? uint32_t{bytes[i + 1]} << 8 : 0) |
                         (i + 2 < length ? bytes[i + 2] : 0);
        out += digits[group >> 18 & 0x3F];
        out += digits[group >> 12 & 0x3F];
        out += i + 1 < length ? digits[group >> 6 & 0x3F] : '=';
        out += i + 2 < length ? digits[group & 0x3F] : '=';
    }
    return out;
}

std::string realText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "+infinity" : "-infinity";
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;  // the shortest text that reads back exact
    return std::string(text, end);
}

std::string integerText(CFTypeRef number) {
    const char* type = objc::send<const char*>(toId(number), "objCType");
    if (type && type[0] == 'Q') return std::to_string(objc::send<unsigned long long>(toId(number), "unsignedLongLongValue"));
    long long value = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(number), kCFNumberSInt64Type, &value);
    return std::to_string(value);
}

// Whole seconds in UTC, as the format keeps them.
std::string dateText(CFTypeRef date) {
    double since1970 = std::floor(CFDateGetAbsoluteTime(static_cast<CFDateRef>(date)) + kCFAbsoluteTimeIntervalSince1970);
    std::time_t seconds = static_cast<std::time_t>(since1970);
    std::tm utc{};
    if (!std::isfinite(since1970) || !gmtime_r(&seconds, &utc)) fail("Date outside the calendar");
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

class Writer {
public:
    std::string Write(CFTypeRef list) {
        out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
               "<plist version=\"1.0\">\n";
        element(list, 0);
        out_ += "</plist>\n";
        return std::move(out_);
    }

private:
    void line(int depth, const std::string& text) { out_.append(static_cast<std::size_t>(depth), '\t').append(text) += '\n'; }

    void simple(int depth, const char* tag, const std::string& text) {
        line(depth, std::string("<") + tag + ">" + text + "</" + tag + ">");
    }

    void element(CFTypeRef object, int depth) {
        if (depth > kMaxDepth) fail("Property list nested too deeply");
        switch (CFGetTypeID(object)) {
            case kTypeString: simple(depth, "string", escapedText(characters(object))); break;
            case kTypeBoolean: line(depth, CFBooleanGetValue(static_cast<CFBooleanRef>(object)) ? "<true/>" : "<false/>"); break;
            case kTypeNumber:
                if (CFNumberIsFloatType(static_cast<CFNumberRef>(object))) {
                    double value = 0;
                    CFNumberGetValue(static_cast<CFNumberRef>(object), kCFNumberFloat64Type, &value);
                    simple(depth, "real", realText(value));
                } else {
                    simple(depth, "integer", integerText(object));
                }
                break;
            case kTypeDate: simple(depth, "date", dateText(object)); break;
            case kTypeData: data(object, depth); break;
            case kTypeArray: array(object, depth); break;
            case kTypeDictionary: dictionary(object, depth); break;
            default: notAPropertyList(object);
        }
    }

    void data(CFTypeRef object, int depth) {
        std::string text = base64(CFDataGetBytePtr(static_cast<CFDataRef>(object)),
                                  static_cast<std::size_t>(CFDataGetLength(static_cast<CFDataRef>(object))));
        line(depth, "<data>");
        for (std::size_t at = 0; at < text.size(); at += kBase64Line) line(depth, text.substr(at, kBase64Line));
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
            simple(depth + 1, "key", escapedText(key));
            element(value, depth + 1);
        }
        line(depth, "</dict>");
    }

    std::string out_;
};

}  // namespace

std::string PropertyListFault(objc::Id list) {
    try {
        checkKind(list, 0);
        return "";
    } catch (const Failure& failure) {
        return failure.reason;
    }
}

bool WriteXMLPropertyList(objc::Id list, std::string& xml, std::string& error) {
    try {
        xml = Writer().Write(list);
        error.clear();
        return true;
    } catch (const Failure& failure) {
        error = failure.reason;
        return false;
    }
}

}  // namespace corefoundation
