#pragma once
// A scroll view of panels (the content's children) in which the panel nearest the view's
// centre is enlarged while the finger moves and, when it lifts, also brought to the
// centre with a short move (only along x or y when scrollType says so). Touches come
// from the scene touch dispatcher on the same object.
#include <vector>

#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "input/touch_handler.h"
#include "prelude.h"

class ScrollZoom : public Component {
  public:
    enum class ScrollType { X = 0, Y = 1, ANY = 2 };

    ScrollType scrollType = ScrollType::ANY;
    Ref<engine::ScrollRect> scrollRect;
    Ref<engine::RectTransform> maskTransform;
    Ref<engine::RectTransform> content;
    Ref<TouchHandler> touchHandler;
    // Seconds of the centring move; 0 jumps.
    float animTime = 0.15f;
    Vector3 contentOldPosition{0, 0, 0};
    // Each panel's scale at creation, in child order.
    std::vector<Vector3> panelSizes;
    float zoomSize = 1.2f;
    float zoomTime = 0.15f;

    void defaultPosition();
    void forceToCenterOnItem(GameObject* target);
    // The panel nearest the view's centre; null when there is none.
    GameObject* getCloseItem();
    void CenterOnItem(GameObject* target);
    void zoomOnItem(GameObject* target, float scale);

    void touchMoved(int touchFingerId, Vector2 touchPosition);
    void touchEnded(int touchFingerId, Vector2 touchPosition);

    void awake() override;
    void start() override;

  private:
    Vector3 viewCentre();
    // The scale each panel's running tween goes to.
    std::vector<Vector3> zoomEnds_;
};
