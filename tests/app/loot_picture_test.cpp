// The loot of a kill as the player sees it: tossed into the air, and lying on the moss around
// Martin. The pictures are written out to be looked at.
#include "app/picture_rig.h"
#include "effects/pickups/pickup_pools.h"
#include "effects/powerups/powerup.h"
#include "effects/powerups/powerup_pickup.h"
#include "engine/content/content.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/material.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace game {
namespace {

// Spawns the loot of one kill from four pools, then steps the game by hand and checks heights at
// two moments: soon after the toss some piece must be above half a metre, and two seconds later
// the pieces found must lie near the ground. PoolOf fetches a pool by the name of its node, while
// the rig supplies the scene, the clock and the picture. Each moment is saved as a picture before
// its heights are read.
template <typename Pool>
engine::Ref<Pool> PoolOf(const engine::Ref<engine::Node>& pools, const char* name) {
    auto node = pools->Find(name);
    // EXPECT, because ASSERT needs a function that returns void; a missing node is reported by
    // name and gives null.
    EXPECT_TRUE(node) << name;
    return node ? node->template GetComponent<Pool>() : nullptr;
}

TEST(LootPicture, AKillsLootFliesAndThenLiesAroundThePlayer) {
    test::PictureRig rig;
    ASSERT_TRUE(rig.picture) << rig.error;
    engine::Scene& scene = rig.Scene();
    test::LightTheGraveyard(scene, false);
    test::AddMoss(scene, {-10, -10}, {10, 10});
    auto martin = scene.CreateNode("Martin");
    martin->SetLocalPose({-1.5f, 0, -1.5f}, glm::angleAxis(glm::radians(150.0f), glm::vec3(0, 1, 0)));
    auto model = martin->AddComponent<engine::Model>();
    model->model = "models/actors/player_martin";
    model->material = engine::Materials::Get("materials/actor");
    model->Build();
    auto pools = engine::Instantiate(*engine::Content::LoadTemplate("templates/pickups/pools"));
    // A big kill: a handful of coins, a big gem, a health pack and the grenade.
    PoolOf<DukatPickupPool>(pools, "Dukats")->SpawnDukats({0.5f, 1, 0.5f}, 7);
    PoolOf<DukatPickupPool>(pools, "Dukats")->SpawnDukats({0.5f, 1, 0.5f}, 10);
    PoolOf<GemPickupPool>(pools, "Gems")->SpawnGems({0.5f, 1, 0.5f}, 3);
    PoolOf<HealthPickupPool>(pools, "Health")->SpawnHealth({0.5f, 1, 0.5f}, 1, 20);
    PoolOf<PowerupPickupPool>(pools, "Powerups")
        ->SpawnPowerup({0.5f, 1, 0.5f}, PowerupIndex::Instance().GetPowerup("frag-grenade"));
    auto pickups = pools->GetComponentsInChildren<PickupObject>(false);
    ASSERT_GE(pickups.size(), 12u);

    auto cameraNode = scene.CreateNode("Main Camera");
    cameraNode->AddComponent<engine::Camera>();
    // At 55 degrees and a distance of 9 the eye stands at about (0, 7.4, -5.2).
    test::Aim(*cameraNode, test::GameCameraEye({0, 0, 0}, 9), {0, 0, 0});
    auto run = [&](double seconds) {
        // Adding a half rounds to the nearest frame, where a bare cast could lose one to a
        // quotient just below a whole number: 0.2 s gives 12 frames, 2 s gives 120.
        for (int i = 0; i < static_cast<int>(seconds / test::PictureRig::kFrame + 0.5); ++i) {
            rig.Frames(1);
            for (const auto& pickup : pools->GetComponentsInChildren<PickupObject>(false))
                pickup->ForceUpdate();
        }
    };
    run(0.2);
    // Draw does not step the game, so the heights read next belong to this picture.
    test::PictureRig::Save(rig.Draw(), "loot_in_flight");
    // Starting at zero, the check below also fails when no pickup is found.
    float highest = 0;
    for (const auto& pickup : pools->GetComponentsInChildren<PickupObject>(false))
        highest = std::max(highest, pickup->Owner().WorldPosition().y);
    EXPECT_GT(highest, 0.5f);
    run(2);
    test::PictureRig::Save(rig.Draw(), "loot_on_the_ground");
    for (const auto& pickup : pools->GetComponentsInChildren<PickupObject>(false))
        EXPECT_LT(pickup->Owner().WorldPosition().y, 0.1f) << pickup->Owner().name;
    std::cout << "loot pictures in " << testing::TempDir() << "\n";
}

}  // namespace
}  // namespace game
