// AppKit contexts that draw through our Quartz layer: made over a Quartz context, or over a bitmap
// representation's pixels. AppKit's own keep the pointer and draw nowhere, or leave the pixels untouched and
// crash when flushed. The back-end's graphics state draws on any cairo surface it is handed, so such a
// context's state is handed the Quartz context's surface; flushing syncs the surface, never the X server.
#include <cairo.h>

#include <utility>

#include "platform/corefoundation/Owned.h"
#include "platform/coregraphics/Context.h"
#include "platform/coregraphics/CoreGraphics.h"
#include "platform/gnustep/appkit/NativeGeometry.h"
#include "platform/gnustep/foundation/KeptState.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

using objc::Id;
using objc::Sel;

cairo_surface_t*& surfaceOf(Id surface) { return instanceVariable<cairo_surface_t*>(surface, "_surface"); }

Size surfaceSize(Id self, Sel) noexcept {
    cairo_surface_t* surface = surfaceOf(self);
    return Size{double(cairo_image_surface_get_width(surface)), double(cairo_image_surface_get_height(surface))};
}

void keepSize(Id, Sel, Size) noexcept {}  // the Quartz context's pixels set the size

void flushSurface(Id self, Sel, Rect) noexcept { cairo_surface_flush(surfaceOf(self)); }

void releaseSurface(Id self, Sel selector) noexcept {
    cairo_surface_destroy(std::exchange(surfaceOf(self), nullptr));
    objc::ClassRef super = class_getSuperclass(objc::lookUpClass("CorvaneQuartzSurface"));
    objc::function_cast<void (*)(Id, Sel)>(class_getMethodImplementation(super, selector))(self, selector);
}

// The back-end's surface class, made over a cairo surface of ours; made once the back-end has loaded.
objc::ClassRef quartzSurfaceClass() {
    static const objc::ClassRef made = [] {
        objc::ClassRef cls = objc_allocateClassPair(objc::lookUpClass("CairoSurface"), "CorvaneQuartzSurface", 0);
        class_addMethod(cls, objc::selector("size"), objc::function_cast<objc::Imp>(&surfaceSize), "{_NSSize=dd}@:");
        class_addMethod(cls, objc::selector("setSize:"), objc::function_cast<objc::Imp>(&keepSize), "v@:{_NSSize=dd}");
        class_addMethod(cls, objc::selector("handleExposeRect:"), objc::function_cast<objc::Imp>(&flushSurface),
                        "v@:{_NSRect={_NSPoint=dd}{_NSSize=dd}}");
        class_addMethod(cls, objc::selector("dealloc"), objc::function_cast<objc::Imp>(&releaseSurface), "v@:");
        objc_registerClassPair(cls);
        return cls;
    }();
    return made;
}

Original originalFlush, originalPort, originalFlipped, originalToScreen;

CGContextRef keptPort(Id context) { return static_cast<CGContextRef>(static_cast<void*>(KeptState::Object(context, "graphicsPort"))); }

void flushGraphics(Id self, Sel selector) noexcept {
    guarded<int>("-[NSGraphicsContext flushGraphics]", 0, [&] {
        if (CGContextRef port = keptPort(self)) CGContextFlush(port);  // syncs a bitmap's pixels
        else originalFlush.call<void>(self, selector);
        return 0;
    });
}

void* graphicsPort(Id self, Sel selector) noexcept {
    return guarded<void*>("-[NSGraphicsContext graphicsPort]", nullptr, [&]() -> void* {
        if (CGContextRef port = keptPort(self)) return port;
        return originalPort.call<void*>(self, selector);
    });
}

objc::BOOL isFlipped(Id self, Sel selector) noexcept {
    return guarded<objc::BOOL>("-[NSGraphicsContext isFlipped]", 0, [&]() -> objc::BOOL {
        if (keptPort(self)) return objc::BOOL(KeptState::Integer(self, "flipped", 0));
        return originalFlipped.call<objc::BOOL>(self, selector);
    });
}

objc::BOOL isDrawingToScreen(Id self, Sel selector) noexcept {
    return guarded<objc::BOOL>("-[NSGraphicsContext isDrawingToScreen]", 0, [&]() -> objc::BOOL {
        return keptPort(self) ? 0 : originalToScreen.call<objc::BOOL>(self, selector);
    });
}

// The back-end's context class answers these itself: they are put in place once it exists. The others are
// AppKit's own, replaced as the bridge loads.
void replaceContextMethods(objc::ClassRef contextClass) {
    static const bool replaced = [&] {
        originalFlush = replace(contextClass, "flushGraphics", objc::function_cast<objc::Imp>(&flushGraphics));
        originalToScreen = replace(contextClass, "isDrawingToScreen", objc::function_cast<objc::Imp>(&isDrawingToScreen));
        return true;
    }();
    (void)replaced;
}

