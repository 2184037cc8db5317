#pragma once
// Tweens: one property of a target animated from its value when the tween starts (after
// its delay) to an end value over a duration, with an easing, loops, callbacks and an id.
// Sequences place tweens, intervals and callbacks on one timeline. The TweenSystem
// advances every tween in the tweens phase of the frame (after routines, before
// animation).
//
//   TweenRef t = tween::moveY(transform(), 2.0f, 0.5f);
//   t->setEase(Ease::OutBack)->setDelay(0.2f)->setLoops(-1, LoopType::Yoyo)->setId("pulse");
//   SequenceRef s = tween::sequence();
//   s->append(tween::scale(icon, 1.15f, 0.5f))->append(tween::scale(icon, 1.0f, 0.5f));
//
// Handles: game code keeps TweenRef / SequenceRef, never a raw pointer. A handle reads
// false once its tween is killed or finished and discarded, and calls through a dead
// handle go to an inert tween that ignores them, so `tweener->pause()` is always safe.
// Tweens are freed only in the tweens phase.
//
// Targets: every tween made for a Transform or component records it as its target (hold
// by weak handle). kill/find/isTweening by target use it, and a tween whose target has
// been destroyed stops silently (no callbacks). A tween of a getter/setter pair made
// without a target is the caller's to kill; prefer the overloads that take one.
//
// Timing: float seconds. A tween made during a frame counts that frame's time as its
// start: it reaches its end on the first frame whose running time is at least start +
// delay + duration. Scaled time by default; setUpdate(true) uses unscaled time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/system.h"
#include "engine/tween/ease.h"

