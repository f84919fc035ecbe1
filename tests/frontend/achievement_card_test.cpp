// The achievement card of the first claim: its progress, its rewards laid out by their number,
// its three states, and a claim that pays once.
#include "frontend/achievements/achievement_card.h"

#include "account/progress/counters.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/localization/loc_man.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "meta/achievements.h"
#include "ui/ui_account_fixture.h"
#include "ui/widgets/fill_bar.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class AchievementCardTest : public test::UiAccountTest {
protected:
    void SetUp() override {
        UiAccountTest::SetUp();
        // Runs after the base set-up and before any card exists, so the card and the expected
        // texts read the same localization table.
        LocMan::CreateFromContent();
    }
};

// Takes one achievement from 40 of 100 kills to 100, claims it and then claims again. SetInfo is
// called after each counter change, so the card is always checked against freshly given data.
TEST_F(AchievementCardTest, TheCardShowsProgressThenTheClaimThenTheTrophyAndPaysOnce) {
    UserAccount& account = Account::MyAccount();
    Achievement* kills = account.Achievements().Get("kills-100");
    ASSERT_TRUE(kills && kills->IsAvailable());
    auto card = Make("ui/achievements/achievement_card")->GetComponent<AchievementItem>();
    ui->Step();
    account.Counters().IncrementIntCounter("kills.normal.graveyard.zombie", 40);
    card->SetInfo(kills);
    ui->Step();
    EXPECT_EQ(card->title->text, kills->title);
    EXPECT_TRUE(card->progressBar->GetNode()->ActiveSelf());
    // The bar holds raw counts, 40 out of a max of 100, rather than a fraction of 0.4.
    EXPECT_FLOAT_EQ(card->progressBar->value, 40);
    EXPECT_FLOAT_EQ(card->progressBar->max, 100);
    EXPECT_FALSE(card->claimButton->interactable);
    EXPECT_TRUE(card->IsInProgress->ActiveSelf());
    EXPECT_FALSE(card->glowObject->ActiveSelf());
    EXPECT_EQ(card->claimStatus->text, LocMan::Get("ACHIEVEMENT_STATE_INCOMPLETE"));
    // Fewer than three rewards: one column, centred.
    EXPECT_EQ(card->achievementRewardList->Count(), static_cast<int>(kills->GiftRewards.size()));
    // The reward count comes from the content, so the single-column layout is checked only when it
    // applies; with three or more rewards just the count above is tested.
    if (kills->GiftRewards.size() < 3) {
        EXPECT_EQ(card->achievementRewardList->geometry.columns, 1);
        // A pivot of (0.5, 1) is the middle of the top edge, so the list stays centred and grows
        // downwards.
        EXPECT_EQ(card->achievementRewardsTemp->pivot, glm::vec2(0.5f, 1));
    }

    // 40 + 60 gives exactly 100, which shows that reaching the target is enough and it need not be
    // passed.
    account.Counters().IncrementIntCounter("kills.normal.graveyard.zombie", 60);
    card->SetInfo(kills);
    EXPECT_TRUE(card->claimButton->interactable);
    EXPECT_TRUE(card->IsReadyToClaim->ActiveSelf());
    EXPECT_TRUE(card->glowObject->ActiveSelf());
    EXPECT_TRUE(card->ClaimButtonBG->ActiveSelf());

    const int gems = account.Wallet->GetAmountOf(Currency::Gem()).Amount();
    // The handler is called directly instead of through a tap, and the checks below follow without
    // a step, so the card has to switch to its claimed state within this call.
    card->OnClaimClick();
    // This is the balance after the claim, not the amount gained; the second claim is compared
    // with it.
    const int paid = account.Wallet->GetAmountOf(Currency::Gem()).Amount();
    EXPECT_TRUE(kills->IsRewardClaimed());
    EXPECT_FALSE(card->claimButton->GetNode()->ActiveSelf());
    EXPECT_TRUE(card->AchievementOnDoneTrophy->ActiveSelf());
    EXPECT_TRUE(card->IsClaimed->ActiveSelf());
    EXPECT_EQ(card->claimStatus->text, LocMan::Get("ACHIEVEMENT_STATE_DONE"));
    // A second tap pays nothing.
    card->OnClaimClick();
    // The button is hidden by now, but the direct call gets past that, so the refusal has to come
    // from the claim itself.
    EXPECT_EQ(account.Wallet->GetAmountOf(Currency::Gem()).Amount(), paid);
    // Equality is allowed because the reward may hold no gems; the check only rules out a loss.
    EXPECT_GE(paid, gems);
}

TEST_F(AchievementCardTest, AHiddenAchievementShowsQuestionMarksAndNoProgress) {
    UserAccount& account = Account::MyAccount();
    Achievement* hidden = nullptr;
    // Searches the four categories in turn and keeps the first unavailable achievement. Null
    // entries are skipped, and the !hidden test stops later matches from replacing the first.
    for (auto sort : {Achievement::SortCategory::Slaying, Achievement::SortCategory::World,
                      Achievement::SortCategory::Looting, Achievement::SortCategory::Engagement})
        for (Achievement* achievement : account.Achievements().GetAchievements(sort))
            if (achievement && !achievement->IsAvailable() && !hidden) hidden = achievement;
    // GTEST_SKIP returns from the test, so hidden is not null from here on.
    if (!hidden) GTEST_SKIP() << "every achievement shows from the start";
    auto card = Make("ui/achievements/achievement_card")->GetComponent<AchievementItem>();
    ui->Step();
    card->SetInfo(hidden);
    // The mask is a fixed literal that hides the real title, while the description and status come
    // from the localization table.
    EXPECT_EQ(card->title->text, "???");
    EXPECT_EQ(card->description->text, LocMan::Get("ACHIEVEMENT_PLAY_MORE_TO_REVEAL"));
    EXPECT_FALSE(card->progressBar->GetNode()->ActiveSelf());
    EXPECT_FALSE(card->claimButton->interactable);
    EXPECT_EQ(card->claimStatus->text, LocMan::Get("ACHIEVEMENT_STATE_LOCKED"));
}

}  // namespace
}  // namespace game
