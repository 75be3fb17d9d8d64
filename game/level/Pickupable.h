// A key or other pickup lying in a level: it bobs and spins until a character that collects
// things touches it, then adds its amount to its counter, flashes, sounds and goes.
#pragma once

#include "audio/AudioEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/render/MeshFilter.h"
#include "engine/tween/Ease.h"
#include "foundation/data/IntObject.h"
#include "foundation/extensions/Optional.h"
#include "foundation/particlepools/ParticlesPool.h"
#include "game/characters/IPickupable.h"

namespace Game::Scripts::Runtime::Level {

class Pickupable : public engine::Behaviour, public Characters::IPickupable {
public:
    void Pickup() override;
    engine::MeshFilter* MeshFilter() const { return _mesh.Get(); }
    const engine::Vector3& SpawnPosition() const { return _spawnPos; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    QUORVEL_REFLECTED
    quorvel::Extensions::Optional<engine::Ref<quorvel::Runtime::IntObject>> _currency;
    int _amount = 1;
    quorvel::Extensions::Optional<engine::Ref<quorvel::Runtime::ParticlesPool>> _pickupParticles;
    quorvel::Extensions::Optional<engine::Ref<quorvel::Runtime::Audio::AudioEvent>> _pickupAudio;
    engine::Ref<engine::Transform> _particleEmitSpot;
    engine::Ref<engine::MeshFilter> _mesh;
    float _upTweenDur = 1;
    engine::Ease _upTweenType = engine::Ease::InOutSine;
    float _upTweenHeight = 0.25f;
    float _rotationTweenDur = 2;
    engine::Vector3 _spawnPos;
};

} // namespace Game::Scripts::Runtime::Level
