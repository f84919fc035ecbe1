/*
 * Shows the track of daily rewards and lets the player claim the next one, once by a plain press
 * or doubled for an advertisement. The button on the main view previews rewards and opens the
 * dialog, whose day tiles take their state from the account's daily rewards record. Both ways of
 * claiming go through ClaimDailyReward with a multiplier of 1 or 2, then through Fly on success,
 * and end in Finish. The done flag lets each opening of the dialog end only once, and closing it
 * makes the button read its rewards again.
 */
#include "frontend/daily/daily_rewards.h"

#include "account/account.h"
#include "account/progress/daily_rewards.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/items.h"
#include "core/data/shop_indices.h"
#include "core/localization/loc_man.h"
#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/gui/theme.h"
#include "engine/gui/theme_style.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "services/ad_manager.h"
#include "services/analytics.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/money/flying_coins.h"
#include "ui/widgets/ui_sounds.h"

namespace game {

ENGINE_REGISTER(DailyRewardController, engine::Component);
ENGINE_REGISTER(DailyRewardsButton, engine::Component);
ENGINE_REGISTER(DailyRewardsDialog, GenericDialog);

namespace {

constexpr const char* GemKey = "gem";
constexpr const char* MessageTitle = "DAILY_REWARD_CLAIM_MESSAGE_TITLE";

const std::vector<DailyRewardsIndex::RewardIndex>& Track() {
    return DataManager::Instance().DailyRewards().DailyRewards();
}

// Gives null for an index outside the track, and callers then fall back to an amount of 0 instead
// of reading past the end.
const DailyRewardsIndex::RewardIndex* Row(int index) {
    const auto& rows = Track();
    return index >= 0 && index < static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(index)]
                                                               : nullptr;
}

// A span that has already run out shows as 00:00:00. Hours are not wrapped at a day: 3725 seconds
// give 01:02:05, and 25 hours give 25:00:00.
std::string Clock(engine::TimeSpan span) {
    const std::int64_t seconds = std::max<std::int64_t>(0, span.Ticks() / engine::TimeSpan::TicksPerSecond);
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// A look without an icon hides the whole node, so no picture from an earlier reward stays behind.
void ShowLook(const engine::Ref<engine::UiImage>& image, const DailyRewardLook& look, bool scaled) {
    if (!image) return;
    image->icon = look.icon;
    image->preserveAspect = true;
    image->GetNode()->SetActive(!look.icon.empty());
    image->GetNode()->SetLocalScale(glm::vec3(scaled ? look.scale : 1));
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (!button) return;
    button->interactable = interactable;
    button->Refresh();
}

}  // namespace

// The gem and the random picks are settled before the item index is asked, since their pictures do
// not come from there. An unknown key gives an empty icon, which ShowLook turns into a hidden
// image.
DailyRewardLook DailyRewardLook::For(const std::string& key, const std::string& gemIcon) {
    if (key == GemKey) return {gemIcon, 1};
    // A random pick is not drawn for its picture.
    if (key.starts_with(ItemIndex::RANDOM_TAG)) return {"perspective-dice-six-faces-random", 1};
    auto& items = DataManager::Instance().Items();
    if (!items.ItemExists(key)) return {"", 1};
    const auto item = items.GetItem(key, false);
    return item ? DailyRewardLook{item->icon, item->iconScale} : DailyRewardLook{"", 1};
}

void DailyRewardController::Describe(engine::TypeInfo<DailyRewardController>& type) {
    using T = DailyRewardController;
    type.Field("backgroundImage", &T::backgroundImage).Required();
    type.Field("image", &T::image).Required();
    type.Field("title", &T::title).Required();
    type.Field("amount", &T::amount).Required();
    type.Field("gemSprite", &T::gemSprite);
    type.Field("normalStateBgd", &T::normalStateBgd);
    type.Field("claimedStateBgd", &T::claimedStateBgd);
    type.Field("availableStateBgd", &T::availableStateBgd);
    type.Field("objClaimed", &T::objClaimed).Required();
    type.Field("glow", &T::glow);
    type.Field("claimedScale", &T::claimedScale);
    type.Field("currentDayScale", &T::currentDayScale);
}

// The next index splits the track. With nextIndex 3 and a claim open, days 0 to 2 are claimed, 3
// is available and later ones are normal; without an open claim, day 3 is normal too.
DailyRewardController::State DailyRewardController::StateFor(int index, int nextIndex, bool canClaim) {
    // A finished lap with nothing to claim shows every day as taken.
    const int claimIndex = nextIndex == 0 && !canClaim ? DailyRewardsIndex::RewardCount : nextIndex;
    if (index < claimIndex) return State::Claimed;
    if (index == claimIndex && canClaim) return State::Available;
    return State::Normal;
}

// The index counts from 0 and the title from 1, so index 0 is shown as day 1. Everything that
// depends on the state is set in both directions, so a tile can be filled again after a claim.
void DailyRewardController::SetInfo(int index) {
    const auto* row = Row(index);
    const auto& account = Account::MyAccount().DailyRewardsAccount;
    ShowLook(image, DailyRewardLook::For(row ? row->key : "", gemSprite), true);
    shown = StateFor(index, account.NextClaimIndex(), account.CanClaimReward());
    GetNode()->SetLocalScale(shown == State::Claimed ? claimedScale : glm::vec3(1));
    title->GetNode()->SetLocalScale(shown == State::Available ? currentDayScale : glm::vec3(1));
    amount->text = "+" + std::to_string(row ? row->amount : 0);
    title->text = LocMan::Get("DAILY_REWARD_DAY") + "  " + std::to_string(index + 1);
    objClaimed->SetActive(shown == State::Claimed);
    if (glow) glow->SetActive(shown == State::Available);
    const std::string& role = shown == State::Claimed     ? claimedStateBgd
                              : shown == State::Available ? availableStateBgd
                                                          : normalStateBgd;
    // The role is stored in the style as well as applied, because a style that wakes later would
    // otherwise put its own role back.
    if (auto style = backgroundImage->GetNode()->GetComponent<engine::ThemeStyle>()) style->role = role;
    engine::ApplyThemeRole(*backgroundImage->GetNode(), role, engine::Theme::Current());
}

void DailyRewardsButton::Describe(engine::TypeInfo<DailyRewardsButton>& type) {
    using T = DailyRewardsButton;
    type.Field("dialog", &T::dialog).Required();
    type.Field("activeBox", &T::activeBox).Required();
    type.Field("unactiveBox", &T::unactiveBox).Required();
    type.Field("imgCurrentReward", &T::imgCurrentReward).Required();
    type.Field("imgNextReward", &T::imgNextReward);
    type.Field("gemSprite", &T::gemSprite);
    type.Field("labelCurrentRewardAmount", &T::labelCurrentRewardAmount).Required();
    type.Field("labelNextRewardAmount", &T::labelNextRewardAmount);
    type.Field("timeTillNextClaim", &T::timeTillNextClaim).Required();
    type.Handler("OnClick", &T::OnClick);
}

// While the account is not ready the phase keeps growing and is not reset, so the first frame
// after it is ready refreshes the button at once.
void DailyRewardsButton::OnUpdate() {
    phase += engine::Time::Delta();
    if (phase <= UPDATE_TIME || !Account::IsAccountInitialized()) return;
    phase = 0;
    const auto& account = Account::MyAccount().DailyRewardsAccount;
    const bool canClaim = account.CanClaimReward();
    activeBox->SetActive(canClaim);
    unactiveBox->SetActive(!canClaim);
    timeTillNextClaim->text = Clock(account.TimeLeftToNextClaim());
}

// With a claim open, the pictures show the row to claim and the one after it, wrapping to 0 behind
// the last. Without one, the second picture shows the next row itself. For a next index of 2 that
// is rows 2 and 3, or rows 0 and 2.
void DailyRewardsButton::SetRewards() {
    if (!Account::IsAccountInitialized()) return;
    const auto& account = Account::MyAccount().DailyRewardsAccount;
    const int next = account.NextClaimIndex();
    int current = next;
    int following = next == DailyRewardsAccount::MaxRewardIndex ? 0 : next + 1;
    if (!account.CanClaimReward()) {
        current = 0;
        following = next;
    }
    const auto* now = Row(current);
    const auto* later = Row(following);
    ShowLook(imgCurrentReward, DailyRewardLook::For(now ? now->key : "", gemSprite), true);
    ShowLook(imgNextReward, DailyRewardLook::For(later ? later->key : "", gemSprite), false);
    labelCurrentRewardAmount->text = "+ " + std::to_string(now ? now->amount : 0);
    if (labelNextRewardAmount) labelNextRewardAmount->text = "+ " + std::to_string(later ? later->amount : 0);
    // OnUpdate needs a phase above UPDATE_TIME, so this makes the boxes and the countdown follow
    // on its next run.
    phase = UPDATE_TIME + 1;
}

void DailyRewardsButton::OnClick() {
    UISounds::PlayClick();
    // The dialog may outlive the button, so the callback holds a reference and tests it instead of
    // capturing the bare pointer.
    engine::Ref<DailyRewardsButton> self(this);
    DialogManager::ShowDialog(
        *dialog, "Daily Rewards", "", false, {}, {},
        [self](DialogResult result, const DialogValue& customResult, const DialogValue& forwardData) {
            if (self) self->OnCloseCallback(result, customResult, forwardData);
        });
}

void DailyRewardsButton::OnCloseCallback(DialogResult, const DialogValue&, const DialogValue&) {
    // A claim in the dialog moves the next index on, so the previews are read again however the
    // dialog was closed.
    SetRewards();
}

void DailyRewardsDialog::Describe(engine::TypeInfo<DailyRewardsDialog>& type) {
    using T = DailyRewardsDialog;
    type.Field("dailyRewards", &T::dailyRewards);
    type.Field("claimButtonTxt", &T::claimButtonTxt).Required();
    type.Field("claimButton", &T::claimButton).Required();
    type.Field("claimAdButton", &T::claimAdButton).Required();
    type.Handler("ClaimReward", &T::ClaimReward);
    type.Handler("ClaimAdReward", &T::ClaimAdReward);
    type.Handler("OnClose", &T::OnClose);
}

// Prepares the dialog for a new opening. Clearing done makes claims possible again, and openedTime
// is kept for the analytics event sent at the end. A tile's place in dailyRewards is its day
// index, so the order of that list matters.
void DailyRewardsDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                                 DialogValue custom, DialogValue forward, DialogCallback callback) {
    openedTime = engine::DateTime::UtcNow();
    done = false;
    for (std::size_t i = 0; i < dailyRewards.size(); ++i)
        if (dailyRewards[i]) dailyRewards[i]->SetInfo(static_cast<int>(i));
    const auto& account = Account::MyAccount().DailyRewardsAccount;
    claimButtonTxt->text = LocMan::Get("DAILY_REWARDS_CLAIM") + " " + LocMan::Get("DAILY_REWARD_DAY") + " " +
                           std::to_string(account.NextClaimIndex() + 1);
    SetButtons(account.CanClaimReward());
    GenericDialog::SetData(title, text, dismissable, std::move(custom), std::move(forward),
                           std::move(callback));
}

