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

    Path& CurrentPath() { return *pathState_; }
    CGMutablePathRef PathRef() const { return path_.get(); }
    void ClearPath();

    // The CTM: user space to Quartz's device space (y up).
    CGAffineTransform CTM() const;
    // Applies t before the current transformation, as cairo and Quartz both do.
    void ConcatCTM(const CGAffineTransform& t);
    // The path lives in cairo's pixel space (y down); a point between it and user space, the point itself
    // when the CTM has no inverse.
    CGPoint ToPixels(CGPoint user) const { return applyTransform(&states_.back().toPixels, user); }
    CGPoint ToUser(CGPoint pixels) const;

    // Cairo set to user space. False, cairo untouched, for a CTM without an inverse: cairo would refuse it
    // for good.
    bool UseUserSpace(cairo_t* cairo) const;
    // The path put into cairo, then cairo set to user space so that a stroke takes its width and dashes there.
    bool AppendPathForStroke(cairo_t* cairo) const;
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
    Path* pathState_;  // path_'s, found once: every path call reaches it
};

// The box around the rectangle's corners put through t.
CGRect boundsThrough(CGRect rect, const CGAffineTransform& t);
// The inverse of t; false when it has none.
bool invert(const CGAffineTransform& t, CGAffineTransform& inverse);

}  // namespace coregraphics
