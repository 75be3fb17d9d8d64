/*
 * Runs the game's frames and moves behaviours and destroyed objects through its queues. A
 * behaviour that goes live first waits in the start queue; once its Start has run it joins the
 * per-phase lists that Frame walks. Leaving a list only blanks the slot, and the gaps are closed
 * when that phase is not being walked. Destroy requests collect in a timed queue that is drained
 * as the last step of a frame. Callbacks may enable, disable or destroy things at nearly any
 * point, so the loops here either index into lists that can grow or work on a snapshot.
 */
#include "engine/core/Engine.h"

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneData.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {
Engine* g_current = nullptr;
// Negative, to stay apart from ordinary scene handles, whose counter starts at 1.
constexpr int PERSISTENT_HANDLE = -1;
constexpr int TEMPLATE_HANDLE = -2;
// Deadlines in scaled seconds are met within a microsecond, so sums of float frame times that
// round just short of them do not cost a whole extra frame.
constexpr double TIME_EPSILON = 1e-6;
} // namespace

Engine::Engine() {
    if (g_current) throw std::logic_error("only one Engine may exist at a time");
    // Counts from 1, which leaves 0 free for EngineLocal to mean that no engine exists.
    static uint64_t nextId = 0;
    _id = ++nextId;
    g_current = this;
    _persistent = std::make_unique<SceneData>();
    _persistent->handle = PERSISTENT_HANDLE;
    _persistent->name = "DontDestroyOnLoad";
    _persistent->loaded = true;
    _templates = std::make_unique<SceneData>();
    _templates->handle = TEMPLATE_HANDLE;
    _templates->name = "Templates";
}

// g_current is cleared last, so teardown hooks and onDestroyed subscribers can still reach this
// engine through Current(). After an explicit Shutdown() the second call finds the quit flag set
// and the scenes empty.
Engine::~Engine() {
    Shutdown();
    onDestroyed.Invoke();
    g_current = nullptr;
}

// The quit notification goes first because it looks for live behaviours in scenes that are still
// loaded. Routines stop next, so none resumes on an object being torn down.
void Engine::Shutdown() {
    NotifyQuit();
    _routines.StopEverything();
    // Tear down: every scene's objects get their disable and destroy notifications.
    auto teardown = [](SceneData& scene) {
        scene.loaded = false;
        while (!scene.roots.empty()) {
            GameObject* root = scene.roots.back().get();
            root->DestroyNow();
            // Pops the root if DestroyNow left it in the list; without this the loop would not
            // end. The old pointer is only compared, never dereferenced, as the object may be
            // gone.
            if (!scene.roots.empty() && scene.roots.back().get() == root) scene.roots.pop_back();
        }
    };
    for (size_t i = _scenes.size(); i-- > 0;)
        teardown(*_scenes[i]);
    teardown(*_persistent);
    // Teardown marked it unloaded; the persistent scene counts as loaded for as long as the engine
    // exists.
    _persistent->loaded = true;
    teardown(*_templates);
    _scenes.clear();
    _activeScene = 0;
}

void Engine::ShutdownWithoutQuit() {
    // Setting the flag beforehand makes NotifyQuit return at once.
    _quitNotified = true;
    Shutdown();
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no Engine exists");
    return *g_current;
}

bool Engine::Exists() {
    return g_current != nullptr;
}

// Gives null for an unknown handle, which DestroyBatch relies on when it looks for an object's
// root list.
SceneData* Engine::FindScene(int handle) {
    if (handle == PERSISTENT_HANDLE) return _persistent.get();
    if (handle == TEMPLATE_HANDLE) return _templates.get();
    for (auto& s : _scenes)
        if (s->handle == handle) return s.get();
    return nullptr;
}

SceneData& Engine::PersistentScene() {
    return *_persistent;
}

SceneData& Engine::TemplateScene() {
    return *_templates;
}

void Engine::LogException(const Component& c, const char* hook, const char* what) {
    Log::Error("Exception in " + c.TypeName() + "." + hook + " on '" + c.gameObject().Name() + "': " + what,
               &c);
}

// --- Behaviour bookkeeping -------------------------------------------------------------------

