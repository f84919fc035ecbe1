/*
 * Asks for a rating and records the answer in the user data, saving before the store's review
 * starts. `Answered` and `reviewing` together keep repeated taps from running an answer twice.
 */
#include "frontend/rate_us_panel.h"

#include "account/storage/user_data.h"
#include "core/util_time.h"
#include "engine/content/type_info.h"
#include "frontend/store_review.h"
#include "ui/dynamic_ui.h"
#include "ui/widgets/ui_sounds.h"

namespace game {

void RateUsPanel::Describe(engine::TypeInfo<RateUsPanel>& type) {
    type.Field("panel", &RateUsPanel::panel).Required();
    type.Handler("OnRateUs", &RateUsPanel::OnRateUs);
    type.Handler("OnNoThanks", &RateUsPanel::OnNoThanks);
}

// Resets both flags so the same panel can ask again. The time is saved before the panel appears,
// so the question counts as asked even if no answer follows.
void RateUsPanel::Show() {
    Answered = reviewing = false;
    UserData::SetLong("account.lastRatingQuestion", Util::UTCTime().ToFileTimeUtc());
    UserData::Save();
    panel->Show();
}

void RateUsPanel::OnNoThanks() {
    if (Answered) return;
    UISounds::PlayClick();
    UserData::SetBool("account.userWentToRate", true);
    UserData::Save();
    panel->Hide();
    Answered = true;
}

void RateUsPanel::OnRateUs() {
    // A second tap while the store's review runs starts no second one.
    if (Answered || reviewing) return;
    reviewing = true;
    UISounds::PlayClick();
    UserData::SetBool("account.userWentToRate", true);
    UserData::Save();
    StartRoutine(RateRoutine());
}

// `Answered` turns true only after the review has returned, one further frame has passed and the
// panel was told to hide.
engine::Routine RateUsPanel::RateRoutine() {
    co_await StoreReview();
    co_await engine::NextFrame();
    panel->Hide();
    Answered = true;
    reviewing = false;
}

ENGINE_REGISTER(RateUsPanel, GameComponent);

}  // namespace game
