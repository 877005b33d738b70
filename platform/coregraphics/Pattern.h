#pragma once
#include <cairo.h>

#include "platform/coregraphics/GState.h"
#include "platform/coregraphics/QuartzObject.h"

namespace coregraphics {

// The caller's cell and how it repeats; the info goes back to the caller's release callback when the
// pattern goes.
class Pattern : public QuartzObject {
public:
    static constexpr const char* kTypeName = "CGPattern";

    struct Tiling {
        CGRect bounds;
        CGAffineTransform matrix;
        CGFloat xStep, yStep;
        bool colored;
    };
    Pattern(void* info, Tiling tiling, const CGPatternCallbacks& callbacks)
        : info_(info), tiling_(tiling), callbacks_(callbacks) {}
    ~Pattern() override;

    bool Colored() const { return tiling_.colored; }
    // Cairo's repeating source for a context whose device space is height pixels high: the cell drawn anew,
    // an uncoloured one in the colour, placed by the matrix and the phase. Nullptr for steps that do not repeat.
    cairo_pattern_t* Source(int height, CGSize phase, const RGBA& color) const;

private:
    cairo_surface_t* Cell(int width, int height, const RGBA& color) const;

    void* info_;
    Tiling tiling_;
    CGPatternCallbacks callbacks_;
};

}  // namespace coregraphics
