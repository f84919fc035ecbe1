// Turrets and drones that the player puts down: where they land, how long they last, whom they
// shoot, how the drone follows, and the pet item's companion.
#include "player_fixture.h"

#include "account/user_account.h"
#include "actors/actions/spawn_prop_action.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/items.h"
#include "engine/base/numeric.h"
#include "engine/physics/collider.h"
#include "flow/session/play_session.h"
#include "player/props/gun_drone_prop.h"
#include "player/props/gun_turret_prop.h"

#include <nlohmann/json.hpp>

namespace game::player_test {
namespace {

class DeployableProps : public PlayerTest {
protected:
    /// Martin at the start, facing +z, his own gun silent.
    PlayerController& Martin() {
        auto& martin = SpawnPlayer("pistol");
        martin.autoShoot = false;
        return martin;
    }

    /// A copy of the prop's template placed by `owner` in front of itself.
    template <typename T>
    T& Place(const std::string& name, Actor* owner, float timeOverride = -1, bool customAnim = false) {
        auto node = engine::Instantiate(*engine::Content::LoadTemplate("templates/props/" + name), start,
                                        glm::quat(1, 0, 0, 0));
        auto prop = node->GetComponent<T>();
        EXPECT_TRUE(prop);
        prop->AnimateSpawn(owner, start + glm::vec3(0, 1, 0), {0, 0, 1}, timeOverride, false, true,
                           customAnim);
        return *prop;
    }

