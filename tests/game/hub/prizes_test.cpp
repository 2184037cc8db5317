// The roulette's prizes on a small stage: the generator with templates made here, run
// with a fixed clock, touched through the harness as a child would.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "game_project.h"
#include "games/hub/items_generator.h"
#include "input/touch_button_extend.h"
#include "input/touch_handler.h"

using engine::testing::Harness;
using engine::testing::touchDownWorld;
using engine::testing::touchMoveWorld;
using engine::testing::touchUpWorld;

namespace {

// The clip has to be one that really plays, because the tests tell sound from silence by counting
// live voices.
std::shared_ptr<engine::AudioClip> sine() {
    return engine::AudioClip::loadFile(std::string(TAPLAND_FIXTURES_DIR) + "/media/sine440.wav");
}

// Draws a small circle from text, so the stage needs no art files. The pictures are alike, and
// tests tell them apart by the sprite object.
std::shared_ptr<engine::Sprite> dot(const std::string& name) {
    return engine::Sprite::fromSvgText(
        name,
        "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><circle cx='4' "
        "cy='4' r='4' fill='#e44'/></svg>");
}

// The curves are empty because only the states and their lengths matter: a hit lasts 0.5 s and the
// break 0.6 s, and each then moves on by itself. The tests wait for these states by name, so the
// spelling, "brakead" included, must match wherever it is used.
constexpr const char* kPinata = R"({
  "defaultState": "normal",
  "states": [
    {"name": "normal", "loop": true, "clip": {"duration": 1, "curves": []}},
    {"name": "hit", "clip": {"duration": 0.5, "curves": []}},
    {"name": "break-transition", "clip": {"duration": 0.6, "curves": []}},
    {"name": "brakead", "loop": true, "clip": {"duration": 1, "curves": []}}
  ],
  "transitions": [
    {"from": "hit", "to": "normal", "onEnd": true},
    {"from": "break-transition", "to": "brakead", "onEnd": true}
  ]
})";

// A template object, kept inactive outside the generator as a scene keeps them.
GameObject* floater(const std::string& name, bool withAnimalChild) {
    GameObject* g = GameObject::create(name);
    g->setActive(false);
    g->addComponent<engine::SpriteRenderer>()->sprite = dot(name);
    g->addComponent<engine::CircleCollider2D>()->radius = 0.8f;
    g->addComponent<Helpers::AutoDestroyAudio>()->audioClip = sine();
    auto* balloon = g->addComponent<Balloon>();
    // The camera sees up to 5.4, so a balloon is out of the picture before it reaches its limit at
    // 6.
    balloon->limitY = 6.0f;
    // A tap bursts it (the call is re-pointed to each copy's own balloon).
    g->addComponent<SpriteTouch>()->onPointerDownEvent.addCall(balloon, "burst");
    // The animal must be the first child, as the test reads the face from child(0).
    if (withAnimalChild)
        GameObject::create("Animal", g->transform())->addComponent<engine::SpriteRenderer>();
    return g;
}

// Wires the generator by hand to templates, a pinata, a candy rain and balls, in place of a loaded
// scene. Templates stay inactive so that they neither move nor get counted. The world in h owns
// every object, and the plain pointers here are views into it.
struct PrizeStage {
    Harness h;
    // Taken from h during initialisation, which follows the order of declaration, so h has to stay
    // above it.
    engine::AudioSystem& audio = h.world().system<engine::AudioSystem>();
    ItemsGenerator* gen = nullptr;
    FoodController* food = nullptr;
    GameObject* controls = nullptr;
    // Raised by the generator's callback, so a test can tell a prize that ends twice from one that
    // ends once.
    int completions = 0;
    std::vector<std::shared_ptr<engine::AudioClip>> animalClips;

