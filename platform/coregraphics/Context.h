#pragma once
#include <cairo.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/corefoundation/Owned.h"
#include "platform/coregraphics/Bitmap.h"
#include "platform/coregraphics/GState.h"
#include "platform/coregraphics/Path.h"
#include "platform/coregraphics/QuartzObject.h"

namespace coregraphics {

// A Quartz context over a cairo image surface. Quartz's device space has its origin at the bottom left, so
// cairo draws through a flip of the surface's height composed with the CTM; the current path is the shared
// path model in device space, replayed into cairo to paint and clip.
class Context : public QuartzObject {
public:
    static constexpr const char* kTypeName = "CGContext";

    // A context on the surface, which it takes over; the bitmap, when there is one, holds the pixels.
    Context(cairo_surface_t* surface, std::unique_ptr<Bitmap> bitmap);
    ~Context() override;

    // The state behind a context reference; nullptr for anything else. The images of AppKit contexts reach
    // a context's surface and height through it.
    static Context* Of(CGContextRef context);
    cairo_surface_t* Surface() const { return surface_; }
    int Height() const { return height_; }
    Bitmap* BitmapStore() const { return bitmap_.get(); }
    // Cairo on the pixels being drawn (a layer's while one is open), for clipping and its extents.
    cairo_t* Cairo() const { return cairo_; }

    GState& State() { return states_.back(); }
    void Save();
    void Restore();

    Path& CurrentPath() { return *stateOf<Path>(path_.get()); }
    CGMutablePathRef PathRef() const { return path_.get(); }
    void ClearPath();

    // A point between user and device space; the point itself when the CTM has no inverse.
    CGPoint ToDevice(CGPoint user) const { return applyTransform(&states_.back().ctm, user); }
    CGPoint ToUser(CGPoint device) const;
    // The box around a rectangle's corners taken to the other space.
    CGRect BoundsToDevice(CGRect user) const;
    CGRect BoundsToUser(CGRect device) const;

    // Cairo set up for user space (the flip composed with the CTM), or for device space (the flip alone).
    // False, cairo untouched, for a CTM without an inverse: cairo would refuse it for good.
    bool UseUserSpace(cairo_t* cairo) const;
    void UseDeviceSpace(cairo_t* cairo) const;
    // The current path put into cairo in user space; false when the CTM cannot be inverted.
    bool AppendPathInUserSpace(cairo_t* cairo) const;
    void ApplyStrokeStyle(cairo_t* cairo) const;
    void ApplyAntialias(cairo_t* cairo) const;

    // Draws what draw puts on the cairo it is given, composited with the state's blend mode, shadow, clip
    // mask and alpha where they apply; the bitmap is synced around it.
    void Draw(const std::function<void(cairo_t*)>& draw);
    // Cairo on the context's pixels directly, for clearing and clipping; the bitmap is synced around it.
    void Direct(const std::function<void(cairo_t*)>& use);

    void BeginLayer();
    void EndLayer();
    void Flush();

private:
    struct Layer {
        cairo_surface_t* surface;
        cairo_t* outer;
    };
    bool Plain() const;
    void Composite(cairo_surface_t* drawn);

    cairo_surface_t* surface_;
    cairo_t* cairo_;
    int width_, height_;
    std::unique_ptr<Bitmap> bitmap_;
    std::vector<GState> states_{GState{}};
    std::vector<Layer> layers_;
    CoreFoundation::Owned<CGMutablePathRef> path_;
};

}  // namespace coregraphics
