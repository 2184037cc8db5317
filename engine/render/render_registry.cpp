// What scene content may name of the render module.
#include "engine/data/registry.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"

// Binds the text names that scene content uses to C++ members, one registration block per type.
// The quoted string and the member pointer are separate, so a member can be renamed in C++ while
// its string stays put; changing the string makes content written with the old name stop matching.
// Rect goes in as a plain record with no base, unlike the component types further down.
TAPLAND_REGISTER_RECORD(engine::Rect, "Rect") {
    reg.field("x", &engine::Rect::x)
        .field("y", &engine::Rect::y)
        .field("width", &engine::Rect::width)
        .field("height", &engine::Rect::height);
}

// Each name is paired with its enumerator by hand, so reordering the enum does not change what
// existing content means. A new enumerator has no name here until a row is added for it.
TAPLAND_REGISTER_ENUM(engine::CameraClearFlags,
                      {{"SolidColor", engine::CameraClearFlags::SolidColor},
                       {"Depth", engine::CameraClearFlags::Depth},
                       {"Nothing", engine::CameraClearFlags::Nothing}});

TAPLAND_REGISTER_ENUM(engine::TextAlignment, {{"Left", engine::TextAlignment::Left},
                                              {"Center", engine::TextAlignment::Center},
                                              {"Right", engine::TextAlignment::Right}});

TAPLAND_REGISTER_ENUM(engine::TextBlockAnchor,
                      {{"UpperLeft", engine::TextBlockAnchor::UpperLeft},
                       {"UpperCenter", engine::TextBlockAnchor::UpperCenter},
                       {"UpperRight", engine::TextBlockAnchor::UpperRight},
                       {"MiddleLeft", engine::TextBlockAnchor::MiddleLeft},
                       {"MiddleCenter", engine::TextBlockAnchor::MiddleCenter},
                       {"MiddleRight", engine::TextBlockAnchor::MiddleRight},
                       {"LowerLeft", engine::TextBlockAnchor::LowerLeft},
                       {"LowerCenter", engine::TextBlockAnchor::LowerCenter},
                       {"LowerRight", engine::TextBlockAnchor::LowerRight}});

TAPLAND_REGISTER(engine::Camera, "Camera") {
    reg.base<engine::Component>()
        .field("orthographicSize", &engine::Camera::orthographicSize)
        .field("rect", &engine::Camera::rect)
        .field("backgroundColor", &engine::Camera::backgroundColor)
        .field("clearFlags", &engine::Camera::clearFlags)
        .field("depth", &engine::Camera::depth)
        .field("cullingMask", &engine::Camera::cullingMask);
}

// Renderer's own fields are listed once here. The drawable types below name it as their base and
// list just what they add, so a field moved up into Renderer should leave their lists.
TAPLAND_REGISTER(engine::Renderer, "Renderer") {
    reg.base<engine::Component>()
        .field("sortingLayerName", &engine::Renderer::sortingLayerName)
        .field("sortingOrder", &engine::Renderer::sortingOrder)
        .field("visible", &engine::Renderer::visible);
}

TAPLAND_REGISTER(engine::SpriteRenderer, "SpriteRenderer") {
    reg.base<engine::Renderer>()
        .field("sprite", &engine::SpriteRenderer::sprite)
        .field("color", &engine::SpriteRenderer::color)
        .field("flipX", &engine::SpriteRenderer::flipX)
        .field("flipY", &engine::SpriteRenderer::flipY);
}

TAPLAND_REGISTER(engine::LineRenderer, "LineRenderer") {
    reg.base<engine::Renderer>()
        .field("points", &engine::LineRenderer::points)
        .field("startWidth", &engine::LineRenderer::startWidth)
        .field("endWidth", &engine::LineRenderer::endWidth)
        .field("startColor", &engine::LineRenderer::startColor)
        .field("endColor", &engine::LineRenderer::endColor)
        .field("useWorldSpace", &engine::LineRenderer::useWorldSpace)
        .field("loop", &engine::LineRenderer::loop);
}

// The alignment and anchor values are written with the enum names registered above, so those names
// and these fields have to be kept in step.
TAPLAND_REGISTER(engine::TextMesh, "TextMesh") {
    reg.base<engine::Renderer>()
        .field("text", &engine::TextMesh::text)
        .field("font", &engine::TextMesh::font)
        .field("size", &engine::TextMesh::size)
        .field("color", &engine::TextMesh::color)
        .field("alignment", &engine::TextMesh::alignment)
        .field("anchor", &engine::TextMesh::anchor)
        .field("lineSpacing", &engine::TextMesh::lineSpacing)
        .field("maxWidth", &engine::TextMesh::maxWidth)
        .field("outlineWidth", &engine::TextMesh::outlineWidth)
        .field("outlineColor", &engine::TextMesh::outlineColor);
}

namespace {
// The constant exists for its initialiser: the lambda runs during static initialisation and
// registers the loader before main starts. Nothing reads the value, hence maybe_unused.
[[maybe_unused]] const bool kSpriteLoader = [] {
    // Ties the asset kind "sprite" to Sprite::load, so a sprite named in content is resolved by
    // its name through this lambda.
    engine::registerAssetLoader<engine::Sprite>(
        "sprite", [](const std::string& name) { return engine::Sprite::load(name, false); });
    return true;
}();
}  // namespace
