/*
 * Two rules that depend on the player's account are checked against freshly loaded game data: the
 * daily limit on a world's base reward and the claiming of a daily reward. The tests change the
 * account's counters or claim through an index, then read the effect back from the counters and
 * the wallet.
 */
#include "account/account_fixture.h"
#include "account/progress/counters.h"
#include "account/wallet.h"
#include "core/data/data_manager.h"
#include "core/data/shop_indices.h"
#include "core/data/worlds.h"

#include <gtest/gtest.h>

namespace game {
namespace {

/// The definitions' rules that read or change the player's account.
class AccountRules : public test::AccountTest {
protected:
    void SetUp() override {
        test::AccountTest::SetUp();
        std::vector<engine::ContentIssue> issues;
        DataManager::Install(DataManager::LoadFromContent(&issues));
        account = &Account::MyAccount();
    }
    UserAccount* account = nullptr;
};

TEST_F(AccountRules, TheDailyLimitSumsTheCompletionsOfEveryDifficulty) {
    WorldDescriptor world;
    world.Tag = "graveyard";
    world.DailyLimit = 2;
    EXPECT_TRUE(WorldIndex::CanGetBaseReward(world));
    account->Counters().IncrementIntCounter("world.normal.graveyard.completed");
    account->Counters().IncrementIntCounter("world.hell.graveyard.completed");
    EXPECT_EQ(account->DailyCounters().EvaluateSum("world.*.graveyard.completed"), 2);
    EXPECT_FALSE(WorldIndex::CanGetBaseReward(world)) << "the wildcard counts both completions";
    // One completion is taken off the sum, so 2 - 1 = 1 is again below the limit of 2.
    EXPECT_TRUE(WorldIndex::CanGetBaseReward(world, 1)) << "the run being rewarded is left out";
    world.LimitedDaily = false;
    EXPECT_TRUE(WorldIndex::CanGetBaseReward(world));
}

TEST_F(AccountRules, ADoubledGemRewardAddsTwice) {
    DailyRewardsIndex index;
    // The second entry names no known item, so its claim returns false and leaves the wallet as it
    // was.
    index.dailyRewards = {{"gem", 50}, {"no-such-item", 3}};
    int32_t before = account->Wallet->GetAmountOf(Currency::Gem()).Amount();
    EXPECT_TRUE(index.ClaimReward(0, 2));
    EXPECT_EQ(account->Wallet->GetAmountOf(Currency::Gem()).Amount(), before + 100);
    EXPECT_FALSE(index.ClaimReward(1, 1));
    EXPECT_EQ(account->Wallet->GetAmountOf(Currency::Gem()).Amount(), before + 100);
    // An index past the two entries throws, unlike the unknown item, which is refused with false.
    EXPECT_THROW(index.ClaimReward(7, 1), engine::IndexError);
}

}  // namespace
}  // namespace game
