/*
 * Runs the belt, the press and the party as named routines that share the controller's fields.
 * generateStuff() feeds the belt, while a touch starts animatePrensa(), which squashes what
 * objectsUnderPress() finds and steps a bar; increaseBar() starts partyTime() once both counts are
 * full. partyTime() changes the pace just by writing `speed` and the `secsTo...` times, which the
 * other routines read as they go. awake() has to come before Init(), since it finds the touch
 * handler that Init() enables. Starting and stopping routines by name lets Init() cut a stroke or
 * a party short and begin again from known values.
 */
#include "games/smash_it_all/game_controller_mg_smash_it_all.h"

#include <algorithm>

#include "engine/data/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "games/smash_it_all/smash_object.h"

namespace {

const Color kOrganic(156 / 255.0f, 203 / 255.0f, 104 / 255.0f, 1.0f);
const Color kInorganic(248 / 255.0f, 170 / 255.0f, 147 / 255.0f, 1.0f);

Color withAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// Ignores z. A missing marker gives 0, which makes a bar's step 0 in Init(): the bar then stays
// put although its count still rises.
float dist2D(Transform* a, Transform* b) {
    if (!a || !b) return 0;
    Vector3 d = a->position() - b->position();
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// An axis-aligned box with x0 <= x1 and y0 <= y1. The comparisons are strict, so boxes that only
// share an edge, one ending at x 1.4 and the other starting there, do not overlap.
struct Box {
    float x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The collider's outline as it stands now, whatever the last physics step saw.
bool worldBox(const engine::PolygonCollider2D* c, Box& out) {
    if (!c || c->points.empty()) return false;
    const Transform* t = c->transform();
    bool first = true;
    for (Vector2 q : c->points) {
        Vector3 w = t->transformPoint({q.x + c->offset.x, q.y + c->offset.y, 0});
        // The first point seeds both corners; otherwise the caller's initial zeros would stretch
        // the box to the world origin. The collider's offset is added before the transform, so it
        // turns and scales with the object.
        if (first) out = {w.x, w.y, w.x, w.y};
        out.x0 = std::min(out.x0, w.x);
        out.x1 = std::max(out.x1, w.x);
        out.y0 = std::min(out.y0, w.y);
        out.y1 = std::max(out.y1, w.y);
        first = false;
    }
    return true;
}

}  // namespace

void GameControllerMgSmashItAll::awake() {
    touchHandler = getComponent<TouchHandler>();
    if (TouchHandler* th = touchHandler.get())
        th->touchBegan.add(this, &GameControllerMgSmashItAll::onTouchBegan);
    else
        engine::logError("GameControllerMgSmashItAll on \"{}\": no TouchHandler on its object",
                         gameObject()->name());
    // These sizes match the counts generateStuff() draws from. A shorter pool is only logged here,
    // and no object of that class is spawned later.
    if (organicObjects.size() < 9 || inorganicObjects.size() < 10)
        engine::logError(
            "GameControllerMgSmashItAll on \"{}\": {} organic and {} inorganic templates, needs "
            "9 and 10",
            gameObject()->name(), organicObjects.size(), inorganicObjects.size());
}

void GameControllerMgSmashItAll::setSplashColor(Color c) {
    if (engine::SpriteRenderer* s = splash.get()) s->color = c;
}

void GameControllerMgSmashItAll::playPrensa(const char* animation) {
    if (engine::SkeletonAnimation* p = prensa.get()) p->setAnimation(0, animation, true);
}

void GameControllerMgSmashItAll::playBell(const char* animation) {
    if (engine::SkeletonAnimation* b = bell.get()) b->setAnimation(0, animation, true);
}

void GameControllerMgSmashItAll::stopSounds() {
    for (engine::AudioSource* s :
         {smashSound.get(), prensaSound.get(), aboutToPartySound.get(), bellSound.get()})
        if (s) s->stop();
}

void GameControllerMgSmashItAll::Init() {
    if (GameObject* p = minigamePanel.get()) p->setActive(true);
    gameObject()->setActive(true);
    // animatePrensa() switches the handler off and only the end of its upward move switches it on
    // again, so a stroke cut short by the stops below would leave touch off without this.
    if (TouchHandler* th = touchHandler.get()) th->setEnabled(true);
    // A restart in the middle of a stroke or a party starts from plain play.
    for (const char* r : {"animatePrensa", "partyTime", "shakeScreen", "redPanelAnimation"})
        stopRoutine(r);
    stopSounds();
    if (Transform* b = background.get()) {
        // Killed before the angles are set, since a tween still running would turn the background
        // away from zero again. The bars, the splash and the press below follow the same order.
        tween::kill(b);
        b->setEulerAngles({0, 0, 0});
    }
    for (Transform* bar : {organicBar.get(), inorganicBar.get()})
        if (bar) tween::kill(bar);
    if (organicBar && originBarPosOrganic) organicBar->setPosition(originBarPosOrganic->position());
    if (inorganicBar && originBarPosInorganic)
        inorganicBar->setPosition(originBarPosInorganic->position());
    // One tenth of the way from the bar's start marker to its end marker: markers 5 units apart
    // give steps of 0.5. Only the length is kept; increaseBar() supplies the direction.
    increaseAmountOrganic = dist2D(originBarPosOrganic.get(), endBarPosOrganic.get()) /
                            static_cast<float>(OBJETCS_TO_FILL_THE_BAR);
    increaseAmountInorganic = dist2D(originBarPosInorganic.get(), endBarPosInorganic.get()) /
                              static_cast<float>(OBJETCS_TO_FILL_THE_BAR);
    if (GameObject* r = redPanel.get()) r->setActive(false);
    organicCounter = inorganicCounter = 0;
    speed = Random::range(3.0f, 4.0f);
    if (engine::SpriteRenderer* s = splash.get()) {
        tween::kill(s);
        tween::kill(s->transform());
        s->gameObject()->setActive(false);
    }
    if (engine::ParticleSystem* p = prensaParticles.get()) p->stop();
    setSplashColor(withAlpha(kOrganic, 0));
    secsToGoDown = 0.07f;
    secsToStay = 0.3f;
    secsToGoUp = 0.2f;
    secsToGenerate = 1.5f;
    if (engine::AudioSource* a = audioSource.get()) a->setPitch(1.0f);
    isOnPartyTime = false;
    prensaIsDown = false;
    isOrganic = -1;
    if (engine::SkeletonAnimation* p = prensa.get()) {
        tween::kill(p->transform());
        if (prensaOriginPos) p->transform()->setPosition(prensaOriginPos->position());
    }
    playPrensa("normal");
    playBell("idle");
    // Comes after speed and secsToGenerate are set, because the routine spawns its first object
    // before its first wait. Stopping the old one keeps two generators from running side by side.
    stopRoutine("generateStuff");
    startRoutine("generateStuff", generateStuff());
}

void GameControllerMgSmashItAll::Exit() {
    if (GameObject* p = minigamePanel.get()) p->setActive(false);
    if (Transform* parent = objectsParent.get())
        for (Transform* c : parent->children())
            engine::destroy(c->gameObject());
    if (engine::AudioSource* a = audioSource.get()) a->setPitch(1.0f);
    for (Transform* bar : {organicBar.get(), inorganicBar.get()})
        if (bar) tween::kill(bar);
    if (organicBar && originBarPosOrganic) organicBar->setPosition(originBarPosOrganic->position());
    if (inorganicBar && originBarPosInorganic)
        inorganicBar->setPosition(originBarPosInorganic->position());
    isOnPartyTime = false;
    stopSounds();
    // Last, after the bars, pitch and sounds are put back; onDisable() then ends the routines that
    // are still waiting.
    gameObject()->setActive(false);
}

void GameControllerMgSmashItAll::onDisable() {
    // Leaving the scene or Exit: the bell of a party must not ring on.
    stopAllRoutines();
    stopSounds();
}

void GameControllerMgSmashItAll::update() {
    Transform* blocks = bandBlocks.get();
    Transform* end = x1.get();
    Transform* entry = x2.get();
    if (!blocks || !end || !entry) return;
    float dx = speed * Time::deltaTime();
    for (Transform* b : blocks->children()) {
        Vector3 p = b->position();
        // Example: with the end at x 10 and the entry at x -10, a block reaching 10.3 goes to
        // -9.7. It also takes the entry's y, so x1 and x2 need the same height, as shakeScreen()
        // levels the blocks to x1.
        p.x += dx;
        // The overshoot carries over, so that the blocks keep their spacing.
        if (p.x > end->position().x)
            p = {entry->position().x + (p.x - end->position().x), entry->position().y, p.z};
        b->setPosition(p);
    }
}

// Loops until stopped by name. The class is drawn first and the template second, so both classes
// come up equally often although their pools differ in size. The wait reads secsToGenerate on each
// round.
Routine GameControllerMgSmashItAll::generateStuff() {
    for (;;) {
        bool organic = Random::range(0, 2) == 0;
        const auto& pool = organic ? organicObjects : inorganicObjects;
        int count = organic ? 9 : 10;
        GameObject* tmpl = nullptr;
        // A pool that is too short leaves `tmpl` null, and spawnObject() returns without a copy;
        // the loop still waits its turn and draws again.
        if (static_cast<int>(pool.size()) >= count)
            tmpl = pool[static_cast<std::size_t>(Random::range(0, count))].get();
        spawnObject(tmpl);
        co_await seconds(secsToGenerate);
    }
}

SmashObject* GameControllerMgSmashItAll::spawnObject(GameObject* tmpl) {
    if (!tmpl || !generatePos) return nullptr;
    Vector3 at = generatePos->position();
    GameObject* copy = engine::instantiate(tmpl, objectsParent.get());
    copy->transform()->setPosition({at.x, at.y, 0});
    // The template's root is only a holder: the SmashObject, its rigid body and its collider are
    // looked up on the first child, here and in objectsUnderPress().
    Transform* body = copy->transform()->child(0);
    SmashObject* so = body ? body->getComponent<SmashObject>() : nullptr;
    if (!so) {
        engine::logError("Smash It All: template \"{}\" has no SmashObject on its first child",
                         tmpl->name());
        engine::destroy(copy);
        return nullptr;
    }
    auto* rb = body->gameObject()->getComponent<engine::Rigidbody2D>();
    if (!rb) rb = body->gameObject()->addComponent<engine::Rigidbody2D>();
    rb->bodyType = engine::RigidbodyType2D::Dynamic;
    rb->constraints = engine::RigidbodyConstraints2D::FreezeRotation;
    so->speed = speed;
    so->x1 = x1;
    so->x2 = x2;
    so->gcsa = Ref<GameControllerMgSmashItAll>(this);
    // Switched on last, so that a body that is inactive in its template gets its speed, belt ends
    // and controller before it wakes.
    body->gameObject()->setActive(true);
    return so;
}

std::vector<SmashObject*> GameControllerMgSmashItAll::objectsUnderPress() const {
    std::vector<SmashObject*> out;
    engine::SkeletonAnimation* p = prensa.get();
    Transform* parent = objectsParent.get();
    if (!p || !parent || !smashPos || !prensaOriginPos) return out;
    float x = p->transform()->position().x;
    Box swept{x - prensaFootSize.x / 2, smashPos->position().y, x + prensaFootSize.x / 2,
              prensaOriginPos->position().y + prensaFootSize.y};
    for (Transform* c : parent->children()) {
        Transform* body = c->child(0);
        auto* so = body ? body->getComponent<SmashObject>() : nullptr;
        if (!so || so->isTriggered || !body->gameObject()->activeInHierarchy()) continue;
        Box b{};
        if (worldBox(body->getComponent<engine::PolygonCollider2D>(), b) && b.overlaps(swept))
            out.push_back(so);
    }
    // The belt runs to +x: the one furthest back came in last.
    std::sort(out.begin(), out.end(), [](SmashObject* a, SmashObject* b) {
        return a->transform()->position().x > b->transform()->position().x;
    });
    return out;
}

void GameControllerMgSmashItAll::onTouchBegan(int, Vector2) {
    // Back to "nothing hit" for each stroke. This code itself only ever writes -1; animatePrensa()
    // reads 0 as organic and 1 as inorganic after the squash() calls.
    isOrganic = -1;
    prensaIsDown = false;
    stopRoutine("animatePrensa");
    startRoutine("animatePrensa", animatePrensa());
}

Routine GameControllerMgSmashItAll::animatePrensa() {
    engine::SkeletonAnimation* p = prensa.get();
    if (!p || !smashPos || !prensaOriginPos) co_return;
    Transform* pt = p->transform();
    playPrensa("smash");
    // A leftover move of the press would compete with the downward one for the same y.
    tween::kill(pt);
    tween::moveY(pt, smashPos->position().y, secsToGoDown);
    if (TouchHandler* th = touchHandler.get()) th->setEnabled(false);
    co_await seconds(secsToGoDown);

    // Decided here, from what the press covers at the bottom, not from contacts that a
    // physics step may or may not have reported yet.
    if ((pt = prensa ? prensa->transform() : nullptr) == nullptr) co_return;
    // The wait and the tween have the same length but need not end on the same frame, so the press
    // is put exactly on the belt before the hit is worked out.
    Vector3 bottom = pt->position();
    pt->setPosition({bottom.x, smashPos->position().y, bottom.z});
    for (SmashObject* so : objectsUnderPress())
        so->squash();
    prensaIsDown = true;
    setSplashColor(withAlpha(kOrganic, 0));
    if (engine::SpriteRenderer* s = splash.get()) {
        // The last stroke's fade takes 1.2 seconds, longer than a stroke. Left running, it would
        // pull the new colour towards clear and then hide the splash in its completion callback.
        tween::kill(s);
        tween::kill(s->transform());
        s->gameObject()->setActive(true);
        if (isOrganic == 0) {
            setSplashColor(kOrganic);
            // The bar steps sit inside the splash check, so the bars advance only when a splash is
            // set. One stroke makes one step, however many objects it squashed.
            increaseBar(organicBar.get(), true);
        } else if (isOrganic == 1) {
            setSplashColor(kInorganic);
            increaseBar(inorganicBar.get(), false);
        } else {
            s->gameObject()->setActive(false);
        }
    }
    // The smash sound needs a hit; the dust, the press sound and the shake follow every stroke
    // that reaches the belt.
    if (isOrganic != -1 && smashSound) smashSound->play();
    if (engine::ParticleSystem* dust = prensaParticles.get()) dust->play();
    if (engine::AudioSource* ps = prensaSound.get(); ps && !audioClipsPrensa.empty()) {
        ps->setClip(audioClipsPrensa[static_cast<std::size_t>(
            Random::range(0, static_cast<int>(audioClipsPrensa.size())))]);
        ps->play();
    }
    stopRoutine("shakeScreen");
    startRoutine("shakeScreen", shakeScreen());
    co_await seconds(secsToStay);

    // Looked up again after the wait, because the press may have been destroyed while the routine
    // was suspended.
    if ((pt = prensa ? prensa->transform() : nullptr) == nullptr) co_return;
    // Read after the hold, so a stroke that has just filled the second bar already rises with the
    // party face.
    playPrensa(isOnPartyTime ? "happy" : "normal");
    // The tween can outlast the controller, so the callback holds a Ref and checks it instead of
    // using `this`.
    Ref<GameControllerMgSmashItAll> self(this);
    tween::moveY(pt, prensaOriginPos->position().y, secsToGoUp)->onComplete([self] {
        GameControllerMgSmashItAll* g = self.get();
        if (!g) return;
        if (g->prensa && g->prensaOriginPos)
            g->prensa->transform()->setPosition(g->prensaOriginPos->position());
        if (TouchHandler* th = g->touchHandler.get()) th->setEnabled(true);
    });
    if (isOrganic == 0 || isOrganic == 1) {
        if (engine::SpriteRenderer* s = splash.get()) {
            Color c = isOrganic == 0 ? kOrganic : kInorganic;
            // The getter, setter and callback share this Ref, so a splash destroyed in mid-fade is
            // no longer written to.
            Ref<engine::SpriteRenderer> sp(s);
            tween::color(
                s, [sp] { return sp ? sp->color : Color(); },
                [sp](Color v) {
                    if (sp) sp->color = v;
                },
                withAlpha(c, 0), 1.2f)
                ->onComplete([sp] {
                    if (sp) sp->gameObject()->setActive(false);
                });
        }
    }
}

// A count rises only when its bar exists and stops at ten; a missing bar therefore keeps the party
// from starting. The organic bar fills towards +x and the inorganic one towards -x.
void GameControllerMgSmashItAll::increaseBar(Transform* bar, bool organic) {
    if (bar) {
        if (!organic && inorganicCounter <= OBJETCS_TO_FILL_THE_BAR - 1) {
            ++inorganicCounter;
            tween::moveX(bar, bar->position().x - increaseAmountInorganic, 0.1f);
        }
        if (organic && organicCounter <= OBJETCS_TO_FILL_THE_BAR - 1) {
            ++organicCounter;
            tween::moveX(bar, bar->position().x + increaseAmountOrganic, 0.1f);
        }
    }
    // Both counts stay at ten through the party, so later hits get here again and only
    // isOnPartyTime keeps a second party from starting.
    if (organicCounter == OBJETCS_TO_FILL_THE_BAR && inorganicCounter == OBJETCS_TO_FILL_THE_BAR &&
        !isOnPartyTime)
        startRoutine("partyTime", partyTime());
}

Routine GameControllerMgSmashItAll::partyTime() {
    isOnPartyTime = true;
    // The belt gets no new objects during the build-up: 0.2 + 0.2 + 5 x 0.2 = 1.4 seconds until
    // the bell.
    stopRoutine("generateStuff");
    co_await seconds(0.2f);
    if (engine::AudioSource* a = aboutToPartySound.get()) {
        a->setPitch(2.0f);
        a->play();
    }
    co_await seconds(0.2f);
    for (int i = 0; i < 5; ++i) {
        // Five steps of 0.3 take the pitch from 2.0 down to 0.5, so the sound slows down before
        // the bell.
        if (engine::AudioSource* a = aboutToPartySound.get()) a->setPitch(a->pitch() - 0.3f);
        co_await seconds(0.2f);
    }
    playBell("accion");
    if (engine::AudioSource* a = aboutToPartySound.get()) a->stop();
    if (engine::AudioSource* b = bellSound.get()) b->play();
    startRoutine("redPanelAnimation", redPanelAnimation());
    playPrensa("happy");
    // Set before generateStuff() restarts, so its first object already has the party speed. Belt
    // blocks now move 5 x 0.2 = 1 unit between two spawns.
    speed = 5.0f;
    secsToGenerate = 0.2f;
    startRoutine("generateStuff", generateStuff());
    secsToGoDown = secsToStay = secsToGoUp = 0.1f;
    if (engine::AudioSource* a = audioSource.get()) a->setPitch(1.5f);
    // Each object holds its own copy of the speed, so those already on the belt have to be told
    // one by one.
    if (Transform* parent = objectsParent.get())
        for (Transform* c : parent->children())
            if (Transform* body = c->child(0))
                if (auto* so = body->getComponent<SmashObject>()) so->speed = 5.0f;
    co_await seconds(PARTY_TIME_SECS);

    // Touch is off while the bars slide home, so that no new stroke steps a bar against its
    // one-second move.
    if (TouchHandler* th = touchHandler.get()) th->setEnabled(false);
    playBell("idle");
    if (engine::AudioSource* b = bellSound.get()) b->stop();
    stopRoutine("redPanelAnimation");
    // The flashing may have been stopped while the panel was showing, so it is hidden explicitly.
    if (GameObject* r = redPanel.get()) r->setActive(false);
    if (engine::AudioSource* a = audioSource.get()) a->setPitch(1.0f);
    organicCounter = inorganicCounter = 0;
    speed = Random::range(1.5f, 2.1f);
    secsToGoUp = 0.2f;
    secsToGoDown = 0.07f;
    secsToStay = 0.3f;
    isOnPartyTime = false;
    stopRoutine("generateStuff");
    secsToGenerate = 1.5f;
    playPrensa("normal");
    if (organicBar && originBarPosOrganic)
        tween::moveX(organicBar.get(), originBarPosOrganic->position().x, 1.0f);
    if (inorganicBar && originBarPosInorganic)
        tween::moveX(inorganicBar.get(), originBarPosInorganic->position().x, 1.0f);
    // A little longer than the one-second slide. The bars are then set exactly on their markers,
    // and the counts are cleared again below in case a stroke already under way added to them.
    co_await seconds(1.1f);

    if (organicBar && originBarPosOrganic) organicBar->setPosition(originBarPosOrganic->position());
    if (inorganicBar && originBarPosInorganic)
        inorganicBar->setPosition(originBarPosInorganic->position());
    startRoutine("generateStuff", generateStuff());
    if (TouchHandler* th = touchHandler.get()) th->setEnabled(true);
    organicCounter = inorganicCounter = 0;
}

Routine GameControllerMgSmashItAll::shakeScreen() {
    co_await seconds(0.1f);
    int n = Random::range(2, 4);
    // With n 2 or 3, a step lasts 0.025 or about 0.017 seconds. The turn to 1 degree and the one
    // to -1 together take at most 0.05, so they end within the 0.1 second wait before the next
    // swing.
    float step = 0.05f / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        if (Transform* b = background.get()) {
            Ref<Transform> bg(b);
            tween::rotate(b, {0, 0, 1}, step)->onComplete([bg, step] {
                if (Transform* t = bg.get()) tween::rotate(t, {0, 0, -1}, step);
            });
        }
        co_await seconds(0.1f);
    }
    if (Transform* b = background.get()) tween::rotate(b, {0, 0, 0}, 0.05f);
    co_await seconds(0.05f);
    // update() leaves a block's y alone until it wraps, so any height a block has lost or gained
    // is put right here, after the background has turned back.
    if (Transform* blocks = bandBlocks.get(); blocks && x1)
        for (Transform* b : blocks->children()) {
            Vector3 p = b->position();
            b->setPosition({p.x, x1->position().y, p.z});
        }
}

// Has no end of its own: the panel is on for 0.2 seconds and off for 0.2 until partyTime() or
// Init() stops it by name.
Routine GameControllerMgSmashItAll::redPanelAnimation() {
    co_await seconds(0.2f);
    for (;;) {
        if (GameObject* r = redPanel.get()) r->setActive(true);
        co_await seconds(0.2f);
        if (GameObject* r = redPanel.get()) r->setActive(false);
        co_await seconds(0.2f);
    }
}

TAPLAND_REGISTER(GameControllerMgSmashItAll, "GameControllerMgSmashItAll") {
    using C = GameControllerMgSmashItAll;
    // Fields not listed here are filled by the code: touchHandler in awake(), and the speed,
    // times, steps and counts in Init().
    reg.base<MinigameBaseController>()
        .field("background", &C::background)
        .field("x1", &C::x1)
        .field("x2", &C::x2)
        .field("bandBlocks", &C::bandBlocks)
        .field("organicObjects", &C::organicObjects)
        .field("inorganicObjects", &C::inorganicObjects)
        .field("objectsParent", &C::objectsParent)
        .field("prensa", &C::prensa)
        .field("prensaOriginPos", &C::prensaOriginPos)
        .field("smashPos", &C::smashPos)
        .field("generatePos", &C::generatePos)
        .field("prensaFootSize", &C::prensaFootSize)
        .field("audioClipsPrensa", &C::audioClipsPrensa)
        .field("smashSound", &C::smashSound)
        .field("prensaSound", &C::prensaSound)
        .field("aboutToPartySound", &C::aboutToPartySound)
        .field("bellSound", &C::bellSound)
        .field("prensaParticles", &C::prensaParticles)
        .field("splash", &C::splash)
        .field("originBarPosOrganic", &C::originBarPosOrganic)
        .field("originBarPosInorganic", &C::originBarPosInorganic)
        .field("endBarPosOrganic", &C::endBarPosOrganic)
        .field("endBarPosInorganic", &C::endBarPosInorganic)
        .field("organicBar", &C::organicBar)
        .field("inorganicBar", &C::inorganicBar)
        .field("redPanel", &C::redPanel)
        .field("bell", &C::bell)
        .method("Init", &C::Init)
        .method("Exit", &C::Exit);
}
