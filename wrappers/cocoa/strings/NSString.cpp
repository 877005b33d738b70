/*
 * Wraps a native Foundation string for framework code. A constructor stores the native object
 * through NSObject::Constructor, and the other methods then read it through id(). Plain
 * comparisons, text searches and ReplaceAll run on the layer's StringSearch, path handling runs
 * mainly on PathText, and the remaining work is sent to the platform as messages. Answers come
 * back through a few helpers: textOf for text, wrap for a new wrapper, stringsOf for arrays. A
 * wrapper may hold nil, so a nil receiver has to be considered in every change. Methods that take
 * a range pass it to CheckRange before using it.
 */
#include "wrappers/cocoa/strings/NSString.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/Numbers.h"
#include "platform/framework/ObjCException.h"
#include "platform/framework/PathText.h"
#include "platform/framework/Scheduler.h"
#include "platform/gnustep/foundation/StringSearch.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/datetime/NSLocale.h"
#include "wrappers/cocoa/strings/NSCharacterSet.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {

// Runs during static initialization, so the registration is done as a side effect of setting the
// constant.
const bool registered = RegisterWrapper<NSString>("NSString");

using objc::BOOL;
using objc::Id;
using objc::NSInteger;
using objc::NSUInteger;

// A string the platform answered, as text. It is held while it is read, as it is not ours.
framework::String textOf(Id answer) {
    objc::Owned held = objc::retained(answer);
    return objc::toString(held.get());
}

// A string the platform answered, in a wrapper of its own (which retains it); nil stays nil.
framework::Ref<NSString> wrap(Id answer) {
    return answer ? framework::New<NSString>(answer, false) : nullptr;
}

// The strings of an array the platform answered; none for a nil answer.
std::vector<framework::String> stringsOf(Id array) {
    // Split passes the platform's answer on untested, so this is where a nil receiver turns into
    // an empty list.
    if (!array) return {};
    return framework::New<NSArray>(array, false)->Operator_ConvertStrings();
}

// Bit 0 alone decides: an answer of 1 or 3 is true, 0 or 2 is false.
bool lowestBit(BOOL answer) { return (answer & 1) != 0; }

NSComparisonResult comparison(NSInteger answer) { return static_cast<NSComparisonResult>(answer); }

using gnustep::StringSearch;
namespace PathText = framework::PathText;

// The receiver's range against the other string; a nil receiver answers 0, as a message to nil does.
NSComparisonResult compared(Id receiver, NSRange range, Id other, NSUInteger options) {
    if (!receiver) return 0;
    return StringSearch::Compare(receiver, range.location, range.length, other, options);
}

// The receiver's range against the other string in the locale's collation. Foundation's collation ignores a
// forced order under loosening options: strings it takes for equal are ordered by the locale's stricter
// compare, then by their units.
NSComparisonResult collated(Id receiver, NSRange range, Id other, NSUInteger options, Id locale) {
    // Each pass compares the same range in the same locale; the options alone differ.
    auto collate = [&](NSUInteger with) {
        return comparison(objc::send<NSInteger>(receiver, "compare:options:range:locale:", other, with, range, locale));
    };
    NSComparisonResult answer = collate(options);
    // A difference found under the caller's own options is final. The stricter passes serve only
    // to break a tie, and only when a forced order was asked for.
    if (answer != 0 || !(options & StringSearch::kForcedOrdering)) return answer;
    // These are the options under which different texts can count as equal, so they are the ones
    // removed for the second pass.
    constexpr NSUInteger loosening =
        StringSearch::kCaseInsensitive | StringSearch::kDiacriticInsensitive | StringSearch::kWidthInsensitive;
    // With "a" against "A", case-insensitive and forced, the first pass answers 0 and this one
    // lets the locale order the two cases. Without a loosening bit a second pass would only repeat
    // the first, so it is left out.
    if (options & loosening) answer = collate(options & ~loosening);
    // Only the receiver is cut to the range; the other string takes part whole, as it did in the
    // collation.
    return StringSearch::ForcedOrder(answer, StringSearch::UnitsOf(receiver, range.location, range.length),
                                     objc::charactersOf(other), options);
}