void DailyRewardsDialog::SetButtons(bool interactable) {
    SetInteractable(claimButton, interactable);
    SetInteractable(claimAdButton, interactable);
}

// The result of ClaimDailyReward decides between success and the message that the day is already
// claimed. Fly comes before Finish because it takes its starting point from the button, and Finish
// closes the dialog.
void DailyRewardsDialog::ClaimReward() {
    if (done) return;
    UserAccount& account = Account::MyAccount();
    const bool claimed = account.DailyRewardsAccount.ClaimDailyReward(account, 1);
    if (claimed) Fly(claimButton, 1);
    Finish(claimed, claimed ? "DAILY_REWARD_CLAIM_MESSAGE_TEXT" : "DAILY_REWARD_CLAIMED_MESSAGE_TEXT");
}

void DailyRewardsDialog::ClaimAdReward() {
    if (done) return;
    // Asked before the advertisement starts, so that nobody watches one for a reward that cannot
    // be claimed.
    if (!Account::MyAccount().DailyRewardsAccount.CanClaimReward()) {
        Finish(false, "DAILY_REWARD_CLAIMED_MESSAGE_TEXT");
        return;
    }
    // No second claim starts while the advertisement plays.
    SetButtons(false);
    engine::AudioListener::SetPaused(true);
    const float heldScale = engine::Time::Scale();
    engine::Time::SetScale(0);
    engine::Ref<DailyRewardsDialog> self(this);
    AdManager::Instance().ShowRewardedAd(
        [self, heldScale](AdShowResult result) {
            // Restored ahead of the checks below, since each of them may return early and the game
            // must not stay muted and halted.
            engine::AudioListener::SetPaused(false);
            engine::Time::SetScale(heldScale);
            // If the dialog was closed or destroyed while the advertisement ran, nothing is
            // claimed and no message appears.
            if (!self || self->done) return;
            if (result != AdShowResult::Completed) {
                self->Finish(false, "DAILY_REWARD_CLAIM_AD_ERROR_MESSAGE_TEXT");
                return;
            }
            UserAccount& account = Account::MyAccount();
            // The earlier check does not settle this one, because the state may have changed
            // during the advertisement. The 2 doubles the reward, and Fly gets the same factor so
            // that the picture matches the claim.
            if (!account.DailyRewardsAccount.ClaimDailyReward(account, 2)) {
                self->Finish(false, "DAILY_REWARD_CLAIM_ERROR_MESSAGE_TEXT");
                return;
            }
            self->Fly(self->claimAdButton, 2);
            self->Finish(true, "DAILY_REWARD_CLAIM_DOUBLE_MESSAGE_TEXT");
        },
        "doubledailyreward");
}

