// A gem's streak: it follows the gem as it hops out of a kill and as it flies to the player, and a
// gem that comes out of the pool again starts without the last one's.
#include "player/player_fixture.h"

#include "effects/pickups/pickup_pools.h"
#include "engine/graphics/shape_renderers.h"

namespace game::player_test {
namespace {

using GemTrail = PlayerTest;

TEST_F(GemTrail, AGemDrawsAStreakWhereItMovesAndAGemFromThePoolStartsWithoutOne) {
    auto& martin = SpawnPlayer("pistol");
    martin.autoShoot = false;
    auto pools = engine::Instantiate(*engine::Content::LoadTemplate("templates/pickups/pools"));
    auto pool = pools->GetComponentInChildren<GemPickupPool>(true);
    ASSERT_TRUE(pool);
    pool->SpawnGems(start + glm::vec3(0, 1, 3), 1);
    auto gem = pool->GetFirstActive();
    ASSERT_TRUE(gem && gem->trailRenderer);
    Step(10);
    EXPECT_GT(gem->trailRenderer->PointCount(), 1) << "the hop draws a streak";
    // Lying still, the streak fades out behind it.
    Run(2);
    EXPECT_LE(gem->trailRenderer->PointCount(), 1);
    gem->Owner().SetWorldPosition(start + glm::vec3(5, 1, 5));
    Step(2);
    gem->SetActive(false);
    pool->SpawnGems(start + glm::vec3(0, 1, -3), 1);
    auto again = pool->GetFirstActive();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->trailRenderer->PointCount(), 0) << "a gem out of the pool brings no old streak";
}

}  // namespace
}  // namespace game::player_test
