// The level's loop on screen: every level that loads waits behind the tap-to-start screen; a
// cleared level shows the win screen (report, reward, gift, then the multiplier or continue); the
// hero's first death opens the revive countdown and a final one the lose screen. Continuing
// goes through the after-level screens (rate us, chests, the bonus offer) that decide, one after
// another, when the next level loads. While a flow is enabled the level pacers leave the level to it.
#pragma once

#include "audio/AudioEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "foundation/data/IntObject.h"
#include "foundation/events/EventObject.h"
#include "ui/menus/Menu.h"

#include <vector>

namespace Game::Scripts::Runtime::UI {

class LevelFlow : public engine::Behaviour {
public:
    enum class Stage { Idle, Waiting, Playing, Dying, Won, AfterWin, Lost, Rooms };

    // The start screen's tap: the level begins.
    void StartLevel();
    // The win screen's continue: the after-level screens, then the next level.
    void Continue();
    // The lose screen's retry.
    void Retry();
    // The start screen's rooms button: the rooms scene over the waiting level, until its back button.
    void OpenRooms();
    Stage CurrentStage() const { return _stage; }

    void OnEnable() override { Listen(true); }
    void OnDisable() override { Listen(false); }

private:
    QUORVEL_REFLECTED
    void Listen(bool on);
    void OnLevelLoaded();
    void OnCleared();
    void OnHeroDied();
    void OnRevived();
    void OnFailed();
    void OnLeaving();
    void BeforeLevelLoad();
    void OnRoomsClosed();
    engine::Routine VisitRooms();
    void CloseScreens();
    void ShowStartOnly(bool shown);
    void OpenWin();
    engine::Routine After(float seconds, Stage stage, void (LevelFlow::*then)());
    engine::Routine AfterLevel();
    engine::Routine HoldHero();
    engine::Routine PutGiftAway();
    engine::Routine ReleaseHero();
    engine::Routine RunMenu(quorvel::Runtime::UI::Menu* menu);
    void OpenRevive();
    void OpenLose();

    engine::Ref<quorvel::Runtime::EventObject<>> _levelLoaded;
    engine::Ref<quorvel::Runtime::EventObject<>> _levelStarted;
    engine::Ref<quorvel::Runtime::EventObject<>> _levelCleared;
    engine::Ref<quorvel::Runtime::EventObject<>> _heroDied;
    engine::Ref<quorvel::Runtime::EventObject<>> _revived;
    engine::Ref<quorvel::Runtime::EventObject<>> _levelFailed;
    engine::Ref<quorvel::Runtime::EventObject<>> _restart;
    engine::Ref<quorvel::Runtime::EventObject<>> _nextLevel;

    engine::Ref<quorvel::Runtime::UI::Menu> _startMenu;
    engine::Ref<quorvel::Runtime::UI::Menu> _winMenu;
    engine::Ref<quorvel::Runtime::UI::Menu> _reviveMenu;
    engine::Ref<quorvel::Runtime::UI::Menu> _loseMenu;
    // Over the start screen until accepted (it closes itself once it was).
    engine::Ref<quorvel::Runtime::UI::Menu> _privacyMenu;
    // Shown only on the start screen (the store and rooms buttons).
    std::vector<engine::Ref<engine::GameObject>> _startOnly;
    // The win screen's gift (decides itself what it shows) and the button choice after it.
    engine::Ref<engine::GameObject> _gift;
    engine::Ref<engine::GameObject> _giftOpen;
    engine::Ref<engine::GameObject> _winChoice;
    // After continue, in order; each closes itself when it has nothing to show. The last one
    // (the bonus offer) raises the next level itself; without it the flow does.
    std::vector<engine::Ref<quorvel::Runtime::UI::Menu>> _afterWin;

    // The rooms: a scene of its own with its camera, screen and event system; while it is up the
    // others' cameras, screens and event systems rest.
    std::string _roomsScene;
    engine::Ref<quorvel::Runtime::EventObject<>> _roomsClosed;
    std::vector<engine::Ref<engine::Behaviour>> _resting;
    bool _roomsOpen = false;

    // The level number shown (and used by the offers) follows the completed levels: set as each
    // level begins to load, before the observer's modules look at it.
    engine::Ref<quorvel::Runtime::IntObject> _completedLevels;
    engine::Ref<quorvel::Runtime::IntObject> _levelNumber;

    // Rings as the win screen shows the coins the level paid (none when it paid nothing).
    engine::Ref<quorvel::Runtime::Audio::AudioEvent> _coinSound;
    engine::Ref<quorvel::Runtime::IntObject> _levelReward;

    float _winDelay = 1.5f;    // the hero's win pose before the screen covers it
    float _reviveDelay = 1.0f; // the fall before the offer
    float _loseDelay = 1.0f;

    Stage _stage = Stage::Idle;
    bool _leaving = false;
    engine::RoutineHandle _pending;
};

} // namespace Game::Scripts::Runtime::UI
