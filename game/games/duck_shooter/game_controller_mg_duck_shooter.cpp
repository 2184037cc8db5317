/*
 * Runs the gallery as two loops that meet in landed: generateDucks keeps adding ducks under
 * duckParent, while taps throw tomatoes at them. awake connects the touch events and calls Init,
 * which starts the duck loop and slides the first tomato in. A tap then goes through onTouchBegan,
 * two tweens and landed, which either gives the tomato to the duck it struck or shows a splash and
 * calls getTomato for the next throw. currentTomato, CanThrow and target_ carry the state of a
 * throw between these steps.
 */
#include "games/duck_shooter/game_controller_mg_duck_shooter.h"

#include "engine/data/registry.h"
#include "engine/physics/trigger3d.h"
#include "games/duck_shooter/duck.h"
#include "input/touch_handler_extended.h"

// The touch handler has to be found before Init, because getTomato switches it off and on. The
// clouds' position is read here too, while nothing in this class has moved them yet, since
// onEnable starts each drift from it.
void GameControllerMgDuckShooter::awake() {
    touchHandler = getComponent<TouchHandler>();
    if (TouchHandler* th = touchHandler.get()) {
        th->touchBegan.add(this, &GameControllerMgDuckShooter::onTouchBegan);
        th->touchMoved.add(this, &GameControllerMgDuckShooter::onTouchMoved);
        th->touchEnded.add(this, &GameControllerMgDuckShooter::onTouchEnded);
    } else {
        engine::logError("GameControllerMgDuckShooter on \"{}\": no TouchHandler on its object",
                         gameObject()->name());
    }
    // getTomato passes over the current tomato, so with a single one in the list it would find no
    // next tomato after the first throw.
    if (tomatosObjects.size() < 2)
        engine::logError("GameControllerMgDuckShooter on \"{}\": {} tomatoes, needs at least 2",
                         gameObject()->name(), tomatosObjects.size());
    if (Transform* c = AnimatedClouds.get()) cloudsRest_ = c->position();
    Init();
}

// The duck loop is stopped by name before it is started, so that calling Init again leaves one
// loop running and not two.
void GameControllerMgDuckShooter::Init() {
    TouchHandlerExtended::Init();
    stopRoutine("generateDucks");
    startRoutine("generateDucks", generateDucks());
    getTomato();
    // Leaves one tomato on show. With tomato 0 visible at the start and tomato 1 hidden, getTomato
    // brings up 1, and 0 is hidden here to serve as the next spare.
    if (tomatosObjects.size() >= 2 && tomatosObjects[0] && tomatosObjects[1] &&
        tomatosObjects[0]->activeSelf() && tomatosObjects[1]->activeSelf())
        tomatosObjects[0]->setActive(false);
}

void GameControllerMgDuckShooter::onEnable() {
    if (Transform* c = AnimatedClouds.get()) {
        // Each enable starts the drift afresh from the strip's rest, so that two drifts
        // never fight and the loop stays seamless.
        tween::kill(c);
        c->setPosition(cloudsRest_);
        if (PosAnimClouds)
            tween::moveX(c, PosAnimClouds->position().x, 50.0f)
                ->setEase(Ease::Linear)
                ->setLoops(-1, LoopType::Restart);
    }
    for (const Ref<AnimateGameObject>& a : AnimatedObjects)
        if (a) a->Play();
}

void GameControllerMgDuckShooter::onDisable() {
    for (const Ref<AnimateGameObject>& a : AnimatedObjects)
        if (a) a->Pause();
}

// The first duck comes at once and the others follow at random gaps of 0.8 to 2.4 seconds. The
// loop has no exit of its own and runs until the routine is stopped.
Routine GameControllerMgDuckShooter::generateDucks() {
    for (;;) {
        makeDuck();
        co_await seconds(Random::range(0.8f, 2.4f));
    }
}

Duck* GameControllerMgDuckShooter::makeDuck() {
    GameObject* tmpl = duck.get();
    if (!tmpl) return nullptr;
    GameObject* copy = engine::instantiate(tmpl, duckParent.get());
    Duck* d = copy->getComponent<Duck>();
    // A copy without a Duck would stay in the scene with nothing to drive it, so it is destroyed
    // before null is returned.
    if (!d) {
        engine::logError("Duck shooter: the duck template \"{}\" has no Duck", tmpl->name());
        engine::destroy(copy);
        return nullptr;
    }
    d->gc = this;
    d->splashParticles = splashParticles;
    d->kingParticles = kingParticles;
    d->kingHit = KingDuckHit;
    d->x1 = x1;
    d->x2 = x2;
    d->y1 = y1;
    d->y2 = y2;
    d->y3 = y3;
    return d;
}

