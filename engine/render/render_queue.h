#pragma once
// What renderers submit each frame: quads and meshes with a sort key. The render
// system fills one queue per camera (world coordinates, projected by the camera) and
// one for the screen pass (pixel coordinates), sorts each by (sorting layer, order,
// distance from the camera, submission order) and draws it.
//
// Textures come from a Sprite, resolved at draw time so that an SVG is rasterised at
// the size it is drawn at, or from a Texture the submitter owns (text).
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

struct SDL_Texture;

namespace engine {

class Sprite;

// A texture owned by the render module's caches; valid until the end of the frame it
// was obtained in.
struct Texture {
    SDL_Texture* sdl = nullptr;
    int width = 0, height = 0;
    // The part of the texture (0..1 from the top-left) the art covers, from origin over
    // extent: art on an atlas page covers a small rectangle of it, and a rasterised SVG's
    // last row and column may be only partly art (drawing them would show seams between
    // tiles). A sprite's uv (0..1) maps to origin + uv * extent.
    Vector2 origin{0, 0};
    Vector2 extent{1, 1};
    // The SDL texture's own size (an atlas page's, for art on one); 0 when not known.
    int textureWidth = 0, textureHeight = 0;
    // Every pixel of the art is opaque (measured when it was rasterised).
    bool opaque = false;
};

struct RenderVertex {
    Vector3
        position;  // world (camera queues) or pixels with the origin bottom-left (screen; z unused)
    Color color = Color::white();
    Vector2 uv{0, 0};  // 0..1, v down from the top of the texture
};

struct RenderItem {
    enum class Kind : std::uint8_t { Quad, Mesh };
    Kind kind = Kind::Quad;
    int layer = 0;    // sorting layer index
    int order = 0;    // order in layer
    float depth = 0;  // distance along the camera's view; farther is drawn first
    std::uint32_t seq = 0;
    const Sprite* sprite = nullptr;  // texture source; null with no texture: flat colour
    Texture texture;                 // used when sprite is null
    int clip = -1;                   // index into the queue's clip rects
    // Quad: corners bottom-left, top-left, top-right, bottom-right with their uvs.
    RenderVertex quad[4];
    // Mesh: a range of the queue's vertex and index pools (triangles).
    std::uint32_t firstVertex = 0, vertexCount = 0;
    std::uint32_t firstIndex = 0, indexCount = 0;
};

class RenderQueue {
  public:
    enum class Space { World, Screen };

    void reset(Space space);
    Space space() const { return space_; }

    // A sprite's quad. Corners are bottom-left, top-left, top-right, bottom-right; uvs
    // are set from the flips (the whole sprite).
    void addSprite(const Sprite* sprite, const Vector3 (&corners)[4], Color color, int layer,
                   int order, float depth, bool flipX = false, bool flipY = false);
    // A textured (or, with no texture, flat) quad with explicit uvs.
    void addQuad(const Sprite* sprite, Texture texture, const RenderVertex (&corners)[4], int layer,
                 int order, float depth);
    // Triangles; indices are relative to the first vertex given.
    void addMesh(const Sprite* sprite, Texture texture, const RenderVertex* vertices,
                 std::size_t vertexCount, const std::uint32_t* indices, std::size_t indexCount,
                 int layer, int order, float depth);

    // Items added while a clip is pushed are cut to it (pixels, origin bottom-left).
    // Nested clips intersect.
    void pushClip(Rect screenPixels);
    void popClip();

    // Sorts into drawing order.
    void sort();
    const std::vector<RenderItem>& items() const { return items_; }
    const std::vector<std::uint32_t>& order() const { return sorted_; }
    const std::vector<RenderVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<Rect>& clips() const { return clips_; }
    std::size_t size() const { return items_.size(); }

  private:
    RenderItem& push(int layer, int order, float depth);
    Space space_ = Space::World;
    std::vector<RenderItem> items_;
    std::vector<std::uint32_t> sorted_;
    std::vector<RenderVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Rect> clips_;
    std::vector<int> clipStack_;
};

}  // namespace engine
