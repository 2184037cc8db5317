// UI components authored in a scene file: fields, references and a button's click event.
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/data/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using engine::testing::Harness;
using namespace uitest;

namespace {

// Two references here point at objects written further down: Home's click names Other, and View's
// ScrollRect names its own child Content. They can resolve only once the whole tree exists.
// "#Button" picks a component on the target object, while the content path names just the object
// and must still yield its RectTransform.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Canvas",
     "components": [
       {"type": "Canvas", "sortingOrder": 3},
       {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
        "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0}
     ],
     "children": [
       {"name": "Home",
        "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
           "anchoredPosition": [134, -340], "sizeDelta": [120, 120]},
          {"type": "Image", "color": "#ff7466"},
          {"type": "Button",
           "onClick": [{"target": "@Canvas/Other#Button", "call": "setInteractable", "arg": false}]}
        ]},
       {"name": "Other",
        "components": [
          {"type": "RectTransform", "sizeDelta": [100, 100]},
          {"type": "Image", "raycastTarget": false},
          {"type": "Button", "colors": {"pressedColor": "#808080", "fadeDuration": 0}}
        ]},
       {"name": "View",
        "components": [
          {"type": "RectTransform", "anchoredPosition": [0, -400], "sizeDelta": [400, 300]},
          {"type": "RectMask2D"},
          {"type": "ScrollRect", "content": "@Canvas/View/Content", "horizontal": false,
           "movementType": "Clamped", "decelerationRate": 0.5}
        ],
        "children": [
          {"name": "Content",
           "components": [{"type": "RectTransform", "sizeDelta": [400, 900]}]}
        ]},
       {"name": "Label",
        "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
           "sizeDelta": [0, 200]},
          {"type": "Text", "text": "¡Hola, niños!\nHello!", "fontSize": 40,
           "alignment": "MiddleCenter", "horizontalOverflow": "Overflow", "outlineWidth": 4}
        ]}
     ]}
  ]
})";

// Checks the loaded fields first, then taps Home, so the final check on Other depends on the state
// asserted before the tap.
TEST(UIScene, AuthoredCanvasLoadsAndItsButtonCallsWhatTheEventNames) {
    Harness h;
    setScreen(h, 1080, 1920);
    // The builder runs when the scene is loaded, so it has to be registered first. Its expectation
    // prints the parser's message, and the returned flag lets loadScene fail too.
    h.registerScene("UIScene", [](Scene&, const std::string&) {
        std::string error;
        bool ok = buildSceneFromText(kScene, "ui_scene.json", &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    });
    ASSERT_TRUE(h.loadScene("UIScene"));
    h.step(1);

    GameObject* home = h.find("Canvas/Home");
    ASSERT_NE(home, nullptr);
    // The screen equals the reference resolution, so the canvas scale is 1 and canvas units are
    // pixels. Home is anchored to the top-left corner (0, 1920), so an offset of (134, -340) puts
    // it at (134, 1580).
    Vector3 p = home->transform()->position();
    EXPECT_NEAR(p.x, 134, 1e-3);
    EXPECT_NEAR(p.y, 1920 - 340, 1e-3);
    // A six-digit colour carries no alpha, and the loaded colour must come out opaque.
    EXPECT_EQ(home->getComponent<Image>()->color, Color(1, 0x74 / 255.0f, 0x66 / 255.0f, 1));
    EXPECT_EQ(h.find("Canvas")->getComponent<Canvas>()->sortingOrder, 3);

    auto* other = h.find("Canvas/Other")->getComponent<Button>();
    EXPECT_TRUE(other->interactable());
    EXPECT_EQ(other->colors.pressedColor, Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1));
    // The scene names no target graphic for this button; it is expected to be the Image on the
    // same object.
    EXPECT_EQ(other->targetGraphic.get(), h.find("Canvas/Other")->getComponent<Image>());

    auto* scroll = h.find("Canvas/View")->getComponent<ScrollRect>();
    EXPECT_EQ(scroll->content.get(), h.find("Canvas/View/Content")->getComponent<RectTransform>());
    EXPECT_EQ(scroll->movementType, MovementType::Clamped);
    EXPECT_FLOAT_EQ(scroll->decelerationRate, 0.5f);

    auto* label = h.find("Canvas/Label")->getComponent<Text>();
    // The raw string keeps the backslash and n as two characters, so the line break compared here
    // comes from the JSON escape being decoded.
    EXPECT_EQ(label->text, "¡Hola, niños!\nHello!");
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(label->horizontalOverflow, HorizontalWrapMode::Overflow);

    // The same point as Home's position above. Press and release get a frame each, so that both
    // are processed as separate events.
    h.touchDown(0, {134, 1580});
    h.step(1);
    h.touchUp(0, {134, 1580});
    h.step(1);
    // Other was interactable before the tap and was not touched itself, so the change comes from
    // Home's click passing the authored false.
    EXPECT_FALSE(other->interactable());
}

}  // namespace
