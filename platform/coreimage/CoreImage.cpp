// Core Image as far as AppKit hands it out: a context over a Quartz context, an image over a Quartz image,
// and the Core Image context of an AppKit context, one for the AppKit context's life. Nothing is filtered.
#include "platform/corefoundation/Owned.h"
#include "platform/coregraphics/CoreGraphics.h"
#include "platform/gnustep/appkit/NativeGeometry.h"
#include "platform/gnustep/foundation/KeptState.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace coreimage {

namespace {

using gnustep::KeptState;
using gnustep::guarded;
using objc::Id;
using objc::Sel;

objc::ClassRef contextClass, imageClass;

// The Quartz object a Core Image object is made over, kept with a reference of its own.
Id keepQuartz(Id object, const void* quartz) {
    if (object) KeptState::SetObject(object, "quartz", objc::as_id(const_cast<void*>(quartz)));
    return object;
}

Id newInstance(objc::ClassRef cls) { return objc::send<Id>(objc::send<Id>(objc::as_id(cls), "alloc"), "init"); }

Id contextWithCGContext(Id, Sel, void* port, Id) noexcept {
    return guarded<Id>("+[CIContext contextWithCGContext:options:]", nullptr, [&]() -> Id {
        if (!port) return nullptr;
        return objc::send<Id>(keepQuartz(newInstance(contextClass), port), "autorelease");
    });
}

Id initImage(Id self, Sel, const void* image) noexcept {
    return guarded<Id>("-[CIImage initWithCGImage:]", nullptr, [&]() -> Id {
        objc::Owned pending(self);
        if (!image) return nullptr;
        return keepQuartz(pending.take(), image);
    });
}

Id imageWithCGImage(Id, Sel, const void* image) noexcept {
    return guarded<Id>("+[CIImage imageWithCGImage:]", nullptr, [&]() -> Id {
        Id made = objc::send<Id>(objc::send<Id>(objc::as_id(imageClass), "alloc"), "initWithCGImage:", image);
        return made ? objc::send<Id>(made, "autorelease") : nullptr;
    });
}

// The image's pixels from the origin.
gnustep::Rect extent(Id self, Sel) noexcept {
    return guarded<gnustep::Rect>("-[CIImage extent]", gnustep::Rect{}, [&] {
        auto image = static_cast<CGImageRef>(static_cast<void*>(KeptState::Object(self, "quartz")));
        return gnustep::Rect{{0, 0}, {double(CGImageGetWidth(image)), double(CGImageGetHeight(image))}};
    });
}

// One per AppKit context, made on first asking over its Quartz context, kept for the AppKit context's life.
Id CIContextOfGraphicsContext(Id self, Sel) noexcept {
    return guarded<Id>("-[NSGraphicsContext CIContext]", nullptr, [&]() -> Id {
        if (Id kept = KeptState::Object(self, "CIContext")) return kept;
        objc::Owned made(keepQuartz(newInstance(contextClass), objc::send<void*>(self, "graphicsPort")));
        KeptState::SetObject(self, "CIContext", made.get());
        return made.get();
    });
}

objc::ClassRef makeClass(const char* name) {
    objc::ClassRef cls = objc_allocateClassPair(objc::lookUpClass("NSObject"), name, 0);
    objc_registerClassPair(cls);
    KeptState::RegisterClass(cls);
    return cls;
}

[[gnu::constructor]] void addCoreImage() {
    contextClass = makeClass("CIContext");
    imageClass = makeClass("CIImage");
    gnustep::add(gnustep::metaclassOf("CIContext"), "contextWithCGContext:options:",
                 objc::function_cast<objc::Imp>(&contextWithCGContext), "@@:^v@");
    gnustep::add(gnustep::metaclassOf("CIImage"), "imageWithCGImage:", objc::function_cast<objc::Imp>(&imageWithCGImage), "@@:^v");
    gnustep::add(imageClass, "initWithCGImage:", objc::function_cast<objc::Imp>(&initImage), "@@:^v");
    gnustep::add(imageClass, "extent", objc::function_cast<objc::Imp>(&extent), "{_NSRect={_NSPoint=dd}{_NSSize=dd}}@:");
    objc::ClassRef graphicsContext = objc::lookUpClass("NSGraphicsContext");
    KeptState::RegisterClass(graphicsContext);
    gnustep::add(graphicsContext, "CIContext", objc::function_cast<objc::Imp>(&CIContextOfGraphicsContext), "@@:");
}

}  // namespace

}  // namespace coreimage
