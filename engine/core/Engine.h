// The engine instance: owns the scenes, the frame loop, time, routines and deferred destruction.
// One exists at a time (the program's, or a test's); the static APIs (Time, SceneManager,
// Object::Destroy, Application) talk to it.
//
// One frame, in order: time advances; onInputRefresh; onInputEvents; pending scene operations; as many fixed
// steps as scaled time needs (starts, FixedUpdate, onPhysicsStep, fixed-step routines); starts;
// Update; frame routines; onSystemsUpdate; LateUpdate; onRender; end-of-frame routines; deferred destruction.
#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Object;
struct SceneData;

class Engine {
public:
    Engine();
    ~Engine(); // Shutdown()
    // Raises the quit notification if the run has not, then tears every scene down (every object
    // gets its disable and destroy calls). Programs call it before the services the scenes use go.
    void Shutdown();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();
    // Unique per engine made in this process: module state made for one engine is not reused by the next.
    uint64_t Id() const { return _id; }

    // One frame of `unscaledDelta` real seconds.
    void Frame(float unscaledDelta);
    // Runs frames of a fixed length until `frames` have run (0: until Quit), or quit is asked.
    // Returns the number of frames run. Raises the quit notification at the end.
    uint64_t RunHeadless(uint64_t frames, float frameTime);
    // Raises OnApplicationQuit and Application::quitting once.
    void NotifyQuit();
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);

    RoutineScheduler& Routines() { return _routines; }

    // Hooks for the engine's other modules.
    Event<> onInputRefresh;
    Event<> onInputEvents;      // right after onInputRefresh, once input is latched: UI event delivery
    Event<float> onPhysicsStep; // after FixedUpdate, with the fixed delta
    Event<> onSystemsUpdate;    // after Update and the frame routines, before LateUpdate (tweens)
    Event<> onCameraUpdate;     // after LateUpdate, before onRender: cameras settle on what moved
    Event<> onRender;
    Event<> onFrameEnd;
    // Once, as the engine goes, after its scenes were torn down: per-run state lets go here.
    Event<> onDestroyed;

    // Time state, read through Time.
    struct Clock {
        float unscaledDelta = 0, delta = 0, fixedDelta = 0.01f, timeScale = 1, maxDelta = 1.0f / 3.0f;
        double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0;
        uint64_t frameCount = 0;
        bool inFixedStep = false;
    };
    Clock& clock() { return _clock; }

    // While suspended (building a scene or a copy) new objects get no lifecycle calls.
    bool LifecycleSuspended() const { return _suspended > 0; }
    void SuspendLifecycle() { ++_suspended; }
    void ResumeLifecycle() { --_suspended; }
    // Runs a component entry point; an exception is logged with the hook's name and swallowed.
    template <typename F> void Call(Component& c, const char* hook, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            LogException(c, hook, e.what());
        } catch (...) {
            LogException(c, hook, "unknown exception");
        }
    }

    // Holds prefab templates: never loaded, so its objects get no lifecycle calls, are not found
    // by lookups and survive every scene change; torn down with the engine.
    SceneData& TemplateScene();

    // Shutdown for a run that is not a play session (a content check): the scenes go without the
    // quit notification, so nothing autosaves.
    void ShutdownWithoutQuit();

private:
    // The scene storage and lifecycle plumbing are engine/core's own: its classes reach them as friends.
    friend class Application;
    friend class Behaviour;
    friend class GameObject;
    friend class Object;
    friend class RoutineScheduler;
    friend class Scene;
    friend class SceneManager;
    friend class Transform;

    void QueueDestroy(Object& object, float delay);
    void BehaviourLive(Behaviour& b);
    void BehaviourDead(Behaviour& b);
    void SkipPhase(Behaviour& b, int phase);
    void LogException(const Component& c, const char* hook, const char* what);

    // Scene records (SceneManager's storage).
    std::vector<std::unique_ptr<SceneData>>& Scenes() { return _scenes; }
    SceneData* FindScene(int handle);
    SceneData& PersistentScene();
    int _activeScene = 0;
    int _nextSceneHandle = 1;
    std::vector<std::string> _buildList;
    std::function<void(Scene, const std::string&)> _sceneBuilder;
    struct PendingSceneOp {
        bool load;
        std::string path;
        LoadSceneMode mode;
        int sceneHandle;
        AsyncOperationPtr op;
    };
    std::vector<PendingSceneOp> _pendingSceneOps;
    Event<Scene, LoadSceneMode> _sceneLoaded;
    Event<Scene> _sceneUnloaded;
    Event<Scene, Scene> _activeSceneChanged;

    bool _quitRequested = false;
    bool _quitNotified = false;
    bool _focused = true;
    bool _paused = false;

    // The update passes, as indices of _phases and of a behaviour's phase slots.
    static constexpr int FIXED_PHASE = 0, UPDATE_PHASE = 1, LATE_PHASE = 2;
    void RunStarts();
    void Dispatch(int phase);
    template <void (Behaviour::*Hook)()> void Walk(int phase, const char* hookName);
    void ProcessSceneOps();
    void ProcessDestroyQueue(bool all);
    void ForEachLiveBehaviour(const std::function<void(Behaviour&)>& fn);
    void Compact(int phase);

    uint64_t _id;
    Clock _clock;
    RoutineScheduler _routines;
    std::vector<std::unique_ptr<SceneData>> _scenes;
    std::unique_ptr<SceneData> _persistent;
    std::unique_ptr<SceneData> _templates;
    std::vector<Behaviour*> _phases[3];
    bool _phaseHoles[3] = {false, false, false};
    int _dispatching = -1;
    std::vector<Ref<Behaviour>> _startQueue;
    struct PendingDestroy {
        uint32_t slot, generation;
        double at;
    };
    std::vector<PendingDestroy> _destroyQueue;
    // End-of-frame destruction works in batches so that its cost is linear: every due object's
    // lifecycle ends first (in queue order, each retired so Refs to it read as empty), then each
    // owner list loses its dead in one pass, then they are deleted (in queue order).
    void DestroyBatch(std::vector<PendingDestroy>& batch);
    void ForgetEnded(GameObject& go);
    std::vector<PendingDestroy> _destroyBatch; // reused: the entries due this frame
    std::vector<GameObject*> _ended;           // game objects of the batch whose lifecycle ended
    std::vector<GameObject*>* _endedList = nullptr;
    std::vector<std::unique_ptr<GameObject>> _grave;
    std::vector<Object*> _retiring;
    int _suspended = 0;
};

} // namespace engine
