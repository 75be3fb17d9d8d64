#include "game/level/Saw.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/characters/Damage.h"
#include "game/characters/DamageDealer.h"

namespace Game::Scripts::Runtime::Level {

void Saw::Start() {
    if (auto* dealer = gameObject().GetComponent<Characters::DamageDealer>()) dealer->owner = this;
}

void Saw::Update() {
    if (engine::Transform* model = _model.Get())
        model->SetLocalRotation(model->LocalRotation() *
                                engine::Quaternion::AngleAxis(_rotationSpeed * engine::Time::DeltaTime(),
                                                              engine::Vector3::Forward()));
}

bool Saw::TakeDamage(const Characters::Damage&, Characters::DamageResult& result) {
    result = Characters::DamageResult();
    return false;
}

} // namespace Game::Scripts::Runtime::Level
