/*
 * Turns a stroke into polygons to be filled. outlineStroke takes cairo's current path as straight
 * segments, cuts it into dashes if the state has any, and hands each sub-path to an Outline, which
 * adds a polygon for each segment, join and cap. All widths and angles are worked out in user
 * space and only finished corners go through toPixels, so a transform that scales unevenly
 * distorts the pen as it does the path.
 */
#include "platform/coregraphics/StrokeOutline.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace coregraphics {

namespace {

struct Vec {
    CGFloat x, y;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, CGFloat k) { return {a.x * k, a.y * k}; }
CGFloat cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
CGFloat length(Vec a) { return std::hypot(a.x, a.y); }
// The vector must not have zero length; Outline::Add drops repeated neighbours before it asks for
// directions.
Vec unit(Vec a) { return a * (1 / length(a)); }
Vec leftNormal(Vec d) { return {-d.y, d.x}; }

struct SubPath {
    std::vector<Vec> points;
    bool closed = false;
};

// Steps by header.length, which counts the header and its points. A point within 1e-9 of the one
// before is left out, since a segment between them would have no direction.
std::vector<SubPath> flattened(cairo_t* cairo) {
    std::vector<SubPath> paths;
    cairo_path_t* flat = cairo_copy_path_flat(cairo);
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
        const cairo_path_data_t* p = &flat->data[i];
        if (p->header.type == CAIRO_PATH_MOVE_TO) paths.push_back({});
        if (paths.empty()) continue;
        if (p->header.type == CAIRO_PATH_CLOSE_PATH) {
            paths.back().closed = true;
            continue;
        }
        Vec point{p[1].point.x, p[1].point.y};
        auto& points = paths.back().points;
        if (points.empty() || length(point - points.back()) > 1e-9) points.push_back(point);
    }
    cairo_path_destroy(flat);
    return paths;
}

// The "on" stretches of the dash pattern along each sub-path, as open sub-paths; a closed path dashes on
// through its closing segment.
std::vector<SubPath> dashed(const std::vector<SubPath>& paths, const std::vector<CGFloat>& dash, CGFloat phase) {
    CGFloat period = 0;
    for (CGFloat length : dash) period += length;
    std::vector<SubPath> pieces;
    for (const SubPath& path : paths) {
        std::vector<Vec> points = path.points;
        if (path.closed && points.size() > 1) points.push_back(points.front());
        CGFloat offset = std::fmod(phase, period);
        // fmod keeps the sign of the phase: -1 over a period of 6 gives -1, which becomes 5.
        if (offset < 0) offset += period;
        std::size_t index = 0;
        while (offset >= dash[index]) offset -= dash[index], index = (index + 1) % dash.size();
        // With dashes {4, 2} and phase 5 the walk starts 1 into the gap, so 1 of it is left.
        CGFloat left = dash[index] - offset;
        bool on = index % 2 == 0;
        SubPath piece;
        if (on) piece.points.push_back(points.front());
        for (std::size_t k = 1; k < points.size(); ++k) {
            Vec a = points[k - 1], b = points[k];
            CGFloat span = length(b - a), done = 0;
            // Strictly greater, so a dash that ends exactly on a corner is finished at the start
            // of the next segment, or after the loop when there is none. The corner may then stand
            // twice in the piece; Add removes the repeat.
            while (span - done > left) {
                done += left;
                Vec at = a + (b - a) * (done / span);
                if (on) {
                    piece.points.push_back(at);
                    pieces.push_back(piece);
                }
                // Set at every switch, so that a dash about to begin has its first point.
                piece.points = {at};
                on = !on;
                index = (index + 1) % dash.size();
                left = dash[index];
            }
            left -= span - done;
            if (on) piece.points.push_back(b);
        }
        if (on && piece.points.size() > 1) pieces.push_back(piece);
    }
    return pieces;
}

// Adds the pieces of one stroke to the path as separate polygons that may overlap. It keeps
// references to the state and the path, so both must outlive it.
class Outline {
public:
    Outline(const GState& state, Path& into) : state_(state), into_(into), half_(state.lineWidth / 2) {}

