/*
 * Bridges styled text to the native attributed string: it builds strings from plain text,
 * CoreFoundation strings and documents, reads their attributes, boundaries and drawn size, and
 * writes ranges back out as documents. Constructors fill the wrapper they run on, while the
 * document readers create a new native string and answer nil when it cannot be read. Document
 * attributes and errors travel through the caller's own variables, which are replaced only when
 * the platform supplies something. Names of attribute constants are turned into the platform's
 * values through a cache that lasts for the run.
 */
#include "wrappers/cocoa/text/NSAttributedString.h"

#include <string>
#include <unordered_map>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/bundles/NSError.h"
#include "wrappers/cocoa/bundles/NSFileWrapper.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/cocoa/text/NSMutableAttributedString.h"
#include "wrappers/cocoa/text/NSTextAttachment.h"
#include "wrappers/cocoa/text/NSTextBlock.h"
#include "wrappers/cocoa/text/NSTextList.h"
#include "wrappers/cocoa/text/NSTextTable.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/FileManager.h"
#include "wrappers/core/Frameworks.h"
#include "wrappers/core/SystemVersion.h"
#include "wrappers/core/WrapperRegistry.h"
#include "wrappers/corefoundation/CFAttributedString.h"
#include "wrappers/corefoundation/CFBundle.h"

namespace Cocoa {

using framework::Ref;
using framework::String;
using objc::Id;

namespace {
const bool registered = RegisterWrapper<NSAttributedString>("NSAttributedString");

// For answers of alloc and init, which carry a reference the caller must release; the wrapper
// takes it over. A failed initialiser gives a nil reference instead of a wrapper around nothing.
Ref<NSAttributedString> owned(Id answer) { return answer ? framework::New<NSAttributedString>(answer, true) : nullptr; }

// Allocates a native string and sends it the initialiser, the document-attributes out-argument last.
// The caller's variable seeds that argument and receives what the platform put there.
template <typename... Args>
Id readDocument(const char* selector, Ref<NSDictionary>* documentAttributes, Args... args) {
    // A null pointer means that the caller wants no document attributes, and the initialiser then
    // gets a null out-argument. A pointer to a nil reference does want them and merely has nothing
    // to seed.
    Id attributes = documentAttributes ? NativeOf(documentAttributes->get()) : nullptr;
    Id answer = NSObject::InitializeWith(NSObject::Allocate("NSAttributedString"), selector, args...,
                                         documentAttributes ? &attributes : nullptr);
    // Independent of the answer: attributes are handed back even when the string itself is nil.
    // The dictionary is not ours to release, hence the false.
    if (documentAttributes && attributes) *documentAttributes = framework::New<NSDictionary>(attributes, false);
    return answer;
}

// Writes the range in the format the document attributes name; a reported error replaces the caller's.
template <typename Result>
Ref<Result> writeDocument(Id self, const char* selector, NSRange range, const Ref<NSDictionary>& documentAttributes,
                          Ref<NSError>& error) {
    Id failure = nullptr;
    Id answer = objc::send<Id>(self, selector, range, NativeOf(documentAttributes.get()), &failure);
    // Set only on a reported failure. An error left in the variable by an earlier call survives a
    // success, so callers should judge by the result or clear the variable first.
    if (failure) error = framework::New<NSError>(failure, false);
    return WrapUnowned<Result>(answer);
}

std::vector<String> typeList(objc::ClassRef cls, const char* selector) {
    Id answer = objc::send<Id>(cls, selector);
    // The array wrapper is a temporary that takes no ownership; the names are converted to strings
    // before it goes away. A nil answer gives an empty list.
    return answer ? NSArray(answer, false).Operator_ConvertStrings() : std::vector<String>{};
}
}  // namespace

// The class is looked up at the first call and kept, as it stays the same for the run.
objc::ClassRef NSAttributedString::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSAttributedString");
    return cls;
}

