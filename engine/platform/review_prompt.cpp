/*
 * Shows no dialog; a request only raises a counter and logs.
 */
#include "engine/platform/review_prompt.h"

#include "engine/core/log.h"

namespace engine {

void LoggingReviewPrompt::requestReview() {
    ++requests_;
    logInfo("Review prompt requested (no store on this platform)");
}

}  // namespace engine
