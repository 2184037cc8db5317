// Space flight as a child plays it: the real scene on a portrait screen, driven through
// its buttons and the rocket's flight with a fixed clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../robustness/touch_storm.h"
#include "../scene_flow/flow_fixture.h"
#include "Model/multilanguage.h"
#include "engine/audio/audio_source.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "engine/ui/rect_transform.h"
#include "games/space/game_controller_space.h"
#include "games/space/rotate_earth.h"
#include "games/space/space_field.h"
#include "games/space/teleporter.h"
#include "scene_flow/menu_grid.h"

namespace {

// Checks the space game from the outside: the autopilot loop, steering, nitro, edge wrapping,
// planets, stars, teleporters, the controls on several screen shapes, and the way in from and back
// to the menu. Tests build a fresh world, act through touches or by moving the rocket and camera
// directly, let the clock run, then read the controller and scene objects. The clock only moves
// when a test steps it, so waits are exact and the order of calls decides the result. Most tests
// first take the rocket off autopilot, which comes back ten seconds after the last steering press.
constexpr const char* kScene = "MgSpacePortrait";

// A loaded scene with its controller and rocket looked up once, plus helpers that act as fingers
// or place things. Both pointers belong to the first load, so a test that loads the scene again
// must not go on using them.
struct SpaceWorld {
    engine::testing::Harness h;
    GameControllerSpace* ctl = nullptr;
    Transform* rocket = nullptr;

    explicit SpaceWorld(int W = 1080, int H = 1920) {
        // The screen size goes in before the project and scene load, so the scene starts up at the
        // shape under test. The two steps after loading let objects start before the controller is
        // looked up.
        engine::RenderSystem::of(h.world()).setScreenSize(W, H);
        EXPECT_TRUE(engine::loadProject(h.world(), engine::contentDir()));
        EXPECT_TRUE(h.loadScene(kScene));
        h.step(2);
        ctl = GameObject::findObjectOfType<GameControllerSpace>();
        rocket = h.find("Rocket")->transform();
    }

