#include "games/knock_knock/touch_interactives.h"

#include "engine/data/registry.h"

void TouchInteractives::onEnable() {
    TouchGameObject::onEnable();
    if (!audioParticle) audioParticle = getComponent<engine::AudioSource>();
    CanActive = true;
    Chain = false;
    CanChain = false;
}

void TouchInteractives::onTouchBegan(int f, Vector2 p) {
    // Only touches on this decoration count as its place: a queued puff plays where it
    // was touched, not where some other finger came down since.
    if (hitsSelf(p)) pos = p;
    TouchGameObject::onTouchBegan(f, p);
}

void TouchInteractives::onTouchPressed(int f, Vector2 p) {
    if (slidesIn(f, p)) pos = p;
    TouchGameObject::onTouchPressed(f, p);
}

void TouchInteractives::ActiveParticle() {
    if (CanActive) {
        engine::ParticleSystem* free = nullptr;
        for (const Ref<engine::ParticleSystem>& r : particlePooling)
            if (engine::ParticleSystem* p = r.get(); p && !p->isPlaying()) {
                free = p;
                break;
            }
        // All still puffing: the tap is let go and the decoration stays ready.
        if (!free) return;
        free->transform()->setPosition({pos.x, pos.y, 0});
        free->play();
        if (engine::AudioSource* a = audioParticle.get()) {
            a->stop();
            a->setPitch(Random::range(1.2f, 2.0f));
            a->play();
        }
        CanActive = false;
        startRoutine("ReActive", ReActive());
    } else if (CanChain) {
        Chain = true;
        CanChain = false;
    }
}

Routine TouchInteractives::ReActive() {
    co_await seconds(0.15f);
    CanChain = true;
    co_await seconds(0.2f);
    CanActive = true;
    if (Chain) ActiveParticle();
    Chain = false;
    CanChain = false;
}

TAPLAND_REGISTER(TouchInteractives, "TouchInteractives") {
    using C = TouchInteractives;
    reg.base<TouchGameObject>()
        .field("particlePooling", &C::particlePooling)
        .field("audioParticle", &C::audioParticle)
        .method("ActiveParticle", &C::ActiveParticle);
}
