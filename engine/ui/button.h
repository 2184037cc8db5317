#pragma once
// A button: a click when a pointer presses and releases on it while it is interactable,
// and a colour tint on its target graphic for the states normal, highlighted (pointer
// over it), pressed (held down over it) and disabled.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/data/registry.h"
#include "engine/ui/event_system.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;  // seconds of unscaled time
};

enum class SelectableTransition { None = 0, ColorTint = 1 };

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerClickHandler {
  public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    SelectableTransition transition = SelectableTransition::ColorTint;
    // The graphic tinted; the first graphic on the same object when not set.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    // Raised on each click: the calls wired in content, then listeners added by code.
    SceneEvent onClick;

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    State state() const;

    // Clicks the button as a pointer would (when interactable and active).
    void press();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;
    void onPointerEnter(PointerEventData& e) override;
    void onPointerExit(PointerEventData& e) override;
    void onPointerClick(PointerEventData& e) override;

  private:
    TAPLAND_REGISTRY_FRIEND;
    void applyState(bool instant);

    bool interactable_ = true;
    NoCopy<bool> pointerInside_;
    NoCopy<bool> pointerDown_;
};

}  // namespace engine
