/*
 * Runs the whack game's two characters, each a chain that feeds itself: a generate method places a
 * character, a routine lifts and lowers it, and the end of that routine invokes the next generate.
 * The first character draws its hole and its look from two bags without repeats, while the second
 * is a plain mole placed relative to the first. A hit on a special look breaks the chain by
 * stopping the routine, so that branch must schedule the next character itself. The scene's
 * hammer, splat and particles are reused for each hit, and resetGuacamole ends everything at once.
 */
#include "games/hub/guacamole_controller.h"

#include "Helpers/tools.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/data/registry.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/camera_fitting.h"

namespace {

// The splat's colour when it shows, and again once it has faded out.
const char* const SPLAT_RED = "FF0000FF";

// Tweens are kept per target, so those on the transform and those on the object itself are ended
// separately.
void killTweens(GameObject* o) {
    if (!o) return;
    tween::kill(o->transform());
    tween::kill(o);
}

// Empties the caller's slot at once, even when the object stays visible for the delay. A hit in
// that time finds no character and is ignored.
void destroyCharacter(Ref<GameObject>& character, float delay = 0.0f) {
    if (GameObject* c = character.get()) {
        killTweens(c);
        engine::destroy(c, delay);
    }
    character = nullptr;
}

}  // namespace

// Prepares the tints for the coloured look and reports a scene that is not fully set up. Play
// still goes on; the places that use these lists check their sizes.
void GuacamoleController::awake() {
    const char* hex[] = {"DB0A59FF", "E08283FF", "18B5FFFF", "8E44AEFF", "EF3434FF"};
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = Helpers::Tools::hexToColor(hex[i]);
    const char* name = gameObject()->name().c_str();
    if (guacamolePositions.size() != HOLES)
        engine::logError(
            "GuacamoleController on \"{}\": guacamolePositions holds {} holes, needs {}", name,
            guacamolePositions.size(), HOLES);
    if (spritesGuacamole.size() != HOLES)
        engine::logError("GuacamoleController on \"{}\": spritesGuacamole holds {} looks, needs {}",
                         name, spritesGuacamole.size(), HOLES);
    if (!guacamolePrefab)
        engine::logError("GuacamoleController on \"{}\": no guacamolePrefab", name);
}

void GuacamoleController::start() {
    audio = getComponent<engine::AudioSource>();
}

void GuacamoleController::onDestroy() {
    killTweens(hammer.get());
    if (GameObject* s = tomatoeSplat.get()) {
        killTweens(s);
        // The splat's fade has the renderer as its target, so killTweens on the object does not
        // reach it.
        if (auto* r = s->getComponent<engine::SpriteRenderer>()) tween::kill(r);
    }
}

// Adds every hole number to what the bag already holds. The bag must be empty first, or numbers
// would be in it twice.
void GuacamoleController::randomFunc() {
    for (int i = 0; i < HOLES; ++i)
        randomPostionList.push_back(i);
}

void GuacamoleController::randomSpriteFunc() {
    for (int i = 0; i < HOLES; ++i)
        spritesList.push_back(i);
}

// Takes a random entry out of the bag, so each value comes once per fill. The refill is passed as
// a member pointer, which lets holes and looks share this code.
int GuacamoleController::drawFrom(std::vector<int>& bag, int& counter,
                                  void (GuacamoleController::*refill)()) {
    // Leaving the view empties the bags; a character called up after that starts a
    // fresh fill rather than being skipped.
    if (bag.empty()) {
        (this->*refill)();
        // The caller has already counted this draw, but against the old fill. It is the first one
        // of the new fill, so the count starts again at 1.
        counter = 1;
    }
    int at = Random::range(0, static_cast<int>(bag.size()));
    int value = bag[static_cast<std::size_t>(at)];
    bag.erase(bag.begin() + at);
    return value;
}

// Makes a character at a hole, or returns null when the prefab or the hole is missing. With a null
// tag the copy's tag is left alone. It goes under charactersParent when that is set, otherwise
// next to the hole's own transform.
GameObject* GuacamoleController::makeCharacter(int hole, const char* tag) {
    GameObject* tmpl = guacamolePrefab.get();
    Transform* at = hole >= 0 && hole < static_cast<int>(guacamolePositions.size())
                        ? guacamolePositions[static_cast<std::size_t>(hole)].get()
                        : nullptr;
    if (!tmpl || !at) return nullptr;
    Transform* parent = charactersParent ? charactersParent.get() : at->parent();
    GameObject* c = engine::instantiate(tmpl, at->position(), Quaternion(1, 0, 0, 0), parent);
    if (tag) c->setTag(tag);
    c->setActive(true);
    return c;
}

