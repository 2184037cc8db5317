/*
 * Runs coroutine routines and delayed calls for components, once per frame in routinesPhase(). A
 * started routine gets a run slot that owns its outermost coroutine frame. Each co_await stores
 * the innermost suspended handle in that slot and queues a frame wait, a condition or a timer,
 * which the phase later turns back into resume(). Slots are reused, so queued entries carry a
 * generation and are skipped once it no longer matches. A RoutineState per component lists its
 * runs and calls; it is made on first use, found through registry() by the object model's hooks,
 * and detached if its scheduler dies first.
 */
#include "engine/sched/scheduler.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

#include "engine/core/detail/routine_hooks.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"

namespace engine {

namespace {
// Waits that end within this much of their time count as due: frame times are float
// sums, and a wait of 0.5 s must end on the 30th frame at 60 Hz, not the 31st.
constexpr double kDueEpsilon = 1e-5;

// Every live state by component, across worlds: the object model's hooks receive only the
// component.
std::unordered_map<const Component*, RoutineState*>& registry() {
    static std::unordered_map<const Component*, RoutineState*> states;
    return states;
}

std::string ownerName(const Component* c) {
    if (!c) return "?";
    std::string type = c->type() ? c->type()->name : "Component";
    if (!c->gameObject()) return type;
    return fmt::format("{} on \"{}\"", type, c->gameObject()->name());
}

// Logs whatever f throws and returns normally, so one failing callback does not cut short the
// phase for the others. The caller gets no result and must find out for itself whether f finished.
template <class F>
void guarded(const char* what, const std::string& name, const Component* owner, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        logError("{} \"{}\" of {} failed: {}", what, name, ownerName(owner), e.what());
    } catch (...) {
        logError("{} \"{}\" of {} failed", what, name, ownerName(owner));
    }
}
}  // namespace

// The object model calls these (engine/core/routine_hooks.h).
struct SchedulerHooks {
    // Ends routines only: delayed calls of an inactive object stay queued and still fire.
    static void objectInactive(Component* c) {
        auto it = registry().find(c);
        if (it == registry().end() || !it->second->scheduler) return;
        it->second->scheduler->stopAll(*it->second);
    }
    static void destroyed(Component* c) {
        auto it = registry().find(c);
        if (it == registry().end()) return;
        RoutineState* s = it->second;
        // The entry goes before the stops below, because these run destructors of routine locals
        // and captures, and a hook called from one of them must not find this state again.
        registry().erase(it);
        if (s->scheduler) {
            s->scheduler->stopAll(*s);
            s->scheduler->cancelAllInvokes(*s);
        }
        // Safe to free only after the stops above: they clear the state pointer in each run and
        // call, including a run still on the call stack whose frame outlives this function.
        delete s;
    }
};

// ---- TimerHeap ------------------------------------------------------------------------

void Scheduler::TimerHeap::push(const Timer& t) {
    items_.push_back(t);
    std::push_heap(items_.begin(), items_.end(), later);
}

void Scheduler::TimerHeap::pop() {
    std::pop_heap(items_.begin(), items_.end(), later);
    items_.pop_back();
}

// Erasing from the middle breaks the heap order, so the heap is rebuilt from what is left.
template <class F>
void Scheduler::TimerHeap::compact(F stale) {
    std::erase_if(items_, stale);
    std::make_heap(items_.begin(), items_.end(), later);
}

// ---- Scheduler ------------------------------------------------------------------------

Scheduler::Scheduler(World& world) : world_(world) {}

// Detaches the component states first, then destroys the frames. Destructors of routine locals
// that call stopRoutine() or cancelInvoke() then meet a null scheduler and return, instead of
// working on lists being torn down. The states themselves stay allocated until their components
// are destroyed.
Scheduler::~Scheduler() {
    for (auto& [c, s] : registry())
        if (s->scheduler == this) {
            s->scheduler = nullptr;
            s->runs.clear();
            s->invokes.clear();
        }
    for (std::uint32_t i = 0; i < runs_.size(); ++i)
        if (runs_[i].live) {
            runs_[i].running = false;
            destroyRun(i);
        }
}

