// A press whose plate rides up and down for the whole level, hurting whoever is under it through
// the dealer on its own object; it cannot be hurt.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/math/AnimationCurve.h"
#include "game/characters/IDamagable.h"
#include "game/characters/Team.h"

namespace Game::Scripts::Runtime::Level {

class Press : public engine::Behaviour, public Characters::IDamagable {
public:
    Characters::Team* GetTeam() const override { return _team.Get(); }
    float Velocity() const override { return 0; }
    bool TakeDamage(const Characters::Damage& damage, Characters::DamageResult& result) override;
    bool Dead() const override { return false; }
    bool TriggerSplashParticle() const override { return false; }

    // Plate at `progress` of its travel (0 up, 1 down).
    void Move(float progress);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<Characters::Team> _team;
    engine::Ref<engine::Transform> _movingModel;
    float _movementHeight = -1;
    float _moveTime = 1;
    engine::AnimationCurve _moveCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float _debugProgress = 0;
    int _tween = 0;
};

} // namespace Game::Scripts::Runtime::Level
