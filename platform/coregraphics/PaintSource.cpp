#include "platform/coregraphics/PaintSource.h"

namespace coregraphics {

bool setPaintSource(Context& context, cairo_t* cairo, const Paint& paint) {
    if (paint.pattern) return false;
    CGFloat alpha = context.State().alpha;
    cairo_set_source_rgba(cairo, paint.color.red, paint.color.green, paint.color.blue, paint.color.alpha * alpha);
    return true;
}

}  // namespace coregraphics
