/*
 * Simulates store review operations that finish through a frame tick. Each request or launch hooks
 * the tick, queues a new operation, then fills in its outcome before returning it; the next tick
 * completes what is queued. The outcome is therefore fixed at the call, and a later SetErrors does
 * not change operations already made. A launch needs the id that a successful request gave out.
 */
#include "engine/sdk/ReviewService.h"

#include "engine/core/EngineLocal.h"
#include "engine/sdk/SdkTicker.h"

#include <vector>

namespace engine::sdk {

namespace {
struct ReviewState {
    bool hooked = false;
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    ReviewErrorCode launchError = ReviewErrorCode::NoError;
    int requests = 0, launches = 0, nextId = 1;
    std::vector<ReviewOperationPtr> pending;
};
EngineLocal<ReviewState> s_review;

void TickReview(float) {
    ReviewState& s = s_review.Get();
    if (s.pending.empty()) return;
    // The queue is swapped out first, so an operation made while these complete joins the next
    // tick's batch and cannot disturb this loop.
    std::vector<ReviewOperationPtr> done;
    done.swap(s.pending);
    for (auto& op : done)
        op->Complete();
}

ReviewOperationPtr Pending() {
    ReviewState& s = s_review.Get();
    HookFrames(s.hooked, &TickReview);
    auto op = std::make_shared<ReviewOperation>();
    s.pending.push_back(op);
    return op;
}
} // namespace

const char* ReviewService::ErrorName(ReviewErrorCode code) {
    switch (code) {
    case ReviewErrorCode::NoError:
        return "NoError";
    case ReviewErrorCode::PlayStoreNotFound:
        return "PlayStoreNotFound";
    case ReviewErrorCode::ErrorRequestingFlow:
        return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow:
        return "ErrorLaunchingFlow";
    }
    return "Unknown";
}

ReviewOperationPtr ReviewService::RequestReviewFlow() {
    ReviewOperationPtr op = Pending();
    ReviewState& s = s_review.Get();
    ++s.requests;
    op->_error = s.requestError;
    // Ids start at 1, so an info left at 0 marks a failed request.
    if (op->_error == ReviewErrorCode::NoError) op->_info.id = s.nextId++;
    return op;
}

ReviewOperationPtr ReviewService::LaunchReviewFlow(const ReviewInfo& info) {
    ReviewOperationPtr op = Pending();
    ReviewState& s = s_review.Get();
    ++s.launches;
    // An id of 0 fails the launch whatever launch error was chosen.
    op->_error = info.id ? s.launchError : ReviewErrorCode::ErrorLaunchingFlow;
    return op;
}

void ReviewService::SetErrors(ReviewErrorCode request, ReviewErrorCode launch) {
    ReviewState& s = s_review.Get();
    s.requestError = request;
    s.launchError = launch;
}
int ReviewService::Requests() {
    return s_review.Get().requests;
}
int ReviewService::Launches() {
    return s_review.Get().launches;
}

} // namespace engine::sdk
