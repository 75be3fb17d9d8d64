/*
 * Registers what a stat loads from content; the onLevelChanged event is left out.
 */
#include "game/economy/stats/Stat.h"

namespace S = Game::Scripts::Runtime::Characters::Stats;

QUORVEL_TYPE_NAMED(S::Stat, "Stat") {
    type.Base<engine::Asset>()
        .Field<&S::Stat::_saveId>("_saveId")
        .Field<&S::Stat::_curvePrice>("_curvePrice")
        .Field<&S::Stat::_level>("_level");
}
