// The developer's skip: every zombie still standing counts as killed and pays its kill's rewards,
// and the run moves on to the next stage.
#include "account/account.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "enemies/crowd_fixture.h"
#include "enemies/zombie_controller.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class SkipStageTest : public test::CrowdTest {};

TEST_F(SkipStageTest, TheZombiesStillStandingCountAsKilledAndPayTheirFixedRewards) {
    PlaySession& run = StartRun();
    Zombie(CenterOf(*Path()[2]), [](ZombieController& zombie) {
        zombie.xpReward = 50;
        zombie.dukatsFixedReward = 5;
        zombie.gemsFixedReward = 2;
    });
    // Worth no XP, so it shows that a kill counts even without that reward.
    Zombie(CenterOf(*Path()[3]), [](ZombieController& zombie) { zombie.xpReward = 0; });
    // Dies before the skip. Its 100 gems would show in the wallet check if the skip paid for it
    // again: 102 more instead of 2.
    auto fallen = Zombie(CenterOf(*Path()[4]), [](ZombieController& zombie) {
        zombie.xpReward = 0;
        zombie.gemsFixedReward = 100;
    });
    Run(0.2f);
    fallen->NeutralKill();
    // Lets the kill play out before the counts are taken.
    Run(0.2f);
    auto& wallet = *Account::MyAccount().Wallet;
    // Read after that death, so the differences below come from the skip alone.
    const int kills = run.StageKills, xp = run.XP;
    const int dukats = wallet[Currency::Dukat()], gems = wallet[Currency::Gem()];

    manager->Cheat_SkipStage();
    EXPECT_EQ(run.StageKills, kills + 2) << "the fallen one was counted when it fell";
    // Only a rise is required, not exactly 50.
    EXPECT_GT(run.XP, xp);
    EXPECT_EQ(wallet[Currency::Dukat()], dukats + 5);
    EXPECT_EQ(wallet[Currency::Gem()], gems + 2);
    EXPECT_TRUE(run.IsStageFinished);
}

}  // namespace
}  // namespace game