// Brings up the next first character. Called by the delay in Game, by the end of moveSprite1 and
// after hits, so it clears away any character still there before placing a new one.
void GuacamoleController::generateSprite1() {
    ++functionCounter;
    ++functionCounterSprites;
    int hole = drawFrom(randomPostionList, functionCounter, &GuacamoleController::randomFunc);
    // If the second character was placed in the hole drawn, this one moves to the next hole, and
    // from the last hole to 0. The bag is not corrected, so that neighbour can still come up again
    // in the same round.
    if (hole == secondSpritePosition) hole = hole + 1 > HOLES - 1 ? 0 : hole + 1;
    randomPosition = hole;
    randomSprite =
        drawFrom(spritesList, functionCounterSprites, &GuacamoleController::randomSpriteFunc);
    // One first character at a time, whatever called this one up.
    stopRoutine("moveSprite1");
    destroyCharacter(sprite1);
    if (GameObject* c = makeCharacter(randomPosition, nullptr)) {
        sprite1 = c;
        spriteOrder1 = c->getComponent<engine::SpriteRenderer>();
        if (engine::SpriteRenderer* r = spriteOrder1.get()) {
            // Holes numbered 3 and above are drawn at FRONT_ORDER; the others keep the order of
            // the prefab.
            if (randomPosition > 2) r->sortingOrder = FRONT_ORDER;
            if (randomSprite < static_cast<int>(spritesGuacamole.size()))
                r->sprite = spritesGuacamole[static_cast<std::size_t>(randomSprite)];
            if (randomSprite == LOOK_COLOURED)
                r->color = colors[static_cast<std::size_t>(
                    Random::range(0, static_cast<int>(colors.size())))];
        }
        origin = c->transform()->position();
        target = origin + Vector3{0, DINSTANCE_TO_MOVE, 0};
        startRoutine("moveSprite1", moveSprite1());
    }
    // After HOLES draws the bag has been used up and is filled for the next round. The holes and
    // the looks are counted separately, so each bag keeps its own round.
    if (functionCounter >= HOLES) {
        randomPostionList.clear();
        randomFunc();
        functionCounter = 0;
    }
    if (functionCounterSprites >= HOLES) {
        spritesList.clear();
        randomSpriteFunc();
        functionCounterSprites = 0;
    }
    // resetGuacamole hides the particle objects, so they are shown again as play resumes.
    setEffectsShown(true);
}

// Places the second character 1 to 4 holes after the first, since the upper bound of the range is
// not included. Past the last hole it goes to 0, and if the first is there, one further.
void GuacamoleController::generateSprite2() {
    int hole = randomPosition + Random::range(1, 5);
    if (hole > HOLES - 1) hole = 0;
    if (hole == randomPosition) hole = hole + 1 > HOLES - 1 ? 0 : hole + 1;
    // Remembered so that generateSprite1 can keep out of this hole.
    secondSpritePosition = hole;
    // A routine left running would invoke generateSprite2 at its end and so start a second chain
    // beside this one.
    stopRoutine("moveSprite2");
    destroyCharacter(sprite2);
    GameObject* c = makeCharacter(hole, "sprite2");
    if (!c) return;
    sprite2 = c;
    spriteOrder2 = c->getComponent<engine::SpriteRenderer>();
    if (engine::SpriteRenderer* r = spriteOrder2.get())
        if (hole > 2) r->sortingOrder = FRONT_ORDER;
    origin2 = c->transform()->position();
    target2 = origin2 + Vector3{0, DINSTANCE_TO_MOVE, 0};
    startRoutine("moveSprite2", moveSprite2());
}

Routine GuacamoleController::moveSprite1() {
    return moveSprite(sprite1, origin, target, true);
}

Routine GuacamoleController::moveSprite2() {
    return moveSprite(sprite2, origin2, target2, false);
}

