// A hostage's role: the hero's touch starts a short timer, after which the hostage plays its
// rescue animation and its captivity decorations go; killed within that time, it is not saved.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "foundation/interactions/CollidableObject.h"
#include "foundation/timers/TimedEvent.h"
#include "game/characters/EntityBase.h"

#include <string>
#include <vector>

namespace Game::Characters {

class Hostage : public EntityBase {
public:
    bool InteractedWithPlayer() const { return _interactedWithPlayer; }
    void Save();

    void InitEntity() override;
    void OnDeath(const DamageResult& cause) override;

protected:
    void OnDestroy() override;

private:
    QUORVEL_REFLECTED
    void OnDetection(engine::Collider& other);

    std::string _saveAnimation = "HostageSave";
    float _saveDelay = 0.25f;
    engine::Ref<quorvel::Runtime::Interactions::CollidableObject> _playerDetectionTrigger;
    std::vector<engine::Ref<engine::GameObject>> _hostageDecore;
    quorvel::Runtime::TimedEvent _saveTimer;
    bool _interactedWithPlayer = false;
};

} // namespace Game::Characters
