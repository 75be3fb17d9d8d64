/*
 * Turns stick or swipe input into pushes on the equipped weapons' bodies. Update reads the input
 * each frame: it stores the stick's direction for FixedUpdate to push with, or on release starts a
 * routine that pushes once per physics step. Both routes end in AddForce, which gets its weapons
 * from the WeaponsController cached in LateInit. Pressing turns balance off; a joystick release
 * restores it at once, a swipe only when its routine runs out.
 */
#include "game/weapons/RagdollLauncher.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "foundation/input/Input.h"
#include "game/characters/ActiveRagdoll.h"
#include "game/characters/DamagableCharacter.h"
#include "game/level/GameStateObserver.h"
#include "game/weapons/WeaponsController.h"

namespace Game::Characters {

using quorvel::Runtime::Input;

namespace {
bool LevelCleared() {
    return Game::Scripts::Runtime::Level::GameStateObserver::levelCleared;
}

// Zero for a zero-length input, never NaN.
engine::Vector2 Direction(engine::Vector2 v) {
    const float length = v.Magnitude();
    // The negated comparison also rejects NaN, since comparing with NaN is false. An accepted {3,
    // 4} has length 5 and becomes {0.6, 0.8}.
    if (!(length > 1e-6f) || !std::isfinite(length)) return {0, 0};
    return v / length;
}
} // namespace

float RagdollLauncher::ForceStepFactor() {
    // A 0.02 s step at normal speed gives 2; at half speed it gives 1.
    return engine::Time::FixedDeltaTime() * 100.0f * engine::Time::TimeScale();
}

void RagdollLauncher::Init() {
    ShowStick();
    SetActive(true);
}

void RagdollLauncher::SetMode(ControlMode mode) {
    _controlMode = mode;
    ShowStick();
}

void RagdollLauncher::ShowStick() {
    if (engine::ui::Joystick* stick = _input.Reference())
        stick->SetShown(_controlMode == ControlMode::Joystik);
}

void RagdollLauncher::LateInit() {
    if (owner) owner->CacheModule(_weapons);
    if (DamagableCharacter* damage = damagableCharacter()) {
        // The tokens let OnDestroy remove exactly these two handlers, which capture this and must
        // not outlive the launcher.
        _deathToken = damage->onDeath.Add([this](const DamageResult&) { SetActive(false); });
        _reviveToken = damage->onRevive.Add([this] { SetActive(true); });
    }
}

void RagdollLauncher::OnDestroy() {
    if (DamagableCharacter* damage = owner ? damagableCharacter() : nullptr) {
        damage->onDeath.Remove(_deathToken);
        damage->onRevive.Remove(_reviveToken);
    }
}

void RagdollLauncher::SetActive(bool state) {
    // The stick is released whichever way the switch goes, so death and revival both begin with it
    // let go.
    if (engine::ui::Joystick* stick = _input.Reference()) stick->Release();
    SetEnabled(state);
}

void RagdollLauncher::SetBalance(bool on) {
    if (ActiveRagdoll* body = owner ? ragdoll() : nullptr) body->SetUseBalance(on);
}

void RagdollLauncher::AddForce(const engine::Vector3& force, engine::ForceMode mode) {
    WeaponsController* weapons = _weapons.Get();
    if (!weapons) return;
    const engine::Vector3 push = force * ForceStepFactor();
    for (WeaponComponent* weapon : weapons->GetWeapons()) {
        engine::Rigidbody* body = weapon->Rigidbody();
        if (!body) continue;
        // Clearing the velocity makes each push replace the body's linear motion, so repeated
        // steps do not pile up speed.
        body->SetVelocity({0, 0, 0});
        body->AddForce(push, mode);
    }
}

// The force and curve are taken by value because the coroutine needs them after it suspends, when
// a reference to a caller's local would dangle.
engine::Routine RagdollLauncher::AddContiniousForce(engine::Vector3 force, engine::ForceMode mode,
                                                    float duration, engine::AnimationCurve curve) {
    float t = 0;
    while (t < duration) {
        // For a duration of 2 and t of 0.5 the curve is read at 0.25. A duration of zero or less
        // skips the loop, so the range here is never empty.
        const float k = curve.Evaluate(engine::Mathf::InverseLerp(0, duration, t));
        AddForce(force * k, mode);
        co_await engine::WaitForFixedUpdate();
        t += engine::Time::FixedDeltaTime();
    }
    // Not reached when Update stops the routine; the swipe that replaces it then restores balance.
    SetBalance(true);
}

void RagdollLauncher::Update() {
    engine::ui::Joystick* stick = _input.Reference();
    if (LevelCleared() || !stick) return;
    _direction = Direction(stick->Direction());
    const engine::Vector2 pointer = Input::pointerPosition();
    if (Input::PointerPressed()) {
        SetBalance(false);
        _pressPos = pointer;
    }
    if (!Input::PointerUp()) return;
    if (_controlMode == ControlMode::Swipes) {
        // A new swipe replaces the running one; balance stays off in between.
        if (_swipe.IsRunning()) StopRoutine(_swipe);
        // Only the swipe's direction counts, not its length: from (100, 100) to (400, 500) gives
        // (0.6, 0.8), so a _swipeForce of 1000 makes the force (600, 800, 0).
        const engine::Vector2 d = Direction(pointer - _pressPos);
        const engine::Vector3 force(d.x * _swipeForce, d.y * _swipeForce, 0);
        _swipe = StartRoutine(AddContiniousForce(force, _swipeForceMode, _swipeDuration, _swipeForceCurve));
    } else {
        SetBalance(true);
    }
}

void RagdollLauncher::FixedUpdate() {
    // The level check is repeated because Update stops refreshing _direction once the level is
    // cleared, and the last direction would otherwise keep pushing.
    if (LevelCleared() || _controlMode != ControlMode::Joystik) return;
    // A centred stick skips AddForce altogether, which also spares the weapons its velocity reset.
    if (_direction.Magnitude() > 0)
        AddForce({_direction.x * _joysticForce, _direction.y * _joysticForce, 0}, _joysticForceMode);
}

} // namespace Game::Characters

QUORVEL_ENUM(Game::Characters::ControlMode, {{"Joystik", 0}, {"Swipes", 1}});

QUORVEL_TYPE_NAMED(quorvel::Runtime::CompRef<engine::ui::Joystick>, "CompRef<Joystick>") {
    quorvel::Runtime::CompRef<engine::ui::Joystick>::RegisterFields(type);
}

QUORVEL_TYPE_NAMED(Game::Characters::RagdollLauncher, "RagdollLauncher") {
    using Game::Characters::RagdollLauncher;
    type.Base<Game::Characters::CharacterModuleBase>()
        .Field<&RagdollLauncher::_controlMode>("_controlMode")
        .Field<&RagdollLauncher::_joysticForce>("_joysticForce")
        .Field<&RagdollLauncher::_joysticForceMode>("_joysticForceMode")
        .Field<&RagdollLauncher::_input>("_input")
        .Field<&RagdollLauncher::_swipeDuration>("_swipeDuration")
        .Field<&RagdollLauncher::_swipeForce>("_swipeForce")
        .Field<&RagdollLauncher::_swipeForceMode>("_swipeForceMode")
        .Field<&RagdollLauncher::_swipeForceCurve>("_swipeForceCurve")
        .Method<&RagdollLauncher::SetActive>("SetActive");
}
