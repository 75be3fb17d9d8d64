/*
 * Unlocks rooms one after another and connects their openings to saving, scrolling, the badge and
 * analytics. RoomsController gathers the rooms in Awake, and its Start makes the save bridge load
 * before any lock is worked out, because locks follow from progress. After that, an opened node
 * reaches the controller, the save bridge and the analytics relay through its room's
 * onContentOpened. When a room is complete, the controller unlocks the next one and raises
 * roomUnlocked, which sets the scroller gliding towards it. The badge asks the controller for
 * payable nodes, and the scene switch works apart from the rest.
 */
#include "game/rooms/RoomsController.h"

#include "cameras/VirtualCameraTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/EventSystem.h"
#include "foundation/input/Input.h"
#include "game/integrations/AnalyticsManager.h"
#include "game/rooms/Room.h"
#include "game/saving/RoomsSave.h"
#include "saving/SaveSystem.h"
#include "scenes/SceneHandle.h"
#include "scenes/SceneManagerCore.h"
#include "scenes/WorldGraphManager.h"

#include <algorithm>
#include <cmath>

namespace Game::Scripts::Runtime::Rooms {

// The order in which the rooms are found becomes the order in which they unlock.
void RoomsController::Awake() {
    _rooms.clear();
    // The children wake after this; "active" is whether each object up to here is switched on.
    for (Room* room : gameObject().GetComponentsInChildren<Room>(true)) {
        bool active = true;
        // The climb stops below the controller, so a switched-off controller or ancestor does not
        // drop its rooms; a switched-off object in between does.
        for (engine::Transform* t = &room->transform(); t && t != &transform(); t = t->Parent())
            active = active && t->gameObject().ActiveSelf();
        if (active) _rooms.push_back(room);
    }
    engine::Ref<RoomsController> self(this);
    for (auto& ref : _rooms)
        if (Room* room = ref.Get())
            room->onContentOpened.Add([self](IOpenableContent* node) {
                // True lets a room finished during play raise roomUnlocked; the pass in
                // UpdateRoomsLockState gives false.
                if (RoomsController* c = self.Get()) c->OnContentOpened(node, true);
            });
}

void RoomsController::Start() {
    // Locks come from loaded progress: the save bridge loads first, whatever order the scene starts in.
    for (RoomsSaveController* bridge : engine::GameObject::FindObjectsOfType<RoomsSaveController>())
        bridge->EnsureLoaded();
    // Has to follow the loading above: on unloaded progress the later rooms would be judged by the
    // wrong values.
    UpdateRoomsLockState();
}

// A room that is not in the list gives the first room, and the last room gives null. With three
// rooms, index 2 leads to 3, which is past the end.
Room* RoomsController::GetNextRoom(Room* previous) const {
    auto it = std::find_if(_rooms.begin(), _rooms.end(),
                           [&](const engine::Ref<Room>& r) { return r.Get() == previous; });
    const size_t index = it == _rooms.end() ? 0 : static_cast<size_t>(it - _rooms.begin()) + 1;
    return index < _rooms.size() ? _rooms[index].Get() : nullptr;
}

std::vector<IOpenableContent*> RoomsController::GetAllContent() const {
    std::vector<IOpenableContent*> out;
    for (auto& ref : _rooms)
        if (Room* room = ref.Get())
            for (IOpenableContent* node : room->GetAllContent())
                out.push_back(node);
    return out;
}

// Locks are not considered here: a closed room is listed even while locked, so callers check
// IsLocked themselves.
std::vector<IOpenableContent*> RoomsController::GetOpenableContent() const {
    std::vector<IOpenableContent*> out;
    for (auto& ref : _rooms)
        if (Room* room = ref.Get())
            for (IOpenableContent* node : room->GetReadyToOpenContent())
                out.push_back(node);
    return out;
}

// Sets the lock of the room after the one obj belongs to. GetRoot finds that room through the
// parent links, which the save bridge's SetUp fills, so that has to happen before a nested piece
// opens.
void RoomsController::OnContentOpened(IOpenableContent* obj, bool roomUnlockedEvent) {
    if (!obj) return;
    IOpenableContent* root = obj->GetRoot();
    Room* previous = root ? dynamic_cast<Room*>(&root->AsComponent()) : nullptr;
    Room* next = GetNextRoom(previous);
    if (!next) return;
    // Complete means the room itself and every piece below it: with 4 of 5 nodes open, the next
    // room stays locked.
    const bool complete = root && root->IsAllContentOpened();
    next->SetLocked(!complete);
    next->UpdateButtons();
    // Raised after the lock and the buttons have changed, so listeners find the room already
    // unlocked.
    if (roomUnlockedEvent && complete) roomUnlocked.Invoke(next);
}

// The first room has no predecessor to unlock it, so it is unlocked outright. Each room then sets
// the lock of its follower: if A is complete and B is not, B is unlocked and C is locked.
void RoomsController::UpdateRoomsLockState() {
    for (size_t i = 0; i < _rooms.size(); ++i) {
        Room* room = _rooms[i].Get();
        if (!room) continue;
        if (i == 0) {
            room->SetLocked(false);
            room->UpdateButtons();
        }
        OnContentOpened(room, false);
    }
}

// Takes the last unlocked room in list order, not the one placed highest; null when there is none.
Room* RoomsController::GetHighestOpenedRoom() const {
    Room* highest = nullptr;
    for (auto& ref : _rooms)
        if (Room* room = ref.Get(); room && !room->IsLocked()) highest = room;
    return highest;
}

// Save bridge.

void RoomsSaveController::SetUp() {
    if (_setUp) return;
    RoomsController* controller = _roomsController.Get();
    if (!controller) return;
    // Marked only once a controller is found, so a call made too early can be repeated later.
    _setUp = true;
    engine::Ref<RoomsSaveController> self(this);
    for (auto& ref : controller->Rooms())
        if (Room* room = ref.Get()) {
            room->onContentOpened.Add([self](IOpenableContent* node) {
                if (RoomsSaveController* s = self.Get()) s->OnOpened(node);
            });
            // Loading and saving identify nodes by their paths, and these need the parent links
            // made here.
            room->BuildSavePaths();
        }
    // The two lists run in parallel: _allContentRefs[i] tells whether the node behind the bare
    // pointer _allContent[i] still exists. They must be filled together and in the same order.
    _allContent = controller->GetAllContent();
    _allContentRefs.clear();
    for (IOpenableContent* node : _allContent)
        _allContentRefs.push_back(&node->AsComponent());
}

void RoomsSaveController::Start() {
    EnsureLoaded();
}

// Called from this object's Start and from the controller's, so whichever comes first does the
// loading and the other finds it done.
void RoomsSaveController::EnsureLoaded() {
    if (_loaded) return;
    SetUp();
    Load();
}

void RoomsSaveController::Load() {
    SetUp();
    Saving::RoomsSave* save = _save.Get();
    // Without a save object _loaded stays false, and a later EnsureLoaded tries again.
    if (!save) return;
    std::vector<Saving::ISavedContent*> contents(_allContent.begin(), _allContent.end());
    save->LoadDataToContent(contents);
    _loaded = true;
}

void RoomsSaveController::FillSave() {
    Saving::RoomsSave* save = _save.Get();
    if (!save) return;
    std::vector<Saving::ISavedContent*> contents;
    contents.reserve(_allContent.size());
    // Destroyed nodes are left out, since their bare pointers may no longer be followed.
    for (size_t i = 0; i < _allContent.size(); ++i)
        if (!_allContentRefs[i].Empty()) contents.push_back(_allContent[i]);
    save->SaveDataFromContent(contents);
}

void RoomsSaveController::OnEnable() {
    engine::Ref<RoomsSaveController> self(this);
    // The token is kept because OnDisable needs it to take exactly this handler off the static
    // event.
    _beforeSaveToken = quorvel::Runtime::Saving::SaveSystem::onBeforeSave().Add([self] {
        if (RoomsSaveController* s = self.Get()) s->FillSave();
    });
}

void RoomsSaveController::OnDisable() {
    quorvel::Runtime::Saving::SaveSystem::onBeforeSave().Remove(_beforeSaveToken);
}

void RoomsSaveController::OnOpened(IOpenableContent*) {
    if (_openingAll) return; // opening everything saves once, at the end
    if (auto* saves = quorvel::Runtime::Saving::SaveSystem::Instance()) saves->TrySaveAll();
}

void RoomsSaveController::ResetAndLoad() {
    if (Saving::RoomsSave* save = _save.Get()) save->LoadDefault();
    // Load is called directly because EnsureLoaded would return at once after the first load.
    Load();
}

// Opens every remaining node whatever its lock. The list has parents before their children, so a
// room opens before its pieces.
void RoomsSaveController::OpenAllAndSave() {
    SetUp();
    // Holds back the save that OnOpened would otherwise make for each node in the loop.
    _openingAll = true;
    for (size_t i = 0; i < _allContent.size(); ++i) {
        if (_allContentRefs[i].Empty()) continue;
        IOpenableContent* node = _allContent[i];
        // Nodes already open are not opened again (no second analytics event, no second save).
        if (node->CurrentProgress() >= node->ProgressGoal()) continue;
        // Pays exactly what is missing: goal 10 with progress 4 adds 6.
        node->AddToOpenProgress(node->ProgressGoal() - node->CurrentProgress());
    }
    _openingAll = false;
    FillSave();
    if (auto* saves = quorvel::Runtime::Saving::SaveSystem::Instance()) saves->TrySaveAll();
}

// Scroller.

void RoomsScroller::Start() {
    RoomsController* controller = _roomsController.Get();
    if (!controller) return;
    float low = 0, high = 0;
    bool first = true;
    for (auto& ref : controller->Rooms())
        if (Room* room = ref.Get()) {
            const engine::Bounds b = room->Bounds();
            // The first room seeds both ends; starting from 0 would stretch the range to 0 even
            // when all rooms lie above it.
            low = first ? b.Min().y : std::min(low, b.Min().y);
            high = first ? b.Max().y : std::max(high, b.Max().y);
            first = false;
        }
    _heightRange = {low, high};
    engine::Ref<RoomsScroller> self(this);
    _unlockToken = controller->roomUnlocked.Add([self](Room* room) {
        if (RoomsScroller* s = self.Get()) s->OnRoomUnlocked(room);
    });
    // The place depends on the locks, which the controller sets in its own Start; that may run
    // after this one, so the placing waits a frame.
    StartRoutine(PlaceNextFrame());
}

engine::Routine RoomsScroller::PlaceNextFrame() {
    co_await engine::NextFrame();
    Place();
}

void RoomsScroller::OnEnable() {
    Place();
}

void RoomsScroller::OnDestroy() {
    if (RoomsController* controller = _roomsController.Get()) controller->roomUnlocked.Remove(_unlockToken);
}

// Moves only the height, to the middle of the room: bounds from 10 to 20 put the target at 15.
void RoomsScroller::Place() {
    RoomsController* controller = _roomsController.Get();
    auto* target = _camTarget.Get();
    if (!controller || !target) return;
    Room* room = controller->GetHighestOpenedRoom();
    if (!room) return;
    const engine::Bounds b = room->Bounds();
    engine::Vector3 p = target->transform().Position();
    p.y = (b.Min().y + b.Max().y) * 0.5f;
    target->transform().SetPosition(p);
}

void RoomsScroller::OnRoomUnlocked(Room* room) {
    auto* target = _camTarget.Get();
    if (!room || !target) return;
    const engine::Bounds b = room->Bounds();
    const float centre = (b.Min().y + b.Max().y) * 0.5f;
    // Chosen so that the glide ends at the room's centre. Update takes the share dt *
    // _inertiaDumpener off the velocity each frame, so the steps add up to the start velocity
    // divided by that share. For a distance of 6, a damping of 3 and dt 0.02, the start is 0.36
    // and the share 0.06, and 0.36 / 0.06 = 6. This holds for a steady frame time, without swipes
    // or clamping.
    _velocity = (centre - target->transform().Position().y) * _inertiaDumpener * engine::Time::DeltaTime();
}

void RoomsScroller::Update() {
    auto* target = _camTarget.Get();
    if (!target) return;
    const float dt = engine::Time::DeltaTime();
    // A press over the interface does not scroll. The factor is negative, so an upward swipe moves
    // the target down.
    if (quorvel::Runtime::Input::PointerPressing() && !engine::ui::EventSystem::IsPointerOverUI())
        _velocity += quorvel::Runtime::Input::pointerSwipeDelta().y * -100.0f * _sensitivity * dt;
    // A NaN or infinite velocity would pass into the position and stay in every later frame.
    if (!std::isfinite(_velocity)) _velocity = 0;
    engine::Vector3 p = target->transform().Position();
    const float low = _heightRange.x + _bottomOffset, high = _heightRange.y - _topOffset;
    // std::clamp needs low <= high. When the offsets leave no room, as with low 5 and high 3, the
    // target rests at the middle, 4. The velocity is distance per frame, so it is added without
    // dt.
    p.y = low <= high ? std::clamp(p.y + _velocity, low, high) : (low + high) * 0.5f;
    target->transform().SetPosition(p);
    // Shrinks the velocity towards zero from either side: -2 with a share of 0.1 becomes -1.8.
    if (_velocity != 0)
        _velocity += std::fabs(_velocity) * (-(_velocity > 0 ? 1.0f : -1.0f) * dt * _inertiaDumpener);
}

// Badge.

void RoomsBadgeCounter::Awake() {
    // A controller that is already assigned is kept; the search is a fallback that takes the first
    // one found.
    if (_roomsController.Empty()) {
        std::vector<RoomsController*> found = engine::GameObject::FindObjectsOfType<RoomsController>(true);
        if (!found.empty()) _roomsController = found.front();
    }
    if (gameObject().ActiveInHierarchy()) StartRoutine(RefreshLater());
}

engine::Routine RoomsBadgeCounter::RefreshLater() {
    // The locks are not settled yet during Awake, so the first refresh comes after the delay.
    co_await engine::WaitForSeconds(_delay);
    if (auto* hammers = _hammers.Get()) UpdateState(hammers->Value());
}

// True when the balance covers one press and some payable node is unlocked. With _addAmount 5, a
// balance of 4 gives false whatever is open; an amount of 0 or less counts as 1, so an empty
// balance never qualifies.
bool RoomsBadgeCounter::OnCurrencyChanged(int32_t value) {
    RoomsController* controller = _roomsController.Get();
    if (!controller) return false;
    // A badge promises a press the player can pay for.
    if (value < std::max(_addAmount, 1)) return false;
    for (IOpenableContent* node : controller->GetOpenableContent())
        if (!node->IsLocked()) return true;
    return false;
}

// Scene switch.

void SceneSwitchButton::Switch() {
    namespace SM = quorvel::Runtime::SceneManagement;
    SM::SceneHandle* handle = nullptr;
    engine::Scene scene;
    if (_mode == Mode::SceneHandle) {
        handle = _target.Get();
        if (handle) scene = engine::SceneManager::GetSceneByPath(handle->BuildPath());
    } else {
        handle = SM::WorldGraphManager::LoadedLevelHandle();
        if (auto loaded = SM::WorldGraphManager::LoadedScene()) scene = *loaded;
    }
    // Reached with an invalid scene when the handle's scene is not loaded; nothing is switched or
    // saved then.
    if (!handle || !scene.IsValid()) return;
    SM::SceneManager::Core::SetActiveScene(scene, handle);
    if (_saveSystem.enabled)
        if (auto* saves = _saveSystem.value.Get()) saves->TrySaveAll();
}

// Analytics relay.

void RoomsAnalytics::Start() {
    // The controller fills its list in Awake, so the rooms are there by the time this Start
    // subscribes.
    RoomsController* controller = _roomsController.Get();
    if (!controller) return;
    for (auto& ref : controller->Rooms())
        if (Room* room = ref.Get())
            room->onContentOpened.Add([](IOpenableContent* node) {
                // Looked up at each event, so a manager that appears later is still used; without
                // one the event is dropped.
                auto* analytics = Game::Integrations::AnalyticsManager::instance.Get();
                if (!analytics || !node) return;
                // The root of a tree is a Room and its pieces are not, which decides between the
                // two events.
                if (dynamic_cast<Room*>(&node->AsComponent()))
                    analytics->SendRoomUnlockedEvent(node->GetGUID());
                else
                    analytics->SendRoomContentUnlockedEvent(node->GetGUID());
            });
}

} // namespace Game::Scripts::Runtime::Rooms

