/*
 * Carries one prize capsule through a round, from the pick of its colour to its return to the
 * machine. getColor chooses the sprites and the number of taps, firstZoom brings the capsule to
 * the centre, and touchGashapon counts taps until the last one starts openAnimation. That routine
 * swaps the whole capsule for its two halves, reveals the cat and hands over to a looping sound
 * routine. resetGashapon stops whatever is still running and puts the capsule back. start must
 * have run before an opening or a reset, because both use the positions it records.
 */
#include "games/capsule_claw/gashapon.h"

#include "Helpers/tools.h"
#include "engine/data/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"

namespace {

// Routines are started and stopped by these names, so touchGashapon can end a wobble that an
// earlier tap's callback began.
constexpr const char* kClose = "closeAnimation";
constexpr const char* kOpen = "openAnimation";
constexpr const char* kSound = "AnimationSound";

}  // namespace

void Gashapon::start() {
    audio = getComponent<engine::AudioSource>();
    Vector3 p = transform()->position();
    // Recorded while the capsule still sits in the machine; resetGashapon brings it back here with
    // z set to 0.
    originPos = {p.x, p.y};
    prevLast = -1;
    // One short of the end, so the first opening steps past it and draws a shuffled order. With
    // ten skins this is 9; the first opening makes it 10, which wraps to 0 and calls
    // getRandomSequence.
    skinCounter = static_cast<int>(catSkins.size()) - 1;
    // The halves' rest positions have to be read before any burst moves them, since openAnimation
    // starts from them and returns to them.
    if (Transform* top = half(0)) topPos = {top->localPosition().x, top->localPosition().y};
    if (Transform* bottom = half(1))
        bottomPos = {bottom->localPosition().x, bottom->localPosition().y};
    transform()->setLocalScale({MACHINE_SCALE, MACHINE_SCALE, MACHINE_SCALE});
    if (auto* s = shineParticles.get()) s->stop();
    if (auto* o = openParticles.get()) o->stop();
    if (!audio)
        engine::logError("Gashapon on \"{}\": no AudioSource on its object", gameObject()->name());
    if (!cat) engine::logError("Gashapon on \"{}\": no cat", gameObject()->name());
}

void Gashapon::onDisable() {
    // A capsule put away in the middle of its burst must not leave the game standing still.
    endFreeze();
}

// Child 0 is the top and child 1 the bottom. Callers check for null, so a capsule without its
// halves logs an error when opened and goes no further.
Transform* Gashapon::half(int index) const {
    return transform()->child(index);
}

void Gashapon::setRootSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (auto* r = getComponent<engine::SpriteRenderer>()) r->sprite = std::move(sprite);
}

void Gashapon::setHalfSprite(int index, std::shared_ptr<engine::Sprite> sprite) {
    if (Transform* h = half(index))
        if (auto* r = h->getComponent<engine::SpriteRenderer>()) r->sprite = std::move(sprite);
}

void Gashapon::setColliderEnabled(bool on) {
    if (auto* c = getComponent<engine::Collider2D>()) c->setEnabled(on);
}

// Acts only if this capsule stopped time itself. resetGashapon and onDisable call it whether or
// not a burst is running, and without the flag they would overwrite a time scale set elsewhere.
void Gashapon::endFreeze() {
    if (!*frozen_) return;
    *frozen_ = false;
    Time::setTimeScale(1.0f);
}

// Covers each transform this class tweens: the root, both halves and the parent of the cat. The
// parent is the one openAnimation scales, not the cat itself.
void Gashapon::killTweens() {
    tween::kill(transform());
    for (int i = 0; i < 2; ++i)
        if (Transform* h = half(i)) tween::kill(h);
    if (engine::SkeletonAnimation* c = cat.get())
        if (Transform* parent = c->transform()->parent()) tween::kill(parent);
}

// Prepares the capsule for a new round. Besides choosing the colour, it gives back the root and
// top sprites that openAnimation cleared. An index outside a list leaves that sprite as it is, but
// the taps are still drawn afresh.
void Gashapon::getColor(int color) {
    if (color >= 0 && color < static_cast<int>(gashponColor.size()))
        setRootSprite(gashponColor[color]);
    if (color >= 0 && color < static_cast<int>(gashponTop.size()))
        setHalfSprite(0, gashponTop[color]);
    // The upper bound of the range is exclusive, hence the + 1: the result is 4 to 7.
    totalTouches = Random::range(MIN_TOUCHES, MAX_TOUCHES + 1);
    // Both steps shrink as more taps are needed. For 4 taps the first punch is 0.15 and the pitch
    // rises by 0.25 a tap, so the three taps before the opening take it from 1.0 to 1.75.
    increaseScale = 0.6f / static_cast<float>(totalTouches);
    increasePitch = 1.0f / static_cast<float>(totalTouches);
    if (gameObject()->activeInHierarchy())
        if (engine::AudioSource* a = audio.get()) a->setPitch(1.0f);
    // Holds the number of the coming tap, not of taps done. With totalTouches at 4, taps 1 to 3
    // punch the capsule and the fourth finds 4 >= 4 and opens it.
    touchesCounter = 1;
}

