// The store's in-app review service, as a local stand-in: request a review flow, then launch it
// with the returned information; both are operations that finish at a later frame with an error
// code. Tests choose the errors; the calls are counted.
#pragma once

#include "engine/core/AsyncOperation.h"

#include <memory>
#include <string>

namespace engine::sdk {

enum class ReviewErrorCode { NoError, PlayStoreNotFound, ErrorRequestingFlow, ErrorLaunchingFlow };

struct ReviewInfo {
    int id = 0;
};

// Finishes at the frame after it was made.
class ReviewOperation : public AsyncOperation {
public:
    ReviewErrorCode Error() const { return _error; }
    const ReviewInfo& Result() const { return _info; }

private:
    friend class ReviewService;
    ReviewErrorCode _error = ReviewErrorCode::NoError;
    ReviewInfo _info;
};
using ReviewOperationPtr = std::shared_ptr<ReviewOperation>;

class ReviewService {
public:
    static const char* ErrorName(ReviewErrorCode code);

    ReviewOperationPtr RequestReviewFlow();
    ReviewOperationPtr LaunchReviewFlow(const ReviewInfo& info);

    // Stand-in controls: what the next operations end with, and what has been asked so far.
    static void SetErrors(ReviewErrorCode request, ReviewErrorCode launch);
    static int Requests();
    static int Launches();
};

} // namespace engine::sdk
