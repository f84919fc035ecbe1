/*
 * Offers gems for a watched advertisement and shows a countdown to local midnight when no claim is
 * possible. OnUpdate calls SetInfo at intervals to switch between the two boxes, and EarnGemsViaAd
 * starts the advertisement and pays in its callback. The waiting flag links them: while it is set
 * the offer shows as unavailable and a second press is refused. The user history decides whether a
 * claim is left, and it is asked both before and after the advertisement.
 */
#include "frontend/daily/daily_cinema.h"

#include "account/account.h"
#include "account/progress/user_history.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/localization/loc_man.h"
#include "core/util_time.h"
#include "engine/audio/audio_source.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "services/ad_manager.h"
#include "services/analytics.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/money/flying_coins.h"
#include "ui/widgets/ui_sounds.h"

namespace game {

ENGINE_REGISTER(DailyCinemaButton, engine::Component);

void DailyCinemaButton::Describe(engine::TypeInfo<DailyCinemaButton>& type) {
    using T = DailyCinemaButton;
    type.Field("activeBox", &T::activeBox).Required();
    type.Field("unactiveBox", &T::unactiveBox).Required();
    type.Field("timerImage", &T::timerImage);
    type.Field("prizeTransform", &T::prizeTransform);
    type.Field("labelTimeLeft", &T::labelTimeLeft);
    type.Handler("EarnGemsViaAd", &T::EarnGemsViaAd);
}

// The phase starts at UPDATE_TIME, so the first frame already fills in the button instead of
// leaving it blank for one interval.
void DailyCinemaButton::OnUpdate() {
    if (phase >= UPDATE_TIME) {
        SetInfo();
        phase = 0;
    }
    phase += engine::Time::Delta();
}

void DailyCinemaButton::SetInfo() {
    if (!Account::IsAccountInitialized()) return;
    const bool can = !waiting && Account::MyAccount().UserHistory->CanClaimDailyCinema();
    activeBox->SetActive(can);
    unactiveBox->SetActive(!can);
    if (can) return;
    const engine::DateTime now = Util::LocalTime();
    // At 18:00 local time six hours are left, so the image fills to 0.25 and the label reads
    // 06:00:00.
    const auto left = now.Date().AddDays(1) - now;
    if (timerImage)
        timerImage->fillAmount = static_cast<float>(static_cast<double>(left.Ticks()) /
                                                    static_cast<double>(engine::TimeSpan::TicksPerDay));
    if (labelTimeLeft) {
        const std::int64_t seconds =
            std::max<std::int64_t>(0, left.Ticks() / engine::TimeSpan::TicksPerSecond);
        labelTimeLeft->text =
            fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
    }
}

void DailyCinemaButton::EarnGemsViaAd() {
    if (waiting || !activeBox->ActiveSelf() || unactiveBox->ActiveSelf() ||
        !Account::MyAccount().UserHistory->CanClaimDailyCinema()) {
        DialogManager::ShowMessage(LocMan::Get("DAILY_CINEMA_UNAVAILABLE_DIALOG_TITLE"),
                                   LocMan::Get("DAILY_CINEMA_UNAVAILABLE_DIALOG_TEXT"));
        return;
    }
    UISounds::PlayClick();
    waiting = true;
    engine::AudioListener::SetPaused(true);
    // The running time scale is kept so that the callback can restore that value, which need not
    // be 1.
    const float heldScale = engine::Time::Scale();
    engine::Time::SetScale(0);
    engine::Ref<DailyCinemaButton> self(this);
    AdManager::Instance().ShowRewardedAd(
        [self, heldScale](AdShowResult result) {
            // Sound and time come back before anything else, whatever the result and even if the
            // button is gone, or the game would stay silent and frozen.
            engine::AudioListener::SetPaused(false);
            engine::Time::SetScale(heldScale);
            if (self) self->waiting = false;
            UserAccount& account = Account::MyAccount();
            // The day's plays may have run out meanwhile (a clock moved on, another screen).
            if (result != AdShowResult::Completed || !account.UserHistory->CanClaimDailyCinema()) {
                UISounds::PlayError();
                if (self) self->SetInfo();
                return;
            }
            // The claim and the gems are both entered before the one save, so the saved account
            // holds them together.
            account.UserHistory->DailyCinemaClaimed();
            UserData::SetString("last_pressed_earn_gems", Util::LocalTime().ToIsoString());
            account.Wallet->AddAmount(Currency::Gem(), Gems, "daily_cinema");
            Account::SaveMyAccount();
            AnalyticsManager::EV_GemsForAD(Gems);
            // The payment does not depend on the button. If it was destroyed meanwhile, only the
            // refresh and the flying gems are left out.
            if (!self) return;
            self->SetInfo();
            const glm::vec3 from =
                self->prizeTransform ? glm::vec3(self->prizeTransform->WorldCenter(), 0) : glm::vec3(0);
            CoinLauncher::LaunchGems(from, Gems);
        },
        "dailyreward");
}

}  // namespace game
