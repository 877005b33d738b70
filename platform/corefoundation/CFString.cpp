/*
 * Implements the C string calls, with a few for locales and attributed strings, on top of
 * Foundation objects: toId turns a CF reference into an object, messages are sent to it, and
 * fromId turns the answer back. Encodings and compare flags are first translated into Foundation's
 * numbers by the helpers at the top, and a caller's range passes through within before a search or
 * comparison reads it. The message sends run inside guarded bodies, and so does the throw in
 * within. Normalizing, changing case and trimming whitespace compute a new text and install it
 * with replaceText, while appending, inserting and trimming by a given string edit the object in
 * place.
 */
#include "platform/corefoundation/CFString.h"

#include <bit>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/corefoundation/CFArray.h"
#include "platform/corefoundation/Guard.h"
#include "platform/corefoundation/Objects.h"
#include "platform/framework/AsciiCase.h"
#include "platform/gnustep/foundation/StringSearch.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Owned.h"

using namespace corefoundation;

namespace {

// Zero can mark a missing encoding because no case in the table below yields it, so callers test
// one value before they touch the text.
constexpr objc::NSUInteger kNoEncoding = 0;

// The Foundation encoding that stands for a CF encoding; kNoEncoding for one Foundation lacks.
objc::NSUInteger foundationEncoding(CFStringEncoding encoding) {
    // kCFStringEncodingUTF16 needs no case of its own: it is the same number as
    // kCFStringEncodingUnicode, 0x0100, and a second label with that value would not compile.
    switch (encoding) {
        case kCFStringEncodingMacRoman: return 30;
        case kCFStringEncodingWindowsLatin1: return 12;
        case kCFStringEncodingISOLatin1: return 5;
        case kCFStringEncodingNextStepLatin: return 2;
        case kCFStringEncodingASCII: return 1;
        case kCFStringEncodingUnicode: return 10;
        case kCFStringEncodingUTF8: return 4;
        case kCFStringEncodingNonLossyASCII: return 7;
        // From here down the Foundation number is the CF number with its top bit set: 0x10000100
        // becomes 0x90000100. An encoding added to this table also needs a look at
        // CFStringGetMaximumSizeForEncoding, whose default allows one byte per unit.
        case kCFStringEncodingUTF16BE: return 0x90000100;
        case kCFStringEncodingUTF16LE: return 0x94000100;
        case kCFStringEncodingUTF32: return 0x8c000100;
        case kCFStringEncodingUTF32BE: return 0x98000100;
        case kCFStringEncodingUTF32LE: return 0x9c000100;
        default: return kNoEncoding;
    }
}

// The Foundation encoding that converts without a byte-order mark: Foundation's Unicode and UTF-32 put one
// in front, which a C string has not, so the machine's own byte order stands in for them.
objc::NSUInteger unmarked(objc::NSUInteger foundation) {
    constexpr bool little = std::endian::native == std::endian::little;
    // Takes and returns Foundation numbers, not CF ones. On a little-endian machine 10 becomes
    // 0x94000100 and 0x8c000100 becomes 0x9c000100, while UTF-8's 4 falls through unchanged.
    if (foundation == foundationEncoding(kCFStringEncodingUnicode))
        return foundationEncoding(little ? kCFStringEncodingUTF16LE : kCFStringEncodingUTF16BE);
    if (foundation == foundationEncoding(kCFStringEncodingUTF32))
        return foundationEncoding(little ? kCFStringEncodingUTF32LE : kCFStringEncodingUTF32BE);
    return foundation;
}

// The text in the encoding, in a buffer Foundation sizes itself: its conversion into a caller's buffer reads
// and writes past the end of a short one. Nothing when the encoding cannot hold the text.
std::optional<std::string> encoded(CFStringRef string, objc::NSUInteger foundation) {
    objc::AutoreleasePool pool;
    // Lossy conversion is refused, so a character the encoding lacks makes the whole conversion
    // fail instead of being replaced by a substitute.
    objc::Id data = objc::send<objc::Id>(toId(string), "dataUsingEncoding:allowLossyConversion:", unmarked(foundation),
                                         objc::BOOL{0});
    // A nil answer for an empty text is no failure; the length tells the two apart, and the empty
    // text gives an empty string rather than nullopt.
    if (!data) return CFStringGetLength(string) == 0 ? std::optional<std::string>("") : std::nullopt;
    // The bytes belong to the data object, so they are copied into the result before the pool
    // drains on return. The explicit length keeps zero bytes inside the text, such as those of
    // UTF-16.
    return std::string(static_cast<const char*>(objc::send<const void*>(data, "bytes")),
                       objc::send<objc::NSUInteger>(data, "length"));
}

// CF compares literally unless told otherwise; Foundation the other way round.
objc::NSUInteger foundationOptions(CFStringCompareFlags options) {
    // These flags have the same bit values in both interfaces and need no table; other bits are
    // dropped. kCFCompareNonliteral is not passed on: it acts only by holding back the literal bit
    // below.
    constexpr CFStringCompareFlags passedOn = kCFCompareCaseInsensitive | kCFCompareBackwards | kCFCompareAnchored |
                                              kCFCompareNumerically | kCFCompareDiacriticInsensitive |
                                              kCFCompareWidthInsensitive | kCFCompareForcedOrdering;
    constexpr objc::NSUInteger kNSLiteralSearch = 2;
    // Worked through: 0 becomes 2, kCFCompareCaseInsensitive (1) becomes 3, and case-insensitive
    // together with nonliteral (17) becomes 1.
    objc::NSUInteger result = options & passedOn;
    if (!(options & kCFCompareNonliteral)) result |= kNSLiteralSearch;
    return result;
}

// A caller's range, checked before any of its units are read.
CFRange within(CFStringRef string, CFRange range) {
    // The signs are tested first, because a negative value cast to std::size_t would turn into a
    // huge one. Callers must be inside a guarded body, as the ones here are, since the exception
    // would otherwise head for a C caller.
    if (range.location < 0 || range.length < 0 ||
        !gnustep::StringSearch::Within(static_cast<std::size_t>(CFStringGetLength(string)),
                                       static_cast<std::size_t>(range.location), static_cast<std::size_t>(range.length)))
        throw std::out_of_range("The range is outside the string");
    return range;
}

// Copies the UTF-16 units of the checked range, so index 0 of the result is range.location in the
// string. Matches found in the copy need found to bring them back.
std::u16string unitsIn(CFStringRef string, CFRange range) {
    within(string, range);
    return gnustep::StringSearch::UnitsOf(toId(string), static_cast<std::size_t>(range.location),
                                          static_cast<std::size_t>(range.length));
}

// Turns a match counted from the start of the searched range into one counted from the start of
// the string. Searching "say hello" for "lo" in the range {4, 5} matches at 3 within "hello",
// which becomes 7.
CFRange found(const gnustep::StringSearch::Match& match, CFRange range) {
    return CFRangeMake(range.location + static_cast<CFIndex>(match.location), static_cast<CFIndex>(match.length));
}

objc::Id mutableString(CFMutableStringRef string) { return toId(string); }

// Foundation answers nil for a form it cannot make of a text with an unpaired surrogate: the text stays.
void replaceText(CFMutableStringRef string, objc::Id text) {
    if (text) objc::send(mutableString(string), "setString:", text);
}

}  // namespace

