// The small pieces that complete the interface: the joystick hint, the settings drop-down, the
// privacy-policy consent, an element travelling along a path of points.
#pragma once

#include "engine/assets/PersistentEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/ui/EventHandlers.h"
#include "foundation/data/BoolObject.h"
#include "ui/menus/Menu.h"
#include "ui/widgets/UITweener.h"

#include <string>
#include <vector>

namespace engine::ui {
class RectTransform;
}

namespace Game::Scripts::Runtime::Level {
class BonusLevelManager;
}

namespace Game::Scripts::Runtime::UI {

class JoystickMessage : public engine::Behaviour, public engine::ui::IPointerDownHandler {
public:
    void OnEnable() override;
    void OnPointerDown(engine::ui::PointerEventData& e) override;

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::GameObject> _target;
};

class DropdownSettings : public engine::Behaviour {
public:
    void Toggle();
    bool Showing() const { return _showing; }
    void Start() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::ui::RectTransform> _content;
    engine::Ref<quorvel::Runtime::UI::UITweener> _contentTweener;
    quorvel::Runtime::UI::UITweener::Data _showTweenData;
    quorvel::Runtime::UI::UITweener::Data _hideTweenData;
    engine::PersistentEvent<> _onOpen;
    engine::PersistentEvent<> _onClose;
    bool _showing = false;
};

class PrivacyPolicyMenu : public quorvel::Runtime::UI::Menu {
public:
    void OpenLink();
    void Accept();

protected:
    void OnOpen() override;

private:
    QUORVEL_REFLECTED
    std::string _link;
    engine::Ref<quorvel::Runtime::BoolObject> _accepted;
};

// The level bar's caption: the regular one, or the bonus one on a bonus level.
class LevelBarSelector : public engine::Behaviour {
public:
    void Refresh();
    void OnEnable() override;
    void OnDisable() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::GameObject> _reguralText;
    engine::Ref<engine::GameObject> _bonusLevelText;
    engine::Ref<Game::Scripts::Runtime::Level::BonusLevelManager> _bonusLevelManager;
    uint64_t _token = 0;
};

class UIPathFollower : public engine::Behaviour {
public:
    void Follow();
    void Cancel();
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    QUORVEL_REFLECTED
    std::vector<engine::Ref<engine::Transform>> _points;
    engine::Ref<engine::Transform> _target;
    float _time = 2;
    bool _loop = false;
    std::vector<engine::Vector3> _path; // the points with their end control points
};

} // namespace Game::Scripts::Runtime::UI