void Engine::BehaviourLive(Behaviour& b) {
    // Not started yet: RunStarts calls back here after Start, and only then does the behaviour
    // enter the phase lists. The queued flag keeps it to one entry however often it is switched on
    // and off.
    if (!b._started) {
        if (!b._startQueued) {
            b._startQueued = true;
            _startQueue.emplace_back(&b);
        }
        return;
    }
    for (int phase = 0; phase < 3; ++phase) {
        // An index of 0 or more means it is already listed, so a repeated call adds no second
        // slot.
        if ((b._skipPhases & (1 << phase)) || b._phaseIndex[phase] >= 0) continue;
        b._phaseIndex[phase] = static_cast<int32_t>(_phases[phase].size());
        _phases[phase].push_back(&b);
    }
}

void Engine::BehaviourDead(Behaviour& b) {
    for (int phase = 0; phase < 3; ++phase) {
        int32_t& index = b._phaseIndex[phase];
        if (index < 0) continue;
        // Blanked, not erased: erasing would shift the slots after it, breaking their stored
        // indices and any walk in progress.
        _phases[phase][index] = nullptr;
        _phaseHoles[phase] = true;
        index = -1;
    }
    // Its entry in the start queue stays (so switching it on again adds none); the start pass
    // skips behaviours that are not live.
}

void Engine::SkipPhase(Behaviour& b, int phase) {
    // One bit per phase, so LATE_PHASE (2) sets 4. BehaviourLive reads the bit and leaves the
    // behaviour out of that list from then on.
    b._skipPhases |= static_cast<uint8_t>(1 << phase);
    int32_t& index = b._phaseIndex[phase];
    if (index < 0) return;
    _phases[phase][index] = nullptr;
    _phaseHoles[phase] = true;
    index = -1;
}

void Engine::Compact(int phase) {
    // A phase being walked must keep its slots in place; Dispatch compacts it again afterwards.
    if (!_phaseHoles[phase] || _dispatching == phase) return;
    auto& list = _phases[phase];
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        // Keeps the index in step with the move, and the order unchanged: [A, null, B] becomes [A,
        // B] and B's index goes from 2 to 1.
        list[i]->_phaseIndex[phase] = static_cast<int32_t>(out);
        list[out++] = list[i];
    }
    list.resize(out);
    _phaseHoles[phase] = false;
}

void Engine::RunStarts() {
    // Behaviours enabled by a Start run their own Start in this same pass.
    for (size_t i = 0; i < _startQueue.size(); ++i) {
        Behaviour* b = _startQueue[i].Get();
        if (!b || !b->_startQueued) continue;
        // Cleared even when the behaviour is then skipped as not live, so that going live later
        // queues it again.
        b->_startQueued = false;
        if (!b->_live || b->_started) continue;
        // Set before the call, so a behaviour that turns itself off and on inside Start goes to
        // the phase lists and not back into the queue. A Start that throws still counts as done.
        b->_started = true;
        // Start may destroy its own behaviour; the Ref then reads as empty and the pointer is not
        // used.
        Ref<Behaviour> alive(b);
        Call(*b, "Start", [&] { b->Start(); });
        if (alive && b->_live) BehaviourLive(*b);
    }
    _startQueue.clear();
}

template <void (Behaviour::*Hook)()> void Engine::Walk(int phase, const char* hookName) {
    auto& list = _phases[phase];
    // Behaviours that go live during the walk join at the next one.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        // Switched off since the last compaction, perhaps by a behaviour earlier in this same
        // walk.
        if (!b) continue;
        try {
            (b->*Hook)();
        } catch (const std::exception& e) {
            LogException(*b, hookName, e.what());
        } catch (...) {
            LogException(*b, hookName, "unknown exception");
        }
    }
}

void Engine::Dispatch(int phase) {
    // Closes gaps left since the last pass. The second call needs _dispatching reset first, or it
    // would return without doing anything.
    Compact(phase);
    _dispatching = phase;
    switch (phase) {
    case FIXED_PHASE:
        Walk<&Behaviour::FixedUpdate>(phase, "FixedUpdate");
        break;
    case UPDATE_PHASE:
        Walk<&Behaviour::Update>(phase, "Update");
        break;
    default:
        Walk<&Behaviour::LateUpdate>(phase, "LateUpdate");
        break;
    }
    _dispatching = -1;
    Compact(phase);
}

void Engine::ForEachLiveBehaviour(const std::function<void(Behaviour&)>& fn) {
    // Collected before any call, because a callback may change the object tree. Each entry is
    // checked again before its turn, since an earlier callback may have destroyed or disabled it.
    std::vector<Ref<Behaviour>> all;
    GameObject::ForEachLoadedRoot([&](GameObject& root) {
        root.VisitTree(false, [&](const GameObject& go) {
            for (auto& c : go.Components())
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->IsActiveAndEnabled())
                    all.emplace_back(b);
            return true;
        });
    });
    for (auto& b : all)
        if (b && b->IsActiveAndEnabled()) fn(*b);
}

