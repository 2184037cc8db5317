/*
 * Takes a grown-up from the menu through the gate to the settings panel and back. open() stops the
 * menu's touches and hands the gate two callbacks: unlocked() shows the panel with the touches
 * still stopped, while refused() hides the gate and gives them back. closePanel() ends a visit
 * that got through. `blocking_` is the state behind all of this, so each way out has to pass
 * through blockMenu(false), or the icons would stay dead.
 */
#include "scene_flow/parents_corner.h"

#include "Model/music_manager.h"
#include "ads/admob_manager.h"
#include "engine/data/registry.h"

#ifndef TAPLAND_VERSION
// Stands in when the build does not define a version.
#define TAPLAND_VERSION "dev"
#endif

void ParentsCorner::awake() {
    // Hidden here, so that parts left active in the scene do not show with the menu.
    if (gate) gate->gameObject()->setActive(false);
    if (panel) panel->setActive(false);
    if (about) about->setActive(false);
    if (versionLabel) versionLabel->text = TAPLAND_VERSION;
}

void ParentsCorner::onDestroy() {
    // Gives touches back if this goes away during a visit; otherwise it does nothing.
    blockMenu(false);
}

// Switches off only what is enabled and remembers just that: of ten icons with two already off,
// eight are listed, and those eight alone come back on. Asking for the present state returns
// early, so a repeated block cannot add to the list.
void ParentsCorner::blockMenu(bool block) {
    if (block == blocking_) return;
    blocking_ = block;
    if (block) {
        for (TouchGameObject* t : GameObject::findObjectsOfType<TouchGameObject>())
            if (t->enabled()) {
                t->setEnabled(false);
                blocked_.emplace_back(t);
            }
        return;
    }
    // An object may be destroyed during the visit, so each reference is tested before use.
    for (auto& t : blocked_)
        if (t) t->setEnabled(true);
    blocked_.clear();
}

void ParentsCorner::open() {
    // A second tap during a visit is ignored. Without a gate the menu must not be blocked, as no
    // callback would come to free it.
    if (blocking_ || !gate) return;
    blockMenu(true);
    // The gate keeps these callbacks and may outlive this component, so they hold a reference they
    // can test instead of a bare `this`.
    Ref<ParentsCorner> self(this);
    gate->addCompleteCallback([self] {
        if (self) self->unlocked();
    });
    gate->addCloseCallback([self] {
        if (self) self->refused();
    });
    gate->openUnlockPanel();
}

void ParentsCorner::unlocked() {
    if (!panel) {
        // With no panel there is nothing to close later, so the menu is freed now.
        blockMenu(false);
        return;
    }
    panel->setActive(true);
    // closePanel() does not touch the "about", so one left open on the last visit is hidden here.
    if (about) about->setActive(false);
    refreshMusicLabel();
}

void ParentsCorner::refused() {
    // Three wrong presses or the close button: back to the menu.
    if (gate) gate->gameObject()->setActive(false);
    blockMenu(false);
}

void ParentsCorner::closePanel() {
    if (panel) panel->setActive(false);
    blockMenu(false);
}

void ParentsCorner::refreshMusicLabel() {
    if (!musicLabel) return;
    // Without a running music manager the label shows the configured setting, the same one
    // toggleMusic() then flips.
    const bool on = Model::MusicManager::instance ? Model::MusicManager::instance->isEnabled()
                                                  : Model::MusicManager::configuredOn();
    musicLabel->nameID = on ? "music_on" : "music_off";
    musicLabel->updateText(Model::localText(musicLabel->nameID, on ? "Music on" : "Music off"));
}

void ParentsCorner::toggleMusic() {
    if (auto* music = Model::MusicManager::instance.get())
        music->enabled(!music->isEnabled());
    else
        Model::MusicManager::setConfiguredOn(!Model::MusicManager::configuredOn());
    refreshMusicLabel();
}

void ParentsCorner::setEnglish() {
    setLanguage(Model::MultilanguageManager::ENG);
}

void ParentsCorner::setSpanish() {
    setLanguage(Model::MultilanguageManager::SPA);
}

// Init() comes before `instance` is read. The ad labels and the music label are refreshed after
// the change, so that they pick up the new language.
void ParentsCorner::setLanguage(int lang) {
    Model::MultilanguageManager::Init();
    if (auto* m = Model::MultilanguageManager::instance.get()) m->changeLanguage(lang);
    AdmobManager::applyLabels();
    refreshMusicLabel();
}

void ParentsCorner::showAbout() {
    if (about) about->setActive(true);
}

void ParentsCorner::hideAbout() {
    if (about) about->setActive(false);
}

TAPLAND_REGISTER(ParentsCorner, "ParentsCorner") {
    reg.base<engine::Component>()
        .field("gate", &ParentsCorner::gate)
        .field("panel", &ParentsCorner::panel)
        .field("about", &ParentsCorner::about)
        .field("musicLabel", &ParentsCorner::musicLabel)
        .field("versionLabel", &ParentsCorner::versionLabel)
        .method("open", &ParentsCorner::open)
        .method("closePanel", &ParentsCorner::closePanel)
        .method("toggleMusic", &ParentsCorner::toggleMusic)
        .method("setEnglish", &ParentsCorner::setEnglish)
        .method("setSpanish", &ParentsCorner::setSpanish)
        .method("showAbout", &ParentsCorner::showAbout)
        .method("hideAbout", &ParentsCorner::hideAbout);
}
