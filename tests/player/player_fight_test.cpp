#include "player_fixture.h"

#include "actors/abilities/player_ability.h"

namespace game::player_test {
namespace {

using PlayerFight = PlayerTest;

TEST_F(PlayerFight, MartinTargetsTheNearestZombieAndHisShotsHitIt) {
    auto& martin = SpawnPlayer("pistol");
    ASSERT_TRUE(martin.Weapon());
    auto& zombie = SpawnZombie({0, 0, 6});
    Run(1.5f);
    EXPECT_EQ(martin.CurrentTarget.Get(), &zombie);
    EXPECT_GT(zombie.hits, 1);
    EXPECT_LT(zombie.Health, 100);
}

}  // namespace
}  // namespace game::player_test
