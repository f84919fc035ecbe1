/*
 * Asks the store for a review flow and then launches it with the text that the request returned. A
 * failed request ends the routine before the launch.
 */
#include "frontend/store_review.h"

#include "engine/base/log.h"
#include "services/outside_services.h"

#include <memory>
#include <optional>

namespace game {

namespace {

/// Waits for one step of the review; a step that is dropped unanswered counts as failed.
engine::Routine Step(std::shared_ptr<std::optional<ReviewAnswer>> answer, bool launch, std::string info) {
    // The callback and the waiting routine share ownership of the slot, so it stays valid for
    // whichever of them lasts longer.
    OnceCallback<ReviewAnswer> done([answer](ReviewAnswer result) { *answer = std::move(result); },
                                    ReviewAnswer{"NoAnswer", ""});
    auto& extras = *OutsideServices::Current().extras;
    if (launch)
        extras.LaunchReviewFlow(info, std::move(done));
    else
        extras.RequestReviewFlow(std::move(done));
    co_await engine::Until([answer] { return answer->has_value(); });
}

}  // namespace

engine::Routine StoreReview() {
    auto request = std::make_shared<std::optional<ReviewAnswer>>();
    co_await Step(request, false, "");
    if ((*request)->Failed()) {
        engine::LogError("[REVIEW] Android review request failed because: {}", (*request)->error);
        co_return;
    }
    engine::LogInfo("[REVIEW] Android review flow request resulted in: {}", (*request)->text);
    // The second step needs a slot of its own: the first already holds a value, and waiting on it
    // would end at once.
    auto launch = std::make_shared<std::optional<ReviewAnswer>>();
    co_await Step(launch, true, (*request)->text);
    if ((*launch)->Failed())
        engine::LogError("[REVIEW] Android review request failed because: {}", (*launch)->error);
    else
        engine::LogInfo(
            "[REVIEW] Android review flow is finished (but we don't really know what happened): {}",
            (*launch)->text);
}

}  // namespace game
