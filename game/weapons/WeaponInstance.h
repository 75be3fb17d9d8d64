// The extra behaviour a few weapons carry on top of their weapon component (a flickering chain, a
// jointed flail, an elemental blade, a beam). Each kind extends the creation step.
#pragma once

#include "engine/core/Behaviour.h"
#include "game/weapons/WeaponComponent.h"

namespace Game::Characters {

class WeaponInstance : public engine::Behaviour {
public:
    WeaponComponent* weaponComponent() const { return _weaponComponent.Get(); }

protected:
    void Awake() override { OnCreate(); }
    // Looks up the weapon component on the same object; kinds call it first.
    virtual void OnCreate();

private:
    engine::Ref<WeaponComponent> _weaponComponent;
};

} // namespace Game::Characters