    bool PerformDeploy(PlayerController& martin, const std::string& action) {
        auto asset = std::dynamic_pointer_cast<ActorAction>(engine::Content::Load("data/actions/" + action));
        return martin.PerformAction(asset, true, true, false, true, 1) != nullptr;
    }
};

TEST_F(DeployableProps, TheBeltTurretLandsInFrontOfThePlayerAndShootsAZombieDead) {
    auto& martin = Martin();
    auto& zombie = SpawnZombie({3, 0, 7}, 30);
    const std::string baseTag = zombie.BaseTag;
    engine::Ref<Actor> target(&zombie);
    ASSERT_TRUE(PerformDeploy(martin, "deploy-turret"));
    Step();
    auto turret = engine::Ref<GunTurretProp>();
    for (std::size_t i = 0; i < app->ActiveScene().RootCount() && !turret; ++i)
        if (auto root = app->ActiveScene().Root(i))
            turret = root->GetComponentInChildren<GunTurretProp>(true);
    ASSERT_TRUE(turret);
    EXPECT_FALSE(turret->IsRunning) << "it drops in first";
    Run(0.6f);
    ASSERT_TRUE(turret->IsRunning);
    const glm::vec3 landed = turret->Owner().WorldPosition();
    EXPECT_NEAR(landed.z - start.z, 0.45f + 0.7f, 0.01f) << "its radius and margin ahead";
    EXPECT_NEAR(landed.y, 0, 1e-4f);
    EXPECT_NEAR(turret->TimeRemaining(), 20 - 0.1f, 0.1f) << "the turret's own lifetime";
    Run(4);
    EXPECT_EQ(turret->CurrentTarget(), nullptr) << "its target died";
    EXPECT_TRUE(!target || !target->Alive());
    const std::string counter =
        GameManager::Session()->CounterKillPrefix + baseTag + ".PetProjectile.sentry-turret";
    const StatCounter* kills = GameManager::Session()->Account->Counters().GetCounter(counter);
    ASSERT_TRUE(kills) << counter;
    EXPECT_EQ(kills->IntValue(), 1);
}

TEST_F(DeployableProps, ATurretWithoutRoomIsNotPlacedAndTheActionIsRefused) {
    auto& martin = Martin();
    // A wall right in front of Martin, standing on the ground whatever height the check starts at.
    auto wall = app->ActiveScene().CreateNode("wall");
    wall->SetWorldPosition(start + glm::vec3(0, 0.5f, 1.2f));
    wall->AddComponent<engine::BoxCollider>()->SetSize({3, 1, 0.4f});
    Step();
    auto asset =
        std::dynamic_pointer_cast<SpawnPropAction>(engine::Content::Load("data/actions/deploy-turret"));
    const ActorProp* model = asset->prefab->root->GetComponent<ActorProp>().Get();
    EXPECT_FALSE(model->CanBePlaced(start + glm::vec3(0, 7, 0), {0, 0, 1}));
    EXPECT_TRUE(model->CanBePlaced(start, {0, 0, -1})) << "behind him there is room";
    EXPECT_FALSE(PerformDeploy(martin, "deploy-turret"));
}

TEST_F(DeployableProps, LifetimeOverridesAndTheMeter) {
    auto& martin = Martin();
    struct Case {
        float timeOverride;
        bool autoDestruct;
        float lifetime;
    };
    for (const Case& c : {Case{0, false, 0}, Case{-1, true, 20}, Case{10, true, 10}}) {
        SCOPED_TRACE(c.timeOverride);
        auto& turret = Place<GunTurretProp>("sentry-turret", &martin, c.timeOverride, true);
        EXPECT_TRUE(turret.IsRunning) << "a custom start works at once";
        EXPECT_EQ(turret.AutoDestruct(), c.autoDestruct);
        EXPECT_FLOAT_EQ(turret.MaxTimeRemaining(), c.lifetime);
        EXPECT_FLOAT_EQ(turret.MeterAngle(), 0);
        engine::Destroy(engine::Ref<engine::Object>(&turret.Owner()));
        Step();
    }
    auto& timed = Place<GunTurretProp>("sentry-turret", &martin, 10, true);
    engine::Ref<engine::Node> node(&timed.Owner());
    Run(5);
    EXPECT_NEAR(timed.MeterAngle(), 180, 3);
    Run(5.05f);
    EXPECT_FALSE(timed.IsRunning) << "its time ran out";
    EXPECT_TRUE(node) << "it shrinks away first";
    Run(timed.despawnAnimationTime + 0.1f);
    EXPECT_FALSE(node);
}

TEST_F(DeployableProps, ABarrelWhoseTimeRunsOutBlowsUp) {
    auto& martin = Martin();
    auto& zombie = SpawnZombie({1.5f, 0, 2}, 100);
    auto barrel = engine::Content::ReadTemplate(nlohmann::ordered_json::parse(R"({
        "name": "barrel", "ActorProp": {},
        "ShootableProp": {"team": "Neutral", "hasDeathExplosion": true, "deathExplosionType": "Fire",
                          "deathExplosionMin": 30, "deathExplosionMax": 31, "deathExplosionRadius": 3,
                          "deathExplosionForce": 0}})"),
                                                "tests/barrel");
    auto node = engine::Instantiate(*barrel, start + glm::vec3(0, 0, 2), glm::quat(1, 0, 0, 0));
    node->GetComponent<ActorProp>()->AnimateSpawn(&martin, start + glm::vec3(0, 1, 0), {0, 0, 1}, 1, false,
                                                  true, true);
    Run(0.8f);
    ASSERT_TRUE(node);
    EXPECT_EQ(zombie.Health, 100);
    Run(0.4f);
    EXPECT_FALSE(node);
    EXPECT_LT(zombie.Health, 100);
}

TEST_F(DeployableProps, LevelsAreClampedAndOnlyAnOwnerScalesTheStats) {
    auto& martin = Martin();
    auto& owned = Place<GunTurretProp>("sentry-turret", &martin, 0, true);
    auto& orphan = Place<GunTurretProp>("sentry-turret", nullptr, 0, true);
    const int32_t baseMax = owned.baseStats.Damages().MaxDamage();
    orphan.ScaleToLevel(25);
    EXPECT_EQ(orphan.Level(), orphan.maxLevel);
    orphan.ScaleToLevel(-3);
    EXPECT_EQ(orphan.Level(), 0);
    orphan.ScaleToMultiplier(2);
    EXPECT_EQ(orphan.CurrentStats().Damages().MaxDamage(), baseMax) << "without an owner no scaling";
    owned.ScaleToMultiplier(2);
    EXPECT_EQ(owned.CurrentStats().Damages().MaxDamage(),
              engine::RoundToInt(static_cast<float>(baseMax) * martin.DamageScale() * 2));
    owned.ScaleToLevel(3);
    EXPECT_GT(owned.CurrentStats().Damages().MaxDamage(), baseMax * 2);
}

TEST_F(DeployableProps, ANewTargetDelaysTheNextShot) {
    auto& martin = Martin();
    auto& turret = Place<GunTurretProp>("sentry-turret", &martin, 0, true);
    turret.autoShoot = false;
    auto& near = SpawnZombie({0, 0, 4});
    auto& far = SpawnZombie({0, 0, 8});
    Run(1);
    EXPECT_EQ(turret.CurrentTarget(), &near);
    EXPECT_LE(turret.Cooldown(), 0);
    turret.SetTarget(&far);
    EXPECT_FLOAT_EQ(turret.Cooldown(), 0.2f);
    EXPECT_EQ(turret.FindTarget(1, 3), nullptr) << "nobody within 3 of it";
}

TEST_F(DeployableProps, TheDroneFliesAfterItsOwnerAtItsHeight) {
    auto& martin = Martin();
    auto& drone = Place<GunDroneProp>("gun-drone", &martin, 0);
    Run(1);
    ASSERT_TRUE(drone.IsRunning);
    martin.TeleportTo(start + glm::vec3(8, 0, 0));
    Run(4);
    const glm::vec3 at = drone.Owner().WorldPosition();
    EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(start.x + 8, start.z)),
              drone.playerDistanceMax + 0.5f);
    EXPECT_NEAR(at.y, drone.preferedAltitude, 0.3f);
}

