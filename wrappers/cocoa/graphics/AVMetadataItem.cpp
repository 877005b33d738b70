/*
 * Reads one metadata entry of an asset or track: its key, its value in several forms, its locale
 * and its timing. MostSpecific and StringAnswer carry the shared send-and-convert work for the
 * object and text getters. PictureValue builds on DataValue and decodes the bytes either directly
 * or from a property list that wraps them.
 */
#include "wrappers/cocoa/graphics/AVMetadataItem.h"

#include <exception>

#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/collections/NSNumber.h"
#include "wrappers/cocoa/datetime/NSDate.h"
#include "wrappers/cocoa/datetime/NSLocale.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"
#include "wrappers/corefoundation/CFDictionary.h"
#include "wrappers/corefoundation/CFString.h"

namespace Cocoa {

using framework::Ref;
using framework::gui::Picture;
using objc::Id;

namespace {
const bool registered = RegisterWrapper<AVMetadataItem>("AVMetadataItem");

// The picture of a string's bytes; nil for no bytes.
Ref<Picture> pictureOf(const framework::String& bytes) {
    if (bytes.Bytes().empty()) return nullptr;
    return Picture::FromData(framework::New<framework::MemoryBlock>(bytes));
}

// The "data" entry of a property-list dictionary, as its framework value's text.
framework::String dataEntryOf(const framework::String& propertyList) {
    // An unusable list or a missing key gives an empty string, which pictureOf then turns into
    // nil. The key is checked before Value is dereferenced.
    auto dictionary = CoreFoundation::CFDictionary::CreateFromPListString(propertyList);
    if (!dictionary) return {};
    auto key = framework::New<CoreFoundation::CFString>(framework::String("data"));
    if (!dictionary->HasKey(key)) return {};
    return dictionary->Value(key)->VariantValue().StringValue();
}
}  // namespace

objc::ClassRef AVMetadataItem::ClassRef() {
    // Looked up once, nil included: the media layer is either in the process from start-up or not.
    static const objc::ClassRef cls = NSClassFromString("AVMetadataItem");
    return cls;
}

// For answers whose class is not fixed: a native key or value may be a string, a number or another
// object. The selector must take no arguments and answer an object.
Ref<NSObject> AVMetadataItem::MostSpecific(const char* selector) const {
    Id answer = objc::send<Id>(Operator_Convert(), selector);
    return answer ? NSObjectFromID(answer, false, false) : nullptr;
}

// A nil answer becomes an empty string, so callers cannot tell a missing text from an empty one.
framework::String AVMetadataItem::StringAnswer(const char* selector) const {
    Id answer = objc::send<Id>(Operator_Convert(), selector);
    return answer ? framework::String(*framework::New<NSString>(answer, false)) : framework::String();
}

Ref<NSObject> AVMetadataItem::Key() const { return MostSpecific("key"); }
framework::String AVMetadataItem::KeySpace() const { return StringAnswer("keySpace"); }
framework::String AVMetadataItem::CommonKey() const { return StringAnswer("commonKey"); }
Ref<NSObject> AVMetadataItem::Value() const { return MostSpecific("value"); }
framework::String AVMetadataItem::StringValue() const { return StringAnswer("stringValue"); }

// The platform does the conversion and answers nil when the value has no numeric form; the date
// and data getters follow the same pattern.
Ref<NSNumber> AVMetadataItem::NumberValue() const {
    return WrapUnowned<NSNumber>(objc::send<Id>(Operator_Convert(), "numberValue"));
}

Ref<NSDate> AVMetadataItem::DateValue() const { return WrapUnowned<NSDate>(objc::send<Id>(Operator_Convert(), "dateValue")); }

Ref<NSData> AVMetadataItem::DataValue() const { return WrapUnowned<NSData>(objc::send<Id>(Operator_Convert(), "dataValue")); }

Ref<Picture> AVMetadataItem::PictureValue() const {
    try {
        Ref<NSData> data = DataValue();
        if (!data) return nullptr;
        framework::String bytes = data->StringValue();
        // Empty data ends here, before the property-list parser is given anything.
        if (bytes.Bytes().empty()) return nullptr;
        // The raw bytes are tried first. Plain image data returns here; a property list whose
        // "data" entry holds an image gives nil here, and the next line unwraps that entry and
        // decodes it instead.
        if (Ref<Picture> picture = pictureOf(bytes)) return picture;
        return pictureOf(dataEntryOf(bytes));
    } catch (const std::exception&) {
        // Data of another kind (a list that is no dictionary, an entry that is no bytes) holds no picture.
        return nullptr;
    }
}

Ref<NSLocale> AVMetadataItem::Locale() const { return WrapUnowned<NSLocale>(objc::send<Id>(Operator_Convert(), "locale")); }

Ref<NSDictionary> AVMetadataItem::ExtraAttributes() const {
    return WrapUnowned<NSDictionary>(objc::send<Id>(Operator_Convert(), "extraAttributes"));
}

CMTime AVMetadataItem::Time() const { return objc::send<CMTime>(Operator_Convert(), "time"); }
CMTime AVMetadataItem::Duration() const { return objc::send<CMTime>(Operator_Convert(), "duration"); }
// Value over timescale: 45000 at a timescale of 90000 comes to 0.5 seconds.
double AVMetadataItem::DurationInSeconds() const { return Cocoa::CMTimeGetSeconds(Duration()); }

}  // namespace Cocoa
