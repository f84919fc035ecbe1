#include "frontend/achievements/achievements_dialog.h"
#include "frontend/achievements/achievement_card.h"
#include "frontend/achievements/onboarding_claim_dialog.h"

#include "account/account.h"
#include "account/progress/counters.h"
#include "account/user_account.h"
#include "frontend/front_end_fixture.h"

#include <gtest/gtest.h>
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/localization/loc_man.h"
#include "engine/content/content.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/widgets/enhanced_button.h"

namespace game {
namespace {

class AchievementsSort : public test::FrontEndTest {};

std::vector<std::string> Tags(const std::vector<Achievement*>& list) {
    std::vector<std::string> tags;
    for (const Achievement* achievement : list)
        tags.push_back(achievement ? achievement->UniqueTag() : "|");
    return tags;
}

// One claimed, one claimable and two hidden slaying achievements: the list shows the claimable
// one first and the claimed one below the line; the onboarding lists the open ones once, then
// the claimable one.
TEST_F(AchievementsSort, ClaimableFirstAndTheClaimedBelowTheLineEachGroupOnce) {
    UserAccount& account = Account::MyAccount();
    account.Counters().IncrementIntCounter("actions.normal.graveyard.death", 1);
    ASSERT_TRUE(account.Achievements().Get("death-1")->Claim());
    account.Counters().IncrementIntCounter("kills.normal.graveyard.zombie", 100);
    const auto slaying = account.Achievements().GetAchievements(Achievement::SortCategory::Slaying);
    EXPECT_EQ(Tags(AchievementsDialog::SortAchievementList(slaying)),
              (std::vector<std::string>{"kills-100", "kills-1000", "kills-10000", "|", "death-1"}));
    EXPECT_EQ(Tags(AchievementsDialog::SortAchievementList(slaying, true)),
              (std::vector<std::string>{"kills-1000", "kills-10000", "|", "kills-100"}));
}

// Each row's claim button by the state of its achievement: an open one rests pressed, greyed and
// dead, without a status; a claimable one is live and green, saying CLAIM; a claimed one has no
// button and says DONE.
TEST_F(AchievementsSort, EachRowsClaimButtonShowsItsAchievementsState) {
    UserAccount& account = Account::MyAccount();
    account.Counters().IncrementIntCounter("actions.normal.graveyard.death", 1);
    ASSERT_TRUE(account.Achievements().Get("death-1")->Claim());
    account.Counters().IncrementIntCounter("kills.normal.graveyard.zombie", 100);
    auto dialog = DialogManager::ShowDialog(*engine::Content::LoadTemplate("ui/achievements/achievements"),
                                            "", "", true, {}, {}, {})
                      .As<AchievementsDialog>();
    ASSERT_TRUE(dialog);
    Seconds(1);
    const auto row = [&](const std::string& tag) {
        for (const auto& each : dialog->slayingList->ItemControllers())
            if (auto item = each.As<AchievementListItem>())
                if (item->MyItem() && item->MyItem()->UniqueTag() == tag) return item;
        return engine::Ref<AchievementListItem>();
    };
    const auto open = row("kills-1000"), ready = row("kills-100"), claimed = row("death-1");
    ASSERT_TRUE(open && ready && claimed);
    ASSERT_TRUE(open->ClaimButtonBG && ready->ClaimButtonBG);

    EXPECT_FALSE(open->claimButton->interactable);
    EXPECT_TRUE(open->claimButton->stuck) << "an open one rests pressed";
    EXPECT_EQ(open->ClaimButtonBG->color, open->UnreadyColor);
    EXPECT_FALSE(open->claimStatus->GetNode()->ActiveSelf());

    EXPECT_TRUE(ready->claimButton->interactable);
    EXPECT_FALSE(ready->claimButton->stuck);
    EXPECT_TRUE(ready->claimButton->sticky) << "it stays down once pressed";
    EXPECT_NE(ready->ClaimButtonBG->color, ready->UnreadyColor);
    EXPECT_TRUE(ready->claimStatus->GetNode()->ActiveSelf());
    EXPECT_EQ(ready->claimStatus->text, LocMan::Get("ACHIEVEMENT_STATE_CLAIM"));

    EXPECT_FALSE(claimed->claimButton->GetNode()->ActiveSelf());
    EXPECT_TRUE(claimed->claimStatus->GetNode()->ActiveSelf());
    EXPECT_EQ(claimed->claimStatus->text, LocMan::Get("ACHIEVEMENT_STATE_DONE"));

    // Claimed, the list is drawn again: the open one stays greyed, the claimed one loses its button.
    const int gems = account.Wallet->GetAmountOf(Currency::Gem()).Amount();
    Tap(ready->claimButton->GetNode());
    Frames(2);
    EXPECT_GT(account.Wallet->GetAmountOf(Currency::Gem()).Amount(), gems) << "the tap claimed it";
    const auto after = row("kills-1000");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->ClaimButtonBG->color, after->UnreadyColor);
    const auto done = row("kills-100");
    ASSERT_TRUE(done);
    EXPECT_FALSE(done->claimButton->GetNode()->ActiveSelf());
}

// The onboarding variant, asked for by the custom data: with the first death done, the slaying
// list starts with it once more and the open ones show once; without it the first world's tab is
// shown, its completion on top. Any other custom data is the normal variant.
TEST_F(AchievementsSort, TheOnboardingListsItsTargetOnTopAndOpensWhereItPoints) {
    const auto open = [](DialogValue custom) {
        return DialogManager::ShowDialog(*engine::Content::LoadTemplate("ui/achievements/achievements"), "",
                                         "", true, custom, {}, {})
            .As<AchievementsDialog>();
    };
    auto normal = open(std::string("yes"));
    ASSERT_TRUE(normal);
    EXPECT_FALSE(normal->onboarding);
    EXPECT_TRUE(normal->slayingList->GetNode()->ActiveInHierarchy());
    EXPECT_EQ(Tags(normal->worldList->Items()).front(),
              Tags(AchievementsDialog::SortAchievementList(
                       Account::MyAccount().Achievements().GetAchievements(Achievement::SortCategory::World)))
                  .front());
    normal->Close(true);
    Seconds(1);

    auto fresh = open(true);
    EXPECT_TRUE(fresh->onboarding);
    EXPECT_TRUE(fresh->worldList->GetNode()->ActiveInHierarchy()) << "no death yet: the first world";
    EXPECT_EQ(Tags(fresh->worldList->Items()).front(), "world1-normal-completed");
    EXPECT_EQ(Tags(fresh->slayingList->Items()),
              (std::vector<std::string>{"death-1", "death-1", "kills-100", "kills-1000", "kills-10000"}))
        << "the open ones once, the target on top";
    fresh->Close(true);
    Seconds(1);

    Account::MyAccount().Counters().IncrementIntCounter("actions.normal.graveyard.death", 1);
    auto died = open(true);
    EXPECT_TRUE(died->slayingList->GetNode()->ActiveInHierarchy());
    EXPECT_EQ(
        Tags(died->slayingList->Items()),
        (std::vector<std::string>{"death-1", "kills-100", "kills-1000", "kills-10000", "|", "death-1"}));
}

// A tab's mark tells of an achievement waiting in it until the tab is looked at.
TEST_F(AchievementsSort, ATabsMarkShowsWhatWaitsThereUntilTheTabIsShown) {
    UserAccount& account = Account::MyAccount();
    account.Counters().IncrementIntCounter("actions.normal.graveyard.death", 1);
    account.Counters().IncrementIntCounter("meta.talentUpgrades.health", 1);
    auto dialog = DialogManager::ShowDialog(*engine::Content::LoadTemplate("ui/achievements/achievements"),
                                            "", "", true, {}, {}, {})
                      .As<AchievementsDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->slayingNotifier->ActiveSelf()) << "the slaying tab is the one in view";
    EXPECT_TRUE(dialog->activityNotifier->ActiveSelf()) << "an upgraded talent waits there";
    EXPECT_FALSE(dialog->lootingNotifier->ActiveSelf());
    dialog->OnEngagement();
    EXPECT_FALSE(dialog->activityNotifier->ActiveSelf());
    EXPECT_TRUE(dialog->engagementList->GetNode()->ActiveInHierarchy());
}

