/*
 * Runs a level's screens as a small state machine: Listen binds the level's events to handlers,
 * and these use _stage to decide whether an event still matters. Win, revive and lose screens go
 * through After, which takes the new stage first, waits, and opens the screen only if that stage
 * still holds. _pending keeps the latest such wait, or the after-level sequence, so that a newer
 * event can stop it. _leaving records that a load or restart is already under way, which holds
 * back the lose screen, a retry and the next-level event. A visit to the rooms loads their scene
 * over the waiting level and puts the cameras, canvases and event systems found beforehand to rest
 * until it closes.
 */
#include "game/ui/levelend/LevelFlow.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/level/LevelPacer.h"
#include "game/rooms/HammerButton.h"
#include "game/weapons/RagdollLauncher.h"
#include "scenes/WorldGraphManager.h"

namespace Game::Scripts::Runtime::UI {

using quorvel::Runtime::SceneManagement::WorldGraphManager;
using Pacer = Game::Scripts::Runtime::Level::LevelPacer;

namespace {
// An event reference that is not set is skipped, so a flow can leave out events it has no use for.
template <typename E, typename C> void Bind(engine::Ref<E>& e, C* target, void (C::*method)(), bool on) {
    if (E* event = e.Get()) {
        if (on)
            event->BindEvent(target, method);
        else
            event->UnbindEvent(target, method);
    }
}
} // namespace

// Every binding made with true is undone by the same call with false, and the pacers' +1 is
// matched by a -1. A new event belongs here, so that both directions stay paired.
void LevelFlow::Listen(bool on) {
    Pacer::ScreensTakeOver(on ? +1 : -1);
    Bind(_levelLoaded, this, &LevelFlow::OnLevelLoaded, on);
    Bind(_levelCleared, this, &LevelFlow::OnCleared, on);
    Bind(_heroDied, this, &LevelFlow::OnHeroDied, on);
    Bind(_revived, this, &LevelFlow::OnRevived, on);
    Bind(_levelFailed, this, &LevelFlow::OnFailed, on);
    // Retry raises this same event, so its own restart also sets _leaving, and a second retry is
    // refused until a level has loaded.
    Bind(_restart, this, &LevelFlow::OnLeaving, on);
    Bind(_roomsClosed, this, &LevelFlow::OnRoomsClosed, on);
    if (on)
        WorldGraphManager::beforeLevelLoad.Add(this, &LevelFlow::BeforeLevelLoad);
    else
        WorldGraphManager::beforeLevelLoad.Remove(this, &LevelFlow::BeforeLevelLoad);
}

// Stops a screen still waiting for its delay as well as closing those already open. The start menu
// is not touched; callers close it themselves.
void LevelFlow::CloseScreens() {
    if (_pending) StopRoutine(_pending);
    for (auto* menu : {_winMenu.Get(), _reviveMenu.Get(), _loseMenu.Get()})
        if (menu && menu->opened()) menu->Close();
}

void LevelFlow::ShowStartOnly(bool shown) {
    for (auto& go : _startOnly)
        if (engine::GameObject* o = go.Get()) o->SetActive(shown);
}

void LevelFlow::OnLevelLoaded() {
    CloseScreens();
    _leaving = false;
    // Must come before both branches: HoldHero loops only while Waiting, and StartLevel returns at
    // once in any other stage.
    _stage = Stage::Waiting;
    if (quorvel::Runtime::UI::Menu* start = _startMenu.Get()) {
        StartRoutine(HoldHero());
        start->Open();
        ShowStartOnly(true);
        if (quorvel::Runtime::UI::Menu* privacy = _privacyMenu.Get()) privacy->Open();
    } else {
        StartLevel();
    }
}

void LevelFlow::StartLevel() {
    // A second tap, or one arriving after the rooms were chosen, finds another stage and does
    // nothing.
    if (_stage != Stage::Waiting) return;
    _stage = Stage::Playing;
    if (quorvel::Runtime::UI::Menu* start = _startMenu.Get(); start && start->opened()) start->Close();
    ShowStartOnly(false);
    StartRoutine(ReleaseHero());
    quorvel::Runtime::EventObject<>::TryInvoke(_levelStarted);
}

// The start screen's taps are not swipes: the hero's launcher waits until the level has begun,
// and wakes only after the frame of the tap that began it.
engine::Routine LevelFlow::HoldHero() {
    // The characters switch their launchers on as they start: hold them until two frames find none
    // to switch off (then nothing wakes them before the tap, and the wait costs nothing per frame).
    for (int frame = 0, quiet = 0; _stage == Stage::Waiting && quiet < 2 && frame < 600; ++frame) {
        // Counts this frame as quiet until an enabled launcher is found, which sets it back to 0.
        // With a launcher found only in frame 0, the count runs 0, 1, 2 and the loop ends after
        // frame 2. The limit of 600 frames ends the search even if launchers keep waking.
        ++quiet;
        for (auto* launcher : engine::GameObject::FindObjectsOfType<Game::Characters::RagdollLauncher>())
            if (launcher->Enabled()) {
                launcher->SetActive(false);
                quiet = 0;
            }
        co_await engine::NextFrame();
    }
}

engine::Routine LevelFlow::ReleaseHero() {
    co_await engine::NextFrame();
    // The level may have been cleared or the hero may have died during that frame; the launchers
    // then stay off.
    if (_stage != Stage::Playing) co_return;
    for (auto* launcher : engine::GameObject::FindObjectsOfType<Game::Characters::RagdollLauncher>())
        launcher->SetActive(true);
}

// A level can end before its start tap (cleared as it loads): the screens follow all the same.
void LevelFlow::OnCleared() {
    // Only a repeated clear is ignored. One that comes while Dying or Lost still wins, and
    // CloseScreens takes down the revive or lose screen.
    if (_stage == Stage::Won || _stage == Stage::AfterWin) return;
    if (quorvel::Runtime::UI::Menu* start = _startMenu.Get(); start && start->opened()) start->Close();
    ShowStartOnly(false);
    // Has to run before _pending is assigned below, or it would stop the win screen's own delay.
    CloseScreens();
    _pending = StartRoutine(After(_winDelay, Stage::Won, &LevelFlow::OpenWin));
}

void LevelFlow::OnHeroDied() {
    if (_stage != Stage::Playing) return;
    _pending = StartRoutine(After(_reviveDelay, Stage::Dying, &LevelFlow::OpenRevive));
}

void LevelFlow::OnRevived() {
    // Going back to Playing also cancels a revive screen still in its delay, because After finds
    // that the stage has changed.
    if (_stage == Stage::Dying) _stage = Stage::Playing;
}

void LevelFlow::OnFailed() {
    // Dying is let through: a refused revive ends here, and the revive screen's delay is stopped
    // if it is still running.
    if (_stage == Stage::Won || _stage == Stage::AfterWin || _stage == Stage::Lost) return;
    if (_pending) StopRoutine(_pending);
    _pending = StartRoutine(After(_loseDelay, Stage::Lost, &LevelFlow::OpenLose));
}

// A restart or a load asked for elsewhere (the revive's "no thanks", the bot, a cheat) makes the
// lose screen pointless.
void LevelFlow::OnLeaving() {
    _leaving = true;
}

void LevelFlow::BeforeLevelLoad() {
    OnLeaving();
    // Completed levels plus one: with 4 completed, the number becomes 5. It is left alone if
    // either value is not set.
    if (auto* number = _levelNumber.Get())
        if (auto* completed = _completedLevels.Get()) number->SetValue(completed->Value() + 1);
}

engine::Routine LevelFlow::After(float seconds, Stage stage, void (LevelFlow::*then)()) {
    // Taken before the wait, so events during the delay are judged by the new stage. If a death
    // sets Dying and a clear sets Won within the revive delay, the check after the wait keeps the
    // revive screen shut.
    _stage = stage;
    co_await engine::WaitForSeconds(seconds);
    if (_stage != stage) co_return;
    (this->*then)();
}

void LevelFlow::OpenWin() {
    // Both go off before the menu opens, so a choice left on from an earlier win cannot show ahead
    // of the gift. PutGiftAway also relies on the choice starting inactive, since it waits for it
    // to become active.
    if (engine::GameObject* choice = _winChoice.Get()) choice->SetActive(false);
    if (engine::GameObject* gift = _gift.Get()) gift->SetActive(false);
    quorvel::Runtime::UI::Menu* win = _winMenu.Get();
    if (!win) return Continue();
    win->Open();
    if (auto* sound = _coinSound.Get())
        if (auto* reward = _levelReward.Get(); reward && reward->Value() > 0) sound->Invoke();
    // The gift chooses first; an unwrapping gift hands on to the choice itself when it is done.
    if (engine::GameObject* gift = _gift.Get()) gift->SetActive(true);
    // Read only after the gift is switched on, since the gift decides then what it shows.
    const bool unwrapping = _giftOpen && _giftOpen->ActiveInHierarchy();
    if (engine::GameObject* choice = _winChoice.Get(); choice && !unwrapping) choice->SetActive(true);
    if (unwrapping) StartRoutine(PutGiftAway());
}

// The unwrapped (or declined) gift's buttons make room for the choice that follows it.
engine::Routine LevelFlow::PutGiftAway() {
    // Also ends when the stage leaves Won or the choice is gone, so the routine cannot outlast the
    // win screen.
    while (_stage == Stage::Won && _winChoice && !_winChoice->ActiveSelf())
        co_await engine::NextFrame();
    if (engine::GameObject* open = _giftOpen.Get()) open->SetActive(false);
}

void LevelFlow::OpenRevive() {
    if (quorvel::Runtime::UI::Menu* revive = _reviveMenu.Get()) revive->Open();
}

void LevelFlow::OpenLose() {
    // The load already asked for will replace the level, so neither the lose screen nor an
    // automatic retry is wanted.
    if (_leaving) return;
    if (quorvel::Runtime::UI::Menu* revive = _reviveMenu.Get(); revive && revive->opened()) revive->Close();
    if (quorvel::Runtime::UI::Menu* lose = _loseMenu.Get())
        lose->Open();
    else
        Retry();
}

void LevelFlow::Retry() {
    if (_stage != Stage::Lost || _leaving) return;
    if (quorvel::Runtime::UI::Menu* lose = _loseMenu.Get(); lose && lose->opened()) lose->Close();
    quorvel::Runtime::EventObject<>::TryInvoke(_restart);
}

void LevelFlow::Continue() {
    if (_stage != Stage::Won) return;
    // Changed before anything else, so a second press of continue cannot start the after-level
    // screens twice.
    _stage = Stage::AfterWin;
    // A mark left from before the win would make AfterLevel skip its menus and never raise the
    // next level.
    _leaving = false;
    if (quorvel::Runtime::UI::Menu* win = _winMenu.Get(); win && win->opened()) win->Close();
    _pending = StartRoutine(AfterLevel());
}

void LevelFlow::OpenRooms() {
    if (_stage != Stage::Waiting || _roomsScene.empty()) return;
    _stage = Stage::Rooms;
    if (quorvel::Runtime::UI::Menu* start = _startMenu.Get(); start && start->opened()) start->Close();
    ShowStartOnly(false);
    StartRoutine(VisitRooms());
}

namespace {
// The rooms' hammer buttons sit on one canvas that outlives a visit, made wherever the first visit
// was: it is theirs, whichever scene holds it.
bool RoomsOwn(engine::Behaviour& b) {
    return dynamic_cast<engine::ui::Canvas*>(&b) &&
           !b.gameObject().GetComponentsInChildren<Game::Scripts::Runtime::Rooms::HammerButton>(true).empty();
}

// Only what was there before the rooms came is put to rest: what they make as they start (their
// buttons' canvas) stays awake wherever it was made.
template <typename T> void CollectEnabled(std::vector<engine::Ref<engine::Behaviour>>& out) {
    // Takes only what is enabled now, so closing the rooms does not switch on something that was
    // already off.
    for (T* b : engine::GameObject::FindObjectsOfType<T>())
        if (b->Enabled()) out.emplace_back(b);
}
} // namespace

engine::Routine LevelFlow::VisitRooms() {
    std::vector<engine::Ref<engine::Behaviour>> before;
    CollectEnabled<engine::Camera>(before);
    CollectEnabled<engine::VirtualCamera>(before);
    CollectEnabled<engine::ui::Canvas>(before);
    CollectEnabled<engine::ui::EventSystem>(before);
    engine::AsyncOperationPtr load =
        engine::SceneManager::LoadSceneAsync(_roomsScene, engine::LoadSceneMode::Additive);
    // The load could not start: the level-loaded path brings back the start screen that OpenRooms
    // closed.
    if (!load) {
        _stage = Stage::Waiting;
        OnLevelLoaded();
        co_return;
    }
    co_await load;
    // Set only once the scene is in, so a close event during the load is ignored.
    _roomsOpen = true;
    // The rest begins after the load, so the level stays on screen until the rooms can replace it.
    // Anything disabled in the meantime is passed over and so is not woken on return.
    for (auto& b : before)
        if (engine::Behaviour* behaviour = b.Get();
            behaviour && behaviour->Enabled() && !RoomsOwn(*behaviour)) {
            behaviour->SetEnabled(false);
            _resting.push_back(b);
        }
}

void LevelFlow::OnRoomsClosed() {
    if (_stage != Stage::Rooms || !_roomsOpen) return;
    _roomsOpen = false;
    for (auto& b : _resting)
        if (engine::Behaviour* behaviour = b.Get()) behaviour->SetEnabled(true);
    _resting.clear();
    const engine::Scene rooms = engine::SceneManager::GetSceneByPath(_roomsScene);
    if (rooms.IsValid()) engine::SceneManager::UnloadSceneAsync(rooms);
    // Back to Waiting before the start screen opens, because StartLevel and OpenRooms accept a tap
    // only in that stage.
    _stage = Stage::Waiting;
    if (quorvel::Runtime::UI::Menu* start = _startMenu.Get()) start->Open();
    ShowStartOnly(true);
}

engine::Routine LevelFlow::RunMenu(quorvel::Runtime::UI::Menu* menu) {
    engine::Ref<quorvel::Runtime::UI::Menu> held(menu);
    menu->Open();
    // A menu that closes itself while opening ends the wait at once, which lets AfterLevel pass
    // over screens with nothing to show.
    while (held && held->opened())
        co_await engine::NextFrame();
}

engine::Routine LevelFlow::AfterLevel() {
    for (size_t i = 0; i < _afterWin.size() && !_leaving; ++i)
        if (quorvel::Runtime::UI::Menu* menu = _afterWin[i].Get()) co_await RunMenu(menu);
    // The bonus offer moves on by itself; a flow without one (or one that closed without a word) does it
    // here.
    co_await engine::NextFrame();
    // A menu that has already asked for a load sets _leaving through BeforeLevelLoad; the frame's
    // wait leaves time for that, so the next level is not raised twice.
    if (!_leaving) quorvel::Runtime::EventObject<>::TryInvoke(_nextLevel);
}

} // namespace Game::Scripts::Runtime::UI

