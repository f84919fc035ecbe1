/*
 * Checks the achievement catalogue against a test account. Tests move the account's counters or
 * world progress, and the achievements read their conditions from there, so completion shows at
 * once without a separate update. Claiming is a further step that needs the achievement to be both
 * completed and available, and it pays gems and a medal once. The round robin and the condition
 * helpers are tested on the same account data.
 */
#include "meta/achievements.h"

#include "account/progress/counters.h"

#include "../account/account_fixture.h"

namespace {

class AchievementCatalogue : public test::AccountTest {};

TEST_F(AchievementCatalogue, EveryWorldAndDifficultyHasItsCompletion) {
    auto& account = game::Account::MyAccount();
    auto& catalogue = account.Achievements();
    // The tags are looked up by text, so renaming one in the catalogue breaks this list as well as
    // the tests below.
    for (const char* tag :
         {"death-1", "world1-normal-completed", "graveyard-normal-completed", "golf-hell-completed"})
        EXPECT_TRUE(catalogue.Get(tag)) << tag;
    for (auto sort : {game::Achievement::SortCategory::Slaying, game::Achievement::SortCategory::World,
                      game::Achievement::SortCategory::Looting, game::Achievement::SortCategory::Engagement})
        EXPECT_FALSE(catalogue.GetAchievements(sort).empty());
}

TEST_F(AchievementCatalogue, AClaimPaysOnceWhenTheConditionHolds) {
    auto& account = game::Account::MyAccount();
    auto* completion = account.Achievements().Get("realistic-warped-normal-completed");
    ASSERT_TRUE(completion);
    // A claim before the condition holds is refused and must not use up the later, valid one.
    EXPECT_FALSE(completion->Claim());
    // The first world's five stages and its boss.
    account.WorldProgress[0]->UpdateWorldProgress("realistic-warped", 6, false, false);
    EXPECT_TRUE(completion->IsCompleted());
    // Read after the completion and before the claim, so the rise measured below comes from the
    // claim alone.
    int gems = (*account.Wallet)[game::Currency::Gem()];
    EXPECT_TRUE(completion->Claim());
    EXPECT_GT((*account.Wallet)[game::Currency::Gem()], gems);
    EXPECT_EQ(account.Medals, 1);
    // The condition still holds here; what refuses the second claim is that the reward has been
    // taken.
    EXPECT_FALSE(completion->Claim());
    EXPECT_TRUE(completion->IsRewardClaimed());

    auto* death = account.Achievements().Get("death-1");
    EXPECT_FALSE(death->IsCompleted());
    // One death under one difficulty and world is enough for the general death achievement.
    account.Counters().IncrementIntCounter("actions.normal.graveyard.death");
    EXPECT_TRUE(death->IsCompleted());
}

}  // namespace

namespace {

TEST_F(AchievementCatalogue, CounterAchievementsReadTheCountersTheGameWrites) {
    auto& account = game::Account::MyAccount();
    auto& catalogue = account.Achievements();
    // Each row adds exactly the goal to a counter that starts at zero, so an achievement tied to
    // another counter name, or one that needs more than its goal, fails.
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
        // Checked before the increment, so a condition that holds from the start cannot pass.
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
    // The categories are bit flags, joined here so that a single call may answer either kind.
    constexpr int everyKind = static_cast<int>(game::Achievement::Category::Gameplay) |
                              static_cast<int>(game::Achievement::Category::Metagame);
    auto checkRounds = [&](int rounds) {
        std::vector<std::string> answered;
        // A call answers at most one achievement, so a full lap takes as many calls as the
        // catalogue has entries.
        for (std::size_t i = 0; i < catalogue.Count() * static_cast<std::size_t>(rounds); ++i)
            if (auto* achievement = catalogue.CheckOne(everyKind))
                answered.push_back(achievement->UniqueTag());
        return answered;
    };
    // Three laps and one answer: the achievement stays completed and unclaimed, yet is not
    // announced again.
    EXPECT_EQ(checkRounds(3), std::vector<std::string>{"death-1"});
    // The memory of what was answered outlasts the laps above; a fresh lap stays silent.
    EXPECT_TRUE(checkRounds(1).empty());
}

}  // namespace

namespace {

TEST_F(AchievementCatalogue, TheOnboardingNameOfTheFirstWorldPaysItsCompletionOnce) {
    auto& account = game::Account::MyAccount();
    auto& catalogue = account.Achievements();
    account.WorldProgress[0]->UpdateWorldProgress("realistic-warped", 6, false, false);
    auto* onboarding = catalogue.Get("world1-normal-completed");
    // Two tags stand for the same completion of the first world, and a claim under one has to
    // count for the other.
    auto* own = catalogue.Get("realistic-warped-normal-completed");
    ASSERT_TRUE(onboarding && own);
    ASSERT_TRUE(onboarding->Claim());
    // Taken after the first claim, so an unchanged balance shows that the second name paid
    // nothing.
    int gems = (*account.Wallet)[game::Currency::Gem()];
    EXPECT_TRUE(own->IsRewardClaimed());
    EXPECT_FALSE(own->Claim());
    EXPECT_EQ((*account.Wallet)[game::Currency::Gem()], gems);
    EXPECT_EQ(account.Medals, 1);
}

}  // namespace

