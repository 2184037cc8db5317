/*
 * Turns a list of points into a ribbon of triangles and queues it for drawing. buildMesh() brings
 * the points into world space, places two vertices across the line at each point and joins
 * neighbouring pairs; submit() runs it for each camera and adds one sorting depth for the whole
 * line.
 */
#include "engine/render/line_renderer.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_queue.h"

namespace engine {

// Negative indices are ignored. Writing past the end fills the gap with the same point: with 2
// points, index 4 sets points 2, 3 and 4 to p.
void LineRenderer::setPosition(int index, Vector3 p) {
    if (index < 0) return;
    if (static_cast<std::size_t>(index) >= points.size())
        points.resize(static_cast<std::size_t>(index) + 1, p);
    points[static_cast<std::size_t>(index)] = p;
}

namespace {
Vector2 perp(Vector2 d) {
    return {-d.y, d.x};
}
Vector2 safeNormalize(Vector2 v) {
    float l = glm::length(v);
    return l > 1e-9f ? v / l : Vector2(0, 0);
}
}  // namespace

void LineRenderer::buildMesh(std::vector<RenderVertex>& verts,
                             std::vector<std::uint32_t>& indices) const {
    verts.clear();
    indices.clear();
    std::size_t n = points.size();
    if (n < 2) return;
    std::vector<Vector3> p(n);
    const Matrix4& m = transform()->localToWorldMatrix();
    for (std::size_t i = 0; i < n; ++i)
        p[i] = useWorldSpace ? points[i] : Vector3(m * Vector4(points[i], 1.0f));
    const bool closed = loop && n > 2;
    for (std::size_t i = 0; i < n; ++i) {
        // Width and colour run by point number, not by distance along the line.
        float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        float half = 0.5f * (startWidth + (endWidth - startWidth) * t);
        Color col = Color::lerp(startColor, endColor, t);
        bool hasPrev = i > 0 || closed, hasNext = i + 1 < n || closed;
        Vector2 cur(p[i]);
        Vector2 dPrev = hasPrev ? safeNormalize(cur - Vector2(p[(i + n - 1) % n])) : Vector2(0);
        Vector2 dNext = hasNext ? safeNormalize(Vector2(p[(i + 1) % n]) - cur) : Vector2(0);
        // An open end has one neighbour only, so it borrows that segment's direction and is cut
        // off square.
        if (!hasPrev) dPrev = dNext;
        if (!hasNext) dNext = dPrev;
        Vector2 nPrev = perp(dPrev), nNext = perp(dNext);
        Vector2 miter = safeNormalize(nPrev + nNext);
        float len = half;
        if (glm::length(miter) < 0.5f) {
            miter = nNext;  // the line doubles back: a square end
        } else {
            // A right-angle turn gives about 0.71, so the offset grows to 1.41 half widths and
            // both edges keep their distance from the line.
            float cosHalf = glm::dot(miter, nNext);
            // Sharp joins would spike far out: limit the mitre to twice the half width.
            len = cosHalf > 0.5f ? half / cosHalf : half * 2.0f;
        }
        Vector2 off = miter * len;
        verts.push_back({Vector3(cur + off, p[i].z), col, {0, 0}});
        verts.push_back({Vector3(cur - off, p[i].z), col, {0, 1}});
    }
    std::size_t segs = closed ? n : n - 1;
    for (std::size_t s = 0; s < segs; ++s) {
        auto a = static_cast<std::uint32_t>(2 * s);
        // The modulo closes a loop: with 4 points, segment 3 joins vertices 6 and 7 to 0 and 1.
        auto b = static_cast<std::uint32_t>(2 * ((s + 1) % n));
        indices.insert(indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
}

void LineRenderer::submit(RenderQueue& queue, const Camera& camera) {
    static thread_local std::vector<RenderVertex> verts;
    static thread_local std::vector<std::uint32_t> indices;
    buildMesh(verts, indices);
    if (indices.empty()) return;
    const Matrix4& view = camera.worldToCameraMatrix();
    Vector3 c = transform()->position();
    // This is the view-space z of the object's origin; the points themselves do not affect it.
    float depth = view[0][2] * c.x + view[1][2] * c.y + view[2][2] * c.z + view[3][2];
    queue.addMesh(nullptr, {}, verts.data(), verts.size(), indices.data(), indices.size(),
                  sortingLayerIndex(), sortingOrder, depth);
}

}  // namespace engine
