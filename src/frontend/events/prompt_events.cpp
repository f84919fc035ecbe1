#include "frontend/events/prompt_events.h"

#include "account/storage/user_data.h"
#include "core/util_time.h"
#include "engine/base/date_time.h"
#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "frontend/dialogs/stock_dialogs.h"
#include "frontend/store_review.h"

#include <memory>
#include <optional>

namespace game {

ENGINE_REGISTER(RatingEvent, FrontEndEvent);

bool RatingEvent::InternalCheck(UserAccount&, std::shared_ptr<SessionTracker>) {
    if (UserData::GetBool("account.userWentToRate", false)) return false;
    const auto asked = engine::DateTime::FromFileTimeUtc(UserData::GetLong("account.lastRatingQuestion", 0));
    return (Util::UTCTime() - asked).TotalDays() > RatingQuestionIntervalDays;
}

engine::Routine RatingEvent::InternalRun(UserAccount&, std::shared_ptr<SessionTracker>) {
    co_await engine::RealSeconds(0.6);
    engine::LogInfo("[REVIEW] Asking the user...");
    // Noted before the question opens: a game closed during it does not ask again too soon.
    UserData::SetLong("account.lastRatingQuestion", Util::UTCTime().ToFileTimeUtc());
    UserData::Save();
    auto answer = std::make_shared<std::optional<RatingAnswer>>();
    RatingDialog::Ask([answer](RatingAnswer given) { *answer = given; });
    co_await engine::Until([answer] { return answer->has_value(); });
    if (**answer == RatingAnswer::Later) co_return;
    UserData::SetBool("account.userWentToRate", true);
    UserData::Save();
    if (**answer != RatingAnswer::Yes) co_return;
    engine::LogInfo("[REVIEW] Should show rating...");
    co_await StoreReview();
}

}  // namespace game
