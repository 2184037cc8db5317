/*
 * Runs the endless tapping game as a loop between update() and the spawned objects. When no
 * hamster is active under hamsterParent, update() sets generate, and the next frame spawnWave()
 * takes objects from the pool, puts them at shuffled holes and hands each to
 * WhackHamster::goOut(). A tap goes through onTouchBegan() to hitHamster(); hamsters score right
 * there, while a trap calls back into tapTomato() or tapBomb() a moment later. Two flags steer the
 * waves: generate asks for one, and onAnimation keeps update() from asking. score is the real
 * value, and the label may lag behind it while a penalty counts down.
 */
#include "games/whack_a_hamster/game_controller_whack_a_hamster.h"

#include "Helpers/audio_manager.h"
#include "Helpers/tools.h"
#include "engine/core/class_wide.h"
#include "engine/data/registry.h"
#include "engine/data/settings.h"
#include "engine/physics/collider2d.h"
#include "engine/render/renderer.h"
#include "games/whack_a_hamster/whack_hamster.h"
#include "input/touch_handler_extended.h"
#include "presentation/vibration.h"

using WhackAHamster::WhackHamster;

namespace {

// Fully opaque. splashOutTomato() fades to this same red with alpha 0, so only the opacity changes
// on the way out.
const Color kSplashRed(252 / 255.0f, 28 / 255.0f, 59 / 255.0f, 1.0f);

// Gives null when child() finds nothing at that index, so callers can skip a look that an object
// does not have.
GameObject* childObject(GameObject* g, int index) {
    Transform* c = g->transform()->child(index);
    return c ? c->gameObject() : nullptr;
}

// An effect and the layers under it (the explosion is sparks with smoke beneath).
void playAll(engine::ParticleSystem* ps) {
    for (auto* p : ps->gameObject()->getComponentsInChildren<engine::ParticleSystem>())
        p->play();
}

}  // namespace

// Missing parts are logged and play goes on without them: spawnWave() returns early when there is
// no pool. Init() runs after the lookups and leaves generate set, so the first update() already
// spawns a wave.
void GameControllerWhackAHamster::awake() {
    pooling = getComponent<WhackHamsterPooling>();
    touchHandler = getComponent<TouchHandler>();
    TouchHandlerExtended::Init();
    if (TouchHandler* th = touchHandler.get())
        th->touchBegan.add(this, &GameControllerWhackAHamster::onTouchBegan);
    else
        engine::logError("GameControllerWhackAHamster on \"{}\": no TouchHandler on its object",
                         gameObject()->name());
    if (!pooling)
        engine::logError(
            "GameControllerWhackAHamster on \"{}\": no WhackHamsterPooling on its object",
            gameObject()->name());
    // Up to three hamsters use the first three shuffled holes and a trap uses the fourth. With
    // fewer than four holes the waves still run, but no trap appears.
    if (positions.size() < 4)
        engine::logError("GameControllerWhackAHamster on \"{}\": positions holds {} holes, needs 4",
                         gameObject()->name(), positions.size());
    Init();
    // The tutorial figures show on the first play only, until the first object hides.
    if (engine::Settings::getInt("whackTuto", 0) == 0) startRoutine("whackTuto", whackTuto());
}

void GameControllerWhackAHamster::Init() {
    gameObject()->setActive(true);
    // Must come before the tutorial starts in awake(), because whackTuto() sets onAnimation again
    // to hold back the second wave.
    onAnimation = false;
    if (Transform* b = background.get()) b->setEulerAngles({0, 0, 0});
    if (GameObject* h = hammer.get()) h->transform()->setEulerAngles({0, 0, -50});
    score = 0;
    secs = 1.5f;
    showScore(0);
    generate = true;
}

void GameControllerWhackAHamster::showScore(int value) {
    if (engine::TextMesh* t = scoreText.get()) t->text = std::to_string(value);
}

void GameControllerWhackAHamster::update() {
    // A speed-up asked for by a tap is applied here, ahead of spawnWave(), so a wave of this same
    // frame already uses it. From 1.5 s the stay drops to 1.425 s and then to about 1.354 s.
    // Objects already up keep the time spawn() gave them.
    if (changeValue) {
        changeValue = false;
        secs *= 0.95f;
    }
    // Spawning comes before the count, so hamsters just put out are seen as up and no second wave
    // is requested. If the pool gave no hamster, the count is zero and another wave is tried next
    // frame.
    if (generate) spawnWave();
    int up = 0;
    if (Transform* hp = hamsterParent.get())
        for (Transform* c : hp->children())
            if (c->gameObject()->activeSelf()) ++up;
    // Traps do not hold a wave back.
    if (up == 0 && !onAnimation) generate = true;
}

