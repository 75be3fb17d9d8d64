// Routines: C++20 coroutines that a behaviour starts and the engine resumes between frames.
//
//     engine::Routine Blink() {
//         co_await engine::WaitForSeconds(0.5f);   // scaled game time
//         co_await engine::NextFrame();
//         co_await OtherRoutine();                 // runs it and waits until it ends
//         co_await engine::SceneManager::LoadSceneAsync("Level");
//     }
//     StartRoutine(Blink());
//
// A routine runs at once up to its first wait. Frame waits (next frame, seconds, conditions,
// operations) resume after Update; fixed-step waits after the physics step; end-of-frame waits
// after rendering. A routine ends when its body returns, when it is stopped, or when its host's
// game object is deactivated or destroyed; an exception that leaves it is logged and ends it.
#pragma once

#include "engine/core/AsyncOperation.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Behaviour;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Inside a routine: run this one as a child and wait until it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

// Names a started routine; reads as not running once it has ended or been stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : _id(id) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    uint64_t Id() const { return _id; }

private:
    uint64_t _id = 0;
};

enum class RoutineWait : uint8_t {
    None,
    NextFrame,
    Seconds,
    Realtime,
    FixedStep,
    EndOfFrame,
    Condition,
    Operation,
    Child
};

// Base of the wait objects below: each sets how its routine waits.
struct RoutineAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

struct NextFrame : RoutineAwaiter {
    void await_suspend(Routine::Handle h) const;
};
struct WaitForSeconds : RoutineAwaiter {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const;
};
struct WaitForSecondsRealtime : RoutineAwaiter {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const;
};
struct WaitForFixedUpdate : RoutineAwaiter {
    void await_suspend(Routine::Handle h) const;
};
struct WaitForEndOfFrame : RoutineAwaiter {
    void await_suspend(Routine::Handle h) const;
};
// Checked after every Update; does not wait at all when already true.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct WaitForOperation {
    AsyncOperationPtr operation;
    bool await_ready() const noexcept { return !operation || operation->IsDone(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
inline WaitForOperation operator co_await(const AsyncOperationPtr& op) {
    return WaitForOperation{op};
}

struct RoutineState {
    Routine::Handle handle;
    Behaviour* host = nullptr; // the scheduler stops a host's routines before the host dies
    uint64_t id = 0;
    RoutineWait wait = RoutineWait::None;
    double until = 0;
    uint64_t waitStamp = 0;
    std::function<bool()> condition;
    bool conditionMeansWait = false;
    AsyncOperationPtr operation;
    RoutineState* child = nullptr;
    RoutineState* parent = nullptr;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

// Owned by the Engine: every running routine, resumed in the frame's routine passes.
class RoutineScheduler {
public:
    ~RoutineScheduler();

    RoutineHandle Start(Behaviour& host, Routine routine);
    bool StartChild(RoutineState& parent, Routine::Handle child);
    void Stop(uint64_t id);
    void StopAll(const Behaviour& host);
    void StopEverything();
    bool IsRunning(uint64_t id) const;
    size_t Count() const;

    // The passes of the frame loop.
    void ResumeFramePass();
    void ResumeFixedPass();
    void ResumeEndOfFramePass();

    // Stamps the waits compare against; advanced by the engine.
    uint64_t frameStamp = 0;
    uint64_t fixedStamp = 0;
    uint64_t endOfFrameStamp = 0;

private:
    RoutineState& Create(Behaviour& host, Routine::Handle handle);
    void Resume(RoutineState& state);
    void Kill(RoutineState& state);
    void Finish(RoutineState& state);
    void Sweep();
    bool Ready(const RoutineState& state) const;
    template <typename Pred> void ResumeWhere(Pred pred);

    std::vector<std::unique_ptr<RoutineState>> _states;
    uint64_t _nextId = 0;
    int _passDepth = 0;
};

} // namespace engine
