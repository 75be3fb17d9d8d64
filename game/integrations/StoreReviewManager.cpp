/*
 * Runs the store's review prompt as a routine in two steps: it requests the review info, then
 * launches the prompt with it. A failure in either step is only logged.
 */
#include "game/integrations/StoreReviewManager.h"

#include "engine/core/Log.h"

namespace Game::Integrations {

using engine::sdk::ReviewErrorCode;
using engine::sdk::ReviewService;

void StoreReviewManager::Start() {
    _reviewManager = std::make_unique<ReviewService>();
}

// Creates the service if this is called before Start.
void StoreReviewManager::ShowFlow() {
    if (!_reviewManager) _reviewManager = std::make_unique<ReviewService>();
    StartRoutine(Flow());
}

engine::Routine StoreReviewManager::Flow() {
    engine::sdk::ReviewOperationPtr request = _reviewManager->RequestReviewFlow();
    // Polled a frame at a time: a capturing predicate inside the await is what this compiler
    // gets wrong across the suspension.
    while (!request->IsDone())
        co_await engine::NextFrame();
    // Without review info there is nothing to launch, so the routine ends here.
    if (request->Error() != ReviewErrorCode::NoError) {
        engine::Log::Info(ReviewService::ErrorName(request->Error()), this);
        co_return;
    }
    // Held in the object while the launch is under way, since the launch spans several frames.
    _playReviewInfo = request->Result();
    engine::sdk::ReviewOperationPtr launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
    while (!launch->IsDone())
        co_await engine::NextFrame();
    // Dropped whether or not the launch succeeded; each new flow requests fresh info.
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
