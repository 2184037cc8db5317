// Pointer steps on 2D colliders, and colliders in the event system through a camera's
// Physics2DRaycaster.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/physics_raycaster.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using engine::testing::Harness;
using namespace uitest;

namespace {

std::vector<std::string> steps;

struct StepRecorder : Component, IPointerClickHandler {
    void rec(const char* what) { steps.push_back(name() + ":" + what); }
    void onPointerDown() override { rec("down"); }
    void onPointerUp() override { rec("up"); }
    void onPointerEnter() override { rec("enter"); }
    void onPointerExit() override { rec("exit"); }
    void onPointerUpAsButton() override { rec("upAsButton"); }
    void onPointerClick(PointerEventData&) override { rec("click"); }
};

using V = std::vector<std::string>;

// A 1080x1920 screen seen by a camera at 100 pixels per unit: world (0, 0) is screen
// (540, 960). A 2x2 box collider sits at the origin.
struct ColliderScene {
    Harness h;
    Camera* cam;
    GameObject* box;
    ColliderScene() {
        setScreen(h, 1080, 1920);
        GameObject* c = GameObject::create("Main Camera");
        c->setTag("MainCamera");
        c->transform()->setPosition({0, 0, -10});
        cam = c->addComponent<Camera>();
        cam->orthographicSize = 9.6f;
        box = GameObject::create("Box");
        box->addComponent<BoxCollider2D>()->size = {2, 2};
        box->addComponent<StepRecorder>();
        EventSystem::of(h.world());
        h.step(1);
        steps.clear();
    }
    void tap(const std::vector<Vector2>& path) {
        h.touchDown(0, path.front());
        h.step(1);
        for (std::size_t i = 1; i < path.size(); ++i) {
            h.touchMove(0, path[i]);
            h.step(1);
        }
        h.touchUp(0, path.back());
        h.step(1);
    }
};

constexpr Vector2 kIn{540, 960}, kOut{840, 960};

TEST(UIColliderSteps, PressAndReleaseOnTheCollider) {
    ColliderScene s;
    s.tap({kIn});
    EXPECT_EQ(steps, (V{"Box:enter", "Box:down", "Box:up", "Box:upAsButton", "Box:exit"}));
}

TEST(UIColliderSteps, APressThatLeavesBeforeReleaseGetsExitAndNoUpAsButton) {
    ColliderScene s;
    s.tap({kIn, kOut});
    EXPECT_EQ(steps, (V{"Box:enter", "Box:down", "Box:exit", "Box:up"}));
    steps.clear();
    // Coming back before the release makes it a button press again.
    s.tap({kIn, kOut, kIn});
    EXPECT_EQ(steps, (V{"Box:enter", "Box:down", "Box:exit", "Box:enter", "Box:up",
                        "Box:upAsButton", "Box:exit"}));
}

TEST(UIColliderSteps, APressOutsideThatSlidesOnIsNoPress) {
    ColliderScene s;
    s.tap({kOut, kIn});
    EXPECT_EQ(steps, (V{"Box:enter", "Box:exit"}));
}

TEST(UIColliderSteps, TheMouseHoversAndPresses) {
    ColliderScene s;
    s.h.mouseMove(kIn);
    s.h.step(1);
    s.h.mouseDown(kIn);
    s.h.step(1);
    s.h.mouseUp(kIn);
    s.h.step(1);
    s.h.mouseMove(kOut);
    s.h.step(1);
    EXPECT_EQ(steps, (V{"Box:enter", "Box:down", "Box:up", "Box:upAsButton", "Box:exit"}));
}

// A covering overlay that hides the mouse press lets the object go without a button press.
TEST(UIColliderSteps, APressTakenAwayByACoverIsUpWithoutUpAsButton) {
    struct Cover : System {
        World& world;
        bool on = false;
        explicit Cover(World& w) : world(w) {}
        void inputPhase() override {
            if (on) world.system<InputSystem>().clearFrame();
        }
    };
    ColliderScene s;
    auto& cover = s.h.world().system<Cover>();
    s.h.mouseDown(kIn);
    s.h.step(1);
    cover.on = true;
    s.h.mouseUp(kIn);
    s.h.step(1);
    cover.on = false;
    s.h.step(1);
    EXPECT_EQ(steps, (V{"Box:enter", "Box:down", "Box:up"}));
}

TEST(UIColliderSteps, TheTopDrawnColliderAndTheBodysObjectTakeThePointer) {
    ColliderScene s;
    SortingLayers::set({"Default", "Front"});
    GameObject* front = GameObject::create("Front");
    front->addComponent<BoxCollider2D>()->size = {2, 2};
    front->addComponent<StepRecorder>();
    front->addComponent<SpriteRenderer>()->sortingLayerName = "Front";
    s.box->addComponent<SpriteRenderer>()->sortingOrder = 100;
    // A collider on a child of a body reports to the body's object.
    GameObject* body = GameObject::create("Body");
    body->transform()->setPosition({5, 0, 0});
    body->addComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    body->addComponent<StepRecorder>();
    GameObject* part = GameObject::create("Part", body->transform());
    part->addComponent<BoxCollider2D>();
    part->addComponent<StepRecorder>();
    s.h.step(1);
    s.tap({kIn});
    s.tap({{540 + 500, 960}});
    EXPECT_EQ(steps, (V{"Front:enter", "Front:down", "Front:up", "Front:upAsButton", "Front:exit",
                        "Body:enter", "Body:down", "Body:up", "Body:upAsButton", "Body:exit"}));
    SortingLayers::set({});
}

// With a Physics2DRaycaster on the camera the collider gets UI events too, below an
// overlay canvas and below a camera canvas on a higher sorting layer.
TEST(UIPhysicsRaycaster, CollidersJoinTheRaycastListAndGetClicks) {
    ColliderScene s;
    SortingLayers::set({"Default", "FrontUI"});
    s.cam->gameObject()->addComponent<Physics2DRaycaster>();
    s.h.step(1);
    auto& es = EventSystem::current();
    auto hits = es.raycastAll(kIn);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject->name(), "Box");
    EXPECT_EQ(hits[0].source, RaycastSource::Physics2D);

    Canvas* camCanvas = makeCanvas("CameraCanvas");
    camCanvas->renderMode = RenderMode::ScreenSpaceCamera;
    camCanvas->worldCamera = s.cam;
    camCanvas->sortingLayerName = "FrontUI";
    camCanvas->sortingOrder = 999;
    makePanel("Frame", camCanvas->transform(), {0, 0}, {100, 100});
    Canvas* overlay = makeCanvas("Overlay");
    makePanel("Card", overlay->transform(), {0, 0}, {50, 50});
    s.h.step(1);
    std::vector<std::string> names;
    for (const auto& r : es.raycastAll(kIn))
        names.push_back(r.gameObject->name());
    EXPECT_EQ(names, (V{"Card", "Frame", "Box"}));

    // Away from the canvases' panels the collider takes a tap as a click too; in each frame
    // the collider steps come before the event system's events.
    steps.clear();
    s.tap({kIn + Vector2(80, 0)});
    EXPECT_EQ(steps,
              (V{"Box:enter", "Box:down", "Box:up", "Box:upAsButton", "Box:exit", "Box:click"}));
    SortingLayers::set({});
}

}  // namespace
