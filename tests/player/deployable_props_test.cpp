// Turrets and drones that the player puts down: where they land, how long they last, whom they
// shoot, how the drone follows, and the pet item's companion.
#include "player_fixture.h"

#include "account/user_account.h"
#include "actors/actions/spawn_prop_action.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/items.h"
#include "engine/base/numeric.h"
#include "engine/content/content.h"
#include "engine/physics/collider.h"
#include "engine/scene/time.h"
#include "flow/session/play_session.h"
#include "levelgen/level_tile.h"
#include "player/props/gun_drone_prop.h"
#include "player/props/gun_turret_prop.h"
#include "player/props/landmine.h"
#include "player/props/layable_landmine.h"
#include "player/props/tesla_turret_prop.h"

#include <nlohmann/json.hpp>

namespace game::player_test {
namespace {

// Two ways to put a prop down: Place instantiates a template and starts it directly, which gives a
// test control over owner, lifetime and entry, while PerformDeploy goes through Martin's action as
// the belt does, including a refusal for lack of room. Martin's own gun is silent so that hits and
// kills belong to the prop.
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
        // The prop starts 1 above the ground and faces +z. A timeOverride of -1 keeps the prop's
        // own lifetime and 0 means no limit; customAnim skips the drop, so the prop runs at once.
        // The returned reference dies with the node, so tests that outlast the prop hold a Ref to
        // its node as well.
        prop->AnimateSpawn(owner, start + glm::vec3(0, 1, 0), {0, 0, 1}, timeOverride, false, true,
                           customAnim);
        return *prop;
    }

    // True when the action was taken: PerformAction hands back null for a refused one, for example
    // when the prop finds no room.
    bool PerformDeploy(PlayerController& martin, const std::string& action) {
        auto asset = std::dynamic_pointer_cast<ActorAction>(engine::Content::Load("data/actions/" + action));
        return martin.PerformAction(asset, true, true, false, true, 1) != nullptr;
    }
};

TEST_F(DeployableProps, TheBeltTurretLandsInFrontOfThePlayerAndShootsAZombieDead) {
    auto& martin = Martin();
    // Straight ahead of the turret, on the start's way out: off that line the dealt stage may
    // stand something between them.
    auto& zombie = SpawnZombie({0, 0, 5}, 30);
    // Copied now because the counter's name needs the tag after the zombie has died and its node
    // may be gone. The Ref below turns empty in that case, where a plain reference would dangle.
    const std::string baseTag = zombie.BaseTag;
    engine::Ref<Actor> target(&zombie);
    ASSERT_TRUE(PerformDeploy(martin, "deploy-turret"));
    Step();
    auto turret = engine::Ref<GunTurretProp>();
    // The action does not hand the prop back, so the scene is searched from its roots downwards,
    // inactive nodes included, because a placed prop may hang below another node.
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
    // The clock starts at the landing, not at the throw. A count from the deploy would be down to
    // about 19.4 by now, outside the accepted 19.8 to 20.
    EXPECT_NEAR(turret->TimeRemaining(), 20 - 0.1f, 0.1f) << "the turret's own lifetime";
    Run(4);
    EXPECT_EQ(turret->CurrentTarget(), nullptr) << "its target died";
    EXPECT_TRUE(!target || !target->Alive());
    const std::string counter =
        GameManager::Session()->CounterKillPrefix + baseTag + ".PetProjectile.sentry-turret";
    // The lookup gives null for a counter that does not exist, so it is asserted before the value
    // is read. The name joins the victim's tag and the turret's id, which credits the kill to the
    // turret and not to Martin's pistol.
    const StatCounter* kills = GameManager::Session()->Account->Counters().GetCounter(counter);
    ASSERT_TRUE(kills) << counter;
    EXPECT_EQ(kills->IntValue(), 1);
}

