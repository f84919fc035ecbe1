#include "player/player_fixture.h"

#include "engine/base/numeric.h"
#include "engine/physics/collider.h"
#include "player/weapons/tesla_weapon_controller.h"
#include "presentation/markers/electrical_arc.h"

namespace game::player_test {
namespace {

/// Martin with the tesla gun, whose strikes each deal exactly 10 and never a critical, and the
/// level's lightning, so that every bolt drawn can be counted.
class Tesla : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        auto effects = engine::Instantiate(*engine::Content::LoadTemplate("templates/presentation/effects"));
        manager->ArcPool = effects->Find("Arcs")->GetComponent<ElectricalArcPool>();
        martin = &SpawnPlayer("tesla");
        martin->autoShoot = false;
        tesla = dynamic_cast<TeslaWeaponController*>(martin->Weapon().Get());
        ASSERT_TRUE(tesla);
        DamageStat& electricity = tesla->Damages().Electricity();
        electricity.Min = 10;
        electricity.Max = 11;
        tesla->CurrentStats().criticalHitChance = 0;
    }

    /// Waits until the gun is ready, then strikes that zombie.
    bool Strike(TestZombie& zombie) {
        for (int frame = 0; frame < 120 && !tesla->CanShoot(); ++frame)
            Step();
        return tesla->Shoot(martin, zombie.TargetingCenter, &zombie, simulator.Get());
    }

    /// Points of one strike after Martin's own damage scale.
    int32_t Scaled(int32_t points) const {
        return engine::RoundToInt(martin->DamageScale() * static_cast<float>(points));
    }

    static int32_t Lost(const TestZombie& zombie) { return 1000 - zombie.Health; }

    PlayerController* martin = nullptr;
    TeslaWeaponController* tesla = nullptr;
};

TEST_F(Tesla, AStrikeJumpsToTheZombiesAroundItsTargetAndNeverBackToIt) {
    auto& target = SpawnZombie({0, 0, 3}, 1000);
    auto& second = SpawnZombie({0, 0, 5}, 1000);
    auto& third = SpawnZombie({0.5f, 0, 7}, 1000);
    auto& far = SpawnZombie({0, 0, 10}, 1000);  // 7 from the target, beyond the jumps' reach
    Step();
    ASSERT_TRUE(Strike(target));
    EXPECT_EQ(tesla->LastDeliveredArcs(), 3);
    EXPECT_EQ(Lost(target), Scaled(10));  // the main strike alone
    EXPECT_EQ(Lost(second) + Lost(third), 3 * Scaled(5));
    EXPECT_EQ(second.hits + third.hits, 3);
    EXPECT_EQ(far.hits, 0);
    EXPECT_EQ(manager->ArcPool.Target().As<ElectricalArcPool>()->GetActiveCount(),
              4);  // the gun to the target, then three jumps
}

TEST_F(Tesla, AZombieHiddenFromTheTargetByAWallTakesNoJump) {
    auto& target = SpawnZombie({0, 0, 3}, 1000);
    auto& hidden = SpawnZombie({3, 0, 3}, 1000);
    app->HoldCreation();
    auto wall = app->ActiveScene().CreateNode("wall");
    wall->SetWorldPosition(start + glm::vec3(1.5f, 1, 3));
    wall->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 3, 2});
    app->ReleaseCreation();
    Step();
    // Nobody but the target can be reached: six picks find no one, and the strike still lands.
    ASSERT_TRUE(Strike(target));
    EXPECT_EQ(tesla->LastDeliveredArcs(), 0);
    EXPECT_EQ(hidden.hits, 0);
    EXPECT_EQ(Lost(target), Scaled(10));
}

TEST_F(Tesla, ConcentratedArcsThatFindNobodyStrengthenTheMainStrike) {
    tesla->concentrateArcs = true;
    auto& target = SpawnZombie({0, 0, 3}, 1000);
    Step();
    ASSERT_TRUE(Strike(target));
    EXPECT_EQ(Lost(target), Scaled(10 + 3 * 5));
}

TEST_F(Tesla, ALoneTargetThatTheScanCannotFindStillTakesTheStrike) {
    // A neutral barrel far from Martin: the scan looks for both sides only and finds nobody.
    auto& barrel = SpawnZombie({0, 0, 9}, 1000);
    barrel.team = Team::Neutral;
    Step();
    ASSERT_TRUE(Strike(barrel));
    EXPECT_EQ(tesla->LastDeliveredArcs(), 0);
    EXPECT_EQ(Lost(barrel), Scaled(10));
    EXPECT_EQ(manager->ArcPool.Target().As<ElectricalArcPool>()->GetActiveCount(), 1);
}

TEST_F(Tesla, AShooterThatCannotMoveKeepsItsWholeCriticalChance) {
    martin->CurrentStats->speed = 0;
    tesla->CurrentStats().criticalHitChance = 100;
    tesla->CriticalDamageMultiplier = 2;
    auto& target = SpawnZombie({0, 0, 3}, 1000);
    Step();
    ASSERT_TRUE(Strike(target));
    EXPECT_EQ(Lost(target), engine::RoundToInt(2 * (martin->DamageScale() * 10)));
}

TEST_F(Tesla, TwoStrikesWithinAMomentDrawOneBoltButBothHurt) {
    auto& target = SpawnZombie({0, 0, 3}, 1000);
    Step();
    ASSERT_TRUE(Strike(target));
    tesla->Interrupt();  // ready again at once, as a fast gun would be
    Step();
    ASSERT_TRUE(tesla->Shoot(martin, target.TargetingCenter, &target, simulator.Get()));
    EXPECT_EQ(target.hits, 2);
    EXPECT_EQ(manager->ArcPool.Target().As<ElectricalArcPool>()->GetActiveCount(), 1);
}

TEST_F(Tesla, ABlockedLineToTheTargetRefusesTheStrikeAndChangesNothing) {
    auto& target = SpawnZombie({0, 0, 4}, 1000);
    app->HoldCreation();
    auto wall = app->ActiveScene().CreateNode("wall");
    wall->SetWorldPosition(start + glm::vec3(0, 1, 2));
    wall->AddComponent<engine::BoxCollider>()->SetSize({3, 3, 0.3f});
    app->ReleaseCreation();
    Step();
    EXPECT_FALSE(Strike(target));
    EXPECT_TRUE(tesla->CanShoot());
    EXPECT_EQ(target.hits, 0);
    EXPECT_EQ(manager->ArcPool.Target().As<ElectricalArcPool>()->GetActiveCount(), 0);
}

}  // namespace
}  // namespace game::player_test
