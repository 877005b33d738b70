#include "platform/coregraphics/PaintSource.h"

#include "platform/coregraphics/Pattern.h"

namespace coregraphics {

namespace {

// A coloured pattern's components are its alpha; an uncoloured one's are red, green, blue and alpha.
RGBA patternColor(const Pattern& pattern, const std::vector<CGFloat>& components) {
    if (pattern.Colored()) return {0, 0, 0, components.empty() ? 1 : components[0]};
    if (components.size() < 4) return {0, 0, 0, 1};
    return {components[0], components[1], components[2], components[3]};
}

// The pattern's cells as cairo's source, placed in the context's pixels whatever cairo's matrix is now.
bool setPatternSource(Context& context, cairo_t* cairo, const Pattern& pattern, const std::vector<CGFloat>& components) {
    RGBA color = patternColor(pattern, components);
    cairo_pattern_t* source = pattern.Source(context.Height(), context.State().patternPhase, color);
    if (!source) return false;
    cairo_matrix_t kept;
    cairo_get_matrix(cairo, &kept);
    cairo_identity_matrix(cairo);
    // An uncoloured cell already holds the colour's alpha.
    CGFloat alpha = (pattern.Colored() ? color.alpha : 1) * context.State().alpha;
    if (alpha < 1) {
        cairo_push_group(cairo);
        cairo_set_source(cairo, source);
        cairo_paint_with_alpha(cairo, alpha);
        cairo_pattern_destroy(source);
        source = cairo_pop_group(cairo);
    }
    cairo_set_source(cairo, source);
    cairo_set_matrix(cairo, &kept);
    cairo_pattern_destroy(source);
    return true;
}

}  // namespace

bool setPaintSource(Context& context, cairo_t* cairo, const Paint& paint) {
    if (const auto* pattern = stateOf<Pattern>(paint.pattern.get()))
        return setPatternSource(context, cairo, *pattern, paint.patternComponents);
    if (paint.pattern) return false;
    CGFloat alpha = context.State().alpha;
    cairo_set_source_rgba(cairo, paint.color.red, paint.color.green, paint.color.blue, paint.color.alpha * alpha);
    return true;
}

}  // namespace coregraphics
