// The bonus level offer after a level: play the bonus level for a rewarded video, or go straight
// on to the next level when there is no bonus here or it was already offered.
#pragma once

#include "ui/menus/Menu.h"

namespace quorvel::Runtime {
template <typename... T> class EventObject;
}
namespace Game::Integrations {
class RewardAdButton;
}

namespace Game::Scripts::Runtime::Level {

class BonusLevelManager;

class BonusLevelsMenu : public quorvel::Runtime::UI::Menu {
public:
    static constexpr const char* AD_PLACEMENT = "bonus_level";

    void Awake() override;
    // The video was watched.
    void LoadBonusLevel();
    // Declined: play goes on.
    void NextLevel();

protected:
    void OnOpen() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<Game::Integrations::RewardAdButton> _adButton;
    engine::Ref<BonusLevelManager> _bonusLevelManager;
    engine::Ref<quorvel::Runtime::EventObject<>> _nextLevel;
};

} // namespace Game::Scripts::Runtime::Level
