/*
 * Turns a stat's level into a multiplier and scales a character's health by one. StatMultiplier
 * writes its target in Awake and again on each level change, while MaxHealthFromStat reads its
 * multiplier once, in Start. When both use the same data object, the value must be written before
 * Start reads it. A later level change updates the data object but not the health already set.
 */
#include "game/economy/stateffects/StatEffects.h"

#include "engine/core/GameObject.h"
#include "game/characters/DamagableCharacter.h"
#include "game/economy/stats/Stat.h"

#include <algorithm>
#include <cmath>

namespace Game::Scripts::Runtime::Characters::Stats {

// Levels below 1 count as 1. With the default base 1 and step 0.1, level 4 gives 1 + 0.1 × 3 =
// 1.3.
float StatMultiplier::ValueAt(int level) const {
    return _base + _perLevel * static_cast<float>(std::max(level, 1) - 1);
}

void StatMultiplier::Apply() {
    const Stat* stat = _stat.Get();
    if (auto* target = _target.Get(); target && stat) target->SetValue(ValueAt(stat->Level()));
}

void StatMultiplier::Awake() {
    Apply();
    engine::Ref<StatMultiplier> self(this);
    if (Stat* stat = _stat.Get())
        _token = stat->onLevelChanged.Add([self](int) {
            if (StatMultiplier* m = self.Get()) m->Apply();
        });
}

void StatMultiplier::OnDestroy() {
    // The token from Awake identifies the listener to remove, so it must be kept for the
    // component's whole life.
    if (Stat* stat = _stat.Get()) stat->onLevelChanged.Remove(_token);
}

void MaxHealthFromStat::Start() {
    auto* character =
        _character.Get() ? _character.Get() : GetComponent<Game::Characters::DamagableCharacter>();
    const auto* multiplier = _multiplier.Get();
    if (!character || !multiplier) return;
    const float factor = multiplier->Value();
    // A factor that is NaN, infinite, zero or negative leaves the character's health unchanged.
    if (!std::isfinite(factor) || factor <= 0) return;
    // Scales the current maximum in place, so running it twice would compound: 100 at factor 1.2
    // becomes 120, then 144.
    character->maxHealth *= factor;
    character->health = character->maxHealth;
}

} // namespace Game::Scripts::Runtime::Characters::Stats

namespace S = Game::Scripts::Runtime::Characters::Stats;

QUORVEL_TYPE_NAMED(S::StatMultiplier, "StatMultiplier") {
    type.Base<engine::Behaviour>()
        .Field<&S::StatMultiplier::_stat>("_stat")
        .Field<&S::StatMultiplier::_target>("_target")
        .Field<&S::StatMultiplier::_base>("_base")
        .Field<&S::StatMultiplier::_perLevel>("_perLevel");
}
QUORVEL_TYPE_NAMED(S::MaxHealthFromStat, "MaxHealthFromStat") {
    type.Base<engine::Behaviour>()
        .Field<&S::MaxHealthFromStat::_character>("_character")
        .Field<&S::MaxHealthFromStat::_multiplier>("_multiplier");
}
