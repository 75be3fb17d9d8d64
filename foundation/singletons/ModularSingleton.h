// A component singleton keyed by an identifier asset rather than by its type, so one prefab
// can serve as several singletons; the winner announces itself through `_onInitialize`.
#pragma once

#include "engine/assets/PersistentEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "foundation/singletons/SingletonIdentifier.h"

namespace quorvel::Runtime {

class ModularSingleton : public engine::Behaviour {
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    QUORVEL_REFLECTED
    bool _persistent = false;
    engine::Ref<SingletonIdentifier> _identifier;
    engine::PersistentEvent<> _onInitialize;
};

} // namespace quorvel::Runtime
