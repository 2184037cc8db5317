/*
 * Runs the opening video and the load of the next scene side by side. Intro prepares the video
 * first and only then starts LoadNewScene on the LoadIntro it found, so the load's delays count
 * from the moment the video can play or has failed. The two share isVideoLoaded, which Intro sets
 * and LoadNewScene's wait reads.
 */
#include "scene_flow/intro.h"

#include "Model/multilanguage.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"

Routine LoadIntro::LoadNewScene() {
    co_await seconds(5.75f);
    // With a label set, LoadingAnimation loops without end, so it is started beside this routine
    // and not awaited. The load is requested 5.75 + 0.5 = 6.25 s after the start.
    startRoutine("LoadingAnimation", LoadingAnimation());
    co_await seconds(0.5f);
    std::shared_ptr<engine::AsyncOperation> op =
        engine::World::current().scenes().loadSceneAsync(scene);
    while (!op->isDone && !isVideoLoaded)
        co_await seconds(0.1f);
}

Routine LoadIntro::LoadingAnimation() {
    if (!LoadingText) {
        engine::logError("LoadIntro on \"{}\": field \"LoadingText\" is empty",
                         gameObject()->name());
        co_return;
    }
    engine::Text* label = LoadingText.get();
    tween::color(
        label, [label] { return label->color; }, [label](Color c) { label->color = c; },
        Color(0, 0, 0, 1), 1.0f);
    const std::string word = Model::localText("loading", "Loading");
    for (;;) {
        for (const char* dots : {"", ".", "..", "..."}) {
            if (LoadingText) LoadingText->text = word + dots;
            co_await seconds(0.2f);
        }
    }
}

void Intro::start() {
    loadIntro = GameObject::findObjectOfType<LoadIntro>();
    vp = getComponent<engine::VideoPlayer>();
    if (!vp)
        engine::logError("Intro on \"{}\": needs a VideoPlayer on the same object",
                         gameObject()->name());
    if (!loadIntro)
        engine::logError("Intro on \"{}\": the scene has no LoadIntro", gameObject()->name());
    startRoutine("changeScene", changeScene());
}

Routine Intro::changeScene() {
    if (vp) {
        vp->prepare();
        // No time-out: a video still preparing keeps the intro waiting. One that cannot
        // be played at all (logged by the player) is skipped.
        while (!vp->isPrepared() && !vp->failed())
            co_await seconds(0.1f);
    }
    if (loadIntro) loadIntro->startRoutine("LoadNewScene", loadIntro->LoadNewScene());
    if (!vp || vp->failed()) {
        // A missing or failed player sends no end event, so this branch does what EndReached would
        // do.
        if (loadIntro) loadIntro->isVideoLoaded = true;
        gameObject()->setActive(false);
        co_return;
    }
    vp->play();
    // The listener tests a Ref instead of using a bare this, since the player may outlive this
    // component.
    Ref<Intro> self(this);
    endToken_ = vp->addEndReachedListener([self](engine::VideoPlayer& player) {
        if (self) self->EndReached(player);
    });
}

void Intro::EndReached(engine::VideoPlayer&) {
    if (loadIntro) loadIntro->isVideoLoaded = true;
    gameObject()->setActive(false);
}

void Intro::onDestroy() {
    // endToken_ is still 0 when changeScene never got as far as adding the listener.
    if (vp && endToken_) vp->removeEndReachedListener(endToken_);
}

TAPLAND_REGISTER(LoadIntro, "LoadIntro") {
    reg.base<engine::Component>()
        .field("scene", &LoadIntro::scene)
        .field("LoadingText", &LoadIntro::LoadingText)
        .field("isVideoLoaded", &LoadIntro::isVideoLoaded);
}

TAPLAND_REGISTER(Intro, "Intro") {
    reg.base<engine::Component>();
}
