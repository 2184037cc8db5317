#pragma once
// A hold-down control on a UI element: onPressed when a pointer goes down on it,
// onReleased when that pointer lets go (wherever it is then). Two pointers on one control
// count as one hold, released when the last lets go.
#include <set>

#include "engine/data/registry.h"
#include "engine/ui/event_system.h"
#include "prelude.h"

class SteerButton : public Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler {
  public:
    engine::SceneEvent onPressed;
    engine::SceneEvent onReleased;

    bool isHeld() const { return !pointers_.empty(); }

    void onPointerDown(engine::PointerEventData& e) override;
    void onPointerUp(engine::PointerEventData& e) override;
    void onDisable() override;

  private:
    std::set<int> pointers_;
};