extern "C" {

CFTypeID CFStringGetTypeID(void) { return kTypeString; }

CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const uint8_t* bytes, CFIndex length, CFStringEncoding encoding,
                                    Boolean isExternalRepresentation) {
    objc::NSUInteger foundation = foundationEncoding(encoding);
    // A null pointer is accepted only with length 0, meaning empty text. The length must be
    // checked before the casts below, which would make a negative one huge.
    if (foundation == kNoEncoding || length < 0 || (!bytes && length > 0)) return nullptr;
    return guarded(nullptr, [&] {
        // Only an external representation begins with a byte-order mark; text in UTF-8 keeps a leading U+FEFF.
        if (encoding == kCFStringEncodingUTF8 && !isExternalRepresentation) {
            objc::AutoreleasePool pool;
            // take gives up the owner's reference to the caller, so the string outlives the pool
            // above.
            return fromId<CFStringRef>(objc::newStringOfUTF8(objc::lookUpClass("NSString"),
                                                             {reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)})
                                           .take());
        }
        return fromId<CFStringRef>(create("NSString", "initWithBytes:length:encoding:", static_cast<const void*>(bytes),
                                          static_cast<objc::NSUInteger>(length), foundation));
    });
}

// The text ends at its first zero byte, so UTF-16 and UTF-32 need CFStringCreateWithBytes with a
// length: "A" in UTF-16LE is 41 00 and would count as one byte. The last argument marks the bytes
// as not external, so a leading U+FEFF in UTF-8 stays in the text.
CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* text, CFStringEncoding encoding) {
    if (!text) return nullptr;
    return CFStringCreateWithBytes(allocator, reinterpret_cast<const uint8_t*>(text),
                                   static_cast<CFIndex>(std::strlen(text)), encoding, 0);
}

CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef string) {
    return guarded(nullptr, [&] { return fromId<CFStringRef>(made(toId(string), "copy")); });
}

// maxLength only suggests a starting capacity and does not limit later growth. Zero or a negative
// number asks for capacity 0.
CFMutableStringRef CFStringCreateMutable(CFAllocatorRef, CFIndex maxLength) {
    return guarded(nullptr, [&] {
        return fromId<CFMutableStringRef>(
            create("NSMutableString", "initWithCapacity:", static_cast<objc::NSUInteger>(maxLength > 0 ? maxLength : 0)));
    });
}

// Appended rather than copied: Foundation's mutable copy answers nil for a text with an unpaired surrogate.
CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef, CFIndex, CFStringRef string) {
    CFMutableStringRef copy = CFStringCreateMutable(nullptr, 0);
    // CFStringAppend ignores a null string, so copying null gives an empty mutable string rather
    // than a null result.
    if (copy) CFStringAppend(copy, string);
    return copy;
}

CFIndex CFStringGetLength(CFStringRef string) {
    // The selector is looked up once, on the first call, and then reused; the other functions here
    // pass the name with each send.
    static const objc::Sel length = objc::selector("length");
    return guarded(0, [&] { return static_cast<CFIndex>(objc::send<objc::NSUInteger>(toId(string), length)); });
}

// An upper bound in bytes, from the count of UTF-16 units alone and without room for a closing
// zero. Ten units give 30 for UTF-8, 20 for UTF-16 and 40 for UTF-32.
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding) {
    switch (encoding) {
        case kCFStringEncodingUTF8: return length * 3;  // a surrogate pair gives 4 bytes for 2 units
        case kCFStringEncodingUnicode:
        case kCFStringEncodingUTF16BE:
        case kCFStringEncodingUTF16LE: return length * 2;
        case kCFStringEncodingUTF32:
        case kCFStringEncodingUTF32BE:
        case kCFStringEncodingUTF32LE: return length * 4;
        case kCFStringEncodingNonLossyASCII: return length * 6;
        // What remains of the known encodings takes one byte per unit; an unknown one gives
        // kCFNotFound, which callers must test for before they allocate.
        default: return foundationEncoding(encoding) == kNoEncoding ? CFIndex{kCFNotFound} : length;
    }
}

Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize, CFStringEncoding encoding) {
    objc::NSUInteger foundation = foundationEncoding(encoding);
    if (!string || !buffer || bufferSize <= 0 || foundation == kNoEncoding) return 0;
    return guarded(0, [&]() -> Boolean {
        std::optional<std::string> bytes = encoded(string, foundation);
        // The comparison is >= because the closing zero needs a byte of its own: "abc" fits in a
        // buffer of 4 and is refused for one of 3. Nothing has been written to the buffer at this
        // point.
        if (!bytes || bytes->size() >= static_cast<std::size_t>(bufferSize)) return 0;
        std::memcpy(buffer, bytes->data(), bytes->size());
        buffer[bytes->size()] = '\0';
        return 1;
    });
}

CFStringEncoding CFStringConvertIANACharSetNameToEncoding(CFStringRef name) {
    // Several names may share an encoding, and matching ignores ASCII case, so "UTF-8" finds the
    // first entry. The order does not matter, as no name appears twice.
    static const struct {
        const char* name;
        CFStringEncoding encoding;
    } names[] = {
        {"utf-8", kCFStringEncodingUTF8},         {"utf-16", kCFStringEncodingUTF16},
        {"utf-16be", kCFStringEncodingUTF16BE},   {"utf-16le", kCFStringEncodingUTF16LE},
        {"utf-32", kCFStringEncodingUTF32},       {"utf-32be", kCFStringEncodingUTF32BE},
        {"utf-32le", kCFStringEncodingUTF32LE},   {"us-ascii", kCFStringEncodingASCII},
        {"ascii", kCFStringEncodingASCII},        {"macintosh", kCFStringEncodingMacRoman},
        {"x-mac-roman", kCFStringEncodingMacRoman}, {"iso-8859-1", kCFStringEncodingISOLatin1},
        {"latin1", kCFStringEncodingISOLatin1},   {"windows-1252", kCFStringEncodingWindowsLatin1},
    };
    // Holds 31 bytes and the zero, more than the longest name in the table. A longer name, or a
    // null one, fails in CFStringGetCString and so counts as unknown; a longer table entry would
    // need a larger buffer.
    char text[32];
    if (!CFStringGetCString(name, text, sizeof text, kCFStringEncodingUTF8)) return kCFStringEncodingInvalidId;
    for (const auto& entry : names)
        if (framework::AsciiEqualIgnoringCase(entry.name, text)) return entry.encoding;
    return kCFStringEncodingInvalidId;
}

