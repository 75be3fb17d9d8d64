/*
 * Drives several small interface behaviours that do not depend on one another: a hint hidden by a
 * press, a drop-down that scales open and shut, a consent menu, a caption that follows the level
 * type, and an object moved along a spline. Targets are looked up through engine::Ref at each use,
 * and missing ones are skipped. The level-load and tween-complete callbacks hold a Ref to their
 * owner rather than a bare pointer, so they do nothing once it is gone.
 */
#include "game/ui/other/OtherScreens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Browser.h"
#include "engine/tween/Spline.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/level/BonusLevelManager.h"
#include "scenes/WorldGraphManager.h"

namespace Game::Scripts::Runtime::UI {

// The hint comes back each time the component is enabled, not just the first time.
void JoystickMessage::OnEnable() {
    if (engine::GameObject* hint = _target.Get()) hint->SetActive(true);
}

void JoystickMessage::OnPointerDown(engine::ui::PointerEventData&) {
    if (engine::GameObject* hint = _target.Get(); hint && hint->ActiveSelf()) hint->SetActive(false);
}

// Puts the content at its hidden scale at once, without a tween, to match _showing starting as
// false. The tween data supplies x and y, and z keeps its own value.
void DropdownSettings::Start() {
    if (engine::ui::RectTransform* content = _content.Get()) {
        const engine::Vector3 s = content->LocalScale();
        content->SetLocalScale({_hideTweenData.scale.x, _hideTweenData.scale.y, s.z});
    }
}

// The event fires before _showing changes, so a listener that asks Showing() still gets the old
// state. Without a tweener the events and the flag work as usual and just the animation is
// missing.
void DropdownSettings::Toggle() {
    quorvel::Runtime::UI::UITweener* tweener = _contentTweener.Get();
    if (_showing) {
        if (tweener) tweener->data().Copy(_hideTweenData);
        _onClose.Invoke();
        _showing = false;
    } else {
        if (tweener) tweener->data().Copy(_showTweenData);
        _onOpen.Invoke();
        _showing = true;
    }
    if (tweener) {
        // A quick second press can arrive while the last tween is still running. It is cancelled
        // first so that the two do not compete for the scale.
        tweener->Cancel();
        tweener->Scale();
    }
}

// A player who has already accepted does not see the menu stay open: it closes as soon as it
// opens.
void PrivacyPolicyMenu::OnOpen() {
    if (_accepted.Get() && _accepted.Get()->Value()) Close();
}

void PrivacyPolicyMenu::OpenLink() {
    engine::Browser::Open(_link);
}

void PrivacyPolicyMenu::Accept() {
    // The consent is stored before the menu closes, so whatever reacts to the closing can already
    // read it.
    if (auto* accepted = _accepted.Get()) accepted->SetValue(true);
    Close();
}

void LevelBarSelector::OnEnable() {
    engine::Ref<LevelBarSelector> self(this);
    _token = quorvel::Runtime::SceneManagement::WorldGraphManager::afterLevelLoad.Add([self] {
        if (LevelBarSelector* s = self.Get()) s->Refresh();
    });
    // The subscription reports only later loads, so the captions are also set here for the level
    // that is already running.
    Refresh();
}

void LevelBarSelector::OnDisable() {
    quorvel::Runtime::SceneManagement::WorldGraphManager::afterLevelLoad.Remove(_token);
}

// A missing manager counts as a regular level. Both captions are set from one flag, so they are
// never both switched on here.
void LevelBarSelector::Refresh() {
    const bool bonus = _bonusLevelManager.Get() && _bonusLevelManager.Get()->CurrentLevelIsBonus();
    if (engine::GameObject* regular = _reguralText.Get()) regular->SetActive(!bonus);
    if (engine::GameObject* b = _bonusLevelText.Get()) b->SetActive(bonus);
}

// The first and last points are doubled to serve as the spline's end control points: A, B, C
// becomes A, A, B, C, C. Positions are read once here, so points that move later do not change the
// path.
void UIPathFollower::Awake() {
    _path.clear();
    for (auto& ref : _points)
        if (engine::Transform* p = ref.Get()) _path.push_back(p->Position());
    if (_path.empty()) return;
    _path.insert(_path.begin(), _path.front());
    _path.push_back(_path.back());
}

void UIPathFollower::OnEnable() {
    // Clears any tween left on the target, so that two runs do not pull at it together.
    Cancel();
    Follow();
}

void UIPathFollower::OnDisable() {
    Cancel();
}

// The tween is found through the target's game object, as no handle to it is kept.
void UIPathFollower::Cancel() {
    if (engine::Transform* target = _target.Get()) engine::Tweens::Cancel(target->gameObject());
}

void UIPathFollower::Follow() {
    engine::Transform* target = _target.Get();
    // A spline needs two control points and two points on the path.
    if (!target || _path.size() < 4) return;
    engine::Ref<UIPathFollower> self(this);
    // Looping is done by calling Follow again on completion, which starts a fresh tween over the
    // same path. The activity check ends the loop when the object is inactive, and clearing _loop
    // lets the current run be the last.
    engine::Tweens::MoveSpline(target->gameObject(), engine::Spline(_path), _time).SetOnComplete([self] {
        if (UIPathFollower* f = self.Get(); f && f->_loop && f->gameObject().ActiveInHierarchy()) f->Follow();
    });
}

} // namespace Game::Scripts::Runtime::UI

