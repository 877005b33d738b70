/*
 * Gives framework code access to system pasteboards. Static getters ask the NSPasteboard class for
 * a pasteboard and pass the answer through created(), while instance methods work on receiver()
 * and convert what it answers. Strings and data travel as temporary native objects held in locals
 * for the length of the send. Object answers come back in two manners: WrapUnowned keeps a nil
 * answer nil, while framework::New gives a wrapper even around nil. Named pasteboards and type
 * names are generated by two macros that cache the platform's constants.
 */
#include "wrappers/cocoa/services/NSPasteboard.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/services/NSPasteboardItem.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/FileManager.h"
#include "wrappers/core/Frameworks.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSPasteboard>("NSPasteboard");

// The platform's not-found index, as the 32-bit signed maximum callers compare against.
constexpr uint32_t kItemNotFound = 2147483647u;
}  // namespace

using framework::Ref;
using framework::String;
using objc::Id;

objc::ClassRef NSPasteboard::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSPasteboard");
    return cls;
}

// Shared last step of the static getters. The native answer is borrowed, so the wrapper is made
// without taking over a reference, and a nil answer comes back as nil.
Ref<NSPasteboard> NSPasteboard::created(Id answer) { return WrapUnowned<NSPasteboard>(answer); }

Ref<NSPasteboard> NSPasteboard::GeneralPasteboard() {
    return created(objc::send<Id>(ClassRef(), "generalPasteboard"));
}

Ref<NSPasteboard> NSPasteboard::GetPasteboard() {
    return created(objc::send<Id>(ClassRef(), "pasteboardWithUniqueName"));
}

Ref<NSPasteboard> NSPasteboard::GetPasteboard(const String& name) {
    objc::Owned native = objc::toNSString(name);
    return created(objc::send<Id>(ClassRef(), "pasteboardWithName:", native.get()));
}

Ref<NSPasteboard> NSPasteboard::GetPasteboard(const Ref<NSPasteboard>& pasteboard) {
    return created(objc::send<Id>(ClassRef(), "pasteboardByFilteringTypesInPasteboard:", NativeOf(pasteboard.get())));
}

Ref<NSPasteboard> NSPasteboard::GetPasteboard(const String& data, const String& type) {
    // The wrapper has to outlive the send, because bytes->id() is only borrowed from it.
    auto bytes = framework::New<NSData>(data);
    objc::Owned native = objc::toNSString(type);
    return created(objc::send<Id>(ClassRef(), "pasteboardByFilteringData:ofType:", bytes->id(), native.get()));
}

Ref<NSPasteboard> NSPasteboard::GetPasteboard(const Ref<framework::FolderItem>& file) {
    if (!file) return nullptr;
    objc::Owned path = objc::toNSString(FileManager::POSIXPath(file));
    return created(objc::send<Id>(ClassRef(), "pasteboardByFilteringFile:", path.get()));
}

// Each getter looks its pasteboard's name up on its first use only and keeps it.
#define CORVANE_NAMED_PASTEBOARD(member, symbol)          \
    Ref<NSPasteboard> NSPasteboard::member() {             \
        static const String name = StringConstant(symbol); \
        return GetPasteboard(name);                        \
    }
// Only the name is cached: each call still goes through GetPasteboard(name) and so returns a fresh
// wrapper. DragPboard and NSDragPboard use the same symbol and therefore reach the same native
// pasteboard, as do the Find and Font pairs, though each getter keeps its own copy of the name.
CORVANE_NAMED_PASTEBOARD(DragPboard, "NSDragPboard")
CORVANE_NAMED_PASTEBOARD(FindPboard, "NSFindPboard")
CORVANE_NAMED_PASTEBOARD(FontPboard, "NSFontPboard")
CORVANE_NAMED_PASTEBOARD(NSDragPboard, "NSDragPboard")
CORVANE_NAMED_PASTEBOARD(NSFindPboard, "NSFindPboard")
CORVANE_NAMED_PASTEBOARD(NSFontPboard, "NSFontPboard")
CORVANE_NAMED_PASTEBOARD(NSGeneralPboard, "NSGeneralPboard")
CORVANE_NAMED_PASTEBOARD(RulerPboard, "NSRulerPboard")
#undef CORVANE_NAMED_PASTEBOARD