TEST_F(DeployableProps, ATurretWithoutRoomIsNotPlacedAndTheActionIsRefused) {
    auto& martin = Martin();
    // A wall right in front of Martin, standing on the ground whatever height the check starts at.
    auto wall = app->ActiveScene().CreateNode("wall");
    wall->SetWorldPosition(start + glm::vec3(0, 0.5f, 1.2f));
    // The wall fills z 1.0 to 1.4, and the turret's centre would land 1.15 ahead, right inside it.
    wall->AddComponent<engine::BoxCollider>()->SetSize({3, 1, 0.4f});
    Step();
    auto asset =
        std::dynamic_pointer_cast<SpawnPropAction>(engine::Content::Load("data/actions/deploy-turret"));
    // The question goes to the component on the prefab itself, so room can be tested before
    // anything is instantiated.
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
    // An override of 0 means no lifetime and no self-destruction, -1 falls back to the turret's
    // own 20 seconds, and a positive value replaces it.
    for (const Case& c : {Case{0, false, 0}, Case{-1, true, 20}, Case{10, true, 10}}) {
        SCOPED_TRACE(c.timeOverride);
        auto& turret = Place<GunTurretProp>("sentry-turret", &martin, c.timeOverride, true);
        EXPECT_TRUE(turret.IsRunning) << "a custom start works at once";
        EXPECT_EQ(turret.AutoDestruct(), c.autoDestruct);
        EXPECT_FLOAT_EQ(turret.MaxTimeRemaining(), c.lifetime);
        EXPECT_FLOAT_EQ(turret.MeterAngle(), 0);
        // Removed and stepped before the next case, so that one turret's node is gone when the
        // next is placed on the same spot.
        engine::Destroy(engine::Ref<engine::Object>(&turret.Owner()));
        Step();
    }
    auto& timed = Place<GunTurretProp>("sentry-turret", &martin, 10, true);
    engine::Ref<engine::Node> node(&timed.Owner());
    Run(5);
    // The meter turns a full circle over the lifetime: 5 of 10 seconds make 180 degrees.
    EXPECT_NEAR(timed.MeterAngle(), 180, 3);
    Run(5.05f);
    EXPECT_FALSE(timed.IsRunning) << "its time ran out";
    EXPECT_TRUE(node) << "it shrinks away first";
    // IsRunning drops when the time is up, but the node stays for the length of the despawn
    // animation. Code that holds the prop must expect this stretch of standing still.
    Run(timed.despawnAnimationTime + 0.1f);
    EXPECT_FALSE(node);
}

TEST_F(DeployableProps, ABarrelWhoseTimeRunsOutBlowsUp) {
    auto& martin = Martin();
    auto& zombie = SpawnZombie({1.5f, 0, 2}, 100);
    // The barrel is built from inline data so that its blast is known: 30 points or so within 3
    // units, with the zombie 1.5 to its side.
    auto barrel = engine::Content::ReadTemplate(nlohmann::ordered_json::parse(R"({
        "name": "barrel", "ActorProp": {},
        "ShootableProp": {"team": "Neutral", "hasDeathExplosion": true, "deathExplosionType": "Fire",
                          "deathExplosionMin": 30, "deathExplosionMax": 31, "deathExplosionRadius": 3,
                          "deathExplosionForce": 0}})"),
                                                "tests/barrel");
    auto node = engine::Instantiate(*barrel, start + glm::vec3(0, 0, 2), glm::quat(1, 0, 0, 0));
    node->GetComponent<ActorProp>()->AnimateSpawn(&martin, start + glm::vec3(0, 1, 0), {0, 0, 1}, 1, false,
                                                  true, true);
    // The lifetime is 1 second. At 0.8 the barrel and the zombie are untouched; at 1.2 the barrel
    // has gone off.
    Run(0.8f);
    ASSERT_TRUE(node);
    EXPECT_EQ(zombie.Health, 100);
    Run(0.4f);
    EXPECT_FALSE(node);
    EXPECT_LT(zombie.Health, 100);
}

