// A data asset that a scene's SOSInitializer brings up, ticks each frame and tears down
// (the save system, the popup and audio managers, pool groups).
#pragma once

#include "engine/assets/Asset.h"

namespace quorvel::Runtime {

class SOSBase : public engine::Asset {
public:
    // False when this asset was already brought up (or another holds its slot).
    virtual bool Initialize() = 0;
    virtual void Update() {}
    virtual bool Destruct() = 0;

protected:
    SOSBase() = default;
};

} // namespace quorvel::Runtime
