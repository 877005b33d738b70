// The bridge from AppKit's colour spaces to our Quartz layer: a library of its own, as the Quartz layer
// stands on the CF layer, which stands on the GNUstep additions.
#include "platform/corefoundation/Owned.h"
#include "platform/coregraphics/CoreGraphics.h"
#include "platform/gnustep/foundation/KeptState.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

// The layer's space of the same model; none for the models the layer lacks.
CGColorSpaceRef quartzSpaceOfModel(int model) {
    const char* name = model == 0 ? "kCGColorSpaceGenericGray" : model == 1 ? "kCGColorSpaceGenericRGB" : nullptr;
    if (!name) return nullptr;
    CoreFoundation::Owned<CFStringRef> spaceName(CFStringCreateWithCString(nullptr, name, kCFStringEncodingUTF8));
    return CGColorSpaceCreateWithName(spaceName.get());
}

// Made once per space and held by it, so that the caller borrows it as it would the platform's own.
void* CGColorSpace(objc::Id self, objc::Sel) noexcept {
    return guarded<void*>("CGColorSpace", nullptr, [&]() -> void* {
        if (objc::Id kept = KeptState::Object(self, "CGColorSpace")) return kept;
        CoreFoundation::Owned<CGColorSpaceRef> made(quartzSpaceOfModel(objc::send<int>(self, "colorSpaceModel")));
        if (!made.get()) return nullptr;
        KeptState::SetObject(self, "CGColorSpace", objc::as_id(made.get()));
        return made.get();
    });
}

[[gnu::constructor]] void addQuartzMethods() {
    objc::ClassRef space = objc::lookUpClass("NSColorSpace");
    KeptState::RegisterClass(space);
    add(space, "CGColorSpace", objc::function_cast<objc::Imp>(&CGColorSpace), "^v@:");
}

}  // namespace

}  // namespace gnustep