void NSAttributedString::Constructor(const Ref<CoreFoundation::CFAttributedString>& string) {
    if (!string) throw framework::NilObjectException("");
    // CFAttributedString and NSAttributedString are toll-free bridged, so the CoreFoundation
    // reference serves directly as the native object and no copy is made. The const_cast only
    // bridges the pointer types, and false says that no reference is handed over.
    NSObject::Constructor(objc::as_id(const_cast<void*>(string->Reference())), false);
}

void NSAttributedString::Constructor(const Ref<NSAttributedString>& other) {
    // These constructors allocate whatever class AllocatedClassName names, whereas the document
    // readers further down ask for NSAttributedString by name. The true hands the reference from
    // alloc and init to the wrapper.
    NSObject::Constructor(InitializeWith(Allocate(AllocatedClassName()), "initWithAttributedString:", NativeOf(other.get())),
                          true);
}

void NSAttributedString::Constructor(const String& text) {
    // The native text is held by a local owner, which keeps it alive until the initialiser has
    // taken what it needs and then releases it.
    objc::Owned native = objc::toNSString(text);
    NSObject::Constructor(InitializeWith(Allocate(AllocatedClassName()), "initWithString:", native.get()), true);
}

void NSAttributedString::Constructor(const String& text, const Ref<NSDictionary>& attributes) {
    // The attributes are required here and are fetched before the text is converted or anything is
    // allocated.
    Id dictionary = RequiredNativeOf(attributes.get(), "attributes");
    objc::Owned native = objc::toNSString(text);
    NSObject::Constructor(
        InitializeWith(Allocate(AllocatedClassName()), "initWithString:attributes:", native.get(), dictionary), true);
}

void NSAttributedString::Constructor(const Ref<NSData>& data, const Ref<NSDictionary>& options,
                                     Ref<NSDictionary>& documentAttributes, Ref<NSError>& error) {
    // Seeds the out-argument with the caller's dictionary. If the platform leaves it alone, the
    // same native dictionary is simply wrapped again below.
    Id attributes = NativeOf(documentAttributes.get());
    Id failure = nullptr;
    // A constructor cannot answer nil, so a failed read leaves this wrapper holding nil; unlike
    // the CreateFrom readers, the caller learns of it from the error or from the wrapper's
    // content.
    NSObject::Constructor(InitializeWith(Allocate(AllocatedClassName()), "initWithData:options:documentAttributes:error:",
                                         NativeOf(data.get()), NativeOf(options.get()), &attributes, &failure),
                          true);
    if (attributes) documentAttributes = framework::New<NSDictionary>(attributes, false);
    // Without a failure the caller's variable keeps its old value.
    if (failure) error = framework::New<NSError>(failure, false);
}

// The attachment is carried by a single placeholder character in the new string. The class method
// answers an object that the caller does not own, so the wrapper is made without ownership.
Ref<NSAttributedString> NSAttributedString::CreateFromAttachment(const Ref<NSTextAttachment>& attachment) {
    return WrapUnowned<NSAttributedString>(
        objc::send<Id>(ClassRef(), "attributedStringWithAttachment:", NativeOf(attachment.get())));
}

Ref<NSAttributedString> NSAttributedString::CreateFromString_NoAttributes(const String& text) {
    return framework::New<NSAttributedString>(text);
}

Ref<NSAttributedString> NSAttributedString::CreateFromString_WithAttributes(const String& text,
                                                                            const Ref<NSDictionary>& attributes) {
    return framework::New<NSAttributedString>(text, attributes);
}

// Counts UTF-16 units, the same units that the indexes and ranges in this class use: a character
// outside the basic plane, such as most emoji, counts as 2.
uint32_t NSAttributedString::Length() const {
    return static_cast<uint32_t>(objc::send<objc::NSUInteger>(Operator_Convert(), "length"));
}

String NSAttributedString::StringValue() const { return objc::toString(objc::send<Id>(Operator_Convert(), "string")); }

