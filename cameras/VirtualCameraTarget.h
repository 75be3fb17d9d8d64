// A target for the engine's virtual camera: announcing it (Change) makes the enabled controller's
// virtual camera follow and look at it, with its own follow offset when it has one.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector3.h"
#include "foundation/extensions/Optional.h"

namespace quorvel::Runtime::Cameras {

struct TransposerSettings {
    engine::Vector3 offset;
};

class VirtualCameraTarget final : public engine::Behaviour {
    QUORVEL_REFLECTED
public:
    VirtualCameraTarget() = default;

    static engine::Event<VirtualCameraTarget*>& onTargetChange();

    quorvel::Extensions::Optional<TransposerSettings> transposerSettings;
    bool AutoselectOnStart() const { return _autoselectOnStart; }
    void SetAutoselectOnStart(bool on) { _autoselectOnStart = on; }

    void Change();

private:
    void Start() override;
    bool _autoselectOnStart = false;
};

} // namespace quorvel::Runtime::Cameras