// --- Application notifications -----------------------------------------------------------------

void Engine::NotifyQuit() {
    if (_quitNotified) return;
    // Set before the callbacks, so a quit raised from inside one returns at once.
    _quitNotified = true;
    ForEachLiveBehaviour([&](Behaviour& b) { Call(b, "OnApplicationQuit", [&] { b.OnApplicationQuit(); }); });
    try {
        Application::quitting().Invoke();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in Application.quitting: ") + e.what());
    }
}

void Engine::NotifyPause(bool isPaused) {
    if (_paused == isPaused) return;
    _paused = isPaused;
    ForEachLiveBehaviour(
        [&](Behaviour& b) { Call(b, "OnApplicationPause", [&] { b.OnApplicationPause(isPaused); }); });
    Application::pauseChanged().Invoke(isPaused);
}

void Engine::NotifyFocus(bool isFocused) {
    // Only changes are reported. An engine starts out focused and not paused, so a first
    // NotifyFocus(true) does nothing.
    if (_focused == isFocused) return;
    _focused = isFocused;
    ForEachLiveBehaviour(
        [&](Behaviour& b) { Call(b, "OnApplicationFocus", [&] { b.OnApplicationFocus(isFocused); }); });
    Application::focusChanged().Invoke(isFocused);
}

// --- Destruction -------------------------------------------------------------------------------

void Engine::QueueDestroy(Object& object, float delay) {
    // A delayed object is left unmarked until DestroyBatch reaches it. The deadline is in scaled
    // time: a delay of 2 at time 10 falls due at 12, and not while timeScale is 0.
    if (delay <= 0) object.MarkDestroying();
    _destroyQueue.push_back({object.Slot(), object.Generation(), _clock.time + std::max(0.0f, delay)});
}

void Engine::ProcessDestroyQueue(bool all) {
    // Destroy callbacks may queue more; those due now go in this same pass, in a later batch.
    std::vector<PendingDestroy> batch;
    batch.swap(_destroyBatch); // reused between frames; a nested pass would get its own
    size_t kept = 0;
    for (;;) {
        batch.clear();
        // Entries not yet due slide to the front. At time 2, deadlines 1, 9, 2 leave [9] queued
        // and put 1 and 2 in the batch. Later rounds begin at `kept`, so they look only at what
        // the callbacks added.
        for (size_t i = kept; i < _destroyQueue.size(); ++i) {
            const PendingDestroy& pending = _destroyQueue[i];
            if (!all && pending.at > _clock.time + TIME_EPSILON)
                _destroyQueue[kept++] = pending;
            else
                batch.push_back(pending);
        }
        _destroyQueue.resize(kept);
        if (batch.empty()) break;
        DestroyBatch(batch);
    }
    batch.swap(_destroyBatch);
}

