// The init scene's component that brings up data-asset singletons: `_awake` when it wakes,
// `_start` when the scene starts, both lists ticked every frame and torn down with it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "foundation/singletons/SOSBase.h"

#include <vector>

namespace quorvel::Runtime {

class SOSInitializer : public engine::Behaviour {
protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    QUORVEL_REFLECTED
    void InitializeAll(const std::vector<engine::Ref<SOSBase>>& list, const char* listName);
    SOSBase& Entry(const std::vector<engine::Ref<SOSBase>>& list, size_t index, const char* listName) const;

    std::vector<engine::Ref<SOSBase>> _awake;
    std::vector<engine::Ref<SOSBase>> _start;
    std::vector<engine::Ref<engine::GameObject>> _editorReferences; // authoring only
};

} // namespace quorvel::Runtime
