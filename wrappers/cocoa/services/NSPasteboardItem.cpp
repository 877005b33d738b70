/*
 * Reads and writes the representations of one pasteboard item, looking them up by type name with a
 * single message to the held native object. Constructor() binds a new item, while one obtained
 * from NSPasteboard::Items() arrives already bound. PropertyListForType builds on PropertyList and
 * wraps its borrowed answer.
 */
#include "wrappers/cocoa/services/NSPasteboardItem.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSPasteboardItem>("NSPasteboardItem");
}  // namespace

using framework::Ref;
using framework::String;
using objc::Id;

// Allocating and initialising yields a reference that this wrapper has to own, hence true; objects
// borrowed from an answer are wrapped with false.
void NSPasteboardItem::Constructor() { NSObject::Constructor(Initialize(Allocate("NSPasteboardItem")), true); }

String NSPasteboardItem::AvailableTypeFromArray(const Ref<NSArray>& types) {
    Id native = RequiredNativeOf(types.get(), "types");
    return objc::toString(objc::send<Id>(id(), "availableTypeFromArray:", native));
}

Ref<NSData> NSPasteboardItem::DataForType(const String& type) {
    objc::Owned name = objc::toNSString(type);
    return framework::New<NSData>(objc::send<Id>(id(), "dataForType:", name.get()), false);
}

Id NSPasteboardItem::PropertyList(const String& type) {
    objc::Owned name = objc::toNSString(type);
    return objc::send<Id>(id(), "propertyListForType:", name.get());
}

framework::Variant NSPasteboardItem::PropertyListForType(const String& type) {
    Id value = PropertyList(type);
    // A missing property list gives an empty Variant, so callers need not unpack a wrapper to
    // learn that the type has none.
    return value ? framework::Variant(NSObjectFromID(value, false, false)) : framework::Variant();
}

bool NSPasteboardItem::SetDataForType(const String& type, const Ref<NSData>& data) {
    Id native = RequiredNativeOf(data.get(), "data");
    objc::Owned name = objc::toNSString(type);
    // The native message takes the value before the type, the reverse of this method's own
    // parameters; the same swap applies in the two setters below.
    return FromBOOL(objc::send<objc::BOOL>(id(), "setData:forType:", native, name.get()));
}

bool NSPasteboardItem::SetPropertyListForType(const String& type, const Ref<NSObject>& plist) {
    Id native = RequiredNativeOf(plist.get(), "plist");
    objc::Owned name = objc::toNSString(type);
    return FromBOOL(objc::send<objc::BOOL>(id(), "setPropertyList:forType:", native, name.get()));
}

bool NSPasteboardItem::SetStringForType(const String& type, const String& value) {
    objc::Owned text = objc::toNSString(value), name = objc::toNSString(type);
    return FromBOOL(objc::send<objc::BOOL>(id(), "setString:forType:", text.get(), name.get()));
}

String NSPasteboardItem::StringForType(const String& type) {
    objc::Owned name = objc::toNSString(type);
    return objc::toString(objc::send<Id>(id(), "stringForType:", name.get()));
}

Ref<NSArray> NSPasteboardItem::Types() { return framework::New<NSArray>(objc::send<Id>(id(), "types"), false); }

}  // namespace Cocoa
