// The scene object that brings up the game's integrations: it starts the publisher's SDK and
// hands itself to each integration (ads, analytics, A/B tests) in list order. The integrations
// read the current level number through it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "foundation/data/VariableRef.h"

#include <string>
#include <vector>

namespace Game::Integrations {

class IntegrationInstance;

class IntegrationManager : public engine::Behaviour {
public:
    int LevelNumber() const { return _levelNumber.Value(); }
    static void Log(const std::string& message);

    void Awake() override;

private:
    QUORVEL_REFLECTED
    quorvel::Runtime::VariableRef<int32_t> _levelNumber{1};
    std::vector<engine::Ref<IntegrationInstance>> _integrationInstances;
};

// One integration brought up by the manager.
class IntegrationInstance : public engine::Behaviour {
public:
    virtual void Init(IntegrationManager& root) = 0;
};

// The integration of type T, reached anywhere in the game through `instance` once it exists.
template <typename T> class IntegrationInstanceOf : public IntegrationInstance {
public:
    static inline engine::Ref<T> instance;

    void Awake() override { Claim(); }

protected:
    // The manager may reach an integration before the integration wakes.
    void Claim() {
        if (instance.Empty()) instance = engine::Ref<T>(static_cast<T*>(this));
    }
};

} // namespace Game::Integrations
