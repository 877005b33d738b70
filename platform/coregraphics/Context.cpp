/*
 * Keeps the graphics state of a Quartz context and carries its drawings to a cairo image surface.
 * Simple drawings go straight to the current cairo; those with a shadow, a clip mask or the
 * plus-darker blend are drawn on a clear scratch surface first and then composited. Layers swap
 * the current cairo for one on a surface of their own and are drawn back as a single picture when
 * they end. The state stack and cairo's own save stack must move together, and the top state's
 * matrix maps user space directly to pixels.
 */
#include "platform/coregraphics/Context.h"

#include <algorithm>

#include "platform/coregraphics/Effects.h"

namespace coregraphics {

namespace {

// Cairo's multiplication, so the matrix comes out as cairo's own would: t1 first, then t2.
CGAffineTransform concat(const CGAffineTransform& t1, const CGAffineTransform& t2) {
    cairo_matrix_t a, b, product;
    cairo_matrix_init(&a, t1.a, t1.b, t1.c, t1.d, t1.tx, t1.ty);
    cairo_matrix_init(&b, t2.a, t2.b, t2.c, t2.d, t2.tx, t2.ty);
    cairo_matrix_multiply(&product, &a, &b);
    // Cairo's xx, yx, xy, yy are a, b, c, d in that order; exchanging yx and xy would turn
    // rotations the other way.
    return {product.xx, product.yx, product.xy, product.yy, product.x0, product.y0};
}

cairo_matrix_t cairoMatrix(const CGAffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfaceHolder = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

}  // namespace

Context::Context(cairo_surface_t* surface, std::unique_ptr<Bitmap> bitmap)
    : surface_(surface),
      cairo_(cairo_create(surface)),
      width_(cairo_image_surface_get_width(surface)),
      height_(cairo_image_surface_get_height(surface)),
      bitmap_(std::move(bitmap)),
      path_(CGPathCreateMutable()),
      pathState_(stateOf<Path>(path_.get())) {
    // The flip that every later transformation is composed with: at height 100, the user point
    // (10, 20) lands on pixel (10, 80).
    states_.back().toPixels = {1, 0, 0, -1, 0, CGFloat(height_)};
}

Context::~Context() {
    // Destroys the current cairo, then each layer's outer one. With two layers open that is the
    // inner layer's, the base's and the outer layer's, each once; the surfaces may go in between
    // because each cairo holds a reference to its own.
    for (Layer& layer : layers_) {
        cairo_destroy(cairo_);
        cairo_surface_destroy(layer.surface);
        cairo_ = layer.outer;
    }
    cairo_destroy(cairo_);
    cairo_surface_destroy(surface_);
}

Context* Context::Of(CGContextRef context) { return stateOf<Context>(context); }

void Context::Save() {
    // The copy and cairo_save are a pair: cairo's stack carries the clip, states_ the rest.
    states_.push_back(states_.back());
    cairo_save(cairo_);
}

// A restore without a save leaves the state as it is.
void Context::Restore() {
    // The first state must stay, as the other methods read states_.back() unchecked, and an
    // unmatched cairo_restore would put cairo into a lasting error state.
    if (states_.size() < 2) return;
    states_.pop_back();
    cairo_restore(cairo_);
}

CGPoint Context::ToUser(CGPoint pixels) const {
    CGAffineTransform inverse;
    return invert(states_.back().toPixels, inverse) ? applyTransform(&inverse, pixels) : pixels;
}

CGAffineTransform Context::CTM() const {
    // The flip is its own inverse, so applying it again removes it from toPixels; a new context's
    // CTM comes out as the identity.
    return concat(states_.back().toPixels, {1, 0, 0, -1, 0, CGFloat(height_)});
}

// Putting t first keeps the flip last. At height 100, a translation by (0, 10) takes user y 20 to
// 30 and then to pixel row 70.
void Context::ConcatCTM(const CGAffineTransform& t) { State().toPixels = concat(t, State().toPixels); }

void Context::ClearPath() { pathState_->Clear(); }

bool Context::UseUserSpace(cairo_t* cairo) const {
    CGAffineTransform inverse;
    if (!invert(states_.back().toPixels, inverse)) return false;
    cairo_matrix_t m = cairoMatrix(states_.back().toPixels);
    cairo_set_matrix(cairo, &m);
    return true;
}

bool Context::AppendPathForStroke(cairo_t* cairo) const {
    // The path's points are already pixels, so they go in under the identity. Cairo fixes points
    // as they are added, so the later change of matrix affects the pen and not the path.
    cairo_identity_matrix(cairo);
    pathState_->AppendTo(cairo, nullptr);
    return UseUserSpace(cairo);
}

void Context::ApplyStrokeStyle(cairo_t* cairo) const {
    const GState& state = states_.back();
    static constexpr cairo_line_cap_t kCaps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
    static constexpr cairo_line_join_t kJoins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL};
    cairo_set_line_width(cairo, state.lineWidth);
    // An out-of-range cap or join falls back to the first entry, butt or miter, instead of
    // indexing past the table.
    cairo_set_line_cap(cairo, kCaps[state.cap <= kCGLineCapSquare ? state.cap : 0]);
    cairo_set_line_join(cairo, kJoins[state.join <= kCGLineJoinBevel ? state.join : 0]);
    cairo_set_miter_limit(cairo, state.miterLimit);
    cairo_set_dash(cairo, state.dash.data(), static_cast<int>(state.dash.size()), state.dashPhase);
}

void Context::ApplyAntialias(cairo_t* cairo) const {
    const GState& state = states_.back();
    bool smooth = state.shouldAntialias && state.allowsAntialiasing;
    cairo_set_antialias(cairo, smooth ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

// Tells whether cairo can draw directly with an operator; plus-darker has no cairo operator and
// needs Composite.
bool Context::Plain() const {
    const GState& state = states_.back();
    return !state.shadow.on && !state.clipMask && state.blend != kCGBlendModePlusDarker;
}

void Context::Draw(const std::function<void(cairo_t*)>& draw) {
    // While a layer is open, drawing goes to the layer's surface and leaves surface_ alone, so
    // there is nothing to sync.
    if (bitmap_ && layers_.empty()) bitmap_->SyncIn(surface_);
    if (Plain()) {
        // Each drawing sets the matrix, source and rules it uses, so cairo's state needs no save around it.
        cairo_set_operator(cairo_, operatorOf(states_.back().blend));
        ApplyAntialias(cairo_);
        draw(cairo_);
    } else {
        // Shadows and masks need the drawing whole and unclipped before it meets the pixels.
        SurfaceHolder drawn(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_));
        cairo_t* scratch = cairo_create(drawn.get());
        ApplyAntialias(scratch);
        draw(scratch);
        cairo_destroy(scratch);
        if (states_.back().shadow.on) {
            // The shadow is composited first so that the drawing lies over it.
            SurfaceHolder shadow(shadowOf(drawn.get(), states_.back().shadow));
            Composite(shadow.get());
        }
        Composite(drawn.get());
    }
    if (bitmap_ && layers_.empty()) bitmap_->SyncOut(surface_);
}

// The drawing is already in pixels, hence the identity matrix. The state's alpha is not applied
// here: what draws must have used it already. The clip of cairo_ takes effect at this point.
void Context::Composite(cairo_surface_t* drawn) {
    const GState& state = states_.back();
    SurfaceHolder blended;
    cairo_save(cairo_);
    cairo_identity_matrix(cairo_);
    if (state.blend == kCGBlendModePlusDarker) {
        blended.reset(plusDarker(cairo_get_target(cairo_), drawn));
        cairo_set_source_surface(cairo_, blended.get(), 0, 0);
        // plusDarker has already mixed in the target's pixels, so its result replaces them rather
        // than being blended again.
        cairo_set_operator(cairo_, CAIRO_OPERATOR_SOURCE);
    } else {
        cairo_set_source_surface(cairo_, drawn, 0, 0);
        cairo_set_operator(cairo_, operatorOf(state.blend));
    }
    if (state.clipMask)
        cairo_mask_surface(cairo_, state.clipMask.get(), 0, 0);
    else
        cairo_paint(cairo_);
    cairo_restore(cairo_);
}

// Sets no matrix, operator or antialiasing: use finds cairo_ as earlier drawing left it and must
// set what it depends on.
void Context::Direct(const std::function<void(cairo_t*)>& use) {
    if (bitmap_ && layers_.empty()) bitmap_->SyncIn(surface_);
    use(cairo_);
    if (bitmap_ && layers_.empty()) bitmap_->SyncOut(surface_);
}

// A layer draws with full alpha, no shadow and the normal blend; those of the state at its beginning apply
// when it ends, to the layer as a whole.
void Context::BeginLayer() {
    // Must come before cairo_ is swapped, so that the cairo_save lands on the outer cairo, where
    // EndLayer restores it.
    Save();
    layers_.push_back({cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_), cairo_});
    cairo_ = cairo_create(layers_.back().surface);
    GState& inside = State();
    inside.alpha = 1;
    inside.shadow = Shadow{};
    inside.blend = kCGBlendModeNormal;
    // Kept inside, the mask would apply twice: a coverage of 0.5 would leave 0.25.
    inside.clipMask.reset();
}

void Context::EndLayer() {
    if (layers_.empty()) return;
    Layer layer = layers_.back();
    // The layer must be off the stack before Draw below, which syncs the bitmap only when no layer
    // is open. The outer cairo must likewise be back before Restore, whose cairo_restore matches
    // the save made on it.
    layers_.pop_back();
    cairo_destroy(cairo_);
    cairo_ = layer.outer;
    Restore();
    SurfaceHolder content(layer.surface);
    CGFloat alpha = State().alpha;
    Draw([&](cairo_t* cairo) {
        cairo_identity_matrix(cairo);
        cairo_set_source_surface(cairo, content.get(), 0, 0);
        cairo_paint_with_alpha(cairo, alpha);
    });
}

void Context::Flush() {
    cairo_surface_flush(surface_);
    if (bitmap_) bitmap_->SyncOut(surface_);
}

CGRect boundsThrough(CGRect rect, const CGAffineTransform& t) {
    const CGFloat x = rect.origin.x, y = rect.origin.y, right = x + rect.size.width, top = y + rect.size.height;
    CGPoint first = applyTransform(&t, {x, y});
    CGFloat minX = first.x, minY = first.y, maxX = first.x, maxY = first.y;
    // All four corners count, since a rotation changes which are outermost. A 10 by 20 rectangle
    // at the origin, turned by (x, y) to (-y, x), gives origin (-20, 0) and size 20 by 10.
    for (CGPoint corner : {CGPoint{right, y}, CGPoint{x, top}, CGPoint{right, top}}) {
        CGPoint p = applyTransform(&t, corner);
        minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

bool invert(const CGAffineTransform& t, CGAffineTransform& inverse) {
    cairo_matrix_t m = cairoMatrix(t);
    // On failure inverse is left unwritten, so callers must check the result before reading it.
    if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) return false;
    inverse = {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
    return true;
}

}  // namespace coregraphics