// rangeOfA narrows only the first string; the second is compared whole. To compare part of b as
// well, the caller has to cut it out first.
CFComparisonResult CFStringCompareWithOptions(CFStringRef a, CFStringRef b, CFRange rangeOfA,
                                              CFStringCompareFlags options) {
    return guarded(kCFCompareEqualTo, [&] {
        within(a, rangeOfA);
        return static_cast<CFComparisonResult>(
            gnustep::StringSearch::Compare(toId(a), static_cast<std::size_t>(rangeOfA.location),
                                           static_cast<std::size_t>(rangeOfA.length), toId(b), foundationOptions(options)));
    });
}

CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFStringCompareFlags options) {
    return CFStringCompareWithOptions(a, b, CFRangeMake(0, CFStringGetLength(a)), options);
}

Boolean CFStringFindWithOptions(CFStringRef string, CFStringRef find, CFRange range, CFStringCompareFlags options,
                                CFRange* result) {
    if (!string || !find) return 0;
    return guarded(0, [&]() -> Boolean {
        // An empty needle is found nowhere.
        gnustep::StringSearch search(objc::charactersOf(toId(find)), foundationOptions(options));
        // The range is checked before the search reads any unit of the string.
        within(string, range);
        std::optional<gnustep::StringSearch::Match> match = search.In(
            toId(string), static_cast<std::size_t>(range.location), static_cast<std::size_t>(range.length));
        if (!match) return 0;
        // The result is written only on a match, so the caller's variable keeps its old value when
        // the answer is 0. A null pointer is allowed for callers who want only yes or no.
        if (result) *result = found(*match, range);
        return 1;
    });
}

CFArrayRef CFStringCreateArrayWithFindResults(CFAllocatorRef, CFStringRef string, CFStringRef find, CFRange range,
                                              CFStringCompareFlags options) {
    if (!string || !find) return nullptr;
    return guarded(nullptr, [&]() -> CFArrayRef {
        // The backwards flag is cleared because all matches are collected: options 5 become 1. The
        // cast comes before the complement so that the mask has the full width of the flags.
        CFStringCompareFlags forward = options & ~static_cast<CFStringCompareFlags>(kCFCompareBackwards);
        gnustep::StringSearch search(objc::charactersOf(toId(find)), foundationOptions(forward));
        // unitsIn checks the range and copies it, so the matches count from the range's start and
        // go through found below.
        std::vector<gnustep::StringSearch::Match> matches = search.AllIn(unitsIn(string, range));
        if (matches.empty()) return nullptr;
        objc::Owned results{create("NSMutableArray", "init")};
        for (const gnustep::StringSearch::Match& match : matches) {
            // A pool for each round frees the temporary range value at once; the array holds its
            // own reference. Without it a text with many matches would pile them up until an outer
            // pool drains.
            objc::AutoreleasePool pool;
            objc::send(results.get(), "addObject:",
                       objc::send<objc::Id>(objc::lookUpClass("NSValue"), "valueWithRange:",
                                            toNSRange(found(match, range))));
        }
        // The caller gets an immutable copy, while the mutable array is released when results goes
        // out of scope.
        return fromId<CFArrayRef>(made(results.get(), "copy"));
    });
}

void CFStringAppend(CFMutableStringRef string, CFStringRef appended) {
    if (appended) guarded([&] { objc::send(mutableString(string), "appendString:", toId(appended)); });
}

void CFStringInsert(CFMutableStringRef string, CFIndex index, CFStringRef inserted) {
    if (!inserted) return;
    guarded([&] {
        // The index is left to Foundation, which accepts 0 up to and including the length, the
        // latter meaning append. A negative index becomes a huge unsigned number and so lies
        // beyond any length.
        objc::send(mutableString(string), "insertString:atIndex:", toId(inserted), static_cast<objc::NSUInteger>(index));
    });
}

