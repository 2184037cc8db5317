#pragma once
// The standard touchable: a sprite with a 2D collider that one finger at a time can hold.
// It raises onTouched when a finger claims it (by going down on it, or by sliding onto
// it when touchFromOut is set) and offTouched when that finger lets go or slides off.
// The shared fingerIds list keeps one finger from holding two objects.
#include <vector>

#include "engine/data/registry.h"
#include "input/touch_handler_interface.h"
#include "prelude.h"

class TouchGameObject : public TouchHandlerInterface {
  public:
    using TouchEventCallback = ::TouchEventCallback;

    // A finger that went down elsewhere and slides onto the object claims it.
    bool touchFromOut = true;
    engine::SceneEvent onTouched;
    engine::SceneEvent offTouched;
    // When false a touch is ignored while a UI element lies under the pointer.
    bool forceThroughUI = true;
    // No finger holds the object.
    bool isOutGameObject = true;
    // A touch that began on the object is in progress.
    bool isTouching = false;
    TouchEventCallback touchBeganCallback;
    TouchEventCallback touchEndedCallback;
    // Fingers whose object another finger took over: they stay in fingerIds (claiming
    // nothing) while down, and leave it when lifted.
    inline static std::vector<int> takenOverFingers;

    void onTouchBegan(int touchFingerId, Vector2 touchPosition) override;
    void ontouchStationary(int touchFingerId, Vector2 touchPosition) override;
    void onTouchMoved(int touchFingerId, Vector2 touchPosition) override;
    void onTouchEnded(int touchFingerId, Vector2 touchPosition) override;
    void onTouchPressed(int touchFingerId, Vector2 touchPosition) override;

    void onTouchBegan(TouchEventCallback cb) { touchBeganCallback = std::move(cb); }
    void onTouchEnded(TouchEventCallback cb) { touchEndedCallback = std::move(cb); }
    void setThroughUI(bool throughUI) { forceThroughUI = throughUI; }

  protected:
    void onEnable() override;
    // Whether the touch point query hits this object's own collider.
    bool hitsSelf(Vector2 touchPosition) const;
    // Whether a pressed finger at this point would claim the object by sliding onto it.
    bool slidesIn(int touchFingerId, Vector2 touchPosition) const;

  private:
    void claim(int touchFingerId, Vector2 touchPosition);
    void release(int touchFingerId, Vector2 touchPosition);
    // The finger whose touch began on the object (isTouching), until it lifts.
    int touchingFinger_ = -1;
};