void GameControllerWhackAHamster::spawnWave() {
    generate = false;
    WhackHamsterPooling* pool = pooling.get();
    if (!pool || positions.empty()) return;
    // The upper bound is excluded: one, two or three hamsters.
    int count = Random::range(1, 4);
    // Each object of the wave takes its own entry of the shuffled hole indexes, so no two of them
    // share a hole. If five holes shuffle to 3, 0, 4, 1, 2 and count is 2, the hamsters go to
    // holes 3 and 0 and a trap would go to hole 1.
    randomOrder = Helpers::Tools::GenerateConsecutiveNumbers(0, static_cast<int>(positions.size()));
    Helpers::Tools::ShuffleNumbers(randomOrder);
    for (int i = 0; i < count && i < static_cast<int>(randomOrder.size()); ++i) {
        // An exhausted pool skips the hamster; the wave goes on with the others.
        if (GameObject* h = pool->GetObjPool(hamsterTag))
            spawn(h, WhackHamster::HAMSTER, randomOrder[static_cast<std::size_t>(i)],
                  hamsterParent.get());
    }
    // k is 0 or 1 and serves both as the index into trapTags and as the type given to spawn(), so
    // trapTags must keep the order of WhackHamster::TOMATO and BOMB.
    int k = Random::range(0, 2);
    // n is 3 or 4, so about half of the waves ask for a trap. Entry 3 of randomOrder is one the
    // hamsters cannot have taken, as they use entries 0 to 2 at most.
    int n = Random::range(3, 5);
    if (n == 4 && randomOrder.size() > 3 && static_cast<std::size_t>(k) < trapTags.size()) {
        if (GameObject* trap = pool->GetObjPool(trapTags[static_cast<std::size_t>(k)]))
            spawn(trap, k, randomOrder[3], trapObjectsParent.get());
    }
}

// Prepares a pooled object completely before it moves. hole must be a valid index into positions,
// which holds for the values from randomOrder.
void GameControllerWhackAHamster::spawn(GameObject* obj, int type, int hole, Transform* parent) {
    auto* wh = obj->getComponent<WhackHamster>();
    Transform* at = positions[static_cast<std::size_t>(hole)].get();
    if (!wh || !at) {
        engine::logError(
            "Whack-a-Hamster: \"{}\" cannot be spawned (no WhackHamster or no hole {})",
            obj->name(), hole);
        return;
    }
    // A reused object may still carry a sink tween from a bomb.
    tween::kill(obj);
    int order = hole <= 2 ? 44 : 50;
    // A hamster switches between children 0 and 1, so both need the drawing order of its hole. For
    // a trap only child 0 gets it.
    const int looks = type == WhackHamster::HAMSTER ? 2 : 1;
    for (int i = 0; i < looks; ++i)
        if (GameObject* c = childObject(obj, i))
            for (auto* r : c->getComponents<engine::Renderer>())
                r->sortingOrder = order;
    wh->gcwh = this;
    wh->type = type;
    Vector3 p = at->position();
    obj->transform()->setPosition(p);
    // Kept as the height to sink back to. goOut() moves the object away from the hole, so it could
    // not be read from the transform later.
    wh->originPos = p;
    wh->secsToWait = secs;
    wh->objectsParent = objectsParent;
    obj->transform()->setParent(parent);
    // Handed out again, it must look whole: body shown, hit look hidden.
    if (GameObject* body = childObject(obj, 0)) {
        body->setActive(true);
        for (auto* r : body->getComponents<engine::Renderer>())
            r->setEnabled(true);
    }
    // A tomato has no hit look: its child 1 is the point the hammer flies to, so it is left alone.
    if (type != WhackHamster::TOMATO)
        if (GameObject* hit = childObject(obj, 1)) hit->setActive(false);
    obj->setActive(true);
    // Has to be last: goOut() reads type, secsToWait and the current position, all set above.
    wh->goOut();
}

