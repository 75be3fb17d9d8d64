/*
 * Keeps a room's hammer buttons in step with what can be paid for next, and passes the opening of
 * any node in its tree on through onContentOpened. Changes of state end in UpdateButtons, which
 * hands every button back to the pool and takes new ones for the nodes now ready. SetUp has to
 * come before the first opening, because it gives the pieces their room and subscribes to them.
 */
#include "game/rooms/Room.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/rooms/Decorations.h"
#include "game/rooms/HammerButton.h"
#include "game/rooms/RoomContent.h"

#include <algorithm>

namespace Game::Scripts::Runtime::Rooms {

void Room::SetUp() {
    // Start and OnEnable both come here; a second pass would subscribe again and report each
    // opening twice.
    if (_setUp) return;
    _setUp = true;
    for (auto& child : Children())
        if (RoomContent* c = child.Get()) c->Init(*this);
    // The handlers hold a reference instead of a bare pointer, so a node that outlives the room
    // calls nothing.
    engine::Ref<Room> self(this);
    for (IOpenableContent* node : GetAllContent())
        node->onOpen.Add([self](IOpenableContent* opened) {
            if (Room* room = self.Get()) room->onContentOpened.Invoke(opened);
        });
}

void Room::Start() {
    SetUp();
    UpdateButtons();
}

void Room::OnEnable() {
    SetUp();
    UpdateButtons();
}

void Room::OnDisable() {
    ReturnButtons();
}

void Room::ReturnButtons() {
    HammerButtonsPool* pool = _openButtonsPool.Get();
    for (auto& ref : _buttons)
        if (HammerButton* b = ref.Get()) {
            // The owner is cleared before the button goes back, so a pooled button no longer
            // points at a node of this room.
            b->SetOwner(nullptr);
            if (pool) pool->Add(*b);
        }
    _buttons.clear();
}

void Room::UpdateButtons() {
    ReturnButtons();
    HammerButtonsPool* pool = _openButtonsPool.Get();
    if (!pool) return;
    std::vector<IOpenableContent*> ready = GetReadyToOpenContent();
    // A negative limit is raised to 0 before the cast; -1 as size_t would be huge and lift the
    // limit altogether.
    const size_t shown = std::min(ready.size(), static_cast<size_t>(std::max(_maxButtonCount, 0)));
    for (size_t i = 0; i < shown; ++i) {
        HammerButton& button = pool->Get();
        _buttons.push_back(&button);
        button.SetOwner(ready[i]);
    }
}

// Unlike SetLocked, which just stores the flag, this also rebuilds the buttons.
void Room::Lock(bool state) {
    _isLocked = state;
    UpdateButtons();
}

engine::Bounds Room::Bounds() const {
    const engine::BoxCollider* box = _boxCollider.Get();
    // Without a collider the bounds shrink to a point at the room's position.
    return box ? box->WorldBounds() : engine::Bounds(transform().Position(), {0, 0, 0});
}

void Room::OnOpen() {
    UpdateButtons();
    if (RollerShutter* shutter = _rollerShutter.Get()) shutter->Open();
}

void Room::OnLoad() {
    // Loading puts the shutter straight at 0 for an open room or 1 for a closed one, instead of
    // calling Open.
    if (RollerShutter* shutter = _rollerShutter.Get()) shutter->UpdateProgress(opened() ? 0.0f : 1.0f);
    UpdateButtons();
}

} // namespace Game::Scripts::Runtime::Rooms

namespace R = Game::Scripts::Runtime::Rooms;

QUORVEL_TYPE_NAMED(R::Room, "Room") {
    type.Base<R::OpenableContent>()
        .Field<&R::Room::_boxCollider>("_boxCollider")
        .Field<&R::Room::_rollerShutter>("_rollerShutter")
        .Field<&R::Room::_openButtonsPool>("_openButtonsPool")
        .Field<&R::Room::_maxButtonCount>("_maxButtonCount");
}
