/*
 * Two full-screen fades built on the same cycle: BeginFade activates the object and seeds alpha,
 * lateUpdate moves alpha by fadeSpeed in the direction of fadeDir, onOverlay draws the texture
 * with it, and update reacts when alpha reaches exactly 1 or 0. They differ in what turns them
 * back: FadeLocalTransition reverses by itself once covered, while FadeTransition stays covered
 * until forceFadeIn (local) or a scene load (not local) flips fadeDir.
 */
#include "scene_flow/fade_transition.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/render/render_system.h"

namespace {
void call(const std::function<void()>& slot) {
    if (!slot) return;
    std::function<void()> cb = slot;  // it may replace itself while it runs
    cb();
}

// The clamp lets alpha land exactly on 0 or 1, which the equality tests in update rely on: 0.98 at
// speed 0.8 over 0.05 s would be 1.02 and becomes 1.
float step(float alpha, float speed, int dir) {
    return std::clamp(alpha + speed * static_cast<float>(dir) * Time::deltaTime(), 0.0f, 1.0f);
}

void drawFade(const std::shared_ptr<engine::Sprite>& texture, float alpha) {
    if (!texture) return;  // logged at start
    engine::Rect screen{0, 0, static_cast<float>(engine::Overlay::screenWidth()),
                        static_cast<float>(engine::Overlay::screenHeight())};
    engine::Overlay::drawTexture(screen, *texture, Color(1, 1, 1, alpha));
}

// Reported once from awake so that drawFade can skip quietly every frame; the cycle and its
// callbacks depend on alpha alone and still run.
void checkTexture(const Component& owner, const std::shared_ptr<engine::Sprite>& texture) {
    if (!texture)
        engine::logError("{} on \"{}\": field \"fadeOutTexture\" is empty; the fade runs unseen",
                         owner.type() ? owner.type()->name : "fade", owner.gameObject()->name());
}
}  // namespace

// ---- FadeTransition ---------------------------------------------------------------

void FadeTransition::awake() {
    setWantsOverlay(true);
    checkTexture(*this, fadeOutTexture);
    Ref<FadeTransition> self(this);
    sceneLoadedToken_ = engine::World::current().scenes().onSceneLoaded([self](engine::Scene&) {
        // The fade clears over the new scene.
        if (self && !self->isLocal) self->fadeDir = -1;
    });
}

void FadeTransition::start() {
    // Hidden until BeginFade.
    gameObject()->setActive(false);
}

// Ends the subscription made in awake, using the token kept there.
void FadeTransition::onDestroy() {
    if (sceneLoadedToken_) engine::World::current().scenes().unsubscribe(sceneLoadedToken_);
}

bool FadeTransition::BeginFade() {
    if (isActive) return false;
    gameObject()->setActive(true);
    isActive = true;
    // Just above zero, because update takes zero on an active fade as the end of the cycle.
    alpha = 0.01f;
    // Only a local fade is rearmed for another cycle; the other kind destroys its object once
    // clear.
    if (isLocal) {
        isComplete = false;
        fadeDir = 1;
    }
    return true;
}

void FadeTransition::forceFadeIn() {
    if (isLocal) fadeDir = -1;
}

void FadeTransition::update() {
    if (alpha == 1.0f && !isComplete) {
        // Must come before the callback, which may change the scene: the object has to outlive
        // that to clear over the new one.
        if (!isLocal) engine::dontDestroyOnLoad(gameObject());
        call(fadeOutCallback);
        // alpha can stay at 1 for many frames, so this flag keeps the callback to one call per
        // cycle.
        isComplete = true;
    }
    if (alpha == 0.0f && isActive) {
        if (isLocal) {
            // Cleared before the callback, so a BeginFade made from inside it is accepted.
            isActive = false;
            gameObject()->setActive(false);
            call(fadeCompleteCallback);
        } else {
            engine::destroy(gameObject());
        }
    }
}

void FadeTransition::lateUpdate() {
    if (isActive) alpha = step(alpha, fadeSpeed, fadeDir);
}

void FadeTransition::onOverlay() {
    drawFade(fadeOutTexture, alpha);
}

// ---- FadeLocalTransition ----------------------------------------------------------

void FadeLocalTransition::awake() {
    setWantsOverlay(true);
    checkTexture(*this, fadeOutTexture);
}

void FadeLocalTransition::start() {
    gameObject()->setActive(false);
    isActive = false;
    isFadeComplete = true;
}

bool FadeLocalTransition::BeginFade() {
    if (isActive) return false;
    gameObject()->setActive(true);
    isActive = true;
    isFullFade = false;
    fadeDir = 1;
    // Starts above zero for the same reason as in FadeTransition, but a little further into the
    // fade.
    alpha = 0.1f;
    isFadeComplete = false;
    return true;
}

void FadeLocalTransition::update() {
    if (alpha == 1.0f && !isFullFade) {
        call(fadeOutCallback);
        isFullFade = true;
        // Turns back in the same update that reports full cover, so there is no hold at full
        // alpha.
        fadeDir = -1;
    }
    if (alpha == 0.0f && isActive) {
        isActive = false;
        gameObject()->setActive(false);
        // State is settled before the callback; if that begins a new fade, nothing here overwrites
        // its flags.
        isFadeComplete = true;
        call(fadeCompleteCallback);
    }
}

void FadeLocalTransition::lateUpdate() {
    if (isActive) alpha = step(alpha, fadeSpeed, fadeDir);
}

void FadeLocalTransition::onOverlay() {
    drawFade(fadeOutTexture, alpha);
}

TAPLAND_REGISTER(FadeTransition, "FadeTransition") {
    reg.base<engine::Component>()
        .field("fadeOutTexture", &FadeTransition::fadeOutTexture)
        .field("fadeSpeed", &FadeTransition::fadeSpeed)
        .field("isLocal", &FadeTransition::isLocal)
        .field("drawDepth", &FadeTransition::drawDepth)
        .field("fadeDir", &FadeTransition::fadeDir)
        .field("curtain", &FadeTransition::curtain)
        .method("BeginFade", &FadeTransition::BeginFade)
        .method("forceFadeIn", &FadeTransition::forceFadeIn);
}

TAPLAND_REGISTER(FadeLocalTransition, "FadeLocalTransition") {
    reg.base<engine::Component>()
        .field("fadeOutTexture", &FadeLocalTransition::fadeOutTexture)
        .field("fadeSpeed", &FadeLocalTransition::fadeSpeed)
        .field("drawDepth", &FadeLocalTransition::drawDepth)
        .field("fadeDir", &FadeLocalTransition::fadeDir)
        .field("curtain", &FadeLocalTransition::curtain)
        .method("BeginFade", &FadeLocalTransition::BeginFade)
        .method("forceFadeIn", &FadeLocalTransition::forceFadeIn);
}