// A touch counts only if it finds a collider whose object carries touchTag and a WhackHamster.
// Touches elsewhere end quietly; a tagged object without the component is logged.
void GameControllerWhackAHamster::onTouchBegan(int, Vector2 touchPosition) {
    touchOn = engine::Physics2D::pointQuery(touchPosition);
    engine::Collider2D* c = touchOn.collider.get();
    if (!c) return;
    GameObject* touched = c->gameObject();
    if (!touched->compareTag(touchTag)) return;
    auto* wh = touched->getComponent<WhackHamster>();
    if (!wh) {
        engine::logError("Whack-a-Hamster: \"{}\" is tagged {} but has no WhackHamster",
                         touched->name(), touchTag);
        return;
    }
    GameObject* h = hammer.get();
    // The previous swing may be cut off halfway, so the hammer goes back to its rest angle before
    // the new one.
    if (h) h->transform()->setEulerAngles({0, 0, -50});
    // Starts the reaction for every kind of object. For a trap the penalty comes from there,
    // through tapTomato() or tapBomb(), so the branch below only picks the swing angle.
    wh->hitHamster();
    float swing;
    if (wh->type == WhackHamster::HAMSTER) {
        swing = -75;
        ++score;
        // Tested after the increment, so it holds at 5, 10, 15 and so on. Points won again after a
        // penalty count too: falling from 10 to 0 and climbing back to 5 speeds the game up once
        // more.
        if (score % TIMES_FOR_INCREASE_VEL == 0) changeValue = true;
        Helpers::playEffect("point", 1.0f);
        // A count-down still running would overwrite the new score.
        scoreTween_.get()->kill();
        showScore(score);
    } else {
        swing = -95;
    }
    if (!h) return;
    tween::kill(h);
    Transform* aim = touched->transform()->child(wh->type == WhackHamster::HAMSTER ? 2 : 1);
    Transform* ht = h->transform();
    Vector3 to = aim ? aim->position() : touched->transform()->position();
    // The hammer keeps its own depth; taking the target's z could change what it is drawn in front
    // of.
    to.z = ht->position().z;
    SequenceRef s = tween::sequence();
    // The hammer flies for 0.05 s, strikes for 0.05 s, then slides off to x -14 while turning back
    // to rest. The turn runs beside the slide and ends 0.05 s after it, 0.65 s after the tap.
    s->append(tween::move(ht, to, 0.05f))
        ->append(tween::rotate(ht, {0, 0, swing}, 0.05f))
        ->append(tween::moveX(ht, -14.0f, 0.5f))
        ->join(tween::rotate(ht, {0, 0, -50}, 0.55f));
}

// Takes the points off at once and lets only the label count down, for half a second. A score of
// 23 becomes 13, and 7 becomes 0. The cast drops the fraction, so 22.7 on the way down shows as
// 22.
void GameControllerWhackAHamster::losePoints() {
    float from = static_cast<float>(score);
    score = score < 10 ? 0 : score - 10;
    // Two count-downs running together would both write the label.
    scoreTween_.get()->kill();
    shownScore_ = from;
    scoreTween_.get() = tween::to(
        this, [this] { return shownScore_; },
        [this](float v) {
            shownScore_ = v;
            showScore(static_cast<int>(v));
        },
        static_cast<float>(score), 0.5f);
}

void GameControllerWhackAHamster::tapTomato(GameObject* tomato) {
    if (!tomato) return;
    Helpers::playEffect("smash", 1.0f);
    if (auto* ps = particleSplash.get()) {
        Vector3 t = tomato->transform()->position();
        ps->transform()->setPosition({t.x, t.y - 1.2f, 0});
        playAll(ps);
    }
    Helpers::playEffect("pointsLost", 0.5f);
    losePoints();
    startRoutine("splashOutTomato", splashOutTomato(tomato));
}

// Reddens the screen splash within 0.1 s, hides the tomato at 0.25 s, then fades the splash over
// 1.5 s. The tomato is held through a Ref and tomatoSplash is read again after the wait, since
// either may be gone by then.
Routine GameControllerWhackAHamster::splashOutTomato(GameObject* Tomato) {
    Ref<GameObject> tomato(Tomato);
    engine::SpriteRenderer* splash = tomatoSplash.get();
    auto get = [splash] { return splash->color; };
    auto set = [splash](Color c) { splash->color = c; };
    if (splash) tween::color(splash, get, set, kSplashRed, 0.1f);
    co_await seconds(0.25f);
    if (GameObject* t = tomato.get()) t->setActive(false);
    splash = tomatoSplash.get();
    if (splash) {
        Color clear = kSplashRed;
        clear.a = 0;
        tween::color(splash, get, set, clear, 1.5f);
    }
}