// Returns the component's state, creating it and installing the hooks when slot is null. The state
// is bound to the scheduler of the world current at that moment and keeps it; it is bound anew
// only after that scheduler was destroyed and left the pointer null.
RoutineState& Scheduler::stateOf(Component* c, RoutineState*& slot) {
    if (!slot) {
        auto& hooks = detail::routineHooks();
        hooks.objectInactive = &SchedulerHooks::objectInactive;
        hooks.destroyed = &SchedulerHooks::destroyed;
        slot = new RoutineState();
        slot->owner = c;
        registry()[c] = slot;
    }
    if (!slot->scheduler) slot->scheduler = &World::current().system<Scheduler>();
    return *slot;
}

double Scheduler::now() const {
    return world_.time().time;
}
double Scheduler::realNow() const {
    return world_.time().realNow;
}

// Takes a slot from the free list or appends one. The list stores slot + 1 so that 0 can mean
// empty: freeing slot 3 sets freeRun_ to 4, and the next call returns 3 and moves on to that
// slot's nextFree. The generation is left alone here, since destroyRun() already raised it.
std::uint32_t Scheduler::allocRun() {
    std::uint32_t slot;
    if (freeRun_ != 0) {
        slot = freeRun_ - 1;
        freeRun_ = runs_[slot].nextFree;
    } else {
        slot = static_cast<std::uint32_t>(runs_.size());
        runs_.emplace_back();
    }
    Run& r = runs_[slot];
    r.live = true;
    r.running = false;
    r.stopRequested = false;
    r.wait = Wait::None;
    ++liveRuns_;
    return slot;
}

std::uint32_t Scheduler::allocInvoke() {
    std::uint32_t slot;
    if (freeInvoke_ != 0) {
        slot = freeInvoke_ - 1;
        freeInvoke_ = invokes_[slot].nextFree;
    } else {
        slot = static_cast<std::uint32_t>(invokes_.size());
        invokes_.emplace_back();
    }
    invokes_[slot].live = true;
    ++liveInvokes_;
    return slot;
}

// Turns a reference kept in a coroutine's promise into its run, or null when that run has ended,
// even if the slot now serves another routine.
Scheduler::Run* Scheduler::liveRun(const sched_detail::RunRef& ref) {
    if (ref.slot >= runs_.size()) return nullptr;
    Run& r = runs_[ref.slot];
    return r.live && r.generation == ref.generation ? &r : nullptr;
}

bool Scheduler::runStale(std::uint32_t slot, std::uint32_t gen) const {
    const Run& r = runs_[slot];
    return !r.live || r.generation != gen;
}

// The sequence number lets routinesPhase() tell timers that existed when it began from those added
// while it runs.
void Scheduler::pushTimer(TimerHeap& heap, double due, std::uint32_t slot, std::uint32_t gen,
                          Kind k) {
    heap.push({due, seq_++, slot, gen, k});
}

void Scheduler::maybeCompact() {
    // Entries of stopped runs and cancelled calls stay in the heap until their time comes;
    // drop them when they outnumber the live ones, so stop/start churn cannot grow it.
    if (staleTimers_ < 256 || staleTimers_ * 2 < game_.size() + real_.size()) return;
    auto stale = [this](const Timer& t) {
        if (t.kind == Kind::Routine) return runStale(t.slot, t.generation);
        const Invocation& iv = invokes_[t.slot];
        return !iv.live || iv.generation != t.generation;
    };
    game_.compact(stale);
    real_.compact(stale);
    staleTimers_ = 0;
}

// Takes the routine by value, so on each early return its destructor frees the coroutine frame.
// Once past the checks, release() hands the frame to the run, and destroyRun() frees it.
void Scheduler::start(Component* owner, RoutineState& state, std::string_view name,
                      Routine routine) {
    if (!routine.valid()) {
        logError("Routine \"{}\" of {} was not started: it is empty or already running", name,
                 ownerName(owner));
        return;
    }
    GameObject* g = owner->gameObject();
    if (!g || owner->isBeingDestroyed()) {
        logError("Routine \"{}\" of {} was not started: the component is being destroyed", name,
                 ownerName(owner));
        return;
    }
    if (!g->activeInHierarchy()) {
        logError("Routine \"{}\" was not started: object \"{}\" is inactive", name, g->name());
        return;
    }
    std::uint32_t slot = allocRun();
    Run& r = runs_[slot];
    r.top = routine.release();
    r.resume = r.top;
    r.owner = owner;
    r.state = &state;
    r.name.assign(name);
    // Must be set before the first resume: the awaiters find their run through the promise.
    r.top.promise().run = {this, slot, r.generation};
    // Listed before the first steps run, so that the routine can already be stopped by name from
    // within them.
    state.runs.push_back(slot);
    // Game code expects the routine's first steps to have run when start returns.
    resume(slot);
}