TEST_F(DeployableProps, LevelsAreClampedAndOnlyAnOwnerScalesTheStats) {
    auto& martin = Martin();
    // Both are placed with a lifetime of 0, so neither can expire while the levels are changed.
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
    // The owner's damage scale and the multiplier are applied together and rounded once. Rounding
    // after each factor could give a different whole number.
    EXPECT_EQ(owned.CurrentStats().Damages().MaxDamage(),
              engine::RoundToInt(static_cast<float>(baseMax) * martin.DamageScale() * 2));
    owned.ScaleToLevel(3);
    EXPECT_GT(owned.CurrentStats().Damages().MaxDamage(), baseMax * 2);
}

TEST_F(DeployableProps, ANewTargetDelaysTheNextShot) {
    auto& martin = Martin();
    auto& turret = Place<GunTurretProp>("sentry-turret", &martin, 0, true);
    // With shooting off, the cooldown is not restarted by shots, so the 0.2 below can come from
    // the change of target alone.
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
    // Placed without customAnim, the drone has to finish its entry before it runs and follows.
    Run(1);
    ASSERT_TRUE(drone.IsRunning);
    martin.TeleportTo(start + glm::vec3(8, 0, 0));
    Run(4);
    const glm::vec3 at = drone.Owner().WorldPosition();
    // Distance is measured on the ground plane because the drone hovers; its height is checked
    // separately below.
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
    // Equipped a second time without an Unequip between: the companion already there is kept and
    // takes level 4, instead of a second drone joining it.
    pet->Equip(&martin, 4, false);
    Step();
    // The slots are keyed by the wearer, so the pet is looked up through Martin and not through
    // the item.
    auto companion = PetEquipment::Slots().PetOf(engine::Ref<engine::Object>(&martin));
    ASSERT_TRUE(companion);
    auto drone = static_cast<engine::Node*>(companion.Get())->GetComponent<GunDroneProp>();
    ASSERT_TRUE(drone);
    EXPECT_EQ(drone->Level(), 4) << "equipping again only relevels it";
    int drones = 0;
    // Counted over the whole scene, since a stray second drone would not show up in the slot.
    for (std::size_t i = 0; i < app->ActiveScene().RootCount(); ++i)
        if (auto root = app->ActiveScene().Root(i))
            drones += static_cast<int>(root->GetComponentsInChildren<GunDroneProp>(true).size());
    EXPECT_EQ(drones, 1);
    // Twice the sentry turret's 20 seconds.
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
    // A zombie that cannot walk stays about 5.7 units off, so the dog has to run to it for the
    // bite to land.
    zombie->baseStats.speed = 0;
    dog->Equip(&martin, 0, true);
    Run(6);
    // Either the node has already been removed or the body is still there and dead; both count as
    // a kill.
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
    // The medkit deploys nothing and answers -1 too, so -1 alone does not tell a turret item from
    // another one.
    EXPECT_FLOAT_EQ(items.GetItem("medkit")->TurretLifetime(), -1);
    EXPECT_EQ(items.TurretsAndDrones(true).size(), 4u);
}

TEST_F(DeployableProps, TheTeslaTurretStrikesTheNearestZombieAndJumpsToTheOthers) {
    auto& martin = Martin();
    auto& near = SpawnZombie({0, 0, 5}, 1000);
    std::vector<TestZombie*> around;
    for (glm::vec3 offset :
         {glm::vec3(1.5f, 0, 6), glm::vec3(-1.5f, 0, 6), glm::vec3(1, 0, 7.5f), glm::vec3(-1, 0, 7.5f)})
        around.push_back(&SpawnZombie(offset, 1000));
    auto& tesla = Place<TeslaTurretProp>("tesla-turret", &martin, 0, true);
    // Time for a single strike, which lets the hits below be matched to the arcs of that strike.
    Run(0.6f);  // it starts half a second after it lands
    EXPECT_EQ(tesla.CurrentTarget(), &near);
    EXPECT_EQ(near.hits, 1) << "one strike";
    EXPECT_GE(tesla.LastDeliveredArcs(), 1);
    int jumped = 0;
    for (const TestZombie* other : around)
        jumped += other->hits;
    // Hits are summed over the group because it does not matter which zombie an arc picked, just
    // that no arc was lost or counted twice.
    EXPECT_EQ(jumped, tesla.LastDeliveredArcs()) << "each jump one hit";
    EXPECT_EQ(martin.Health, martin.CurrentStats->maxHealth) << "no jump to its owner";
}

