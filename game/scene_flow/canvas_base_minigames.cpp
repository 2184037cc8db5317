/*
 * Sets up a minigame's canvas in two stages: awake gathers the scene name, canvas, camera and home
 * button, then CalculatePosition lays out the button and camera from those stored values. Calling
 * CalculatePosition again does not add a second fitter, since it looks for one on the camera
 * first.
 */
#include "scene_flow/canvas_base_minigames.h"

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/render/camera.h"
#include "presentation/camera_fitting.h"

void CanvasBaseMinigames::awake() {
    setEnabled(true);
    myScene = engine::World::current().scenes().activeScene().name();
    myCanvas = getComponent<engine::Canvas>();
    if (myCanvas) {
        myCam = GameObject::find("Main Camera");
        myCanvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
        Transform* own = transform();
        // With no child the button stays null, and the placement step skips it.
        homeButton = own->childCount() > 0
                         ? own->child(0)->gameObject()->getComponent<engine::RectTransform>()
                         : nullptr;
        myCanvas->worldCamera = myCam ? myCam->getComponent<engine::Camera>() : nullptr;
        myCanvas->sortingOrder = 999;
        myCanvas->sortingLayerName = "FrontUI";
    } else {
        engine::logError("Debe tener el componente");
    }
    // Runs without a canvas too: there is then no button to place, but the camera still gets its
    // fitter.
    CalculatePosition();
}

void CanvasBaseMinigames::CalculatePosition() {
    const bool portrait = myScene.find("Portrait") != std::string::npos;
    const bool landscape = myScene.find("Landscape") != std::string::npos;
    const bool left = position == Orientation::Left;
    // Both anchors sit on the same corner, so the offset counts from there: Left in a portrait
    // scene gives corner (0, 1) and offset (134, -340), that is 134 in from the left edge and 340
    // below the top.
    auto place = [&](float scale, Vector2 leftAt, Vector2 rightAt) {
        if (!homeButton || position == Orientation::Custom) return;
        Vector2 corner = left ? Vector2{0, 1} : Vector2{1, 1};
        homeButton->setAnchors(corner, corner);
        homeButton->setLocalScale({scale, scale, homeButton->localScale().z});
        homeButton->setAnchoredPosition(left ? leftAt : rightAt);
    };
    // A name holding both words ends up as landscape: the second placement overwrites the first,
    // and below the landscape fitter replaces the portrait one.
    if (portrait) place(1.3671f, {134, -340}, {-138, -340});
    if (landscape) place(2.4f, {277, -531}, {-277, -531});
    if (!portrait && !landscape) return;
    // Still unset here when awake found no canvas, or when the camera did not exist yet.
    if (!myCam) myCam = GameObject::find("Main Camera");
    if (!myCam) {
        engine::logWarning("CanvasBaseMinigames in \"{}\": no \"Main Camera\" to fit", myScene);
        return;
    }
    // One fitter for the scene's layout, the other one gone at once.
    if (portrait) {
        if (!myCam->getComponent<AdaptativeCameraPortrait>())
            myCam->addComponent<AdaptativeCameraPortrait>();
        if (auto* other = myCam->getComponent<AdaptativeCameraLandscape>())
            engine::destroyImmediate(other);
    }
    if (landscape) {
        if (!myCam->getComponent<AdaptativeCameraLandscape>())
            myCam->addComponent<AdaptativeCameraLandscape>();
        if (auto* other = myCam->getComponent<AdaptativeCameraPortrait>())
            engine::destroyImmediate(other);
    }
}

TAPLAND_REGISTER_ENUM(CanvasBaseMinigames::Orientation,
                      {{"Left", CanvasBaseMinigames::Orientation::Left},
                       {"Right", CanvasBaseMinigames::Orientation::Right},
                       {"Custom", CanvasBaseMinigames::Orientation::Custom}});

TAPLAND_REGISTER(CanvasBaseMinigames, "CanvasBaseMinigames") {
    reg.base<engine::Component>()
        .field("position", &CanvasBaseMinigames::position)
        .method("CalculatePosition", &CanvasBaseMinigames::CalculatePosition);
}
