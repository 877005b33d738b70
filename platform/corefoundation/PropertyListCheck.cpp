#include "platform/corefoundation/PropertyListCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/corefoundation/CFArray.h"
#include "platform/corefoundation/CFData.h"
#include "platform/corefoundation/CFDate.h"
#include "platform/corefoundation/CFDictionary.h"
#include "platform/corefoundation/PropertyListFault.h"
#include "platform/objc/NativeStrings.h"

namespace corefoundation {

namespace {

uint64_t saturated(uint64_t a, uint64_t b) { return std::min(a + b, kMaxXMLPropertyListBytes + 1); }

// Characters XML 1.0 cannot carry, not even as a character reference; an unpaired surrogate is no
// character at all, which UTF-16 in a binary list cannot carry either.
bool outsideFormat(char32_t c, bool xml) {
    bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    return surrogate || (xml && ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF));
}

void checkDate(CFTypeRef date) {
    constexpr double kYear1 = -62135596800.0, kYear10000 = 253402300800.0;  // seconds from 1970
    double since1970 = std::floor(CFDateGetAbsoluteTime(static_cast<CFDateRef>(date)) + kCFAbsoluteTimeIntervalSince1970);
    if (!(since1970 >= kYear1 && since1970 < kYear10000)) fail("Date outside the years 1 to 9999 of the XML format");
}

}  // namespace

uint64_t PropertyListCheck::Check(CFTypeRef list, CFPropertyListFormat format) {
    if (!list) fail("No property list");
    if (format != kCFPropertyListXMLFormat_v1_0 && format != kCFPropertyListBinaryFormat_v1_0) fail("Unsupported property list format");
    bool xml = format == kCFPropertyListXMLFormat_v1_0;
    PropertyListCheck check(xml);
    uint64_t bytes = check.visit(list, CFGetTypeID(list), 0).xmlBytes;
    if (bytes > kMaxXMLPropertyListBytes && xml) fail("Property list too large for XML: it holds its shared objects once at each place");
    return bytes;
}

// Collections are remembered by identity; a value of another kind holds nothing and is checked at each
// place, which its container's place bounds.
PropertyListCheck::Visit PropertyListCheck::visit(CFTypeRef object, CFTypeID type, int depth) {
    if (depth > kMaxPropertyListDepth) fail("Property list nested too deeply");
    if (type != kTypeArray && type != kTypeDictionary) {
        Visit leaf;
        measure(object, type, leaf, depth);
        return leaf;
    }
    auto [at, fresh] = visits_.try_emplace(object);
    // Map entries stay where they are while others are added.
    Visit& visit = at->second;
    if (!fresh) {
        if (visit.onPath) fail("Property list holds itself");
        if (depth + visit.height > kMaxPropertyListDepth) fail("Property list nested too deeply");
        return visit;
    }
    measure(object, type, visit, depth);
    visit.onPath = false;
    return visit;
}

void PropertyListCheck::measure(CFTypeRef object, CFTypeID type, Visit& visit, int depth) {
    visit.xmlBytes = kXMLTagBytes;
    switch (type) {
        case kTypeBoolean:
        case kTypeNumber: break;
        case kTypeString: visit.xmlBytes = saturated(visit.xmlBytes, string(object)); break;
        case kTypeDate:
            if (xml_) checkDate(object);
            break;
        case kTypeData: visit.xmlBytes = saturated(visit.xmlBytes, static_cast<uint64_t>(CFDataGetLength(static_cast<CFDataRef>(object))) / 3 * 4); break;
        // A container's elements stand on one stack, above its parent's: many small containers allocate nothing.
        case kTypeArray: {
            auto count = static_cast<std::size_t>(CFArrayGetCount(static_cast<CFArrayRef>(object)));
            std::size_t base = elements_.size();
            elements_.resize(base + count);
            CFArrayGetValues(static_cast<CFArrayRef>(object), CFRangeMake(0, static_cast<CFIndex>(count)), elements_.data() + base);
            for (std::size_t i = base; i < base + count; ++i) add(visit, elements_[i], CFGetTypeID(elements_[i]), depth);
            elements_.resize(base);
            break;
        }
        case kTypeDictionary: {
            auto count = static_cast<std::size_t>(CFDictionaryGetCount(static_cast<CFDictionaryRef>(object)));
            std::size_t base = elements_.size();
            elements_.resize(base + 2 * count);
            CFDictionaryGetKeysAndValues(static_cast<CFDictionaryRef>(object), elements_.data() + base, elements_.data() + base + count);
            for (std::size_t i = base; i < base + count; ++i) {
                if (CFGetTypeID(elements_[i]) != kTypeString) fail("Dictionary key is not a string");
                add(visit, elements_[i], kTypeString, depth);
                CFTypeRef value = elements_[i + count];
                add(visit, value, CFGetTypeID(value), depth);
            }
            elements_.resize(base);
            break;
        }
        default: notAPropertyList(object);
    }
}

void PropertyListCheck::add(Visit& visit, CFTypeRef child, CFTypeID type, int depth) {
    Visit inner = this->visit(child, type, depth + 1);
    visit.height = std::max(visit.height, inner.height + 1);
    visit.xmlBytes = saturated(visit.xmlBytes, inner.xmlBytes);
}

// The string's length in UTF-16 units, once each of its characters is known to fit the format.
uint64_t PropertyListCheck::string(CFTypeRef string) {
    std::u16string_view units = strings_.Of(string);
    // Most text holds no control character and no unit from the surrogates on: nothing to look into.
    if (std::all_of(units.begin(), units.end(), [](char16_t unit) { return unit >= 0x20 && unit < 0xD800; })) return units.size();
    for (std::size_t at = 0; at < units.size();) {
        char32_t c = objc::nextCodePoint(units, at);
        if (outsideFormat(c, xml_)) {
            char code[8];
            std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(c));
            fail(std::string("String holds U+") + code + ", which " + (xml_ ? "an XML" : "a binary") + " property list cannot hold");
        }
    }
    return units.size();
}

}  // namespace corefoundation