// Each constant is looked up on its first use only and kept, also when the platform has none.
#define CORVANE_PASTEBOARD_CONSTANT(symbol)                  \
    String NSPasteboard::symbol() {                          \
        static const String value = StringConstant(#symbol); \
        return value;                                        \
    }
CORVANE_PASTEBOARD_CONSTANT(NSPasteboardTypeColor)
CORVANE_PASTEBOARD_CONSTANT(NSPasteboardTypeFindPanelSearchOptions)
CORVANE_PASTEBOARD_CONSTANT(NSPasteboardTypeFont)
CORVANE_PASTEBOARD_CONSTANT(NSPasteboardTypeHTML)
CORVANE_PASTEBOARD_CONSTANT(NSPasteboardTypeMultipleTextSelection)
CORVANE_PASTEBOARD_CONSTANT(NSPasteboardTypePDF)
CORVANE_PASTEBOARD_CONSTANT(NSPasteboardTypePNG)
CORVANE_PASTEBOARD_CONSTANT(NSPasteboardTypeRTF)
CORVANE_PASTEBOARD_CONSTANT(NSPasteboardTypeRTFD)
CORVANE_PASTEBOARD_CONSTANT(NSPasteboardTypeRuler)
CORVANE_PASTEBOARD_CONSTANT(NSPasteboardTypeSound)
CORVANE_PASTEBOARD_CONSTANT(NSPasteboardTypeString)
CORVANE_PASTEBOARD_CONSTANT(NSPasteboardTypeTabularText)
CORVANE_PASTEBOARD_CONSTANT(NSPasteboardTypeTIFF)
CORVANE_PASTEBOARD_CONSTANT(NSPasteboardURLReadingContentsConformToTypesKey)
CORVANE_PASTEBOARD_CONSTANT(NSPasteboardURLReadingFileURLsOnlyKey)
#undef CORVANE_PASTEBOARD_CONSTANT

Id NSPasteboard::receiver() const {
    // Nil swallows messages in Objective-C and answers zero, which a caller could take for a real
    // result, such as index 0 from IndexOf. Throwing keeps the two apart.
    if (!id()) throw framework::NilObjectException("The pasteboard is nil");
    return id();
}

std::vector<String> NSPasteboard::strings(Id array) {
    if (!array) return {};
    return framework::New<NSArray>(array, false)->Operator_ConvertStrings();
}

String NSPasteboard::AvailableType(const std::vector<String>& types) {
    // Taken before the empty check, so that a wrapper of nothing raises NilObjectException even
    // when no types are given. CanReadItem keeps the same order.
    Id self = receiver();
    if (types.empty()) return "";
    auto native = framework::New<NSArray>(types);
    return objc::toString(objc::send<Id>(self, "availableTypeFromArray:", native->id()));
}

bool NSPasteboard::CanReadItem(const std::vector<String>& types) {
    Id self = receiver();
    if (types.empty()) return false;
    auto native = framework::New<NSArray>(types);
    return FromBOOL(objc::send<objc::BOOL>(self, "canReadItemWithDataConformingToTypes:", native->id()));
}

bool NSPasteboard::CanReadObject(const Ref<NSArray>& classes, const Ref<NSDictionary>& options) {
    return FromBOOL(objc::send<objc::BOOL>(receiver(), "canReadObjectForClasses:options:", NativeOf(classes.get()),
                                           NativeOf(options.get())));
}

void NSPasteboard::ClearContents() { objc::send<objc::NSInteger>(receiver(), "clearContents"); }

Ref<NSData> NSPasteboard::DataForType(const String& type) {
    objc::Owned native = objc::toNSString(type);
    // Built with New and not WrapUnowned, so a type without data gives a wrapper holding nil
    // rather than a nil reference; callers have to test what the wrapper holds.
    return framework::New<NSData>(objc::send<Id>(receiver(), "dataForType:", native.get()), false);
}

uint32_t NSPasteboard::IndexOf(const Ref<NSPasteboardItem>& item) {
    auto index = objc::send<objc::NSUInteger>(receiver(), "indexOfPasteboardItem:", NativeOf(item.get()));
    // NSNotFound is the largest signed native integer, 9223372036854775807 on 64-bit systems. That
    // is above the limit, so it comes back as 2147483647, while index 3 stays 3. Without the
    // comparison the cast would keep only the low 32 bits and give 4294967295.
    return index >= kItemNotFound ? kItemNotFound : static_cast<uint32_t>(index);
}

std::vector<Ref<NSPasteboardItem>> NSPasteboard::Items() {
    std::vector<Ref<NSPasteboardItem>> items;
    Id array = objc::send<Id>(receiver(), "pasteboardItems");
    // A nil array gives an empty vector. Otherwise each element gets its own wrapper, in the
    // array's order.
    if (!array) return items;
    auto count = objc::send<objc::NSUInteger>(array, "count");
    for (objc::NSUInteger index = 0; index < count; ++index)
        items.push_back(framework::New<NSPasteboardItem>(objc::send<Id>(array, "objectAtIndex:", index), false));
    return items;
}

Id NSPasteboard::PropertyList(const String& type) {
    objc::Owned native = objc::toNSString(type);
    // Handed back raw, with no wrapper to hold it: a caller who needs the object beyond the
    // current autorelease pool has to retain it.
    return objc::send<Id>(receiver(), "propertyListForType:", native.get());
}

Ref<NSArray> NSPasteboard::ReadObjects(const Ref<NSArray>& classes, const Ref<NSDictionary>& options) {
    // WrapUnowned lets callers tell a failed read, which is nil, from a read that found nothing,
    // which is an empty array.
    return WrapUnowned<NSArray>(objc::send<Id>(receiver(), "readObjectsForClasses:options:", NativeOf(classes.get()),
                                               NativeOf(options.get())));
}

void NSPasteboard::ReleaseGlobally() { objc::send(receiver(), "releaseGlobally"); }

bool NSPasteboard::SetData(const String& data, const String& type) {
    Id self = receiver();
    auto bytes = framework::New<NSData>(data);
    objc::Owned native = objc::toNSString(type);
    return FromBOOL(objc::send<objc::BOOL>(self, "setData:forType:", bytes->id(), native.get()));
}

bool NSPasteboard::SetPropertyList(Id propertyList, const String& type) {
    objc::Owned native = objc::toNSString(type);
    return FromBOOL(objc::send<objc::BOOL>(receiver(), "setPropertyList:forType:", propertyList, native.get()));
}

bool NSPasteboard::SetStringData(const String& value, const String& type) {
    objc::Owned text = objc::toNSString(value), native = objc::toNSString(type);
    return FromBOOL(objc::send<objc::BOOL>(receiver(), "setString:forType:", text.get(), native.get()));
}

String NSPasteboard::StringData(const String& type) {
    objc::Owned native = objc::toNSString(type);
    return objc::toString(objc::send<Id>(receiver(), "stringForType:", native.get()));
}

std::vector<String> NSPasteboard::Types() { return strings(objc::send<Id>(receiver(), "types")); }

std::vector<String> NSPasteboard::TypesFilterable(const String& type) {
    // Called only for its check: the message below goes to the class, so without this line a
    // wrapper of nothing would answer as if it held a pasteboard.
    receiver();
    objc::Owned native = objc::toNSString(type);
    return strings(objc::send<Id>(ClassRef(), "typesFilterableTo:", native.get()));
}

bool NSPasteboard::WriteObjects(const Ref<NSArray>& objects) {
    // Nothing is cleared on the way: a caller who wants to replace the contents calls
    // ClearContents first.
    return FromBOOL(objc::send<objc::BOOL>(receiver(), "writeObjects:", NativeOf(objects.get())));
}

int32_t NSPasteboard::ChangeCount() const {
    return static_cast<int32_t>(objc::send<int>(receiver(), "changeCount"));
}

Ref<NSArray> NSPasteboard::ItemsArray() const {
    // Sends the same message as Items() but wraps the native array as a whole, so nil stays
    // distinct from an empty array, two cases that Items() folds together.
    return WrapUnowned<NSArray>(objc::send<Id>(receiver(), "pasteboardItems"));
}

void NSPasteboard::ItemsArray(const Ref<NSArray>& items) {
    Id self = receiver();
    // Unlike WriteObjects, which passes nil along, this setter refuses it. The pasteboard is
    // checked before the argument, so when both are nil the pasteboard's exception is the one
    // raised.
    Id native = RequiredNativeOf(items.get(), "items");
    objc::send<objc::BOOL>(self, "writeObjects:", native);
}

String NSPasteboard::Name() const { return objc::toString(objc::send<Id>(receiver(), "name")); }

Ref<NSArray> NSPasteboard::TypesArray() const {
    return framework::New<NSArray>(objc::send<Id>(receiver(), "types"), false);
}

}  // namespace Cocoa
