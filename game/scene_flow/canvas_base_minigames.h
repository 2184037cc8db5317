#pragma once
// The overlay canvas every minigame scene carries: it draws through the scene's main
// camera above everything (sorting layer "FrontUI", order 999), puts the home button
// (its first child) in a top corner for portrait or landscape scenes, and gives the
// main camera the matching fitting component. The layout follows the scene's name:
// "Portrait" or "Landscape"; other scenes keep the button and camera as authored.
#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "prelude.h"

class CanvasBaseMinigames : public Component {
  public:
    // The top corner that holds the home button; Custom leaves it where the scene puts it.
    enum class Orientation { Left = 0, Right = 1, Custom = 2 };

    Ref<engine::Canvas> myCanvas;
    Ref<GameObject> myCam;
    // The name of the scene that was active when the component was created.
    std::string myScene;
    Ref<engine::RectTransform> homeButton;
    Orientation position = Orientation::Left;

    void CalculatePosition();

    void awake() override;
};