// The count is in code units and the byte string needs twice that: 3 units make 6 bytes. Passing
// the length explicitly keeps zero units inside the text. The bytes are copied in memory order, so
// the encoding named here has to match that order.
framework::String unicharText(const char16_t* units, std::size_t count) {
    return framework::String::FromBytes(std::string(reinterpret_cast<const char*>(units), count * 2),
                                        objc::unicharEncoding());
}

}  // namespace

// The class is looked up on the first call and kept for the life of the process.
objc::ClassRef NSString::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSString");
    return cls;
}

// Construction

void NSString::Constructor() { NSObject::Constructor(Initialize(Allocate(framework::String("NSString"))), true); }

// An init method hands over a reference the caller owns, hence the true: the wrapper takes that
// reference over instead of adding one.
void NSString::Constructor(const framework::Ref<NSString>& other) {
    Id allocated = Allocate(framework::String("NSString"));
    NSObject::Constructor(InitializeWith(allocated, "initWithString:", NativeOf(other.get())), true);
}

void NSString::Constructor(const framework::String& text) {
    // The test comes before any native object is made, so a failed conversion leaves the wrapper
    // as it was.
    if (!text.Encoding())
        throw framework::UnsupportedFormatException("Unable to convert string with nil encoding.");
    objc::Owned native = objc::toNSString(text);
    // A convenience method's answer is not owned by the caller, hence the false, which makes the
    // wrapper retain it. It needs its own reference because the local native string is released
    // when this method returns.
    NSObject::Constructor(objc::send<Id>(NSClassFromString("NSString"), "stringWithString:", native.get()), false);
}

void NSString::Constructor(const framework::String& bytes, NSStringEncoding encoding) {
    Id allocated = Allocate(framework::String("NSString"));
    // The length sent is the number of bytes, so zero bytes inside the data are read too. The
    // encoding argument alone decides how they are read; the one the framework string carries is
    // not consulted.
    const std::string& raw = bytes.Bytes();
    NSObject::Constructor(InitializeWith(allocated, "initWithBytes:length:encoding:", static_cast<const void*>(raw.data()),
                                         static_cast<NSUInteger>(raw.size()), encoding),
                          true);
}

// The factories go through wrap, so a nil answer gives a null reference, where a constructor would
// leave a wrapper that holds nil.
framework::Ref<NSString> NSString::Create() { return wrap(objc::send<Id>(ClassRef(), "string")); }

framework::Ref<NSString> NSString::CreateWithString(const framework::Ref<NSString>& other) {
    return wrap(objc::send<Id>(ClassRef(), "stringWithString:", NativeOf(other.get())));
}

framework::Ref<NSString> NSString::CreateWithString(const framework::String& text) {
    objc::Owned native = objc::toNSString(text);
    return wrap(objc::send<Id>(ClassRef(), "stringWithString:", native.get()));
}

// Conversions

framework::String NSString::StringValue() const {
    if (!id()) return {};
    return textOf(id());
}

framework::Variant NSString::VariantValue() const { return StringValue(); }

// Comparison, equality, hash and concatenation

NSComparisonResult NSString::Compare(const framework::Ref<NSString>& other) const {
    // The qualified call bypasses virtual dispatch: a subclass that overrides only the version
    // with options does not change this one.
    return NSString::Compare(other, 0);
}

int32_t NSString::Operator_Compare(const NSString* other) const {
    // Through the virtual Compare, so that a subclass's comparison serves the operators too; the
    // reference handed to it only points at the operand for the length of the call.
    return Compare(framework::Ref<NSString>(framework::Ref<NSString>(), const_cast<NSString*>(other)));
}

