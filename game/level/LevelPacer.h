// Paces a level on its own when no screens run the level's loop (a level opened by itself, tool
// runs): raises the level start a moment after the level is in, moves on to the next level a while
// after it is cleared, and restarts it a while after it fails. While screens take over (the start
// scene's level flow) it does nothing. Every event is a content-wired event object.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "foundation/events/EventObject.h"

namespace Game::Scripts::Runtime::Level {

class LevelPacer : public engine::Behaviour {
public:
    // The level screens count themselves in (+1) and out (-1).
    static void ScreensTakeOver(int delta);
    static bool ScreensInCharge();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    QUORVEL_REFLECTED
    void OnCleared();
    void OnFailed();
    engine::Routine Raise(engine::Ref<quorvel::Runtime::EventObject<>> event, float delay);

    float _startDelay = 0.25f;
    float _nextLevelDelay = 1.5f;
    float _restartDelay = 1.5f;
    engine::Ref<quorvel::Runtime::EventObject<>> _levelStarted;
    engine::Ref<quorvel::Runtime::EventObject<>> _levelCleared;
    engine::Ref<quorvel::Runtime::EventObject<>> _levelFailed;
    engine::Ref<quorvel::Runtime::EventObject<>> _nextLevel;
    engine::Ref<quorvel::Runtime::EventObject<>> _restart;
    bool _ending = false;
};

} // namespace Game::Scripts::Runtime::Level
