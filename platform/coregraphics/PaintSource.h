#pragma once
#include <cairo.h>

#include "platform/coregraphics/Context.h"

namespace coregraphics {

// Sets cairo's source to the paint at the state's alpha: its colour, or its pattern's cells tiled in the
// context's space. False, cairo untouched, when there is nothing to paint with.
bool setPaintSource(Context& context, cairo_t* cairo, const Paint& paint);

}  // namespace coregraphics
