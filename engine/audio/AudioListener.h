// The ears of the scene: spatial sources are heard from this object's position and facing.
// The most recently enabled listener is the one in use; without one, the world origin facing +Z.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    AudioListener() = default;
    ~AudioListener() override;

    static AudioListener* Active();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
