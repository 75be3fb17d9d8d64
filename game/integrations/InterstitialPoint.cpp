/*
 * Decides whether a moment of play asks for an interstitial. RequestInterstitial compares the
 * current mode with this point's identifier, waits out the optional delay, and then ShowInter
 * checks the placement and passes it to the ads manager, which applies its own limits.
 */
#include "game/integrations/InterstitialPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/timers/DelayedCall.h"
#include "game/integrations/AdsManager.h"

namespace Game::Integrations {

std::string InterModeComparer::ModeName() const {
    const auto* id = _modeIdentifier.Get();
    return id ? id->SelfName() : std::string();
}

// The identifier must be present: without it the name is empty and would match a mode that is
// still an empty string.
bool InterModeComparer::ModeActive() const {
    const auto* mode = _currentMode.Get();
    return mode && _modeIdentifier.Get() && mode->Value() == ModeName();
}

// The mode is checked once, before the delay; a change during the wait does not cancel the
// request.
void InterstitialPoint::RequestInterstitial() {
    if (!ModeActive()) return;
    if (_delay.enabled) {
        // The point may be gone when the delay ends, so the callback looks it up again instead of
        // holding a raw pointer.
        engine::Ref<InterstitialPoint> self(this);
        quorvel::Runtime::DelayedCall::WaitForSeconds(_delay.value, [self] {
            if (InterstitialPoint* point = self.Get()) point->ShowInter();
        });
    } else {
        ShowInter();
    }
}

void InterstitialPoint::ShowInter() {
    IntegrationManager::Log("inter mode: " + ModeName() + " is active, requesting inter.");
    // An empty placement or the untouched default means the point was not set up, so it logs an
    // error naming the object and shows nothing.
    if (_placemnt.empty() || _placemnt == NULL_PLACEMENT) {
        engine::Log::Error(std::string(NULL_PLACEMENT) + " on object: " + gameObject().Name(), this);
        return;
    }
    if (AdsManager* ads = AdsManager::instance.Get()) ads->TryToShowInterstitial(_placemnt);
}

} // namespace Game::Integrations

namespace GI = Game::Integrations;

QUORVEL_TYPE_NAMED(GI::InterModeComparer, "InterModeComparer") {
    type.Base<engine::Behaviour>()
        .Field<&GI::InterModeComparer::_currentMode>("_currentMode")
        .Field<&GI::InterModeComparer::_modeIdentifier>("_modeIdentifier");
}
QUORVEL_TYPE_NAMED(GI::InterstitialPoint, "InterstitialPoint") {
    type.Base<GI::InterModeComparer>()
        .Field<&GI::InterstitialPoint::_placemnt>("_placemnt")
        .Field<&GI::InterstitialPoint::_delay>("_delay")
        .Method<&GI::InterstitialPoint::RequestInterstitial>("RequestInterstitial")
        .Method<&GI::InterstitialPoint::ShowInter>("ShowInter");
}
