/*
 * Ties the end of a particle effect to its return to the pool.
 */
#include "foundation/particlepools/PoolableParticle.h"

#include "engine/core/GameObject.h"
#include "foundation/extensions/ComponentExt.h"

namespace quorvel::Runtime {

void PoolableParticle::Awake() {
    engine::ParticleSystem* system = Extensions::ComponentExt::Cache(_particleSystem, gameObject()).Get();
    if (!system) return;
    // The system must be told to report its stop, since onStopped is what leads to ReturnToPool.
    system->SetStopAction(engine::StopAction::Callback);
    system->onStopped.Add(this, &PoolableParticle::OnSystemStopped);
}

void PoolableParticle::OnDestroy() {
    if (engine::ParticleSystem* system = _particleSystem.Get())
        system->onStopped.Remove(this, &PoolableParticle::OnSystemStopped);
    // The base call takes this copy out of its pool's lists.
    PoolItem::OnDestroy();
}

} // namespace quorvel::Runtime

QUORVEL_TYPE_NAMED(quorvel::Runtime::PoolableParticle, "PoolableParticle") {
    type.Base<engine::Behaviour>().Field<&quorvel::Runtime::PoolableParticle::_particleSystem>(
        "_particleSystem");
}
