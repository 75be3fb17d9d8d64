/*
 * Answers both ally questions by pointer lookup in a separate list for each. The relation runs one
 * way: A listing B does not make A an ally of B.
 */
#include "game/characters/Team.h"

namespace Game::Characters {

namespace {
bool Lists(const std::vector<engine::Ref<Team>>& teams, const Team* other) {
    // Checked first, so a null team cannot match an empty reference in the list.
    if (!other) return false;
    for (const auto& t : teams)
        if (t.Get() == other) return true;
    return false;
}
} // namespace

bool Team::IsAlly(const Team* other) const {
    return Lists(_damageAllies, other);
}

bool Team::IsSlowMoAlly(const Team* other) const {
    return Lists(_slowmoAllies, other);
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::Team, "Team") {
    using Game::Characters::Team;
    type.Base<engine::Asset>()
        .Field<&Team::_damageAllies>("_damageAllies")
        .Field<&Team::_slowmoAllies>("_slowmoAllies");
}