void Scheduler::resume(std::uint32_t slot) {
    Run& r = runs_[slot];
    // A disabled component's routines are not told when its object goes inactive.
    if (!r.owner->gameObject() || !r.owner->gameObject()->activeInHierarchy()) {
        stopRun(slot);
        return;
    }
    r.wait = Wait::None;
    r.running = true;
    // Copied first, because the next co_await overwrites r.resume during the call. It may be the
    // handle of a nested child routine rather than r.top.
    std::coroutine_handle<> h = r.resume;
    h.resume();
    afterResume(slot);
}

// Frees the frame once control is back from the coroutine. This is where a stop requested while it
// was running takes effect, and where a finished routine, suspended at its final point, is cleaned
// up.
void Scheduler::afterResume(std::uint32_t slot) {
    Run& r = runs_[slot];
    r.running = false;
    if (r.stopRequested || r.top.done()) destroyRun(slot);
}

// Takes the run off its component's list at once, so running() reports false from here on even
// when the frame itself has to wait.
void Scheduler::stopRun(std::uint32_t slot) {
    Run& r = runs_[slot];
    if (!r.live || r.stopRequested) return;
    if (r.state) std::erase(r.state->runs, slot);
    r.state = nullptr;
    if (r.running) {
        // It is on the call stack (it stopped itself, or a routine it started stopped it):
        // the frame goes when it next suspends.
        r.stopRequested = true;
        return;
    }
    destroyRun(slot);
}

// Returns the slot and then destroys the outermost frame; nested children go with it, since each
// is owned by a ChildAwaiter inside its parent's frame. Raising the generation makes entries still
// queued for this run stale. The slot may be reused by a destructor that starts a routine, so r
// must not be touched after top.destroy().
void Scheduler::destroyRun(std::uint32_t slot) {
    Run& r = runs_[slot];
    if (!r.live) return;
    if (r.state) std::erase(r.state->runs, slot);
    // A timer cannot be taken out of the middle of the heap, so it stays there and is counted for
    // maybeCompact().
    if (r.wait == Wait::Game || r.wait == Wait::Real) ++staleTimers_;
    Routine::Handle top = r.top;
    r.top = {};
    r.resume = {};
    r.state = nullptr;
    r.owner = nullptr;
    r.live = false;
    r.stopRequested = false;
    r.wait = Wait::None;
    ++r.generation;
    r.nextFree = freeRun_;
    freeRun_ = slot + 1;
    --liveRuns_;
    // Last: the destructors of the routine's locals may start or stop other routines.
    if (top) top.destroy();
}

void Scheduler::stop(RoutineState& state, std::string_view name) {
    // Every instance with that name; stopping one may change the list (destructors).
    for (bool again = true; again;) {
        again = false;
        for (std::uint32_t slot : state.runs) {
            if (runs_[slot].name == name) {
                stopRun(slot);
                again = true;
                break;
            }
        }
    }
}

// Takes the last run until the list is empty rather than iterating, since stopRun() shortens the
// list and destructors may change it as well.
void Scheduler::stopAll(RoutineState& state) {
    while (!state.runs.empty())
        stopRun(state.runs.back());
}

bool Scheduler::running(const RoutineState& state, std::string_view name) const {
    for (std::uint32_t slot : state.runs)
        if (runs_[slot].name == name) return true;
    return false;
}

// A negative interval means a single call. Unlike start(), this accepts an inactive object. A
// delay of zero or less is due at once: registered before the routines phase it runs in this
// frame, registered during the phase it runs in the next one.
void Scheduler::invoke(Component* owner, RoutineState& state, std::string_view name, float delay,
                       float interval, std::function<void()> fn) {
    if (owner->isBeingDestroyed()) return;  // it would never run
    if (!fn) {
        logError("invoke(\"{}\") on {}: nothing to call", name, ownerName(owner));
        return;
    }
    std::uint32_t slot = allocInvoke();
    Invocation& iv = invokes_[slot];
    iv.owner = owner;
    iv.state = &state;
    iv.name.assign(name);
    iv.fn = std::move(fn);
    iv.interval = interval;
    state.invokes.push_back(slot);
    pushTimer(game_, now() + std::max(0.0f, delay), slot, iv.generation, Kind::Invoke);
}