void Gashapon::firstZoom() {
    if (auto* s = shineParticles.get()) s->stop();
    if (auto* o = openParticles.get()) o->stop();
    tween::scale(transform(), ZOOM_SCALE, 1.0f);
    tween::move(transform(), {0, 0, 0}, 1.0f);
}

void Gashapon::playAudioClip(const std::shared_ptr<engine::AudioClip>& audioClip, float volume) {
    if (engine::AudioSource* a = audio.get())
        if (audioClip) a->playOneShot(audioClip, volume);
}

// Wobbles without end until it is stopped by name or by resetGashapon. The four turns of 0.125 s
// fill the same half second as the scale punch, which leaves half a second of rest before the next
// round.
Routine Gashapon::closeAnimation() {
    for (;;) {
        tween::punchScale(transform(), {0.2f, 0.2f, 0.2f}, 0.5f, 5, 1.0f);
        playAudioClip(clipShaking, 0.5f);
        SequenceRef wobble = tween::sequence();
        for (float z : {20.0f, -20.0f, 20.0f, -20.0f})
            wobble->append(tween::punchRotation(transform(), {0, 0, z}, 0.125f, 5, 1.0f));
        co_await seconds(1.0f);
    }
}

// Each tap first clears the tweens and the wobble of the one before, so quick taps start from a
// known pose instead of piling up.
void Gashapon::touchGashapon() {
    killTweens();
    stopRoutine(kClose);
    // A wobble cut short would leave the capsule tilted for the rest of the game.
    transform()->setLocalEulerAngles({0, 0, 0});
    tween::scale(transform(), ZOOM_SCALE, 0.1f);
    if (touchesCounter >= totalTouches) {
        // From here the opening runs by itself; with the collider off, further taps on the capsule
        // no longer find it.
        setColliderEnabled(false);
        if (engine::SkeletonAnimation* c = cat.get()) {
            c->gameObject()->setActive(true);
            // The cat is active from now on, but its parent at scale zero keeps it out of sight
            // until openAnimation grows it.
            if (Transform* parent = c->transform()->parent()) parent->setLocalScale({0, 0, 0});
        }
        // The position in the order moves on once per opening and is not touched by resetGashapon,
        // so the order continues in the next round.
        ++skinCounter;
        if (skinCounter >= static_cast<int>(catSkins.size())) {
            skinCounter = 0;
            getRandomSequence();
            if (auto* s = shineParticles.get()) s->stop();
            if (auto* o = openParticles.get()) o->stop();
        }
        // With no skins at all the order is empty, this test fails and the cat keeps the skin it
        // has.
        if (skinCounter < static_cast<int>(randomOrderCats.size())) {
            int skin = randomOrderCats[skinCounter];
            if (skin >= 0 && skin < static_cast<int>(catSkins.size())) setCatSkin(catSkins[skin]);
        }
        startRoutine(kOpen, openAnimation());
        if (engine::AudioSource* a = audio.get()) a->setPitch(1.0f);
    } else {
        if (auto* t = particletouch.get()) t->play();
        // Drops the scale tween begun above and sets the size outright. The punch swings around
        // the scale it starts from, so it has to start at exactly ZOOM_SCALE.
        killTweens();
        transform()->setLocalScale({ZOOM_SCALE, ZOOM_SCALE, ZOOM_SCALE});
        // The callback runs 1.5 s later, when the capsule may be gone or put away, so it holds a
        // Ref and checks both before it starts the wobble again.
        Ref<Gashapon> self(this);
        tween::punchScale(transform(), {increaseScale, increaseScale, increaseScale}, 1.5f, 2, 0.4f)
            ->onComplete([self] {
                if (self && self->gameObject()->activeInHierarchy())
                    self->startRoutine(kClose, self->closeAnimation());
            });
        // Doubles after use, so each punch is twice the last: 0.15, 0.3 and 0.6 for a capsule of 4
        // taps.
        increaseScale *= 2.0f;
        if (auto* s = shineParticles.get()) s->play();
        playAudioClip(audioClipTouch);
        if (engine::AudioSource* a = audio.get()) a->setPitch(a->pitch() + increasePitch);
    }
    ++touchesCounter;
}