namespace {

// A bar of several conditions: each counts up to its own goal, so one far past it fills no more.
TEST_F(AchievementCatalogue, TheProgressOfConditionsCountsEachUpToItsGoal) {
    auto& account = game::Account::MyAccount();
    // A star stands for one part of the dotted counter name, so this pattern takes in the
    // graveyard zombie kills added below.
    auto kills = std::make_shared<game::CounterCondition>("kills.*.*.*", 10);
    auto deaths = std::make_shared<game::CounterCondition>("actions.*.*.death", 3);
    const game::ConditionList both{kills, deaths};
    EXPECT_EQ(game::IConditionUtils::RequiredCount({}), 0);
    // The goals are summed: 10 kills and 3 deaths make 13.
    EXPECT_EQ(game::IConditionUtils::RequiredCount(both), 13);
    // Each count is capped before the sum: 25 kills and 1 death give 10 + 1 = 11, and 25 kills and
    // 9 deaths give 10 + 3 = 13. Capping only the total would give 13 for both.
    const struct {
        int kills, deaths, completed;
    } cases[] = {{0, 0, 0}, {4, 1, 5}, {25, 1, 11}, {25, 9, 13}};
    // Counters can only be added to here, so the loop remembers the last totals and adds the
    // difference: going from 4 kills to 25 adds 21.
    int killed = 0, died = 0;
    for (const auto& [k, d, completed] : cases) {
        account.Counters().IncrementIntCounter("kills.normal.graveyard.zombie", k - killed);
        account.Counters().IncrementIntCounter("actions.normal.graveyard.death", d - died);
        killed = k;
        died = d;
        EXPECT_EQ(game::IConditionUtils::CompletedCount(both, account), completed) << k << " " << d;
    }
    EXPECT_TRUE(game::IConditionUtils::IsCompleted(*kills, account));
}

// A world's completion tells itself in words; a bare count has none.
TEST_F(AchievementCatalogue, AWorldsCompletionDescribesItselfAndACountDoesNot) {
    auto& catalogue = game::Account::MyAccount().Achievements();
    auto* world = catalogue.Get("realistic-warped-nightmare-completed");
    auto* kills = catalogue.Get("kills-100");
    ASSERT_TRUE(world && kills);
    // Asserted first because the first condition is dereferenced below, and it speaks for the
    // whole achievement only when it is the sole one.
    ASSERT_TRUE(world->IsSingleCondition() && kills->IsSingleCondition());
    EXPECT_NE(
        game::IConditionUtils::CustomDescriptionOf(*world->FirstCompletionCondition()).find("on Nightmare"),
        std::string::npos);
    EXPECT_EQ(game::IConditionUtils::CustomDescriptionOf(*kills->FirstCompletionCondition()), "");
}

// A harder tier stays hidden, and cannot be claimed, until the one before it is reached.
TEST_F(AchievementCatalogue, AnAchievementIsClaimedOnlyOnceItIsAvailable) {
    auto& account = game::Account::MyAccount();
    auto* tier = account.Achievements().Get("kills-1000");
    ASSERT_TRUE(tier);
    EXPECT_FALSE(tier->IsAvailable());
    // One short of the lower tier's goal of 100, so the next kill tests the exact step at which
    // the harder tier opens.
    account.Counters().IncrementIntCounter("kills.normal.graveyard.zombie", 99);
    EXPECT_FALSE(tier->IsAvailable());
    account.Counters().IncrementIntCounter("kills.normal.graveyard.zombie", 1);
    // Reaching the lower tier is enough; its reward has not been claimed here.
    EXPECT_TRUE(tier->IsAvailable());
    EXPECT_TRUE(account.Achievements().Get("kills-100")->IsAvailable());

    auto* nightmare = account.Achievements().Get("realistic-warped-nightmare-completed");
    ASSERT_TRUE(nightmare);
    // Progress slot 1 is the nightmare one and slot 0 the normal one. Filling slot 1 first gives
    // an achievement that is completed but not yet available.
    account.WorldProgress[1]->UpdateWorldProgress("realistic-warped", 6, false, false);
    EXPECT_TRUE(nightmare->IsCompleted());
    EXPECT_FALSE(nightmare->IsAvailable());
    EXPECT_FALSE(nightmare->Claim());
    // The refused claim must not mark the reward as taken, or the valid claim at the end would
    // fail.
    EXPECT_FALSE(nightmare->IsRewardClaimed());
    account.WorldProgress[0]->UpdateWorldProgress("realistic-warped", 6, false, false);
    EXPECT_TRUE(nightmare->Claim());
}

}  // namespace
