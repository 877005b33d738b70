/*
 * Turns a native view's paint, mouse, key and focus messages into calls of the Canvas event
 * methods. One view class, registered on first use, serves every canvas: the constructor makes a
 * view of it and files the canvas under the view's pointer, and the static methods look the canvas
 * up there for each message. Mouse handling also keeps state between messages, since tracking_
 * links a press to its drags and release.
 */
#include "platform/framework/gui/Canvas.h"

#include <unordered_map>

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/gui/Callback.h"
#include "platform/framework/gui/Native.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace framework::gui {

// The native side of every canvas: the view's methods find their canvas in the map, as long as it lives.
struct CanvasView {
    static std::unordered_map<objc::Id, Canvas*>& canvases() {
        static std::unordered_map<objc::Id, Canvas*> map;
        return map;
    }

    // Null for a view that is not in the map: the native view exists shortly before the
    // constructor files it and may outlast the canvas, so callers must check.
    static Canvas* of(objc::Id view) {
        auto found = canvases().find(view);
        return found == canvases().end() ? nullptr : found->second;
    }

    // Events carry window coordinates; converting from a nil view means from the window, which
    // gives a point in the view's own coordinates.
    static Point local(objc::Id view, objc::Id event) {
        Point inWindow = objc::send<Point>(event, "locationInWindow");
        return objc::send<Point>(view, "convertPoint:fromView:", inWindow, objc::Id{nullptr});
    }

    // A view's origin is at the lower left by default. Flipping it puts the origin at the top left
    // with y growing downwards, so mouse points count from the top.
    static objc::BOOL isFlipped(objc::Id, objc::Sel) noexcept { return 1; }

    static void drawRect(objc::Id self, objc::Sel, Rect area) noexcept {
        Guarded("a canvas's paint", [&] {
            if (Canvas* canvas = of(self)) {
                objc::Id context = objc::send<objc::Id>(native::cls("NSGraphicsContext"), "currentContext");
                // Graphics gets the size of the whole canvas, while the part to repaint goes along
                // as a list of one rectangle.
                canvas->Event_Paint(New<Graphics>(context, canvas->Width(), canvas->Height()), {area});
            }
        });
    }

    static void mouseDown(objc::Id self, objc::Sel, objc::Id event) noexcept {
        Guarded("a canvas's mouse down", [&] {
            if (Canvas* canvas = of(self)) {
                Point at = local(self, event);
                // Cleared first, so that if Event_MouseDown throws, no press counts as tracked and
                // no drag or release follows.
                canvas->tracking_ = false;
                // Only a handler that answers true gets the drags and the release. The casts cut
                // towards zero: 12.8 becomes 12, and -0.5 becomes 0.
                canvas->tracking_ = canvas->Event_MouseDown(int(at.x), int(at.y));
            }
        });
    }

    static void mouseDragged(objc::Id self, objc::Sel, objc::Id event) noexcept {
        Guarded("a canvas's mouse drag", [&] {
            Canvas* canvas = of(self);
            if (!canvas || !canvas->tracking_) return;
            Point at = local(self, event);
            canvas->Event_MouseDrag(int(at.x), int(at.y));
        });
    }

    static void mouseUp(objc::Id self, objc::Sel, objc::Id event) noexcept {
        Guarded("a canvas's mouse up", [&] {
            Canvas* canvas = of(self);
            if (!canvas || !canvas->tracking_) return;
            // Cleared before the handler runs, so the press is over even if Event_MouseUp throws.
            canvas->tracking_ = false;
            Point at = local(self, event);
            canvas->Event_MouseUp(int(at.x), int(at.y));
        });
    }

    static void keyDown(objc::Id self, objc::Sel, objc::Id event) noexcept {
        Guarded("a canvas's key down", [&] {
            Canvas* canvas = of(self);
            if (canvas && canvas->Event_KeyDown(objc::toString(objc::send<objc::Id>(event, "characters")))) return;
            // A key that the canvas does not take goes up the responder chain, so an enclosing
            // view or the window can still act on it. The same happens when the canvas is gone.
            objc::send(objc::send<objc::Id>(self, "nextResponder"), "keyDown:", event);
        });
    }

    // Unlike a key press, a release goes no further than the canvas.
    static void keyUp(objc::Id self, objc::Sel, objc::Id event) noexcept {
        Guarded("a canvas's key up", [&] {
            if (Canvas* canvas = of(self)) canvas->Event_KeyUp(objc::toString(objc::send<objc::Id>(event, "characters")));
        });
    }

    static objc::BOOL acceptsFirstResponder(objc::Id self, objc::Sel) noexcept {
        Canvas* canvas = of(self);
        // Read at each request, so a change of AcceptFocus counts from the next time the toolkit
        // asks.
        return canvas && canvas->AcceptFocus ? 1 : 0;
    }

    static objc::BOOL becomeFirstResponder(objc::Id self, objc::Sel) noexcept {
        Guarded("a canvas's focus", [&] {
            if (Canvas* canvas = of(self)) canvas->Event_GotFocus();
        });
        // The focus change is accepted even when the handler threw, since Guarded has already
        // dealt with the exception.
        return 1;
    }

    static objc::BOOL resignFirstResponder(objc::Id self, objc::Sel) noexcept {
        Guarded("a canvas's focus", [&] {
            if (Canvas* canvas = of(self)) canvas->Event_LostFocus();
        });
        // A canvas cannot hold on to the focus: Event_LostFocus is told of the change but has no
        // say in it.
        return 1;
    }

    static objc::ClassRef viewClass() {
        static objc::ClassRef registered = [] {
            if (objc::ClassRef existing = objc::lookUpClass("CorvaneCanvasView")) return existing;
            objc::ClassBuilder builder(native::cls("NSView"), "CorvaneCanvasView");
            // The functions differ in signature, so each is cast to the runtime's general method
            // type. The type string has to describe the real one; drawRect:, for instance, takes a
            // rectangle by value.
            auto add = [&](const char* selector, auto implementation, const char* types) {
                builder.AddMethod(objc::selector(selector), objc::function_cast<objc::Imp>(implementation), types);
            };
            add("isFlipped", &isFlipped, "C16@0:8");
            add("drawRect:", &drawRect, "v48@0:8{_NSRect={_NSPoint=dd}{_NSSize=dd}}16");
            for (auto [selector, implementation] : {std::pair{"mouseDown:", &mouseDown}, {"mouseDragged:", &mouseDragged},
                                                    {"mouseUp:", &mouseUp}, {"keyDown:", &keyDown}, {"keyUp:", &keyUp}})
                add(selector, implementation, "v24@0:8@16");
            for (auto [selector, implementation] :
                 {std::pair{"acceptsFirstResponder", &acceptsFirstResponder},
                  {"becomeFirstResponder", &becomeFirstResponder}, {"resignFirstResponder", &resignFirstResponder}})
                add(selector, implementation, "C16@0:8");
            return builder.Register();
        }();
        return registered;
    }
};

// Asking for the class name through viewClass registers the class before the first view of it is
// made.
Canvas::Canvas() : RectControl(native::makeView(objc::className(CanvasView::viewClass()), Rect{})) {
    CanvasView::canvases()[Handle()] = this;
}

// The entry goes before the base class is torn down, so a later message cannot reach a
// half-destroyed canvas.
Canvas::~Canvas() { CanvasView::canvases().erase(Handle()); }

}  // namespace framework::gui
