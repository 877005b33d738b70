/*
 * Wraps the AppKit calls that controls repeat: finding classes, creating objects, and turning
 * framework strings, colors and rectangles into native values. Class lookups go through cls where
 * absence is an error, so a missing class raises instead of letting alloc go silently to nil.
 * Functions returning objc::Owned hand over the reference that alloc created, while autoreleased
 * results must be retained by a caller that keeps them past the current autorelease pool.
 */
#include "platform/framework/gui/Native.h"

#include <dlfcn.h>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace framework::gui::native {

objc::ClassRef cls(const char* name) {
    objc::ClassRef found = objc::lookUpClass(name);
    if (!found) throw FunctionNotFoundException(String("AppKit has no class ") + name);
    return found;
}

objc::Owned make(const char* className, const char* init) {
    return objc::Owned(objc::send<objc::Id>(objc::send<objc::Id>(cls(className), "alloc"), init));
}

objc::Owned makeView(const char* className, const Rect& frame) {
    return objc::Owned(objc::send<objc::Id>(objc::send<objc::Id>(cls(className), "alloc"), "initWithFrame:", frame));
}

objc::Id autoreleasedString(const String& text) {
    // take() gives up the wrapper's reference, so the later autorelease balances it; a string
    // still owned by the temporary would be released twice.
    return objc::send<objc::Id>(objc::toNSString(text).take(), "autorelease");
}

objc::Id shownString(const String& text) {
    return objc::send<objc::Id>(objc::toShownNSString(text).take(), "autorelease");
}

objc::Id array(const std::vector<objc::Id>& items) {
    return objc::send<objc::Id>(cls("NSArray"), "arrayWithObjects:count:", items.data(),
                                static_cast<objc::NSUInteger>(items.size()));
}

objc::Id color(const Color& c) {
    // Color.Alpha counts transparency while AppKit counts opacity: 0 becomes 255 / 255 = 1.0,
    // opaque, and 255 becomes 0.0.
    return objc::send<objc::Id>(cls("NSColor"), "colorWithCalibratedRed:green:blue:alpha:", c.Red / 255.0,
                                c.Green / 255.0, c.Blue / 255.0, (255 - c.Alpha) / 255.0);
}

objc::Id systemFont(double size, bool bold) {
    if (size <= 0) size = objc::send<double>(cls("NSFont"), "systemFontSize");
    return objc::send<objc::Id>(cls("NSFont"), bold ? "boldSystemFontOfSize:" : "systemFontOfSize:", size);
}

Rect frameOf(objc::Id view) { return objc::send<Rect>(view, "frame"); }

objc::Id constant(const char* symbol) {
    // dlsym answers the address of the exported variable, not the object, so the slot is read once
    // more to get the constant itself.
    auto* slot = static_cast<objc::Id*>(dlsym(RTLD_DEFAULT, symbol));
    if (!slot || !*slot) throw FunctionNotFoundException(String("No constant ") + symbol);
    return *slot;
}

namespace {
objc::BOOL isFlipped(objc::Id, objc::Sel) noexcept { return 1; }
}  // namespace

objc::ClassRef flippedViewClass() {
    // The static runs the lookup and registration once; if either throws, it stays unset and the
    // next call tries again.
    static objc::ClassRef flipped = [] {
        if (objc::ClassRef existing = objc::lookUpClass("CorvaneFlippedView")) return existing;
        objc::ClassBuilder builder(cls("NSView"), "CorvaneFlippedView");
        builder.AddMethod(objc::selector("isFlipped"), objc::function_cast<objc::Imp>(&isFlipped), "C16@0:8");
        return builder.Register();
    }();
    return flipped;
}

}  // namespace framework::gui::native
