#include "scene_flow/fade_sprite.h"

#include "Model/multilanguage.h"
#include "engine/core/class_wide.h"
#include "engine/ui/canvas.h"

Ref<FadeSprite> FadeSprite::instance;

namespace {
constexpr float kFadeSeconds = 0.5f;

template <class G>
TweenRef fadeGraphic(G* g, float end) {
    return tween::fade(
        g, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, end, kFadeSeconds);
}

void call(const FadeSprite::FadeOutCallback& slot) {
    if (!slot) return;
    FadeSprite::FadeOutCallback cb = slot;  // it may replace itself while it runs
    cb();
}
}  // namespace

void FadeSprite::awake() {
    if (instance && instance.get() != this) {
        engine::destroy(gameObject());
    } else {
        instance = this;
    }
    engine::dontDestroyOnLoad(gameObject());
}

void FadeSprite::start() {
    isActive = false;
    isFadeComplete = true;
    gameObject()->setActive(false);
    isReady = true;
}

bool FadeSprite::cycleUnderWay() const {
    // A cycle takes about 1.8 s of game time; one far older has lost its tweens (they
    // run in game time, so a paused game does not count) and may be begun again.
    return !isFadeComplete && engine::Time::time() - cycleStart_ < kStuckSeconds;
}

void FadeSprite::BeginFade() {
    // A change under way is not restarted: it covers, calls back once (the owner loads
    // the scene asked for last) and clears on its own schedule.
    if (cycleUnderWay()) return;
    if (!texture) {
        // Without its image the curtain can never cover; change scene without it.
        engine::logError(
            "FadeSprite on \"{}\": field \"texture\" is empty; changing scene without the "
            "curtain",
            gameObject()->name());
        call(fadeOutCallback);
        return;
    }
    gameObject()->setActive(true);
    texture->gameObject()->setActive(true);
    alpha = 0.1f;
    isFullFade = false;
    fadeDir = 1;
    if (LoadingText) fadeGraphic(LoadingText.get(), 1.0f);
    fadeGraphic(texture.get(), 1.0f);
    if (logo) fadeGraphic(logo.get(), 1.0f);
    // One caption loop at a time, however often a cycle is begun.
    stopRoutine("captionLoop");
    startRoutine("captionLoop", captionLoop());
    isFadeComplete = false;
    cycleStart_ = engine::Time::time();
    invoke("Activar", 0.1f);
}

Routine FadeSprite::captionLoop() {
    // "Loading" in the player's language, with its dots counting up.
    const std::string word = Model::localText("loading", "Loading");
    for (;;) {
        for (const char* dots : {"", ".", "..", "..."}) {
            if (LoadingText) LoadingText->text = word + dots;
            co_await seconds(0.2f);
        }
    }
}

void FadeSprite::update() {
    if (!texture) return;
    float a = texture->color.a;
    if (a == 1.0f && !isFullFade) {
        call(fadeOutCallback);
        isFullFade = true;
        fadeDir = -1;
        invoke("BeginUnfade", 0.8f);
    }
    if (a == 0.0f && isActive) {
        isActive = false;
        texture->gameObject()->setActive(false);
        gameObject()->setActive(false);
        isFadeComplete = true;
        call(fadeCompleteCallback);
    }
}

void FadeSprite::holdArtReady() {
    if (auto* canvas = getComponent<engine::Canvas>())
        engine::UISystem::current().prepareArtAhead(*canvas);
}

void FadeSprite::BeginUnfade() {
    if (!texture) return;
    TweenRef t = fadeGraphic(texture.get(), 0.0f);
    TweenRef l = logo ? fadeGraphic(logo.get(), 0.0f) : t;
    if (LoadingText) fadeGraphic(LoadingText.get(), 0.0f);
    // The caption loop ends with the logo's fade.
    Ref<FadeSprite> self(this);
    l->onComplete([self] {
        if (self) self->stopAllRoutines();
    });
}

TAPLAND_REGISTER(FadeSprite, "FadeSprite") {
    reg.base<engine::Component>()
        .field("texture", &FadeSprite::texture)
        .field("logo", &FadeSprite::logo)
        .field("LoadingText", &FadeSprite::LoadingText)
        .field("fadeSpeed", &FadeSprite::fadeSpeed)
        .field("drawDepth", &FadeSprite::drawDepth)
        .field("fadeDir", &FadeSprite::fadeDir)
        .field("curtain", &FadeSprite::curtain)
        .method("BeginFade", &FadeSprite::BeginFade)
        .method("forceFadeIn", &FadeSprite::forceFadeIn)
        .method("Activar", &FadeSprite::Activar)
        .method("BeginUnfade", &FadeSprite::BeginUnfade);
}

TAPLAND_CLASS_WIDE_RESET(FadeSprite) {
    FadeSprite::instance = nullptr;
    FadeSprite::isReady = false;
}