// A message to nil answers 0, so a wrapper holding nil equals nothing here, not even another such
// wrapper, although Compare answers 0 for that pair.
bool NSString::IsEqual(const framework::Ref<NSString>& other) const {
    return lowestBit(objc::send<BOOL>(id(), "isEqualToString:", NativeOf(other.get())));
}

// Keeps the low 32 bits of the native hash, so 0x100000005 becomes 5. Equal strings still hash
// alike, but different strings may collide more often.
uint32_t NSString::Hash() const { return static_cast<uint32_t>(objc::send<NSUInteger>(id(), "hash")); }

framework::Ref<NSString> NSString::Operator_Add(const framework::Ref<NSString>& other) {
    // Sharing the receiver works only if a Ref already owns it; on a wrapper that lives on the
    // stack, shared_from_this throws. The test also covers a null reference, so the next line can
    // dereference other.
    if (!NativeOf(other.get())) return std::static_pointer_cast<NSString>(shared_from_this());
    // Built with New and not with wrap, so the result is a wrapper even when the native answer is
    // nil.
    return framework::New<NSString>(objc::send<Id>(id(), "stringByAppendingString:", other->id()), false);
}

framework::Ref<NSString> operator+(const framework::Ref<NSString>& a, const framework::Ref<NSString>& b) {
    // Only a null reference is refused, as the virtual call below needs an object. A wrapper that
    // holds nil passes on to Operator_Add.
    if (!a) throw framework::NilObjectException("The left operand of + is nil");
    return a->Operator_Add(b);
}

// Lengths and substrings

int32_t NSString::Length() const { return static_cast<int32_t>(Len()); }

// Answers 0 for a nil receiver, so the whole-text ranges built from it elsewhere are empty in that
// case.
uint32_t NSString::Len() const { return static_cast<uint32_t>(objc::send<NSUInteger>(id(), "length")); }

uint32_t NSString::LenB(NSStringEncoding encoding) const {
    return static_cast<uint32_t>(objc::send<NSUInteger>(id(), "lengthOfBytesUsingEncoding:", encoding));
}

uint32_t NSString::MaxLenB(NSStringEncoding encoding) const {
    return static_cast<uint32_t>(objc::send<NSUInteger>(id(), "maximumLengthOfBytesUsingEncoding:", encoding));
}

framework::String NSString::Char(uint32_t index) const {
    // The index goes to the platform unchecked. One unit may be half a character: for U+1F600,
    // stored as D83D DE00, index 0 gives D83D alone.
    char16_t unit = objc::send<char16_t>(id(), "characterAtIndex:", NSUInteger{index});
    return unicharText(&unit, 1);
}

framework::String NSString::Chars(NSRange range) const {
    // Must come first, because the units are then read straight from the range.
    CheckRange(range);
    std::u16string units = StringSearch::UnitsOf(id(), range.location, range.length);
    return unicharText(units.data(), units.size());
}

framework::Ref<NSString> NSString::Left(uint32_t count) const {
    // The count is not checked here; the platform raises its own exception when it exceeds the
    // length. A nil receiver gives a null reference.
    return wrap(objc::send<Id>(id(), "substringToIndex:", NSUInteger{count}));
}

framework::Ref<NSString> NSString::Mid(NSRange range) const {
    CheckRange(range);
    return wrap(objc::send<Id>(id(), "substringWithRange:", range));
}

framework::Ref<NSString> NSString::Mid(uint32_t start) const {
    // A start equal to the length is valid and gives an empty string; a larger one is refused by
    // the platform.
    return wrap(objc::send<Id>(id(), "substringFromIndex:", NSUInteger{start}));
}

// Encodings and values

std::vector<NSString::NSStringEncoding> NSString::AvailableStringEncodings() {
    std::vector<NSStringEncoding> encodings;
    // The platform's own list, ended by 0; it stays the platform's.
    const auto* list = objc::send<const NSStringEncoding*>(ClassRef(), "availableStringEncodings");
    // A null list gives an empty result, and the closing 0 is not copied.
    for (; list && *list != 0; ++list) {
        encodings.push_back(*list);
        framework::YieldToScheduler();
    }
    return encodings;
}

