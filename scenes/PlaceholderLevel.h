// Stands in for a level's play in placeholder level scenes: once the level has run for a set
// time it raises a content-wired event (the level-cleared event object), so scripted runs go
// through the same completion wiring as real levels.
#pragma once

#include "engine/assets/PersistentEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace quorvel::Runtime::SceneManagement {

class PlaceholderLevel : public engine::Behaviour {
public:
    float FinishAfterSeconds() const { return _finishAfterSeconds; }

protected:
    void Start() override;

private:
    QUORVEL_REFLECTED
    engine::Routine Play();

    float _finishAfterSeconds = 1.0f; // scaled game time
    engine::PersistentEvent<> _onFinished;
};

} // namespace quorvel::Runtime::SceneManagement