// Shuffles the skin indices and repeats until the first differs from the last of the previous
// pass. If that pass ended on skin 3, an order starting with 3 is shuffled again. prevLast is -1
// before the first pass, when any order will do.
void Gashapon::getRandomSequence() {
    int n = static_cast<int>(catSkins.size());
    randomOrderCats = Helpers::Tools::GenerateConsecutiveNumbers(0, n);
    // front() and back() below must not be called on an empty list.
    if (n == 0) return;
    Helpers::Tools::ShuffleNumbers(randomOrderCats);
    // One skin alone can only follow itself.
    while (n > 1 && prevLast != -1 && randomOrderCats.front() == prevLast)
        Helpers::Tools::ShuffleNumbers(randomOrderCats);
    prevLast = randomOrderCats.back();
}

void Gashapon::setCatSkin(const std::string& skinSelected) {
    engine::logInfo("Gashapon: cat skin {} \"{}\"", skinCounter, skinSelected);
    engine::SkeletonAnimation* c = cat.get();
    if (!c) return;
    // The list holds bare colour names and the skeleton's skins carry a prefix: "pink" becomes
    // "cat-pink". setCatAnimation does the same with "idle-".
    c->setSkin("cat-" + skinSelected);
    // The new skin shows in this very frame. Art of the old skin goes by itself: the
    // texture cache drops what has not been drawn for a while.
    c->updateSkeleton(0);
}

void Gashapon::setCatAnimation(const std::string& animationName) {
    *currentAnimation_ = animationName;
    if (engine::SkeletonAnimation* c = cat.get()) c->setAnimation(0, "idle-" + animationName, true);
    startRoutine(kSound, AnimationSound(animationName));
}

// Plays the opening as one timed script of about 2.7 s of game time plus the short freeze. Each
// wait is matched to the tweens before it, so changing a duration means changing its wait too.
Routine Gashapon::openAnimation() {
    setRootSprite(nullptr);
    playAudioClip(audioClipOpen);
    Transform* top = half(0);
    Transform* bottom = half(1);
    if (!top || !bottom) {
        engine::logError("Gashapon on \"{}\": needs its two halves as children 0 and 1",
                         gameObject()->name());
        co_return;
    }
    bottom->gameObject()->setActive(true);
    top->setLocalPosition({topPos.x, topPos.y, 0});
    bottom->setLocalPosition({bottomPos.x, bottomPos.y, 0});
    top->gameObject()->setActive(true);
    if (auto* p = particleShineOpen.get()) {
        p->gameObject()->setActive(true);
        p->play();
    }
    co_await seconds(0.25f);

    tween::localMove(top, {-2.4f, 3.1f, 0}, 0.25f);
    tween::localRotate(top, {0, 0, 20}, 0.25f);
    tween::localMove(bottom, {2.6f, -3.9f, 0}, 0.25f);
    tween::localRotate(bottom, {0, 0, 30}, 0.25f);
    *frozen_ = true;
    Time::setTimeScale(0.0f);
    // Counts real seconds, because a wait in game time would never end while the time scale is 0.
    // If the routine is stopped during this wait, resetGashapon or onDisable restarts time
    // instead.
    co_await realSeconds(FREEZE_SECONDS);
    endFreeze();
    co_await seconds(0.1f);

    engine::SkeletonAnimation* c = cat.get();
    Transform* catParent = c ? c->transform()->parent() : nullptr;
    // Tinted black, the cat grows as a silhouette; the white tint further down brings back its own
    // colours at the flash.
    if (c) c->color = Color(0, 0, 0, 1);
    if (catParent) {
        catParent->setLocalScale({0, 0, 0});
        // Grows past full size to 1.4, then settles to 1.0 at the flash.
        tween::scale(catParent, 1.4f, 0.6f);
    }
    co_await seconds(0.25f);
    playAudioClip(clipShowingCat);
    co_await seconds(0.25f);
    if (auto* p = particleScale.get()) p->play();
    co_await seconds(0.75f);

    if (c) c->color = Color(1, 1, 1, 1);
    if (catParent) tween::scale(catParent, 1.0f, 0.2f);
    if (auto* o = openParticles.get()) o->play();
    playAudioClip(clipFlash);
    co_await seconds(0.1f);

    // An empty list would leave no valid index to draw, so the cat then gets neither a dance nor a
    // sound.
    if (!catAnimations.empty())
        setCatAnimation(catAnimations[Random::range(0, static_cast<int>(catAnimations.size()))]);
    tween::localMoveX(top, -7.4f, 1.0f);
    tween::localMoveX(bottom, 7.4f, 1.0f);
    co_await seconds(1.0f);

    setHalfSprite(0, nullptr);
    // Both halves go back to rest, hidden and upright, so the next opening finds them as start
    // did.
    for (Transform* h : {top, bottom}) {
        h->gameObject()->setActive(false);
        h->setLocalEulerAngles({0, 0, 0});
    }
    top->setLocalPosition({topPos.x, topPos.y, 0});
    bottom->setLocalPosition({bottomPos.x, bottomPos.y, 0});
    if (auto* p = particleShineOpen.get()) p->gameObject()->setActive(false);
}