void CFStringNormalize(CFMutableStringRef string, CFStringNormalizationForm form) {
    // Indexed by the normalization form, so the order must follow the enum in the header: D, KD,
    // C, KC. Form 2, for example, picks the canonical precomposed mapping.
    static const char* const selectors[] = {
        "decomposedStringWithCanonicalMapping", "decomposedStringWithCompatibilityMapping",
        "precomposedStringWithCanonicalMapping", "precomposedStringWithCompatibilityMapping"};
    if (!string || form < 0 || form > 3) return;
    guarded([&] {
        objc::AutoreleasePool pool;
        // The mapped text is a temporary object, so it is copied into the string while the pool is
        // still open.
        replaceText(string, objc::send<objc::Id>(mutableString(string), selectors[form]));
    });
}

void CFStringLowercase(CFMutableStringRef string, CFLocaleRef locale) {
    if (!string) return;
    guarded([&] {
        objc::AutoreleasePool pool;
        // Case mapping can change the number of units, so the whole text is replaced rather than
        // edited unit by unit.
        replaceText(string, objc::send<objc::Id>(mutableString(string), "lowercaseStringWithLocale:", toId(locale)));
    });
}

void CFStringUppercase(CFMutableStringRef string, CFLocaleRef locale) {
    if (!string) return;
    guarded([&] {
        objc::AutoreleasePool pool;
        replaceText(string, objc::send<objc::Id>(mutableString(string), "uppercaseStringWithLocale:", toId(locale)));
    });
}

void CFStringTrim(CFMutableStringRef string, CFStringRef trimmed) {
    CFIndex cut = CFStringGetLength(trimmed);
    // An empty text to trim must be turned away: each round below would delete nothing and the
    // loop might never end.
    if (!string || cut == 0) return;
    guarded([&] {
        objc::Id text = mutableString(string);
        // Whole copies are removed for as long as one is found, the front first. Trimming "ab"
        // from "ababxab" takes two from the front, leaving "xab", and then one from the end,
        // leaving "x".
        while (objc::send<objc::BOOL>(text, "hasPrefix:", toId(trimmed)))
            objc::send(text, "deleteCharactersInRange:", NSRange{0, static_cast<objc::NSUInteger>(cut)});
        while (objc::send<objc::BOOL>(text, "hasSuffix:", toId(trimmed))) {
            // The length is read again in each round because the deletion shortens the text. The
            // suffix test has just succeeded, so length - cut does not go below zero: "xab" gives
            // the range {1, 2}.
            auto length = objc::send<objc::NSUInteger>(text, "length");
            objc::send(text, "deleteCharactersInRange:", NSRange{length - cut, static_cast<objc::NSUInteger>(cut)});
        }
    });
}

void CFStringTrimWhitespace(CFMutableStringRef string) {
    if (!string) return;
    guarded([&] {
        objc::AutoreleasePool pool;
        objc::Id blanks = objc::send<objc::Id>(objc::lookUpClass("NSCharacterSet"), "whitespaceAndNewlineCharacterSet");
        replaceText(string, objc::send<objc::Id>(mutableString(string), "stringByTrimmingCharactersInSet:", blanks));
    });
}

CFLocaleRef CFLocaleGetSystem(void) {
    // Follows the Get rule: the locale is shared, and the caller must not release it.
    return guarded(nullptr, [] { return fromId<CFLocaleRef>(shared("NSLocale", "systemLocale")); });
}

CFTypeID CFAttributedStringGetTypeID(void) { return kTypeAttributedString; }

CFAttributedStringRef CFAttributedStringCreate(CFAllocatorRef, CFStringRef string, CFDictionaryRef attributes) {
    if (!string) return nullptr;
    return guarded(nullptr, [&] {
        return fromId<CFAttributedStringRef>(
            create("NSAttributedString", "initWithString:attributes:", toId(string), toId(attributes)));
    });
}

CFStringRef CFAttributedStringGetString(CFAttributedStringRef string) {
    // The string is handed out without a retain and belongs to the attributed string, so a caller
    // who keeps it longer must retain it. No pool is opened here, as draining one could end the
    // string before the caller sees it.
    return guarded(nullptr, [&] { return fromId<CFStringRef>(objc::send<objc::Id>(toId(string), "string")); });
}

CFIndex CFAttributedStringGetLength(CFAttributedStringRef string) {
    return guarded(0, [&] { return static_cast<CFIndex>(objc::send<objc::NSUInteger>(toId(string), "length")); });
}

}  // extern "C"