// Turns the name of a constant into its value and passes other names through.
// "NSFontAttributeName" starts with "NS" and ends with the 13 characters "AttributeName", so it is
// resolved to the platform's value "NSFont"; "NSFont" itself fails the second test and is used as
// it stands.
objc::Owned NSAttributedString::AttributeKey(const String& name) {
    if (name.Left(2) != "NS" || name.Right(13) != "AttributeName") return objc::toNSString(name);
    // A constant the platform has keeps its value for the whole run: each is resolved once.
    static auto& resolved = *new std::unordered_map<std::string, Id>;
    std::string symbol = name.ToUTF8();
    auto found = resolved.find(symbol);
    if (found == resolved.end()) {
        String value = StringConstant(name);
        // An empty owner tells the caller that the platform has no such constant. The miss is not
        // stored, so the same name is looked up again next time.
        if (value.LenB() == 0) return objc::Owned();
        // take() moves the string's reference into the map, which never releases it. The map is
        // allocated with new and never destroyed, so its entries stay valid until the process
        // ends.
        found = resolved.emplace(symbol, objc::toNSString(value).take()).first;
    }
    // The caller's owner will release what it gets, so it needs a reference of its own; without
    // the retain, that release would use up the one the cache holds.
    return objc::Owned(objc::send<Id>(found->second, "retain"));
}

// The index has to lie inside the string. A negative one turns into a huge unsigned value in the
// cast, so -1 is far out of bounds rather than a mark for "none".
framework::Variant NSAttributedString::AttributeAtIndex(const String& name, int32_t index, NSRange& effectiveRange) const {
    objc::Owned key = AttributeKey(name);
    if (!key.get()) key = objc::toNSString(String());  // a constant the platform lacks reads the empty key
    Id value = objc::send<Id>(Operator_Convert(), "attribute:atIndex:effectiveRange:", key.get(),
                              static_cast<objc::NSUInteger>(index), &effectiveRange);
    // An attribute that is not set at the index gives an empty Variant, not a wrapper around nil.
    return value ? framework::Variant(NSObjectFromID(value, false, false)) : framework::Variant();
}

// The name is used exactly as given and does not pass through AttributeKey. A caller must supply
// the value, such as "NSFont"; "NSFontAttributeName" would be looked up literally. The answer is a
// bare native object that the caller does not own.
objc::Id NSAttributedString::StringAttribute(const String& name, uint32_t index, NSRange& effectiveRange) const {
    objc::Owned key = objc::toNSString(name);
    return objc::send<Id>(Operator_Convert(), "attribute:atIndex:effectiveRange:", key.get(),
                          static_cast<objc::NSUInteger>(index), &effectiveRange);
}

// The effective range of the shorter overload may stop at an internal run boundary. This one joins
// neighbouring runs with an equal value, but looks no further than the limit, which keeps the
// search short in long texts.
objc::Id NSAttributedString::StringAttribute(const String& name, uint32_t index, NSRange& longestRange,
                                             NSRange limit) const {
    objc::Owned key = objc::toNSString(name);
    return objc::send<Id>(Operator_Convert(), "attribute:atIndex:longestEffectiveRange:inRange:", key.get(),
                          static_cast<objc::NSUInteger>(index), &longestRange, limit);
}

Ref<NSDictionary> NSAttributedString::StringAttributes(uint32_t index, NSRange& effectiveRange) const {
    return WrapUnowned<NSDictionary>(objc::send<Id>(Operator_Convert(), "attributesAtIndex:effectiveRange:",
                                                    static_cast<objc::NSUInteger>(index), &effectiveRange));
}

Ref<NSDictionary> NSAttributedString::StringAttributes(uint32_t index, NSRange& longestRange, NSRange limit) const {
    return WrapUnowned<NSDictionary>(objc::send<Id>(Operator_Convert(), "attributesAtIndex:longestEffectiveRange:inRange:",
                                                    static_cast<objc::NSUInteger>(index), &longestRange, limit));
}

