/*
 * Plays animations on numbered tracks and hands out handles to the entries. Time moves in advance,
 * where advanceTrack picks the entry to play and moveTo steps it and notes the events and loop
 * ends it passes. applyAnimation writes the entries' values into the pose, and afterUpdate runs
 * the user's callbacks from the notes. Because callbacks wait until then, they can change tracks
 * without disturbing a loop over them. Handles, tracks and notes share one TrackEntryState by
 * shared_ptr, so a handle can outlive its track.
 */
#include "engine/anim/skeleton_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

using anim_detail::TrackEntryState;

namespace {
// Float frame times: 0.5 s at 60 Hz sums to a hair under 0.5. Within this, a time counts
// as reached (as the scheduler and tweens do).
constexpr float kEps = 1e-5f;
constexpr int kMaxTracks = 64;

float durationOf(const TrackEntryState& e) {
    return e.animation ? e.animation->duration : 0.0f;
}
}  // namespace

// ---- TrackEntry ------------------------------------------------------------------------

bool TrackEntryDone::operator()() const {
    // An entry replaced before its end never completes, so a wait on completed alone would hang;
    // hence the test of ended.
    return !entry || entry->completed || entry->ended;
}

const std::string& TrackEntry::animationName() const {
    static const std::string none;
    return s_ && s_->animation ? s_->animation->name : none;
}
int TrackEntry::trackIndex() const {
    return s_ ? s_->track : -1;
}
float TrackEntry::animationDuration() const {
    return s_ ? durationOf(*s_) : 0.0f;
}
bool TrackEntry::loop() const {
    return s_ && s_->loop;
}
TrackEntry& TrackEntry::setLoop(bool loop) {
    if (s_) s_->loop = loop;
    return *this;
}
float TrackEntry::timeScale() const {
    return s_ ? s_->timeScale : 0.0f;
}
// Negative speeds become 0, since fireEvents and the completion tests in moveTo only handle time
// that moves forward.
TrackEntry& TrackEntry::setTimeScale(float scale) {
    if (s_) s_->timeScale = std::max(0.0f, scale);
    return *this;
}
float TrackEntry::trackTime() const {
    return s_ ? s_->trackTime : 0.0f;
}
// moveTo takes the stored time as the start of its next step, which is why the skipped stretch
// raises nothing. A completed flag already set stays set.
TrackEntry& TrackEntry::setTrackTime(float seconds) {
    if (s_) s_->trackTime = std::max(0.0f, seconds);
    return *this;
}
float TrackEntry::animationTime() const {
    if (!s_) return 0.0f;
    float d = durationOf(*s_);
    if (d <= 0) return 0.0f;
    // With a length of 2, a track time of 5 gives 1 when looping and 2 otherwise.
    return s_->loop ? std::fmod(s_->trackTime, d) : std::min(s_->trackTime, d);
}
float TrackEntry::delay() const {
    return s_ && !s_->started ? s_->delay : 0.0f;
}
bool TrackEntry::hasStarted() const {
    return s_ && s_->started;
}
bool TrackEntry::isComplete() const {
    return s_ && s_->completed;
}
bool TrackEntry::hasEnded() const {
    return !s_ || s_->ended;
}
TrackEntry& TrackEntry::onStart(std::function<void()> fn) {
    if (s_) s_->onStart = std::move(fn);
    return *this;
}
TrackEntry& TrackEntry::onComplete(std::function<void()> fn) {
    if (s_) s_->onComplete = std::move(fn);
    return *this;
}
TrackEntry& TrackEntry::onEnd(std::function<void()> fn) {
    if (s_) s_->onEnd = std::move(fn);
    return *this;
}
TrackEntry& TrackEntry::onEvent(std::function<void(const SkeletonEvent&)> fn) {
    if (s_) s_->onEvent = std::move(fn);
    return *this;
}

// ---- SkeletonAnimation -----------------------------------------------------------------

SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& o)
    : SkeletonRenderer(o), animationName(o.animationName), loop(o.loop), timeScale(o.timeScale) {}

// Waits may still hold these entries, and marking them ended releases them. endEntry would only
// queue callbacks that are never delivered.
SkeletonAnimation::~SkeletonAnimation() {
    for (Track& t : *tracks_) {
        if (t.current) t.current->ended = true;
        for (auto& q : t.queue)
            q->ended = true;
    }
}