namespace engine {

class World;

class Tween;
class Sequence;
class TweenSystem;
class Transform;
class GameObject;

enum class LoopType { Restart, Yoyo, Incremental };
// Fast: the shortest way to the end rotation. FastBeyond360: the end Euler angles are
// taken as written, so (0, 360, 0) makes a full turn. LocalAxisAdd: the angles are added
// to the current rotation about its own axes.
enum class RotateMode { Fast, FastBeyond360, LocalAxisAdd };

namespace tween_detail {
Tween* inertTween();
Sequence* inertSequence();
}  // namespace tween_detail

// A weak handle to a tween (generation-checked, like Ref<T>).
template <class T>
class TweenHandle {
  public:
    TweenHandle() = default;
    TweenHandle(std::nullptr_t) {}
    TweenHandle(T* p) {
        if (p) {
            ptr_ = p;
            index_ = p->handleIndex();
            gen_ = p->handleGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    TweenHandle(const TweenHandle<U>& o) : TweenHandle(static_cast<T*>(o.get())) {}

    // The tween while it exists (killed ones exist until the next tweens phase).
    T* get() const { return detail::handleAlive(index_, gen_) ? ptr_ : nullptr; }
    // Never null: a dead handle answers as an inert tween that ignores every call.
    T* operator->() const {
        if (T* p = get()) return p;
        if constexpr (std::is_same_v<T, Sequence>)
            return tween_detail::inertSequence();
        else
            return tween_detail::inertTween();
    }
    // True while the tween is alive and not killed.
    explicit operator bool() const;
    bool operator==(const TweenHandle& o) const { return get() == o.get(); }

  private:
    T* ptr_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t gen_ = 0;
};
using TweenRef = TweenHandle<Tween>;
using SequenceRef = TweenHandle<Sequence>;

class Tween : public Object {
  public:
    ~Tween() override;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings. They return the tween for chaining; on a killed tween they do nothing.
    TweenRef setEase(Ease ease);
    TweenRef setDelay(float seconds);
    // Total number of plays (a yoyo of 2 goes there and back); -1 loops forever.
    TweenRef setLoops(int loops, LoopType type = LoopType::Restart);
    TweenRef setId(std::string id);
    // false: the tween stays after finishing (it can be restarted); true (default): it
    // is discarded when it finishes.
    TweenRef setAutoKill(bool autoKill);
    // true: advance by unscaled time (ignores Time::timeScale).
    TweenRef setUpdate(bool unscaledTime);
    TweenRef setTarget(Object* target);
    TweenRef onStart(std::function<void()> fn);
    TweenRef onUpdate(std::function<void()> fn);
    TweenRef onStepComplete(std::function<void()> fn);
    TweenRef onComplete(std::function<void()> fn);
    TweenRef onKill(std::function<void()> fn);

    // Control. On a tween inside a sequence these do nothing, except kill, which kills
    // the outermost sequence.
    void pause();
    void play();
    // From the beginning, its delay included unless told otherwise; the values go back
    // to where the tween started.
    void restart(bool includeDelay = true);
    // Jumps to the end: final value, then onComplete. Endless tweens are left alone.
    void complete();
    void kill(bool complete = false);

    bool isActive() const { return !killed_; }
    bool isPlaying() const { return !killed_ && playing_ && !completed_; }
    bool isComplete() const { return completed_; }
    bool isNested() const { return parent_ != nullptr; }
    // One loop, without delay.
    float duration() const { return static_cast<float>(duration_); }
    // Delay plus every loop; endless tweens count one loop.
    float fullDuration() const;
    // Time since start, delay included.
    float elapsed() const { return static_cast<float>(position_); }
    int completedLoops() const;
    float delay() const { return static_cast<float>(delay_); }
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    Ease ease() const { return ease_; }
    bool unscaledTime() const { return unscaled_; }
    bool autoKill() const { return autoKill_; }
    const std::string& id() const { return id_; }
    // Null when it has none or it was destroyed.
    Object* target() const { return target_.get(); }

  protected:
    explicit Tween(double duration);
    // The start values are read here, when the tween first starts.
    virtual void startup() {}
    // eased: eased progress of the loop; raw: un-eased; loop: how many whole changes an
    // incremental loop has added.
    virtual void apply(float eased, float raw, std::int64_t loop) = 0;
    // Applies loop k at fraction frac (0..1).
    virtual void applyAt(std::int64_t k, double frac);
    // Puts the values back as before the start.
    virtual void rewind() { applyAt(0, 0.0); }
    bool targetDead() const { return hasTarget_ && !target_.get(); }
    // Moves the tween to time p (since its start, delay included). Returns true once
    // it is at its end.
    bool goTo(double p, bool targetChecked = false);

    friend class TweenSystem;
    friend class Sequence;
    friend Tween* tween_detail::inertTween();
    friend Sequence* tween_detail::inertSequence();

    void fire(std::function<void()>& fn);
    bool advance(float dt, long frame);
    Tween* root();

    // Read every frame: kept together at the front.
    Ref<Object> target_;
    double duration_ = 0;
    double delay_ = 0;
    double position_ = 0;
    double lastT_ = -1;           // last applied time after the delay; < 0 before the start
    std::int64_t loopsDone_ = 0;  // loops completed at lastT_
    long skipFrame_ = -1;         // the frame it was made or restarted in adds no time
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    bool unscaled_ = false;
    bool autoKill_ = true;
    bool hasTarget_ = false;
    bool started_ = false;
    bool playing_ = true;
    bool completed_ = false;
    bool completeFired_ = false;
    bool killed_ = false;
    bool isSequence_ = false;
    std::function<void()> onUpdate_, onStepComplete_;
    // The rest.
    Sequence* parent_ = nullptr;
    TweenSystem* system_ = nullptr;
    long restarts_ = 0;
    std::function<void()> onStart_, onComplete_, onKill_;
    std::string id_;
    Ref<GameObject> targetObject_;  // the target's object, for kill(gameObject)
};

// A timeline of tweens, intervals and callbacks. Build it before it starts (in the frame
// it is made); its own easing is Linear unless set.
class Sequence final : public Tween {
  public:
    Sequence();
    ~Sequence() override;
    // At the end of the timeline.
    SequenceRef append(TweenRef t);
    // At the start of the last thing appended, joined or inserted.
    SequenceRef join(TweenRef t);
    SequenceRef insert(float atTime, TweenRef t);
    SequenceRef appendInterval(float seconds);
    SequenceRef appendCallback(std::function<void()> fn);
    SequenceRef insertCallback(float atTime, std::function<void()> fn);

    // Whether target is tweened by something inside this sequence.
    bool contains(const Object* target) const;

  protected:
    void apply(float, float, std::int64_t) override {}
    void applyAt(std::int64_t k, double frac) override;
    void rewind() override;

  private:
    friend class TweenSystem;
    struct Item {
        double start = 0;
        std::unique_ptr<Tween> tween;
        std::function<void()> callback;
    };
    bool place(double start, TweenRef t, const char* op);
    void sweep(double from, double to);
    void sort();

    std::vector<Item> items_;
    std::vector<std::uint32_t> order_;  // items by start time (stable)
    bool sorted_ = true;
    double lastStart_ = 0;
    double lastLocal_ = -1;  // < 0: before the start
    std::int64_t lastLoop_ = 0;
};

// Advances every tween in the tweens phase. One per world (world.system<TweenSystem>()).
class TweenSystem final : public System {
  public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;
    void tweensPhase() override;

    template <class T>
    T* add(std::unique_ptr<T> t) {
        T* raw = t.release();
        adopt(raw);
        return raw;
    }

    // Each returns how many top-level tweens (or sequences) it acted on. A target matches
    // a tween whose target it is, or, for an object, whose target is one of its
    // components; a sequence matches when anything inside it does.
    int kill(const Object* target, bool complete = false);
    int killById(std::string_view id, bool complete = false);
    int killAll(bool complete = false);
    int complete(const Object* target);
    int completeById(std::string_view id);
    // Every finite tween jumps to its end; endless ones are left alone.
    int completeAll();
    int pause(const Object* target);
    int play(const Object* target);
    int restart(const Object* target);
    int pauseById(std::string_view id);
    int playById(std::string_view id);
    int restartById(std::string_view id);
    bool isTweening(const Object* target) const;
    std::vector<TweenRef> find(const Object* target) const;
    std::vector<TweenRef> findById(std::string_view id) const;
    // Live top-level tweens and sequences (killed ones excluded).
    std::size_t activeCount() const;

  private:
    friend class Tween;
    friend class Sequence;
    void adopt(Tween* t);
    // Takes a not yet started top-level tween out of the system (into a sequence).
    bool release(Tween* t);
    static bool matches(const Tween* t, const Object* target);
    template <class F>
    int forEachMatch(const Object* target, F f);
    template <class F>
    int forEachId(std::string_view id, F f);

    World& world_;
    std::vector<Tween*> active_;
    std::vector<Tween*> pending_;  // made since the last pass
};

template <class T>
TweenHandle<T>::operator bool() const {
    T* p = get();
    return p && p->isActive();
}

namespace tween {

// Transforms. Positions in world space (move) or the parent's space (localMove).
TweenRef move(Transform* t, Vector3 end, float duration);
TweenRef moveX(Transform* t, float end, float duration);
TweenRef moveY(Transform* t, float end, float duration);
TweenRef moveZ(Transform* t, float end, float duration);
TweenRef localMove(Transform* t, Vector3 end, float duration);
TweenRef localMoveX(Transform* t, float end, float duration);
TweenRef localMoveY(Transform* t, float end, float duration);
TweenRef localMoveZ(Transform* t, float end, float duration);
// Local scale.
TweenRef scale(Transform* t, Vector3 end, float duration);
TweenRef scale(Transform* t, float uniformEnd, float duration);
TweenRef scaleX(Transform* t, float end, float duration);
TweenRef scaleY(Transform* t, float end, float duration);
TweenRef scaleZ(Transform* t, float end, float duration);
// Euler angles in degrees (world rotation, or local).
TweenRef rotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
TweenRef localRotate(Transform* t, Vector3 endEuler, float duration,
                     RotateMode mode = RotateMode::Fast);
// World position in `jumps` arcs of height `power` on the way to end.
TweenRef jump(Transform* t, Vector3 end, float power, int jumps, float duration);

// Punches: the local position, local scale or local rotation (Euler degrees) swings out
// to start + punch, back past the start by `elasticity` (0..1) of the swing, and so on for
// `vibrato` swings in all, each smaller, ending exactly where it started. Linear unless
// another easing is set (the easing bends the time of the whole shake).
TweenRef punchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10,
                       float elasticity = 1.0f);
TweenRef punchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);
TweenRef punchRotation(Transform* t, Vector3 punchEuler, float duration, int vibrato = 10,
                       float elasticity = 1.0f);

// Any property through a getter and a setter, on a target (kill/find by it, and the
// tween stops when it is destroyed) or on nothing.
TweenRef to(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
            float duration);
TweenRef to(Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set,
            Vector2 end, float duration);
TweenRef to(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set,
            Vector3 end, float duration);
TweenRef to(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
            float duration);
template <class G, class S, class V>
TweenRef to(G&& get, S&& set, V end, float duration) {
    return to(static_cast<Object*>(nullptr), std::forward<G>(get), std::forward<S>(set), end,
              duration);
}
// Colour and alpha of renderers, images, labels: the component is the target.
TweenRef color(Object* target, std::function<Color()> get, std::function<void(Color)> set,
               Color end, float duration);
TweenRef fade(Object* target, std::function<float()> getAlpha, std::function<void(float)> setAlpha,
              float end, float duration);

SequenceRef sequence();

// The current world's TweenSystem.
TweenSystem& system();
int kill(const Object* target, bool complete = false);
int killById(std::string_view id, bool complete = false);
int killAll(bool complete = false);
int complete(const Object* target);
int completeById(std::string_view id);
int completeAll();
int pause(const Object* target);
int play(const Object* target);
int restart(const Object* target);
int pauseById(std::string_view id);
int playById(std::string_view id);
int restartById(std::string_view id);
bool isTweening(const Object* target);
std::vector<TweenRef> find(const Object* target);
std::vector<TweenRef> findById(std::string_view id);

}  // namespace tween
}  // namespace engine
