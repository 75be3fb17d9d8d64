// The hero's role: on death it offers a revive while revives remain, else fails the level; it
// plays the win animation when the level is cleared, and comes back on a revive.
#pragma once

#include "foundation/events/EventObject.h"
#include "game/characters/EntityBase.h"
#include "game/characters/Feedback.h"

#include <string>

namespace Game::Characters {

class PickuperModule;

class Player : public EntityBase {
public:
    // Only a dead hero revives; the count of revives is not checked here.
    void Revive();
    int RevivesCount() const { return _revivesCount; }
    int MaxRevivesCount() const { return _maxRevivesCount; }

    void InitEntity() override;
    void OnDeath(const DamageResult& cause) override;
    void OnLevelCleared() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<quorvel::Runtime::EventObject<>> _onDeath;
    engine::Ref<quorvel::Runtime::EventObject<>> _onLevelFail;
    engine::Ref<quorvel::Runtime::EventObject<>> _reviveTrigger;
    std::string _winAnimation = "Win";
    AudioEventRef _winAudio;
    int _maxRevivesCount = 1;
    engine::Ref<PickuperModule> _pickuper;
    int _revivesCount = 0;
};

} // namespace Game::Characters
