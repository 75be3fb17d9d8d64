/*
 * Runs coroutines on behalf of Behaviours. Starting one runs it at once up to its first wait; each
 * awaiter records in the RoutineState what it waits for, and the frame, fixed and end-of-frame
 * passes resume the states that Ready accepts. A routine may await a child, and the end of the
 * child, by Finish or Kill, resumes the parent. Ended states stay in the list until Sweep destroys
 * their frames, which happens only when no routine is being resumed and no pass is under way.
 */
#include "engine/core/Routine.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {

RoutineState& StateOf(Routine::Handle h) {
    return *h.promise().state;
}
RoutineScheduler& Scheduler() {
    return Engine::Current().Routines();
}

// The stamp is the counter's value when the wait began; Ready compares it with the current one so
// that a frame or fixed-step wait cannot end before that counter moves on.
void SetWait(Routine::Handle h, RoutineWait wait, uint64_t stamp, double until = 0) {
    RoutineState& s = StateOf(h);
    s.wait = wait;
    s.waitStamp = stamp;
    s.until = until;
}

} // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        // Ownership moves with the handle. Clearing the other side keeps two Routines from
        // destroying one frame.
        _handle = other._handle;
        other._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

// Returning false resumes the parent immediately, true leaves it suspended.
bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    return Scheduler().StartChild(StateOf(parent), child);
}

bool RoutineHandle::IsRunning() const {
    // Engine::Exists must be tested first, since Scheduler() goes through the current engine.
    return _id != 0 && Engine::Exists() && Scheduler().IsRunning(_id);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    SetWait(h, RoutineWait::NextFrame, Scheduler().frameStamp);
}
void WaitForSeconds::await_suspend(Routine::Handle h) const {
    // The deadline is fixed when the wait begins: at time 2.0 a wait of 0.5 ends at 2.5. Zero or
    // negative seconds still wait for a later frame.
    SetWait(h, RoutineWait::Seconds, Scheduler().frameStamp, Time::TimeSinceStart() + seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    SetWait(h, RoutineWait::Realtime, Scheduler().frameStamp, Time::RealtimeSinceStartup() + seconds);
}
void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
    SetWait(h, RoutineWait::FixedStep, Scheduler().fixedStamp);
}
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    SetWait(h, RoutineWait::EndOfFrame, Scheduler().endOfFrameStamp);
}
void WaitUntil::await_suspend(Routine::Handle h) {
    SetWait(h, RoutineWait::Condition, Scheduler().frameStamp);
    StateOf(h).condition = std::move(predicate);
    StateOf(h).conditionMeansWait = false;
}
void WaitWhile::await_suspend(Routine::Handle h) {
    SetWait(h, RoutineWait::Condition, Scheduler().frameStamp);
    StateOf(h).condition = std::move(predicate);
    StateOf(h).conditionMeansWait = true;
}
void WaitForOperation::await_suspend(Routine::Handle h) const {
    SetWait(h, RoutineWait::Operation, Scheduler().frameStamp);
    StateOf(h).operation = operation;
}

// --- Scheduler ---------------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

// States are held by unique_ptr, so references to them survive growth of _states when a resumed
// routine starts others.
RoutineState& RoutineScheduler::Create(Behaviour& host, Routine::Handle handle) {
    auto state = std::make_unique<RoutineState>();
    state->handle = handle;
    state->host = &host;
    state->id = ++_nextId;
    handle.promise().state = state.get();
    _states.push_back(std::move(state));
    return *_states.back();
}

RoutineHandle RoutineScheduler::Start(Behaviour& host, Routine routine) {
    // Release hands the frame to the scheduler, which destroys it from now on. An empty Routine
    // yields a default handle.
    Routine::Handle handle = routine.Release();
    if (!handle) return RoutineHandle();
    RoutineState& state = Create(host, handle);
    uint64_t id = state.id;
    Resume(state);
    return RoutineHandle(id);
}

bool RoutineScheduler::StartChild(RoutineState& parent, Routine::Handle child) {
    RoutineState& state = Create(*parent.host, child);
    state.parent = &parent;
    parent.child = &state;
    parent.wait = RoutineWait::Child;
    // The parent is still marked running here, so a child that ends at once does not resume it
    // from inside Finish; the return value tells it to go on instead.
    Resume(state);
    if (state.finished) {
        parent.child = nullptr;
        parent.wait = RoutineWait::None;
        return false; // the child ended without waiting: the parent goes straight on
    }
    return true;
}

void RoutineScheduler::Resume(RoutineState& state) {
    // The old wait is cleared before resuming, because the routine sets its next one while it
    // runs.
    state.wait = RoutineWait::None;
    state.condition = nullptr;
    state.operation.reset();
    state.running = true;
    // Raising the depth keeps a Stop called from inside the routine from sweeping away a frame
    // that is still executing.
    ++_passDepth;
    state.handle.resume();
    --_passDepth;
    state.running = false;
    // An exception ends only this routine. It is logged against the host, and a waiting parent
    // then carries on through Finish.
    if (auto error = state.handle.promise().error) {
        state.handle.promise().error = nullptr;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Engine::Current().LogException(*state.host, "routine", e.what());
        } catch (...) {
            Engine::Current().LogException(*state.host, "routine", "unknown exception");
        }
        Finish(state);
        return;
    }
    // A stop asked for while the routine ran takes effect now that it has suspended or ended.
    if (state.stopRequested) {
        Kill(state);
        return;
    }
    if (state.handle.done()) Finish(state);
}

