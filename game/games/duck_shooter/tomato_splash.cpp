/*
 * Resets a pooled splash completely on each activation, then runs one timed routine that ends by
 * switching the object off, which frees it for the next throw.
 */
#include "games/duck_shooter/tomato_splash.h"

#include "engine/data/registry.h"

void TomatoSplash::onEnable() {
    if (engine::ParticleSystem* p = splashParticle.get()) p->stop(true);
    engine::SpriteRenderer* s = spriteSplash.get();
    if (s) {
        // A fade left over from an earlier showing would go on overwriting the colour set here.
        tween::kill(s);
        s->color = Color(1, 0, 0, 0.5f);
    }
    transform()->setEulerAngles({0, 0, static_cast<float>(Random::range(0, 300))});
    float k = Random::range(0.35f, 0.6f);
    transform()->setLocalScale({k, k, k});
    stopRoutine("DesapearSplash");
    startRoutine("DesapearSplash", DesapearSplash());
}

Routine TomatoSplash::DesapearSplash() {
    if (engine::ParticleSystem* p = splashParticle.get()) p->play();
    if (engine::SpriteRenderer* s = spriteSplash.get()) {
        auto get = [s] { return s->color; };
        auto set = [s](Color c) { s->color = c; };
        tween::color(s, get, set, Color(1, 0, 0, 0), TimeinScene)->setEase(Ease::Linear);
    }
    // The wait is as long as the fade, so the object goes off just as it turns fully transparent.
    co_await seconds(TimeinScene);
    gameObject()->setActive(false);
}

TAPLAND_REGISTER(TomatoSplash, "TomatoSplash") {
    reg.base<engine::Component>()
        .field("spriteSplash", &TomatoSplash::spriteSplash)
        .field("splashParticle", &TomatoSplash::splashParticle)
        .field("TimeinScene", &TomatoSplash::TimeinScene);
}