// Grows tracks_ on demand: asking for track 3 when there are none makes 0 to 3, the others idle.
// The returned pointer holds only until tracks_ is resized or cleared.
SkeletonAnimation::Track* SkeletonAnimation::trackAt(int track, const char* call) {
    // First: setting the pose up for new data drops the tracks.
    ensureInitialised();
    if (track < 0 || track >= kMaxTracks) {
        logError("Skeleton \"{}\" on \"{}\": {} on track {}: tracks are 0..{}", dataName(),
                 gameObject()->name(), call, track, kMaxTracks - 1);
        return nullptr;
    }
    if (tracks_->size() <= static_cast<std::size_t>(track))
        tracks_->resize(static_cast<std::size_t>(track) + 1);
    return &(*tracks_)[static_cast<std::size_t>(track)];
}

SkeletonAnimation::EntryPtr SkeletonAnimation::makeEntry(int track, const std::string& name,
                                                         bool loopIt, const char* call) {
    const AnimationData* anim = ensureInitialised() ? skeletonData->findAnimation(name) : nullptr;
    if (!anim) {
        logError("Skeleton \"{}\" on \"{}\": {}: animation \"{}\" not found", dataName(),
                 gameObject()->name(), call, name);
        return nullptr;
    }
    auto e = std::make_shared<TrackEntryState>();
    // Shared ownership, because animation is a raw pointer into this data and handles may outlast
    // the component's use of it.
    e->data = skeletonData;
    e->animation = anim;
    e->track = track;
    e->loop = loopIt;
    return e;
}

// Queues the End callback at most once per entry, thanks to the ended flag. Null is accepted, so
// an idle track's current can be passed.
void SkeletonAnimation::endEntry(const EntryPtr& e) {
    if (!e || e->ended) return;
    e->ended = true;
    pending_->push_back({Pending::Kind::End, e});
}

TrackEntry SkeletonAnimation::setAnimation(int track, const std::string& name, bool loopIt) {
    Track* t = trackAt(track, "setAnimation");
    if (!t) return {};
    EntryPtr e = makeEntry(track, name, loopIt, "setAnimation");
    // Tested before the old entries are ended, which is how an unknown name leaves the track
    // playing.
    if (!e) return {};
    endEntry(t->current);
    for (auto& q : t->queue)
        endEntry(q);
    t->queue.clear();
    t->current = e;
    return TrackEntry(e);
}

TrackEntry SkeletonAnimation::addAnimation(int track, const std::string& name, bool loopIt,
                                           float delay) {
    Track* t = trackAt(track, "addAnimation");
    if (!t) return {};
    EntryPtr e = makeEntry(track, name, loopIt, "addAnimation");
    if (!e) return {};
    const EntryPtr& last = t->queue.empty() ? t->current : t->queue.back();
    // Nothing to follow: the entry becomes current and its delay is a plain wait, counted down in
    // advanceTrack.
    if (!last || last->ended) {
        e->delay = std::max(0.0f, delay);
        t->current = e;
        return TrackEntry(e);
    }
    // Turns a delay relative to the previous entry's end into a track time of that entry, the form
    // advanceTrack compares with. Looping with length 1 at time 2.3, the current loop ends at 3,
    // so a delay of -0.2 gives 2.8. kEps makes a time just under a loop's end count as past it, as
    // in moveTo.
    if (delay <= 0) {
        float d = durationOf(*last);
        if (d > 0)
            delay += last->loop ? d * (1.0f + std::floor((last->trackTime + kEps) / d))
                                : std::max(d, last->trackTime);
        else
            delay += last->trackTime;
    }
    e->delay = std::max(0.0f, delay);
    t->queue.push_back(e);
    return TrackEntry(e);
}

TrackEntry SkeletonAnimation::getCurrent(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_->size()) return {};
    return TrackEntry((*tracks_)[static_cast<std::size_t>(track)].current);
}

void SkeletonAnimation::clearTrack(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_->size()) return;
    Track& t = (*tracks_)[static_cast<std::size_t>(track)];
    endEntry(t.current);
    for (auto& q : t.queue)
        endEntry(q);
    t.current.reset();
    t.queue.clear();
}

void SkeletonAnimation::clearTracks() {
    for (std::size_t i = 0; i < tracks_->size(); ++i)
        clearTrack(static_cast<int>(i));
}

