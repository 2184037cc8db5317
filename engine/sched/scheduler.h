#pragma once
// The scheduler: resumes timed routines and runs delayed calls in the routines phase of
// the frame (after update, before tweens). Created on first use:
// world.system<Scheduler>(). Game code reaches it through Component::startRoutine,
// invoke and friends; it rarely needs this header.
//
// Ownership: each component that used routines or delayed calls has a RoutineState
// (Component::routines_) listing its runs; the runs themselves and every wait list live
// here, in pools that are reused, so a frame in steady state allocates nothing.
#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/system.h"
#include "engine/sched/routine.h"

namespace engine {

class World;

struct RoutineState;

class Scheduler final : public System {
  public:
    explicit Scheduler(World& world);
    ~Scheduler() override;

    void routinesPhase() override;
    void componentDestroyed(Component* c) override;

    // What the Component members forward to.
    void start(Component* owner, RoutineState& state, std::string_view name, Routine routine);
    void stop(RoutineState& state, std::string_view name);
    void stopAll(RoutineState& state);
    bool running(const RoutineState& state, std::string_view name) const;
    void invoke(Component* owner, RoutineState& state, std::string_view name, float delay,
                float interval, std::function<void()> fn);
    void cancelInvoke(RoutineState& state, std::string_view name);
    void cancelAllInvokes(RoutineState& state);
    bool invoking(const RoutineState& state, std::string_view name) const;
    bool invokingAny(const RoutineState& state) const;

    // Counts (tests, benchmarks).
    std::size_t liveRoutines() const { return liveRuns_; }
    std::size_t pendingInvokes() const { return liveInvokes_; }

    // The state of a component, made (and the object model's hooks set) on first use.
    static RoutineState& stateOf(Component* c, RoutineState*& slot);

  private:
    friend void sched_detail::waitSeconds(const sched_detail::RunRef&, std::coroutine_handle<>,
                                          float, bool);
    friend void sched_detail::waitFrame(const sched_detail::RunRef&, std::coroutine_handle<>);
    friend void sched_detail::waitUntil(const sched_detail::RunRef&, std::coroutine_handle<>,
                                        bool (*)(void*), void*);
    friend bool sched_detail::stopRequested(const sched_detail::RunRef&);
    friend void sched_detail::routineFailed(const sched_detail::RunRef&);
    friend struct SchedulerHooks;

    enum class Wait : std::uint8_t { None, Game, Real, Frame, Poll };
    struct Run {
        Routine::Handle top;
        std::coroutine_handle<> resume;  // the innermost suspended frame
        Component* owner = nullptr;
        RoutineState* state = nullptr;
        std::string name;
        std::uint32_t generation = 1;
        std::uint32_t nextFree = 0;
        Wait wait = Wait::None;
        bool live = false;
        bool running = false;  // on the call stack right now
        bool stopRequested = false;
    };
    struct Invocation {
        Component* owner = nullptr;
        RoutineState* state = nullptr;
        std::string name;
        std::function<void()> fn;
        double interval = -1;  // < 0: once
        std::uint32_t generation = 1;
        std::uint32_t nextFree = 0;
        bool live = false;
    };
    enum class Kind : std::uint8_t { Routine, Invoke };
    struct Timer {
        double due;
        std::uint64_t seq;
        std::uint32_t slot;
        std::uint32_t generation;
        Kind kind;
    };
    struct FrameWait {
        std::uint32_t slot;
        std::uint32_t generation;
        long frame;  // the frame it was registered in
    };
    struct PollWait {
        std::uint32_t slot;
        std::uint32_t generation;
        bool (*poll)(void*);
        void* ctx;
    };
    class TimerHeap {
      public:
        void push(const Timer& t);
        const Timer& top() const { return items_.front(); }
        void pop();
        bool empty() const { return items_.empty(); }
        std::size_t size() const { return items_.size(); }
        // Drops entries for which stale() holds and rebuilds the heap.
        template <class F>
        void compact(F stale);
        void clear() { items_.clear(); }

      private:
        static bool later(const Timer& a, const Timer& b) {
            return a.due > b.due || (a.due == b.due && a.seq > b.seq);
        }
        std::vector<Timer> items_;
    };

    Run* liveRun(const sched_detail::RunRef& r);
    std::uint32_t allocRun();
    std::uint32_t allocInvoke();
    void resume(std::uint32_t slot);
    void afterResume(std::uint32_t slot);
    void stopRun(std::uint32_t slot);
    void destroyRun(std::uint32_t slot);
    void freeInvoke(std::uint32_t slot);
    void runInvoke(const Timer& t);
    bool runStale(std::uint32_t slot, std::uint32_t gen) const;
    void pushTimer(TimerHeap& heap, double due, std::uint32_t slot, std::uint32_t gen, Kind k);
    void maybeCompact();
    double now() const;
    double realNow() const;

    World& world_;
    std::deque<Run> runs_;  // deque: references stay valid while routines start others
    std::deque<Invocation> invokes_;
    std::uint32_t freeRun_ = 0;     // slot + 1, 0 = none
    std::uint32_t freeInvoke_ = 0;  // slot + 1, 0 = none
    std::size_t liveRuns_ = 0;
    std::size_t liveInvokes_ = 0;
    std::size_t staleTimers_ = 0;
    std::uint64_t seq_ = 0;
    TimerHeap game_;  // routine waits in scaled time and delayed calls
    TimerHeap real_;  // routine waits in real time
    std::vector<FrameWait> frameWaits_, frameScratch_;
    std::vector<PollWait> pollWaits_, pollScratch_;
};

// Per-component bookkeeping: the runs and delayed calls it owns.
struct RoutineState {
    Component* owner = nullptr;
    Scheduler* scheduler = nullptr;
    std::vector<std::uint32_t> runs;
    std::vector<std::uint32_t> invokes;
};

}  // namespace engine
