#pragma once
// The base of everything drawn in the world: a sorting layer and order, and a submit
// step that adds the renderer's items to a camera's queue. Renderers of other modules
// (particles, skeletons) derive from it.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class Camera;
class RenderQueue;
class RenderSystem;

class Renderer : public Component {
  public:
    Renderer();
    Renderer(const Renderer& other);
    ~Renderer() override;

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    // Drawn only when set (and the component is active and enabled).
    bool visible = true;

    // The index of sortingLayerName in the project's sorting layers (0 when unknown).
    int sortingLayerIndex() const;

    // Adds this renderer's items for one camera. Called during the render phase for
    // active, enabled, visible renderers on a layer the camera draws.
    virtual void submit(RenderQueue& queue, const Camera& camera) = 0;

  private:
    friend class RenderSystem;
    NoCopy<RenderSystem*> system_;
    mutable std::string cachedLayerName_;
    mutable int cachedLayerIndex_ = 0;
    mutable unsigned cachedLayerGeneration_ = 0;
};

}  // namespace engine
