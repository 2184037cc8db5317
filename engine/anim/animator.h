#pragma once
// Animator state machines (content/animations/<name>.controller.json, clips in
// <name>.anim.json; the format is in docs/content.md). A controller has states (a clip,
// loop, speed), a default state, and transitions that fire on a trigger, on the clip
// reaching a point (exit time; 1 = its end), or both. Clips key the position, rotation,
// scale, colour, alpha, sprite and active flag of the animator's object and of its
// children by path.
//
// Changes of state are instant. Properties that some clip of the controller keys but the
// current state's clip does not are put back to the values they had when the animator
// was bound (as if every state wrote its defaults).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/curve.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Sprite;

enum class ClipProperty { Position, Rotation, Scale, Color, Alpha, Sprite, Active };

struct ClipCurve {
    std::string path;  // "" is the animator's own object; "a/b" a child by path
    ClipProperty property = ClipProperty::Position;
    // Which of x, y, z are keyed (position, rotation, scale); other properties use 1..4
    // values (colour r, g, b, a; alpha; sprite index; active 0/1).
    bool axes[3] = {true, true, true};
    Timeline keys{3};
    std::vector<std::shared_ptr<Sprite>> sprites;  // Sprite: the key values index this
};

class AnimationClip {
  public:
    const std::string& name() const { return name_; }
    float duration() const { return duration_; }
    const std::vector<ClipCurve>& curves() const { return curves_; }

    // content/animations/<name>.anim.json, shared while in use; null (logged) when
    // missing or broken.
    static std::shared_ptr<AnimationClip> load(const std::string& name);
    static std::shared_ptr<AnimationClip> parse(std::string_view text, const std::string& name,
                                                const std::string& fileName, std::string* error);

  private:
    friend struct ClipParser;
    std::string name_;
    float duration_ = 0;
    std::vector<ClipCurve> curves_;
};

struct AnimatorStateData {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be null: the state holds still
    bool loop = true;
    float speed = 1;
};

struct AnimatorTransitionData {
    int from = -1;  // -1: from any state
    int to = 0;
    std::string trigger;  // "" when none is needed
    float exitTime = -1;  // normalised time it waits for; < 0 when it does not wait
};

class AnimatorController {
  public:
    const std::string& name() const { return name_; }
    const std::vector<AnimatorStateData>& states() const { return states_; }
    const std::vector<AnimatorTransitionData>& transitions() const { return transitions_; }
    const std::vector<std::string>& triggers() const { return triggers_; }
    int defaultState() const { return default_; }
    int findState(std::string_view name) const;
    int findTrigger(std::string_view name) const;

    // content/animations/<name>.controller.json; clips named by a state are loaded from
    // the same folder (a state may also hold its clip inline). Null (logged) when broken.
    static std::shared_ptr<AnimatorController> load(const std::string& name);
    static std::shared_ptr<AnimatorController> parse(std::string_view text, const std::string& name,
                                                     const std::string& fileName,
                                                     std::string* error);

  private:
    friend struct ControllerParser;
    std::string name_;
    std::vector<AnimatorStateData> states_;
    std::vector<AnimatorTransitionData> transitions_;
    std::vector<std::string> triggers_;
    int default_ = 0;
};

// What the current state of a layer is doing.
struct AnimatorStateInfo {
    std::string name;
    // Seconds of the clip played, divided by its length: 1.5 is halfway through the
    // second loop. It keeps growing past 1 for a state that does not loop.
    float normalizedTime = 0;
    float length = 0;  // the clip's length in seconds
    float speed = 1;
    bool loop = false;
    bool isName(std::string_view n) const { return !name.empty() && name == n; }
};

class Animator : public Component {
  public:
    Animator() = default;
    Animator(const Animator& other);
    ~Animator() override;

    // Content: "animator:<name>".
    std::shared_ptr<AnimatorController> controller;
    // Speed of every state.
    float speed = 1.0f;

    // Plays a state from its start, unless it is already the current state (then it goes
    // on). Unknown names are logged and change nothing.
    void play(std::string state);
    // Plays a state from a normalised time, even if it is the current one.
    void play(const std::string& state, int layer, float normalizedTime);
    // A trigger stays set until a transition uses it or it is reset.
    void setTrigger(std::string name);
    void resetTrigger(std::string name);
    bool isTriggerSet(std::string_view name) const;

    // Only layer 0 exists; other layers are logged and answer an empty state.
    AnimatorStateInfo getCurrentAnimatorStateInfo(int layer) const;
    bool hasState(std::string_view name) const;

    // One update; the animation phase calls it with the frame time.
    void updateAnimator(float deltaTime);

    void onEnable() override;
    void onDisable() override;

  private:
    struct Binding {
        Ref<Transform> target;
        ClipProperty property;
        Ref<Component> renderer;  // colour, alpha and sprite targets
        int rendererKind = 0;
        float defaults[4] = {0, 0, 0, 0};
        std::shared_ptr<Sprite> defaultSprite;
        bool defaultActive = true;
        bool written = false;  // this update
    };
    bool ensureBound();
    void bind();
    void enter(int state, float time);
    void applyState();
    void writeBinding(Binding& b, const ClipCurve& c, const float* v);
    void writeDefault(Binding& b);
    float stateLength(int state) const;

    NoCopy<std::shared_ptr<AnimatorController>> boundTo_;
    NoCopy<std::vector<Binding>> bindings_;
    // Per state: per curve of its clip, the binding index (-1: target missing).
    NoCopy<std::vector<std::vector<int>>> curveBindings_;
    NoCopy<bool> inState_;
    NoCopy<int> state_;
    NoCopy<float> time_;  // seconds of the clip played (speeds applied)
    NoCopy<std::vector<bool>> triggers_;
    // A play() made while inactive, taken when the animator is enabled.
    NoCopy<bool> hasPending_;
    NoCopy<int> pendingState_;
    NoCopy<float> pendingTime_;
    NoCopy<bool> registered_;
};

}  // namespace engine
