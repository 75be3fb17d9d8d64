// Asks the store's review service for a rating: request a review flow, then launch it; errors
// are written to the log and nothing is retried.
#pragma once

#include "engine/core/Routine.h"
#include "engine/sdk/ReviewService.h"
#include "foundation/singletons/MonoSingleton.h"

#include <memory>
#include <optional>

namespace Game::Integrations {

class StoreReviewManager : public quorvel::Runtime::MonoSingleton<StoreReviewManager> {
public:
    void Start() override;
    // Called by the rate-us screen.
    void ShowFlow();

private:
    QUORVEL_REFLECTED
    engine::Routine Flow();

    std::unique_ptr<engine::sdk::ReviewService> _reviewManager;
    std::optional<engine::sdk::ReviewInfo> _playReviewInfo;
};

} // namespace Game::Integrations
