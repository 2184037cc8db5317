#pragma once
// Animation by configuration: a designer puts AnimateGameObject on a sprite (or AnimateUI
// on a UI element), sets its fields in scene data, and the component builds one tween
// from them when it starts. Scene controllers pause and replay it (Play / Pause).
//
// A transition runs a first half leg at once (from P to P + range/2, never paused or
// delayed) and then the configured tween from there back across the full range, so a
// yoyo loop swings between P + range/2 and P - range/2.
#include <string>

#include "prelude.h"

// The axis of a transition (X = 0, Y = 1).
enum class AnimationAxis { X = 0, Y = 1 };

// What both components share: the settings of their one tween and its handle.
class TweenAnimation : public Component {
  public:
    using OrientationType = AnimationAxis;

    Ease ease = Ease::OutQuad;
    float duration = 1;
    float delay = 0;
    bool repeat = false;
    bool playInit = true;
    bool infinite = false;
    int loops = 2;
    LoopType loopType = LoopType::Restart;
    bool invertedInit = false;
    float transitionRange = 0;
    OrientationType transitionOrientation = OrientationType::X;
    float scale = 1.5f;
    float rotationRange = 0;
    engine::RotateMode rotateMode = engine::RotateMode::Fast;
    // The current tween (none during a transition's first leg).
    TweenRef tweener;

    // The tweens call back into the component: they end with it.
    void onDestroy() override;

  protected:
    engine::NoCopy<TweenRef> leg_;  // a transition's first leg

    // Loops, delay, id and the paused start on the tween that becomes current.
    void setCofig(TweenRef t, const std::string& idPrefix);
    // Plays the current tween, keeps it after it ends and restarts it, delay included.
    void playTween();
    void pauseTween();
    // The transition's first leg; `then` runs when it completes.
    TweenRef firstLeg(bool local, float sign, std::function<void()> then);
    // The second leg from wherever the first one ended.
    TweenRef secondLeg(bool local, float sign);
    float sign() const { return invertedInit ? -1.0f : 1.0f; }
};

class AnimateGameObject : public TweenAnimation {
  public:
    enum class TypeAnimation { Transition = 0, Rotation = 1, Scale = 2 };

    TypeAnimation typeAnimation = TypeAnimation::Transition;
    bool localAnimation = false;

    void Play() { playTween(); }
    void Pause() { pauseTween(); }

    void start() override;

  private:
    void continueTransitionAnimX();
    void continueTransitionAnimY();
};

class AnimateUI : public TweenAnimation {
  public:
    enum class TypeAnimation { Entrance = 0, Transition = 1, Rotation = 2, Scale = 3 };
    enum class EntranceDirection { Top = 0, Right = 1, Bottom = 2, Left = 3 };
    enum class EntranceOrientation { In = 0, Out = 1 };

    AnimateUI() { playInit = false; }

    TypeAnimation typeAnimation = TypeAnimation::Entrance;
    EntranceDirection entranceDirection = EntranceDirection::Top;
    EntranceOrientation entranceOrientation = EntranceOrientation::In;
    // Mirror the element at every turn of a transition.
    bool transitionBackEffect = false;
    // Set by the first completion of a non-looping tween: every later enable replays it.
    bool runAgain = false;

    void play() { playTween(); }
    void stop() { pauseTween(); }

    void start() override;
    void onEnable() override;

  private:
    void build();
    void mirror();
    void continueTransitionAnimX();
    void continueTransitionAnimY();

    // Where the element rests when first built: a replay starts from there, so that an
    // "Out" entrance (which ends off screen) comes back, and a one-shot replays alike.
    struct Rest {
        bool taken = false;
        Vector3 localPosition{0};
        Quaternion localRotation{1, 0, 0, 0};
        Vector3 localScale{1};
        bool mirrored = false;
    };
    engine::NoCopy<Rest> rest_;
    engine::NoCopy<bool> mirrored_;
    engine::NoCopy<bool> started_;
};
