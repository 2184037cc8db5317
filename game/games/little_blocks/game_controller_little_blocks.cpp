/*
 * Starts the toy, then plays a random clip on a fixed-step timer. awake() runs Init(), which
 * switches the objects on, resets the eye point and the timer, and lets loadVoices() refill
 * `clips` for fixedUpdate() to draw from.
 */
#include "games/little_blocks/game_controller_little_blocks.h"

#include "Model/multilanguage.h"
#include "engine/data/registry.h"
#include "games/little_blocks/block.h"
#include "input/touch_handler_extended.h"

void GameControllerLittleBlocks::awake() {
    Init();
    audioSource = getComponent<engine::AudioSource>();
}

void GameControllerLittleBlocks::Init() {
    TouchHandlerExtended::Init();
    gameObject()->setActive(true);
    if (GameObject* panel = minigamePanel.get()) panel->setActive(true);
    if (EyeFollow* follow = eyeFollow.get()) follow->resetComponent();
    timeElapsed = 0;
    loadVoices();
}

void GameControllerLittleBlocks::loadVoices() {
    // Each early return leaves `clips` as it was, so clips set beforehand still play when there is
    // no voice service or no such group.
    if (voiceGroup.empty()) return;
    Model::MultilanguageSounds::Init();
    Model::MultilanguageSounds* voices = Model::MultilanguageSounds::instance.get();
    if (!voices) return;
    const int group = voices->getGroupID(voiceGroup);
    if (group < 0) {
        engine::logError("GameControllerLittleBlocks on \"{}\": no voice group \"{}\"",
                         gameObject()->name(), voiceGroup);
        return;
    }
    std::vector<std::shared_ptr<engine::AudioClip>> found;
    const auto& byLanguage = voices->sounds[static_cast<std::size_t>(group)];
    // The first language's list only gives the number of indices to try; getSound() supplies each
    // clip, and an index that yields none is skipped.
    const int count = byLanguage.empty() ? 0 : static_cast<int>(byLanguage[0].size());
    for (int i = 0; i < count; ++i)
        if (auto clip = voices->getSound(voiceGroup, i)) found.push_back(clip);
    clips = std::move(found);
}

void GameControllerLittleBlocks::Exit() {
    gameObject()->setActive(false);
    if (GameObject* panel = minigamePanel.get()) panel->setActive(false);
}

void GameControllerLittleBlocks::fixedUpdate() {
    timeElapsed += Time::fixedDeltaTime();
    if (timeElapsed < SOUNDTIME) return;
    // Reset before the checks, so with no clips or no audio source the next try also comes a full
    // SOUNDTIME later. The random index relies on an exclusive upper bound.
    timeElapsed = 0;
    if (clips.empty() || !audioSource) return;
    const auto& clip =
        clips[static_cast<std::size_t>(Random::range(0, static_cast<int>(clips.size())))];
    if (clip) audioSource->playOneShot(clip);
}

TAPLAND_REGISTER(GameControllerLittleBlocks, "GameControllerLittleBlocks") {
    using C = GameControllerLittleBlocks;
    reg.base<MinigameBaseController>()
        .field("blocks", &C::blocks)
        .field("clips", &C::clips)
        .field("voiceGroup", &C::voiceGroup)
        .field("eyeFollow", &C::eyeFollow)
        .method("Init", &C::Init)
        .method("Restart", &C::Restart)
        .method("Exit", &C::Exit);
}