Ref<NSDictionary> NSAttributedString::AttributesAtIndex_LongestEffectiveRange(int32_t index, NSRange& longestRange,
                                                                               NSRange limit) const {
    // Built with New, so a wrapper comes back whatever the native call answers; the
    // StringAttributes overload with a limit sends the same message but wraps through WrapUnowned.
    return framework::New<NSDictionary>(
        objc::send<Id>(Operator_Convert(), "attributesAtIndex:longestEffectiveRange:inRange:",
                       static_cast<objc::NSUInteger>(index), &longestRange, limit),
        false);
}

Ref<NSDictionary> NSAttributedString::FontAttributes(NSRange range) const {
    return WrapUnowned<NSDictionary>(objc::send<Id>(Operator_Convert(), "fontAttributesInRange:", range));
}

Ref<NSDictionary> NSAttributedString::RulerAttributes(NSRange range) const {
    return WrapUnowned<NSDictionary>(objc::send<Id>(Operator_Convert(), "rulerAttributesInRange:", range));
}

Ref<NSURL> NSAttributedString::GetURL(uint32_t index, NSRange& effectiveRange) const {
    return WrapUnowned<NSURL>(objc::send<Id>(Operator_Convert(), "URLAtIndex:effectiveRange:",
                                             static_cast<objc::NSUInteger>(index), &effectiveRange));
}

bool NSAttributedString::ContainsAttachments() const {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "containsAttachments"));
}

Ref<NSAttributedString> NSAttributedString::AttributedSubstringFromRange(NSRange range) const {
    return framework::New<NSAttributedString>(objc::send<Id>(Operator_Convert(), "attributedSubstringFromRange:", range),
                                              false);
}

Ref<NSAttributedString> NSAttributedString::Substring(NSRange range) const {
    Id self = Operator_Convert();
    // Before system 10.5 the answer is nil and nothing is sent. AttributedSubstringFromRange sends
    // the same message on any system.
    if (!SystemVersion::IsAtLeast10_5()) return nullptr;
    return WrapUnowned<NSAttributedString>(objc::send<Id>(self, "attributedSubstringFromRange:", range));
}

bool NSAttributedString::IsEqual(const Ref<NSAttributedString>& other) const {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "isEqualToAttributedString:", NativeOf(other.get())));
}

NSRange NSAttributedString::DoubleClickRange(uint32_t index) const {
    return FromNativeRange(
        objc::send<NSRange>(Operator_Convert(), "doubleClickAtIndex:", static_cast<objc::NSUInteger>(index)));
}

// The casts matter in both directions: the 32-bit index is widened to the native NSUInteger for
// the call, and the answer is narrowed only after FromNativeLocation has seen it at full width.
uint32_t NSAttributedString::NextWord(uint32_t index, bool forward) const {
    return static_cast<uint32_t>(FromNativeLocation(objc::send<objc::NSUInteger>(
        Operator_Convert(), "nextWordFromIndex:forward:", static_cast<objc::NSUInteger>(index), ToBOOL(forward))));
}

// When no break fits, the platform answers NSNotFound, the largest signed native integer. On a
// 64-bit system a bare cast would cut that to 4294967295, so FromNativeLocation handles the value
// before it is narrowed.
uint32_t NSAttributedString::PreviousLineBreak(uint32_t index, NSRange limit) const {
    return static_cast<uint32_t>(FromNativeLocation(objc::send<objc::NSUInteger>(
        Operator_Convert(), "lineBreakBeforeIndex:withinRange:", static_cast<objc::NSUInteger>(index), limit)));
}

uint32_t NSAttributedString::PreviousHyphenation(uint32_t index, NSRange limit) const {
    return static_cast<uint32_t>(FromNativeLocation(
        objc::send<objc::NSUInteger>(Operator_Convert(), "lineBreakByHyphenatingBeforeIndex:withinRange:",
                                     static_cast<objc::NSUInteger>(index), limit)));
}

