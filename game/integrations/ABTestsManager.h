// Remote A/B-test values landing in data objects: every entry starts at its default, and each
// remote-configuration update sets the entries whose remote text converts to their type. The
// rest of the game only reads the data objects.
#pragma once

#include "foundation/data/DataObject.h"
#include "game/integrations/IntegrationManager.h"

#include <optional>
#include <string>
#include <vector>

namespace Game::Integrations {

class ABTestsManager : public IntegrationInstanceOf<ABTestsManager> {
public:
    template <typename T> struct Entry {
        std::string key;
        T defaultValue{};
        engine::Ref<quorvel::Runtime::DataObject<T>> dataObject;
    };

    // Remote texts are read the same on every device, whatever its language: "0.5" is a half.
    static std::optional<int32_t> ParseInt(const std::string& text);
    static std::optional<bool> ParseBool(const std::string& text);
    static std::optional<float> ParseFloat(const std::string& text);

    void Init(IntegrationManager& root) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRemoteConfigsUpdated();

private:
    QUORVEL_REFLECTED
    std::vector<Entry<int32_t>> _ints;
    std::vector<Entry<bool>> _bools;
    std::vector<Entry<float>> _floats;
    std::vector<Entry<std::string>> _strings;
};

} // namespace Game::Integrations