framework::String NSString::LocalizedNameOfStringEncoding(NSStringEncoding encoding) {
    return textOf(objc::send<Id>(ClassRef(), "localizedNameOfStringEncoding:", encoding));
}

bool NSString::CanBeConverted(NSStringEncoding encoding) const {
    return lowestBit(objc::send<BOOL>(id(), "canBeConvertedToEncoding:", encoding));
}

NSString::NSStringEncoding NSString::FastestEncoding() const {
    return objc::send<NSStringEncoding>(id(), "fastestEncoding");
}

NSString::NSStringEncoding NSString::SmallestEncoding() const {
    return objc::send<NSStringEncoding>(id(), "smallestEncoding");
}

framework::String NSString::FileSystemRepresentation() const {
    const char* path = objc::send<const char*>(id(), "fileSystemRepresentation");
    // A null answer is replaced by empty text, since a string cannot be built from a null pointer.
    return framework::String::FromBytes(path ? path : "", nullptr);
}

bool NSString::BooleanValue() const { return lowestBit(objc::send<BOOL>(id(), "boolValue")); }

double NSString::DoubleValue() const { return objc::send<double>(id(), "doubleValue"); }

int64_t NSString::Int64Value() const { return objc::send<long long>(id(), "longLongValue"); }

// The platform's integers are 64-bit; the wrapper's are 32, held at their ends as the platform's own.
int32_t NSString::IntegerValue() const {
    // The text "5000000000" gives 2147483647; a plain cast would keep the low 32 bits and give
    // 705032704.
    return framework::SaturatedInteger<int32_t>(objc::send<NSInteger>(id(), "integerValue"));
}

float NSString::SingleValue() const { return objc::send<float>(id(), "floatValue"); }

void* NSString::PropertyList() const { return objc::send<Id>(id(), "propertyList"); }

// Paths and URL escaping

// The path functions read the text with the layer's own path rules, in which "/" alone separates names.

framework::String NSString::AbbreviatedPath() const {
    if (objc::holdsLoneSurrogate(id())) return {};  // no file name holds one
    return framework::String(PathText::AbbreviatingWithTilde(objc::toUTF8(id())));
}

framework::String NSString::AppendPathComponent(const framework::String& component) const {
    // Both parts are brought to UTF-8 before they are joined, so a component in another encoding
    // does not mix its bytes into the path.
    return framework::String(PathText::AppendingComponent(objc::toUTF8(id()), component.ToUTF8()));
}

// Where no extension can be added, the path stays as it is.
framework::String NSString::AppendPathExtension(const framework::String& extension) const {
    std::string path = objc::toUTF8(id());
    // The path is kept in a variable because it is needed twice: as input, and as the answer when
    // no extension could be added.
    return framework::String(PathText::AppendingExtension(path, extension.ToUTF8()).value_or(path));
}

framework::String NSString::EscapedURL(NSStringEncoding encoding) const {
    return textOf(objc::send<Id>(id(), "stringByAddingPercentEscapesUsingEncoding:", encoding));
}

framework::String NSString::ExpandedPath() const {
    return framework::String(PathText::ExpandingTilde(objc::toUTF8(id())));
}

framework::String NSString::LastPathComponent() const {
    return framework::String(PathText::LastComponent(objc::toUTF8(id())));
}

std::vector<framework::String> NSString::PathComponents() const {
    std::vector<framework::String> components;
    for (const std::string& component : PathText::Components(objc::toUTF8(id()))) components.emplace_back(component);
    return components;
}

framework::Ref<NSString> NSString::pathExtension() const {
    // A nil receiver gets a wrapper that holds nil and not a null reference, so callers can use
    // the result without testing it first.
    if (!id()) return framework::New<NSString>(static_cast<Id>(nullptr), false);
    return framework::New<NSString>(framework::String(PathText::Extension(objc::toUTF8(id()))));
}