    PrizeStage() {
        useGameMouseFinger(h);
        GameObject* cam = GameObject::create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform()->setPosition({0, 0, -10});
        cam->addComponent<engine::Camera>()->orthographicSize = 5.4f;
        auto* handler = GameObject::create("GameController")->addComponent<TouchHandler>();
        controls = GameObject::create("Controls");

        GameObject* g = GameObject::create("Prizes");
        gen = g->addComponent<ItemsGenerator>();
        gen->controls = controls;
        gen->touchHandler = Ref<TouchHandler>(handler);
        gen->modelBallon = floater("BalloonModel", false);
        gen->modelBubble = floater("BubbleModel", true);
        // Three colours against ten balloons do not divide evenly, so the second prize starts on a
        // different colour from the first. With five colours a restarted list would look just like
        // one that goes on.
        gen->colors = {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}, Color{0, 0, 1, 1}};
        // Picture and sound are paired by index, so both lists must grow together.
        for (int i = 0; i < 5; ++i) {
            gen->animals.push_back(dot("animal" + std::to_string(i)));
            animalClips.push_back(sine());
        }
        gen->animalsAudio = animalClips;

        GameObject* pinata = GameObject::create("Pinata");
        pinata->setActive(false);
        auto* anim = pinata->addComponent<engine::Animator>();
        std::string error;
        anim->controller = engine::AnimatorController::parse(kPinata, "pinata", "pinata", &error);
        EXPECT_TRUE(anim->controller) << error;
        gen->prizePinata = pinata;
        gen->pinataAnimator = Ref<engine::Animator>(anim);
        gen->pinataAudio = {sine(), sine()};
        GameObject* sweets = GameObject::create("Sweets");
        sweets->setActive(false);
        gen->candyPinataParticles = sweets;
        auto* src = g->addComponent<engine::AudioSource>();
        // A source that started by itself would add a voice and upset the counts the tests
        // compare.
        src->setPlayOnAwake(false);
        gen->Audio = Ref<engine::AudioSource>(src);

        // The candy rain: a falling food template, the eater on a moving parent, the floor.
        GameObject* rain = GameObject::create("Rain");
        food = rain->addComponent<FoodController>();
        GameObject* foodModel = GameObject::create("Food");
        foodModel->setActive(false);
        foodModel->setTag("food-item");
        foodModel->addComponent<engine::SpriteRenderer>();
        foodModel->addComponent<engine::CircleCollider2D>()->radius = 0.3f;
        foodModel->addComponent<engine::Rigidbody2D>();
        food->foodSpawn = foodModel;
        food->foodsImages = {dot("f0"), dot("f1"), dot("f2"), dot("f3")};
        // The rail is what moves when the finger drags, and the eater hangs below it as a child,
        // so tests read the parent's position.
        GameObject* eaterParent = GameObject::create("EaterRail");
        eaterParent->transform()->setPosition({0, -4, 0});
        GameObject* eater = GameObject::create("Eater", eaterParent->transform());
        eater->setActive(false);
        GameObject* mouth = GameObject::create("mouth", eater->transform());
        auto* box = mouth->addComponent<engine::BoxCollider2D>();
        box->size = {2, 1};
        // As a trigger the mouth lets food fall into it; a solid box would make the food bounce
        // off.
        box->isTrigger = true;
        auto* chew = mouth->addComponent<engine::AudioSource>();
        chew->setPlayOnAwake(false);
        chew->setClip(sine());
        mouth->addComponent<FoodTrigger>()->audioSource = Ref<engine::AudioSource>(chew);
        food->eater = eater;
        // Few pieces at short intervals keep each rain brief, so the candy test can sit through
        // all of them in 20 s.
        food->minFoodNumber = 4;
        food->maxFoodNumber = 6;
        food->foodSpwanTime = 0.3f;
        gen->foodController = Ref<FoodController>(food);

        // Five balls for the ball prize.
        GameObject* balls = GameObject::create("Balls");
        auto* spawn = balls->addComponent<Spawnballs>();
        for (int i = 0; i < 5; ++i) {
            GameObject* b = GameObject::create("BallModel" + std::to_string(i));
            b->setActive(false);
            b->addComponent<engine::CircleCollider2D>()->radius = 0.5f;
            b->addComponent<engine::Rigidbody2D>()->gravityScale = 0;
            // Both kinds of ball take part: models 1 and 3 get Ball, and 0, 2 and 4 get hitBall.
            if (i % 2)
                b->addComponent<Ball>();
            else
                b->addComponent<hitBall>()->timer = 30;
            spawn->Objects.emplace_back(b);
        }
        gen->spawnballs = Ref<Spawnballs>(spawn);

