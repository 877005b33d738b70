#include <algorithm>
#include <cstdint>

#include "platform/gnustep/Additions.h"
#include "platform/gnustep/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

constexpr unsigned kPlaneBytes = 8192;
constexpr unsigned kPlanes = 17;

// -[NSMutableBitmapCharSet bitmapRepresentation]: its storage, one bit per code point over all planes, up to
// the end of the last plane with members. GNUstep's own copies that many bytes even where the storage ends
// sooner (an editable set made from a bitmap cut after its last member), and copying and inverting the
// set go through it. No byte past the storage is read here.
objc::Id bitmapRepresentation(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::Id>("bitmapRepresentation", nullptr, [&] {
        unsigned planes = kPlanes;
        while (planes > 0 && (objc::send<objc::BOOL>(self, "hasMemberInPlane:", uint8_t(planes - 1)) & 1) == 0)
            --planes;
        unsigned length = std::min(planes * kPlaneBytes, instanceVariable<unsigned>(self, "_length"));
        return objc::send<objc::Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:",
                                    static_cast<const void*>(instanceVariable<char*>(self, "_data")),
                                    objc::NSUInteger(length));
    });
}

}  // namespace

void AddCharacterSetMethods() {
    replaceBeforeFirstUse(objc::lookUpClass("NSMutableBitmapCharSet"), "bitmapRepresentation",
                          objc::function_cast<objc::Imp>(&bitmapRepresentation));
}

}  // namespace gnustep
