// The levels panel: a row of buttons that jump to chosen level numbers, and the active scene's
// name in a box. Only in a run that allows cheats.
#pragma once

#include "game/ui/other/DemoHelperBase.h"

#include <vector>

namespace Game::Integrations {

class LevelsCheatMenu : public Scripts::Runtime::UI::DemoHelperBase {
public:
    void Awake() override;
    // Loads the level at `index` (0 first) of the world graph's chain; nothing past its end.
    void GoToLevel(int index);

protected:
    void AddButtons(ButtonsMenu& buttons) override;
    void OnDraw() override;

private:
    QUORVEL_REFLECTED
    int _y = 10;
    std::vector<int> _levels{1, 5, 10, 15, 20, 25, 30, 35, 40};
    engine::Rect _levelLabelRect{20, 1800, 300, 100};
    int _lableFontSize = 36;
};

} // namespace Game::Integrations
