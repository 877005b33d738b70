/*
 * Makes AppKit graphics contexts from a framework graphics, a Quartz context, a window, a bitmap
 * or an attribute dictionary, and reads and changes their drawing settings. Instance methods send
 * to the wrapped context; the static ones send to the NSGraphicsContext class and mostly concern
 * the current context. The class creators return contexts the caller does not own, so their
 * results are wrapped as unowned. Code that draws is expected to ask HasCurrentContext first, as
 * the image wrapper does.
 */
#include "wrappers/cocoa/graphics/NSGraphicsContext.h"

#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/graphics/CIContext.h"
#include "wrappers/cocoa/graphics/NSBitmapImageRep.h"
#include "wrappers/cocoa/windows/NSWindow.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

using framework::Ref;
using objc::Id;

namespace {
// The constant exists for its initialiser: it gives the registration a place to run during static
// initialisation, before any code asks for a wrapper by native class name.
const bool registered = RegisterWrapper<NSGraphicsContext>("NSGraphicsContext");

// Passed to Graphics::Handle wherever a framework graphics is turned into a port. The constructor
// and CreateWithGraphicsPort must ask for the same kind of handle, because both send it as the
// graphicsPort argument.
constexpr int32_t kQuartzContextHandle = 5;

// A wrapper of nothing is sent as nil, as a nil wrapper is.
Id nativeOrNil(const NSObject* wrapper) { return wrapper && wrapper->Operator_Compare(nullptr) != 0 ? wrapper->id() : nullptr; }
}  // namespace

// The class is looked up once; both the creators and the current-context methods send to this
// cached value.
objc::ClassRef NSGraphicsContext::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSGraphicsContext");
    return cls;
}

// Unflipped is AppKit's own default: the origin lies at the lower left and y grows upwards.
void NSGraphicsContext::Constructor(const Ref<framework::gui::Graphics>& g) { Constructor(g, false); }

void NSGraphicsContext::Constructor(const Ref<framework::gui::Graphics>& g, bool flipped) {
    if (!g) return;
    // The class creator answers a context we do not own: the wrapper takes its own reference.
    NSObject::Constructor(objc::send<Id>(ClassRef(), "graphicsContextWithGraphicsPort:flipped:", g->Handle(kQuartzContextHandle),
                                         ToBOOL(flipped)),
                          false);
}

void NSGraphicsContext::Flush() { objc::send(Operator_Convert(), "flushGraphics"); }
void NSGraphicsContext::RestoreState() { objc::send(Operator_Convert(), "restoreGraphicsState"); }
// Pushes this context's settings; each call needs a matching RestoreState on the same context, or
// later drawing inherits the changed settings.
void NSGraphicsContext::SaveState() { objc::send(Operator_Convert(), "saveGraphicsState"); }

Ref<NSGraphicsContext> NSGraphicsContext::CreateWithAttributes(const Ref<NSDictionary>& attributes) {
    return WrapUnowned<NSGraphicsContext>(objc::send<Id>(ClassRef(), "graphicsContextWithAttributes:", nativeOrNil(attributes.get())));
}

Ref<NSGraphicsContext> NSGraphicsContext::CreateWithBitmapImageRep(const Ref<NSBitmapImageRep>& rep) {
    return WrapUnowned<NSGraphicsContext>(objc::send<Id>(ClassRef(), "graphicsContextWithBitmapImageRep:", nativeOrNil(rep.get())));
}

// Only the graphics is tested here. A graphics whose handle is null still ends as nil, through the
// port test in the overload this calls.
Ref<NSGraphicsContext> NSGraphicsContext::CreateWithGraphicsPort(const Ref<framework::gui::Graphics>& g, bool flipped) {
    return g ? CreateWithGraphicsPort(g->Handle(kQuartzContextHandle), flipped) : nullptr;
}

Ref<NSGraphicsContext> NSGraphicsContext::CreateWithGraphicsPort(void* port, bool flipped) {
    if (!port) return nullptr;
    return WrapUnowned<NSGraphicsContext>(objc::send<Id>(ClassRef(), "graphicsContextWithGraphicsPort:flipped:", port, ToBOOL(flipped)));
}

Ref<NSGraphicsContext> NSGraphicsContext::CreateWithWindow(const Ref<NSWindow>& w) {
    return WrapUnowned<NSGraphicsContext>(objc::send<Id>(ClassRef(), "graphicsContextWithWindow:", nativeOrNil(w.get())));
}