        // The callback holds a pointer to this stage, so the stage must not be copied or moved
        // once built.
        gen->onCompleteCallback([this] { ++completions; });
        h.step();
    }

    // Lists the balloons in the order they were made, which the colour and animal tests depend on.
    // The pointers go stale once a balloon bursts or passes its limit, so the list is taken afresh
    // after time has run.
    std::vector<Balloon*> floating() const {
        std::vector<Balloon*> out;
        for (Transform* c : gen->items()->children())
            if (auto* b = c->gameObject()->getComponent<Balloon>()) out.push_back(b);
        return out;
    }
    // Counts whatever the prizes have made, balls included, where floating() sees only balloons.
    std::size_t madeCount() const { return gen->items()->children().size(); }
    void tap(Vector2 at) {
        touchDownWorld(h, 0, at);
        h.step();
        touchUpWorld(h, 0, at);
        h.step();
    }
};

TEST(RoulettePrizes, BalloonColoursGoOnRoundTheListFromPrizeToPrize) {
    PrizeStage s;
    std::vector<int> seen;
    for (int prize = 0; prize < 2; ++prize) {
        s.gen->play(ItemsGenerator::BALLON);
        // The callback comes when the last balloon has been made, while all ten are still in the
        // air, so the full set can be read at this point.
        ASSERT_TRUE(s.h.stepUntil([&] { return s.completions == prize + 1; }, 10));
        for (Balloon* b : s.floating())
            seen.push_back(b->getColor());
        // The step after the reset lets the old balloons go before the next prize is counted.
        s.gen->reset();
        s.h.step();
    }
    ASSERT_EQ(seen.size(), 20u);
    // Item 9 has colour 0 and item 10, the first of the second prize, has colour 1. A reset that
    // restarted the list would give 0 there.
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], static_cast<int>(i % 3)) << "item " << i;
}

TEST(RoulettePrizes, TheAnimalsComeInOrderTwiceEachWithItsOwnSound) {
    PrizeStage s;
    s.gen->play(ItemsGenerator::ANIMALS);
    ASSERT_TRUE(s.h.stepUntil([&] { return s.completions == 1; }, 10));
    std::vector<Balloon*> bubbles = s.floating();
    // Ten bubbles over five animals make two rounds, so bubble 7 shows animal 2 and carries that
    // animal's clip.
    ASSERT_EQ(bubbles.size(), 10u);
    for (std::size_t i = 0; i < bubbles.size(); ++i) {
        auto* face =
            bubbles[i]->transform()->child(0)->gameObject()->getComponent<engine::SpriteRenderer>();
        EXPECT_EQ(face->sprite, s.gen->animals[i % 5]) << "bubble " << i;
        EXPECT_EQ(bubbles[i]->autoDestroyAudio->audioClip, s.animalClips[i % 5]) << "bubble " << i;
    }
    // A tap bursts one in sight: it is gone and its animal is heard after it.
    Balloon* inSight = nullptr;
    // The view reaches 5.4 up and down, so a bubble within 4 of the middle is well inside the
    // picture where a child could touch it.
    for (Balloon* b : bubbles)
        if (std::abs(b->transform()->position().y) < 4) inSight = b;
    ASSERT_NE(inSight, nullptr);
    Vector3 at = inSight->transform()->position();
    // Counted just before the tap, so the one extra voice can be put down to the burst.
    const std::size_t voices = s.audio.liveVoices();
    s.tap({at.x, at.y});
    EXPECT_EQ(s.floating().size(), 9u);
    EXPECT_EQ(s.audio.liveVoices(), voices + 1);
}