// Repeats the sounds that go with one dance until resetGashapon stops it. The name is taken by
// value because a coroutine keeps its own copy of such a parameter, while a reference could
// outlive the caller's string.
Routine Gashapon::AnimationSound(std::string AnimName) {
    if (AnimName == "clap") {
        for (;;) {
            playAudioClip(clipCatClap);
            playAudioClip(clipClap, 0.4f);
            // Together with the clap before the loop this makes 13 claps, one each 0.25 s, and the
            // cat's voice returns every 3.25 s.
            for (int i = 0; i < 12; ++i) {
                co_await seconds(0.25f);
                playAudioClip(clipClap, 0.4f);
            }
            co_await seconds(0.25f);
        }
    } else if (AnimName == "kiss") {
        for (;;) {
            co_await seconds(0.1f);
            playAudioClip(clipCatKiss);
            co_await seconds(2.5f);
        }
    } else if (AnimName == "play-ball") {
        // The opening pass is uneven: the ball sounds at 0 s and again at 3 s, and from 8 s on
        // both sounds repeat together every 5 s.
        playAudioClip(clipCatBall);
        playAudioClip(clipCatPlaying);
        co_await seconds(3.0f);
        playAudioClip(clipCatBall);
        co_await seconds(5.0f);
        for (;;) {
            playAudioClip(clipCatPlaying);
            playAudioClip(clipCatBall);
            co_await seconds(5.0f);
        }
    } else if (AnimName == "salute") {
        for (;;) {
            playAudioClip(clipCatSalute);
            co_await seconds(3.0f);
        }
    } else if (AnimName == "shy") {
        for (;;) {
            playAudioClip(clipCatShy);
            co_await seconds(1.0f);
            playAudioClip(clipWatch);
            co_await seconds(3.8f);
        }
    }
    // Any other dance has no sounds of its own.
}

// Puts the capsule away from any stage of its round. Routines stop first, so none can start new
// tweens or sounds behind the cleanup. Time must be released here because the routine that would
// have done it has just been stopped.
void Gashapon::resetGashapon() {
    stopAllRoutines();
    killTweens();
    endFreeze();
    if (engine::SkeletonAnimation* c = cat.get()) c->gameObject()->setActive(false);
    for (int i = 0; i < 2; ++i)
        if (Transform* h = half(i)) {
            h->gameObject()->setActive(false);
            h->setLocalEulerAngles({0, 0, 0});
        }
    if (engine::AudioSource* a = audio.get()) a->stop();
    // A capsule put away before it was opened must not take taps while it next rides out
    // of the machine and zooms: a tap then would stop it half way.
    setColliderEnabled(false);
    transform()->setPosition({originPos.x, originPos.y, 0});
    transform()->setLocalEulerAngles({0, 0, 0});
    transform()->setLocalScale({MACHINE_SCALE, MACHINE_SCALE, MACHINE_SCALE});
    *currentAnimation_ = "";
    gameObject()->setActive(false);
    if (auto* p = particleShineOpen.get()) p->gameObject()->setActive(false);
}

// Running state such as the tap count, the skin order and the rest positions is left out of this
// list; start, getColor and the taps fill it.
TAPLAND_REGISTER(Gashapon, "Gashapon") {
    using G = Gashapon;
    reg.base<engine::Component>()
        .field("gashponColor", &G::gashponColor)
        .field("gashponTop", &G::gashponTop)
        .field("cat", &G::cat)
        .field("catSkins", &G::catSkins)
        .field("catAnimations", &G::catAnimations)
        .field("shineParticles", &G::shineParticles)
        .field("openParticles", &G::openParticles)
        .field("particleScale", &G::particleScale)
        .field("particletouch", &G::particletouch)
        .field("particleShineOpen", &G::particleShineOpen)
        .field("audioClipTouch", &G::audioClipTouch)
        .field("audioClipOpen", &G::audioClipOpen)
        .field("audioClipCat", &G::audioClipCat)
        .field("clipShowingCat", &G::clipShowingCat)
        .field("clipFlash", &G::clipFlash)
        .field("clipCatKiss", &G::clipCatKiss)
        .field("clipCatBall", &G::clipCatBall)
        .field("clipCatSalute", &G::clipCatSalute)
        .field("clipCatClap", &G::clipCatClap)
        .field("clipCatShy", &G::clipCatShy)
        .field("clipWatch", &G::clipWatch)
        .field("clipClap", &G::clipClap)
        .field("clipCatPlaying", &G::clipCatPlaying)
        .field("clipShaking", &G::clipShaking)
        .method("touchGashapon", &G::touchGashapon)
        .method("resetGashapon", &G::resetGashapon);
}