// Releases the slot and counts its heap entry as stale. The callable is moved to a local that dies
// on return, when the bookkeeping is complete, so destructors of its captures may cancel or add
// calls.
void Scheduler::freeInvoke(std::uint32_t slot) {
    Invocation& iv = invokes_[slot];
    if (!iv.live) return;
    if (iv.state) std::erase(iv.state->invokes, slot);
    iv.state = nullptr;
    iv.owner = nullptr;
    iv.live = false;
    ++iv.generation;
    iv.nextFree = freeInvoke_;
    freeInvoke_ = slot + 1;
    --liveInvokes_;
    ++staleTimers_;
    std::function<void()> fn = std::move(iv.fn);  // its captures may cancel others
    iv.fn = nullptr;
}

void Scheduler::cancelInvoke(RoutineState& state, std::string_view name) {
    for (bool again = true; again;) {
        again = false;
        for (std::uint32_t slot : state.invokes) {
            if (invokes_[slot].name == name) {
                freeInvoke(slot);
                again = true;
                break;
            }
        }
    }
}

void Scheduler::cancelAllInvokes(RoutineState& state) {
    while (!state.invokes.empty())
        freeInvoke(state.invokes.back());
}

bool Scheduler::invoking(const RoutineState& state, std::string_view name) const {
    for (std::uint32_t slot : state.invokes)
        if (invokes_[slot].name == name) return true;
    return false;
}

bool Scheduler::invokingAny(const RoutineState& state) const {
    return !state.invokes.empty();
}

// Ends the component's routines and calls but keeps its RoutineState, which
// SchedulerHooks::destroyed deletes.
void Scheduler::componentDestroyed(Component* c) {
    // Before onDestroy, while the component is whole: a routine's locals may use it.
    auto it = registry().find(c);
    if (it == registry().end() || it->second->scheduler != this) return;
    stopAll(*it->second);
    cancelAllInvokes(*it->second);
}

// Runs a timer entry already popped from the heap. Failures are logged and swallowed by guarded(),
// so a repeating call that throws stays scheduled.
void Scheduler::runInvoke(const Timer& t) {
    Invocation& iv = invokes_[t.slot];
    if (!iv.live || iv.generation != t.generation) {
        if (staleTimers_) --staleTimers_;
        return;
    }
    Component* owner = iv.owner;
    std::string name = iv.name;  // short names stay in the small-string buffer
    if (iv.interval < 0) {
        // The slot is freed before the call, so the callable can schedule itself again under the
        // same name and isInvoking() no longer counts this call.
        std::function<void()> fn = std::move(iv.fn);
        freeInvoke(t.slot);
        --staleTimers_;  // freeing counted its own (already popped) entry
        guarded("Delayed call", name, owner, fn);
        return;
    }
    // Repeating: keep the slot (so cancelInvoke inside the call works) and put the
    // callable back afterwards unless it was cancelled meanwhile.
    std::uint32_t gen = iv.generation;
    double interval = iv.interval;
    std::function<void()> fn = std::move(iv.fn);
    guarded("Delayed call", name, owner, fn);
    Invocation& after = invokes_[t.slot];
    // The generation shows whether the call cancelled itself, even if its slot has been taken by a
    // new call since.
    if (after.live && after.generation == gen) {
        after.fn = std::move(fn);
        // Counted from the due time, not from now, so lateness does not add up: due at 1.0 with
        // interval 0.5 and run at 1.008, the next is due at 1.5, not 1.508.
        pushTimer(game_, t.due + interval, t.slot, gen, Kind::Invoke);
    } else if (staleTimers_) {
        --staleTimers_;  // cancelled during the call: its entry was already popped
    }
}