TEST(RoulettePrizes, BalloonsPastTheirLimitGoSilentlyAndTheWheelIsFreedOnce) {
    PrizeStage s;
    s.gen->play(ItemsGenerator::BALLON);
    ASSERT_TRUE(s.h.stepUntil([&] { return s.completions == 1; }, 10));
    EXPECT_TRUE(s.controls->activeSelf());
    const std::size_t voices = s.audio.liveVoices();
    ASSERT_TRUE(s.h.stepUntil([&] { return s.floating().empty(); }, 10));
    // The same count before and after means the balloons that left at the top made no sound,
    // unlike burst ones.
    EXPECT_EQ(s.audio.liveVoices(), voices);
    // The prize was already complete when the last balloon was made; the balloons leaving
    // afterwards must not report it again.
    EXPECT_EQ(s.completions, 1);
}

TEST(RoulettePrizes, PinataTapsDuringAnAnimationDoNotCountAndTheFourthEndsIt) {
    PrizeStage s;
    s.gen->play(ItemsGenerator::PINATA);
    s.h.step();
    ASSERT_TRUE(s.gen->prizePinata->activeSelf());
    auto state = [&] { return s.gen->pinataAnimator->getCurrentAnimatorStateInfo(0).name; };
    // A failed ASSERT inside a lambda leaves only the lambda, so after a timeout the test goes on
    // and the later checks may fail too. The 3 s limit is ample for clips of at most 0.6 s.
    auto wait = [&](const char* name) {
        ASSERT_TRUE(s.h.stepUntil([&] { return state() == name; }, 3)) << name;
    };
    s.gen->PinataHit();
    // The animator takes up the new state on the next frame, so the state is read only after a
    // step.
    s.h.step();
    EXPECT_EQ(state(), "hit");
    s.gen->PinataHit();  // during the hit: ignored
    // Still 1 after two calls, as only a hit made in the "normal" state counts towards the break.
    EXPECT_EQ(s.gen->pinataCounter, 1);
    wait("normal");
    s.gen->PinataHit();
    wait("normal");
    s.gen->PinataHit();  // the third breaks it
    s.h.step();
    EXPECT_EQ(state(), "break-transition");
    EXPECT_TRUE(s.gen->candyPinataParticles->activeSelf());
    s.gen->PinataHit();  // during the break: ignored
    // Breaking the pinata is not yet the end: the sweets stay until one more hit, and only that
    // one completes the prize.
    EXPECT_EQ(s.completions, 0);
    wait("brakead");
    s.gen->PinataHit();  // the fourth clears it away
    // The last hit finishes the prize within the call itself, so no step is needed before these
    // checks. The counter is back at 0 for the next pinata.
    EXPECT_EQ(s.completions, 1);
    EXPECT_FALSE(s.gen->prizePinata->activeSelf());
    EXPECT_FALSE(s.gen->candyPinataParticles->activeSelf());
    EXPECT_EQ(s.gen->pinataCounter, 0);
}

TEST(RoulettePrizes, CandyRainsEndThePrizeOnceAndTheEaterFollowsTheFinger) {
    PrizeStage s;
    s.gen->play(ItemsGenerator::CANDIES);
    ASSERT_TRUE(s.h.stepUntil([&] { return s.food->eater->activeSelf(); }, 3));
    // The child drags anywhere on the screen: the eater's rail follows in x.
    touchDownWorld(s.h, 0, {0, 0});
    s.h.step();
    touchMoveWorld(s.h, 0, {2.5f, 1});
    s.h.step();
    EXPECT_NEAR(s.food->eater->transform()->parent()->position().x, 2.5f, 1e-4);
    // The finger is at height 1, but the rail keeps its own height of -4 and follows in x alone.
    EXPECT_NEAR(s.food->eater->transform()->parent()->position().y, -4.0f, 1e-4);
    touchUpWorld(s.h, 0, {2.5f, 1});
    // Ten short rains, each finishing its eater time: one completion in all.
    s.h.advance(20.0f);
    EXPECT_EQ(s.completions, 1);
}

