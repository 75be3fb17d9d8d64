// Raises content-wired events when a scene context comes on or goes off (shows the level's
// interface while the level is in front, hides it behind the rooms screen).
#pragma once

#include "engine/assets/PersistentEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "scenes/SceneContext.h"

namespace quorvel::Runtime::SceneManagement {

class SceneContextObserver : public engine::Behaviour {
public:
    struct Events {
        engine::PersistentEvent<> onContextActivation;
        engine::PersistentEvent<> onContextDeactiavtion;
    };

    SceneContext* TargetContext() const { return _targetContext.Get(); }

protected:
    virtual void OnContextActivation() {}
    virtual void OnContextDeactiavtion() {}

    void Awake() override;
    void OnDestroy() override;

private:
    QUORVEL_REFLECTED
    void OnContextChange(bool isContextActive);
    void RunActivation();
    void RunDeactivation();

    engine::Ref<SceneContext> _targetContext;
    Events _events;
    // The context subscribed to, so a context swapped after creation is still left cleanly.
    engine::Ref<SceneContext> _subscribed;
};

} // namespace quorvel::Runtime::SceneManagement
