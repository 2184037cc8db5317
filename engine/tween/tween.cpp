/*
 * Animates values over time: tweens, sequences of tweens, and the per-world system that owns and
 * advances them. A factory builds a tween, sets its target and hands it to the system; each
 * tweensPhase then calls advance, which moves the position and lets goTo turn it into a loop
 * number and a fraction, applyAt ease that, and apply write the value. A sequence takes tweens
 * over from the system and drives them through the same goTo, forwards or backwards. Callbacks run
 * in the middle of this and may kill, restart or create tweens, so state is stored before a
 * callback and checked again after it. Killing only marks a tween; the system frees it later.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Frame times are float sums: a time within this of a boundary counts as on it, so that
// a 0.5 s tween ends on the 30th frame at 60 Hz and not the 31st.
constexpr double kEps = 1e-5;

template <class V>
V addV(const V& a, const V& b) {
    return a + b;
}
template <class V>
V subV(const V& a, const V& b) {
    return a - b;
}
template <class V>
V scaleV(const V& a, float s) {
    return a * s;
}
// Color goes through these specialisations field by field, alpha included, so the templates below
// can treat it like a number or a vector.
template <>
Color addV(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
template <>
Color subV(const Color& a, const Color& b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
template <>
Color scaleV(const Color& a, float s) {
    return {a.r * s, a.g * s, a.b * s, a.a * s};
}

// Exact at both ends: a tween ends on its end value, not on start + (end - start).
template <class V>
V lerpExact(const V& a, const V& b, float t) {
    if (t == 1.0f) return b;
    if (t == 0.0f) return a;
    return addV(a, scaleV(subV(b, a), t));
}

// Used for the playhead of a sequence. Linear stays in double, so a long sequence loses no
// precision to float; the other curves pass through evaluate.
double easeD(Ease e, double x) {
    if (e == Ease::Linear) return std::clamp(x, 0.0, 1.0);
    return evaluate(e, static_cast<float>(x));
}

// Stops an exception at the callback. If it escaped, it would unwind the walk in tweensPhase
// half-way and leave the other tweens of that frame without their step.
void guardedCall(std::function<void()>& fn, const std::string& id) {
    try {
        fn();
    } catch (const std::exception& e) {
        logError("Tween callback{}{} failed: {}", id.empty() ? "" : " of ", id, e.what());
    } catch (...) {
        logError("Tween callback{}{} failed", id.empty() ? "" : " of ", id);
    }
}

// A property through a getter and a setter.
template <class V>
class PropertyTween final : public Tween {
  public:
    PropertyTween(std::function<V()> get, std::function<void(V)> set, V end, double d)
        : Tween(d), get_(std::move(get)), set_(std::move(set)), end_(end) {}

  protected:
    // The start value is read when the tween first plays, not when it is made, so a tween later in
    // a sequence starts from where the earlier ones left the property.
    void startup() override {
        start_ = get_();
        change_ = subV(end_, start_);
    }
    // loop is non-zero only for LoopType::Incremental, where each loop starts at the end of the
    // last. From 0 to 10, loop 2 runs from 20 to 30, and eased 0.5 gives 25.
    void apply(float eased, float, std::int64_t loop) override {
        if (loop == 0) {
            set_(lerpExact(start_, end_, eased));
            return;
        }
        V from = addV(start_, scaleV(change_, static_cast<float>(loop)));
        set_(lerpExact(from, addV(from, change_), eased));
    }

  private:
    std::function<V()> get_;
    std::function<void(V)> set_;
    V end_;
    V start_{};
    V change_{};
};

// Position (world or local) or local scale of a transform, whole or one axis. No
// getter/setter indirection: transform tweens are the common case.
enum class TransformProp { Position, LocalPosition, LocalScale };

// Holds a plain pointer that it does not own. The factory sets the same transform as the target,
// and goTo and advance check the target before they get as far as reading or writing it.
class TransformTween final : public Tween {
  public:
    TransformTween(Transform* t, TransformProp prop, int axis, Vector3 end, double d)
        : Tween(d), transform_(t), prop_(prop), axis_(axis), end_(end) {}

  protected:
    void startup() override {
        start_ = read();
        // For one axis, end_ arrives with zeros in the other components, and these must not count
        // as goals. Moving x to 5 from (1, 2, 3) makes end_ (5, 2, 3) and change_ (4, 0, 0).
        if (axis_ >= 0) {
            // Only this axis is tweened; the others keep whatever they are at each step.
            float e = end_[axis_];
            end_ = start_;
            end_[axis_] = e;
        }
        change_ = end_ - start_;
    }
    void apply(float eased, float, std::int64_t loop) override {
        Vector3 from = start_, to = end_;
        if (loop != 0) {
            from = start_ + change_ * static_cast<float>(loop);
            to = from + change_;
        }
        if (axis_ < 0) {
            write(lerpExact(from, to, eased));
            return;
        }
        // Reading the current value afresh lets a moveX and a moveY run on one transform together;
        // writing the stored start back would make each undo the other.
        Vector3 v = read();
        v[axis_] = lerpExact(from[axis_], to[axis_], eased);
        write(v);
    }

  private:
    Vector3 read() const {
        switch (prop_) {
            case TransformProp::Position:
                return transform_->position();
            case TransformProp::LocalPosition:
                return transform_->localPosition();
            case TransformProp::LocalScale:
                return transform_->localScale();
        }
        return {};
    }
    void write(Vector3 v) {
        switch (prop_) {
            case TransformProp::Position:
                transform_->setPosition(v);
                return;
            case TransformProp::LocalPosition:
                transform_->setLocalPosition(v);
                return;
            case TransformProp::LocalScale:
                transform_->setLocalScale(v);
                return;
        }
    }
    Transform* transform_;
    TransformProp prop_;
    int axis_;  // < 0: all three
    Vector3 end_;
    Vector3 start_{0};
    Vector3 change_{0};
};

// Turns a transform in one of three ways. Fast goes the short way between two quaternions,
// FastBeyond360 blends Euler angles and so can make whole turns, and LocalAxisAdd treats end_ as
// an amount to add to the starting rotation.
class RotationTween final : public Tween {
  public:
    RotationTween(Transform* t, bool local, Vector3 end, RotateMode mode, double d)
        : Tween(d), transform_(t), local_(local), end_(end), mode_(mode) {}

  protected:
    void startup() override {
        startQ_ = read();
        startE_ = eulerFromQuaternion(startQ_);
        endQ_ = quaternionFromEuler(end_);
        // A quaternion and its negative are the same rotation, but slerp between the pair with a
        // negative dot product would take the long arc.
        if (glm::dot(startQ_, endQ_) < 0) endQ_ = -endQ_;  // the short way round
        // The turn that, multiplied from the left, leads from start to end. Incremental loops in
        // Fast mode apply it again and again, so its axis and angle are kept apart and the angle
        // can be multiplied by the loop number.
        Quaternion delta = endQ_ * glm::inverse(startQ_);
        axis_ = glm::axis(delta);
        angle_ = glm::angle(delta);
    }
    void apply(float eased, float, std::int64_t loop) override {
        switch (mode_) {
            case RotateMode::Fast: {
                if (loop == 0) {
                    write(eased == 1.0f ? endQ_ : glm::slerp(startQ_, endQ_, eased));
                    return;
                }
                Quaternion base =
                    glm::angleAxis(angle_ * static_cast<float>(loop), axis_) * startQ_;
                write(glm::slerp(base, glm::angleAxis(angle_, axis_) * base, eased));
                return;
            }
            // Euler angles are blended as plain numbers, so an end several turns away is really
            // travelled. The start angles come from a quaternion, which cannot hold whole turns,
            // so turns made earlier are not counted in the change.
            case RotateMode::FastBeyond360: {
                Vector3 change = end_ - startE_;
                Vector3 from = startE_ + change * static_cast<float>(loop);
                write(
                    quaternionFromEuler(lerpExact(from, loop == 0 ? end_ : from + change, eased)));
                return;
            }
            // Multiplying from the right turns about the transform's own axes. Finished loops add
            // up: with end_ (0, 90, 0), loop 1 and eased 0.5 the added angles are (0, 135, 0).
            case RotateMode::LocalAxisAdd:
                write(startQ_ * quaternionFromEuler(end_ * (static_cast<float>(loop) + eased)));
                return;
        }
    }

  private:
    Quaternion read() const {
        return local_ ? transform_->localRotation() : transform_->rotation();
    }
    void write(const Quaternion& q) {
        if (local_)
            transform_->setLocalRotation(q);
        else
            transform_->setRotation(q);
    }
    Transform* transform_;
    bool local_;
    Vector3 end_;
    RotateMode mode_;
    Quaternion startQ_{1, 0, 0, 0}, endQ_{1, 0, 0, 0};
    Vector3 startE_{0};
    Vector3 axis_{0, 0, 1};
    float angle_ = 0;
};

// Moves to the end point with hops on top. The travel follows the ease but the hops follow raw
// time, so they stay evenly spaced whatever the curve. The loop number is ignored, so incremental
// loops repeat the same path.
class JumpTween final : public Tween {
  public:
    JumpTween(Transform* t, Vector3 end, float power, int jumps, double d)
        : Tween(d), transform_(t), end_(end), power_(power), jumps_(std::max(1, jumps)) {}

  protected:
    void startup() override { start_ = transform_->position(); }
    void apply(float eased, float raw, std::int64_t) override {
        Vector3 p = lerpExact(start_, end_, eased);
        // The ends are left out so that it takes off and lands exactly on the path. In between, 4
        // * local * (1 - local) peaks at 1 in the middle of a hop: with two jumps, raw 0.25 gives
        // f = 0.5 and the full height power_, and raw 0.5 touches down.
        if (raw > 0.0f && raw < 1.0f) {
            float f = raw * static_cast<float>(jumps_);
            float local = f - std::floor(f);
            p.y += power_ * 4.0f * local * (1.0f - local);
        }
        transform_->setPosition(p);
    }

  private:
    Transform* transform_;
    Vector3 start_{0};
    Vector3 end_;
    float power_;
    int jumps_;
};

enum class PunchProp { LocalPosition, LocalScale, LocalRotation };

// Shakes a local property around its starting value and leaves it there at the end. punch_ is the
// size and direction of the shake, not a goal. Rotation is shaken through its Euler angles.
class PunchTween final : public Tween {
  public:
    PunchTween(Transform* t, PunchProp prop, Vector3 punch, int vibrato, float elasticity, double d)
        : Tween(d),
          transform_(t),
          prop_(prop),
          punch_(punch),
          swings_(std::max(1, vibrato)),
          elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

  protected:
    void startup() override {
        switch (prop_) {
            case PunchProp::LocalPosition:
                start_ = transform_->localPosition();
                break;
            case PunchProp::LocalScale:
                start_ = transform_->localScale();
                break;
            case PunchProp::LocalRotation:
                start_ = transform_->localEulerAngles();
                break;
        }
    }
    void apply(float eased, float, std::int64_t) override {
        // One half sine per swing: out one way, out the other way scaled by the
        // elasticity, the whole shake fading linearly to nothing at the end.
        float f = 0.0f;
        // With two swings and elasticity 0.5, eased 0.25 gives 1 * 0.75 = 0.75 of the punch one
        // way, and eased 0.75 gives -1 * 0.5 * 0.25 = -0.125. At both ends f stays 0, so start_ is
        // written back unchanged.
        if (eased > 0.0f && eased < 1.0f) {
            float w = std::sin(3.14159265f * eased * static_cast<float>(swings_));
            f = w * (w >= 0.0f ? 1.0f : elasticity_) * (1.0f - eased);
        }
        Vector3 v = f == 0.0f ? start_ : start_ + punch_ * f;
        switch (prop_) {
            case PunchProp::LocalPosition:
                transform_->setLocalPosition(v);
                return;
            case PunchProp::LocalScale:
                transform_->setLocalScale(v);
                return;
            case PunchProp::LocalRotation:
                transform_->setLocalEulerAngles(v);
                return;
        }
    }

  private:
    Transform* transform_;
    PunchProp prop_;
    Vector3 punch_;
    int swings_;
    float elasticity_;
    Vector3 start_{0};
};

class InertTween final : public Tween {
  public:
    InertTween() : Tween(0) {}

  protected:
    void apply(float, float, std::int64_t) override {}
};
}  // namespace

namespace tween_detail {
// One shared tween that is already killed. The setters and the playback controls below return
// early on a killed tween, so calls made through it store nothing and no state leaks from one user
// to another.
Tween* inertTween() {
    // Never freed: handles may be used until the very end of the program.
    static Tween* inert = [] {
        Tween* t = new InertTween();
        t->killed_ = true;
        t->playing_ = false;
        return t;
    }();
    return inert;
}
Sequence* inertSequence() {
    static Sequence* inert = [] {
        auto* s = new Sequence();
        static_cast<Tween*>(s)->killed_ = true;
        static_cast<Tween*>(s)->playing_ = false;
        return s;
    }();
    return inert;
}
}  // namespace tween_detail

// ---- Tween ----------------------------------------------------------------------------

Tween::Tween(double duration) : duration_(std::isfinite(duration) ? std::max(0.0, duration) : 0) {}
Tween::~Tween() = default;

// This and the other setters leave a killed tween as it is, and return the tween so that calls can
// be chained.
TweenRef Tween::setEase(Ease ease) {
    if (!killed_) ease_ = ease;
    return this;
}
TweenRef Tween::setDelay(float seconds) {
    if (!killed_) delay_ = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    return this;
}
TweenRef Tween::setLoops(int loops, LoopType type) {
    if (killed_) return this;
    // A sequence adds up the lengths of its children, so a child must end. Outside a sequence a
    // negative count means endless, and 0 counts as 1.
    if (loops < 0 && parent_) {
        logWarning("An endless tween inside a sequence plays once");
        loops = 1;
    }
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return this;
}
TweenRef Tween::setId(std::string id) {
    if (!killed_) id_ = std::move(id);
    return this;
}
TweenRef Tween::setAutoKill(bool autoKill) {
    if (!killed_) autoKill_ = autoKill;
    return this;
}
TweenRef Tween::setUpdate(bool unscaledTime) {
    if (!killed_) unscaled_ = unscaledTime;
    return this;
}
// Remembers the object and also the GameObject behind it, so a search by GameObject finds tweens
// aimed at its components. hasTarget_ is kept apart from the handle so that a target that has gone
// can be told from none having been set.
TweenRef Tween::setTarget(Object* target) {
    if (killed_) return this;
    target_.reset(target);
    hasTarget_ = target != nullptr;
    targetObject_ = nullptr;
    if (auto* c = dynamic_cast<Component*>(target))
        targetObject_ = c->gameObject();
    else if (auto* g = dynamic_cast<GameObject*>(target))
        targetObject_ = g;
    return this;
}
TweenRef Tween::onStart(std::function<void()> fn) {
    if (!killed_) onStart_ = std::move(fn);
    return this;
}
TweenRef Tween::onUpdate(std::function<void()> fn) {
    if (!killed_) onUpdate_ = std::move(fn);
    return this;
}
TweenRef Tween::onStepComplete(std::function<void()> fn) {
    if (!killed_) onStepComplete_ = std::move(fn);
    return this;
}
TweenRef Tween::onComplete(std::function<void()> fn) {
    if (!killed_) onComplete_ = std::move(fn);
    return this;
}
TweenRef Tween::onKill(std::function<void()> fn) {
    if (!killed_) onKill_ = std::move(fn);
    return this;
}

// The delay counts once, not per loop: delay 0.5, duration 1 and 3 loops give 3.5. An endless
// tween counts as a single loop.
float Tween::fullDuration() const {
    return static_cast<float>(delay_ + duration_ * (loops_ > 0 ? loops_ : 1));
}

int Tween::completedLoops() const {
    return static_cast<int>(loopsDone_);
}

Tween* Tween::root() {
    Tween* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// The callback is moved out so that it can install a successor without destroying itself while it
// runs. If it did not, it is put back for the next loop or restart. The tween is touched after the
// call, which works because kill only marks it and does not delete it.
void Tween::fire(std::function<void()>& fn) {
    if (!fn) return;
    // Moved out while it runs (no copy, no allocation); the callback may set a new one.
    std::function<void()> call = std::move(fn);
    fn = nullptr;
    guardedCall(call, id_);
    if (!fn) fn = std::move(call);
}

// Odd loops of a yoyo run backward by flipping the fraction before easing, so the way back
// retraces the way out: loop 1 at 0.25 is the same as loop 0 at 0.75. Sequence replaces this step
// with moving its children.
void Tween::applyAt(std::int64_t k, double frac) {
    const bool backward = loopType_ == LoopType::Yoyo && (k & 1);
    const float raw = static_cast<float>(backward ? 1.0 - frac : frac);
    apply(evaluate(ease_, raw), raw, loopType_ == LoopType::Incremental ? k : 0);
}

// Brings the tween to an absolute position, delay included, and returns whether that is its end.
// It takes a place and not a step, so a sequence can move a child either way. advance passes
// targetChecked because it has just looked.
bool Tween::goTo(double p, bool targetChecked) {
    if (!targetChecked && targetDead()) return false;
    double t = p - delay_;
    // Still in the delay, or moved back before the start. A value already applied is undone, and
    // the counters are cleared so that the loops and onComplete can fire again on the next pass.
    // lastT_ = -1 marks this state.
    if (t < -kEps) {
        if (started_ && lastT_ >= 0) rewind();
        lastT_ = -1;
        loopsDone_ = 0;
        completeFired_ = false;
        return false;
    }
    t = std::max(t, 0.0);
    // Happens once: a restart does not clear started_, so the first start value is used again.
    // startup comes before onStart, so what that callback changes is not taken as the start value.
    // The callback may also kill the tween or destroy its target, hence the check.
    if (!started_) {
        started_ = true;
        startup();
        if (onStart_) {
            fire(onStart_);
            if (killed_ || targetDead()) return false;
        }
    }
    const double D = duration_;
    // A tween without length counts as finite even when set to endless, which keeps the division
    // by D below from ever seeing zero.
    const bool finite = loops_ > 0 || D <= 0;
    const std::int64_t L = loops_ > 0 ? loops_ : 1;
    bool done = false;
    std::int64_t k = 0;
    double frac = 0;
    // The end is the last loop at fraction 1, not the next loop at 0; otherwise a restarting tween
    // would finish on its start value. A yoyo with 2 loops ends in loop 1 at fraction 1, which is
    // back at the start.
    if (finite && (D <= 0 || t >= D * static_cast<double>(L) - kEps)) {
        done = true;
        k = L - 1;
        frac = 1;
    } else {
        // With D = 0.5, t = 1.2 gives loop 2 and fraction 0.4. Adding kEps lets t = 0.999995 count
        // as loop 2 already; its fraction then comes out just below 0 and is clamped.
        k = static_cast<std::int64_t>(std::floor((t + kEps) / D));
        frac = std::clamp((t - static_cast<double>(k) * D) / D, 0.0, 1.0);
    }
    // Position and loop count are stored before any callback runs, since a callback may read them
    // or call restart, which looks at lastT_. The local copies keep this round of callbacks
    // unaffected by that.
    const std::int64_t before = loopsDone_;
    applyAt(k, frac);
    lastT_ = t;
    const std::int64_t after = done ? L : k;
    loopsDone_ = after;
    if (onUpdate_) fire(onUpdate_);
    // A long step can cross several loops, and onStepComplete fires once for each. Moving
    // backwards makes after the smaller number, so nothing fires.
    for (std::int64_t i = before; i < after && !killed_; ++i)
        fire(onStepComplete_);
    if (!done) {
        // Leaving the end arms onComplete again, so a child of a looping sequence reports its
        // completion on each pass.
        completeFired_ = false;
    } else if (!completeFired_ && !killed_) {
        completeFired_ = true;
        fire(onComplete_);
    }
    return done;
}

// One frame of a top-level tween. Returning true tells tweensPhase to free it; paused tweens, and
// completed ones without auto-kill, return false and stay.
bool Tween::advance(float dt, long frame) {
    if (killed_) return true;
    if (targetDead()) {
        // Its target is gone: stop without a word, no callbacks.
        killed_ = true;
        playing_ = false;
        return true;
    }
    if (!playing_ || completed_) return false;
    // In the frame it was made or restarted, no time is added, but goTo still runs, so without a
    // delay the start value and onStart already come in that frame.
    if (frame != skipFrame_) position_ += dt;
    const long restartsBefore = restarts_;
    bool done = goTo(position_, true);
    // Any callback inside goTo may have killed it, so this comes before the result is looked at.
    // The comparison of restarts_ below catches a restart from onComplete, where done is true but
    // belongs to the run before.
    if (killed_) return true;
    // A callback may have restarted it; then it plays on.
    if (done && restarts_ == restartsBefore && !completed_) {
        completed_ = true;
        if (autoKill_) {
            kill();
            return true;
        }
    }
    return false;
}

// pause, play and restart do nothing for a child, because its sequence alone decides its position.
void Tween::pause() {
    if (!killed_ && !parent_) playing_ = false;
}

// A completed tween has nowhere left to go; it needs restart, which also clears completed_.
void Tween::play() {
    if (!killed_ && !parent_ && !completed_) playing_ = true;
}

void Tween::restart(bool includeDelay) {
    if (killed_ || parent_ || targetDead()) return;
    // The old value is undone first, while lastT_ still says that something had been applied. A
    // paused or completed tween starts playing again too.
    if (started_ && lastT_ >= 0) rewind();
    lastT_ = -1;
    loopsDone_ = 0;
    completeFired_ = false;
    completed_ = false;
    playing_ = true;
    position_ = includeDelay ? 0.0 : delay_;
    // Restarting during a frame makes that frame its new start, as for a new tween.
    if (system_) skipFrame_ = system_->world_.time().frameCount;
    ++restarts_;
}

// Jumps to the end through goTo, so what was missed still happens: startup and onStart if it had
// not begun, and onStepComplete for each loop left. An endless tween with a duration has no end to
// jump to and is left alone.
void Tween::complete() {
    if (killed_ || parent_ || completed_ || targetDead()) return;
    if (loops_ < 0 && duration_ > 0) return;  // endless
    position_ = fullDuration();
    // fullDuration has been rounded to float and may fall a little short of the end; the extra
    // kEps makes sure goTo sees the end as reached.
    goTo(position_ + kEps);
    if (killed_) return;
    completed_ = true;
    if (autoKill_) kill();
}

void Tween::kill(bool complete) {
    if (killed_) return;
    // A child cannot leave its sequence alone, so killing it kills the whole outermost sequence.
    if (parent_) {
        root()->kill(complete);
        return;
    }
    if (complete) this->complete();
    // Completing may already have killed it through auto-kill or a callback, and onKill must not
    // fire twice. For the same reason killed_ is set before onKill runs: a kill from inside it
    // returns at once.
    if (killed_) return;
    killed_ = true;
    playing_ = false;
    fire(onKill_);
}

// ---- Sequence -------------------------------------------------------------------------

Sequence::Sequence() : Tween(0) {
    // The ease of a sequence bends its playhead, and with it the timing of all its children.
    // Linear leaves them at the times they were placed at.
    ease_ = Ease::Linear;
    isSequence_ = true;
}
Sequence::~Sequence() = default;

// Takes a tween over from the system, or logs why not and changes nothing. The child's length is
// read once here, so its delay and loops belong before this call. Appending A of 1 s, joining B of
// 0.5 s and appending C puts A and B at 0 and C at 1.
bool Sequence::place(double start, TweenRef ref, const char* op) {
    if (killed_) return false;
    if (started_) {
        logError("Sequence {}: cannot {} once it has started", id_, op);
        return false;
    }
    Tween* t = ref.get();
    if (!t || !t->isActive()) {
        logError("Sequence {}: {} was given a tween that is gone", id_, op);
        return false;
    }
    // root() is the outermost sequence around this one, or this one itself, so the test also keeps
    // a sequence from being put inside itself.
    if (t->parent_ || t == root()) {
        logError("Sequence {}: {} was given a tween that is already in a sequence", id_, op);
        return false;
    }
    // Last of the checks, because success leaves the tween without an owner until items_ takes it
    // a few lines down. Without the release the system would advance it as well.
    if (!system_ || !system_->release(t)) {
        logError("Sequence {}: {} was given a tween that has already started", id_, op);
        return false;
    }
    if (t->loops_ < 0) {
        logWarning("An endless tween inside a sequence plays once");
        t->loops_ = 1;
    }
    t->parent_ = this;
    duration_ = std::max(duration_, start + static_cast<double>(t->fullDuration()));
    lastStart_ = start;
    items_.push_back({start, std::unique_ptr<Tween>(t), {}});
    sorted_ = false;
    return true;
}

SequenceRef Sequence::append(TweenRef t) {
    place(duration_, t, "append");
    return this;
}
// Starts together with whatever was added last. An interval or a callback counts as well, since
// both set lastStart_.
SequenceRef Sequence::join(TweenRef t) {
    place(lastStart_, t, "join");
    return this;
}
SequenceRef Sequence::insert(float atTime, TweenRef t) {
    place(std::max(0.0f, atTime), t, "insert");
    return this;
}
// Adds no item, only length: what is appended next starts later, and at the end of the sequence it
// is a pause before the next loop.
SequenceRef Sequence::appendInterval(float seconds) {
    if (killed_) return this;
    if (started_) {
        logError("Sequence {}: cannot append an interval once it has started", id_);
        return this;
    }
    lastStart_ = duration_;
    duration_ += std::max(0.0f, seconds);
    return this;
}
SequenceRef Sequence::appendCallback(std::function<void()> fn) {
    return insertCallback(static_cast<float>(duration_), std::move(fn));
}
SequenceRef Sequence::insertCallback(float atTime, std::function<void()> fn) {
    if (killed_) return this;
    if (started_) {
        logError("Sequence {}: cannot add a callback once it has started", id_);
        return this;
    }
    double at = std::max(0.0f, atTime);
    lastStart_ = at;
    duration_ = std::max(duration_, at);
    items_.push_back({at, nullptr, std::move(fn)});
    sorted_ = false;
    return this;
}

// Goes through matches, which comes back here for a sequence inside a sequence, so targets are
// found at any depth.
bool Sequence::contains(const Object* target) const {
    for (const Item& it : items_)
        if (it.tween && TweenSystem::matches(it.tween.get(), target)) return true;
    return false;
}

// Sorts indices and leaves items_ in place. The sort is stable, so items with the same start time
// keep the order in which they were added.
void Sequence::sort() {
    order_.resize(items_.size());
    for (std::uint32_t i = 0; i < order_.size(); ++i)
        order_[i] = i;
    std::stable_sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
        return items_[a].start < items_[b].start;
    });
    sorted_ = true;
}

// Moves the playhead and brings along the children it affects. A negative from means before the
// very beginning, a negative to undoes everything. Items cannot be added once the sequence has
// started, so the references into items_ hold while callbacks run.
void Sequence::sweep(double from, double to) {
    if (to == from) return;
    if (to > from) {
        for (std::size_t i = 0; i < order_.size() && !killed_; ++i) {
            Item& it = items_[order_[i]];
            if (!it.tween) {
                // Fires for start times after from and up to to. A callback at 1.0 fires on the
                // step from 0.9 to 1.0 and not on the next; one at 0 needs the negative from.
                // Going backwards, callbacks stay silent.
                if (it.callback && it.start <= to + kEps && (from < 0 || it.start > from + kEps)) {
                    std::function<void()> call = std::move(it.callback);
                    it.callback = nullptr;
                    guardedCall(call, id_);
                    if (!it.callback) it.callback = std::move(call);
                }
                continue;
            }
            Tween* c = it.tween.get();
            const double b = to - it.start;
            if (b < -kEps && c->lastT_ < 0) continue;                          // not reached yet
            // A finished child is left alone. Writing its end value every frame would fight with a
            // later child, or other code, that has taken over the same property.
            if (c->completeFired_ && b >= c->fullDuration() - kEps) continue;  // at its end
            c->goTo(b);
        }
        return;
    }
    // In reverse order, so that where several children share a property the earliest is undone
    // last and its start value is what remains.
    for (std::size_t i = order_.size(); i-- > 0 && !killed_;) {
        Item& it = items_[order_[i]];
        if (!it.tween) continue;
        Tween* c = it.tween.get();
        const double b = to - it.start;
        if (c->lastT_ < 0 && !c->completeFired_) continue;  // already before its start
        if (c->completeFired_ && b >= c->fullDuration() - kEps) continue;
        c->goTo(b);
    }
}

void Sequence::applyAt(std::int64_t k, double frac) {
    if (!sorted_) sort();
    const double D = duration_;
    const bool yoyo = loopType_ == LoopType::Yoyo;
    auto localOf = [&](std::int64_t loop, double f) {
        const bool back = yoyo && (loop & 1);
        return D * easeD(ease_, back ? 1.0 - f : f);
    };
    const double local = localOf(k, frac);
    if (lastLocal_ >= 0 && k != lastLoop_) {
        // Finish the loop that was playing, then start the next from its beginning (or,
        // for a yoyo, turn round at the end).
        const bool prevBack = yoyo && (lastLoop_ & 1);
        sweep(lastLocal_, prevBack ? 0.0 : D);
        if (killed_) return;
        // Rewinding to -1 puts the children back to their start values without callbacks, and
        // lastLocal_ = -1 lets callbacks at time 0 fire again. A yoyo keeps its children where
        // they are and just turns round.
        if (!yoyo) {
            sweep(D, -1.0);
            lastLocal_ = -1;
        } else {
            lastLocal_ = prevBack ? 0.0 : D;
        }
    }
    sweep(lastLocal_, local);
    lastLocal_ = local;
    lastLoop_ = k;
}

void Sequence::rewind() {
    if (!sorted_) sort();
    sweep(lastLocal_, -1.0);
    lastLocal_ = -1;
    lastLoop_ = 0;
}

// ---- TweenSystem ----------------------------------------------------------------------

TweenSystem::TweenSystem(World& world) : world_(world) {}

// Children of sequences are not in these lists, since release took them out; their sequence owns
// and frees them. Holes are null, which delete accepts.
TweenSystem::~TweenSystem() {
    for (Tween* t : active_)
        delete t;
    for (Tween* t : pending_)
        delete t;
}

// Takes ownership. The tween waits in pending_, so that active_ does not grow while tweensPhase is
// walking it.
void TweenSystem::adopt(Tween* t) {
    t->system_ = this;
    t->skipFrame_ = world_.time().frameCount;
    pending_.push_back(t);
}

// Gives up ownership of a tween that has not begun, and refuses others because their start value
// is already fixed. The search runs from the back, where a tween just made for a sequence will be.
bool TweenSystem::release(Tween* t) {
    if (t->started_ || t->position_ != 0 || t->killed_) return false;
    for (std::size_t i = pending_.size(); i-- > 0;)
        if (pending_[i] == t) {
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    // Made in an earlier frame and never advanced (paused): its slot becomes a hole.
    for (Tween*& a : active_)
        if (a == t) {
            // Erasing would shift the slots under a walk in progress, as a callback may be
            // building a sequence right now. tweensPhase skips holes and closes them up.
            a = nullptr;
            return true;
        }
    return false;
}

void TweenSystem::tweensPhase() {
    const TimeState& ts = world_.time();
    const long frame = ts.frameCount;
    for (Tween* t : pending_)
        active_.push_back(t);
    pending_.clear();
    // Tweens made during the pass wait in pending_ for the next one. Finished ones are
    // freed in the same walk, so each tween is touched once per frame.
    const std::size_t n = active_.size();
    std::size_t out = 0;
    // Callbacks run inside the walk and may look tweens up (find, kill): every slot they
    // can see holds a live tween or null, never a freed one or a second copy of a moved one.
    for (std::size_t i = 0; i < n; ++i) {
        Tween* t = active_[i];
        if (!t) continue;
        if (t->advance(t->unscaled_ ? ts.unscaledDeltaTime : ts.deltaTime, frame)) {
            // The slot is cleared before the delete, so there is no moment at which the list holds
            // a freed tween.
            active_[i] = nullptr;
            delete t;
            continue;
        }
        // If it was released, kept is null and the hole is carried over until the next pass.
        // Clearing slot i before writing also covers the case where i and out are the same.
        Tween* kept = active_[i];  // re-read: a callback may have released it
        active_[i] = nullptr;
        active_[out++] = kept;
    }
    active_.resize(out);  // nothing joins active_ during the pass
    // Tweens made and killed before their first pass are freed here and do not wait a frame for
    // it.
    std::erase_if(pending_, [](Tween* t) {
        if (!t->killed_) return false;
        delete t;
        return true;
    });
}

// A null target matches nothing, so a search with a lost pointer does not pick up the tweens that
// have no target.
bool TweenSystem::matches(const Tween* t, const Object* target) {
    if (!target) return false;
    if (t->hasTarget_) {
        const Object* o = t->target_.get();
        if (o && (o == target || t->targetObject_.get() == target)) return true;
    }
    if (t->isSequence_) return static_cast<const Sequence*>(t)->contains(target);
    return false;
}

namespace {
template <class F>
void collect(const std::vector<Tween*>& a, const std::vector<Tween*>& b, F pick,
             std::vector<TweenRef>& out) {
    for (const auto* list : {&a, &b})
        for (Tween* t : *list)
            if (t && t->isActive() && pick(t)) out.emplace_back(t);
}
}  // namespace

// Acts on each tween that is still active when its turn comes, and returns how many that was; one
// that an earlier callback killed is not counted.
template <class F>
int TweenSystem::forEachMatch(const Object* target, F f) {
    // A snapshot: callbacks may make or kill tweens while we act.
    std::vector<TweenRef> hits = find(target);
    int n = 0;
    for (TweenRef& r : hits)
        if (Tween* t = r.get(); t && t->isActive()) {
            f(t);
            ++n;
        }
    return n;
}

template <class F>
int TweenSystem::forEachId(std::string_view id, F f) {
    std::vector<TweenRef> hits = findById(id);
    int n = 0;
    for (TweenRef& r : hits)
        if (Tween* t = r.get(); t && t->isActive()) {
            f(t);
            ++n;
        }
    return n;
}

// Looks only at top-level tweens. A child of a sequence is not returned itself; the sequence
// around it is, so acting on the result acts on the whole sequence.
std::vector<TweenRef> TweenSystem::find(const Object* target) const {
    std::vector<TweenRef> out;
    collect(
        active_, pending_, [&](Tween* t) { return !t->targetDead() && matches(t, target); }, out);
    return out;
}

// Unlike the search by target this does not look into sequences, so an id set on a child finds
// nothing; the sequence needs its own.
std::vector<TweenRef> TweenSystem::findById(std::string_view id) const {
    std::vector<TweenRef> out;
    collect(
        active_, pending_, [&](Tween* t) { return !t->targetDead() && t->id_ == id; }, out);
    return out;
}

// Paused tweens count, but completed ones that are kept for a restart do not. activeCount below
// includes both, and counts a sequence as one.
bool TweenSystem::isTweening(const Object* target) const {
    for (const auto* list : {&active_, &pending_})
        for (Tween* t : *list)
            if (t && !t->killed_ && !t->completed_ && !t->targetDead() && matches(t, target))
                return true;
    return false;
}

std::size_t TweenSystem::activeCount() const {
    std::size_t n = 0;
    for (const auto* list : {&active_, &pending_})
        for (Tween* t : *list)
            if (t && !t->killed_ && !t->targetDead()) ++n;
    return n;
}

int TweenSystem::kill(const Object* target, bool complete) {
    return forEachMatch(target, [&](Tween* t) { t->kill(complete); });
}
int TweenSystem::killById(std::string_view id, bool complete) {
    return forEachId(id, [&](Tween* t) { t->kill(complete); });
}
int TweenSystem::killAll(bool complete) {
    std::vector<TweenRef> all;
    collect(
        active_, pending_, [](Tween* t) { return !t->targetDead(); }, all);
    int n = 0;
    for (TweenRef& r : all)
        if (Tween* t = r.get(); t && t->isActive()) {
            t->kill(complete);
            ++n;
        }
    return n;
}
int TweenSystem::complete(const Object* target) {
    return forEachMatch(target, [](Tween* t) { t->complete(); });
}
int TweenSystem::completeById(std::string_view id) {
    return forEachId(id, [](Tween* t) { t->complete(); });
}
// Leaves out the endless and the already completed, which complete would ignore, so the returned
// number covers tweens that had an end to go to.
int TweenSystem::completeAll() {
    std::vector<TweenRef> all;
    collect(
        active_, pending_,
        [](Tween* t) {
            return !t->targetDead() && !t->completed_ && !(t->loops_ < 0 && t->duration_ > 0);
        },
        all);
    int n = 0;
    for (TweenRef& r : all)
        if (Tween* t = r.get(); t && t->isActive()) {
            t->complete();
            ++n;
        }
    return n;
}
int TweenSystem::pause(const Object* target) {
    return forEachMatch(target, [](Tween* t) { t->pause(); });
}
int TweenSystem::play(const Object* target) {
    return forEachMatch(target, [](Tween* t) { t->play(); });
}
int TweenSystem::restart(const Object* target) {
    return forEachMatch(target, [](Tween* t) { t->restart(); });
}
int TweenSystem::pauseById(std::string_view id) {
    return forEachId(id, [](Tween* t) { t->pause(); });
}
int TweenSystem::playById(std::string_view id) {
    return forEachId(id, [](Tween* t) { t->play(); });
}
int TweenSystem::restartById(std::string_view id) {
    return forEachId(id, [](Tween* t) { t->restart(); });
}

// ---- factories ------------------------------------------------------------------------

namespace tween {

// Looked up on every call, so the functions below act on whichever world is current at that moment
// and not on the one a tween was made in.
TweenSystem& system() {
    return World::current().system<TweenSystem>();
}

namespace {
// Both functions are needed: the getter supplies the start value, the setter writes each step. If
// one is missing it logs and returns an empty handle.
template <class V>
TweenRef make(const char* what, Object* target, std::function<V()> get, std::function<void(V)> set,
              V end, float d) {
    if (!get || !set) {
        logError("tween::{}: a getter and a setter are needed", what);
        return {};
    }
    auto t = std::make_unique<PropertyTween<V>>(std::move(get), std::move(set), end, d);
    t->setTarget(target);
    return system().add(std::move(t));
}

bool need(Transform* t, const char* what) {
    if (t) return true;
    logError("tween::{}: no transform", what);
    return false;
}

TweenRef transformTween(const char* what, Transform* t, TransformProp prop, int axis, Vector3 end,
                        float d) {
    if (!need(t, what)) return {};
    auto tw = std::make_unique<TransformTween>(t, prop, axis, end, d);
    tw->setTarget(t);
    return system().add(std::move(tw));
}
constexpr auto kPos = TransformProp::Position;
constexpr auto kLocal = TransformProp::LocalPosition;
constexpr auto kScale = TransformProp::LocalScale;
// The zeros are placeholders; TransformTween replaces them with the start values when it begins.
Vector3 onAxis(int axis, float v) {
    Vector3 e(0);
    e[axis] = v;
    return e;
}
}  // namespace

TweenRef move(Transform* t, Vector3 end, float d) {
    return transformTween("move", t, kPos, -1, end, d);
}
TweenRef moveX(Transform* t, float end, float d) {
    return transformTween("moveX", t, kPos, 0, onAxis(0, end), d);
}
TweenRef moveY(Transform* t, float end, float d) {
    return transformTween("moveY", t, kPos, 1, onAxis(1, end), d);
}
TweenRef moveZ(Transform* t, float end, float d) {
    return transformTween("moveZ", t, kPos, 2, onAxis(2, end), d);
}
TweenRef localMove(Transform* t, Vector3 end, float d) {
    return transformTween("localMove", t, kLocal, -1, end, d);
}
TweenRef localMoveX(Transform* t, float end, float d) {
    return transformTween("localMoveX", t, kLocal, 0, onAxis(0, end), d);
}
TweenRef localMoveY(Transform* t, float end, float d) {
    return transformTween("localMoveY", t, kLocal, 1, onAxis(1, end), d);
}
TweenRef localMoveZ(Transform* t, float end, float d) {
    return transformTween("localMoveZ", t, kLocal, 2, onAxis(2, end), d);
}
TweenRef scale(Transform* t, Vector3 end, float d) {
    return transformTween("scale", t, kScale, -1, end, d);
}
// One number for all three axes. It tweens the whole vector, so an uneven scale also ends up even.
TweenRef scale(Transform* t, float uniformEnd, float d) {
    return transformTween("scale", t, kScale, -1, Vector3(uniformEnd), d);
}
TweenRef scaleX(Transform* t, float end, float d) {
    return transformTween("scaleX", t, kScale, 0, onAxis(0, end), d);
}
TweenRef scaleY(Transform* t, float end, float d) {
    return transformTween("scaleY", t, kScale, 1, onAxis(1, end), d);
}
TweenRef scaleZ(Transform* t, float end, float d) {
    return transformTween("scaleZ", t, kScale, 2, onAxis(2, end), d);
}

TweenRef rotate(Transform* t, Vector3 endEuler, float d, RotateMode mode) {
    if (!need(t, "rotate")) return {};
    auto tw = std::make_unique<RotationTween>(t, false, endEuler, mode, d);
    tw->setTarget(t);
    return system().add(std::move(tw));
}
TweenRef localRotate(Transform* t, Vector3 endEuler, float d, RotateMode mode) {
    if (!need(t, "localRotate")) return {};
    auto tw = std::make_unique<RotationTween>(t, true, endEuler, mode, d);
    tw->setTarget(t);
    return system().add(std::move(tw));
}
TweenRef jump(Transform* t, Vector3 end, float power, int jumps, float d) {
    if (!need(t, "jump")) return {};
    auto tw = std::make_unique<JumpTween>(t, end, power, jumps, d);
    tw->setTarget(t);
    return system().add(std::move(tw));
}

namespace {
TweenRef punch(const char* what, Transform* t, PunchProp prop, Vector3 amount, float d, int vibrato,
               float elasticity) {
    if (!need(t, what)) return {};
    auto tw = std::make_unique<PunchTween>(t, prop, amount, vibrato, elasticity, d);
    tw->setTarget(t);
    // The fade and the swings are counted in eased progress, so any other curve would bunch the
    // swings together. A caller can still choose one afterwards.
    tw->setEase(Ease::Linear);
    return system().add(std::move(tw));
}
}  // namespace

TweenRef punchPosition(Transform* t, Vector3 p, float d, int vibrato, float elasticity) {
    return punch("punchPosition", t, PunchProp::LocalPosition, p, d, vibrato, elasticity);
}
TweenRef punchScale(Transform* t, Vector3 p, float d, int vibrato, float elasticity) {
    return punch("punchScale", t, PunchProp::LocalScale, p, d, vibrato, elasticity);
}
TweenRef punchRotation(Transform* t, Vector3 p, float d, int vibrato, float elasticity) {
    return punch("punchRotation", t, PunchProp::LocalRotation, p, d, vibrato, elasticity);
}

TweenRef to(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
            float d) {
    return make<float>("to", target, std::move(get), std::move(set), end, d);
}
TweenRef to(Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set,
            Vector2 end, float d) {
    return make<Vector2>("to", target, std::move(get), std::move(set), end, d);
}
TweenRef to(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set,
            Vector3 end, float d) {
    return make<Vector3>("to", target, std::move(get), std::move(set), end, d);
}
TweenRef to(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
            float d) {
    return make<Color>("to", target, std::move(get), std::move(set), end, d);
}
// The same tween as the Color form of to; just the name in the error log differs. fade does
// likewise for a float.
TweenRef color(Object* target, std::function<Color()> get, std::function<void(Color)> set,
               Color end, float d) {
    return make<Color>("color", target, std::move(get), std::move(set), end, d);
}
TweenRef fade(Object* target, std::function<float()> getAlpha, std::function<void(float)> setAlpha,
              float end, float d) {
    return make<float>("fade", target, std::move(getAlpha), std::move(setAlpha), end, d);
}

// The system owns the sequence from here on and starts it at its next pass, after which nothing
// can be added. Fill it right away, or pause it until it is filled.
SequenceRef sequence() {
    return system().add(std::make_unique<Sequence>());
}

// Like the functions after it, passes the call to the current world's system; the number returned
// is how many top-level tweens were acted on.
int kill(const Object* target, bool complete) {
    return system().kill(target, complete);
}
int killById(std::string_view id, bool complete) {
    return system().killById(id, complete);
}
int killAll(bool complete) {
    return system().killAll(complete);
}
int complete(const Object* target) {
    return system().complete(target);
}
int completeById(std::string_view id) {
    return system().completeById(id);
}
int completeAll() {
    return system().completeAll();
}
int pause(const Object* target) {
    return system().pause(target);
}
int play(const Object* target) {
    return system().play(target);
}
int restart(const Object* target) {
    return system().restart(target);
}
int pauseById(std::string_view id) {
    return system().pauseById(id);
}
int playById(std::string_view id) {
    return system().playById(id);
}
int restartById(std::string_view id) {
    return system().restartById(id);
}
bool isTweening(const Object* target) {
    return system().isTweening(target);
}
std::vector<TweenRef> find(const Object* target) {
    return system().find(target);
}
std::vector<TweenRef> findById(std::string_view id) {
    return system().findById(id);
}

}  // namespace tween
}  // namespace engine