// The framework window's handle is sent where AppKit expects an NSWindow. A nil window is sent as
// nil and the answer is left to the platform, unlike the port overloads, which return before
// sending.
Ref<NSGraphicsContext> NSGraphicsContext::CreateWithWindow(const Ref<framework::gui::Window>& w) {
    return WrapUnowned<NSGraphicsContext>(objc::send<Id>(ClassRef(), "graphicsContextWithWindow:", w ? w->Handle() : nullptr));
}

void NSGraphicsContext::GraphicsState(int32_t gState) { objc::send(ClassRef(), "setGraphicsState:", objc::NSInteger{gState}); }
// The same selector as in RestoreState, but sent to the class, so it acts on whichever context is
// current and not on a particular wrapper. It pairs with SaveCurrentState, not with SaveState.
void NSGraphicsContext::RestoreCurrentState() { objc::send(ClassRef(), "restoreGraphicsState"); }
void NSGraphicsContext::SaveCurrentState() { objc::send(ClassRef(), "saveGraphicsState"); }

// BOOL is a signed char on some architectures and a true boolean on others, so both directions go
// through FromBOOL and ToBOOL rather than a plain cast.
bool NSGraphicsContext::Antialias() const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "shouldAntialias")); }
void NSGraphicsContext::Antialias(bool antialias) { objc::send(Operator_Convert(), "setShouldAntialias:", ToBOOL(antialias)); }

Ref<NSDictionary> NSGraphicsContext::Attribs() const {
    return WrapUnowned<NSDictionary>(objc::send<Id>(Operator_Convert(), "attributes"));
}

NSGraphicsContext::NSColorRenderingIntent NSGraphicsContext::ColorRenderingIntent() const {
    // The answer is read at its full native width and only then narrowed to the 32-bit
    // enumeration; asking send for the enumeration directly would misstate the method's return
    // type.
    return static_cast<NSColorRenderingIntent>(objc::send<objc::NSInteger>(Operator_Convert(), "colorRenderingIntent"));
}
void NSGraphicsContext::ColorRenderingIntent(NSColorRenderingIntent intent) {
    objc::send(Operator_Convert(), "setColorRenderingIntent:", objc::NSInteger{intent});
}

NSImage::NSComposite NSGraphicsContext::CompositingOperation() const {
    return static_cast<NSImage::NSComposite>(objc::send<objc::NSUInteger>(Operator_Convert(), "compositingOperation"));
}
void NSGraphicsContext::CompositingOperation(NSImage::NSComposite operation) {
    // The detour over uint32_t makes the widening unsigned. A stored value of -1 would go out as
    // 4294967295; converted straight to a 64-bit NSUInteger it would become 18446744073709551615.
    objc::send(Operator_Convert(), "setCompositingOperation:", objc::NSUInteger(uint32_t(operation)));
}

Ref<CIContext> NSGraphicsContext::CoreIMageContext() const { return WrapUnowned<CIContext>(objc::send<Id>(Operator_Convert(), "CIContext")); }

bool NSGraphicsContext::DrawingToScreen() const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "isDrawingToScreen")); }
bool NSGraphicsContext::Flipped() const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "isFlipped")); }
void* NSGraphicsContext::GraphicsPort() const { return objc::send<void*>(Operator_Convert(), "graphicsPort"); }

NSGraphicsContext::NSImageInterpolation NSGraphicsContext::ImageInterpolation() const {
    return static_cast<NSImageInterpolation>(objc::send<objc::NSUInteger>(Operator_Convert(), "imageInterpolation"));
}
void NSGraphicsContext::ImageInterpolation(NSImageInterpolation interpolation) {
    objc::send(Operator_Convert(), "setImageInterpolation:", objc::NSUInteger(uint32_t(interpolation)));
}

NSPoint NSGraphicsContext::PatternPhase() const { return objc::send<NSPoint>(Operator_Convert(), "patternPhase"); }
void NSGraphicsContext::PatternPhase(NSPoint phase) { objc::send(Operator_Convert(), "setPatternPhase:", phase); }

Ref<NSGraphicsContext> NSGraphicsContext::CurrentContext() {
    return WrapUnowned<NSGraphicsContext>(objc::send<Id>(ClassRef(), "currentContext"));
}

// Compares the raw pointer and builds no wrapper, which keeps the test cheap enough to run before
// every draw.
bool NSGraphicsContext::HasCurrentContext() { return objc::send<Id>(ClassRef(), "currentContext") != nullptr; }

void NSGraphicsContext::CurrentContext(const Ref<NSGraphicsContext>& context) {
    objc::send(ClassRef(), "setCurrentContext:", nativeOrNil(context.get()));
}

bool NSGraphicsContext::CurrentContextDrawingToScreen() {
    return FromBOOL(objc::send<objc::BOOL>(ClassRef(), "currentContextDrawingToScreen"));
}

}  // namespace Cocoa
