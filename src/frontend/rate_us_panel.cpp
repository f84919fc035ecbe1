#include "frontend/rate_us_panel.h"

#include "account/storage/user_data.h"
#include "core/util_time.h"
#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "ui/dynamic_ui.h"
#include "ui/widgets/ui_sounds.h"

#include <memory>

namespace game {

namespace {

RateUsPanel::ReviewFlow& Flow() {
    static RateUsPanel::ReviewFlow flow;
    return flow;
}

}  // namespace

void RateUsPanel::Describe(engine::TypeInfo<RateUsPanel>& type) {
    type.Field("panel", &RateUsPanel::panel).Required();
    type.Handler("OnRateUs", &RateUsPanel::OnRateUs);
    type.Handler("OnNoThanks", &RateUsPanel::OnNoThanks);
}

void RateUsPanel::SetReviewFlow(ReviewFlow flow) {
    Flow() = std::move(flow);
}

void RateUsPanel::Show() {
    Answered = false;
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
    if (Answered) return;
    UISounds::PlayClick();
    UserData::SetBool("account.userWentToRate", true);
    UserData::Save();
    StartRoutine(RateRoutine());
}

engine::Routine RateUsPanel::RateRoutine() {
    auto ended = std::make_shared<bool>(false);
    if (Flow()) {
        Flow()([ended] { *ended = true; });
    } else {
        engine::LogInfo("[REVIEW] This platform has no review flow; thanks for the thought.");
        *ended = true;
    }
    co_await engine::Until([ended] { return *ended; });
    co_await engine::NextFrame();
    panel->Hide();
    Answered = true;
}

ENGINE_REGISTER(RateUsPanel, GameComponent);

}  // namespace game
