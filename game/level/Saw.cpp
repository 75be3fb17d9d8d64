/*
 * Spins the model about its own forward axis, scaled by frame time: at 360, a frame of 0.02
 * seconds turns it by 7.2 degrees.
 */
#include "game/level/Saw.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Game::Scripts::Runtime::Level {

void Saw::Update() {
    if (engine::Transform* model = _model.Get())
        model->SetLocalRotation(model->LocalRotation() *
                                engine::Quaternion::AngleAxis(_rotationSpeed * engine::Time::DeltaTime(),
                                                              engine::Vector3::Forward()));
}

} // namespace Game::Scripts::Runtime::Level