// One life of a character: it rises in 0.4 s, stands until 2.0 s have passed, sinks in 0.4 s, and
// the next comes 0.3 s later, a cycle of 2.7 s. The arguments are taken by value, so the routine
// keeps its own character and positions when the members change. It tests the Ref after each wait
// because the character may be gone.
Routine GuacamoleController::moveSprite(Ref<GameObject> character, Vector3 from, Vector3 up,
                                        bool first) {
    if (GameObject* c = character.get()) tween::move(c->transform(), {from.x, up.y, 0}, 0.4f);
    co_await seconds(2.0f);
    if (GameObject* c = character.get()) tween::move(c->transform(), {from.x, from.y, 0}, 0.4f);
    co_await seconds(0.4f);
    if (GameObject* c = character.get()) {
        killTweens(c);
        engine::destroy(c);
    }
    // This line keeps the chain going. Whoever stops the routine before it gets here has to call
    // up the next character in another way.
    invoke(first ? "generateSprite1" : "generateSprite2", 0.3f);
}

// The pause after a tomato, longer than after the other looks. As a routine it is ended by
// stopAllRoutines in the reset.
Routine GuacamoleController::tomatoeSquash() {
    co_await seconds(1.5f);
    generateSprite1();
}

engine::ParticleSystem* GuacamoleController::effect(int index) const {
    if (index < 0 || index >= static_cast<int>(particles.size())) return nullptr;
    return particles[static_cast<std::size_t>(index)].get();
}

// Moves the shared effect to the hit and restarts it there. The depth is set to 0 whatever the
// character's own was.
void GuacamoleController::playEffectAt(int index, Vector3 at) {
    engine::ParticleSystem* p = effect(index);
    if (!p) return;
    p->gameObject()->setActive(true);
    p->transform()->setPosition({at.x, at.y, 0});
    p->play();
}

void GuacamoleController::playClip(int index) {
    engine::AudioSource* a = audio.get();
    if (!a || index < 0 || index >= static_cast<int>(spritesAudioClips.size())) return;
    // The newest hit's sound is the one heard: it takes over from the last.
    if (const auto& clip = spritesAudioClips[static_cast<std::size_t>(index)]) {
        a->setClip(clip);
        a->play();
    }
}

void GuacamoleController::playFace(const char* state) {
    if (engine::Animator* face = guacamoleAnimator.get()) face->play(state);
}

// Swings the hammer from -45 to 25 degrees, 70 in all, in 0.25 s beside the struck point, then
// raises and hides it for the next hit.
void GuacamoleController::swingHammer(Vector3 at) {
    GameObject* h = hammer.get();
    if (!h) return;
    Transform* t = h->transform();
    // A swing cut short by the next tap starts again from the raised hammer.
    tween::kill(t);
    t->setEulerAngles({0, 0, -45});
    h->setActive(true);
    t->setPosition(at + Vector3{1.6f, 0.3f, 0});
    Ref<GameObject> self(h);
    tween::rotate(t, {0, 0, 25}, 0.25f)->setEase(Ease::OutSine)->onComplete([self] {
        if (GameObject* g = self.get()) {
            g->transform()->setEulerAngles({0, 0, -45});
            g->setActive(false);
        }
    });
}

// Shows the tomato stain at the hit and fades its alpha to 0 over 3 s. The stain is a single
// object, so a new hit moves it.
void GuacamoleController::showSplat(Vector3 at) {
    GameObject* s = tomatoeSplat.get();
    if (!s) return;
    auto* r = s->getComponent<engine::SpriteRenderer>();
    s->setActive(true);
    s->transform()->setPosition({at.x, at.y, 0});
    if (!r) return;
    // A second tomato while the first splat fades shows a fresh one.
    tween::kill(r);
    r->color = Helpers::Tools::hexToColor(SPLAT_RED);
    Ref<GameObject> splat(s);
    tween::fade(
        r, [r] { return r->color.a; }, [r](float a) { r->color.a = a; }, 0.0f, 3.0f)
        ->onComplete([splat, r] {
            // The renderer belongs to the splat, so the splat is tested before the renderer is
            // touched. The full colour is put back after hiding, since the fade has left it
            // transparent.
            if (GameObject* g = splat.get()) {
                g->setActive(false);
                r->color = Helpers::Tools::hexToColor(SPLAT_RED);
            }
        });
}

