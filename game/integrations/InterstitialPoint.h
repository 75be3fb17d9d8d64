// Moments of play that may offer an interstitial. A point asks only while the A/B "inter mode"
// (a string data object) names its mode identifier, so several points can stand at one moment
// and the remote test decides which of them speaks.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "foundation/assets/Identifier.h"
#include "foundation/data/StringObject.h"
#include "foundation/extensions/Optional.h"

#include <string>

namespace Game::Integrations {

class InterModeComparer : public engine::Behaviour {
public:
    bool ModeActive() const;

protected:
    std::string ModeName() const;

private:
    QUORVEL_REFLECTED
    engine::Ref<quorvel::Runtime::StringObject> _currentMode;
    engine::Ref<quorvel::Runtime::Identifier> _modeIdentifier;
};

class InterstitialPoint : public InterModeComparer {
public:
    static constexpr const char* NULL_PLACEMENT = "NULL_PLACEMENT";

    // Wired in content to the moment that should offer an interstitial.
    void RequestInterstitial();
    void ShowInter();

private:
    QUORVEL_REFLECTED
    std::string _placemnt = NULL_PLACEMENT;
    quorvel::Extensions::Optional<float> _delay;
};

} // namespace Game::Integrations