namespace GU = Game::Scripts::Runtime::UI;

QUORVEL_TYPE_NAMED(GU::JoystickMessage, "JoystickMessage") {
    type.Base<engine::Behaviour>().Field<&GU::JoystickMessage::_target>("_target");
}
QUORVEL_TYPE_NAMED(GU::DropdownSettings, "DropdownSettings") {
    type.Base<engine::Behaviour>()
        .Field<&GU::DropdownSettings::_content>("_content")
        .Field<&GU::DropdownSettings::_contentTweener>("_contentTweener")
        .Field<&GU::DropdownSettings::_showTweenData>("_showTweenData")
        .Field<&GU::DropdownSettings::_hideTweenData>("_hideTweenData")
        .Field<&GU::DropdownSettings::_onOpen>("_onOpen")
        .Field<&GU::DropdownSettings::_onClose>("_onClose")
        .Method<&GU::DropdownSettings::Toggle>("Toggle");
}
QUORVEL_TYPE_NAMED(GU::PrivacyPolicyMenu, "PrivacyPolicyMenu") {
    type.Base<quorvel::Runtime::UI::Menu>()
        .Field<&GU::PrivacyPolicyMenu::_link>("_link")
        .Field<&GU::PrivacyPolicyMenu::_accepted>("_accepted")
        .Method<&GU::PrivacyPolicyMenu::OpenLink>("OpenLink")
        .Method<&GU::PrivacyPolicyMenu::Accept>("Accept");
}
QUORVEL_TYPE_NAMED(GU::LevelBarSelector, "LevelBarSelector") {
    type.Base<engine::Behaviour>()
        .Field<&GU::LevelBarSelector::_reguralText>("_reguralText")
        .Field<&GU::LevelBarSelector::_bonusLevelText>("_bonusLevelText")
        .Field<&GU::LevelBarSelector::_bonusLevelManager>("_bonusLevelManager");
}
// _path is not registered because Awake rebuilds it from _points.
QUORVEL_TYPE_NAMED(GU::UIPathFollower, "UIPathFollower") {
    type.Base<engine::Behaviour>()
        .Field<&GU::UIPathFollower::_points>("_points")
        .Field<&GU::UIPathFollower::_target>("_target")
        .Field<&GU::UIPathFollower::_time>("_time")
        .Field<&GU::UIPathFollower::_loop>("_loop")
        .Method<&GU::UIPathFollower::Follow>("Follow")
        .Method<&GU::UIPathFollower::Cancel>("Cancel");
}