// Called at the end of the bomb's own hit routine. The shake is started on this controller, so it
// goes on after the bomb is deactivated.
void GameControllerWhackAHamster::tapBomb(GameObject* bomb) {
    if (!bomb) return;
    if (auto* ps = particleBomb.get()) {
        Vector3 b = bomb->transform()->position();
        ps->transform()->setPosition({b.x, b.y, -1});
        playAll(ps);
    }
    if (auto* c = bomb->getComponent<engine::CircleCollider2D>()) c->setEnabled(false);
    bomb->setActive(false);
    // The bomb is still a child of trapObjectsParent, so it is moved back and parked along with
    // the rest.
    destroyObjects();
    Helpers::playEffect("boom", 1.0f);
    startRoutine("shakeScreen", shakeScreen());
    Vibration::Vibrate(std::int64_t{500});
    Helpers::playEffect("pointsLost", 0.5f);
    losePoints();
}

// Sends everything under both parents back to its hole and parks it under objectsParent. Moving a
// child to another parent inside the loop would change the list being walked.
void GameControllerWhackAHamster::destroyObjects() {
    generate = false;
    for (Transform* parent : {hamsterParent.get(), trapObjectsParent.get()}) {
        if (!parent) continue;
        // Parking happens later, in the tweens' completions.
        for (Transform* c : parent->children()) {
            // Ends a rise or sink still running, which would compete with the move below over the
            // same height.
            tween::kill(c->gameObject());
            auto* wh = c->getComponent<WhackHamster>();
            float y = wh ? wh->originPos.y : c->localPosition().y;
            Ref<Transform> ref(c);
            tween::localMoveY(c, y, 0.3f)->onComplete([this, ref] {
                Transform* t = ref.get();
                if (!t) return;
                t->setParent(objectsParent.get());
                t->gameObject()->setActive(false);
            });
        }
    }
}

// Makes two or three swings of 0.2 s, each 0.1 s to one side and 0.1 s to the other, then 0.1 s
// back to level. Even the shortest shake takes 0.5 s, longer than the 0.3 s destroyObjects()
// needs, so the objects are parked before the next wave.
Routine GameControllerWhackAHamster::shakeScreen() {
    onAnimation = true;
    int n = Random::range(2, 4);
    for (int i = 0; i < n; ++i) {
        if (Transform* b = background.get())
            tween::rotate(b, {0, 0, 4}, 0.1f)->onComplete([this] {
                if (Transform* bg = background.get()) tween::rotate(bg, {0, 0, -4}, 0.1f);
            });
        co_await seconds(0.2f);
    }
    if (Transform* b = background.get()) tween::rotate(b, {0, 0, 0}, 0.1f);
    co_await seconds(0.1f);
    onAnimation = false;
    // A fresh wave follows the shake at once.
    generate = true;
}

// Reached from the first object that finishes hiding while "whackTuto" is still 0. Storing 1 keeps
// later objects from calling it again and keeps the tutorial from returning at the next start.
void GameControllerWhackAHamster::startGame() {
    engine::Settings::setInt("whackTuto", 1);
    onAnimation = false;
    generate = true;
    if (GameObject* t = hamsterTuto.get()) t->setActive(false);
}

// Sets onAnimation and leaves it set; startGame() is what releases the waves. The hand follows the
// figure after one second.
Routine GameControllerWhackAHamster::whackTuto() {
    onAnimation = true;
    if (GameObject* t = hamsterTuto.get()) t->setActive(true);
    co_await seconds(1.0f);
    if (GameObject* h = handTuto.get()) h->setActive(true);
}

// touchHandler and pooling are not listed because awake() finds them on the object itself.
TAPLAND_REGISTER(GameControllerWhackAHamster, "GameControllerWhackAHamster") {
    using C = GameControllerWhackAHamster;
    reg.base<engine::Component>()
        .field("hammer", &C::hammer)
        .field("hamsterTuto", &C::hamsterTuto)
        .field("handTuto", &C::handTuto)
        .field("background", &C::background)
        .field("positions", &C::positions)
        .field("hamsterParent", &C::hamsterParent)
        .field("trapObjectsParent", &C::trapObjectsParent)
        .field("objectsParent", &C::objectsParent)
        .field("particleSplash", &C::particleSplash)
        .field("particleBomb", &C::particleBomb)
        .field("hamsterTag", &C::hamsterTag)
        .field("trapTags", &C::trapTags)
        .field("scoreText", &C::scoreText)
        .field("tomatoSplash", &C::tomatoSplash)
        .method("Init", &C::Init)
        .method("destroyObjects", &C::destroyObjects)
        .method("startGame", &C::startGame)
        .method("tapTomato", &C::tapTomato)
        .method("tapBomb", &C::tapBomb);
}

// touchTag is static and so outlives any one controller. The value here must match the initializer
// in the class.
TAPLAND_CLASS_WIDE_RESET(GameControllerWhackAHamster) {
    GameControllerWhackAHamster::touchTag = "Item";
}
