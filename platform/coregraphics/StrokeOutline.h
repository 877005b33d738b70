#pragma once
#include <cairo.h>

#include "platform/coregraphics/GState.h"
#include "platform/coregraphics/Path.h"

namespace coregraphics {

// The area a stroke covers, as closed polygons that fill it under the winding rule: a quadrilateral per
// segment of the flattened (and dashed) path, the joins and the caps. Made from cairo's flattening of the path as cairo
// holds it (user space); every point is put through the state's user-to-pixels transform into the path.
void outlineStroke(cairo_t* cairo, const GState& state, Path& into);

}  // namespace coregraphics