NSRange NSAttributedString::BlockRange(const Ref<NSTextBlock>& block, uint32_t index) const {
    return FromNativeRange(objc::send<NSRange>(Operator_Convert(), "rangeOfTextBlock:atIndex:", NativeOf(block.get()),
                                               static_cast<objc::NSUInteger>(index)));
}

NSRange NSAttributedString::TableRange(const Ref<NSTextTable>& table, uint32_t index) const {
    return FromNativeRange(objc::send<NSRange>(Operator_Convert(), "rangeOfTextTable:atIndex:", NativeOf(table.get()),
                                               static_cast<objc::NSUInteger>(index)));
}

// The native item number is unsigned; it goes through FromNativeLocation like the text positions
// and is then returned as a signed number.
int32_t NSAttributedString::ListIndex(const Ref<NSTextList>& list, uint32_t index) const {
    return static_cast<int32_t>(FromNativeLocation(objc::send<objc::NSUInteger>(
        Operator_Convert(), "itemNumberInTextList:atIndex:", NativeOf(list.get()), static_cast<objc::NSUInteger>(index))));
}

NSSize NSAttributedString::Size() const { return objc::send<NSSize>(Operator_Convert(), "size"); }

// The options are a set of flag bits. Without the line-fragment-origin flag the platform measures
// a single line, so a size meant to wrap text needs that flag.
NSRect NSAttributedString::BoundingRect(NSSize size, int32_t options) const {
    return objc::send<NSRect>(Operator_Convert(), "boundingRectWithSize:options:", size,
                              static_cast<objc::NSInteger>(options));
}

// The drawing methods paint into the current graphics context, so they belong where one is set up,
// as inside a view's drawing. A point gives no width to wrap at; a rectangle does.
void NSAttributedString::Draw(NSPoint point) const { objc::send(Operator_Convert(), "drawAtPoint:", point); }
void NSAttributedString::Draw(NSRect rect) const { objc::send(Operator_Convert(), "drawInRect:", rect); }
void NSAttributedString::Draw(NSRect rect, int32_t options) const {
    objc::send(Operator_Convert(), "drawWithRect:options:", rect, static_cast<objc::NSInteger>(options));
}

Ref<NSAttributedString> NSAttributedString::Operator_Add(const Ref<NSAttributedString>& other) const {
    // Works on a mutable copy, so neither operand changes. The copy arrives with a reference to
    // release, which the wrapper takes over; the const_cast is needed only because MutableCopy is
    // not a const method.
    auto joined = framework::New<NSMutableAttributedString>(const_cast<NSAttributedString*>(this)->MutableCopy(), true);
    // Groups the append and the attribute fixing into one edit. It must be matched by EndEditing
    // before the string is handed out.
    joined->BeginEditing();
    joined->AppendAttributedString(other);
    joined->FixAttributes(NSRange{});
    joined->EndEditing();
    // The result is typed as the immutable class, yet the object behind it is still the mutable
    // string.
    return joined;
}

// Documents.

Ref<NSAttributedString> NSAttributedString::CreateFromRTF(const Ref<NSData>& data) {
    Id native = RequiredNativeOf(data.get(), "data");
    return owned(readDocument("initWithRTF:documentAttributes:", nullptr, native));
}

// Unlike the overload without attributes, this one passes the data through NativeOf instead of
// demanding it with RequiredNativeOf. The other pairs of RTFD readers differ in the same way.
Ref<NSAttributedString> NSAttributedString::CreateFromRTF(const Ref<NSData>& data, Ref<NSDictionary>& documentAttributes) {
    return owned(readDocument("initWithRTF:documentAttributes:", &documentAttributes, NativeOf(data.get())));
}

Ref<NSAttributedString> NSAttributedString::CreateFromRTFD(const Ref<NSData>& data) {
    Id native = RequiredNativeOf(data.get(), "data");
    return owned(readDocument("initWithRTFD:documentAttributes:", nullptr, native));
}