// A new autoreleased AppKit context whose drawing lands on the Quartz context's pixels, y up; the context
// keeps the Quartz context (and so its pixels) for its life. Nil for a pointer that is no Quartz context.
Id contextOver(CGContextRef port, bool flipped) {
    coregraphics::Context* quartz = port ? coregraphics::Context::Of(port) : nullptr;
    if (!quartz || cairo_surface_get_type(quartz->Surface()) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    Id attributes = objc::send<Id>(objc::as_id(objc::lookUpClass("NSDictionary")), "dictionary");
    Id context = objc::send<Id>(objc::as_id(objc::lookUpClass("NSGraphicsContext")), "graphicsContextWithAttributes:", attributes);
    Id state = context ? objc::send<Id>(context, "currentGState") : nullptr;
    if (!state) return nullptr;
    replaceContextMethods(object_getClass(context));
    objc::Owned surface(objc::send<Id>(objc::send<Id>(objc::as_id(quartzSurfaceClass()), "alloc"), "init"));
    surfaceOf(surface.get()) = cairo_surface_reference(quartz->Surface());
    objc::send(state, "GSSetSurface:::", surface.get(), 0, cairo_image_surface_get_height(quartz->Surface()));
    KeptState::SetObject(context, "graphicsPort", objc::as_id(port));
    KeptState::SetInteger(context, "flipped", flipped ? 1 : 0);
    return context;
}

Id graphicsContextWithGraphicsPort(Id, Sel, void* port, objc::BOOL flipped) noexcept {
    return guarded<Id>("+[NSGraphicsContext graphicsContextWithGraphicsPort:flipped:]", nullptr,
                       [&] { return contextOver(static_cast<CGContextRef>(port), flipped & 1); });
}

// A Quartz bitmap context on the representation's own pixels, in its layout; nil for layouts Quartz lacks.
CGContextRef quartzContextOnBitmap(Id rep) {
    auto samples = objc::send<objc::NSInteger>(rep, "samplesPerPixel");
    bool alpha = objc::send<objc::BOOL>(rep, "hasAlpha");
    if (objc::send<objc::BOOL>(rep, "isPlanar") || objc::send<objc::NSInteger>(rep, "bitsPerSample") != 8 ||
        samples - (alpha ? 1 : 0) != 3)
        return nullptr;
    auto format = objc::send<objc::NSUInteger>(rep, "bitmapFormat");  // 1: alpha first, 2: not premultiplied
    uint32_t info = alpha ? ((format & 1) ? kCGImageAlphaPremultipliedFirst : kCGImageAlphaPremultipliedLast)
                          : (objc::send<objc::NSInteger>(rep, "bitsPerPixel") == 32 ? kCGImageAlphaNoneSkipLast : kCGImageAlphaNone);
    if (alpha && (format & 2)) return nullptr;  // Quartz draws on premultiplied pixels only
    CoreFoundation::Owned<CGColorSpaceRef> space(CGColorSpaceCreateDeviceRGB());
    return CGBitmapContextCreate(objc::send<void*>(rep, "bitmapData"), size_t(objc::send<objc::NSInteger>(rep, "pixelsWide")),
                                 size_t(objc::send<objc::NSInteger>(rep, "pixelsHigh")), 8,
                                 size_t(objc::send<objc::NSInteger>(rep, "bytesPerRow")), space.get(), info);
}

Id graphicsContextWithBitmapImageRep(Id, Sel, Id rep) noexcept {
    return guarded<Id>("+[NSGraphicsContext graphicsContextWithBitmapImageRep:]", nullptr, [&]() -> Id {
        if (!rep) return nullptr;
        CoreFoundation::Owned<CGContextRef> port(quartzContextOnBitmap(rep));
        Id context = contextOver(port.get(), false);
        if (context) KeptState::SetObject(context, "bitmap", rep);  // its pixels live while the context draws on them
        return context;
    });
}

[[gnu::constructor]] void addContextMethods() {
    objc::ClassRef context = objc::lookUpClass("NSGraphicsContext");
    KeptState::RegisterClass(context);
    originalPort = replace(context, "graphicsPort", objc::function_cast<objc::Imp>(&graphicsPort));
    originalFlipped = replace(context, "isFlipped", objc::function_cast<objc::Imp>(&isFlipped));
    objc::ClassRef contextClass = metaclassOf("NSGraphicsContext");
    replace(contextClass, "graphicsContextWithGraphicsPort:flipped:", objc::function_cast<objc::Imp>(&graphicsContextWithGraphicsPort));
    replace(contextClass, "graphicsContextWithBitmapImageRep:", objc::function_cast<objc::Imp>(&graphicsContextWithBitmapImageRep));
}

}  // namespace

}  // namespace gnustep
