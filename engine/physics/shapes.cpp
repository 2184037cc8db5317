// Collider shapes: each collider emits its outline in local space; the sink maps it to
// the body and splits it into what Box2D accepts (convex polygons of at most 8
// vertices, circles, two-sided edges).
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/detail/box2d_bridge.h"

namespace engine::physics_detail {

// Splits q so that q = rest * zTurn(result). With x and y near zero the rotation is purely about z
// and the half-angle can be read directly: a quarter turn has z = w = 0.7071, so 2 * atan2 gives
// pi / 2. The result may lie outside -pi to pi when w is negative.
float splitZTurn(const Quaternion& q, Quaternion& rest, bool& hasRest) {
    if (std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f) {
        hasRest = false;
        rest = Quaternion(1, 0, 0, 0);
        return 2.0f * std::atan2(q.z, q.w);
    }
    float a = eulerFromQuaternion(q).z * kDeg2Rad;
    // Undoing the z turn on the right leaves the tilt as the left factor.
    rest = glm::normalize(q * glm::inverse(zTurn(a)));
    hasRest = true;
    return a;
}

// Builds the map from the collider's local plane to the body's frame. The columns x and y are the
// images of the unit axes, so they carry scale, mirroring and shear; only t also subtracts the
// body position. The lambda applies the inverse body rotation: with the body at (5, 0) turned 90
// degrees (c = 0, s = 1), a transform at (5, 2) gives t = (2, 0).
Affine2 relativeAffine(const Transform& t, const b2Transform& body) {
    const Matrix4& w = t.localToWorldMatrix();
    const b2Rot& q = body.q;
    auto inv = [&](float x, float y) { return Vector2(q.c * x + q.s * y, -q.s * x + q.c * y); };
    Affine2 a;
    a.x = inv(w[0][0], w[0][1]);
    a.y = inv(w[1][0], w[1][1]);
    a.t = inv(w[3][0] - body.p.x, w[3][1] - body.p.y);
    return a;
}

namespace {

// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a.
float cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum, positive for counter-clockwise outlines; the modulo closes the last edge.
float signedArea(const std::vector<b2Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) {
        const b2Vec2& u = p[i];
        const b2Vec2& v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Expects a, b, c counter-clockwise. Points on the border count as inside, so a vertex touching a
// candidate ear blocks it.
bool insideTriangle(const b2Vec2& p, const b2Vec2& a, const b2Vec2& b, const b2Vec2& c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Reports proper crossings only; the strict signs let segments that merely touch or lie in line
// pass.
bool segmentsCross(const b2Vec2& a, const b2Vec2& b, const b2Vec2& c, const b2Vec2& d) {
    float d1 = cross(a, b, c), d2 = cross(a, b, d), d3 = cross(c, d, a), d4 = cross(c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool isSimple(const std::vector<b2Vec2>& p) {
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a point
            if (segmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    return true;
}

// Expects counter-clockwise order. The small negative tolerance accepts straight corners and
// rounding noise.
bool convex(const std::vector<int>& idx, const std::vector<b2Vec2>& v) {
    const std::size_t n = idx.size();
    for (std::size_t i = 0; i < n; ++i)
        if (cross(v[idx[i]], v[idx[(i + 1) % n]], v[idx[(i + 2) % n]]) < -1e-7f) return false;
    return true;
}

}  // namespace

// Splits a counter-clockwise outline into convex pieces of at most maxVertices, appending them to
// pieces. Returns false for fewer than three points, crossing edges or an outline it cannot clip,
// and in those cases pieces is untouched. Work is done on indices into ccw, so shared edges can be
// matched exactly instead of by comparing coordinates.
bool convexPieces(const std::vector<b2Vec2>& ccw, int maxVertices,
                  std::vector<std::vector<b2Vec2>>& pieces) {
    const int n = static_cast<int>(ccw.size());
    if (n < 3 || !isSimple(ccw)) return false;
    std::vector<int> all(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        all[static_cast<std::size_t>(i)] = i;
    if (n <= maxVertices && convex(all, ccw)) {
        pieces.push_back(ccw);
        return true;
    }
    // Ear clipping into triangles...
    std::vector<std::vector<int>> polys;
    std::vector<int> ring = all;
    int guard = 0;
    // A pass removes one point or returns false, so n - 3 passes suffice and the guard is just an
    // upper bound.
    while (ring.size() > 3 && guard++ < n * n) {
        const std::size_t m = ring.size();
        bool clipped = false;
        for (std::size_t i = 0; i < m; ++i) {
            int a = ring[(i + m - 1) % m], b = ring[i], c = ring[(i + 1) % m];
            float turn = cross(ccw[a], ccw[b], ccw[c]);
            if (std::fabs(turn) < 1e-9f) {  // collinear: drop the middle point
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            // A right turn is a reflex corner, which cannot be an ear.
            if (turn < 0) continue;
            bool ear = true;
            for (int k : ring) {
                if (k == a || k == b || k == c) continue;
                if (insideTriangle(ccw[k], ccw[a], ccw[b], ccw[c])) {
                    ear = false;
                    break;
                }
            }
            if (!ear) continue;
            polys.push_back({a, b, c});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) return false;
    }
    // The last three points form the final triangle unless they are in line.
    if (ring.size() == 3 && std::fabs(cross(ccw[ring[0]], ccw[ring[1]], ccw[ring[2]])) >= 1e-9f)
        polys.push_back(ring);
    // ...then merge neighbours while the result stays convex and small enough.
    bool merged = true;
    // Every merge restarts the search, because the list has shifted and the grown polygon may now
    // fit others. It ends, since a merge removes one polygon.
    while (merged) {
        merged = false;
        for (std::size_t p = 0; p < polys.size() && !merged; ++p) {
            for (std::size_t q = p + 1; q < polys.size() && !merged; ++q) {
                auto& A = polys[p];
                auto& B = polys[q];
                // The two shared vertices count once: 6 + 4 - 2 = 8 fits a limit of 8, while 6 + 5
                // - 2 = 9 does not.
                if (static_cast<int>(A.size() + B.size()) - 2 > maxVertices) continue;
                for (std::size_t i = 0; i < A.size() && !merged; ++i) {
                    int u = A[i], v = A[(i + 1) % A.size()];
                    for (std::size_t j = 0; j < B.size(); ++j) {
                        // Both polygons run counter-clockwise, so a shared edge appears in
                        // opposite directions.
                        if (B[j] != v || B[(j + 1) % B.size()] != u) continue;
                        // A: ... u v ...; B: ... v u ...  ->  A up to u, B from u round to v.
                        std::vector<int> out;
                        // For A = {0, 1, 2} and B = {0, 2, 3} the shared edge is u = 2, v = 0: A
                        // gives 0, 1, 2, B adds 3, and the result is {0, 1, 2, 3}.
                        for (std::size_t k = 0; k <= i; ++k)
                            out.push_back(A[k]);
                        for (std::size_t k = 2; k < B.size(); ++k)
                            out.push_back(B[(j + k) % B.size()]);
                        for (std::size_t k = i + 1; k < A.size(); ++k)
                            out.push_back(A[k]);
                        if (convex(out, ccw)) {
                            A = std::move(out);
                            // q is greater than p, so erasing it does not move the polygon A
                            // refers to.
                            polys.erase(polys.begin() + static_cast<std::ptrdiff_t>(q));
                            merged = true;
                        }
                        break;
                    }
                }
            }
        }
    }
    for (auto& poly : polys) {
        std::vector<b2Vec2> pts;
        for (int k : poly)
            pts.push_back(ccw[static_cast<std::size_t>(k)]);
        pieces.push_back(std::move(pts));
    }
    return true;
}

void ShapeSink::addCircle(Vector2 localCenter, float radius, bool radiusIsLocal) {
    float r = radiusIsLocal ? radius * std::max(map_.scaleX(), map_.scaleY()) : radius;
    // Written as a negated test so that NaN is rejected along with tiny radii.
    if (!(r > 1e-4f)) return;
    b2CircleShape shape;
    shape.m_p = toB2(map_.apply(localCenter));
    shape.m_radius = r;
    // CreateFixture() clones the shape, so def_ may point at a local here, but must be given a new
    // shape before its next use.
    def_.shape = &shape;
    out_.push_back(body_->CreateFixture(&def_));
}

void ShapeSink::addConvex(const b2Vec2* pts, int n) {
    // Box2D welds points closer than half a slop and cannot take what is left below
    // three points: weed them out here.
    std::array<b2Vec2, b2_maxPolygonVertices> kept;
    int m = 0;
    // Each point is compared with all kept ones, not just its neighbour. Points beyond Box2D's
    // limit are ignored, so callers split larger outlines first.
    for (int i = 0; i < n && m < b2_maxPolygonVertices; ++i) {
        bool close = false;
        for (int j = 0; j < m; ++j)
            if (b2DistanceSquared(pts[i], kept[static_cast<std::size_t>(j)]) <
                b2_linearSlop * b2_linearSlop) {
                close = true;
                break;
            }
        if (!close) kept[static_cast<std::size_t>(m++)] = pts[i];
    }
    if (m < 3) return;
    std::vector<b2Vec2> ring(kept.begin(), kept.begin() + m);
    // Distinct points can still lie almost in line. The sign is ignored because mirrored scale
    // turns a box clockwise, and Set() computes the hull order itself.
    if (std::fabs(signedArea(ring)) < 1e-5f) return;
    b2PolygonShape shape;
    shape.Set(kept.data(), m);
    def_.shape = &shape;
    out_.push_back(body_->CreateFixture(&def_));
}

// Takes half extents. Mapping the corners one by one keeps rotation and shear; an affine map
// leaves the box a parallelogram, hence convex.
void ShapeSink::addBox(Vector2 c, Vector2 h) {
    std::array<b2Vec2, 4> p = {
        toB2(map_.apply(c + Vector2(-h.x, -h.y))), toB2(map_.apply(c + Vector2(h.x, -h.y))),
        toB2(map_.apply(c + Vector2(h.x, h.y))), toB2(map_.apply(c + Vector2(-h.x, h.y)))};
    addConvex(p.data(), 4);
}

// Bad point data is reported through fault(), whereas an outline that scale shrinks to nothing
// yields no fixture and no message.
void ShapeSink::addPolygon(const std::vector<Vector2>& local) {
    if (local.size() < 3) {
        fault(fmt::format("points: needs at least 3, has {}", local.size()));
        return;
    }
    if (std::fabs(map_.det()) < 1e-10f) return;  // scaled to nothing
    std::vector<b2Vec2> pts;
    pts.reserve(local.size());
    for (Vector2 p : local) {
        b2Vec2 q = toB2(map_.apply(p));
        if (!pts.empty() && b2DistanceSquared(q, pts.back()) < b2_linearSlop * b2_linearSlop)
            continue;
        pts.push_back(q);
    }
    // The loop above compares successive points only, so the seam between last and first needs its
    // own check.
    while (pts.size() > 1 &&
           b2DistanceSquared(pts.front(), pts.back()) < b2_linearSlop * b2_linearSlop)
        pts.pop_back();
    if (pts.size() < 3) return;
    // Outlines may be authored clockwise or mirrored by negative scale, while convexPieces() needs
    // them counter-clockwise.
    if (signedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    std::vector<std::vector<b2Vec2>> pieces;
    if (!convexPieces(pts, b2_maxPolygonVertices, pieces)) {
        fault("points: not a simple outline (its edges cross)");
        return;
    }
    for (auto& piece : pieces)
        addConvex(piece.data(), static_cast<int>(piece.size()));
}

// The chain stays open: n points give at most n - 1 edges, each its own fixture. Repeating the
// first point at the end closes it.
void ShapeSink::addEdges(const std::vector<Vector2>& local) {
    if (local.size() < 2) {
        fault(fmt::format("points: needs at least 2, has {}", local.size()));
        return;
    }
    for (std::size_t i = 0; i + 1 < local.size(); ++i) {
        b2Vec2 a = toB2(map_.apply(local[i])), b = toB2(map_.apply(local[i + 1]));
        if (b2DistanceSquared(a, b) < b2_linearSlop * b2_linearSlop) continue;
        b2EdgeShape shape;
        shape.SetTwoSided(a, b);
        def_.shape = &shape;
        out_.push_back(body_->CreateFixture(&def_));
    }
}

}  // namespace engine::physics_detail

namespace engine {

using physics_detail::ShapeSink;
using physics_detail::Signature;

void BoxCollider2D::buildShapes(ShapeSink& sink) const {
    if (!(size.x > 0 && size.y > 0)) {
        sink.fault(fmt::format("size: ({}, {}) must be positive", size.x, size.y));
        return;
    }
    sink.addBox(offset, size * 0.5f);
}
// The signature has to cover the fields buildShapes() reads, so a new shape field belongs in both.
std::uint64_t BoxCollider2D::shapeSignature() const {
    Signature s;
    s.add(offset);
    s.add(size);
    return s.h;
}

void CircleCollider2D::buildShapes(ShapeSink& sink) const {
    if (!(radius > 0)) {
        sink.fault(fmt::format("radius: {} must be positive", radius));
        return;
    }
    sink.addCircle(offset, radius);
}
std::uint64_t CircleCollider2D::shapeSignature() const {
    Signature s;
    s.add(offset);
    s.add(radius);
    return s.h;
}

namespace {
std::uint64_t outlineSignature(Vector2 offset, const std::vector<Vector2>& points) {
    Signature s;
    s.add(offset);
    s.add(static_cast<std::uint64_t>(points.size()));
    for (Vector2 p : points)
        s.add(p);
    return s.h;
}
}  // namespace

void PolygonCollider2D::buildShapes(ShapeSink& sink) const {
    // Without an offset the points can be passed on without copying them.
    if (offset == Vector2(0, 0)) {
        sink.addPolygon(points);
        return;
    }
    std::vector<Vector2> moved = points;
    // The offset is added in local space, before the sink's map, so it scales and turns with the
    // collider.
    for (auto& p : moved)
        p += offset;
    sink.addPolygon(moved);
}
std::uint64_t PolygonCollider2D::shapeSignature() const {
    return outlineSignature(offset, points);
}

void EdgeCollider2D::buildShapes(ShapeSink& sink) const {
    std::vector<Vector2> moved = points;
    for (auto& p : moved)
        p += offset;
    sink.addEdges(moved);
}
std::uint64_t EdgeCollider2D::shapeSignature() const {
    return outlineSignature(offset, points);
}

// Builds a capsule from two circles and a box. For a vertical size of (1, 4) under scale (2, 1),
// across is 1, along is 2 and half is 1; the circles sit at offset plus and minus (0, 1), and the
// box half extents (0.5, 1) map back to 1 by 1.
void CapsuleCollider2D::buildShapes(ShapeSink& sink) const {
    if (!(size.x > 0 && size.y > 0)) {
        sink.fault(fmt::format("size: ({}, {}) must be positive", size.x, size.y));
        return;
    }
    // Work in scaled units so that the ends stay round under uneven scale.
    const float sx = sink.map().scaleX(), sy = sink.map().scaleY();
    // Both scales are divisors below.
    if (sx < 1e-6f || sy < 1e-6f) return;
    const bool vertical = direction == CapsuleDirection2D::Vertical;
    const float across = (vertical ? size.x * sx : size.y * sy) * 0.5f;  // radius
    const float along = (vertical ? size.y * sy : size.x * sx) * 0.5f;
    const float half = along - across;  // half the straight part
    // With hardly any straight part, or a width beyond the length, one circle of the across radius
    // stands for the whole shape.
    if (half <= b2_linearSlop) {
        sink.addCircle(offset, across, false);
        return;
    }
    // The sink multiplies by the scale again, so scaled lengths are divided by it here.
    Vector2 axis = vertical ? Vector2(0, half / sy) : Vector2(half / sx, 0);
    sink.addCircle(offset + axis, across, false);
    sink.addCircle(offset - axis, across, false);
    Vector2 h = vertical ? Vector2(across / sx, half / sy) : Vector2(half / sx, across / sy);
    sink.addBox(offset, h);
}
std::uint64_t CapsuleCollider2D::shapeSignature() const {
    Signature s;
    s.add(offset);
    s.add(size);
    s.add(static_cast<std::uint64_t>(direction));
    return s.h;
}

}  // namespace engine