Ref<NSAttributedString> NSAttributedString::CreateFromRTFD(const Ref<NSData>& data, Ref<NSDictionary>& documentAttributes) {
    return owned(readDocument("initWithRTFD:documentAttributes:", &documentAttributes, NativeOf(data.get())));
}

// Reads RTFD in its folder form, held by a file wrapper, where the overload above takes the same
// format flattened into data.
Ref<NSAttributedString> NSAttributedString::CreateFromRTFD(const Ref<NSFileWrapper>& wrapper,
                                                           Ref<NSDictionary>& documentAttributes) {
    return owned(
        readDocument("initWithRTFDFileWrapper:documentAttributes:", &documentAttributes, NativeOf(wrapper.get())));
}

Ref<NSAttributedString> NSAttributedString::CreateFromDocFormat(const Ref<NSData>& data,
                                                                Ref<NSDictionary>& documentAttributes) {
    return owned(readDocument("initWithDocFormat:documentAttributes:", &documentAttributes, NativeOf(data.get())));
}

// The platform's HTML reader is built on WebKit and has to be called on the main thread, which
// goes for the other HTML overloads as well.
Ref<NSAttributedString> NSAttributedString::CreateFromHTML(const Ref<NSData>& data, Ref<NSDictionary>& documentAttributes) {
    return owned(readDocument("initWithHTML:documentAttributes:", &documentAttributes, NativeOf(data.get())));
}

Ref<NSAttributedString> NSAttributedString::CreateFromHTML(const Ref<NSData>& data, const Ref<NSDictionary>& options,
                                                           Ref<NSDictionary>& documentAttributes) {
    return owned(readDocument("initWithHTML:options:documentAttributes:", &documentAttributes, NativeOf(data.get()),
                              NativeOf(options.get())));
}

Ref<NSAttributedString> NSAttributedString::CreateFromHTML(const Ref<NSData>& data, const Ref<NSURL>& baseURL) {
    Id native = RequiredNativeOf(data.get(), "data");
    // A base URL is what relative links and images are resolved against. Without one, the
    // initialiser that takes no base is chosen, so no nil URL is sent.
    if (Id base = NativeOf(baseURL.get()))
        return owned(readDocument("initWithHTML:baseURL:documentAttributes:", nullptr, native, base));
    return owned(readDocument("initWithHTML:documentAttributes:", nullptr, native));
}

Ref<NSAttributedString> NSAttributedString::CreateFromHTML(const Ref<NSData>& data, const Ref<NSURL>& baseURL,
                                                           Ref<NSDictionary>& documentAttributes) {
    return owned(readDocument("initWithHTML:baseURL:documentAttributes:", &documentAttributes, NativeOf(data.get()),
                              NativeOf(baseURL.get())));
}

Ref<NSAttributedString> NSAttributedString::CreateFromURL(const Ref<NSURL>& url, Ref<NSDictionary>& documentAttributes) {
    return owned(readDocument("initWithURL:documentAttributes:", &documentAttributes, NativeOf(url.get())));
}

Ref<NSAttributedString> NSAttributedString::CreateFromURL(const Ref<NSURL>& url, const Ref<NSDictionary>& options,
                                                          Ref<NSDictionary>& documentAttributes) {
    Id attributes = NativeOf(documentAttributes.get());
    // Sent directly because readDocument puts the attributes last, while this initialiser expects
    // an error slot after them. The cast gives the null that slot's pointer type. No error is
    // collected, so a nil result is the only sign of failure.
    Id answer = InitializeWith(Allocate("NSAttributedString"), "initWithURL:options:documentAttributes:error:",
                               NativeOf(url.get()), NativeOf(options.get()), &attributes, static_cast<Id*>(nullptr));
    if (attributes) documentAttributes = framework::New<NSDictionary>(attributes, false);
    return owned(answer);
}