void Engine::DestroyBatch(std::vector<PendingDestroy>& batch) {
    std::vector<GameObject*> ended;
    ended.swap(_ended);
    ended.clear();
    // Saved and restored at the end, so a batch run from inside a callback keeps its own list and
    // ForgetEnded writes to the innermost one.
    std::vector<GameObject*>* outer = _endedList;
    _endedList = &ended;
    for (const PendingDestroy& pending : batch) {
        Object* object = ObjectTable::Find(pending.slot, pending.generation);
        if (!object) continue;
        auto* go = dynamic_cast<GameObject*>(object);
        if (!go) {
            Object::DestroyImmediate(object);
            continue;
        }
        if (go->_destroyed) continue;
        go->MarkDestroying();
        Ref<GameObject> self(go);
        go->EndLifecycle();
        if (!self) continue; // a callback destroyed it already
        // Doubles as the mark that the owner pass looks for and as the deletion order.
        go->_endedIndex = static_cast<int32_t>(ended.size());
        ended.push_back(go);
        // Refs to the object and everything under it read as empty, as if deleted now.
        _retiring.push_back(go);
        // An explicit stack walks components and children, so a deep hierarchy does not deepen the
        // call stack.
        while (!_retiring.empty()) {
            Object* o = _retiring.back();
            _retiring.pop_back();
            o->Retire();
            if (auto* g = dynamic_cast<GameObject*>(o)) {
                for (auto& c : g->_components)
                    _retiring.push_back(c.get());
                for (auto& child : g->transform()._children)
                    _retiring.push_back(child.get());
            }
        }
    }
    // Each owner list (a parent's children, a scene's roots) drops its dead in one pass.
    std::vector<std::vector<std::unique_ptr<GameObject>>*> lists;
    for (GameObject* go : ended) {
        // Blanked by ForgetEnded.
        if (!go) continue;
        if (Transform* parent = go->transform().Parent())
            lists.push_back(&parent->_children);
        else if (SceneData* scene = FindScene(go->_sceneHandle))
            lists.push_back(&scene->roots);
    }
    // Siblings name the same list; sorting and removing duplicates leaves one pass per list. The
    // pointers stay valid because no parent in the batch is deleted until every list is done.
    std::sort(lists.begin(), lists.end());
    lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
    for (auto* list : lists) {
        size_t out = 0;
        for (size_t i = 0; i < list->size(); ++i) {
            if ((*list)[i]->_endedIndex >= 0) {
                (*list)[i]->transform()._parent = nullptr;
                _grave.push_back(std::move((*list)[i]));
            } else if (out != i) {
                (*list)[out++] = std::move((*list)[i]);
            } else {
                ++out;
            }
        }
        list->resize(out);
    }
    // Objects arrived grouped by owner list, and those lists were sorted by address, so queue
    // order has to be restored.
    std::sort(_grave.begin(), _grave.end(),
              [](const auto& a, const auto& b) { return a->_endedIndex < b->_endedIndex; });
    // All marks are cleared before the first deletion, so no destructor sees an object that still
    // looks pending.
    for (auto& go : _grave)
        go->_endedIndex = -1;
    for (auto& go : _grave)
        go.reset();
    _grave.clear();
    _endedList = outer;
    ended.swap(_ended);
}

// Takes an object out of the running batch so that the later steps skip it. Only the upper bound
// is checked, so the object must have been given an index of 0 or more.
void Engine::ForgetEnded(GameObject& go) {
    if (_endedList && go._endedIndex < static_cast<int32_t>(_endedList->size()))
        (*_endedList)[static_cast<size_t>(go._endedIndex)] = nullptr;
    go._endedIndex = -1;
}

// --- The frame ---------------------------------------------------------------------------------

void Engine::Frame(float unscaledDelta) {
    Clock& c = _clock;
    c.unscaledDelta = std::max(0.0f, unscaledDelta);
    // The cap comes before the scale: a 0.5 s frame with maxDelta 1/3 gives a delta of 1/3, or 2/3
    // at timeScale 2, while unscaledTime still gains the full 0.5. At the default 0.01 step, 1/3
    // means about 33 fixed steps.
    c.delta = std::min(c.unscaledDelta, c.maxDelta) * c.timeScale;
    c.time += c.delta;
    c.unscaledTime += c.unscaledDelta;
    c.realtime += c.unscaledDelta;
    ++c.frameCount;
    _routines.frameStamp = c.frameCount;

    onInputRefresh.Invoke();
    onInputEvents.Invoke();
    ProcessSceneOps();

    // Fixed steps catch the fixed clock up with scaled time; maxDelta bounds their number.
    while (c.fixedTime + c.fixedDelta <= c.time + 1e-9) {
        c.inFixedStep = true;
        c.fixedTime += c.fixedDelta;
        // Runs before each step as well, so a behaviour enabled in one step gets its Start before
        // its first FixedUpdate.
        RunStarts();
        Dispatch(FIXED_PHASE);
        onPhysicsStep.Invoke(c.fixedDelta);
        ++_routines.fixedStamp;
        _routines.ResumeFixedPass();
        c.inFixedStep = false;
    }

    RunStarts();
    Dispatch(UPDATE_PHASE);
    _routines.ResumeFramePass();
    onSystemsUpdate.Invoke();
    Dispatch(LATE_PHASE);
    onCameraUpdate.Invoke();
    onRender.Invoke();
    _routines.ResumeEndOfFramePass();
    ++_routines.endOfFrameStamp;
    onFrameEnd.Invoke();
    // Last, so an object destroyed during the frame exists until its rendering and end-of-frame
    // work are over.
    ProcessDestroyQueue(false);
}

uint64_t Engine::RunHeadless(uint64_t frames, float frameTime) {
    uint64_t ran = 0;
    // Quit is tested between frames, so the frame that asks for it still finishes: asked for in
    // the second of 5 frames, the result is 2.
    while ((frames == 0 || ran < frames) && !Application::IsQuitRequested()) {
        Frame(frameTime);
        ++ran;
    }
    NotifyQuit();
    return ran;
}

} // namespace engine
