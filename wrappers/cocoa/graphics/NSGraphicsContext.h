#pragma once
#include <cstdint>

#include "platform/framework/gui/Graphics.h"
#include "platform/framework/gui/Window.h"
#include "wrappers/cocoa/graphics/NSImage.h"
#include "wrappers/core/NSGeometry.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

class CIContext;
class NSBitmapImageRep;
class NSDictionary;
class NSWindow;

// A native graphics context: where AppKit's drawing goes, made over a framework graphics, a Quartz context,
// a window or a bitmap, with its drawing settings.
class NSGraphicsContext : public NSObject {
public:
    // AppKit's colour rendering intents.
    enum NSColorRenderingIntent : int32_t {
        NSColorRenderingIntentDefault = 0,
        NSColorRenderingIntentAbsoluteColorimetric = 1,
        NSColorRenderingIntentRelativeColorimetric = 2,
        NSColorRenderingIntentPerceptual = 3,
        NSColorRenderingIntentSaturation = 4,
    };
    // AppKit's image interpolation qualities.
    enum NSImageInterpolation : int32_t {
        NSImageInterpolationDefault = 0,
        NSImageInterpolationNone = 1,
        NSImageInterpolationLow = 2,
        NSImageInterpolationHigh = 3,
        NSImageInterpolationMedium = 4,
    };

    using NSObject::NSObject;
    using NSObject::Constructor;
    // A nil graphics leaves a wrapper of nothing.
    explicit NSGraphicsContext(const framework::Ref<framework::gui::Graphics>& g) { NSGraphicsContext::Constructor(g); }
    NSGraphicsContext(const framework::Ref<framework::gui::Graphics>& g, bool flipped) {
        NSGraphicsContext::Constructor(g, flipped);
    }

    virtual void Constructor(const framework::Ref<framework::gui::Graphics>& g);
    virtual void Constructor(const framework::Ref<framework::gui::Graphics>& g, bool flipped);
    virtual void Flush();
    virtual void RestoreState();
    virtual void SaveState();

    static framework::Ref<NSGraphicsContext> CreateWithAttributes(const framework::Ref<NSDictionary>& attributes);
    static framework::Ref<NSGraphicsContext> CreateWithBitmapImageRep(const framework::Ref<NSBitmapImageRep>& rep);
    // Nil for a nil graphics or port, sending nothing.
    static framework::Ref<NSGraphicsContext> CreateWithGraphicsPort(const framework::Ref<framework::gui::Graphics>& g, bool flipped);
    static framework::Ref<NSGraphicsContext> CreateWithGraphicsPort(void* port, bool flipped);
    static framework::Ref<NSGraphicsContext> CreateWithWindow(const framework::Ref<NSWindow>& w);
    static framework::Ref<NSGraphicsContext> CreateWithWindow(const framework::Ref<framework::gui::Window>& w);

    // Makes the context of that graphics state current.
    static void GraphicsState(int32_t gState);
    // The current context's state.
    static void RestoreCurrentState();
    static void SaveCurrentState();

    bool Antialias() const;
    void Antialias(bool antialias);
    framework::Ref<NSDictionary> Attribs() const;
    NSColorRenderingIntent ColorRenderingIntent() const;
    void ColorRenderingIntent(NSColorRenderingIntent intent);
    NSImage::NSComposite CompositingOperation() const;
    void CompositingOperation(NSImage::NSComposite operation);
    // The Core Image context of this context: a new wrapper of the same native context on each read.
    framework::Ref<CIContext> CoreIMageContext() const;
    bool DrawingToScreen() const;
    bool Flipped() const;
    // The Quartz context, owned by the native context; nil for window contexts.
    void* GraphicsPort() const;
    NSImageInterpolation ImageInterpolation() const;
    void ImageInterpolation(NSImageInterpolation interpolation);
    NSPoint PatternPhase() const;
    void PatternPhase(NSPoint phase);

    // The thread's current context: a new wrapper on each read, nil when there is none.
    static framework::Ref<NSGraphicsContext> CurrentContext();
    // Makes the context current; nil (or a wrapper of nothing) leaves the thread without one.
    static void CurrentContext(const framework::Ref<NSGraphicsContext>& context);
    static bool CurrentContextDrawingToScreen();
    // Whether the thread has a context to draw in: drawing sent without one crashes the platform, so
    // every drawing member asks first and sends nothing when there is none.
    static bool HasCurrentContext();

    framework::String ClassName() const override { return "Cocoa.NSGraphicsContext"; }

private:
    static objc::ClassRef ClassRef();
};

}  // namespace Cocoa