TEST_F(DeployableProps, ATeslaStrikeOnATargetTheScanCannotFindStillLands) {
    auto& martin = Martin();
    // Without an owner its damage is its own, unscaled; it strikes for Martin's side.
    auto& tesla = Place<TeslaTurretProp>("tesla-turret", nullptr, 0, true);
    tesla.autoShoot = false;
    tesla.concentrateArcs = true;
    DamageStat& electricity = tesla.baseStats.Damages().Electricity();
    electricity.Min = 10;
    electricity.Max = 11;
    // Scaling to level 0 again makes the current stats follow the base values just written.
    tesla.ScaleToLevel(0);
    auto& barrel = SpawnZombie({0, 0, 9}, 1000);
    // Being neutral keeps the target out of the scan, so it is struck because Shoot is handed it
    // directly.
    barrel.team = Team::Neutral;
    Step();
    const int32_t points = 10;
    tesla.Shoot(&martin, barrel.TargetingCenter, &barrel, nullptr);
    // No arc found another body, so the three jumps fall back on the target at half strength: 10 +
    // 3 * 5 = 25 points, leaving 975 health.
    EXPECT_EQ(tesla.LastDeliveredArcs(), 0);
    // The main strike and, with concentrated arcs, the three jumps that found nobody.
    EXPECT_EQ(1000 - barrel.Health, points + 3 * (points / 2));
}

TEST_F(DeployableProps, AGunWithoutRecoilTimeEndsItsRecoilInAPausedFrame) {
    auto& martin = Martin();
    auto& turret = Place<GunTurretProp>("sentry-turret", &martin, 0, true);
    // With a recoil time of 0 and a paused frame of 0 seconds, progress taken as elapsed over
    // total would be 0 / 0. The recoil has to end without relying on that fraction, or the gun
    // would stay stuck in it.
    turret.recoilTimeWeight = 0;
    auto& zombie = SpawnZombie({0, 0, 5}, 100000);
    // Up to the frame of a shot, which starts the recoil.
    float last = turret.Cooldown();
    bool shot = false;
    for (int frame = 0; frame < 180 && !shot; ++frame) {
        Step();
        // The cooldown falls from frame to frame, so a rise means that a shot has just reset it.
        shot = turret.Cooldown() > last;
        last = turret.Cooldown();
    }
    ASSERT_TRUE(shot);
    // The scale is global, so it is put back right after the one paused frame; otherwise the Run
    // below would pass no game time.
    engine::Time::SetScale(0);
    Step();
    engine::Time::SetScale(1);
    Run(1.5f);
    EXPECT_GT(zombie.hits, 1) << "it goes on firing";
}

