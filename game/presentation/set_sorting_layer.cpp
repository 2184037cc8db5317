/*
 * Copies the configured layer name and order onto a renderer at start; SetLayer is also registered
 * by name, so the values can be applied again after they change.
 */
#include "presentation/set_sorting_layer.h"

#include "engine/data/registry.h"

void SetSortingLayer::start() {
    SetLayer();
}

void SetSortingLayer::SetLayer() {
    // The renderer found is kept in the field, so later calls reuse it.
    if (!MyRenderer) MyRenderer = getComponent<engine::Renderer>();
    engine::Renderer* r = MyRenderer.get();
    if (!r) {
        engine::logError("SetSortingLayer on \"{}\": no renderer to set", gameObject()->name());
        return;
    }
    r->sortingLayerName = MySortingLayer;
    r->sortingOrder = MySortingOrderInLayer;
}

TAPLAND_REGISTER(SetSortingLayer, "SetSortingLayer") {
    reg.base<engine::Component>()
        .field("MyRenderer", &SetSortingLayer::MyRenderer)
        .field("MySortingLayer", &SetSortingLayer::MySortingLayer)
        .field("MySortingOrderInLayer", &SetSortingLayer::MySortingOrderInLayer)
        .method("SetLayer", &SetSortingLayer::SetLayer);
}
