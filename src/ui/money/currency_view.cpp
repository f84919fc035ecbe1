/*
 * Keeps one wallet currency on screen up to date. OnStart subscribes to the wallet and shows the
 * first number; from then on OnChange either runs AnimateChange, if the node is active, or writes
 * the number at once. Both end in ShowNumber, which also records displayedAmount, the value the
 * next count starts from. Energy has a second path: StartCountdown loops a tween sequence that
 * calls UpdateTime once a second until the wallet reaches the limit.
 */
#include "ui/money/currency_view.h"

#include "account/account.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/util.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

ENGINE_REGISTER(CurrencyView, engine::Component);

void CurrencyView::Describe(engine::TypeInfo<CurrencyView>& type) {
    type.Field("Icon", &CurrencyView::Icon);
    type.Field("Fill", &CurrencyView::Fill);
    type.Field("Text", &CurrencyView::Text).Required();
    type.Field("CurrencyKey", &CurrencyView::CurrencyKey).Required();
    type.Field("DelayAdditions", &CurrencyView::DelayAdditions);
    type.Field("showLimits", &CurrencyView::showLimits);
    type.Field("maxIndicator", &CurrencyView::maxIndicator);
    type.Field("hideIfEmpty", &CurrencyView::hideIfEmpty);
    type.Field("TimeLeft", &CurrencyView::TimeLeft);
    type.Field("iconObj", &CurrencyView::iconObj);
}

void CurrencyView::OnStart() {
    auto& account = Account::MyAccount();
    auto& wallet = *account.Wallet;
    changes = wallet.OnAmountChange.Subscribe(
        [this](const Currency& currency, std::int32_t amount) { OnChange(currency, amount); });
    myCurrency = Currency::GetByKey(CurrencyKey);
    if (!myCurrency) return;
    // The ZBD counter stays hidden until HasFinishedZBDFTUE is true. The early return also skips
    // hideIfEmpty below, which could show the node again.
    if (myCurrency->ID == Currency::ZBD().ID) {
        const bool introduced = account.HasFinishedZBDFTUE();
        Owner().SetActive(introduced);
        if (!introduced) return;
    }
    const auto limit = Wallet::GetCurrentLimitFor(myCurrency);
    const auto amount = static_cast<int>(std::clamp<std::int64_t>(wallet[*myCurrency], 0, limit));
    ShowNumber(amount);
    if (Fill) Fill->Owner().SetActive(myCurrency->IsLimited);
    if (hideIfEmpty) Owner().SetActive(amount != 0);
    if (myCurrency->ID == Currency::Energy().ID) {
        engine::Tweens::Kill(CountdownId());
        if (wallet[*myCurrency] < limit) StartCountdown();
    }
}

void CurrencyView::OnDestroy() {
    if (engine::Application::Exists()) engine::Tweens::Kill(CountdownId());
    changes.Reset();
}

std::string CurrencyView::CountdownId() const {
    return "TimeUpdate" + std::to_string(Slot());
}

// Kills its own earlier sequence first, so that two never count timeLeft down together. The
// callback comes before the interval, so the text is updated at the start and not a second later.
void CurrencyView::StartCountdown() {
    engine::Tweens::Kill(CountdownId());
    timeLeft = Account::MyAccount().GetTimeLeft(0);
    const engine::Ref<CurrencyView> self(this);
    auto sequence = engine::Tweens::NewSequence(self);
    sequence->AppendCallback([self] {
        if (self) self->UpdateTime();
    });
    sequence->AppendInterval(1);
    sequence->SetLoops(-1)->SetUnscaled()->SetId(CountdownId());
}

void CurrencyView::UpdateTime() {
    if (!myCurrency || !TimeLeft) return;
    auto& wallet = *Account::MyAccount().Wallet;
    if (wallet[*myCurrency] >= Wallet::GetCurrentLimitFor(myCurrency)) {
        engine::Tweens::Kill(CountdownId());
        TimeLeft->Owner().SetActive(false);
        return;
    }
    TimeLeft->Owner().SetActive(true);
    if (timeLeft != engine::TimeSpan::MinValue() && timeLeft.TotalSeconds() > 0)
        TimeLeft->text =
            fmt::format("{:02}:{:02}:{:02}", timeLeft.Hours(), timeLeft.Minutes(), timeLeft.Seconds());
    timeLeft -= engine::TimeSpan::FromSeconds(1);
}

void CurrencyView::OnEnable() {
    StopAllRoutines();
    myCurrency = Currency::GetByKey(CurrencyKey);
    // Before OnStart has run there is nothing to refresh: OnStart shows the first number itself.
    if (myCurrency && IsStarted()) ShowNumber((*Account::MyAccount().Wallet)[*myCurrency]);
}

void CurrencyView::ShowNumber(int amount) {
    displayedAmount = amount;
    const bool limited = myCurrency && myCurrency->IsLimited;
    const auto limit = myCurrency ? Wallet::GetCurrentLimitFor(myCurrency) : 0;
    Text->text = limited && showLimits ? std::to_string(amount) + "/" + std::to_string(limit)
                                       : Util::ShortenNumberInt(amount, 3);
    // The fill grows by moving its right anchor: 3 of 5 sets it to 0.6. A limit of 0 is skipped,
    // as it can't be divided by.
    if (limited && Fill && limit > 0)
        Fill->GetNode()->GetComponent<engine::RectTransform>()->anchorMax = {
            static_cast<float>(amount) / static_cast<float>(limit), 1};
    if (maxIndicator) maxIndicator->SetActive(limited && amount >= limit);
}

void CurrencyView::OnChange(const Currency& currency, int amount) {
    if (!myCurrency || currency.ID != myCurrency->ID) return;
    // Comes before the test below, so that a node shown again by its first coins can run the
    // routine.
    if (hideIfEmpty) Owner().SetActive(amount != 0);
    if (Owner().ActiveInHierarchy()) {
        // A count still running is dropped; the new one goes on from the number it had reached.
        StopAllRoutines();
        StartRoutine(AnimateChange(amount, 1));
    } else {
        ShowNumber(amount);
    }
    if (currency.ID == Currency::Energy().ID) StartCountdown();
    if (iconObj) {
        // Back to full size first, or a punch cut short would leave its scale for the next to
        // build on.
        iconObj->SetLocalScale({1, 1, 1});
        engine::Tweens::KillTarget(iconObj);
        engine::Tweens::Punch(iconObj, engine::Tweens::Channel::Scale, {1.1f, 1.1f, 1.1f}, 0.5f, 2, 0.5f)
            ->SetUnscaled();
    }
}

// Both phase and time are in real seconds: from 100 to 200 over 1 second, a phase of 0.25 shows
// 125.
engine::Routine CurrencyView::AnimateChange(int moneyAmount, float time) {
    const int start = displayedAmount;
    const int end = moneyAmount;
    float phase = 0;
    if (start < end && DelayAdditions > 0) co_await engine::RealSeconds(DelayAdditions);
    while (phase <= time) {
        const float share = std::clamp(phase / time, 0.0f, 1.0f);
        ShowNumber(static_cast<int>(
            std::nearbyint(static_cast<float>(start) + share * static_cast<float>(end - start))));
        phase += engine::Time::UnscaledDelta();
        co_await engine::NextFrame();
    }
    // The loop can end before share reaches 1, and a float can't hold every large int, so the
    // exact amount is set last.
    ShowNumber(moneyAmount);
    co_await engine::NextFrame();
}

}  // namespace game