framework::String NSString::RemoveExtension() const {
    return framework::String(PathText::DeletingExtension(objc::toUTF8(id())));
}

framework::String NSString::ResolvePath() const {
    // Sent to the platform, unlike its neighbours, because resolving links depends on the file
    // system and not on the text alone.
    return textOf(objc::send<Id>(id(), "stringByResolvingSymlinksInPath"));
}

framework::String NSString::StandardizePath() const {
    if (objc::holdsLoneSurrogate(id())) return {};  // no file name holds one
    return framework::String(PathText::Standardized(objc::toUTF8(id())));
}

framework::String NSString::UnescapedURL(NSStringEncoding encoding) const {
    return textOf(objc::send<Id>(id(), "stringByReplacingPercentEscapesUsingEncoding:", encoding));
}

// A path the tilde expansion roots counts as absolute, as it does for the platform's strings.
bool NSString::AbsolutePath() const {
    std::string path = objc::toUTF8(id());
    // Only the first character counts: "~/a" and "~name/a" are absolute, "a/~" is not.
    return PathText::IsAbsolute(path) || path.starts_with('~');
}

// Comparison with options, search and transformation

NSComparisonResult NSString::Compare(const framework::Ref<NSString>& other, uint32_t options) const {
    return compared(id(), NSRange{0, Len()}, NativeOf(other.get()), options);
}

// A locale collates in Foundation; without one the layer compares the range alone.
NSComparisonResult NSString::Compare(const framework::Ref<NSString>& other, uint32_t options, NSRange range,
                                     const framework::Ref<NSLocale>& locale) const {
    // Stands before the branch so that both the collation and the layer's own compare get a range
    // that lies inside the text.
    CheckRange(range);
    // A locale wrapper that holds nil counts as no locale. The range narrows the receiver only:
    // "abcdef" with location 2 and length 3 is compared as "cde" against the whole other string.
    if (NativeOf(locale.get())) return collated(id(), range, NativeOf(other.get()), options, NativeOf(locale.get()));
    return compared(id(), range, NativeOf(other.get()), options);
}

NSComparisonResult NSString::CompareCaseInsensitive(const framework::Ref<NSString>& other) const {
    return comparison(objc::send<NSInteger>(id(), "caseInsensitiveCompare:", NativeOf(other.get())));
}

NSComparisonResult NSString::CompareLocalized(const framework::Ref<NSString>& other) const {
    // The order follows the user's current locale, so it can differ between machines and should
    // not be relied on for stored, sorted data.
    return comparison(objc::send<NSInteger>(id(), "localizedCompare:", NativeOf(other.get())));
}

NSComparisonResult NSString::CompareLocalizedCaseInsensitive(const framework::Ref<NSString>& other) const {
    return comparison(objc::send<NSInteger>(id(), "localizedCaseInsensitiveCompare:", NativeOf(other.get())));
}

NSComparisonResult NSString::CompareLocalizedStandard(const framework::Ref<NSString>& other) const {
    // Runs of digits are ordered by their value, so "File2" comes before "File10", which a
    // comparison by units would reverse.
    return comparison(objc::send<NSInteger>(id(), "localizedStandardCompare:", NativeOf(other.get())));
}

// The normalization forms always answer a new wrapper, also around the receiver's own object.
framework::Ref<NSString> NSString::decomposedStringWithCanonicalMapping() const {
    // The length can change: U+00E9 becomes "e" followed by U+0301, two units for one. Indexes
    // taken in the receiver do not carry over to the result.
    return framework::New<NSString>(objc::send<Id>(id(), "decomposedStringWithCanonicalMapping"), false);
}

