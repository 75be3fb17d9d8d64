// The rooms screen: its rooms in order, each unlocked once the one before it is complete; the save
// bridge that restores and writes every piece's progress; the scroller that glides the camera
// target up and down the stack; the badge, the scene switch and the analytics relay.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "foundation/data/IntObject.h"
#include "foundation/extensions/Optional.h"
#include "game/economy/store/Badges.h"

#include <vector>

namespace quorvel::Runtime::Cameras {
// Forward declarations are enough here, because the classes below hold these types only through
// engine::Ref. Code that calls their members has to include the full headers.
class VirtualCameraTarget;
}
namespace quorvel::Runtime::Saving {
class SaveSystem;
}
namespace quorvel::Runtime::SceneManagement {
class SceneHandle;
}
namespace Game::Scripts::Runtime::Saving {
class RoomsSave;
}

namespace Game::Scripts::Runtime::Rooms {

class IOpenableContent;
class Room;
class RoomsSaveController;

class RoomsController : public engine::Behaviour {
public:
    engine::Event<Room*> roomUnlocked;

    // Hands out the list itself, not a copy. The reference lasts only as long as the controller,
    // and a loop over it must not run code that changes _rooms.
    const std::vector<engine::Ref<Room>>& Rooms() const { return _rooms; }
    Room* GetNextRoom(Room* previousRoom) const;
    // Returned by value, so the caller may reorder or trim its own vector, but the pointers inside
    // own nothing.
    std::vector<IOpenableContent*> GetAllContent() const;
    std::vector<IOpenableContent*> GetOpenableContent() const;
    void UpdateRoomsLockState();
    void OnContentOpened(IOpenableContent* obj, bool roomUnlockedEvent);
    Room* GetHighestOpenedRoom() const;

    void Awake() override;
    void Start() override;

private:
    QUORVEL_REFLECTED
    std::vector<engine::Ref<Room>> _rooms;
};

class RoomsSaveController : public engine::Behaviour {
public:
    void Load();
    // Loads the saves once, before anything reads the rooms' progress (the controller's locks).
    void EnsureLoaded();
    void ResetAndLoad();
    void OpenAllAndSave();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    QUORVEL_REFLECTED
    void SetUp();
    void OnOpened(IOpenableContent* node);
    void FillSave();

    engine::Ref<Saving::RoomsSave> _save;
    engine::Ref<RoomsController> _roomsController;
    // Raw pointers own nothing and cannot tell when a piece of content is destroyed, whereas the
    // component list beside them is made of engine::Ref handles.
    std::vector<IOpenableContent*> _allContent;
    std::vector<engine::Ref<engine::Component>> _allContentRefs;
    // All three flags start false, so a new controller counts as neither set up nor loaded.
    bool _setUp = false, _loaded = false, _openingAll = false;
    uint64_t _beforeSaveToken = 0;
};

class RoomsScroller : public engine::Behaviour {
public:
    float Velocity() const { return _velocity; }
    engine::Vector2 HeightRange() const { return _heightRange; }
    void Place();

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

private:
    QUORVEL_REFLECTED
    engine::Routine PlaceNextFrame();
    void OnRoomUnlocked(Room* room);

    engine::Ref<RoomsController> _roomsController;
    engine::Ref<quorvel::Runtime::Cameras::VirtualCameraTarget> _camTarget;
    // In-class defaults: a scroller that nothing configures has sensitivity 1, an inertia value of
    // 10 and an offset of 2 at both ends.
    float _sensitivity = 1;
    float _inertiaDumpener = 10;
    float _bottomOffset = 2;
    float _topOffset = 2;
    engine::Vector2 _heightRange;
    // Starts at 0, so Velocity() reports rest until the scroller first changes it.
    float _velocity = 0;
    uint64_t _unlockToken = 0;
};

class RoomsBadgeCounter : public UI::BadgeCounter {
public:
    void Awake() override;

protected:
    bool OnCurrencyChanged(int32_t value) override;

private:
    QUORVEL_REFLECTED
    engine::Routine RefreshLater();

    float _delay = 0.25f;
    int32_t _addAmount = 1; // hammers one press costs
    engine::Ref<RoomsController> _roomsController;
    engine::Ref<quorvel::Runtime::IntObject> _hammers;
};

class SceneSwitchButton : public engine::Behaviour {
public:
    // Explicit values keep 0 and 1 tied to their modes even if the names are reordered; a new mode
    // needs a new number.
    enum class Mode { SceneHandle = 0, CurrentLevel = 1 };
    void Switch();

private:
    QUORVEL_REFLECTED
    Mode _mode = Mode::SceneHandle;
    engine::Ref<quorvel::Runtime::SceneManagement::SceneHandle> _target;
    // The save system may be left out, so its presence has to be checked before it is used.
    quorvel::Extensions::Optional<engine::Ref<quorvel::Runtime::Saving::SaveSystem>> _saveSystem;
};

class RoomsAnalytics : public engine::Behaviour {
public:
    void Start() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<RoomsController> _roomsController;
};

} // namespace Game::Scripts::Runtime::Rooms
