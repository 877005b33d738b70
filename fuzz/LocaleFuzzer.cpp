// Feeds text to the locale identifiers' readers as a caller would: NSLocale's class methods, a locale made
// of the identifier and asked for its parts, a time zone's name in that locale, and a calendar of that
// identifier. Every call answers a value or nil and keeps nothing (the leak checker watches); an answer
// stays readable after the caller has let its argument go.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/framework/ObjCException.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace {

using objc::Id;

objc::ClassRef localeClass() { return objc::lookUpClass("NSLocale"); }

// GNUstep's own methods may raise for text they cannot read: that is their answer, not a fault.
template <typename Body>
void tolerating(Body body) {
    try {
        body();
    } catch (const framework::ObjCException&) {
    }
}

// The layer's canonical form stays readable after the caller has let the argument go.
void canonical(const std::string& text) {
    objc::Owned identifier(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSString"), "alloc"), "initWithUTF8String:", text.c_str()));
    if (!identifier.get()) return;
    Id answer = objc::send<Id>(localeClass(), "canonicalLocaleIdentifierFromString:", identifier.get());
    identifier = objc::Owned();
    if (answer) objc::send<const char*>(answer, "UTF8String");
}

void askLocale(Id identifier) {
    if (Id language = objc::send<Id>(localeClass(), "canonicalLanguageIdentifierFromString:", identifier))
        objc::send<const char*>(language, "UTF8String");
    Id components = objc::send<Id>(localeClass(), "componentsFromLocaleIdentifier:", identifier);
    objc::send<Id>(localeClass(), "localeIdentifierFromComponents:", components);
    objc::send<uint32_t>(localeClass(), "windowsLocaleCodeFromLocaleIdentifier:", identifier);
    objc::send<objc::NSUInteger>(localeClass(), "characterDirectionForLanguage:", identifier);
    objc::Owned locale(objc::send<Id>(objc::send<Id>(localeClass(), "alloc"), "initWithLocaleIdentifier:", identifier));
    if (!locale.get()) return;
    objc::send<Id>(locale.get(), "localeIdentifier");
    for (const char* key : {"NSLocaleCountryCode", "NSLocaleLanguageCode", "NSLocaleCalendar"})
        objc::send<Id>(locale.get(), "objectForKey:", gnustep::Constant(key));
    Id zone = objc::send<Id>(objc::lookUpClass("NSTimeZone"), "timeZoneWithName:", gnustep::AutoreleasedString("Europe/Paris"));
    for (objc::NSInteger style = 0; style < 6; ++style) objc::send<Id>(zone, "localizedName:locale:", style, locale.get());
}

void run(const uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    canonical(text);
    Id identifier = objc::send<Id>(objc::lookUpClass("NSString"), "stringWithUTF8String:", text.c_str());
    if (!identifier) return;
    tolerating([&] { askLocale(identifier); });
    objc::Owned calendar(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSCalendar"), "alloc"), "initWithCalendarIdentifier:", identifier));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::Prepare({"NSLocale", "NSTimeZone", "NSCalendar"}, run, "en_US@calendar=japanese");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) { return fuzz::RunOne(run, data, size); }
