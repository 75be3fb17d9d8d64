// What upgraded stats do in play: a value that grows with a stat's level, written into a float data
// object that the game reads (the weapons' damage multiplier), and the hero's health scaled by it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "foundation/data/FloatObject.h"

namespace Game::Characters {
class DamagableCharacter;
}

namespace Game::Scripts::Runtime::Characters::Stats {

class Stat;

class StatMultiplier : public engine::Behaviour {
public:
    // base + perLevel × (level − 1): level 1 gives the base.
    float ValueAt(int level) const;
    void Apply();
    void Awake() override;
    void OnDestroy() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<Stat> _stat;
    engine::Ref<quorvel::Runtime::FloatObject> _target;
    float _base = 1;
    float _perLevel = 0.1f;
    uint64_t _token = 0;
};

// Gives the character it sits on the maximum health of its base × a multiplier data object.
class MaxHealthFromStat : public engine::Behaviour {
public:
    void Start() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<Game::Characters::DamagableCharacter> _character;
    engine::Ref<quorvel::Runtime::FloatObject> _multiplier;
};

} // namespace Game::Scripts::Runtime::Characters::Stats
