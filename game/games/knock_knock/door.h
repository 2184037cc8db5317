#pragma once
// The door: a knock (KnockDoor, wired to the door's onTouched in the scene) plays the
// knock sound at a random pitch, puffs at the knocked spot and wobbles the door for
// 0.25 s, then counts on the bell's shared count. A knock in the last 0.15 s of a wobble
// is queued and performed right after it; a third is lost. Knocks are ignored while a
// visitor is out.
#include "engine/audio/audio_source.h"
#include "engine/render/particles.h"
#include "input/touch_game_object.h"
#include "prelude.h"

class TimbreController;

class DoorController : public Component {
  public:
    Ref<engine::AudioSource> audioDoor;
    Ref<TimbreController> timbre;
    Ref<engine::ParticleSystem> particleHit;
    bool CanKnock = true;
    bool CanChain = false;
    bool Chain = false;
    Vector3 startScale{1, 1, 1};

    void KnockDoor();
    void SetParticlePos(Vector2 Pos);
    Routine KnockAnim();

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

  private:
    bool visitOn() const;
};

// The door's touchable: moves the door's puff to the touch, then claims as any
// TouchGameObject does (which raises onTouched, and so the knock).
class TouchDoor : public TouchGameObject {
  public:
    Ref<DoorController> door;

    void onTouchBegan(int touchFingerId, Vector2 touchPosition) override;
    void onTouchPressed(int touchFingerId, Vector2 touchPosition) override;

  protected:
    void onEnable() override;
};