namespace GU = Game::Scripts::Runtime::UI;

// Lists the references, delays and the four public actions by name. The running state (_stage,
// _leaving, _pending, _resting and _roomsOpen) is left out.
QUORVEL_TYPE_NAMED(GU::LevelFlow, "LevelFlow") {
    type.Base<engine::Behaviour>()
        .Field<&GU::LevelFlow::_levelLoaded>("_levelLoaded")
        .Field<&GU::LevelFlow::_levelStarted>("_levelStarted")
        .Field<&GU::LevelFlow::_levelCleared>("_levelCleared")
        .Field<&GU::LevelFlow::_heroDied>("_heroDied")
        .Field<&GU::LevelFlow::_revived>("_revived")
        .Field<&GU::LevelFlow::_levelFailed>("_levelFailed")
        .Field<&GU::LevelFlow::_restart>("_restart")
        .Field<&GU::LevelFlow::_nextLevel>("_nextLevel")
        .Field<&GU::LevelFlow::_startMenu>("_startMenu")
        .Field<&GU::LevelFlow::_winMenu>("_winMenu")
        .Field<&GU::LevelFlow::_reviveMenu>("_reviveMenu")
        .Field<&GU::LevelFlow::_loseMenu>("_loseMenu")
        .Field<&GU::LevelFlow::_privacyMenu>("_privacyMenu")
        .Field<&GU::LevelFlow::_startOnly>("_startOnly")
        .Field<&GU::LevelFlow::_gift>("_gift")
        .Field<&GU::LevelFlow::_giftOpen>("_giftOpen")
        .Field<&GU::LevelFlow::_winChoice>("_winChoice")
        .Field<&GU::LevelFlow::_afterWin>("_afterWin")
        .Field<&GU::LevelFlow::_roomsScene>("_roomsScene")
        .Field<&GU::LevelFlow::_roomsClosed>("_roomsClosed")
        .Field<&GU::LevelFlow::_completedLevels>("_completedLevels")
        .Field<&GU::LevelFlow::_levelNumber>("_levelNumber")
        .Field<&GU::LevelFlow::_coinSound>("_coinSound")
        .Field<&GU::LevelFlow::_levelReward>("_levelReward")
        .Field<&GU::LevelFlow::_winDelay>("_winDelay")
        .Field<&GU::LevelFlow::_reviveDelay>("_reviveDelay")
        .Field<&GU::LevelFlow::_loseDelay>("_loseDelay")
        .Method<&GU::LevelFlow::StartLevel>("StartLevel")
        .Method<&GU::LevelFlow::Continue>("Continue")
        .Method<&GU::LevelFlow::Retry>("Retry")
        .Method<&GU::LevelFlow::OpenRooms>("OpenRooms");
}
