/*
 * Implements the enabled switch, routine control and default frame hooks of a behaviour, passing
 * the work on to its game object or the current Engine. Stopping routines is harmless once the
 * engine is gone, while starting one needs a running engine.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // Stored before the refresh, so RefreshComponent finds the new state. Without a game object
    // only the flag changes.
    _enabled = enabled;
    if (_gameObject) _gameObject->RefreshComponent(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    // The enabled flag is not tested: a disabled behaviour on an active object can still start
    // routines.
    if (!_gameObject || !_gameObject->ActiveInHierarchy() || _destroyed) {
        Log::Error("Routine couldn't be started because the game object '" +
                       (_gameObject ? _gameObject->Name() : Name()) + "' is inactive.",
                   this);
        return RoutineHandle();
    }
    return Engine::Current().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
    if (Engine::Exists()) Engine::Current().Routines().Stop(handle.Id());
    // Reset even without an engine, so the caller's handle never keeps a stale id.
    handle = RoutineHandle();
}

void Behaviour::StopAllRoutines() {
    if (Engine::Exists()) Engine::Current().Routines().StopAll(*this);
}

// The base hooks run only for behaviours that do not override them; they take themselves out.
void Behaviour::Update() {
    Engine::Current().SkipPhase(*this, Engine::UPDATE_PHASE);
}
void Behaviour::FixedUpdate() {
    Engine::Current().SkipPhase(*this, Engine::FIXED_PHASE);
}
void Behaviour::LateUpdate() {
    Engine::Current().SkipPhase(*this, Engine::LATE_PHASE);
}

} // namespace engine

QUORVEL_TYPE_NAMED(engine::Behaviour, "Behaviour") {
    // Both names lead to the same setter, so either one also refreshes the component.
    type.Base<engine::Component>()
        .Method<&engine::Behaviour::SetEnabled>("SetEnabled")
        .Method<&engine::Behaviour::SetEnabled>("enabled");
}
