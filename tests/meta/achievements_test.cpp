#include "meta/achievements.h"

#include "../account/account_fixture.h"

namespace {

class AchievementCatalogue : public test::AccountTest {};

TEST_F(AchievementCatalogue, EveryWorldAndDifficultyHasItsCompletion) {
    auto& account = game::Account::MyAccount();
    auto& catalogue = account.Achievements();
    for (const char* tag :
         {"death-1", "world1-normal-completed", "graveyard-normal-completed", "golf-hell-completed"})
        EXPECT_TRUE(catalogue.Get(tag)) << tag;
    for (auto sort : {game::Achievement::Sort::Slaying, game::Achievement::Sort::World,
                      game::Achievement::Sort::Collecting, game::Achievement::Sort::Spending})
        EXPECT_FALSE(catalogue.GetAchievements(sort).empty());
}

TEST_F(AchievementCatalogue, AClaimPaysOnceWhenTheConditionHolds) {
    auto& account = game::Account::MyAccount();
    auto* completion = account.Achievements().Get("realistic-warped-normal-completed");
    ASSERT_TRUE(completion);
    EXPECT_FALSE(completion->Claim());
    // The first world's five stages and its boss.
    account.WorldProgress[0]->UpdateWorldProgress("realistic-warped", 6, false, false);
    EXPECT_TRUE(completion->IsCompleted());
    int gems = (*account.Wallet)[game::Currency::Gem()];
    EXPECT_TRUE(completion->Claim());
    EXPECT_GT((*account.Wallet)[game::Currency::Gem()], gems);
    EXPECT_EQ(account.Medals, 1);
    EXPECT_FALSE(completion->Claim());
    EXPECT_TRUE(completion->IsRewardClaimed());

    auto* death = account.Achievements().Get("death-1");
    EXPECT_FALSE(death->IsCompleted());
    account.Counters().IncrementIntCounter("actions.normal.graveyard.death");
    EXPECT_TRUE(death->IsCompleted());
}

}  // namespace

namespace {

TEST_F(AchievementCatalogue, CounterAchievementsReadTheCountersTheGameWrites) {
    auto& account = game::Account::MyAccount();
    auto& catalogue = account.Achievements();
    const struct {
        const char* tag;
        const char* counter;
        int amount;
    } cases[] = {{"kills-100", "kills.normal.graveyard.zombie", 100},
                 {"talents-1", "meta.talentUpgrades.upgrade_damage", 1},
                 {"tiles-5", "meta.base.tile_unlock", 5}};
    for (const auto& [tag, counter, amount] : cases) {
        auto* achievement = catalogue.Get(tag);
        ASSERT_TRUE(achievement) << tag;
        EXPECT_FALSE(achievement->IsCompleted()) << tag;
        account.Counters().IncrementIntCounter(counter, amount);
        EXPECT_TRUE(achievement->IsCompleted()) << tag;
    }
}

}  // namespace

namespace {

TEST_F(AchievementCatalogue, TheRoundRobinAnswersACompletionOnce) {
    auto& account = game::Account::MyAccount();
    auto& catalogue = account.Achievements();
    account.Counters().IncrementIntCounter("actions.normal.graveyard.death");
    constexpr int everyKind = static_cast<int>(game::Achievement::Kind::Gameplay) |
                              static_cast<int>(game::Achievement::Kind::Metagame);
    auto checkRounds = [&](int rounds) {
        std::vector<std::string> answered;
        for (std::size_t i = 0; i < catalogue.Count() * static_cast<std::size_t>(rounds); ++i)
            if (auto* achievement = catalogue.CheckOne(everyKind))
                answered.push_back(achievement->UniqueTag());
        return answered;
    };
    EXPECT_EQ(checkRounds(3), std::vector<std::string>{"death-1"});
    EXPECT_TRUE(checkRounds(1).empty());
}

}  // namespace

namespace {

TEST_F(AchievementCatalogue, TheOnboardingNameOfTheFirstWorldPaysItsCompletionOnce) {
    auto& account = game::Account::MyAccount();
    auto& catalogue = account.Achievements();
    account.WorldProgress[0]->UpdateWorldProgress("realistic-warped", 6, false, false);
    auto* onboarding = catalogue.Get("world1-normal-completed");
    auto* own = catalogue.Get("realistic-warped-normal-completed");
    ASSERT_TRUE(onboarding && own);
    ASSERT_TRUE(onboarding->Claim());
    int gems = (*account.Wallet)[game::Currency::Gem()];
    EXPECT_TRUE(own->IsRewardClaimed());
    EXPECT_FALSE(own->Claim());
    EXPECT_EQ((*account.Wallet)[game::Currency::Gem()], gems);
    EXPECT_EQ(account.Medals, 1);
}

}  // namespace