TEST(RoulettePrizes, FoodInTheMouthIsEatenFoodOnTheFloorGoesSilently) {
    PrizeStage s;
    GameObject* floor = GameObject::create("Floor");
    floor->transform()->setPosition({0, -7, 0});
    auto* box = floor->addComponent<engine::BoxCollider2D>();
    box->size = {30, 1};
    box->isTrigger = true;
    // No audio source is given to this trigger, unlike the one in the mouth, and that is what
    // makes the floor silent.
    floor->addComponent<FoodTrigger>();
    s.food->eater->setActive(true);
    s.h.step();
    auto drop = [&](Vector2 at) {
        // The copy starts out inactive like its template, so it has to be switched on before it
        // can fall.
        GameObject* f = engine::instantiate(s.food->foodSpawn.get(), {at.x, at.y, 0},
                                            engine::quaternionFromEuler({0, 0, 0}), nullptr);
        f->setActive(true);
        // The reference turns empty when the food is destroyed, which is how the waits below
        // notice that it was taken.
        return Ref<GameObject>(f);
    };
    const std::size_t voices = s.audio.liveVoices();
    // The mouth spans x from -1 to 1 around height -4, so food dropped at x 6 passes it and
    // reaches the floor. The second piece starts at (0, -2.5), one unit above the mouth's upper
    // edge.
    Ref<GameObject> missed = drop({6, -5});
    ASSERT_TRUE(s.h.stepUntil([&] { return !missed; }, 5));
    EXPECT_EQ(s.audio.liveVoices(), voices) << "the floor takes food without a sound";
    Ref<GameObject> eaten = drop({0, -2.5f});
    ASSERT_TRUE(s.h.stepUntil([&] { return !eaten; }, 5));
    EXPECT_EQ(s.audio.liveVoices(), voices + 1);
}

TEST(RoulettePrizes, TheBallPrizeEndsAtTenSecondsAndTakesItsBallsAway) {
    PrizeStage s;
    s.gen->play(ItemsGenerator::BALLS);
    s.h.step();
    EXPECT_EQ(s.madeCount(), 5u);
    // The two checks close in on the ten seconds from both sides: nothing at 9.9, done by 10.1.
    s.h.advance(9.9f);
    EXPECT_EQ(s.completions, 0);
    s.h.advance(0.2f);
    EXPECT_EQ(s.completions, 1);
    s.h.advance(0.5f);
    EXPECT_EQ(s.madeCount(), 0u);
}

TEST(RoulettePrizes, LeavingTheRouletteMidPrizeRemovesEverythingAndStopsEveryTimer) {
    for (int type : {ItemsGenerator::BALLON, ItemsGenerator::CANDIES, ItemsGenerator::PINATA,
                     ItemsGenerator::BALLS, ItemsGenerator::ANIMALS}) {
        SCOPED_TRACE(type);
        PrizeStage s;
        // A child of the generator that no prize made, placed here to show that the reset clears
        // only the prizes' own objects.
        Ref<GameObject> own(GameObject::create("OwnChild", s.gen->transform()));
        s.gen->play(type);
        s.h.advance(2.0f);
        s.gen->reset();
        const int before = s.completions;  // a rain's eater time may already be over
        // Gives the objects removed by the reset a frame to go before they are counted.
        s.h.step();
        EXPECT_EQ(s.madeCount(), 0u);
        EXPECT_TRUE(own) << "only what the prizes made goes";
        EXPECT_FALSE(s.gen->prizePinata->activeSelf());
        EXPECT_FALSE(s.food->eater->activeSelf());
        const std::size_t objects = s.h.world().objectCount();
        // Longer than the 10 s ball prize and the 20 s allowed for the candy rains, so any timer
        // left running would show up as another completion.
        s.h.advance(30.0f);
        EXPECT_EQ(s.completions, before) << "no callback after the roulette is left";
        // The count may still drop as leftovers fade out, but it must not grow, since growth would
        // mean something is still being made.
        EXPECT_LE(s.h.world().objectCount(), objects);
        EXPECT_TRUE(s.h.log().errors().empty());
        // And the generator plays its next prize from the start.
        s.gen->play(ItemsGenerator::BALLON);
        EXPECT_TRUE(s.h.stepUntil([&] { return s.completions == before + 1; }, 10));
    }
}

}  // namespace