framework::Ref<NSString> NSString::decomposedStringWithCompatibilityMapping() const {
    // Compatibility forms also drop distinctions of form: the ligature U+FB01 becomes the two
    // letters "fi", and composing again does not bring it back.
    return framework::New<NSString>(objc::send<Id>(id(), "decomposedStringWithCompatibilityMapping"), false);
}

framework::Ref<NSString> NSString::precomposedStringWithCanonicalMapping() const {
    return framework::New<NSString>(objc::send<Id>(id(), "precomposedStringWithCanonicalMapping"), false);
}

framework::Ref<NSString> NSString::precomposedStringWithCompatibilityMapping() const {
    return framework::New<NSString>(objc::send<Id>(id(), "precomposedStringWithCompatibilityMapping"), false);
}

// The engine's anchored literal find, which keeps surrogate pairs whole, as the other finds do.
bool NSString::HasPrefix(const framework::Ref<NSString>& prefix) const {
    Id part = NativeOf(prefix.get());
    // Anchoring allows a match only at the start of the range. A nil receiver or prefix answers
    // false before any search is built. A prefix of D83D alone does not match a text that begins
    // with the pair D83D DE00.
    return id() && part && StringSearch(objc::charactersOf(part), StringSearch::kLiteral | StringSearch::kAnchored)
                               .In(id(), 0, Len());
}

bool NSString::HasSuffix(const framework::Ref<NSString>& suffix) const {
    Id part = NativeOf(suffix.get());
    // Searching backwards moves the anchor to the end of the range, which turns the prefix test
    // into a suffix test.
    return id() && part &&
           StringSearch(objc::charactersOf(part),
                        StringSearch::kLiteral | StringSearch::kAnchored | StringSearch::kBackwards)
               .In(id(), 0, Len());
}

NSRange NSString::Instr(const framework::Ref<NSCharacterSet>& set) const {
    return FromNativeRange(objc::send<NSRange>(id(), "rangeOfCharacterFromSet:", NativeOf(set.get())));
}

NSRange NSString::Instr(const framework::Ref<NSCharacterSet>& set, uint32_t options) const {
    return FromNativeRange(
        objc::send<NSRange>(id(), "rangeOfCharacterFromSet:options:", NativeOf(set.get()), NSUInteger{options}));
}

// Goes through the virtual overload, so a subclass that overrides the search with options changes
// this one as well.
uint32_t NSString::Instr(const framework::String& text) const { return Instr(text, 0); }

uint32_t NSString::Instr(const framework::String& text, uint32_t options) const {
    // Nil needs its own answer, because 0 would mean a match at the first unit.
    if (!id()) return static_cast<uint32_t>(kNotFound);
    std::optional<StringSearch::Match> found = StringSearch(objc::toCharacters(text), options).In(id(), 0, Len());
    // The search covers the text from 0, so the match location is already an index into it. The
    // not-found value is narrowed to 32 bits here as well as above, and callers must compare with
    // that narrowed value.
    return static_cast<uint32_t>(found ? found->location : kNotFound);
}

framework::String NSString::ReplaceAll(const framework::String& find, const framework::String& replacement) const {
    return ReplaceAll(find, replacement, 0, NSRange{0, Len()});
}

