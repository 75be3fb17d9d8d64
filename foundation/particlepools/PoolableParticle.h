// A pooled effect that goes back to its pool by itself: it asks its particle system to report
// the end of the effect, and returns when the system has stopped and its last particle is gone.
#pragma once

#include "engine/core/Reflection.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/pools/PoolItem.h"

namespace quorvel::Runtime {

class PoolableParticle : public PoolItem<PoolableParticle> {
public:
    // The system on this object (taken from it when the field is left empty).
    engine::ParticleSystem* ParticleSystem() const { return _particleSystem.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    QUORVEL_REFLECTED
    void OnSystemStopped() { ReturnToPool(); }

    engine::Ref<engine::ParticleSystem> _particleSystem;
};

} // namespace quorvel::Runtime
