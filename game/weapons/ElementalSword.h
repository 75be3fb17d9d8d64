// A sword whose element clings to what it cuts: each hit lights an effect on the cut-off part and
// on the victim's chest.
#pragma once

#include "engine/math/Vector2.h"
#include "foundation/particlepools/ParticlesPool.h"
#include "game/weapons/WeaponInstance.h"

namespace Game::Characters {

class ElementalSword : public WeaponInstance {
protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    QUORVEL_REFLECTED
    void OnDamage(const DamageResult& result);
    void SpawnEffect(engine::Transform* bone);

    engine::Ref<quorvel::Runtime::ParticlesPool> _bodypartParticles;
    engine::Vector2 _particlesScaleRange{1, 2};
    engine::Ref<DamageDealer> _dealer;
    uint64_t _token = 0;
};

} // namespace Game::Characters
