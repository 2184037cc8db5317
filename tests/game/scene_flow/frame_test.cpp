// The minigame frame: the home button and camera fitting by scene name, panels sliding
// in and out, OpenPanel, and MinigameBaseController's start step and playAudioClip.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layers.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "presentation/camera_fitting.h"
#include "scene_flow/canvas_base_minigames.h"
#include "scene_flow/minigame_base_controller.h"
#include "scene_flow/panels.h"

namespace {

using engine::testing::Harness;
using O = CanvasBaseMinigames::Orientation;

// A minigame scene of this name: a main camera (with a fitter of the other layout, as a
// copied scene might have) and the frame's canvas with its home button.
void frameScene(Harness& h, const std::string& name, O position, bool withCanvas = true) {
    // The project's sorting layers (every harness starts without them).
    engine::SortingLayers::set({"Background", "Default", "Foreground", "UI", "FrontUI"});
    // The builder copies the name and settings, because the harness calls it later, when the scene
    // is loaded.
    h.registerScene(name, [=](engine::Scene&, const std::string&) {
        GameObject* cam = GameObject::create("Main Camera");
        cam->setTag("MainCamera");
        cam->addComponent<engine::Camera>();
        // Landscape scenes start with the wrong fitter, so fitting them means removing one
        // component as well as adding another. Scenes with other names start with no fitter at
        // all.
        if (name.find("Landscape") != std::string::npos)
            cam->addComponent<AdaptativeCameraPortrait>();
        GameObject* canvas = GameObject::create("Frame");
        if (withCanvas) canvas->addComponent<engine::Canvas>();
        GameObject* home = GameObject::create("Home", canvas->transform());
        auto* rt = home->addComponent<engine::RectTransform>();
        // Centred anchors and the position (10, 20) are the authored values. The cases in which
        // the button must be left alone compare against exactly these numbers.
        rt->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->setAnchoredPosition({10, 20});
        auto* frame = canvas->addComponent<CanvasBaseMinigames>();
        // The position is set before the first step. The frame must place its button after this
        // line has run, or each case would be laid out with the default position.
        frame->position = position;
        return true;
    });
    // A failed ASSERT returns from this helper alone, which is why it must return void; the
    // calling test carries on.
    ASSERT_TRUE(h.loadScene(name));
    h.step(1);
}

TEST(CanvasBaseMinigames, PlacesTheHomeButtonAndFitsTheCameraByTheScenesName) {
    struct Case {
        const char* scene;
        O position;
        Vector2 anchor;
        float scale;
        Vector2 at;
        bool portraitFitter, landscapeFitter;
    };
    const Case cases[] = {
        {"MgTestPortrait", O::Left, {0, 1}, 1.3671f, {134, -340}, true, false},
        {"MgTestPortrait", O::Right, {1, 1}, 1.3671f, {-138, -340}, true, false},
        {"MgTestLandscape", O::Left, {0, 1}, 2.4f, {277, -531}, false, true},
        {"MgTestLandscape", O::Right, {1, 1}, 2.4f, {-277, -531}, false, true},
        // Custom keeps the button as authored; the camera is still fitted.
        {"MgTestLandscape", O::Custom, {0.5f, 0.5f}, 1, {10, 20}, false, true},
        // Neither word: nothing changes, the authored fitter stays.
        {"MgTest", O::Left, {0.5f, 0.5f}, 1, {10, 20}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene << " " << static_cast<int>(c.position));
        // Each case gets a fresh harness, so fitters and canvases from the case before can't
        // affect the counts or the searches by name.
        Harness h;
        frameScene(h, c.scene, c.position);
        GameObject* frame = h.find("Frame");
        auto* rt = h.find("Frame/Home")->getComponent<engine::RectTransform>();
        EXPECT_EQ(rt->anchorMin(), c.anchor);
        EXPECT_EQ(rt->anchorMax(), c.anchor);
        EXPECT_FLOAT_EQ(rt->localScale().x, c.scale);
        EXPECT_FLOAT_EQ(rt->localScale().y, c.scale);
        EXPECT_EQ(rt->anchoredPosition(), c.at);
        GameObject* cam = h.find("Main Camera");
        // Comparing presence with the flag checks both directions: the fitter that belongs must be
        // there, and the other one must be gone. In the Landscape cases this proves that the
        // authored portrait fitter was removed.
        EXPECT_EQ(cam->getComponent<AdaptativeCameraPortrait>() != nullptr, c.portraitFitter);
        EXPECT_EQ(cam->getComponent<AdaptativeCameraLandscape>() != nullptr, c.landscapeFitter);
        auto* canvas = frame->getComponent<engine::Canvas>();
        // The canvas settings are expected in every case, including the Custom one and the name
        // with neither word, so they don't depend on the layout chosen.
        EXPECT_EQ(canvas->renderMode, engine::RenderMode::ScreenSpaceCamera);
        EXPECT_EQ(canvas->worldCamera.get(), cam->getComponent<engine::Camera>());
        EXPECT_EQ(canvas->sortingOrder, 999);
        EXPECT_EQ(canvas->sortingLayerName, "FrontUI");
        EXPECT_EQ(frame->getComponent<CanvasBaseMinigames>()->myScene, c.scene);
        EXPECT_TRUE(h.log().errors().empty());
    }
}

TEST(CanvasBaseMinigames, WithoutACanvasItLogsAndStillFitsTheCamera) {
    Harness h;
    frameScene(h, "MgBareLandscape", O::Left, false);
    ASSERT_EQ(h.log().errors().size(), 1u);
    EXPECT_EQ(h.log().errors().front(), "Debe tener el componente");
    GameObject* cam = h.find("Main Camera");
    EXPECT_NE(cam->getComponent<AdaptativeCameraLandscape>(), nullptr);
    EXPECT_EQ(cam->getComponent<AdaptativeCameraPortrait>(), nullptr);
    // No home button was taken, so none was moved.
    auto* rt = h.find("Frame/Home")->getComponent<engine::RectTransform>();
    EXPECT_EQ(rt->anchoredPosition(), Vector2(10, 20));
}

// ---- panels ---------------------------------------------------------------------------

struct Counter : Component {
    int calls = 0;
    void hit() { ++calls; }
};

// A panel resting at (900, 500) on a 1920x1080 screen.
ModalAnimation* makePanel(Harness& h, ModalAnimation::AnimationDirection in,
                          ModalAnimation::AnimationDirection out, Counter** counter = nullptr) {
    // Off-screen points are the rest position moved by one screen width or height, so the size is
    // fixed before the panel wakes and reads it.
    engine::RenderSystem::of(h.world()).setScreenSize(1920, 1080);
    GameObject* g = GameObject::create("Panel");
    // The panel stays inactive until its rest position, directions and durations are set.
    // Activating it at the end starts the entrance, which would otherwise run with default values.
    g->setActive(false);
    g->transform()->setPosition({900, 500, 0});
    auto* m = g->addComponent<ModalAnimation>();
    m->enterDirection = in;
    m->exitDirection = out;
    m->enterDuration = 0.4f;
    m->exitDuration = 0.3f;
    auto* c = g->addComponent<Counter>();
    // The listener keeps a raw pointer to the counter. Both components sit on the same object, so
    // the counter lives as long as the event that calls it.
    m->onCompleteExit.addListener([c] { c->hit(); });
    if (counter) *counter = c;
    g->setActive(true);
    return m;
}

TEST(ModalAnimation, EntersFromEachEdgeAndLeavesToEachEdgeThenRestsHidden) {
    using D = ModalAnimation::AnimationDirection;
    struct Case {
        D in, out;
        Vector3 enterFrom, exitTo;
    };
    // With rest at (900, 500) on 1920x1080, the bottom point is y = 500 - 1080 = -580 and the top
    // 1580; the left point is x = 900 - 1920 = -1020 and the right 2820. The axis not used keeps
    // its rest value.
    const Case cases[] = {
        {D::Bottom, D::Left, {900, -580, 0}, {-1020, 500, 0}},
        {D::Top, D::Right, {900, 1580, 0}, {2820, 500, 0}},
        {D::Left, D::Bottom, {-1020, 500, 0}, {900, -580, 0}},
        {D::Right, D::Top, {2820, 500, 0}, {900, 1580, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.in));
        Harness h;
        Counter* exits = nullptr;
        ModalAnimation* m = makePanel(h, c.in, c.out, &exits);
        Transform* t = m->transform();
        EXPECT_EQ(t->position(), c.enterFrom);  // one screen away, at once
        EXPECT_FALSE(m->runAgain);
        h.advance(0.2f);
        EXPECT_GT(glm::length(t->position() - c.enterFrom), 100.0f);
        // Together with the 0.2 s above this makes 0.45 s, just past the 0.4 s entrance. The exit
        // is sampled the same way, at 0.15 s and 0.35 s of its 0.3 s.
        h.advance(0.25f);
        EXPECT_EQ(t->position(), Vector3(900, 500, 0));
        EXPECT_TRUE(m->runAgain);
        m->hide();
        h.advance(0.15f);
        EXPECT_TRUE(m->gameObject()->activeSelf());
        h.advance(0.2f);
        EXPECT_FALSE(m->gameObject()->activeSelf());
        EXPECT_EQ(t->position(), Vector3(900, 500, 0));  // back at rest, ready
        EXPECT_EQ(exits->calls, 1);
    }
}

TEST(ModalAnimation, TheExitEndsAtTheOffScreenPointOfWhereHideWasCalled) {
    using D = ModalAnimation::AnimationDirection;
    Harness h;
    ModalAnimation* m = makePanel(h, D::Bottom, D::Left);
    h.advance(0.1f);  // mid-entrance
    Vector3 at = m->transform()->position();
    Vector3 last{0};
    // The end point can be seen only from this event, because the panel is put back at its rest
    // position when the exit is over.
    m->onCompleteExit.addListener([&] { last = m->transform()->position(); });
    m->hide();
    EXPECT_EQ(m->transform()->position(), Vector3(900, 500, 0));  // jumps to rest first
    h.advance(0.5f);
    // The target is measured from where the panel stood at the call, before the jump to rest. So x
    // ends at 900 - 1920 = -1020, while y is the height reached in mid-entrance and not 500.
    EXPECT_EQ(last, Vector3(at.x - 1920, at.y, 0));
}

TEST(ModalAnimation, ASecondHideDuringTheExitEndsItOnce) {
    using D = ModalAnimation::AnimationDirection;
    Harness h;
    Counter* exits = nullptr;
    ModalAnimation* m = makePanel(h, D::Top, D::Bottom, &exits);
    h.advance(0.5f);
    m->hide();
    // A third of the 0.3 s exit has passed, so the second call arrives while the first exit is
    // still running. It must neither start another one nor raise the event twice.
    h.advance(0.1f);
    m->hide();  // a double tap on the close button
    h.advance(1.0f);
    EXPECT_EQ(exits->calls, 1);
    m->hide();  // hidden already: a scene event calling it again does nothing
    h.advance(1.0f);
    EXPECT_EQ(exits->calls, 1);
    EXPECT_FALSE(m->gameObject()->activeSelf());
    EXPECT_EQ(m->transform()->position(), Vector3(900, 500, 0));
}

TEST(OpenPanel, ShowsThePanelWhichSlidesInAgainAfterAnExit) {
    using D = ModalAnimation::AnimationDirection;
    Harness h;
    ModalAnimation* m = makePanel(h, D::Bottom, D::Top);
    h.advance(0.5f);
    m->hide();
    h.advance(0.5f);
    ASSERT_FALSE(m->gameObject()->activeSelf());
    GameObject* opener = GameObject::create("Open");
    auto* open = opener->addComponent<OpenPanel>();
    open->panel = m->gameObject();
    ASSERT_TRUE(open->button);  // added, since the object had none
    // The click is raised directly, with no frame stepped. The panel must already be active and at
    // y = 500 - 1080 = -580 when this returns, so it is never drawn at rest before sliding in.
    open->button->onClick.invoke();
    EXPECT_TRUE(m->gameObject()->activeSelf());
    EXPECT_EQ(m->transform()->position(), Vector3(900, -580, 0));
    h.advance(0.5f);
    EXPECT_EQ(m->transform()->position(), Vector3(900, 500, 0));
    EXPECT_TRUE(h.log().errors().empty());
}

// ---- MinigameBaseController --------------------------------------------------------------

struct DefaultStart : MinigameBaseController {
    int inits = 0;
    void Init() override { ++inits; }
    void Restart() override {}
    void Exit() override {}
};

struct OwnStart : MinigameBaseController {
    int inits = 0;
    void Init() override { ++inits; }
    void Restart() override {}
    void Exit() override {}
    void start() override {}  // replaces the default step completely
};

TEST(MinigameBaseController, TheDefaultStartTakesTheSourceAndInitsOnceAndAnOwnStartReplacesIt) {
    Harness h;
    GameObject* a = GameObject::create("A");
    auto* source = a->addComponent<engine::AudioSource>();
    auto* d = a->addComponent<DefaultStart>();
    auto* o = GameObject::create("B")->addComponent<OwnStart>();
    // Three frames are stepped, not one, so a start step that ran again in a later frame would
    // show as a count above 1.
    h.step(3);
    EXPECT_EQ(d->inits, 1);
    EXPECT_TRUE(d->startFunctionRun);
    EXPECT_EQ(d->audioSource.get(), source);
    // The override doesn't call the base version, so neither Init nor the flag is touched. A
    // controller that replaces start() must do for itself whatever it needs from the default step.
    EXPECT_EQ(o->inits, 0);
    EXPECT_FALSE(o->startFunctionRun);
}

TEST(MinigameBaseController, PlayAudioClipTellsTheLengthOfWhatItStarted) {
    Harness h;
    GameObject* a = GameObject::create("A");
    a->addComponent<engine::AudioSource>();
    auto* d = a->addComponent<DefaultStart>();
    h.step(1);
    auto clip = engine::AudioClip::loadFile(std::filesystem::path(TAPLAND_FIXTURES_DIR) / "media" /
                                            "tone2_5.ogg");
    ASSERT_TRUE(clip);
    // The result is the clip's length in seconds, which a caller can use as the time to wait until
    // the sound ends.
    EXPECT_NEAR(d->playAudioClip(clip), 2.5f, 1e-3f);
    EXPECT_TRUE(d->audioSource->isPlaying());
    EXPECT_EQ(d->audioSource->clip(), clip);
    // No clip, then no source: nothing plays, a wait on the result ends at once.
    EXPECT_EQ(d->playAudioClip(nullptr), 0.0f);
    // Only the field is cleared; the source component is still on the object. The zero below shows
    // that the call relies on the field and doesn't search for a source again.
    d->audioSource = nullptr;
    EXPECT_EQ(d->playAudioClip(clip), 0.0f);
    // Each of the two refused calls logs one error, and the call that played logs none.
    EXPECT_EQ(h.log().errors().size(), 2u);
}

}  // namespace
