#pragma once
// Smash It All: organic and inorganic objects ride a conveyor belt under a press. A tap
// anywhere brings the press down; what lies under it at the bottom of the stroke is
// squashed with a coloured splash, and the bar of its class advances a tenth. With both
// bars full a ten-second party follows (bell, flashing red panel, a grinning press, a
// faster belt and press); then the bars slide back and play goes on. No score, no end.
#include <memory>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particles.h"
#include "engine/render/sprite_renderer.h"
#include "input/touch_handler.h"
#include "prelude.h"
#include "scene_flow/minigame_base_controller.h"

class SmashObject;

class GameControllerMgSmashItAll : public MinigameBaseController {
  public:
    static constexpr int OBJETCS_TO_FILL_THE_BAR = 10;
    static constexpr float PARTY_TIME_SECS = 10.0f;

    Ref<Transform> background;
    Ref<TouchHandler> touchHandler;
    float speed = 0;
    Ref<Transform> x1, x2;
    Ref<Transform> bandBlocks;
    std::vector<Ref<GameObject>> organicObjects, inorganicObjects;
    Ref<Transform> objectsParent;
    Ref<engine::SkeletonAnimation> prensa;
    Ref<Transform> prensaOriginPos, smashPos, generatePos;
    // The press's foot (its bottom edge is the press position): what overlaps the box it
    // sweeps from its rest to the belt is squashed.
    Vector2 prensaFootSize{2.8f, 1.8f};
    std::vector<std::shared_ptr<engine::AudioClip>> audioClipsPrensa;
    Ref<engine::AudioSource> smashSound, prensaSound, aboutToPartySound, bellSound;
    Ref<engine::ParticleSystem> prensaParticles;
    Ref<engine::SpriteRenderer> splash;
    int isOrganic = -1;
    Ref<Transform> originBarPosOrganic, originBarPosInorganic, endBarPosOrganic, endBarPosInorganic;
    int inorganicCounter = 0, organicCounter = 0;
    float increaseAmountOrganic = 0, increaseAmountInorganic = 0;
    float secsToGoDown = 0.07f, secsToStay = 0.3f, secsToGoUp = 0.2f, secsToGenerate = 1.5f;
    Ref<Transform> organicBar, inorganicBar;
    bool isOnPartyTime = false, prensaIsDown = false;
    Ref<GameObject> redPanel;
    Ref<engine::SkeletonAnimation> bell;

    void Init() override;
    void Restart() override {}
    void Exit() override;

    void onTouchBegan(int touchFingerId, Vector2 touchPosition);
    // A copy of the template at generatePos, its body given a dynamic rigid body and the
    // belt's speed, and switched on.
    SmashObject* spawnObject(GameObject* tmpl);
    void increaseBar(Transform* bar, bool organic);
    // What lies under the press at its bottom (the last to enter first): objects whose
    // collider overlaps the box the foot sweeps from its rest down to smashPos.
    std::vector<SmashObject*> objectsUnderPress() const;

    Routine generateStuff();
    Routine animatePrensa();
    Routine partyTime();
    Routine shakeScreen();
    Routine redPanelAnimation();

    void awake() override;
    void update() override;
    void onDisable() override;

  private:
    void stopSounds();
    void setSplashColor(Color c);
    void playPrensa(const char* animation);
    void playBell(const char* animation);
};
