#include <cstdint>
#include <string_view>

#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

constexpr unsigned kPlaneBytes = 8192;
constexpr unsigned kPlanes = 17;

// A bitmap set's storage, one bit per code point, as long as GNUstep made it: not always whole planes.
std::string_view storageOf(objc::Id set) {
    return {instanceVariable<char*>(set, "_data"), instanceVariable<unsigned>(set, "_length")};
}

// -[NSBitmapCharSet hasMemberInPlane:] and the editable set's: GNUstep's reads the whole plane even where
// the storage ends inside it (a set made from a bitmap cut after its last member). Here only the storage
// is read.
objc::BOOL hasMemberInPlane(objc::Id self, objc::Sel, uint8_t plane) noexcept {
    return guarded<objc::BOOL>("hasMemberInPlane:", 0, [&] {
        const std::string_view stored = storageOf(self);
        const std::size_t start = std::size_t{plane} * kPlaneBytes;
        if (plane >= kPlanes || start >= stored.size()) return objc::BOOL{0};
        return objc::BOOL(stored.substr(start, kPlaneBytes).find_first_not_of('\0') != std::string_view::npos);
    });
}

// -[NSMutableBitmapCharSet bitmapRepresentation]: its storage up to the end of the last plane with members.
// GNUstep's own copies that many bytes even where the storage ends sooner, and copying and inverting the
// set go through it. No byte past the storage is read here.
objc::Id bitmapRepresentation(objc::Id self, objc::Sel selector) noexcept {
    return guarded<objc::Id>("bitmapRepresentation", nullptr, [&] {
        unsigned planes = kPlanes;
        while (planes > 0 && !(hasMemberInPlane(self, selector, uint8_t(planes - 1)) & 1)) --planes;
        return AutoreleasedData(storageOf(self).substr(0, planes * kPlaneBytes));
    });
}

struct Range {
    objc::NSUInteger location, length;
};

// -[NSMutableBitmapCharSet addCharactersInString:] and removeCharactersInString:, which the sets made from a
// string go through as well: GNUstep takes each UTF-16 unit, so a character beyond the basic plane lands
// on its low 16 bits. Here each character is taken whole, a surrogate that is no half of a pair as itself.
// A nil string goes to GNUstep's own, which raises.
Original originalAdd, originalRemove;

void editByCharacter(const char* name, objc::Id self, const char* rangeSelector, objc::Id string) {
    guarded<int>(name, 0, [&] {
        const std::u16string units = objc::charactersOf(string);
        for (std::size_t at = 0; at < units.size();)
            objc::send(self, rangeSelector, Range{objc::nextCodePoint(units, at), 1});
        return 0;
    });
}

void addCharactersInString(objc::Id self, objc::Sel selector, objc::Id string) {
    if (!string) return originalAdd.call<void>(self, selector, string);
    editByCharacter("addCharactersInString:", self, "addCharactersInRange:", string);
}

void removeCharactersInString(objc::Id self, objc::Sel selector, objc::Id string) {
    if (!string) return originalRemove.call<void>(self, selector, string);
    editByCharacter("removeCharactersInString:", self, "removeCharactersInRange:", string);
}

}  // namespace

void AddCharacterSetMethods() {
    objc::ClassRef editable = objc::lookUpClass("NSMutableBitmapCharSet");
    for (objc::ClassRef bitmapSet : {objc::lookUpClass("NSBitmapCharSet"), editable})
        replaceBeforeFirstUse(bitmapSet, "hasMemberInPlane:", objc::function_cast<objc::Imp>(&hasMemberInPlane));
    replaceBeforeFirstUse(editable, "bitmapRepresentation", objc::function_cast<objc::Imp>(&bitmapRepresentation));
    originalAdd = replaceBeforeFirstUse(editable, "addCharactersInString:",
                                        objc::function_cast<objc::Imp>(&addCharactersInString));
    originalRemove = replaceBeforeFirstUse(editable, "removeCharactersInString:",
                                           objc::function_cast<objc::Imp>(&removeCharactersInString));
}

}  // namespace gnustep
