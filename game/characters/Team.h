// A side in a fight, as an asset: the teams it will not hurt and the teams whose hits give no
// slow motion. A team is its own ally only if it lists itself.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Reflection.h"

#include <vector>

namespace Game::Characters {

class Team : public engine::Asset {
public:
    bool IsAlly(const Team* other) const;
    bool IsSlowMoAlly(const Team* other) const;

private:
    QUORVEL_REFLECTED
    std::vector<engine::Ref<Team>> _damageAllies;
    std::vector<engine::Ref<Team>> _slowmoAllies;
};

} // namespace Game::Characters
