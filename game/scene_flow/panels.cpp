/*
 * Slides panels in and out of the screen and opens them from a button. Activating a panel is
 * enough to bring it in: awake() starts the first entrance and onEnable() the later ones. hide()
 * plays the exit while the panel is still active and leaves the rest to forceHide(), which raises
 * the event and deactivates it. Each slide shares the one `tweener`, so a new slide kills the one
 * before it, and the position noted in awake() is where the panel rests.
 */
#include "scene_flow/panels.h"

#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace {

// Play-on-awake is turned off so that adding the source makes no sound; the callers play it when
// their moment comes.
Ref<engine::AudioSource> silentSource(GameObject* g,
                                      const std::shared_ptr<engine::AudioClip>& clip) {
    auto* s = g->addComponent<engine::AudioSource>();
    s->setPlayOnAwake(false);
    s->setClip(clip);
    return s;
}

}  // namespace

// ---- ModalAnimation ------------------------------------------------------------------

void ModalAnimation::awake() {
    // A panel woken with its scene has not been laid out by its canvas yet.
    if (getComponent<engine::RectTransform>()) engine::UISystem::current().ensureFresh();
    // This must be read before show() moves the panel off screen, as entrances end here and exits
    // start here. Only x and y are kept; origin() gives z as 0.
    Vector3 p = transform()->position();
    transformPositionOrigin = {p.x, p.y};
    if (enterSound) enterAudio = silentSource(gameObject(), enterSound);
    if (exitSound) exitAudio = silentSource(gameObject(), exitSound);
    *awoken_ = true;
    show();
}

// `runAgain` becomes true once an entrance has completed or forceHide() has run, so a panel
// switched off and on before either does not start a new slide.
void ModalAnimation::onEnable() {
    // The first activation's entrance comes from awake.
    if (*awoken_ && runAgain) show();
}

// Moves the point by a whole screen, not by the panel's size: on a screen 1920 high, a panel
// resting at y 960 goes to 2880 for Top and to -960 for Bottom. y grows upwards.
Vector3 ModalAnimation::offScreen(AnimationDirection d, Vector3 p) const {
    float W = static_cast<float>(engine::Screen::width());
    float H = static_cast<float>(engine::Screen::height());
    switch (d) {
        case AnimationDirection::Top:
            return {p.x, p.y + H, 0};
        case AnimationDirection::Right:
            return {p.x + W, p.y, 0};
        case AnimationDirection::Bottom:
            return {p.x, p.y - H, 0};
        case AnimationDirection::Left:
            return {p.x - W, p.y, 0};
    }
    return {p.x, p.y, 0};
}

void ModalAnimation::show() {
    // A show during an exit takes the panel back in: that exit never completes.
    tweener->kill();
    *exiting_ = false;
    Transform* t = transform();
    // The jump off screen happens at once, even with a delay, so the panel waits out of sight
    // rather than at rest.
    t->setPosition(offScreen(enterDirection, t->position()));
    tweener = tween::move(t, origin(), enterDuration)->setEase(enterEase)->onComplete([this] {
        isEntranceComplete();
    });
    if (delay > 0) tweener->setDelay(delay);
    // The sound does not wait for `delay`; that holds back only the slide.
    if (enterAudio) enterAudio->play();
}

void ModalAnimation::isEntranceComplete() {
    runAgain = true;
    tweener = nullptr;
}

void ModalAnimation::hide() {
    // Already on its way out (a double tap on the close button), or already hidden: a
    // second close must not end it twice.
    if (*exiting_ || !gameObject()->activeInHierarchy()) return;
    tweener->kill();
    Transform* t = transform();
    Vector3 to = offScreen(exitDirection, t->position());
    if (exitAudio) exitAudio->play();
    // An entrance cut short by the kill above jumps to its end here, so the exit starts from the
    // rest position.
    t->setPosition(origin());
    *exiting_ = true;
    tweener = tween::move(t, to, exitDuration)->setEase(exitEase)->onComplete([this] {
        // Dropped first, so that forceHide() does not kill the tween whose completion is running
        // now.
        tweener = nullptr;
        forceHide();
    });
}

// Ends the panel at once, with or without an exit slide before it. Listeners of `onCompleteExit`
// run while the panel is still active. The position is put back only after deactivation, so the
// panel is not seen jumping back, and the next show() measures its off-screen start from the rest
// position.
void ModalAnimation::forceHide() {
    tweener->kill();
    tweener = nullptr;
    *exiting_ = false;
    runAgain = true;
    onCompleteExit.invoke();
    gameObject()->setActive(false);
    transform()->setPosition(origin());
}

// ---- OpenPanel -------------------------------------------------------------------------

void OpenPanel::awake() {
    button = getComponent<engine::Button>();
    // An object without a button gets one, so the component works on its own.
    if (!button) button = gameObject()->addComponent<engine::Button>();
    if (sound) audio = silentSource(gameObject(), sound);
    button->onClick.addListener([this] { ShowPanel(); });
}

void OpenPanel::ShowPanel() {
    // A panel with a ModalAnimation starts its slide from this activation, so show() is not called
    // here as well.
    if (panel) panel->setActive(true);
    if (sound && audio) audio->play();
}

// ---- registration ----------------------------------------------------------------------

TAPLAND_REGISTER_ENUM(ModalAnimation::AnimationDirection,
                      {{"Top", ModalAnimation::AnimationDirection::Top},
                       {"Right", ModalAnimation::AnimationDirection::Right},
                       {"Bottom", ModalAnimation::AnimationDirection::Bottom},
                       {"Left", ModalAnimation::AnimationDirection::Left}});

// `tweener` and `transformPositionOrigin` are left out, since show() and awake() set them at run
// time.
TAPLAND_REGISTER(ModalAnimation, "ModalAnimation") {
    reg.base<engine::Component>()
        .field("delay", &ModalAnimation::delay)
        .field("enterEase", &ModalAnimation::enterEase)
        .field("exitEase", &ModalAnimation::exitEase)
        .field("enterDirection", &ModalAnimation::enterDirection)
        .field("exitDirection", &ModalAnimation::exitDirection)
        .field("enterDuration", &ModalAnimation::enterDuration)
        .field("exitDuration", &ModalAnimation::exitDuration)
        .field("enterSound", &ModalAnimation::enterSound)
        .field("exitSound", &ModalAnimation::exitSound)
        .field("onCompleteExit", &ModalAnimation::onCompleteExit)
        .method("show", &ModalAnimation::show)
        .method("hide", &ModalAnimation::hide)
        .method("forceHide", &ModalAnimation::forceHide);
}

TAPLAND_REGISTER(OpenPanel, "OpenPanel") {
    reg.base<engine::Component>()
        .field("panel", &OpenPanel::panel)
        .field("sound", &OpenPanel::sound)
        .method("ShowPanel", &OpenPanel::ShowPanel);
}
