#pragma once
// Knock Knock: a front door with a doorbell. Knocks and rings add up; after a random
// number of them (three or more) the door swings open on one of six hamster visitors, in
// an escalation that ends with a tomato thrown at the viewer and then starts again. Small
// decorations puff when tapped. No score and no end.
//
// The controller is the minigame frame's: it shows and hides the playfield and plays or
// pauses the scene's decorative animations. The door, the bell and the decorations run
// themselves (door.h, timbre_controller.h, touch_interactives.h, feet_sound_control.h).
#include <vector>

#include "prelude.h"
#include "presentation/animate.h"
#include "scene_flow/minigame_base_controller.h"

class GameControllerKnockKnock : public MinigameBaseController {
  public:
    std::vector<Ref<AnimateGameObject>> objectsAnimated;

    void Init() override;
    void Restart() override {}
    void Exit() override;

    void awake() override;
};