    void Add(const SubPath& path) {
        std::vector<Vec> p;
        for (Vec point : path.points)
            if (p.empty() || length(point - p.back()) > 1e-9) p.push_back(point);
        if (path.closed && p.size() > 1 && length(p.back() - p.front()) <= 1e-9) p.pop_back();
        if (p.empty()) return;
        if (p.size() == 1) {
            if (!path.closed) Cap(p[0], {1, 0}), Cap(p[0], {-1, 0});
            return;
        }
        // An open path of four points gets three segments, two joins and two caps; a closed one
        // gets four segments, four joins and no caps.
        std::size_t segments = path.closed ? p.size() : p.size() - 1;
        for (std::size_t i = 0; i < segments; ++i) Segment(p[i], p[(i + 1) % p.size()]);
        for (std::size_t i = path.closed ? 0 : 1; i < (path.closed ? p.size() : p.size() - 1); ++i)
            Join(p[(i + p.size() - 1) % p.size()], p[i], p[(i + 1) % p.size()]);
        if (!path.closed) {
            Cap(p.front(), unit(p.front() - p[1]));
            Cap(p.back(), unit(p.back() - p[p.size() - 2]));
        }
    }

private:
    void Segment(Vec a, Vec b) {
        Vec n = leftNormal(unit(b - a)) * half_;
        Polygon({a + n, b + n, b - n, a - n});
    }

    void Join(Vec before, Vec at, Vec after) {
        Vec d1 = unit(at - before), d2 = unit(after - at);
        CGFloat turn = cross(d1, d2);
        // Going straight on leaves no gap to fill. A turn straight back also has a cross product
        // near 0, but its dot product is negative, so it goes on to the join.
        if (std::abs(turn) < 1e-12 && d1.x * d2.x + d1.y * d2.y > 0) return;
        if (state_.join == kCGLineJoinRound) return Circle(at);
        // The gap opens on the outside of the bend, which is the right side of a left turn, so the
        // left normals are flipped there.
        Vec o1 = leftNormal(d1) * (turn > 0 ? -1 : 1), o2 = leftNormal(d2) * (turn > 0 ? -1 : 1);
        Vec m = o1 + o2;
        CGFloat ml = length(m);
        // 2 / ml is the miter length over the line width. At a right angle ml is about 1.414 and
        // so is the ratio; with half_ 1 and normals (1, 0) and (0, 1) the tip lies at (1, 1) from
        // the corner. A turn straight back makes ml about 0, and the test on it prevents the
        // division. Past the limit the join becomes a bevel.
        if (state_.join == kCGLineJoinMiter && ml > 1e-12 && 2 / ml <= state_.miterLimit)
            return Polygon({at, at + o1 * half_, at + m * (2 * half_ / (ml * ml)), at + o2 * half_});
        Polygon({at, at + o1 * half_, at + o2 * half_});
    }

    // outward points away from the path at its end.
    void Cap(Vec end, Vec outward) {
        if (state_.cap == kCGLineCapRound) return Circle(end);
        // A butt cap adds nothing, because the segment's quadrilateral already ends flat at the
        // point.
        if (state_.cap != kCGLineCapSquare) return;
        Vec n = leftNormal(outward) * half_, out = outward * half_;
        Polygon({end + n, end + n + out, end - n + out, end - n});
    }

    void Circle(Vec centre) {
        // The corners lie on the circle, so the edges fall short of it by at most about 0.5% of
        // the radius.
        constexpr int kSteps = 32;
        std::vector<Vec> points;
        for (int i = 0; i < kSteps; ++i) {
            CGFloat angle = 2 * M_PI * i / kSteps;
            points.push_back({centre.x + half_ * std::cos(angle), centre.y + half_ * std::sin(angle)});
        }
        Polygon(points);
    }

    // Every polygon turns the same way, so overlaps add up and the winding rule fills their union.
    void Polygon(std::vector<Vec> points) {
        CGFloat area = 0;
        for (std::size_t i = 0; i < points.size(); ++i) area += cross(points[i], points[(i + 1) % points.size()]);
        if (area == 0) return;
        // The direction is settled before the transform. A mirroring toPixels reverses all the
        // polygons alike, so they still agree with each other.
        if (area < 0) std::reverse(points.begin(), points.end());
        into_.MoveTo(applyTransform(&state_.toPixels, {points[0].x, points[0].y}));
        for (std::size_t i = 1; i < points.size(); ++i) into_.LineTo(applyTransform(&state_.toPixels, {points[i].x, points[i].y}));
        into_.Close();
    }

    const GState& state_;
    Path& into_;
    CGFloat half_;
};

}  // namespace

void outlineStroke(cairo_t* cairo, const GState& state, Path& into) {
    if (state.lineWidth <= 0) return;
    Outline outline(state, into);
    std::vector<SubPath> paths = flattened(cairo);
    // dashed reads the first entry and takes remainders by the pattern's length and count, so it
    // must not be given an empty pattern.
    if (!state.dash.empty()) paths = dashed(paths, state.dash, state.dashPhase);
    for (const SubPath& path : paths) outline.Add(path);
}

}  // namespace coregraphics