namespace R = Game::Scripts::Runtime::Rooms;

// No fields are registered, since the room list is rebuilt from the child objects in Awake.
QUORVEL_TYPE_NAMED(R::RoomsController, "RoomsController") {
    type.Base<engine::Behaviour>();
}
QUORVEL_TYPE_NAMED(R::RoomsSaveController, "RoomsSaveController") {
    type.Base<engine::Behaviour>()
        .Field<&R::RoomsSaveController::_save>("_save")
        .Field<&R::RoomsSaveController::_roomsController>("_roomsController")
        .Method<&R::RoomsSaveController::ResetAndLoad>("ResetAndLoad")
        .Method<&R::RoomsSaveController::OpenAllAndSave>("OpenAllAndSave");
}
QUORVEL_TYPE_NAMED(R::RoomsScroller, "RoomsScroller") {
    type.Base<engine::Behaviour>()
        .Field<&R::RoomsScroller::_roomsController>("_roomsController")
        .Field<&R::RoomsScroller::_camTarget>("_camTarget")
        .Field<&R::RoomsScroller::_sensitivity>("_sensitivity")
        .Field<&R::RoomsScroller::_inertiaDumpener>("_inertiaDumpener")
        .Field<&R::RoomsScroller::_bottomOffset>("_bottomOffset")
        .Field<&R::RoomsScroller::_topOffset>("_topOffset");
}
QUORVEL_TYPE_NAMED(R::RoomsBadgeCounter, "RoomsBadgeCounter") {
    type.Base<Game::Scripts::Runtime::UI::BadgeCounter>()
        .Field<&R::RoomsBadgeCounter::_delay>("_delay")
        .Field<&R::RoomsBadgeCounter::_addAmount>("_addAmount")
        .Field<&R::RoomsBadgeCounter::_roomsController>("_roomsController")
        .Field<&R::RoomsBadgeCounter::_hammers>("_hammers");
}
// The numbers belong to the registered names; CurrentLevel takes the loaded level from the world
// graph instead of _target.
QUORVEL_ENUM(R::SceneSwitchButton::Mode, {{"SceneHandle", 0}, {"CurrentLevel", 1}});
QUORVEL_TYPE_NAMED(R::SceneSwitchButton, "SceneSwitchButton") {
    type.Base<engine::Behaviour>()
        .Field<&R::SceneSwitchButton::_mode>("_mode")
        .Field<&R::SceneSwitchButton::_target>("_target")
        .Field<&R::SceneSwitchButton::_saveSystem>("_saveSystem")
        .Method<&R::SceneSwitchButton::Switch>("Switch");
}
QUORVEL_TYPE_NAMED(R::RoomsAnalytics, "RoomsAnalytics") {
    type.Base<engine::Behaviour>().Field<&R::RoomsAnalytics::_roomsController>("_roomsController");
}
