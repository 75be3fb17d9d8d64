// --level N: the run starts at level number N of the world graph (1 is the graph's entry, each
// next one the level its first connection leads to), as if that level were open when the game
// started and N - 1 levels were completed; coins, items and the rest of the saves are kept.
#pragma once

#include <string>

class LevelSelect {
public:
    // Call once the init scene has opened (its level manager is awake, no level loaded yet).
    // False, with the reason, when there is no level manager or no level N.
    static bool StartAt(int number, std::string& whyNot);
};
