// The cheat panel: currencies, saves, rooms, ads, characters and the current level, for
// testing the game by hand. Only in a run that allows cheats.
#pragma once

#include "game/ui/other/DemoHelperBase.h"

#include <string>

namespace quorvel::Runtime {
class IntObject;
template <typename... T> class EventObject;
} // namespace quorvel::Runtime

namespace quorvel::Runtime::Saving {
class SaveSystem;
}

namespace Game::Scripts::Runtime::Saving {
class ItemsSave;
}

namespace Game::Integrations {

class CheatMenu : public Scripts::Runtime::UI::DemoHelperBase {
public:
    void Awake() override;

    // The button actions, one each.
    void Reload();
    void ClearSaves();
    void ResetRooms();
    void ToggleUI();
    void ToggleAds();
    void AddCoins();
    void AddKeys();
    void AddHammers();
    void OpenItems();
    void OpenRooms();
    void KillEnemies();
    void PickupAll();
    void KillPlayer();
    void Revive();
    void NextLevel();
    void PreviousLevel();

protected:
    void AddButtons(ButtonsMenu& buttons) override;

private:
    QUORVEL_REFLECTED
    quorvel::Runtime::Saving::SaveSystem* Saves() const;

    engine::Ref<quorvel::Runtime::IntObject> _money;
    engine::Ref<quorvel::Runtime::IntObject> _hammers;
    engine::Ref<quorvel::Runtime::EventObject<>> _nextLevel;
    engine::Ref<quorvel::Runtime::IntObject> _keys;
    engine::Ref<quorvel::Runtime::Saving::SaveSystem> _saveSystem;
    engine::Ref<Scripts::Runtime::Saving::ItemsSave> _save;
    std::string _gameMenuTag;
};

} // namespace Game::Integrations
