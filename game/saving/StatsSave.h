// The level of every upgradable stat, by stat GUID; a stat the file does not know starts at level 1.
#pragma once

#include "saving/AdaptableSave.h"

#include <cstdint>
#include <vector>

namespace Game::Scripts::Runtime::Characters::Stats {

class Stat;

class StatsSave : public quorvel::Runtime::Saving::AdaptableSave {
public:
    struct StatSave : quorvel::Runtime::Saving::AdaptableClass {
        std::int32_t level = 1;
    };

    StatsSave() = default;

    void LoadDefault() override;
    std::vector<quorvel::Runtime::Saving::Entry> Serialize() override;
    void Deserialize(const std::vector<quorvel::Runtime::Saving::Entry>& entries) override;

    void SetStats(std::vector<engine::Ref<Stat>> stats) { _stats = std::move(stats); }

private:
    QUORVEL_REFLECTED
    std::vector<engine::Ref<Stat>> _stats;
};

} // namespace Game::Scripts::Runtime::Characters::Stats