    // A control's rectangle in screen pixels (its canvas is drawn through the camera).
    engine::Rect controlRect(const char* name) {
        // Corners 0 and 2 are diagonally opposite, so two projected points give the whole
        // rectangle. The result holds only for where the camera stands now.
        std::string path = std::string("Controls/") + name;
        auto c = h.find(path)->getComponent<engine::RectTransform>()->worldCorners();
        engine::Camera* cam = engine::Camera::main();
        Vector3 a = cam->worldToScreenPoint(c[0]), b = cam->worldToScreenPoint(c[2]);
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    Vector2 control(const char* name) {
        // Worked out anew for each touch, because the camera may have moved between a press and
        // its release.
        engine::Rect r = controlRect(name);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void press(const char* name, int finger = 0) {
        h.touchDown(finger, control(name));
        // One frame passes so that the touch has been handled before the caller checks anything.
        h.step();
    }
    void release(const char* name, int finger = 0) {
        h.touchUp(finger, control(name));
        h.step();
    }
    void tap(const char* name) {
        press(name);
        release(name);
    }
    // A child's tap: down for a few frames, then up.
    void tapWorld(Vector2 p) {
        // Down and up use the same world point, so the camera should stand still meanwhile,
        // otherwise the two could fall on different screen points. A whole tap takes four frames,
        // which the spin checks have to allow for.
        engine::testing::touchDownWorld(h, 0, p);
        h.step(3);
        engine::testing::touchUpWorld(h, 0, p);
        h.step();
    }
    // The rocket held where the test puts it: manual flight at no speed.
    void holdRocket() {
        // The press switches to manual flight and only then is the speed set to zero. The hold is
        // not permanent: ten seconds after the press the autopilot takes over, and nitro sets
        // maxSpeed again.
        tap("SteerLeft");
        ctl->maxSpeed = 0;
    }
    void putRocket(Vector2 p) {
        // The rocket jumps there without crossing what lies between, and keeps its depth. The
        // physics step in the frames that follow is what lets triggers at the new place notice it.
        rocket->setPosition({p.x, p.y, rocket->position().z});
        // Every frame has a physics step at 50 Hz within three frames.
        h.step(3);
    }
    // Camera fixed on a point (to tap there).
    void lookAt(Vector2 p) {
        // Following is switched off first, or the camera would drift back towards the rocket. It
        // stays off for the rest of the test.
        ctl->followCamera->follow = false;
        Transform* cam = ctl->followCamera->transform();
        cam->setPosition({p.x, p.y, cam->position().z});
        h.step();
    }
    Vector2 at(const char* path) {
        Vector3 p = h.find(path)->transform()->position();
        return {p.x, p.y};
    }
    float now() { return static_cast<float>(h.world().time().time); }
};

// Two seconds at 5 units a second make 10 units. The distance is measured straight from start to
// end, so it also relies on the first stretch of the loop being nearly straight.
TEST(SpaceFlight, TheRocketFliesTheLoopOnItsOwnUntilTheChildSteers) {
    SpaceWorld w;
    ASSERT_NE(w.ctl, nullptr);
    EXPECT_TRUE(w.ctl->automaticPilot);
    Vector3 start = w.rocket->position();
    w.h.advance(2.0f);
    // Five units a second along the loop; the camera follows.
    EXPECT_NEAR(glm::length(w.rocket->position() - start), 10.0f, 0.3f);
    Vector3 cam = engine::Camera::main()->transform()->position();
    EXPECT_LT(std::abs(cam.x - w.rocket->position().x), 5.0f);
    EXPECT_LT(std::abs(cam.y - w.rocket->position().y), 5.0f);
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
}

// The first press comes at 0 s and the second at about 4.9 s. A check 9.8 s after the second is
// some 14.7 s after the first, so still being manual there shows that the second press restarted
// the wait. At 10.1 s the autopilot must be back.
TEST(SpaceFlight, SteeringTurnsWhileHeldAndEachPressStartsTheTenSecondsAgain) {
    SpaceWorld w;
    w.press("SteerLeft");
    EXPECT_FALSE(w.ctl->automaticPilot);
    EXPECT_EQ(w.ctl->direction, 1);
    float a0 = w.rocket->eulerAngles().z;
    w.h.advance(0.5f);
    // Anticlockwise at 150 degrees a second while held.
    float turned = std::fmod(w.rocket->eulerAngles().z - a0 + 720.0f, 360.0f);
    EXPECT_NEAR(turned, 75.0f, 3.0f);
    w.release("SteerLeft");
    EXPECT_EQ(w.ctl->direction, 0);
    float a1 = w.rocket->eulerAngles().z;
    Vector3 p1 = w.rocket->position();
    w.h.advance(1.0f);
    // Straight on along its nose, at its manual speed.
    EXPECT_NEAR(w.rocket->eulerAngles().z, a1, 0.01f);
    Vector3 moved = w.rocket->position() - p1;
    EXPECT_NEAR(glm::length(moved), w.ctl->maxSpeed, 0.15f);
    // The angle from atan2 lies between -180 and 180, so the heading is folded into the same range
    // first: 285 becomes -75.
    EXPECT_NEAR(std::atan2(moved.y, moved.x) * engine::kRad2Deg, std::remainder(a1, 360.0f), 0.5f);

    // A second press 5 s after the first: manual for 10 s from then.
    w.h.advance(3.4f);
    w.press("SteerRight");
    EXPECT_EQ(w.ctl->direction, -1);
    w.release("SteerRight");
    float second = w.now();
    w.h.advance(9.8f - (w.now() - second));
    EXPECT_FALSE(w.ctl->automaticPilot) << "the first press's 10 s ran out";
    w.h.advance(0.3f);
    EXPECT_TRUE(w.ctl->automaticPilot);
    // The autopilot goes on from the nearest dot.
    Vector3 r = w.rocket->position();
    // The expected dot is searched for here independently, by distance in x and y without depth.
    // The first of two equally near dots wins.
    int nearest = -1;
    float best = 1e9f;
    for (std::size_t i = 0; i < w.ctl->dots.size(); ++i) {
        Vector3 d = w.ctl->dots[i]->transform()->position();
        float dist = std::hypot(d.x - r.x, d.y - r.y);
        if (dist < best) best = dist, nearest = static_cast<int>(i);
    }
    EXPECT_EQ(w.ctl->dotIndex, nearest);
    // The index and the target must name the same dot, or the rocket would head for one dot while
    // the controller counted from another.
    EXPECT_EQ(w.ctl->followPoints->targetWayPoint.get(), w.ctl->dots[nearest]->transform());
    EXPECT_TRUE(w.ctl->followPoints->isPlay);
}

// Both speeds are checked because followPoints carries the rocket on autopilot and maxSpeed is its
// manual speed; a change to only one would show once control passed over. The second press comes
// about 2 s after the first, so the trail still showing 2.9 s later is well past the first press's
// three seconds.
TEST(SpaceFlight, NitroLastsThreeSecondsFromTheLastPressThenSettlesAtFive) {
    SpaceWorld w;
    GameObject* trail = w.ctl->superSonicParticles.get();
    EXPECT_FALSE(trail->activeSelf());
    w.h.advance(0.5f);
    w.tap("Nitro");
    EXPECT_TRUE(trail->activeSelf());
    EXPECT_EQ(w.ctl->followPoints->speed, 8.0f);
    EXPECT_EQ(w.ctl->maxSpeed, 8.0f);
    EXPECT_TRUE(w.h.find("AudioManager")->getComponent<engine::AudioSource>()->isPlaying());
    w.h.advance(2.0f);
    w.tap("Nitro");
    float second = w.now();
    w.h.advance(2.9f - (w.now() - second));
    EXPECT_TRUE(trail->activeSelf()) << "the first press's 3 s ran out";
    EXPECT_EQ(w.ctl->followPoints->speed, 8.0f);
    w.h.advance(0.2f);
    EXPECT_FALSE(trail->activeSelf());
    EXPECT_EQ(w.ctl->followPoints->speed, 5.0f);
    EXPECT_EQ(w.ctl->maxSpeed, 5.0f);
}

// Each start lies 0.4 units inside its edge: the top case starts at 21.6, while the bottom case
// arrives near 22. At 5 units a second that is covered in about 0.08 s, well within the 30 frames
// allowed.
TEST(SpaceFlight, FlyingOffAnyEdgeComesInAtTheOppositeOneWithTheRocketInItsPlaceOnScreen) {
    struct Case {
        const char* edge;
        Vector2 from;
        float heading;
        Vector2 arrivesNear;  // where the camera lands
    };
    for (const Case& c :
         {Case{"top", {10, 21.6f}, 90, {10, -30}}, Case{"bottom", {-5, -29.6f}, 270, {-5, 22}},
          Case{"left", {-59.6f, 3}, 180, {60, 3}}, Case{"right", {59.6f, -8}, 0, {-60, -8}}}) {
        SCOPED_TRACE(c.edge);
        SpaceWorld w;
        w.tap("SteerLeft");
        // Set after the tap, since the frame of steering turns the rocket a little.
        w.rocket->setEulerAngles({0, 0, c.heading});
        w.rocket->setPosition({c.from.x, c.from.y, w.rocket->position().z});
        // The camera a little off the rocket, as the follow camera leaves it.
        Transform* cam = engine::Camera::main()->transform();
        // With the camera off centre, a wrap that simply centred it on the rocket would show as a
        // jump on screen. Rocket and camera have to move by the same amount.
        cam->setPosition({c.from.x - 1.2f, c.from.y + 0.8f, cam->position().z});
        auto* camera = engine::Camera::main();
        Vector3 before = camera->worldToScreenPoint(w.rocket->position());
        Vector3 last = w.rocket->position();
        bool wrapped = false;
        // A wrap shows as a move of more than 10 units in one frame, where normal flight covers
        // about 0.08. The screen point is taken just before each step, so when the loop ends it
        // belongs to the last frame before the jump.
        for (int i = 0; i < 30 && !wrapped; ++i) {
            before = camera->worldToScreenPoint(w.rocket->position());
            w.h.step();
            wrapped = glm::length(w.rocket->position() - last) > 10.0f;
            last = w.rocket->position();
        }
        ASSERT_TRUE(wrapped);
        Vector3 after = camera->worldToScreenPoint(w.rocket->position());
        // One frame's flight and camera smoothing: a few pixels.
        EXPECT_NEAR(after.x, before.x, 12.0f);
        EXPECT_NEAR(after.y, before.y, 12.0f);
        Vector3 cp = cam->position();
        EXPECT_NEAR(cp.x, c.arrivesNear.x, 2.0f);
        EXPECT_NEAR(cp.y, c.arrivesNear.y, 2.0f);
        // It stays where it came in and flies on from there.
        w.h.advance(0.5f);
        // Half a second later the rocket must still be inside the field. Arriving exactly on an
        // edge could otherwise set off the opposite wrap and send it back.
        Vector3 r = w.rocket->position();
        EXPECT_TRUE(
            r.x >= GameControllerSpace::FIELD_LEFT && r.x <= GameControllerSpace::FIELD_RIGHT &&
            r.y >= GameControllerSpace::FIELD_BOTTOM && r.y <= GameControllerSpace::FIELD_TOP);
        EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
    }
}

// A tap adds about 200 to the resting 40, less what easing takes off during the tap's own frames,
// hence 240 with a wide tolerance. Twelve taps at most are tried, so a limit that is never reached
// fails the test instead of looping for ever.
TEST(SpaceFlight, ATappedPlanetSpinsFasterUpToALimitAndEasesBack) {
    SpaceWorld w;
    w.holdRocket();
    Vector2 earth = w.at("Planets/Planet2");
    w.lookAt(earth);
    auto* planet = w.h.find("Planets/Planet2/Globe")->getComponent<RotateEarth>();
    auto* sound = w.h.find("Planets/Planet2")->getComponent<engine::AudioSource>();
    EXPECT_NEAR(planet->rotationSpeed, 40.0f, 0.01f);
    w.tapWorld(earth);
    EXPECT_NEAR(planet->rotationSpeed, 240.0f, 25.0f);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(sound->clip(), planet->planetSpin);
    for (int i = 0; i < 12 && planet->rotationSpeed < RotateEarth::MAX_TAP_SPEED; ++i)
        w.tapWorld(earth);
    ASSERT_GE(planet->rotationSpeed, RotateEarth::MAX_TAP_SPEED);
    // Silenced first, so that a playing source after the next tap could only come from that tap.
    sound->stop();
    float fast = planet->rotationSpeed;
    w.tapWorld(earth);
    // Easing goes on during the tap, so a tap that adds nothing leaves the speed lower than
    // before.
    EXPECT_LT(planet->rotationSpeed, fast) << "a tap at full spin added speed";
    EXPECT_FALSE(sound->isPlaying()) << "a tap at full spin made a sound";
    // 250 degrees a second slower each second, down to about 40.
    w.h.advance(2.0f);
    // Two seconds take off 500 and two frames of the tap another 8.3 or so; the tolerance covers
    // its remaining frames.
    EXPECT_NEAR(planet->rotationSpeed, fast - 500.0f - 2 * 250.0f / 60.0f, 15.0f);
    w.h.advance(10.0f);
    EXPECT_NEAR(planet->rotationSpeed, 40.0f, 5.0f);
}

TEST(SpaceFlight, APlanetShowsAndSaysItsNameInTheCurrentLanguageAsTheRocketPasses) {
    SpaceWorld w;
    w.holdRocket();
    // Init comes before the instance is read, as the voices are looked up through it below.
    Model::MultilanguageSounds::Init();
    auto* voices = Model::MultilanguageSounds::instance.get();
    ASSERT_NE(voices, nullptr);
    auto* planet = w.h.find("Planets/Planet3/Globe")->getComponent<RotateEarth>();
    GameObject* label = planet->animateGameObject->gameObject();
    auto* voice = w.h.find("Planets/Planet3/Voice")->getComponent<engine::AudioSource>();
    auto* blop = w.h.find("Planets/Planet3")->getComponent<engine::AudioSource>();
    EXPECT_EQ(planet->itemType, 3);
    Vector3 lp = label->transform()->position();
    // The distances are measured from the label, whose place is read while it is still hidden. An
    // offset of (2, 2) is about 2.8 units away, inside the 6 at which the name appears.
    Vector2 top{lp.x, lp.y};
    for (int lang : {Model::MultilanguageManager::ENG, Model::MultilanguageManager::SPA}) {
        SCOPED_TRACE(lang);
        // The language changes while the label is hidden, so the next approach has to pick up the
        // new one. The last move of each pass, to 19 units, hides it again for the following pass.
        Model::MultilanguageManager::instance->changeLanguage(lang);
        EXPECT_FALSE(label->activeSelf());
        w.putRocket({top.x + 2, top.y + 2});
        EXPECT_TRUE(label->activeSelf());
        EXPECT_EQ(blop->clip(), planet->blop);
        EXPECT_TRUE(blop->isPlaying());
        // The voice's clip is compared with the current language's recording. Only three frames
        // have passed since the approach, so a voice still waiting out its delay already counts as
        // playing.
        EXPECT_EQ(voice->clip(), voices->getSound("planetNames", 3));
        EXPECT_TRUE(voice->isPlaying());  // due 0.5 s after the blop
        // Between 6 and 18 units away nothing changes; beyond 18 the label goes.
        w.putRocket({top.x + 12, top.y});
        EXPECT_TRUE(label->activeSelf());
        w.putRocket({top.x + 19, top.y});
        EXPECT_FALSE(label->activeSelf());
    }
    // Guards the clip comparison above, which would also hold with null on both sides. The loop
    // below checks all eight names in the language left set, SPA.
    EXPECT_NE(voices->getSound("planetNames", 3), nullptr);
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(voices->getSound("planetNames", i), nullptr) << i;
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
}

TEST(SpaceFlight, AStarPopsOnceAndIsWholeAgainFiveSecondsLater) {
    SpaceWorld w;
    w.holdRocket();
    // A star off the loop, so that the test alone sends the rocket through it.
    GameObject* starObj = w.h.find("Stars/Star40");
    auto* star = starObj->getComponent<BackgroundObject>();
    auto* look = starObj->getComponent<engine::SpriteRenderer>();
    Vector2 p = w.at("Stars/Star40");
    // Counts live particle systems whose object name begins with the burst's name; rfind from
    // position 0 matches only at the start. Comparing with the count taken beforehand keeps any
    // others out of the result.
    auto bursts = [] {
        int n = 0;
        for (auto* ps : GameObject::findObjectsOfType<engine::ParticleSystem>())
            if (ps->gameObject()->name().rfind("space_star_burst", 0) == 0) ++n;
        return n;
    };
    int before = bursts();
    w.putRocket(p);
    // The star is hidden by its renderer while its object stays active, so its sound can play and
    // it can come back.
    EXPECT_FALSE(star->isActive);
    EXPECT_FALSE(look->enabled());
    EXPECT_TRUE(starObj->getComponent<engine::AudioSource>()->isPlaying());
    EXPECT_EQ(bursts(), before + 1);
    float popped = w.now();
    // Out and back in within 5 s: nothing.
    w.putRocket({p.x + 4, p.y});
    w.h.advance(2.0f);
    w.putRocket(p);
    EXPECT_EQ(bursts(), before);  // the first burst is gone, no second one
    EXPECT_FALSE(look->enabled());
    // The rocket leaves before the star returns, so that the next move in is a new entry. Nine
    // frames and 2 s have passed since the pop was timed, about 2.15 s, leaving 2.9 s to wait.
    w.putRocket({p.x + 4, p.y});
    w.h.advance(5.05f - (w.now() - popped));
    EXPECT_TRUE(star->isActive);
    EXPECT_TRUE(look->enabled());
    w.putRocket(p);
    EXPECT_FALSE(star->isActive);
    EXPECT_EQ(bursts(), before + 1);
}

TEST(SpaceFlight, ATeleporterSendsOnlyTheRocketOnceAtATimeAndItKeepsItsSize) {
    SpaceWorld w;
    w.holdRocket();
    // Kept from before the first teleport, because the rocket is shrunk to almost nothing on the
    // way and must return to exactly this size.
    Vector3 size = w.rocket->localScale();
    Vector2 t0 = w.at("Teleporters/T0"), t2 = w.at("Teleporters/T2"), t3 = w.at("Teleporters/T3");
    auto* audio = w.h.find("Teleporters/T2")->getComponent<engine::AudioSource>();

    // Something else flying in (a body that is not the rocket) stays where it is.
    GameObject* rock = GameObject::create("Rock");
    rock->addComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
    rock->addComponent<engine::CircleCollider2D>()->radius = 0.5f;
    rock->transform()->setPosition({t2.x, t2.y, 0});
    w.h.advance(0.5f);
    EXPECT_FALSE(Teleporter::teleportActive);
    EXPECT_EQ(rock->transform()->localScale(), Vector3(1, 1, 1));
    // Moved well above the field, out of the way of the rocket's turn.
    rock->transform()->setPosition({0, 40, 0});

    // Into T2, and T0 a frame later: the first claims the teleport at once.
    w.putRocket(t2);
    // The flag is static, shared by all teleporters. Since T2 has claimed it, T0 must ignore the
    // rocket three frames later, and the trip ends at T3, T2's partner, not at T1.
    EXPECT_TRUE(Teleporter::teleportActive);
    w.putRocket(t0);
    w.h.advance(0.3f);
    EXPECT_TRUE(audio->isPlaying());
    w.h.advance(0.2f);
    // The rocket comes out half a unit right of and above the partner. It is checked while still
    // tiny, which shows that the move happens between shrinking and growing.
    EXPECT_NEAR(w.rocket->position().x, t3.x + 0.5f, 0.01f);
    EXPECT_NEAR(w.rocket->position().y, t3.y + 0.5f, 0.01f);
    EXPECT_LT(w.rocket->localScale().x, 0.01f);
    w.h.advance(0.8f);
    EXPECT_NEAR(w.rocket->localScale().x, size.x, 1e-4f);
    EXPECT_NEAR(w.rocket->localScale().y, size.y, 1e-4f);

    // Within 2.5 s of the shrink, another teleporter does nothing.
    w.putRocket(t0);
    w.h.advance(0.5f);
    EXPECT_NEAR(w.rocket->position().x, t0.x, 0.01f);
    // Compared exactly, unlike just above: the growth has to finish on the original size, or small
    // errors would add up over many teleports.
    EXPECT_EQ(w.rocket->localScale(), size);
    // Later it works again (T0 leads to T1).
    w.putRocket({t0.x + 5, t0.y});
    w.h.advance(1.0f);
    EXPECT_FALSE(Teleporter::teleportActive);
    w.putRocket(t0);
    w.h.advance(1.5f);
    Vector2 t1 = w.at("Teleporters/T1");
    EXPECT_NEAR(w.rocket->position().x, t1.x + 0.5f, 0.01f);
    EXPECT_EQ(w.rocket->localScale(), size);
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
}

// Being static, the flag outlives the scene. If it stayed set after leaving halfway, the
// teleporters of the next visit would ignore the rocket.
TEST(SpaceFlight, LeavingInTheMiddleOfATeleportLeavesTheTeleportersOpen) {
    SpaceWorld w;
    w.holdRocket();
    w.putRocket(w.at("Teleporters/T2"));
    ASSERT_TRUE(Teleporter::teleportActive);
    ASSERT_TRUE(w.h.loadScene(kScene));
    w.h.step(2);
    EXPECT_FALSE(Teleporter::teleportActive);
}

TEST(SpaceFlight, AfterATouchStormTheControlsAndPlanetsStillAnswer) {
    SpaceWorld w;
    // The back button kept out of the storm, as a child who plays on would.
    w.h.find("GlobalBackCanvas")->setActive(false);
    // The storm runs for 3600 frames, a minute at 60 a second. Its touches are released before the
    // deliberate taps, so that none is still down to disturb them.
    robustness::TouchStorm storm(w.h, 22);
    for (int i = 0; i < 60 * 60; ++i) {
        storm.feed();
        w.h.step();
    }
    storm.release();
    w.h.step(10);
    // The steps below use pointers from the first load, so the storm must not have led to another
    // scene.
    ASSERT_EQ(w.h.world().scenes().activeScene().name(), kScene);
    w.h.advance(11.0f);  // the last steering press runs out
    ASSERT_TRUE(w.ctl->automaticPilot);
    w.tap("SteerRight");
    EXPECT_FALSE(w.ctl->automaticPilot);
    w.tap("Nitro");
    EXPECT_TRUE(w.ctl->superSonicParticles.get()->activeSelf());
    w.ctl->maxSpeed = 0;
    Vector2 venus = w.at("Planets/Planet1");
    // With the camera no longer following, the tap lands on the planet wherever the rocket goes
    // during the long wait.
    w.lookAt(venus);
    auto* planet = w.h.find("Planets/Planet1/Globe")->getComponent<RotateEarth>();
    w.h.advance(12.0f);  // any storm spin eases off
    // The resting speed is read, not assumed, so the check concerns only the 200 that a tap adds.
    float speed = planet->rotationSpeed;
    w.tapWorld(venus);
    EXPECT_NEAR(planet->rotationSpeed, speed + 200.0f, 25.0f);
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
}

// The number at the end of the name counts, so "P-0-3" gives 3 and not 0, and a name without one
// gives -1.
TEST(SpaceFlight, ADotWhoseNumberIsOffTheListNeverSendsTheRocketAstray) {
    EXPECT_EQ(GameControllerSpace::numberInName("Dot12"), 12);
    EXPECT_EQ(GameControllerSpace::numberInName("P-0-3"), 3);
    EXPECT_EQ(GameControllerSpace::numberInName("Dot"), -1);
    SpaceWorld w;
    // Renamed past the end of the list after start: the autopilot keeps to the list.
    w.ctl->dots[4]->setName("Dot99");
    w.holdRocket();
    Vector2 dot = w.at("Dots/Dot99");
    w.putRocket({dot.x + 1, dot.y});
    w.h.advance(10.2f);
    EXPECT_TRUE(w.ctl->automaticPilot);
    EXPECT_EQ(w.ctl->dotIndex, 4);
    w.h.advance(3.0f);
    EXPECT_GE(w.ctl->followPoints->currentWayPoint, 5);
}

// Limits are taken from the camera's own rectangle, not the window, since the view may fill only
// part of a wide one. One pixel of slack allows for rounding.
TEST(SpaceFlight, OnEveryScreenShapeTheControlsAreInTheViewAFingerWideAndWork) {
    struct Shape {
        const char* name;
        int W, H;
    };
    for (Shape s :
         {Shape{"9:16", 1080, 1920}, Shape{"3:4", 1080, 1440}, Shape{"9:21", 1080, 2520},
          Shape{"4:3", 1440, 1080}, Shape{"16:9", 1920, 1080}, Shape{"21:9", 2520, 1080}}) {
        SCOPED_TRACE(s.name);
        SpaceWorld w(s.W, s.H);
        engine::Camera* cam = engine::Camera::main();
        engine::Rect view = cam->pixelRect();
        // Pixels to a world unit in this view.
        float unit = view.height / (2 * cam->orthographicSize);
        for (const char* c : {"SteerLeft", "SteerRight", "Nitro"}) {
            SCOPED_TRACE(c);
            engine::Rect r = w.controlRect(c);
            EXPECT_GE(r.x, view.x - 1);
            EXPECT_GE(r.y, view.y - 1);
            EXPECT_LE(r.x + r.width, view.x + view.width + 1);
            EXPECT_LE(r.y + r.height, view.y + view.height + 1);
            EXPECT_GE(r.width / unit, 1.4f);
        }
        w.tap("SteerRight");
        EXPECT_FALSE(w.ctl->automaticPilot);
        w.tap("Nitro");
        EXPECT_TRUE(w.ctl->superSonicParticles->activeSelf());
    }
}

TEST(SpaceFlight, ItsMenuIconOpensItAndTheBackButtonOrItsExitReturnToTheMenu) {
    flowtest::FlowWorld w;
    ASSERT_TRUE(w.open("MainMenu"));
    w.h.advance(4.6f);
    GameObject* grid = w.h.find("MenuCanvas/ScrollView/IconsGrid");
    GameObject* icon = nullptr;
    // The icon is found by part of its name, so its place in the grid does not matter.
    for (Transform* c : grid->transform()->children())
        if (c->gameObject()->name().find("MgSpace-Portrait") != std::string::npos)
            icon = c->gameObject();
    ASSERT_NE(icon, nullptr);
    Vector2 at = flowtest::worldOf(icon);
    w.press(at);
    w.lift(at);
    EXPECT_NE(GameObject::find("Voice game_space"), nullptr) << "the menu says the game's name";
    ASSERT_TRUE(w.waitFor(kScene, 3.0f));
    w.h.advance(3.0f);  // the curtain clears

    // Left in the middle of nitro and of a teleport: back at the menu, nothing held over.
    auto* ctl = GameObject::findObjectOfType<GameControllerSpace>();
    // Nitro and a teleport are both under way when the scene is left, so either could carry over.
    // Three frames are enough for the teleporter to notice the rocket and set its flag.
    ctl->playNitro();
    Vector3 t2 = w.h.find("Teleporters/T2")->transform()->position();
    ctl->rocket->transform()->setPosition(t2);
    w.h.step(3);
    ASSERT_TRUE(Teleporter::teleportActive);
    // The view held still, so that the button's corners and the camera agree.
    ctl->followCamera->follow = false;
    w.h.step();
    auto corners = w.h.find("GlobalBackCanvas/GlobalBackButton")
                       ->getComponent<engine::RectTransform>()
                       ->worldCorners();
    w.tapScreen(engine::testing::worldToScreen(
        {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2}));
    ASSERT_TRUE(w.waitFor("MainMenu", 1.5f));
    EXPECT_FALSE(Teleporter::teleportActive);

    // The scene's own exit goes there too.
    ASSERT_TRUE(w.open(kScene));
    w.h.advance(3.0f);
    GameObject::findObjectOfType<GameControllerSpace>()->loadMainGame();
    ASSERT_TRUE(w.waitFor("MainMenu", 1.5f));
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
}

TEST(SpaceFlight, AShownPlanetNameStaysInsideTheViewAndGoesWithItsPlanet) {
    struct Shape {
        const char* name;
        int W, H;
    };
    // The narrow portrait view, and the boxed portrait views of landscape windows.
    const Shape shapes[] = {{"9:16", 450, 800}, {"4:3", 800, 600}, {"20:9", 1000, 450}};
    // The order matters: entry i is the name of Planet i and also the end of its text key, so
    // Planet3 must show the text of planet_mars.
    const char* const planets[] = {"mercury", "venus",  "earth",  "mars",
                                   "jupiter", "saturn", "uranus", "neptune"};
    for (Shape s : shapes) {
        SpaceWorld w(s.W, s.H);
        // One hold has to last through both languages. Each planet takes 24 frames (3 to approach,
        // 17 camera places, 1 back, 3 to leave), so 16 passes take 384 frames, or 6.4 s, within
        // the ten seconds before the autopilot returns. More cases in these loops would need a new
        // hold.
        w.holdRocket();
        engine::Camera* cam = engine::Camera::main();
        for (int lang : {Model::MultilanguageManager::ENG, Model::MultilanguageManager::SPA}) {
            Model::MultilanguageManager::instance->changeLanguage(lang);
            for (int i = 0; i < 8; ++i) {
                SCOPED_TRACE(std::string(s.name) + " " + planets[i] + " lang " +
                             std::to_string(lang));
                std::string planet = "Planets/Planet" + std::to_string(i);
                Transform* label = w.h.find(planet)->transform()->find("Label");
                ASSERT_NE(label, nullptr);
                auto* text = label->find("Text")->gameObject()->getComponent<engine::TextMesh>();
                Vector3 lp = label->position();
                // At 2.5 units below the label the rocket is near enough to show the name, and it
                // stays there while only the camera moves.
                w.putRocket({lp.x, lp.y - 2.5f});
                ASSERT_TRUE(label->gameObject()->activeSelf());
                EXPECT_EQ(text->text, Model::localText(std::string("planet_") + planets[i], ""));
                // The camera anywhere from well before the planet to well after it.
                for (float dx = -12; dx <= 12; dx += 1.5f) {
                    SCOPED_TRACE(dx);
                    w.lookAt({lp.x + dx, lp.y - 2.5f});
                    engine::Rect px = cam->pixelRect();
                    // The half width follows from the half height and the view's shape: 450 by 800
                    // with a half height of 10 gives about 5.6.
                    float hh = cam->orthographicSize, hw = hh * px.width / px.height;
                    Vector3 c = cam->transform()->position();
                    engine::Rect body = w.h.find(planet + "/Body")
                                            ->getComponent<engine::SpriteRenderer>()
                                            ->bounds();
                    // Only left and right are compared, as the camera moves sideways alone. A body
                    // that merely touches the edge counts as out of view, and its name must then
                    // be off.
                    bool planetInView = body.x < c.x + hw && body.x + body.width > c.x - hw;
                    EXPECT_EQ(text->enabled(), planetInView);
                    if (!planetInView) continue;
                    std::optional<engine::Rect> r = text->worldBounds();
                    ASSERT_TRUE(r.has_value());
                    // While any part of the planet shows, the whole name keeps at least 0.45 units
                    // from all four edges, even if it has to move away from the planet's middle.
                    EXPECT_GE(r->x, c.x - hw + 0.45f);
                    EXPECT_LE(r->x + r->width, c.x + hw - 0.45f);
                    EXPECT_GE(r->y, c.y - hh + 0.45f);
                    EXPECT_LE(r->y + r->height, c.y + hh - 0.45f);
                }
                // Under its planet again once the view is there.
                w.lookAt({lp.x, lp.y - 2.5f});
                // After the sweep the name must be centred again to within 0.05, so the shifts
                // made at the edges must not add up.
                std::optional<engine::Rect> r = text->worldBounds();
                ASSERT_TRUE(r.has_value());
                EXPECT_NEAR(r->x + r->width / 2, lp.x, 0.05f);
                w.putRocket({lp.x + 40, lp.y});  // far off: the label goes
                ASSERT_FALSE(label->gameObject()->activeSelf());
            }
        }
        EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
    }
}

}  // namespace
