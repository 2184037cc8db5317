#pragma once
// Puts a renderer on a named sorting layer and order when it first becomes active.
#include <string>

#include "engine/render/renderer.h"
#include "prelude.h"

class SetSortingLayer : public Component {
  public:
    // Empty: the renderer on the same object.
    Ref<engine::Renderer> MyRenderer;
    std::string MySortingLayer;
    int MySortingOrderInLayer = 0;

    void SetLayer();

    void start() override;
};
