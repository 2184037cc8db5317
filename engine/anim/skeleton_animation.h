#pragma once
// A skeleton that plays named animations on tracks. Each track plays one entry at a time
// (looping or once) with a queue of entries to follow it; tracks are applied in order,
// so a higher track overrides what a lower one keys.
//
//   skeleton->setAnimation(0, "dizzy", true);
//   TrackEntry e = skeleton->setAnimation(0, "jump", false);
//   e.onComplete([this] { ... });
//   co_await e.waitForEnd();                      // inside a Routine
//   skeleton->addAnimation(0, "idle", true, 0);   // after the current one ends
//
// Entry events: start (when first applied), event (an animation event passed), complete
// (the animation reached its end: once for a one-shot, every loop for a looping entry)
// and end (the entry is no longer applied: replaced, cleared, or followed by the next
// queued entry). They are raised in the animation phase after the pose is applied.
// An unknown animation name logs an error naming it; the track keeps what it plays.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton.h"
#include "engine/sched/routine.h"

namespace engine {

namespace anim_detail {
struct TrackEntryState;
}

// The end of an entry as a wait condition (see TrackEntry::waitForEnd).
struct TrackEntryDone {
    std::shared_ptr<anim_detail::TrackEntryState> entry;
    bool operator()() const;
};

// A handle to one entry of a track. Copies refer to the same entry; a handle stays
// readable after the entry has ended. A default handle (or one from a failed call)
// refers to nothing: its setters do nothing and its wait ends at once.
class TrackEntry {
  public:
    TrackEntry() = default;
    explicit TrackEntry(std::shared_ptr<anim_detail::TrackEntryState> s) : s_(std::move(s)) {}

    bool valid() const { return s_ != nullptr; }
    explicit operator bool() const { return valid(); }
    bool operator==(const TrackEntry& o) const { return s_ == o.s_; }

    const std::string& animationName() const;
    int trackIndex() const;
    // The animation's length in seconds.
    float animationDuration() const;

    bool loop() const;
    TrackEntry& setLoop(bool loop);
    // Speed of this entry (multiplies the skeleton's timeScale).
    float timeScale() const;
    TrackEntry& setTimeScale(float scale);
    // Seconds played since the entry started (scaled); setting it moves the entry to
    // that time without raising the events in between.
    float trackTime() const;
    TrackEntry& setTrackTime(float seconds);
    // Where in the animation the entry is: trackTime wrapped (looping) or held at the end.
    float animationTime() const;
    // Before the entry starts: the seconds it still waits (queued on an empty track), or
    // the previous entry's track time at which it takes over (queued behind one).
    float delay() const;

    bool hasStarted() const;
    // The animation has reached its end at least once.
    bool isComplete() const;
    // The entry is no longer applied.
    bool hasEnded() const;

    TrackEntry& onStart(std::function<void()> fn);
    TrackEntry& onComplete(std::function<void()> fn);
    TrackEntry& onEnd(std::function<void()> fn);
    TrackEntry& onEvent(std::function<void(const SkeletonEvent&)> fn);

    // co_await inside a Routine: resumes once the animation has reached its end (a
    // one-shot's end, or a looping entry's first loop) or the entry has ended, whichever
    // comes first. Checked in the routines phase, so a routine resumes in the frame after
    // the animation phase that completed the entry.
    UntilAwaiter<TrackEntryDone> waitForEnd() const { return {TrackEntryDone{s_}}; }

  private:
    std::shared_ptr<anim_detail::TrackEntryState> s_;
};

class SkeletonAnimation : public SkeletonRenderer {
  public:
    SkeletonAnimation() = default;
    SkeletonAnimation(const SkeletonAnimation& other);
    ~SkeletonAnimation() override;

    // Content: played on track 0 when the component wakes ("" plays nothing).
    std::string animationName;
    bool loop = true;
    // Speed of every track.
    float timeScale = 1.0f;

    // Plays an animation now, replacing the track's entry and its queue.
    TrackEntry setAnimation(int track, const std::string& name, bool loop);
    // Queues an animation after the track's last entry. delay > 0: seconds after the
    // previous entry starts; delay <= 0: when the previous entry ends (its duration, or
    // its next loop for a looping one) plus delay. On an empty track it starts after delay.
    TrackEntry addAnimation(int track, const std::string& name, bool loop, float delay);
    // The entry a track plays now (invalid when none).
    TrackEntry getCurrent(int track) const;
    // Stops a track (and drops its queue); what it keyed returns to the setup pose.
    void clearTrack(int track);
    void clearTracks();
    // For scene events: setAnimation(0, name, loop).
    void play(std::string name);

    void awake() override;
    void onDestroy() override;

  protected:
    void advance(float deltaTime) override;
    void applyAnimation() override;
    void afterUpdate() override;
    void dataChanged() override;

  private:
    using EntryPtr = std::shared_ptr<anim_detail::TrackEntryState>;
    struct Track {
        EntryPtr current;
        std::deque<EntryPtr> queue;
    };
    struct Pending {
        enum class Kind { Start, Event, Complete, End };
        Kind kind;
        EntryPtr entry;
        const SkeletonEvent* event = nullptr;
    };

    EntryPtr makeEntry(int track, const std::string& name, bool loop, const char* call);
    Track* trackAt(int track, const char* call);
    void endEntry(const EntryPtr& e);
    void advanceTrack(Track& t, float dt);
    void moveTo(anim_detail::TrackEntryState& e, const EntryPtr& ptr, float time);
    void fireEvents(const EntryPtr& e, float from, float to, bool inclusive);

    NoCopy<std::vector<Track>> tracks_;
    NoCopy<std::vector<Pending>> pending_;
    NoCopy<std::vector<Pending>> dispatching_;
};

namespace anim_detail {
struct TrackEntryState {
    std::shared_ptr<SkeletonData> data;  // keeps the animation alive
    const AnimationData* animation = nullptr;
    int track = 0;
    bool loop = false;
    float timeScale = 1;
    // Before start: seconds to wait (an entry that became current with a delay), or for a
    // queued entry, the previous entry's track time at which it takes over.
    float delay = 0;
    float trackTime = 0;
    bool started = false;
    bool fresh = true;  // no time has been played yet: events at the start time count
    bool completed = false;
    bool ended = false;
    std::function<void()> onStart, onComplete, onEnd;
    std::function<void(const SkeletonEvent&)> onEvent;
};
}  // namespace anim_detail

}  // namespace engine