// Resumes what is ready in a fixed order: frame waits, conditions, game timers, real timers. The
// scratch lists are members reused each frame, so the phase must not be entered again from inside
// itself.
void Scheduler::routinesPhase() {
    const long frame = world_.time().frameCount;
    // Waits registered from here on belong to the next frame.
    const std::uint64_t passSeq = seq_;

    // One frame.
    std::swap(frameWaits_, frameScratch_);
    // Waits registered by the routines resumed below land in this emptied list, while the loop
    // goes over the scratch copy.
    frameWaits_.clear();
    for (const FrameWait& w : frameScratch_) {
        if (runStale(w.slot, w.generation) || runs_[w.slot].wait != Wait::Frame) continue;
        // A wait registered in frame 10 before this phase has w.frame 10 and is kept; in frame 11
        // the test 10 >= 11 fails and the routine goes on.
        if (w.frame >= frame) {
            frameWaits_.push_back(w);
            continue;
        }
        resume(w.slot);
    }
    frameScratch_.clear();

    // Conditions.
    std::swap(pollWaits_, pollScratch_);
    pollWaits_.clear();
    for (std::size_t i = 0; i < pollScratch_.size(); ++i) {
        const PollWait w = pollScratch_[i];
        if (runStale(w.slot, w.generation) || runs_[w.slot].wait != Wait::Poll) continue;
        bool done = false;
        // Assumed until the poll returns, because guarded() swallows the exception.
        bool threw = true;
        guarded("Routine condition", runs_[w.slot].name, runs_[w.slot].owner, [&] {
            done = w.poll(w.ctx);
            threw = false;
        });
        // The condition may have ended its own run, and the slot may already serve another; the
        // generation tells.
        if (runStale(w.slot, w.generation)) continue;
        if (threw)
            stopRun(w.slot);  // logged once; it would fail again every frame
        else if (done)
            resume(w.slot);
        else
            pollWaits_.push_back(w);
    }
    pollScratch_.clear();

    // Timers in game time (routine waits and delayed calls), then in real time.
    auto drain = [&](TimerHeap& heap, double t) {
        while (!heap.empty()) {
            const Timer top = heap.top();
            // A wait due at 0.5 runs when the summed time is 0.499998, as 0.5 is not above
            // 0.500008. The sequence test ends the pass at a timer added during this phase, so a
            // repeating call with an interval of 0.001 runs once per frame instead of looping
            // here.
            if (top.due > t + kDueEpsilon || top.seq >= passSeq) break;
            heap.pop();
            if (top.kind == Kind::Invoke) {
                runInvoke(top);
                continue;
            }
            if (runStale(top.slot, top.generation)) {
                if (staleTimers_) --staleTimers_;
                continue;
            }
            resume(top.slot);
        }
    };
    drain(game_, now());
    drain(real_, realNow());
    maybeCompact();
}

// ---- awaiter plumbing -----------------------------------------------------------------

namespace sched_detail {

// Records h, the innermost coroutine, as the handle to resume, so a waiting child continues
// directly and not through its parents.
void waitSeconds(const RunRef& ref, std::coroutine_handle<> h, float s, bool real) {
    Scheduler* sc = ref.scheduler;
    Scheduler::Run* r = sc ? sc->liveRun(ref) : nullptr;
    // Nothing is queued for a stopped run: the coroutine still suspends, control returns to
    // afterResume(), and the frame is destroyed there.
    if (!r || r->stopRequested) return;
    r->resume = h;
    if (s <= 0) {
        r->wait = Scheduler::Wait::Frame;
        sc->frameWaits_.push_back({ref.slot, ref.generation, sc->world_.time().frameCount});
        return;
    }
    r->wait = real ? Scheduler::Wait::Real : Scheduler::Wait::Game;
    if (real)
        sc->pushTimer(sc->real_, sc->realNow() + s, ref.slot, ref.generation,
                      Scheduler::Kind::Routine);
    else
        sc->pushTimer(sc->game_, sc->now() + s, ref.slot, ref.generation, Scheduler::Kind::Routine);
}

void waitFrame(const RunRef& ref, std::coroutine_handle<> h) {
    waitSeconds(ref, h, 0.0f, false);
}

// ctx points to the awaiter inside the coroutine frame. It stays valid as long as the run's
// generation matches, which routinesPhase() checks before it polls.
void waitUntil(const RunRef& ref, std::coroutine_handle<> h, bool (*poll)(void*), void* ctx) {
    Scheduler* sc = ref.scheduler;
    Scheduler::Run* r = sc ? sc->liveRun(ref) : nullptr;
    if (!r || r->stopRequested) return;
    r->resume = h;
    r->wait = Scheduler::Wait::Poll;
    sc->pollWaits_.push_back({ref.slot, ref.generation, poll, ctx});
}

// A run that no longer exists counts as stopped, so callers never continue into it.
bool stopRequested(const RunRef& ref) {
    Scheduler* sc = ref.scheduler;
    Scheduler::Run* r = sc ? sc->liveRun(ref) : nullptr;
    return !r || r->stopRequested;
}

void routineFailed(const RunRef& ref) {
    Scheduler* sc = ref.scheduler;
    Scheduler::Run* r = sc ? sc->liveRun(ref) : nullptr;
    std::string what = "unknown error";
    try {
        // Rethrows the exception being handled to read its message, so this may be called only
        // from within a handler, as unhandled_exception() is.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    logError("Routine \"{}\" of {} failed and was stopped: {}", r ? r->name : "?",
             ownerName(r ? r->owner : nullptr), what);
    if (!r) return;
    if (r->state) std::erase(r->state->runs, ref.slot);
    r->state = nullptr;
    // Only marked, since the coroutine is still on the call stack. The mark ends the whole run: a
    // parent awaiting the failed child is not resumed and cannot catch the exception.
    r->stopRequested = true;
}

}  // namespace sched_detail

