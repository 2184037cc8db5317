#pragma once
// Timed routines: C++20 coroutines owned by a component and resumed by the Scheduler in
// the routines phase of the frame.
//
//   Routine Door::open() {
//       co_await seconds(0.5f);           // scaled game time
//       co_await realSeconds(0.1f);       // ignores the time scale
//       co_await nextFrame();
//       co_await until([this] { return ready; });
//       co_await slide();                 // another Routine, run to its end
//   }
//   startRoutine("open", open());
//
// Write routines as member functions (or free functions) taking their arguments by
// value: a coroutine keeps its parameters, but a lambda's captures die with the lambda,
// so `startRoutine("x", [this]() -> Routine {...}())` would read freed memory.
//
// A routine runs at once up to its first wait when it is started. Stopping it (by name,
// all of the component's, or because its object became inactive or was destroyed)
// destroys the coroutine frame, so the destructors of its locals run. The awaiters work
// only inside a Routine.
#include <coroutine>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace engine {

class Scheduler;

namespace sched_detail {
// Which run of which scheduler a coroutine frame belongs to (a child routine shares
// its parent's run).
struct RunRef {
    Scheduler* scheduler = nullptr;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};
void waitSeconds(const RunRef& run, std::coroutine_handle<> h, float seconds, bool real);
void waitFrame(const RunRef& run, std::coroutine_handle<> h);
void waitUntil(const RunRef& run, std::coroutine_handle<> h, bool (*poll)(void*), void* ctx);
bool stopRequested(const RunRef& run);
void routineFailed(const RunRef& run);
}  // namespace sched_detail

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        sched_detail::RunRef run;
        // The routine that awaits this one, resumed when it ends.
        std::coroutine_handle<> continuation;
        bool parentWaiting = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    // Awaiting a routine runs it inside the current one, to its end.
    struct ChildAwaiter {
        Handle child;
        ~ChildAwaiter() {
            if (child) child.destroy();
        }
        ChildAwaiter(Handle h) : child(h) {}
        ChildAwaiter(ChildAwaiter&& o) noexcept : child(std::exchange(o.child, {})) {}
        ChildAwaiter(const ChildAwaiter&) = delete;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() noexcept {}
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    // False for a default-made or already started routine.
    bool valid() const { return static_cast<bool>(h_); }
    // Hands the coroutine frame over (to the scheduler).
    Handle release() { return std::exchange(h_, {}); }

    ChildAwaiter operator co_await() && { return ChildAwaiter(release()); }

  private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

// ---- awaiters -------------------------------------------------------------------------

// Waits this many seconds of scaled game time (or of real time). Zero or less waits
// until the next frame.
struct SecondsAwaiter {
    float seconds;
    bool real;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        sched_detail::waitSeconds(h.promise().run, h, seconds, real);
    }
    void await_resume() const noexcept {}
};

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { sched_detail::waitFrame(h.promise().run, h); }
    void await_resume() const noexcept {}
};

// Waits until pred() holds; it is checked at once, then once per frame in the routines
// phase. The predicate lives in the coroutine frame: nothing is allocated per check.
template <class F>
struct UntilAwaiter {
    F pred;
    bool await_ready() { return static_cast<bool>(pred()); }
    void await_suspend(Routine::Handle h) {
        sched_detail::waitUntil(h.promise().run, h, &UntilAwaiter::poll, this);
    }
    void await_resume() const noexcept {}
    static bool poll(void* self) {
        return static_cast<bool>(static_cast<UntilAwaiter*>(self)->pred());
    }
};

inline SecondsAwaiter seconds(float s) {
    return {s, false};
}
inline SecondsAwaiter realSeconds(float s) {
    return {s, true};
}
inline NextFrameAwaiter nextFrame() {
    return {};
}
template <class F>
UntilAwaiter<std::decay_t<F>> until(F&& pred) {
    return {std::forward<F>(pred)};
}

}  // namespace engine
