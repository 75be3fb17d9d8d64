// Sets the application's target frame rate when created (a scene places one where it matters).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

namespace quorvel::Runtime {

class FramerateAdjuster : public engine::Behaviour {
public:
    int targetFramerate = 60;

protected:
    void Awake() override;
};

} // namespace quorvel::Runtime
