// One upgradable character stat (health, damage): its level, kept by the stats save, and the price
// of the next level as a curve over the level.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/math/AnimationCurve.h"
#include "foundation/identity/IGUID.h"
#include "foundation/identity/SaveID.h"

namespace Game::Scripts::Runtime::Characters::Stats {

class Stat : public engine::Asset, public quorvel::Runtime::IGUID {
public:
    // Raised with the new level whenever it changes (an upgrade, a loaded save).
    engine::Event<int> onLevelChanged;

    int Level() const { return _level; }
    void SetLevel(int level) {
        if (level == _level) return;
        _level = level;
        onLevelChanged.Invoke(level);
    }
    // The curve's value at the current level, truncated toward zero.
    int GetPrice() const { return static_cast<int>(_curvePrice.Evaluate(static_cast<float>(_level))); }
    const std::string& GetLabel() const { return Name(); }
    std::string GetGUID() const override { return _saveId.ToString(); }

    void SetSaveID(quorvel::Runtime::SaveID id) { _saveId = std::move(id); }

private:
    QUORVEL_REFLECTED
    quorvel::Runtime::SaveID _saveId;
    engine::AnimationCurve _curvePrice;
    int _level = 1;
};

} // namespace Game::Scripts::Runtime::Characters::Stats