TEST_F(DeployableProps, APetItemBringsOneCompanionThatStaysUntilTheItemComesOff) {
    auto& martin = Martin();
    auto pet =
        std::dynamic_pointer_cast<PetEquipment>(DataManager::Instance().Equipment().Get("drone-companion"));
    ASSERT_TRUE(pet);
    pet->Equip(&martin, 3, true);
    pet->Equip(&martin, 4, false);
    Step();
    auto companion = PetEquipment::Slots().PetOf(engine::Ref<engine::Object>(&martin));
    ASSERT_TRUE(companion);
    auto drone = static_cast<engine::Node*>(companion.Get())->GetComponent<GunDroneProp>();
    ASSERT_TRUE(drone);
    EXPECT_EQ(drone->Level(), 4) << "equipping again only relevels it";
    int drones = 0;
    for (std::size_t i = 0; i < app->ActiveScene().RootCount(); ++i)
        if (auto root = app->ActiveScene().Root(i))
            drones += static_cast<int>(root->GetComponentsInChildren<GunDroneProp>(true).size());
    EXPECT_EQ(drones, 1);
    Run(40);
    EXPECT_TRUE(drone) << "a pet has no lifetime";
    pet->Unequip(&martin);
    Step();
    EXPECT_FALSE(drone);
}

TEST_F(DeployableProps, TheGuardDogRunsAtAZombieAndBitesIt) {
    auto& martin = Martin();
    auto dog = std::dynamic_pointer_cast<PetEquipment>(DataManager::Instance().Equipment().Get("guard-dog"));
    ASSERT_TRUE(dog);
    engine::Ref<Actor> zombie(&SpawnZombie({4, 0, 4}, 20));
    zombie->baseStats.speed = 0;
    dog->Equip(&martin, 0, true);
    Run(6);
    EXPECT_TRUE(!zombie || !zombie->Alive());
    dog->Unequip(&martin);
}

TEST_F(DeployableProps, ATurretItemShowsTheStatsOfTheGunItDeploys) {
    const auto& items = DataManager::Instance().Items();
    auto turret = std::dynamic_pointer_cast<TurretItem>(items.GetItem("sentry-turret"));
    ASSERT_TRUE(turret);
    ASSERT_TRUE(turret->TurretStats());
    EXPECT_GT(turret->TurretStats()->fireRate, 0);
    EXPECT_FLOAT_EQ(turret->TurretLifetime(), -1) << "the turret keeps its own lifetime";
    EXPECT_FLOAT_EQ(items.GetItem("medkit")->TurretLifetime(), -1);
    EXPECT_EQ(items.TurretsAndDrones(true).size(), 2u);
}

}  // namespace
}  // namespace game::player_test
