#pragma once
// A polyline of a given width in world units, drawn as a strip of triangles with
// mitred joins (bevelled where a join is sharp).
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_queue.h"
#include "engine/render/renderer.h"

namespace engine {

class LineRenderer : public Renderer {
  public:
    std::vector<Vector3> points;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    // Points are world positions; otherwise they are local to the object's transform.
    bool useWorldSpace = true;
    // Joins the last point back to the first.
    bool loop = false;

    void setPositions(std::vector<Vector3> p) { points = std::move(p); }
    void setPosition(int index, Vector3 p);
    int positionCount() const { return static_cast<int>(points.size()); }
    void setWidth(float w) { startWidth = endWidth = w; }
    void setColor(Color c) { startColor = endColor = c; }

    void submit(RenderQueue& queue, const Camera& camera) override;

    // The strip's triangles in world space (tests and the submit step).
    void buildMesh(std::vector<RenderVertex>& vertices, std::vector<std::uint32_t>& indices) const;
};

}  // namespace engine