TEST_F(DeployableProps, AMineWaitsForAFootThenBlinksAndBlowsUpEveryoneNear) {
    auto& martin = Martin();
    auto& mine = Place<LayableLandmine>("landmine", &martin, -1);
    engine::Ref<engine::Node> node(&mine.Owner());
    // Kept relative to the start because SpawnZombie takes offsets from there, while the mine
    // lands some way ahead of Martin.
    const glm::vec3 onPlate = mine.Target() - start;
    // A zombie on the plate while the mine still drops in sets nothing off.
    auto& early = SpawnZombie(onPlate + glm::vec3(0.3f, 0, 0), 1000);
    Step();
    EXPECT_FALSE(mine.IsRunning);
    // The early zombie goes before the mine starts running, as it would otherwise set it off and
    // spoil the wait checked next.
    engine::Destroy(early.GetNode());
    Run(1);
    ASSERT_TRUE(mine.IsRunning);
    EXPECT_FALSE(mine.Triggered());
    Run(3);
    EXPECT_FALSE(mine.Triggered()) << "it waits for a foot";
    const int32_t martinBefore = martin.Health;
    auto& walker = SpawnZombie(onPlate + glm::vec3(0, 0, 0.3f), 1000);
    for (int frame = 0; frame < 10 && !mine.Triggered(); ++frame)
        Step();
    ASSERT_TRUE(mine.Triggered());
    // Counts on from the trigger through both loops below without a reset, so the second figure of
    // 2.5 seconds includes the silent half second.
    int frames = 0;
    auto& late = SpawnZombie(onPlate + glm::vec3(-0.3f, 0, 0), 1000);
    const float silence = mine.PreCountdownLeft();
    Step();
    ++frames;
    // The countdown went on falling with a second zombie on the plate; a restart would have raised
    // it.
    EXPECT_LT(mine.PreCountdownLeft(), silence) << "a second foot changes nothing";
    for (; frames < 60 && !mine.FlashOn(); ++frames)
        Step();
    EXPECT_NEAR(frames / 60.0f, 0.5f, 0.05f) << "a silent half second, then the first blink";
    EXPECT_EQ(walker.Health, 1000);
    for (; frames < 240 && node; ++frames)
        Step();
    EXPECT_NEAR(frames / 60.0f, 2.5f, 0.05f) << "then two seconds of blinking";
    EXPECT_FALSE(node) << "gone in its blast";
    EXPECT_LT(walker.Health, 1000);
    EXPECT_LT(late.Health, 1000);
    EXPECT_LT(martin.Health, martinBefore) << "who laid it stood too close";
}

// The mine buried in a tile: anyone not of its own side arms it while its tile is in play, and its
// blast spares only that side.
TEST_F(DeployableProps, ABuriedMineIsArmedByAnyoneButItsOwnSideAndOnlyOnATileInPlay) {
    auto& martin = Martin();
    const glm::vec3 at = start + glm::vec3(3, 0, 0);
    const auto bury = [&](Team team) -> Landmine& {
        auto node = engine::Instantiate(*engine::Content::LoadTemplate("templates/traps/landmine"), at,
                                        glm::quat(1, 0, 0, 0));
        auto mine = node->GetComponent<Landmine>();
        EXPECT_TRUE(mine);
        // The side is set before any frame is stepped, so the mine has not yet looked for a foot
        // under its template's team.
        mine->damageTeam = team;
        return *mine;
    };
    // Steps until the node is gone and tells whether that happened within 240 frames, 4 seconds.
    // The mine's reference is dead after a true result.
    const auto blowsUp = [&](Landmine& mine) {
        engine::Ref<engine::Node> node(&mine.Owner());
        for (int frame = 0; frame < 240 && node; ++frame)
            Step();
        return !node;
    };

    // A zombie's own mine lets zombies walk over it; the player sets it off and takes the blast,
    // which spares the zombie beside it.
    auto& zombies = bury(Team::Bad);
    auto& walker = SpawnZombie(glm::vec3(3, 0, 0.3f), 1000);
    Run(0.5f);
    EXPECT_FALSE(zombies.Triggered());
    martin.TeleportTo(at + glm::vec3(-0.3f, 0, 0));
    for (int frame = 0; frame < 10 && !zombies.Triggered(); ++frame)
        Step();
    ASSERT_TRUE(zombies.Triggered());
    // Read after the trigger and before the blast, so the loss can be put down to the explosion.
    const int32_t martinBefore = martin.Health;
    EXPECT_TRUE(blowsUp(zombies));
    EXPECT_LT(martin.Health, martinBefore);
    EXPECT_EQ(walker.Health, 1000);

    // A neutral mine on a tile out of play waits; once the tile is in play, a zombie arms it.
    martin.TeleportTo(start);
    walker.TeleportTo(at + glm::vec3(1.5f, 0, 0));  // off the plate, within the blast
    auto& neutral = bury(Team::Neutral);
    // The mine has to know the tile it lies in, since the test switches that tile off and on
    // through it.
    ASSERT_TRUE(neutral.CurrentTile());
    neutral.CurrentTile()->Active = false;
    auto& first = SpawnZombie(glm::vec3(3, 0, -0.3f), 1000);
    Run(0.5f);
    EXPECT_FALSE(neutral.Triggered()) << "a tile out of play arms nothing";
    // Removed before the tile comes back into play, so the arming below is the work of the zombie
    // spawned after that.
    engine::Destroy(first.GetNode());
    Step();
    neutral.CurrentTile()->Active = true;
    SpawnZombie(glm::vec3(3, 0, 0.3f), 1000);
    for (int frame = 0; frame < 10 && !neutral.Triggered(); ++frame)
        Step();
    ASSERT_TRUE(neutral.Triggered());
    const int32_t walkerBefore = walker.Health;
    EXPECT_TRUE(blowsUp(neutral));
    EXPECT_LT(walker.Health, walkerBefore) << "a neutral blast spares nobody";
}

