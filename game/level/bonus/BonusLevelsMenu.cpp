/*
 * Opening the menu either leaves the offer on screen and registers it, or closes at once and
 * invokes the next-level event. From a standing offer, the reward callback set in Awake leads to
 * the bonus level, and NextLevel declines it. Both ways out close the menu before they start
 * anything else.
 */
#include "game/level/bonus/BonusLevelsMenu.h"

#include "foundation/events/EventObject.h"
#include "game/integrations/RewardAdButton.h"
#include "game/level/BonusLevelManager.h"
#include "scenes/WorldGraphManager.h"

namespace Game::Scripts::Runtime::Level {

void BonusLevelsMenu::Awake() {
    Menu::Awake();
    engine::Ref<BonusLevelsMenu> self(this);
    if (auto* ad = _adButton.Get())
        ad->SetRewardAdCallback(AD_PLACEMENT, [self] {
            if (BonusLevelsMenu* menu = self.Get()) menu->LoadBonusLevel();
        });
}

void BonusLevelsMenu::OnOpen() {
    BonusLevelManager* bonus = _bonusLevelManager.Get();
    auto* current = bonus ? bonus->CurrentBonusLevel() : nullptr;
    // The level just finished may be the bonus level itself, which must not be offered again
    // straight away.
    const bool justPlayed =
        current && current == quorvel::Runtime::SceneManagement::WorldGraphManager::LoadedLevelHandle();
    // A null manager leaves current null, so the first test also guards the call on bonus. A true
    // result from that call skips the offer.
    if (!current || justPlayed || bonus->didntOfferedAtThisLevel()) {
        NextLevel();
        return;
    }
    bonus->RegisterOffer();
}

void BonusLevelsMenu::NextLevel() {
    Close();
    if (auto* next = _nextLevel.Get()) next->Invoke();
}

void BonusLevelsMenu::LoadBonusLevel() {
    Close();
    if (BonusLevelManager* bonus = _bonusLevelManager.Get()) bonus->LoadCurrentBonusLevel();
}

} // namespace Game::Scripts::Runtime::Level

namespace L = Game::Scripts::Runtime::Level;

QUORVEL_TYPE_NAMED(L::BonusLevelsMenu, "BonusLevelsMenu") {
    type.Base<quorvel::Runtime::UI::Menu>()
        .Field<&L::BonusLevelsMenu::_adButton>("_adButton")
        .Field<&L::BonusLevelsMenu::_bonusLevelManager>("_bonusLevelManager")
        .Field<&L::BonusLevelsMenu::_nextLevel>("_nextLevel")
        .Method<&L::BonusLevelsMenu::NextLevel>("NextLevel")
        .Method<&L::BonusLevelsMenu::LoadBonusLevel>("LoadBonusLevel");
}