// Marks a routine ended and hands control back to a parent that waits for it.
void RoutineScheduler::Finish(RoutineState& state) {
    if (state.finished) return;
    // Set before the child is killed, so that Kill does not resume this routine through its parent
    // link.
    state.finished = true;
    if (state.child) Kill(*state.child);
    RoutineState* parent = state.parent;
    state.parent = nullptr;
    if (parent && parent->child == &state) {
        parent->child = nullptr;
        if (!parent->running && !parent->finished && parent->wait == RoutineWait::Child) Resume(*parent);
    }
}

void RoutineScheduler::Kill(RoutineState& state) {
    if (state.finished) return;
    // A running coroutine cannot be destroyed from within, so it is only flagged and goes on to
    // its next suspension, where Resume kills it.
    if (state.running) {
        state.stopRequested = true;
        if (state.child) Kill(*state.child);
        return;
    }
    state.finished = true;
    if (state.child) {
        RoutineState* child = state.child;
        state.child = nullptr;
        // The link is cut first so that the child's end does not try to resume this routine.
        child->parent = nullptr;
        Kill(*child);
    }
    if (RoutineState* parent = state.parent) {
        state.parent = nullptr;
        if (parent->child == &state) {
            parent->child = nullptr;
            // Stopping a child on its own counts as its end: the parent waiting for it continues
            // at once.
            if (!parent->running && !parent->finished && parent->wait == RoutineWait::Child) Resume(*parent);
        }
    }
    state.condition = nullptr;
    state.operation.reset();
}

void RoutineScheduler::Stop(uint64_t id) {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i]->id == id && !_states[i]->finished) {
            Kill(*_states[i]);
            break;
        }
    Sweep();
}

void RoutineScheduler::StopAll(const Behaviour& host) {
    // Indexed, with the size read again each time, because Kill may resume a parent that starts
    // more routines and reallocates _states.
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i]->host == &host && !_states[i]->finished) Kill(*_states[i]);
    Sweep();
}

void RoutineScheduler::StopEverything() {
    // Nothing is resumed here. Every state is marked ended and unlinked before the first frame is
    // destroyed, as destroying a frame runs the destructors of its locals.
    for (size_t i = 0; i < _states.size(); ++i) {
        _states[i]->running = false;
        _states[i]->parent = nullptr;
        _states[i]->child = nullptr;
        _states[i]->finished = true;
    }
    for (auto& s : _states)
        if (s->handle) s->handle.destroy();
    _states.clear();
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    for (auto& s : _states)
        if (s->id == id) return !s->finished && !s->stopRequested;
    return false;
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(_states.begin(), _states.end(), [](auto& s) { return !s->finished; }));
}

// Frees the frames of ended routines; never during a pass, where a frame may still be on the stack.
void RoutineScheduler::Sweep() {
    if (_passDepth > 0) return;
    // Compacts in place and keeps the order. With A, ended B and C, A stays at 0, C moves to 1 and
    // the resize to 2 drops the rest.
    size_t out = 0;
    for (size_t i = 0; i < _states.size(); ++i) {
        if (_states[i]->finished && !_states[i]->running) {
            _states[i]->handle.destroy();
            continue;
        }
        _states[out++] = std::move(_states[i]);
    }
    _states.resize(out);
}

bool RoutineScheduler::Ready(const RoutineState& s) const {
    switch (s.wait) {
    case RoutineWait::NextFrame:
        return frameStamp > s.waitStamp;
    // Deadlines are met within a microsecond: float frame times sum to just short of them.
    case RoutineWait::Seconds:
        return frameStamp > s.waitStamp && Time::TimeSinceStart() + 1e-6 >= s.until;
    case RoutineWait::Realtime:
        return frameStamp > s.waitStamp && Time::RealtimeSinceStartup() + 1e-6 >= s.until;
    case RoutineWait::Condition:
        // WaitUntil stores false and is ready once the predicate gives true; WaitWhile stores true
        // and is ready once it gives false. The stamp test comes first, so the predicate is not
        // called in the frame where the wait began.
        return frameStamp > s.waitStamp && s.condition() != s.conditionMeansWait;
    case RoutineWait::Operation:
        // Has no stamp test: a missing or already completed operation is ready at the next frame
        // pass.
        return !s.operation || s.operation->IsDone();
    case RoutineWait::FixedStep:
        return fixedStamp > s.waitStamp;
    case RoutineWait::EndOfFrame:
        return endOfFrameStamp >= s.waitStamp;
    // A Child wait is never ready here; it ends through Finish or Kill.
    default:
        return false;
    }
}

template <typename Pred> void RoutineScheduler::ResumeWhere(Pred pred) {
    // Held for the whole loop so that no Sweep shifts or shrinks _states while it is indexed.
    ++_passDepth;
    // Routines started during the pass wait for the next one.
    const size_t count = _states.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& s = *_states[i];
        if (s.finished || s.running || !pred(s.wait)) continue;
        bool ready = false;
        try {
            ready = Ready(s);
        } catch (const std::exception& e) {
            Engine::Current().LogException(*s.host, "routine condition", e.what());
            // A predicate that throws ends its routine, and a parent waiting for it continues.
            Kill(s);
            continue;
        }
        if (ready) Resume(s);
    }
    --_passDepth;
    Sweep();
}

void RoutineScheduler::ResumeFramePass() {
    ResumeWhere([](RoutineWait w) {
        return w == RoutineWait::NextFrame || w == RoutineWait::Seconds || w == RoutineWait::Realtime ||
               w == RoutineWait::Condition || w == RoutineWait::Operation;
    });
}

void RoutineScheduler::ResumeFixedPass() {
    ResumeWhere([](RoutineWait w) { return w == RoutineWait::FixedStep; });
}

void RoutineScheduler::ResumeEndOfFramePass() {
    ResumeWhere([](RoutineWait w) { return w == RoutineWait::EndOfFrame; });
}

} // namespace engine