Ref<NSAttributedString> NSAttributedString::CreateFromFile(const Ref<framework::FolderItem>& file,
                                                           Ref<NSDictionary>& documentAttributes) {
    // A nil file leaves the caller's document attributes untouched.
    if (!file) return nullptr;
    objc::Owned path = objc::toNSString(FileManager::POSIXPath(file));
    return owned(readDocument("initWithPath:documentAttributes:", &documentAttributes, path.get()));
}

Ref<NSData> NSAttributedString::Data(NSRange range, const Ref<NSDictionary>& documentAttributes,
                                     Ref<NSError>& error) const {
    return writeDocument<NSData>(Operator_Convert(), "dataFromRange:documentAttributes:error:", range,
                                 documentAttributes, error);
}

Ref<NSFileWrapper> NSAttributedString::FileWrapper(NSRange range, const Ref<NSDictionary>& documentAttributes,
                                                   Ref<NSError>& error) const {
    return writeDocument<NSFileWrapper>(Operator_Convert(), "fileWrapperFromRange:documentAttributes:error:", range,
                                        documentAttributes, error);
}

// This and the following format writers have no error argument, so a nil native answer is the only
// sign that nothing was produced.
Ref<NSData> NSAttributedString::RTF(NSRange range, const Ref<NSDictionary>& documentAttributes) const {
    return WrapUnowned<NSData>(objc::send<Id>(Operator_Convert(), "RTFFromRange:documentAttributes:", range,
                                              NativeOf(documentAttributes.get())));
}

// RTFD carries attachments along with the text; plain RTF leaves them out.
Ref<NSData> NSAttributedString::RTFD(NSRange range, const Ref<NSDictionary>& documentAttributes) const {
    return WrapUnowned<NSData>(objc::send<Id>(Operator_Convert(), "RTFDFromRange:documentAttributes:", range,
                                              NativeOf(documentAttributes.get())));
}

Ref<NSFileWrapper> NSAttributedString::RTFDFileWrapper(NSRange range, const Ref<NSDictionary>& documentAttributes) const {
    return WrapUnowned<NSFileWrapper>(objc::send<Id>(Operator_Convert(), "RTFDFileWrapperFromRange:documentAttributes:",
                                                     range, NativeOf(documentAttributes.get())));
}

Ref<NSData> NSAttributedString::DocFormat(NSRange range, const Ref<NSDictionary>& documentAttributes) const {
    return WrapUnowned<NSData>(objc::send<Id>(Operator_Convert(), "docFormatFromRange:documentAttributes:", range,
                                              NativeOf(documentAttributes.get())));
}

std::vector<String> NSAttributedString::TextTypes() { return typeList(ClassRef(), "textTypes"); }
// Lists only the types the platform reads directly, whereas TextTypes also counts those it can
// reach through filter services.
std::vector<String> NSAttributedString::TextUnfilteredTypes() { return typeList(ClassRef(), "textUnfilteredTypes"); }

// Constants.

void* NSAttributedString::ResolveSymbol(const String& symbolName) {
    // The bundle and the symbol are looked up on each call. Nothing is cached here; AttributeKey
    // keeps its own cache of the values it resolves.
    auto cocoa = CoreFoundation::CFBundle::NewCFBundleFromID("com.apple.Cocoa");
    if (!cocoa) throw framework::NilObjectException("The system has no bundle com.apple.Cocoa");
    return cocoa->DataPointerNotRetained(symbolName);
}

// Each entry of the included list becomes one method that resolves the symbol of its own name: an
// entry NSFontAttributeName would expand to a method of that name calling
// ResolveSymbol("NSFontAttributeName"). The macro must be defined before the include, and the
// include must stay inside this namespace, since the definitions land where it stands. A new entry
// also needs its declaration in the class.
#define CORVANE_TEXT_CONSTANT(name) \
    void* NSAttributedString::name() { return ResolveSymbol(#name); }
#include "wrappers/cocoa/text/TextConstants.inc"
#undef CORVANE_TEXT_CONSTANT

}  // namespace Cocoa
