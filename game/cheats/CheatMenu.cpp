/*
 * Maps a grid of debug buttons to actions on whatever the current scene holds. Each action looks
 * up its target when pressed, through a content reference, a scene search or a shared instance,
 * and does nothing if the target is missing. Nothing found is kept between presses, so the panel
 * needs no notice of level changes. Actions that touch many objects collect weak references first,
 * because one step may destroy the targets of the next.
 */
#include "game/cheats/CheatMenu.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/data/IntObject.h"
#include "foundation/events/EventObject.h"
#include "game/characters/Character.h"
#include "game/characters/DamagableCharacter.h"
#include "game/characters/Enemy.h"
#include "game/characters/PickuperModule.h"
#include "game/characters/Player.h"
#include "game/cheats/Cheats.h"
#include "game/integrations/AdsManager.h"
#include "game/level/Pickupable.h"
#include "game/rooms/RoomsController.h"
#include "game/saving/ItemsSave.h"
#include "game/ui/levelend/LevelEndScreens.h"
#include "saving/SaveSystem.h"
#include "scenes/SceneHandle.h"
#include "scenes/WorldGraphManager.h"

#include <algorithm>

namespace Game::Integrations {

using quorvel::Runtime::SceneManagement::SceneHandle;
using quorvel::Runtime::SceneManagement::WorldGraphManager;

namespace {
// Adds to the value held at the moment of the press and writes it back through SetValue; an
// unassigned counter is ignored.
void Add(quorvel::Runtime::IntObject* counter, int amount) {
    if (counter) counter->SetValue(counter->Value() + amount);
}

// The owner is tested before the body is asked for, so a role not attached to an entity yields
// null instead of a lookup through a missing owner.
Game::Characters::DamagableCharacter* Body(Game::Characters::CharacterModuleBase& role) {
    return role.owner ? role.damagableCharacter() : nullptr;
}
} // namespace

void CheatMenu::Awake() {
    if (!Cheats::Allowed()) {
        engine::Log::Info("Cheats are off in this run; the cheat menu removes itself.", this);
        engine::Object::Destroy(this);
        // Disabled as well as destroyed, so the component is already off if the destruction takes
        // effect later.
        SetEnabled(false);
    }
}

// The two numbers are column and row, and each pair is used once, so a new button needs a free
// pair. The callbacks capture this and are valid only while the menu lives.
void CheatMenu::AddButtons(ButtonsMenu& buttons) {
    buttons.AddButton(0, 0, "reload", [this] { Reload(); });
    buttons.AddButton(1, 0, "clear saves", [this] { ClearSaves(); });
    buttons.AddButton(2, 0, "reset rooms", [this] { ResetRooms(); });
    buttons.AddButton(3, 0, "toggle ui", [this] { ToggleUI(); });
    buttons.AddButton(4, 0, "toggle ads", [this] { ToggleAds(); });
    buttons.AddButton(0, 1, "+1kC", [this] { AddCoins(); });
    buttons.AddButton(1, 1, "+3K", [this] { AddKeys(); });
    buttons.AddButton(2, 1, "+1kH", [this] { AddHammers(); });
    buttons.AddButton(3, 1, "open items", [this] { OpenItems(); });
    buttons.AddButton(4, 1, "open rooms", [this] { OpenRooms(); });
    buttons.AddButton(0, 2, "kill enemies", [this] { KillEnemies(); });
    buttons.AddButton(0, 3, "pickup all", [this] { PickupAll(); });
    buttons.AddButton(1, 3, "kill player", [this] { KillPlayer(); });
    buttons.AddButton(2, 3, "revive", [this] { Revive(); });
    buttons.AddButton(0, 4, "next lvl", [this] { NextLevel(); });
    buttons.AddButton(1, 4, "prev lvl", [this] { PreviousLevel(); });
    buttons.AddButton(2, 12, "CLOSE", [this] { ToggleDrawing(); });
}

// The save system assigned in content wins over the shared instance. Either can be missing, so
// callers must check for null.
quorvel::Runtime::Saving::SaveSystem* CheatMenu::Saves() const {
    if (auto* saves = _saveSystem.Get()) return saves;
    return quorvel::Runtime::Saving::SaveSystem::Instance();
}

void CheatMenu::Reload() {
    if (auto* manager = engine::GameObject::FindObjectOfType<WorldGraphManager>(true)) manager->ReloadLevel();
}

void CheatMenu::ClearSaves() {
    auto* saves = Saves();
    if (!saves) return;
    // The order matters: delete, stop saving, then quit. Quitting first would run the autosave
    // while saving is still on.
    saves->DeleteAllSaves();
    // Saving stops here: the quit autosave would otherwise write every file straight back.
    saves->SetEnabled(false);
    engine::Log::Info("All saves cleared; quitting.", this);
    engine::Application::Quit();
}

void CheatMenu::ResetRooms() {
    namespace Rooms = Game::Scripts::Runtime::Rooms;
    // The saved rooms are reset before the lock states are updated; the other way round, the
    // update would run on rooms not yet reset. Each half works without the other.
    if (auto* bridge = engine::GameObject::FindObjectOfType<Rooms::RoomsSaveController>(true))
        bridge->ResetAndLoad();
    if (auto* rooms = engine::GameObject::FindObjectOfType<Rooms::RoomsController>(true))
        rooms->UpdateRoomsLockState();
}

void CheatMenu::ToggleUI() {
    // An empty tag skips the search altogether.
    engine::GameObject* menu = _gameMenuTag.empty() ? nullptr : engine::GameObject::FindWithTag(_gameMenuTag);
    if (!menu) return;
    auto* group = menu->GetComponentInChildren<engine::ui::CanvasGroup>(true);
    if (!group) return;
    // Anything visibly faded counts as hidden: an alpha of 0.5 goes to 1, while 0.95 or more goes
    // to 0. Only the alpha changes; the menu object stays active.
    group->SetAlpha(group->Alpha() < 0.95f ? 1.0f : 0.0f);
}

void CheatMenu::ToggleAds() {
    if (auto* ads = AdsManager::instance.Get()) ads->ToggleIntersAndBanners();
}

void CheatMenu::AddCoins() {
    Add(_money.Get(), 1000);
}
void CheatMenu::AddKeys() {
    Add(_keys.Get(), 3);
}
void CheatMenu::AddHammers() {
    Add(_hammers.Get(), 1000);
}

void CheatMenu::OpenItems() {
    if (auto* items = _save.Get()) items->OpenAllItems();
}

void CheatMenu::OpenRooms() {
    namespace Rooms = Game::Scripts::Runtime::Rooms;
    if (auto* bridge = engine::GameObject::FindObjectOfType<Rooms::RoomsSaveController>(true))
        bridge->OpenAllAndSave();
}

void CheatMenu::KillEnemies() {
    // A death can end the level and take other enemies with it: hold them weakly.
    std::vector<engine::Ref<Game::Characters::Enemy>> enemies;
    for (auto* enemy : engine::GameObject::FindObjectsOfType<Game::Characters::Enemy>())
        enemies.emplace_back(enemy);
    // Each reference is resolved just before use, so an enemy destroyed by an earlier death is
    // skipped, and one that merely died is not killed twice.
    for (auto& ref : enemies)
        if (auto* enemy = ref.Get())
            if (auto* body = Body(*enemy); body && !body->Dead()) body->Die();
}

void CheatMenu::PickupAll() {
    auto* player = engine::GameObject::FindObjectOfType<Game::Characters::Player>();
    Game::Characters::PickuperModule* pickuper = nullptr;
    // The pickuper pointer is used only after TryGetModule has succeeded; a player without an
    // owner or without the module ends the action here.
    if (!player || !player->owner || !player->owner->TryGetModule(pickuper)) return;
    std::vector<engine::Ref<Game::Scripts::Runtime::Level::Pickupable>> pickups;
    for (auto* p : engine::GameObject::FindObjectsOfType<Game::Scripts::Runtime::Level::Pickupable>())
        pickups.emplace_back(p);
    engine::Ref<Game::Characters::PickuperModule> hero(pickuper);
    // Both sides are looked up again on each turn, since a pickup may remove other pickups or the
    // hero. A vanished pickup is skipped, but a vanished hero ends the loop.
    for (auto& ref : pickups) {
        auto* pickup = ref.Get();
        auto* module = hero.Get();
        if (!module) return;
        if (pickup) module->Pickup(*pickup);
    }
}

void CheatMenu::KillPlayer() {
    auto* player = engine::GameObject::FindObjectOfType<Game::Characters::Player>();
    if (!player) return;
    if (auto* body = Body(*player); body && !body->Dead()) body->Die();
}

// Goes through the revive menu instead of calling the player, so without a ReviveMenu in the scene
// the button does nothing.
void CheatMenu::Revive() {
    if (auto* menu = engine::GameObject::FindObjectOfType<Game::Scripts::Runtime::UI::ReviveMenu>())
        menu->Revive();
}

void CheatMenu::NextLevel() {
    // Raises the level event and leaves the loading to its listeners, unlike PreviousLevel, which
    // calls the manager itself.
    if (auto* next = _nextLevel.Get()) next->Invoke();
}

void CheatMenu::PreviousLevel() {
    WorldGraphManager* manager = nullptr;
    std::vector<SceneHandle*> levels;
    if (!Cheats::LevelChain(manager, levels)) return;
    SceneHandle* loaded = WorldGraphManager::LoadedLevelHandle();
    auto at = std::find(levels.begin(), levels.end(), loaded);
    // With a chain A, B, C and C loaded, B is loaded next. The first level has nothing before it,
    // and a loaded scene outside the chain has no place to step back from; testing for both keeps
    // at - 1 inside the list.
    if (at == levels.end() || at == levels.begin()) return;
    manager->LoadLevel(*(at - 1));
}

} // namespace Game::Integrations

namespace GI = Game::Integrations;

QUORVEL_TYPE_NAMED(GI::CheatMenu, "CheatMenu") {
    type.Base<Game::Scripts::Runtime::UI::DemoHelperBase>()
        .Field<&GI::CheatMenu::_money>("_money")
        .Field<&GI::CheatMenu::_hammers>("_hammers")
        .Field<&GI::CheatMenu::_nextLevel>("_nextLevel")
        .Field<&GI::CheatMenu::_keys>("_keys")
        .Field<&GI::CheatMenu::_saveSystem>("_saveSystem")
        .Field<&GI::CheatMenu::_save>("_save")
        .Field<&GI::CheatMenu::_gameMenuTag>("_gameMenuTag");
}
