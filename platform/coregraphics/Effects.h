#pragma once
#include <cairo.h>

#include "platform/coregraphics/GState.h"

namespace coregraphics {

// Cairo's operator for a blend mode; OVER for plus-darker, which cairo lacks (see plusDarker).
cairo_operator_t operatorOf(CGBlendMode mode);

// A new device-sized surface holding the shadow of what drawn holds: its alpha blurred, in the shadow's
// colour, moved by the offset (y up in device space).
cairo_surface_t* shadowOf(cairo_surface_t* drawn, const Shadow& shadow);

// A new copy of target with source laid over it by plus-darker: each premultiplied component becomes
// max(0, Ra − ((Da − D) + (Sa − S))) with the alpha Ra of source-over.
cairo_surface_t* plusDarker(cairo_surface_t* target, cairo_surface_t* source);

}  // namespace coregraphics
