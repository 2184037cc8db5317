#pragma once
// The touchable that lets one finger pick up a sprite and move it: the sprite's pivot
// follows the finger (Pivot) or keeps the offset it was grabbed at (Delta). A sprite with
// a 2D rigid body is moved through the physics engine and cannot spin while dragged; on
// release its finger's last speed goes to onEndDragCallback, so the owner can throw it.
//
// A finger the platform cancels (focus lost, a system gesture) ends the drag as a lift at
// the last place it was seen, so that the next touch with that id does not carry the
// sprite off from wherever it lands. Constraints authored on the body are put back on
// release, and a frame without time (time scale 0) leaves the reported speed as it was.
#include <functional>

#include "engine/physics/rigidbody2d.h"
#include "input/touch_handler_interface.h"
#include "prelude.h"

class DragGameObject : public TouchHandlerInterface {
  public:
    enum class DragType { Pivot = 0, Delta = 1 };
    using OnEndDragCallback = std::function<void(Vector2 finalVelocity)>;

    OnEndDragCallback onEndDragCallback;
    DragType dragType = DragType::Pivot;
    // The finger dragging the sprite; -1 while it is not dragged.
    int dragFingerId = -1;
    Vector3 positionTemp{0, 0, 0};
    Vector2 lastTouchPosition{0, 0};
    // Finger speed over the last drag frame, world units per second.
    Vector2 finalVelocity{0, 0};
    Vector2 touchDelta{0, 0};
    Ref<engine::Rigidbody2D> rigidbody2D;
    engine::RigidbodyType2D rigidbodyType2D = engine::RigidbodyType2D::Dynamic;

    void onTouchBegan(int touchFingerId, Vector2 touchPosition) override;
    void ontouchStationary(int touchFingerId, Vector2 touchPosition) override;
    void onTouchMoved(int touchFingerId, Vector2 touchPosition) override;
    void onTouchEnded(int touchFingerId, Vector2 touchPosition) override;
    void onTouchPressed(int touchFingerId, Vector2 touchPosition) override;

    bool isTouch() const { return dragFingerId != -1; }
    void setOnEndDragCallback(OnEndDragCallback cb) { onEndDragCallback = std::move(cb); }

  protected:
    void start() override;
    void update() override;
    void onDisable() override;

    // Lets go of the sprite where it is, without a callback: the body gets its type and
    // constraints back. For owners that take the sprite away from the finger.
    void releaseDrag();

  private:
    void computePosition(Vector2 touchPosition);
    // The constraints the body had when it was picked up.
    engine::RigidbodyConstraints2D constraintsAtGrab_ = engine::RigidbodyConstraints2D::None;
    Vector2 lastSeenPosition_{0, 0};
};