// Medals that reach the next rank while the dialog is open tell of the rank once; more medals
// within the same rank only count up.
TEST_F(AchievementsSort, ANewRankReachedWhileOpenIsToldOnce) {
    const auto& ranks = DataManager::Instance().Ranks();
    ASSERT_GE(ranks.size(), 2u);
    UserAccount& account = Account::MyAccount();
    auto dialog = DialogManager::ShowDialog(*engine::Content::LoadTemplate("ui/achievements/achievements"),
                                            "", "", true, {}, {}, {})
                      .As<AchievementsDialog>();
    ASSERT_TRUE(dialog);
    Seconds(0.5);
    ASSERT_EQ(DialogManager::Instance().Stack().size(), 1u);
    account.Medals = ranks[1].MedalsRequired;
    Seconds(0.5);
    ASSERT_EQ(DialogManager::Instance().Stack().size(), 2u);
    EXPECT_EQ(TopDialog()->messageText->text,
              LocMan::Format("DLG_MEDAL_RANK_MESSAGE", LocMan::Get(ranks[1].LocKey)));
    EXPECT_EQ(dialog->medalCount->text, std::to_string(ranks[1].MedalsRequired));
    account.Medals += 1;
    Seconds(0.5);
    EXPECT_EQ(DialogManager::Instance().Stack().size(), 2u) << "the same rank is told once";
    EXPECT_EQ(dialog->medalCount->text, std::to_string(ranks[1].MedalsRequired + 1));
}