// Every match in the range, found as the search finds them, replaced in a copy of the text made once, front
// to back (a backwards search answers the last match first).
framework::String NSString::ReplaceAll(const framework::String& find, const framework::String& replacement,
                                       uint32_t options, NSRange range) const {
    CheckRange(range);
    // The search below looks at this copy through a view, and the loop copies from it, so it has
    // to stay alive and unchanged until the end.
    const std::u16string units = objc::charactersOf(id());
    const std::u16string put = objc::toCharacters(replacement);
    std::vector<StringSearch::Match> matches = StringSearch(objc::toCharacters(find), options)
                                                   .AllIn(std::u16string_view(units).substr(range.location, range.length));
    // The loop needs rising locations. With a match that lies before the part already copied, at -
    // kept would wrap around to a huge count and copy the rest of the text.
    std::sort(matches.begin(), matches.end(),
              [](const StringSearch::Match& a, const StringSearch::Match& b) { return a.location < b.location; });
    std::u16string replaced;
    replaced.reserve(units.size());
    // Index of the first unit of the original not yet copied or replaced.
    std::size_t kept = 0;
    for (const StringSearch::Match& match : matches) {
        // Match locations count from the start of the range. Replacing "-" by "+" in "a-b-c" with
        // location 2 and length 3 finds location 1, so at is 3: "a-b" and "+" are appended, kept
        // becomes 4, and the tail "c" gives "a-b+c".
        const std::size_t at = range.location + match.location;
        replaced.append(units, kept, at - kept).append(put);
        // Uses the length of the match and not that of the searched text, as loosened options can
        // match a different number of units.
        kept = at + match.length;
    }
    // Copies what follows the last match, including the text beyond the range; without matches
    // this is the whole text.
    replaced.append(units, kept);
    objc::Owned text = objc::newNSString(replaced);
    return textOf(text.get());
}

std::vector<framework::String> NSString::Split(const framework::Ref<NSCharacterSet>& separators) const {
    Id native = NativeOf(separators.get());
    if (!native) return {};
    return stringsOf(objc::send<Id>(id(), "componentsSeparatedByCharactersInSet:", native));
}

std::vector<framework::String> NSString::Split(const framework::String& separator) const {
    objc::Owned native = objc::toNSString(separator);
    // Neighbouring separators leave empty components: "a,,b" split at "," gives "a", "" and "b".
    return stringsOf(objc::send<Id>(id(), "componentsSeparatedByString:", native.get()));
}

framework::Ref<NSString> NSString::Trim(const framework::Ref<NSCharacterSet>& set) const {
    Id native = NativeOf(set.get());
    if (!native) return nullptr;
    // Only the two ends are trimmed; characters of the set inside the text stay.
    return wrap(objc::send<Id>(id(), "stringByTrimmingCharactersInSet:", native));
}

void NSString::CheckRange(NSRange range) const {
    // For a text of 5 units, location 3 with length 2 passes and length 3 raises. A nil receiver
    // passes with any range, so callers must cope with nil themselves after this check.
    if (id() && !StringSearch::Within(Len(), range.location, range.length))
        throw framework::ObjCException("NSRangeException", "The range is outside the string");
}

// Drawing and measurement

NSRect NSString::BoundingRect(NSSize size, int32_t options, const framework::Ref<NSObject>& attributes) const {
    // The signed options are passed as unsigned with their bits unchanged, so -1 is sent as
    // 0xFFFFFFFF.
    return objc::send<NSRect>(id(), "boundingRectWithSize:options:attributes:", size, static_cast<uint32_t>(options),
                              NativeOf(attributes.get()));
}

NSSize NSString::BoundingSize(const framework::Ref<NSObject>& attributes) const {
    // No size is given to limit the text, so lines are not wrapped to a width as they can be in
    // BoundingRect.
    return objc::send<NSSize>(id(), "sizeWithAttributes:", NativeOf(attributes.get()));
}

void NSString::Draw(NSPoint point, const framework::Ref<NSObject>& attributes) const {
    // A point sets no width, so the text breaks only at its own line breaks; the overload that
    // takes a rectangle without options wraps it to the rectangle's width.
    objc::send(id(), "drawAtPoint:withAttributes:", point, NativeOf(attributes.get()));
}

void NSString::Draw(NSRect rect, int32_t options, const framework::Ref<NSObject>& attributes) const {
    objc::send(id(), "drawWithRect:options:attributes:", rect, static_cast<uint32_t>(options),
               NativeOf(attributes.get()));
}

void NSString::Draw(NSRect rect, const framework::Ref<NSObject>& attributes) const {
    objc::send(id(), "drawInRect:withAttributes:", rect, NativeOf(attributes.get()));
}

}  // namespace Cocoa