TEST_F(DeployableProps, TheMinesBlinkQuickensInItsLastSecond) {
    struct Case {
        float left;
        bool on;
    };
    // The samples lie around the blink marks. 1.97 and 1.47 are just past marks half a second
    // apart, 0.98 and 0.72 just past marks a quarter apart in the last second. 1.9, 0.9 and 0.1
    // come after a flash has ended, and exactly 2.0 comes before the first.
    for (const Case& c : {Case{2.0f, false}, Case{1.97f, true}, Case{1.9f, false}, Case{1.47f, true},
                          Case{0.98f, true}, Case{0.9f, false}, Case{0.72f, true}, Case{0.1f, false}}) {
        SCOPED_TRACE(c.left);
        EXPECT_EQ(MineBlinkOn(c.left), c.on);
    }
}

// A turret and a drone from the belt each shoot the nearest zombie, stop at the end of their
// lifetime and fold away; none of them is left when the run's scene goes.
TEST_F(DeployableProps, TurretsAndDronesShootTheNearestAndStopWithTheirTime) {
    auto& martin = Martin();
    auto& near = SpawnZombie({2, 0, 5}, 100000);
    auto& far = SpawnZombie({-3, 0, 9}, 100000);
    for (const char* name : {"sentry-turret", "gun-drone", "tesla-turret"}) {
        SCOPED_TRACE(name);
        near.hits = far.hits = 0;
        // All three are fetched as GunTurretProp, so the drone and the tesla turret have to remain
        // kinds of it for this loop to work.
        auto& prop = Place<GunTurretProp>(name, &martin, 3);
        engine::Ref<engine::Node> node(&prop.Owner());
        Run(2.5f);
        EXPECT_EQ(prop.CurrentTarget(), &near);
        EXPECT_GT(near.hits, 0);
        // The 3 seconds count from the landing, about half a second in, so at 3.7 the time is over
        // but the prop is still folding. Its IsRunning has to be read now, while the node exists.
        Run(1.2f);
        EXPECT_FALSE(prop.IsRunning) << "its time is over";
        Run(0.3f);  // what it fired last lands
        const int hits = near.hits;
        Run(1);
        EXPECT_EQ(near.hits, hits) << "it stopped shooting";
        EXPECT_FALSE(node) << "and folded away";
    }
    EXPECT_EQ(far.hits, 0);
    // A pet drone without a lifetime goes with the run's scene.
    auto& pet = Place<GunDroneProp>("gun-drone", &martin, 0);
    engine::Ref<engine::Node> petNode(&pet.Owner());
    Run(1);
    ASSERT_TRUE(petNode);
    // Changing the scene must take the drone along, since without a lifetime nothing else here
    // would end it.
    EnterScene("Leaving");
    EXPECT_FALSE(petNode);
}

}  // namespace
}  // namespace game::player_test
