/*
 * Looks printers up by name or type and reads their description tables. Static calls send to the
 * cached NSPrinter class, with printerBy shared by the three lookups. Instance calls send to the
 * held printer: the keyed readers pass key and table through tableValue, whose template argument
 * fixes how the native answer is read, and convert that answer where the framework type differs.
 * Lists of names go through stringsOf, which relies on the CoreFoundation array reader.
 */
#include "wrappers/cocoa/services/NSPrinter.h"

#include "platform/framework/NSStringBridge.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"
#include "wrappers/corefoundation/CFArray.h"
#include "wrappers/corefoundation/CFDictionary.h"
#include "wrappers/corefoundation/CoreFoundation.h"

namespace Cocoa {

namespace {

const bool registered = RegisterWrapper<NSPrinter>("NSPrinter");

// A native list of names; nil gives an empty list.
std::vector<framework::String> stringsOf(objc::Id array) {
    if (!array) return {};
    // NSArray and CFArray are toll-free bridged, so the same pointer can be read as a CFArray. The
    // wrapper is temporary and is given false because it only borrows the array.
    return CoreFoundation::StringsFromCFArray(
        framework::New<CoreFoundation::CFArray>(static_cast<CoreFoundation::CFTypeRef>(array), false));
}

}  // namespace

objc::ClassRef NSPrinter::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSPrinter");
    return cls;
}

// The selector has to take one string and answer a printer, since the send is typed that way for
// whichever selector comes in.
framework::Ref<NSPrinter> NSPrinter::printerBy(const char* selector, const framework::String& text) {
    objc::Owned native = objc::toNSString(text);
    return WrapUnowned<NSPrinter>(objc::send<objc::Id>(ClassRef(), selector, native.get()));
}

framework::Ref<NSPrinter> NSPrinter::CreateWithName(const framework::String& name) {
    return printerBy("printerWithName:", name);
}
framework::Ref<NSPrinter> NSPrinter::Get(const framework::String& name) { return printerBy("printerWithName:", name); }
framework::Ref<NSPrinter> NSPrinter::CreateWithType(const framework::String& type) {
    return printerBy("printerWithType:", type);
}

std::vector<framework::String> NSPrinter::Names() { return stringsOf(objc::send<objc::Id>(ClassRef(), "printerNames")); }
std::vector<framework::String> NSPrinter::Types() { return stringsOf(objc::send<objc::Id>(ClassRef(), "printerTypes")); }

int32_t NSPrinter::LanguageLevel() const { return static_cast<int32_t>(objc::send<int>(id(), "languageLevel")); }
framework::String NSPrinter::Name() const { return objc::toString(objc::send<objc::Id>(id(), "name")); }
framework::String NSPrinter::Type() const { return objc::toString(objc::send<objc::Id>(id(), "type")); }

framework::Ref<CoreFoundation::CFDictionary> NSPrinter::DeviceDescription() {
    objc::Id description = objc::send<objc::Id>(id(), "deviceDescription");
    // NSDictionary is toll-free bridged to CFDictionary, so the cast changes only the static type
    // and the object stays the same.
    return framework::New<CoreFoundation::CFDictionary>(static_cast<CoreFoundation::CFTypeRef>(description), false);
}

NSSize NSPrinter::PageSize(const framework::String& paperName) {
    objc::Owned paper = objc::toNSString(paperName);
    return objc::send<NSSize>(id(), "pageSizeForPaper:", paper.get());
}

// R has to match the return type of the native method, because the send reads the answer as R:
// BOOL for booleanForKey, float for floatForKey, a struct for rectForKey. A new reader that names
// the wrong type would still compile, as the selector is only a string.
template <typename R>
R NSPrinter::tableValue(const char* selector, const framework::String& key, const framework::String& table) {
    objc::Owned nativeKey = objc::toNSString(key);
    objc::Owned nativeTable = objc::toNSString(table);
    return objc::send<R>(id(), selector, nativeKey.get(), nativeTable.get());
}

bool NSPrinter::BooleanValue(const framework::String& key, const framework::String& table) {
    return FromBOOL(tableValue<objc::BOOL>("booleanForKey:inTable:", key, table));
}
int32_t NSPrinter::IntegerValue(const framework::String& key, const framework::String& table) {
    return static_cast<int32_t>(tableValue<int>("intForKey:inTable:", key, table));
}
bool NSPrinter::IsKeyInTable(const framework::String& key, const framework::String& table) {
    return FromBOOL(tableValue<objc::BOOL>("isKey:inTable:", key, table));
}
NSRect NSPrinter::NSRectValue(const framework::String& key, const framework::String& table) {
    return tableValue<NSRect>("rectForKey:inTable:", key, table);
}
NSSize NSPrinter::NSSizeValue(const framework::String& key, const framework::String& table) {
    return tableValue<NSSize>("sizeForKey:inTable:", key, table);
}
float NSPrinter::SingleValue(const framework::String& key, const framework::String& table) {
    return tableValue<float>("floatForKey:inTable:", key, table);
}
std::vector<framework::String> NSPrinter::StringListValue(const framework::String& key, const framework::String& table) {
    return stringsOf(tableValue<objc::Id>("stringListForKey:inTable:", key, table));
}
framework::String NSPrinter::StringValue(const framework::String& key, const framework::String& table) {
    return objc::toString(tableValue<objc::Id>("stringForKey:inTable:", key, table));
}

enum NSPrinter::TableStatus NSPrinter::TableStatus(const framework::String& table) {
    objc::Owned nativeTable = objc::toNSString(table);
    // The enum has a fixed 32-bit base, so a number outside its three names survives the cast: 1
    // becomes NSPrinterTableNotFound, and 3 stays 3. The word enum is needed because this method
    // hides the type of the same name.
    return static_cast<enum TableStatus>(objc::send<int>(id(), "statusForTable:", nativeTable.get()));
}

}  // namespace Cocoa
