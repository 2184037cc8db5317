/*
 * Ties each world renderer to the render system current when it is built, copies included, and
 * resolves its sorting layer name to an index. Destruction unregisters from that same system.
 */
#include "engine/render/renderer.h"

#include "engine/render/render_system.h"
#include "engine/render/sorting_layers.h"

namespace engine {

Renderer::Renderer() {
    if (RenderSystem* s = RenderSystem::current()) {
        *system_ = s;
        s->addRenderer(this);
    }
}

Renderer::Renderer(const Renderer& o)
    : Component(o),
      sortingLayerName(o.sortingLayerName),
      sortingOrder(o.sortingOrder),
      visible(o.visible) {
    if (RenderSystem* s = RenderSystem::current()) {
        *system_ = s;
        s->addRenderer(this);
    }
}

Renderer::~Renderer() {
    if (*system_) (*system_)->removeRenderer(this);
}

int Renderer::sortingLayerIndex() const {
    unsigned gen = SortingLayers::generation();
    // The generation catches a replaced layer list, the comparison a changed name; otherwise the
    // search is skipped.
    if (gen != cachedLayerGeneration_ || cachedLayerName_ != sortingLayerName) {
        cachedLayerIndex_ = SortingLayers::indexOf(sortingLayerName);
        cachedLayerName_ = sortingLayerName;
        cachedLayerGeneration_ = gen;
    }
    return cachedLayerIndex_;
}

}  // namespace engine
