#pragma once
// Dancing Elf: a music toy. A row of pads lies before an elf under a spinning disco ball;
// a tap switches a pad on (its loop starts, its look changes) or off. While any pad is on,
// every tap sets the elf to one of five dances at random; when the last pad goes off the
// elf goes back to its idle pose.
//
// Every pad plays one part of the same song, loops of one length, so a pad that comes on
// while others play starts at the point the playing ones have reached: the parts stay on
// the beat together however the taps fall.
#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/physics/physics2d.h"
#include "input/touch_handler.h"
#include "scene_flow/minigame_base_controller.h"

class GameControllerMgDancingElf : public MinigameBaseController {
  public:
    static constexpr const char* IDLE_ANIMATION = "iddle-normal";
    static constexpr int DANCES = 5;
    // One turn of the disco ball, seconds.
    static constexpr float DISCO_TURN = 2.5f;
    // The tag a tapped pad's collider carries.
    inline static std::string padTag = "Button";

    Ref<engine::SkeletonAnimation> elf;
    Ref<TouchHandler> touchHandler;
    engine::RaycastHit2D touchOn;
    // Each pad: child 1 shown while off, child 2 while on, child 3 the "on" marker; an
    // AudioSource with the pad's loop on the pad itself.
    std::vector<Ref<Transform>> pads;
    std::string danceName = "Dance-";
    int padActiveCounter = 0;
    Ref<GameObject> discoBall;
    Ref<GameObject> destellos;

    void Init() override;
    void Restart() override;
    void Exit() override;
    void onTouchBegan(int touchFingerId, Vector2 touchPosition);
    void setDance(int dance);
    Routine activeDiscoBall();

    // The pad counts as on while its marker (child 3) is active.
    static bool padIsOn(Transform* pad);

    void start() override;
    void onDestroy() override;

  private:
    bool padUsable(Transform* pad, bool log) const;
    void setPadLook(Transform* pad, bool on);
    void startPadLoop(Transform* pad);
    void stopPadSounds();
    void playElf(const std::string& animation);
};
