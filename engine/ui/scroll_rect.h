#pragma once
// A scroll view: a content rectangle dragged inside a viewport, horizontally, vertically
// or both. Let go, it keeps its velocity and slows down by decelerationRate per second
// (inertia); past its edges it is pulled back over about `elasticity` seconds (Elastic),
// stopped at them (Clamped) or left alone (Unrestricted). Dragging starts after the
// event system's drag threshold, so a tap on a button inside still clicks.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    // Fraction of the velocity left after one second of free movement.
    float decelerationRate = 0.135f;
    // The visible area; the scroll view's own rectangle when not set.
    Ref<RectTransform> viewport;
    // Called with the normalised position whenever the content or the bounds moved.
    UIEvent<Vector2> onValueChanged;

    // Anchored units per second of the content.
    Vector2 velocity() const { return *velocity_; }
    void setVelocity(Vector2 v) { *velocity_ = v; }
    void stopMovement() { *velocity_ = {0, 0}; }
    bool isDragging() const { return *dragging_; }

    // 0..1 per axis: 0 shows the content's left (bottom) edge, 1 its right (top) edge.
    Vector2 normalizedPosition() const;
    void setNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float v);

    RectTransform* viewRect() const;

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;
    void onInitializePotentialDrag(PointerEventData& e) override;
    void onBeginDrag(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;
    void onEndDrag(PointerEventData& e) override;

  private:
    struct Bounds {
        Vector2 min{0, 0}, max{0, 0};
        Vector2 size() const { return max - min; }
        Vector2 center() const { return (min + max) * 0.5f; }
        bool operator==(const Bounds&) const = default;
    };
    void updateBounds() const;
    Vector2 calculateOffset(Vector2 delta) const;
    void setContentAnchoredPosition(Vector2 p);
    float normalizedOn(int axis) const;
    void setNormalizedOn(int axis, float value);

    NoCopy<Vector2> velocity_;
    NoCopy<bool> dragging_;
    NoCopy<Vector2> pointerStartLocalCursor_;
    NoCopy<Vector2> contentStartPosition_;
    mutable NoCopy<Bounds> viewBounds_;
    mutable NoCopy<Bounds> contentBounds_;
    NoCopy<Bounds> prevViewBounds_;
    NoCopy<Bounds> prevContentBounds_;
    NoCopy<Vector2> prevPosition_;
};

}  // namespace engine