// Answers a tap on character 1 or 2, as numbered by Game::touchBegan. The hammer swings for each
// hit on a live character; the rest depends on the look.
void GuacamoleController::hit(int spriteindex) {
    if (spriteindex != 1 && spriteindex != 2) return;
    Ref<GameObject>& character = spriteindex == 1 ? sprite1 : sprite2;
    GameObject* c = character.get();
    if (!c) return;
    Vector3 at = c->transform()->position();
    swingHammer(at);
    // Only the first character has a look. The second gets -1, which matches no case and so is
    // treated as a mole.
    int look = spriteindex == 1 ? randomSprite : -1;
    switch (look) {
        case LOOK_BOMB:
            playEffectAt(2, at);
            if (CameraShake* shake = cameraShake.get())
                shake->initShake(SHAKE_AMOUNT, SHAKE_SECONDS);
            playFace("bomb");
            playClip(2);
            stopRoutine("moveSprite1");
            // The bomb stays visible for 0.2 s under its explosion, and the next character comes
            // at 0.5 s, after it has gone.
            destroyCharacter(character, 0.2f);
            invoke("generateSprite1", 0.5f);
            break;
        case LOOK_TOMATO:
            stopRoutine("moveSprite1");
            playClip(4);
            showSplat(at);
            // The drops fly from the splat: effect 0 is the tomato's.
            playEffectAt(0, at);
            playFace("happy-hit");
            destroyCharacter(character);
            startRoutine("tomatoeSquash", tomatoeSquash());
            break;
        // These two differ only in effect and sound: 3 and 0 for the coloured look, 4 and 3 for
        // the avocado. The next character follows after 0.4 s.
        case LOOK_COLOURED:
        case LOOK_AVOCADO:
            playEffectAt(look == LOOK_COLOURED ? 3 : 4, at);
            stopRoutine("moveSprite1");
            playClip(look == LOOK_COLOURED ? 0 : 3);
            playFace("happy-hit");
            destroyCharacter(character);
            invoke("generateSprite1", 0.4f);
            break;
        default:  // a mole: knocked flat, it sits out the rest of its time up
            // The move routine is not stopped here, so it lowers the beaten mole and calls up the
            // next one as usual.
            playFace("happy-hit");
            playEffectAt(1, at + Vector3{0, 1, 0});
            if (auto* r = c->getComponent<engine::SpriteRenderer>(); r && topoBeaten)
                r->sprite = topoBeaten;
            playClip(1);
            break;
    }
}

void GuacamoleController::setEffectsShown(bool shown) {
    for (auto& p : particles)
        if (engine::ParticleSystem* ps = p.get()) ps->gameObject()->setActive(shown);
}

// Ends the game from any state and leaves it ready to open again. Game calls it when the whack
// game is left.
void GuacamoleController::resetGuacamole() {
    // Pending invokes and running routines can each lead to a new character, so both are stopped
    // before the characters are removed.
    cancelInvoke("generateSprite1");
    cancelInvoke("generateSprite2");
    stopAllRoutines();
    if (GameObject* s = tomatoeSplat.get()) {
        if (auto* r = s->getComponent<engine::SpriteRenderer>()) {
            tween::kill(r);
            r->color = Helpers::Tools::hexToColor(SPLAT_RED);
        }
        s->setActive(false);
    }
    if (GameObject* h = hammer.get()) {
        tween::kill(h->transform());
        h->transform()->setEulerAngles({0, 0, -45});
        h->setActive(false);
    }
    functionCounter = 0;
    functionCounterSprites = 0;
    randomPostionList.clear();
    spritesList.clear();
    // No hole has the number -1, so the first draw of the next game is not moved aside for a
    // character that is no longer there.
    secondSpritePosition = -1;
    destroyCharacter(sprite1);
    destroyCharacter(sprite2);
    setEffectsShown(false);
}

// invoke and cancelInvoke use the two generate names as strings, here and in Game, so a new name
// has to be changed in all those places.
TAPLAND_REGISTER(GuacamoleController, "GuacamoleController") {
    using C = GuacamoleController;
    reg.base<engine::Component>()
        .field("guacamolePositions", &C::guacamolePositions)
        .field("guacamolePrefab", &C::guacamolePrefab)
        .field("spritesGuacamole", &C::spritesGuacamole)
        .field("topoBeaten", &C::topoBeaten)
        .field("spritesAudioClips", &C::spritesAudioClips)
        .field("particles", &C::particles)
        .field("hammer", &C::hammer)
        .field("tomatoeSplat", &C::tomatoeSplat)
        .field("guacamoleAnimator", &C::guacamoleAnimator)
        .field("cameraShake", &C::cameraShake)
        .field("charactersParent", &C::charactersParent)
        .method("generateSprite1", &C::generateSprite1)
        .method("generateSprite2", &C::generateSprite2)
        .method("resetGuacamole", &C::resetGuacamole);
}
