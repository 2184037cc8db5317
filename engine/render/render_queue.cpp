/*
 * Collects one pass's quads and meshes as items and works out the order to draw them in. A pass
 * starts with reset, then clips are pushed and popped around the add calls, and sort runs once
 * everything is added. Mesh data and clip rectangles sit in shared pools that items refer to by
 * index, so the pools only grow until the next reset.
 */
#include "engine/render/render_queue.h"

#include <algorithm>
#include <limits>

namespace engine {

void RenderQueue::reset(Space space) {
    space_ = space;
    items_.clear();
    sorted_.clear();
    vertices_.clear();
    indices_.clear();
    clips_.clear();
    clipStack_.clear();
}

// The reference points into items_, so it is valid only until the next push, which may reallocate
// the vector.
RenderItem& RenderQueue::push(int layer, int order, float depth) {
    RenderItem& it = items_.emplace_back();
    it.layer = layer;
    it.order = order;
    it.depth = depth;
    it.seq = static_cast<std::uint32_t>(items_.size() - 1);
    it.clip = clipStack_.empty() ? -1 : clipStack_.back();
    return it;
}

void RenderQueue::addSprite(const Sprite* sprite, const Vector3 (&corners)[4], Color color,
                            int layer, int order, float depth, bool flipX, bool flipY) {
    RenderItem& it = push(layer, order, depth);
    it.kind = RenderItem::Kind::Quad;
    it.sprite = sprite;
    // v runs down the texture, so an unflipped sprite has v = 1 at its bottom corners and 0 at its
    // top ones.
    float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    float vTop = flipY ? 1.0f : 0.0f, vBottom = 1.0f - vTop;
    const Vector2 uvs[4] = {{u0, vBottom}, {u0, vTop}, {u1, vTop}, {u1, vBottom}};
    for (int i = 0; i < 4; ++i)
        it.quad[i] = {corners[i], color, uvs[i]};
}

void RenderQueue::addQuad(const Sprite* sprite, Texture texture, const RenderVertex (&corners)[4],
                          int layer, int order, float depth) {
    RenderItem& it = push(layer, order, depth);
    it.kind = RenderItem::Kind::Quad;
    it.sprite = sprite;
    it.texture = texture;
    for (int i = 0; i < 4; ++i)
        it.quad[i] = corners[i];
}

void RenderQueue::addMesh(const Sprite* sprite, Texture texture, const RenderVertex* vertices,
                          std::size_t vertexCount, const std::uint32_t* indices,
                          std::size_t indexCount, int layer, int order, float depth) {
    if (vertexCount == 0 || indexCount == 0) return;
    RenderItem& it = push(layer, order, depth);
    it.kind = RenderItem::Kind::Mesh;
    it.sprite = sprite;
    it.texture = texture;
    it.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    it.vertexCount = static_cast<std::uint32_t>(vertexCount);
    it.firstIndex = static_cast<std::uint32_t>(indices_.size());
    it.indexCount = static_cast<std::uint32_t>(indexCount);
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    indices_.insert(indices_.end(), indices, indices + indexCount);
}

// Stores the overlap with the enclosing clip, so the top of the stack alone describes all nesting.
// Inside {0, 0, 100, 100}, pushing {80, 50, 50, 100} stores {80, 50, 20, 50}; rectangles that
// don't overlap give zero width or height, never negative.
void RenderQueue::pushClip(Rect r) {
    if (!clipStack_.empty()) {
        const Rect& o = clips_[static_cast<std::size_t>(clipStack_.back())];
        float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        float x1 = std::min(r.x + r.width, o.x + o.width);
        float y1 = std::min(r.y + r.height, o.y + o.height);
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(r);
    clipStack_.push_back(static_cast<int>(clips_.size() - 1));
}

// The rectangle stays in clips_ because items already added hold its index.
void RenderQueue::popClip() {
    if (!clipStack_.empty()) clipStack_.pop_back();
}

void RenderQueue::sort() {
    sorted_.resize(items_.size());
    for (std::uint32_t i = 0; i < sorted_.size(); ++i)
        sorted_[i] = i;
    const RenderItem* items = items_.data();
    std::sort(sorted_.begin(), sorted_.end(), [items](std::uint32_t a, std::uint32_t b) {
        const RenderItem& x = items[a];
        const RenderItem& y = items[b];
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.order != y.order) return x.order < y.order;
        if (x.depth != y.depth) return x.depth > y.depth;
        // std::sort is not stable, so the unique seq keeps ties in submission order.
        return x.seq < y.seq;
    });
}

}  // namespace engine