// ---- Routine --------------------------------------------------------------------------

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation && p.parentWaiting && !sched_detail::stopRequested(p.run))
        return p.continuation;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    sched_detail::routineFailed(run);
}

// Runs the child up to its first wait inside the parent's run; returning false lets the parent
// continue at once. If the child waits one second, the run resumes the child's handle then, and
// the child's end continues the parent because parentWaiting is set. A stop during child.resume()
// only marks the run, so p is still valid afterwards.
bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    promise_type& p = child.promise();
    p.run = parent.promise().run;
    p.continuation = parent;
    child.resume();
    if (sched_detail::stopRequested(p.run)) return true;  // the run ends as a whole
    if (child.done()) return false;                       // finished without waiting
    p.parentWaiting = true;
    return true;
}

// ---- Component members ----------------------------------------------------------------

void Component::startRoutine(std::string_view name, Routine routine) {
    RoutineState& s = Scheduler::stateOf(this, routines_);
    s.scheduler->start(this, s, name, std::move(routine));
}

void Component::startRoutine(Routine routine) {
    startRoutine(std::string_view{}, std::move(routine));
}

void Component::stopRoutine(std::string_view name) {
    if (routines_ && routines_->scheduler) routines_->scheduler->stop(*routines_, name);
}

void Component::stopAllRoutines() {
    if (routines_ && routines_->scheduler) routines_->scheduler->stopAll(*routines_);
}

bool Component::isRoutineRunning(std::string_view name) const {
    return routines_ && routines_->scheduler && routines_->scheduler->running(*routines_, name);
}

namespace {
// The registered void() method of the component's type (or a base) called `name`, bound
// to the component; empty (and logged) when there is none.
std::function<void()> registeredMethod(Component* c, std::string_view name, const char* op) {
    const MethodInfo* m = c->type() ? findMethod(*c->type(), name) : nullptr;
    if (!m) {
        logError("{}(\"{}\"): {} has no registered method \"{}\"", op, name, ownerName(c), name);
        return {};
    }
    if (m->arg != MethodArg::None) {
        logError("{}(\"{}\"): method \"{}\" of {} takes an argument ({})", op, name, name,
                 ownerName(c), toString(m->arg));
        return {};
    }
    return [c, m] { m->call(*c, SceneArgument{}); };
}
}  // namespace

void Component::invoke(std::string_view name, float seconds) {
    if (auto fn = registeredMethod(this, name, "invoke")) invoke(name, seconds, std::move(fn));
}

void Component::invoke(std::string_view name, float seconds, std::function<void()> fn) {
    RoutineState& s = Scheduler::stateOf(this, routines_);
    s.scheduler->invoke(this, s, name, seconds, -1.0f, std::move(fn));
}

void Component::invokeRepeating(std::string_view name, float seconds, float interval) {
    // Written as a negation so that NaN is refused too. A negative interval must not get through,
    // as the scheduler would take it for a single call.
    if (!(interval > 0)) {
        logError("invokeRepeating(\"{}\") on {}: the interval must be above 0 (got {})", name,
                 ownerName(this), interval);
        return;
    }
    auto fn = registeredMethod(this, name, "invokeRepeating");
    if (!fn) return;
    RoutineState& s = Scheduler::stateOf(this, routines_);
    s.scheduler->invoke(this, s, name, seconds, interval, std::move(fn));
}

void Component::cancelInvoke(std::string_view name) {
    if (routines_ && routines_->scheduler) routines_->scheduler->cancelInvoke(*routines_, name);
}

void Component::cancelInvoke() {
    if (routines_ && routines_->scheduler) routines_->scheduler->cancelAllInvokes(*routines_);
}

bool Component::isInvoking(std::string_view name) const {
    return routines_ && routines_->scheduler && routines_->scheduler->invoking(*routines_, name);
}

bool Component::isInvoking() const {
    return routines_ && routines_->scheduler && routines_->scheduler->invokingAny(*routines_);
}

}  // namespace engine
