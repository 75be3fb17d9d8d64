#include "game/integrations/StoreReviewManager.h"

#include "engine/core/Log.h"

namespace Game::Integrations {

using engine::sdk::ReviewErrorCode;
using engine::sdk::ReviewService;

void StoreReviewManager::Start() {
    _reviewManager = std::make_unique<ReviewService>();
}

void StoreReviewManager::ShowFlow() {
    if (!_reviewManager) _reviewManager = std::make_unique<ReviewService>();
    StartRoutine(Flow());
}

engine::Routine StoreReviewManager::Flow() {
    engine::sdk::ReviewOperationPtr request = _reviewManager->RequestReviewFlow();
    co_await engine::WaitUntil([request] { return request->IsDone(); });
    if (request->Error() != ReviewErrorCode::NoError) {
        engine::Log::Info(ReviewService::ErrorName(request->Error()), this);
        co_return;
    }
    _playReviewInfo = request->Result();
    engine::sdk::ReviewOperationPtr launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
    co_await engine::WaitUntil([launch] { return launch->IsDone(); });
    _playReviewInfo.reset();
    if (launch->Error() != ReviewErrorCode::NoError)
        engine::Log::Info(ReviewService::ErrorName(launch->Error()), this);
}

} // namespace Game::Integrations

namespace GI = Game::Integrations;

QUORVEL_TYPE_NAMED(GI::StoreReviewManager, "StoreReviewManager") {
    type.Base<engine::Behaviour>().Method<&GI::StoreReviewManager::ShowFlow>("ShowFlow");
    GI::StoreReviewManager::RegisterFields(type);
}
