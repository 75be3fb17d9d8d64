// How the hero moves: it never walks, its weapons are pushed and drag the limp body after them.
// Joystick mode pushes along the stick every physics step while it is held; swipe mode launches
// the weapons along the swipe when the pointer is released, for a while, shaped by a curve.
// While the pointer is down the body's balance is off.
#pragma once

#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/Joystick.h"
#include "foundation/references/CompRef.h"
#include "game/characters/CharacterModuleBase.h"

namespace Game::Characters {

class WeaponsController;

enum class ControlMode { Joystik = 0, Swipes = 1 };

class RagdollLauncher : public CharacterModuleBase {
public:
    // Releases the stick, then switches the launcher on or off (death and revival do).
    void SetActive(bool state);
    // One push of every equipped weapon, weakened in slow motion. The hips are never pushed.
    void AddForce(const engine::Vector3& force, engine::ForceMode mode);
    engine::Routine AddContiniousForce(engine::Vector3 force, engine::ForceMode mode, float duration,
                                       engine::AnimationCurve curve);
    // The share of a push a physics step gives: 1 at a 0.01 s step and normal speed.
    static float ForceStepFactor();

    ControlMode Mode() const { return _controlMode; }
    // The stick is drawn only when it steers; swipes keep it for its drag area alone.
    void SetMode(ControlMode mode);
    bool Swiping() const { return _swipe.IsRunning(); }
    engine::ui::Joystick* Input() const { return _input.Reference(); }

protected:
    void Init() override;
    void LateInit() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    QUORVEL_REFLECTED
    void SetBalance(bool on);
    void ShowStick();

    ControlMode _controlMode = ControlMode::Swipes;
    float _joysticForce = 1000;
    engine::ForceMode _joysticForceMode = engine::ForceMode::Force;
    quorvel::Runtime::CompRef<engine::ui::Joystick> _input;
    float _swipeDuration = 1;
    float _swipeForce = 1000;
    engine::ForceMode _swipeForceMode = engine::ForceMode::Force;
    engine::AnimationCurve _swipeForceCurve;
    engine::Ref<WeaponsController> _weapons;
    engine::Vector2 _direction;
    engine::RoutineHandle _swipe;
    engine::Vector2 _pressPos;
    uint64_t _deathToken = 0, _reviveToken = 0;
};

} // namespace Game::Characters
