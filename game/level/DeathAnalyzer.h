// One link of the death-analysis chain: it looks at a death and tells how much to count for it;
// the first link that counts anything claims the death. Counted deaths pay `_value` coins each.
#pragma once

#include "engine/core/Reflection.h"
#include "foundation/assets/NestedAsset.h"

#include <string>

namespace Game::Characters {
struct DamageResult;
}

namespace Game::Scripts::Runtime::Level {

class DeathObserver;

class DeathAnalyzer : public quorvel::Runtime::NestedAsset {
public:
    // Deaths counted in this level.
    int Count = 0;

    // Shown in the kill report.
    const std::string& UIName() const { return _uiName; }
    int Value() const { return _value; }
    int TotalValue() const { return _value * Count; }

    virtual void Init(DeathObserver& observer) { (void)observer; }
    virtual void Setup(DeathObserver& observer) { (void)observer; }
    virtual void ResetState() { Count = 0; }
    // How much to add to Count; non-zero claims the death.
    virtual int OnAnalyze(const Characters::DamageResult& result) = 0;
    // Counts the death; true when this analyzer claimed it.
    bool Analyze(const Characters::DamageResult& result);

    void SetUIName(std::string name) { _uiName = std::move(name); }
    void SetValue(int value) { _value = value; }

protected:
    DeathAnalyzer() = default;

private:
    QUORVEL_REFLECTED
    std::string _uiName = "Kills";
    int _value = 10;
};

// Every death: the catch-all at the end of the chain.
class ReguralDeath : public DeathAnalyzer {
public:
    int OnAnalyze(const Characters::DamageResult& result) override;
};

class HeadshotKill : public DeathAnalyzer {
public:
    int OnAnalyze(const Characters::DamageResult& result) override;
};

// Deaths dealt by a saw's own dealer.
class SawDeath : public DeathAnalyzer {
public:
    int OnAnalyze(const Characters::DamageResult& result) override;
};

// Starts at the level's hostages and counts each one that dies off, so it ends as the hostages
// still alive.
class HostageSave : public DeathAnalyzer {
public:
    void Setup(DeathObserver& observer) override;
    int OnAnalyze(const Characters::DamageResult& result) override;
};

} // namespace Game::Scripts::Runtime::Level
