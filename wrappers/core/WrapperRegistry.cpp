/*
 * Keeps the table that leads from a native class name to the function that makes its wrapper. The
 * fixed name lists say which classes belong to the library, while the map behind makers holds the
 * functions registered so far. Register fills it, Find reads it, and a ScopedMaker swaps one entry
 * for as long as it lives. A name can therefore be in the lists while Find still answers null.
 */
#include "wrappers/core/WrapperRegistry.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

namespace Cocoa {

namespace {

// The array size must grow with the list: too small a number does not compile, and too large a one
// adds empty names that wrapped would accept.
constexpr std::array<std::string_view, 61> kWrapped = {
    "NSObject",
    "NSURL", "NSUserDefaults", "NSWorkspace", "ODNode", "ODSession",
    "NSCharacterSet", "NSMutableCharacterSet", "NSMutableString", "NSString",
    "NSArray", "NSData", "NSDictionary", "NSIndexSet", "NSMutableArray", "NSMutableDictionary",
    "NSMutableIndexSet", "NSNull", "NSNumber", "NSValue",
    "NSApplication", "NSEvent", "NSResponder", "NSWindow",
    "NSCell", "NSTableColumn", "NSTableHeaderView", "NSView",
    "NSMenu", "NSMenuItem",
    "NSBundle", "NSFileHandle", "NSHost",
    "NSNetService", "NSNetServiceBrowser", "NSNotification", "NSNotificationCenter", "NSPasteboard",
    "NSPasteboardItem", "NSPipe", "NSPrinter", "NSProcessInfo", "NSRunLoop", "NSRunningApplication",
    "NSSpeechSynthesizer",
    "NSAttributedString", "NSFont", "NSFontManager", "NSMutableAttributedString", "NSMutableParagraphStyle",
    "NSParagraphStyle", "NSText",
    "AVAsset", "AVAssetTrack", "AVMetadataItem", "NSColor", "NSGraphicsContext", "NSImage",
    "NSDate", "NSDateFormatter", "NSTimeZone",
};
// Listed in the table, but without a wrapper: the walk goes on to the superclass.
constexpr std::array<std::string_view, 3> kUnwrapped = {"NSColorSpace", "NSPathComponentCell", "NSTableViewDataSource"};

bool wrapped(std::string_view name) { return std::find(kWrapped.begin(), kWrapped.end(), name) != kWrapped.end(); }

std::map<std::string, WrapperRegistry::Maker, std::less<>>& makers() {
    // Built at the first call, so registrations from other files' static initialisers find the map
    // ready whatever order they run in. The std::less<> comparison lets Find search by string_view
    // without making a string.
    static std::map<std::string, WrapperRegistry::Maker, std::less<>> table;
    return table;
}

}  // namespace

bool WrapperRegistry::InTable(std::string_view nativeName) {
    return wrapped(nativeName) ||
           std::find(kUnwrapped.begin(), kUnwrapped.end(), nativeName) != kUnwrapped.end();
}

bool WrapperRegistry::Register(std::string_view nativeName, Maker make) {
    if (!wrapped(nativeName) || !make) return false;
    // The first registration of a name stands; a second one leaves the table unchanged and answers
    // false.
    return makers().emplace(std::string(nativeName), make).second;
}

WrapperRegistry::Maker WrapperRegistry::Find(std::string_view nativeName) {
    auto at = makers().find(nativeName);
    return at == makers().end() ? nullptr : at->second;
}

WrapperRegistry::ScopedMaker::ScopedMaker(std::string_view nativeName, Maker make)
    : name_(nativeName), previous_(Find(nativeName)) {
    // The earlier maker has been saved by now. A null make hides the class, since Find then
    // answers null as it does for a missing entry. Scopes for the same name must end in reverse
    // order, or an older maker comes back too soon.
    if (wrapped(nativeName)) makers()[std::string(nativeName)] = make;
}

WrapperRegistry::ScopedMaker::~ScopedMaker() {
    if (previous_)
        makers()[std::string(name_)] = previous_;
    else
        makers().erase(std::string(name_));
}

}  // namespace Cocoa
