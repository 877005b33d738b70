#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Send.h"

// GNUstep's own zone, which -mutableCopy hands to -mutableCopyWithZone:, and its allocator in it.
extern "C" void* NSDefaultMallocZone();
extern "C" void* NSZoneMalloc(void* zone, std::size_t size);

// A string is its UTF-16 units. GNUstep makes a string of a string's units through its reader of outside
// bytes in UTF-16, which takes a leading U+FEFF or U+FFFE for a byte-order mark (dropped, or the rest read
// byte-swapped): its character initialisers do, and so each copy and edit made through them (mutable copies,
// -[NSMutableString initWithString:], -stringByAppendingString:, normal forms, path joins, decoders), and the
// mutable copies of its wide strings, which go to that reader directly. Here such units go in as UTF-16 in
// the machine's order, which it reads as they are; every other text takes GNUstep's own road.
//
// Its reader of outside bytes into an immutable string (its placeholder's, alone among the cluster's) drops
// a mark and then hands the rest to its reader of bytes it keeps, which drops one again: marked bytes are
// read once, by that second reader.

namespace gnustep {

namespace {

using objc::Id;
using objc::NSUInteger;
using objc::Sel;

constexpr NSUInteger kUTF8Encoding = 4, kUnicodeEncoding = 10;  // the two whose readers look for a mark

MemberOriginals charactersOriginals, charactersNoCopyOriginals, mutableCopyOriginals, mutableCopyWithZoneOriginals;
Original placeholderBytesReader;
// NSMutableString's own character initialiser puts in place an immutable string of the units, which keeps
// them; its subclasses of its own take that road.
Original throughImmutableString;
// NSString's -mutableCopyWithZone: initialises a new mutable string with the receiver's units.
Original mutableCopyOfUnits;

bool beginsWithMark(const char16_t* units, NSUInteger length) {
    return units && objc::beginsWithMark(std::u16string_view(units, length));
}

bool beginsWithMark(Id string) {
    static const Sel length = objc::selector("length"), characterAt = objc::selector("characterAtIndex:");
    return guarded("string copy", false, [&] {
        if (objc::send<NSUInteger>(string, length) == 0) return false;
        const char16_t first = objc::send<char16_t>(string, characterAt, NSUInteger{0});
        return objc::beginsWithMark(std::u16string_view(&first, 1));
    });
}

bool beginsWithMark(const void* bytes, NSUInteger length, NSUInteger encoding) {
    const auto* b = static_cast<const unsigned char*>(bytes);
    if (!b) return false;
    if (encoding == kUnicodeEncoding)
        return length >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF));
    return encoding == kUTF8Encoding && length >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF;
}

// The reader of bytes a string keeps, which drops one mark; the marked texts sent to it here raise nothing.
Sel bytesNoCopy() {
    static const Sel selector = objc::selector("initWithBytesNoCopy:length:encoding:freeWhenDone:");
    return selector;
}

Id initWithBytes(Id self, Sel selector, const void* bytes, NSUInteger length, NSUInteger encoding) {
    if (!beginsWithMark(bytes, length, encoding))
        return placeholderBytesReader.call<Id>(self, selector, bytes, length, encoding);
    void* copy = NSZoneMalloc(NSDefaultMallocZone(), length);
    std::memcpy(copy, bytes, length);
    return objc::send<Id>(self, bytesNoCopy(), copy, length, encoding, objc::BOOL{1});
}

Id initWithCharacters(Id self, Sel selector, const char16_t* units, NSUInteger length) {
    if (!beginsWithMark(units, length))
        return charactersOriginals.of(object_getClass(self)).call<Id>(self, selector, units, length);
    static const Sel bytes = objc::selector("initWithBytes:length:encoding:");
    return objc::send<Id>(self, bytes, static_cast<const void*>(units), length * 2, objc::kUnmarkedUTF16Encoding);
}

Id initWithCharactersNoCopy(Id self, Sel selector, char16_t* units, NSUInteger length, objc::BOOL freeWhenDone) {
    const Original original = charactersNoCopyOriginals.of(object_getClass(self));
    if (!beginsWithMark(units, length) || original.imp == throughImmutableString.imp)
        return original.call<Id>(self, selector, units, length, freeWhenDone);
    return objc::send<Id>(self, bytesNoCopy(), static_cast<void*>(units), length * 2, objc::kUnmarkedUTF16Encoding,
                          freeWhenDone);
}

Id mutableCopyWithZone(Id self, Sel selector, void* zone) {
    const Original original =
        beginsWithMark(self) ? mutableCopyOfUnits : mutableCopyWithZoneOriginals.of(object_getClass(self));
    return original.call<Id>(self, selector, zone);
}

Id mutableCopy(Id self, Sel selector) {
    static const Sel withZone = objc::selector("mutableCopyWithZone:");
    if (beginsWithMark(self)) return mutableCopyWithZone(self, withZone, NSDefaultMallocZone());
    return mutableCopyOriginals.of(object_getClass(self)).call<Id>(self, selector);
}

}  // namespace

void AddStringCopyMethods() {
    objc::ClassRef string = objc::lookUpClass("NSString");
    auto replaced = [string](const char* selector, auto function, MemberOriginals& originals) {
        return replaceInCluster(string, selector, objc::function_cast<objc::Imp>(function), nullptr, &originals);
    };
    placeholderBytesReader = replaceInCluster(objc::lookUpClass("GSPlaceholderString"),
                                              "initWithBytes:length:encoding:", objc::function_cast<objc::Imp>(&initWithBytes));
    replaced("initWithCharacters:length:", &initWithCharacters, charactersOriginals);
    replaced("initWithCharactersNoCopy:length:freeWhenDone:", &initWithCharactersNoCopy, charactersNoCopyOriginals);
    throughImmutableString = charactersNoCopyOriginals.of(objc::lookUpClass("NSMutableString"));
    mutableCopyOfUnits = replaced("mutableCopyWithZone:", &mutableCopyWithZone, mutableCopyWithZoneOriginals);
    replaced("mutableCopy", &mutableCopy, mutableCopyOriginals);
}

}  // namespace gnustep