// Run it only after a successful claim: it looks up the row by lastClaimedIndex, which must
// already point to the reward just taken. An amount of 5 with times 2 launches 10.
void DailyRewardsDialog::Fly(const engine::Ref<engine::Button>& from, int times) const {
    const auto* row = Row(Account::MyAccount().DailyRewardsAccount.lastClaimedIndex);
    if (!row || !from) return;
    const auto rect = from->GetNode()->GetComponent<engine::RectTransform>();
    const glm::vec3 start = rect ? glm::vec3(rect->WorldCenter(), 0) : glm::vec3(0);
    const int count = times * row->amount;
    if (row->key == GemKey) {
        CoinLauncher::LaunchGems(start, count);
        return;
    }
    auto& items = DataManager::Instance().Items();
    // A random pick names no single item to draw, so nothing flies for it. Keys missing from the
    // item index are passed over in the same way.
    if (!row->key.starts_with(ItemIndex::RANDOM_TAG) && items.ItemExists(row->key))
        if (auto item = items.GetItem(row->key, false)) CoinLauncher::LaunchItems(*item, start, count);
}

// The common end of every claim, failed ones included, so another try needs the dialog opened
// again. The done flag is set before Close, so an OnClose call or a late advertisement result
// finds the dialog finished and does nothing. The message is shown after the dialog has been told
// to close.
void DailyRewardsDialog::Finish(bool claimed, const std::string& message) {
    done = true;
    SetButtons(false);
    if (claimed)
        UISounds::PlaySpentMoney();
    else
        UISounds::PlayError();
    Close(true);
    AnalyticsManager::EV_DailyRewardDialog(openedTime.ToString());
    DialogManager::ShowMessage(LocMan::Get(MessageTitle), LocMan::Get(message));
}

// Closing without a claim sends the same analytics event but shows no message. Setting done also
// makes the callback of an advertisement that is still running give up its claim.
void DailyRewardsDialog::OnClose() {
    if (done) return;
    done = true;
    Close(true);
    AnalyticsManager::EV_DailyRewardDialog(openedTime.ToString());
}

}  // namespace game