void SkeletonAnimation::play(std::string name) {
    setAnimation(0, name, loop);
}

void SkeletonAnimation::awake() {
    SkeletonRenderer::awake();
    if (!animationName.empty() && valid()) setAnimation(0, animationName, loop);
}

void SkeletonAnimation::onDestroy() {
    // Waits on these entries end; callbacks are not run for an object being torn down.
    for (Track& t : *tracks_) {
        if (t.current) t.current->ended = true;
        for (auto& q : t.queue)
            q->ended = true;
    }
    tracks_->clear();
    pending_->clear();
}

// Old entries hold bone and slot indices that need not fit the new pose, so they go, along with
// their undelivered notes. No End is raised, but handles report them as ended.
void SkeletonAnimation::dataChanged() {
    for (Track& t : *tracks_) {
        if (t.current) t.current->ended = true;
        for (auto& q : t.queue)
            q->ended = true;
    }
    tracks_->clear();
    pending_->clear();
}

// Notes the animation events between two track times. The start is exclusive, as the step before
// already took events there; an entry's first step includes it, so that an event at 0 is raised.
void SkeletonAnimation::fireEvents(const EntryPtr& ptr, float from, float to, bool inclusive) {
    const auto& events = ptr->animation->events;
    if (events.empty() || to < from) return;
    auto fire = [&](float a, float b, bool incl) {
        for (const SkeletonEvent& ev : events) {
            // Events are in order of time, which the parser enforces, so the first one past the
            // range ends the search.
            if (ev.time > b + kEps) break;
            if (incl ? ev.time + kEps >= a : ev.time > a + kEps)
                pending_->push_back({Pending::Kind::Event, ptr, &ev});
        }
    };
    float d = durationOf(*ptr);
    if (!ptr->loop || d <= 0) {
        // Once a one-shot is held at its end, both bounds are d and the range is empty, so an
        // event at d is not repeated every frame.
        fire(std::min(from, d), std::min(to, d), inclusive);
        return;
    }
    // Length 1, from 0.9 to 1.2: the loop numbers are 0 and 1, so 0.9 to 1 is searched, then 0 to
    // 0.2 with events at 0 included.
    float ca = std::floor(from / d), cb = std::floor(to / d);
    if (ca == cb) {
        fire(from - ca * d, to - cb * d, inclusive);
        return;
    }
    fire(from - ca * d, d, inclusive);
    if (cb - ca > 1) fire(0, d, true);  // whole loops in one frame: their events once
    fire(0, to - cb * d, true);
}

void SkeletonAnimation::moveTo(TrackEntryState& e, const EntryPtr& ptr, float time) {
    const float from = e.trackTime;
    // Read before it is cleared: the event range and the completion test both depend on this being
    // the first step.
    const bool fresh = e.fresh;
    e.trackTime = time;
    e.fresh = false;
    fireEvents(ptr, from, time, fresh);
    const float d = durationOf(e);
    bool complete = false;
    // A zero-length animation completes on its first step. A one-shot completes on the step that
    // reaches d, not on later ones that start there. A looping entry completes when its loop
    // number grows, once per step however many loops passed: with length 0.5, going from 0.48 to
    // 0.499995 counts as loop 0 to 1, and the next step already starts in 1.
    if (d <= 0)
        complete = fresh;
    else if (!e.loop)
        complete = time + kEps >= d && (fresh || from + kEps < d);
    else
        complete = std::floor((time + kEps) / d) > std::floor((from + kEps) / d);
    if (complete) {
        e.completed = true;
        pending_->push_back({Pending::Kind::Complete, ptr});
    }
}

