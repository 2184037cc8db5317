#pragma once
// A teleporter: the rocket (tagged "Player") flying into it shrinks, moves to the paired
// teleporter and grows back to its own size there. One teleport at a time for the whole
// scene: from the moment one starts, every teleporter is closed for 2.5 s, so arriving at
// the pair does not send the rocket back.
#include <string>

#include "engine/audio/audio_source.h"
#include "prelude.h"

class Teleporter : public Component {
  public:
    static constexpr float START_DELAY = 0.2f;
    static constexpr float SHRINK_TIME = 0.2f;
    static constexpr float GROW_DELAY = 0.5f;
    static constexpr float GROW_TIME = 0.2f;
    static constexpr float CLOSED_TIME = 2.5f;
    inline static bool teleportActive = false;
    inline static std::string travellerTag = "Player";

    Ref<Teleporter> Destination;
    Ref<engine::AudioSource> audio;

    Routine delayTeleportation(Ref<Transform> traveller);

    void start() override;
    void onTriggerEnter2D(engine::Collider2D* other) override;
    void onDestroy() override;

  private:
    Ref<Transform> traveller_;
};
