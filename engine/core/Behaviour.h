// A component with an enabled switch, per-frame hooks, contacts, application notifications and
// routines. The engine calls Update, FixedUpdate and LateUpdate only on behaviours that override
// them: the base versions unregister themselves the first time they run, so never call them
// from an override.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <cstdint>

namespace engine {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);

    // Runs the routine at once up to its first wait; it then resumes between frames until it ends,
    // is stopped, or this object is deactivated or destroyed. An inactive object cannot start one.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Application notifications reach every live behaviour.
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}

    // Contacts from the physics world.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }

protected:
    Behaviour() = default;

    virtual void Start() {}
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();

    bool EnabledSelf() const override { return _enabled; }

private:
    friend class Engine;
    friend class GameObject;
    bool _enabled = true;
    bool _started = false;
    bool _startQueued = false;
    // Phases whose base (empty) hook ran: this behaviour does not take part in them.
    uint8_t _skipPhases = 0;
    // Position in each phase list, or -1.
    int32_t _phaseIndex[3] = {-1, -1, -1};
};

} // namespace engine