// Spends dt on the track and passes what an entry leaves over to its successor, so chained
// animations lose no time. With the current entry at 0.95, dt 0.1 and the next due at 1, the
// current plays 0.05, then the next starts and plays 0.05 (at speed 1).
void SkeletonAnimation::advanceTrack(Track& t, float dt) {
    float remaining = dt;
    // Bounded: each turn either stops or moves on to the next queued entry.
    for (int guard = 0; guard < 64 && t.current; ++guard) {
        EntryPtr e = t.current;
        if (!e->started) {
            if (e->delay > 0) {
                if (remaining + kEps < e->delay) {
                    e->delay -= remaining;
                    return;
                }
                remaining = std::max(0.0f, remaining - e->delay);
                e->delay = 0;
            }
            e->started = true;
            pending_->push_back({Pending::Kind::Start, e});
        }
        const float step = remaining * e->timeScale;
        if (!t.queue.empty()) {
            EntryPtr next = t.queue.front();
            const float switchAt = next->delay;
            if (e->trackTime + step + kEps >= switchAt) {
                const float to = std::max(e->trackTime, switchAt);
                // Converts track time back to the track's own time: at speed 2, moving the entry
                // by 0.1 uses 0.05 of what remains.
                const float used = e->timeScale > 0 ? (to - e->trackTime) / e->timeScale : 0.0f;
                moveTo(*e, e, to);
                remaining = std::max(0.0f, remaining - used);
                endEntry(e);
                t.queue.pop_front();
                // The takeover time was on the old entry's clock; left in place, it would be
                // waited out again as a start delay.
                next->delay = 0;
                t.current = next;
                continue;
            }
        }
        moveTo(*e, e, e->trackTime + step);
        return;
    }
}

void SkeletonAnimation::advance(float dt) {
    const float scaled = dt * std::max(0.0f, timeScale);
    for (Track& t : *tracks_)
        advanceTrack(t, scaled);
}

// Bone keys are relative to the setup pose: a setup rotation of 30 with a key of 15 gives 45, a
// setup scale of 2 with a key of 0.5 gives 1. Values are computed from the setup data, not from
// what a lower track wrote.
void SkeletonAnimation::applyAnimation() {
    std::vector<Bone>& bones = poseBones();
    std::vector<Slot>& slots = poseSlots();
    float v[4];
    for (Track& t : *tracks_) {
        const TrackEntryState* e = t.current.get();
        if (!e || !e->started || !e->animation) continue;
        const float d = e->animation->duration;
        const float at = d <= 0    ? 0.0f
                         : e->loop ? std::fmod(e->trackTime, d)
                                   : std::min(e->trackTime, d);
        for (const BoneTimeline& bt : e->animation->bones) {
            Bone& b = bones[static_cast<std::size_t>(bt.bone)];
            bt.keys.evaluate(at, v);
            switch (bt.kind) {
                case BoneTimeline::Kind::Rotate:
                    b.rotation = b.data->rotation + v[0];
                    break;
                case BoneTimeline::Kind::Translate:
                    b.x = b.data->x + v[0];
                    b.y = b.data->y + v[1];
                    break;
                case BoneTimeline::Kind::Scale:
                    b.scaleX = b.data->scaleX * v[0];
                    b.scaleY = b.data->scaleY * v[1];
                    break;
            }
        }
        for (const SlotTimeline& st : e->animation->slots) {
            Slot& s = slots[static_cast<std::size_t>(st.slot)];
            if (st.kind == SlotTimeline::Kind::Color) {
                st.keys.evaluate(at, v);
                s.color = {v[0], v[1], v[2], v[3]};
            } else {
                // An attachment index stored as a float, -1 for none, so it is taken from one key
                // and not interpolated.
                s.attachment = static_cast<int>(st.keys.values(st.keys.keyAt(at))[0]);
            }
        }
    }
}

void SkeletonAnimation::afterUpdate() {
    Ref<Component> self(this);
    // Callbacks may set animations, which raise more events: drain a few rounds.
    for (int round = 0; round < 8 && !pending_->empty(); ++round) {
        // Callbacks add their notes to pending_, so the list being walked here does not change.
        // Notes left after the last round wait for the next update.
        std::swap(*pending_, *dispatching_);
        for (const Pending& p : *dispatching_) {
            TrackEntryState& e = *p.entry;
            switch (p.kind) {
                case Pending::Kind::Start:
                    // The function is copied first, because a callback may replace its own handler
                    // on the entry while it runs.
                    if (auto fn = e.onStart) fn();
                    break;
                case Pending::Kind::Event:
                    if (auto fn = e.onEvent) fn(*p.event);
                    break;
                case Pending::Kind::Complete:
                    if (auto fn = e.onComplete) fn();
                    break;
                case Pending::Kind::End:
                    if (auto fn = e.onEnd) fn();
                    break;
            }
            // A callback may have destroyed this component, and its members must not be touched
            // after that.
            if (!self) return;
        }
        dispatching_->clear();
    }
}

}  // namespace engine