// Brings the next tomato to the counter. Being inactive marks a tomato as spare, and the current
// one is passed over even when hidden, so two tomatoes take turns: after a throw of 0 the search
// finds 1, and after 1 it finds 0.
void GameControllerMgDuckShooter::getTomato() {
    if (TouchHandler* th = touchHandler.get()) th->setEnabled(false);
    GameObject* next = nullptr;
    for (const Ref<GameObject>& t : tomatosObjects)
        if (t && !t->activeSelf() && t.get() != currentTomato.get()) {
            next = t.get();
            break;
        }
    if (!next) return;
    Transform* t = next->transform();
    // The tomato comes back from an earlier throw, which shrank it to half size. Tweens still
    // running on it are killed first, or they would go on moving and scaling it after the reset
    // below.
    tween::kill(t);
    if (tomatoPosition) t->setPosition(tomatoPosition->position());
    t->setLocalScale({1, 1, 1});
    next->setActive(true);
    if (engine::AudioSource* s = duckSound.get()) s->playOneShot(GetTomatoclip, 0.5f);
    // The tween can outlive the controller, so the callback holds a Ref and tests it. Touch comes
    // back on only when the half-second slide to x = 0 is over.
    Ref<GameControllerMgDuckShooter> self(this);
    tween::moveX(t, 0.0f, 0.5f)->onComplete([self] {
        if (self && self->touchHandler) self->touchHandler->setEnabled(true);
    });
    currentTomato = next;
    CanThrow = true;
}

// A splash counts as free while it is inactive. TomatoSplash switches its own object off after the
// fade, which is what returns it here.
GameObject* GameControllerMgDuckShooter::GetSplashEffect() const {
    for (const Ref<GameObject>& s : SplashEffectsPooling)
        if (s && !s->activeSelf()) return s.get();
    return nullptr;
}

GameObject* GameControllerMgDuckShooter::showSplashAt(Vector3 at) {
    GameObject* s = GetSplashEffect();
    if (!s) return nullptr;
    // Placed before it is switched on, so that it does not show at the spot of its previous use.
    s->transform()->setPosition(at);
    s->setActive(true);
    return s;
}

void GameControllerMgDuckShooter::onTouchBegan(int, Vector2 touchPosition) {
    // A tap exactly at limitY's height is refused, and with no limitY set there is no throw at
    // all.
    if (!limitY || touchPosition.y <= limitY->position().y || !CanThrow) return;
    GameObject* tomato = currentTomato.get();
    if (!tomato || !tomato->activeInHierarchy()) return;
    // Closed before the flight starts: a second tap during it would overwrite target_, which
    // landed still has to read.
    CanThrow = false;
    if (engine::AudioSource* s = duckSound.get()) s->playOneShot(Throwing, 0.5f);
    Transform* t = tomato->transform();
    target_ = {touchPosition.x, touchPosition.y, 5.0f};
    // Linear, so that the tomato comes down onto the tapped point on the last stretch of
    // its arc rather than hovering above it.
    tween::jump(t, target_, 5.0f, 1, 0.25f)->setEase(Ease::Linear);
    Ref<GameControllerMgDuckShooter> self(this);
    Ref<GameObject> thrown(tomato);
    // The end of this shrink, not of the jump, is what calls landed. Both last 0.25 seconds, and
    // the two durations have to be changed together or the tomato lands early or late.
    tween::scale(t, 0.5f, 0.25f)->onComplete([self, thrown] {
        if (self && thrown) self->landed(thrown.get());
    });
}

void GameControllerMgDuckShooter::onTouchMoved(int, Vector2) {}
void GameControllerMgDuckShooter::onTouchEnded(int, Vector2) {}