// The onboarding variant, once in full view, lays the claim card over the first death's row: its
// button pays the reward once, the dialog closes and the first claim is the first death. The
// normal variant lays nothing.
TEST_F(AchievementsSort, TheOnboardingClaimCardPaysOnceAndClosesTheDialog) {
    UserAccount& account = Account::MyAccount();
    account.Counters().IncrementIntCounter("actions.normal.graveyard.death", 1);
    const auto& dialogs = DialogManager::Instance().Stack();
    const auto open = [&](DialogValue custom) {
        auto dialog =
            DialogManager::ShowDialog(*engine::Content::LoadTemplate("ui/achievements/achievements"), "", "",
                                      true, custom, {}, {})
                .As<AchievementsDialog>();
        Seconds(1);
        return dialog;
    };
    auto normal = open({});
    ASSERT_TRUE(normal);
    EXPECT_EQ(dialogs.size(), 1u) << "no claim card without the onboarding";
    normal->Close(true);
    Seconds(1);

    auto taught = open(true);
    ASSERT_TRUE(taught && taught->onboardingAchievementItem);
    ASSERT_EQ(dialogs.size(), 2u);
    auto card = dialogs.back().As<OnboardingClaimAchievementDialog>();
    ASSERT_TRUE(card && card->achievementItem->achievement);
    EXPECT_EQ(card->achievementItem->achievement->UniqueTag(), "death-1");
    engine::RebuildLayout();
    const auto row = taught->onboardingAchievementItem->GetNode()->GetComponent<engine::RectTransform>();
    EXPECT_NEAR(glm::distance(card->achievementRect->WorldCenter(), row->WorldCenter()), 0, 1)
        << "the card lies over its row";

    const int gems = account.Wallet->GetAmountOf(Currency::Gem()).Amount();
    const int medals = account.Medals;
    Tap(card->achievementItem->claimButton->GetNode());
    EXPECT_TRUE(account.Achievements().Get("death-1")->IsRewardClaimed());
    EXPECT_EQ(taught->firstClaimedAchievement, "death-1");
    EXPECT_EQ(taught->claimedAchievements, std::vector<std::string>{"death-1"});
    const int paidGems = account.Wallet->GetAmountOf(Currency::Gem()).Amount() - gems;
    const int paidMedals = account.Medals - medals;
    EXPECT_GT(paidGems + paidMedals, 0);
    Tap(card->achievementItem->claimButton->GetNode());
    Seconds(1);
    EXPECT_EQ(account.Wallet->GetAmountOf(Currency::Gem()).Amount() - gems, paidGems) << "paid once";
    EXPECT_EQ(account.Medals - medals, paidMedals);
    EXPECT_TRUE(dialogs.empty()) << "the lesson closes the achievements as well";
}

}  // namespace
}  // namespace game
