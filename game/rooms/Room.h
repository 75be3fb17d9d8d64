// A room of the rooms screen: the root of its content tree, with a roller shutter that rises when
// the room is paid for and the hammer buttons of what can be paid for next (three at most).
#pragma once

#include "engine/core/Event.h"
#include "engine/math/Bounds.h"
#include "game/rooms/OpenableContent.h"

#include <vector>

namespace engine {
class BoxCollider;
}

namespace Game::Scripts::Runtime::Rooms {

class HammerButton;
class HammerButtonsPool;
class RollerShutter;

class Room : public OpenableContent {
public:
    engine::Event<IOpenableContent*> onContentOpened;

    void UpdateButtons();
    void Lock(bool state);
    bool IsLocked() const override { return _isLocked; }
    void SetLocked(bool state) { _isLocked = state; }
    engine::Bounds Bounds() const;
    void BuildSavePaths() { AssignParent(nullptr); }
    void OnLoad() override;
    const std::vector<engine::Ref<HammerButton>>& Buttons() const { return _buttons; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnOpen() override;

private:
    QUORVEL_REFLECTED
    void SetUp();
    void ReturnButtons();

    engine::Ref<engine::BoxCollider> _boxCollider;
    engine::Ref<RollerShutter> _rollerShutter;
    engine::Ref<HammerButtonsPool> _openButtonsPool;
    int _maxButtonCount = 3;
    bool _isLocked = false;
    std::vector<engine::Ref<HammerButton>> _buttons;
    bool _setUp = false;
};

} // namespace Game::Scripts::Runtime::Rooms