void GameControllerMgDuckShooter::landed(GameObject* tomato) {
    // Physics runs before tweens in a frame, so the trigger volumes never see the tomato
    // at the point it lands on: what it lands on is found here, and is a hit.
    Transform* t = tomato->transform();
    // The jump and the shrink are separate tweens, so the last step of the jump may not have been
    // applied yet. Setting the position makes the overlap test use the exact target.
    t->setPosition(target_);
    auto* thrown = tomato->getComponent<engine::Collider3D>();
    // Of the ducks under it, the one drawn on top: the front lane's, then the newest.
    Duck* struck = nullptr;
    if (thrown && duckParent)
        for (Transform* c : duckParent->children()) {
            auto* d = c->getComponent<Duck>();
            auto* volume = c->getComponent<engine::Collider3D>();
            // With >= a later child replaces an earlier one of the same lane. After a duck of lane
            // 1 is chosen, another of lane 1 or one of lane 2 takes its place, but one of lane 0
            // does not.
            if (d && volume && volume->enabled() && c->gameObject()->activeInHierarchy() &&
                volume->overlaps(*thrown) && (!struck || d->lane() >= struck->lane()))
                struck = d;
        }
    // From here the tomato is in hitBy's hands: this branch neither hides it nor fetches the next
    // one.
    if (struck) {
        struck->hitBy(tomato);
        return;
    }
    showSplashAt(t->position());
    if (engine::AudioSource* s = splashSound.get()) s->playOneShot(s->clip(), 1.0f);
    // Hidden so that it counts as a spare for a later throw. It is still currentTomato at this
    // point, so getTomato picks a different one.
    tomato->setActive(false);
    getTomato();
    CanThrow = true;
}

// A second win during the first restarts the routine, so the lights stay fast for two full seconds
// after the latest one.
void GameControllerMgDuckShooter::Win() {
    stopRoutine("WinAnim");
    startRoutine("WinAnim", WinAnim());
}

Routine GameControllerMgDuckShooter::WinAnim() {
    if (engine::AudioSource* s = duckSound.get()) s->playOneShot(WinSound, 0.75f);
    if (engine::ParticleSystem* l = FakeLigths.get()) l->simulationSpeed = 5;
    co_await seconds(2.0f);
    // The speed goes back to a fixed 1, not to whatever it was before the win.
    if (engine::ParticleSystem* l = FakeLigths.get()) l->simulationSpeed = 1;
}

void GameControllerMgDuckShooter::Exit() {
    gameObject()->setActive(false);
    for (const Ref<GameObject>& t : tomatosObjects)
        if (t) t->setActive(false);
    for (const Ref<GameObject>& s : SplashEffectsPooling)
        if (s) s->setActive(false);
    for (Transform* parent : {duckParent.get(), tomatoParent.get(), particlesParent.get()})
        if (parent)
            for (Transform* c : parent->children())
                engine::destroy(c->gameObject());
    if (Transform* c = AnimatedClouds.get()) {
        tween::kill(c);
        // The origin holds only while the game is closed, as onEnable puts the strip back at
        // cloudsRest_.
        c->setPosition({0, 0, 0});
    }
    // With no current tomato, the next getTomato no longer passes over the one used last.
    currentTomato = nullptr;
}

// touchHandler, currentTomato and CanThrow are left out because they are run-time state: awake
// finds the first, and getTomato and the throws set the others.
TAPLAND_REGISTER(GameControllerMgDuckShooter, "GameControllerMgDuckShooter") {
    using C = GameControllerMgDuckShooter;
    reg.base<engine::Component>()
        .field("duck", &C::duck)
        .field("duckParent", &C::duckParent)
        .field("tomatoParent", &C::tomatoParent)
        .field("particlesParent", &C::particlesParent)
        .field("x1", &C::x1)
        .field("x2", &C::x2)
        .field("y1", &C::y1)
        .field("y2", &C::y2)
        .field("y3", &C::y3)
        .field("limitY", &C::limitY)
        .field("tomatosObjects", &C::tomatosObjects)
        .field("tomatoPosition", &C::tomatoPosition)
        .field("SplashEffectsPooling", &C::SplashEffectsPooling)
        .field("splashParticles", &C::splashParticles)
        .field("kingParticles", &C::kingParticles)
        .field("KingDuckHit", &C::KingDuckHit)
        .field("FakeLigths", &C::FakeLigths)
        .field("AnimatedObjects", &C::AnimatedObjects)
        .field("AnimatedClouds", &C::AnimatedClouds)
        .field("PosAnimClouds", &C::PosAnimClouds)
        .field("NewSpecialDuck", &C::NewSpecialDuck)
        .field("duckSound", &C::duckSound)
        .field("splashSound", &C::splashSound)
        .field("Throwing", &C::Throwing)
        .field("GetTomatoclip", &C::GetTomatoclip)
        .field("duckClip", &C::duckClip)
        .field("fallingDuck", &C::fallingDuck)
        .field("specialDuckHit", &C::specialDuckHit)
        .field("WinSound", &C::WinSound)
        .method("Init", &C::Init)
        .method("Exit", &C::Exit)
        .method("Win", &C::Win)
        .method("getTomato", &C::getTomato);
}
