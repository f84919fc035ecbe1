// The graveyard's boss arena: the boss waits out of play until the player steps in, the fences
// shut the arena for the fight, the graves keep the dead coming, and the boss's death opens the
// arena, slows the game for the closing shot and ends the zombies left.
#include "actors/core/actor.h"
#include "enemies/boss_controller.h"
#include "enemies/boss_stage_director.h"
#include "enemies/crowd_control.h"
#include "enemies/spawning/enemy_spawner.h"
#include "engine/base/maths.h"
#include "engine/camera/virtual_camera.h"
#include "engine/content/content.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/view.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "flow/camera/camera_follower.h"
#include "flow/flow_fixture.h"
#include "flow/level/interactables/level_triggers.h"
#include "flow/level/tile_barriers.h"
#include "flow/manager/game_manager.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/tile_descriptor.h"
#include "presentation/indicators/directions_aura.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class BossArena : public test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        EnterLastStage("spooky-graveyard", 9);
        director = manager->Director<GraveyardDirector>();
        ASSERT_TRUE(director);
    }
    void EnterLastStage(const std::string& world, int stage) {
        auto run = std::make_shared<PlaySession>(world, *DifficultyScaling::Levels()[0], 100, false, 4242,
                                                 Account::MyAccount(), nullptr, false,
                                                 GameConstants::StartingPowerup);
        run->Stage = stage;
        ASSERT_TRUE(run->IsEndBossStage());
        manager = EnterGameplay(run);
        ASSERT_TRUE(manager);
        for (int frame = 0; frame < 1200 && (manager->CutscenePlaying() || manager->IsInPreStartPhase());
             ++frame)
            Step();
    }
    /// Whether any barrier of the arena's tiles stands raised.
    bool AnyBarrierRaised() const {
        for (LevelTile* tile : director->HubRoot()->HubTiles)
            for (int side = 0; side < 4; ++side)
                if (auto generic = tile->GenTileObject())
                    if (auto node = generic->GetBarrier(side))
                        if (auto barrier = node->GetComponentInChildren<TileBarrier>(true))
                            if (barrier->IsRaised()) return true;
        return false;
    }
    int BadCount() const { return static_cast<int>(manager->Crowd()->GetTeamList(Team::Bad).size()); }
    void EnterArena() { EnterArenaOf(*director); }
    void EnterArenaOf(const GenericBossStageDirector& arena) {
        auto player = manager->PlayerCharacter<Actor>();
        player->TeleportTo(arena.HubRoot()->Center);
        Step(10);
    }

    engine::Ref<GameManager> manager;
    engine::Ref<GraveyardDirector> director;
};

/// Where the corners of a box land in a portrait picture of 540 x 960 seen through `pose`.
std::vector<glm::vec2> OnPicture(const engine::Bounds& box, const PositionRotation& pose, float fieldOfView) {
    engine::View view;
    view.position = pose.Position;
    view.rotation = engine::EulerToQuat(pose.Rotation);
    view.fieldOfView = fieldOfView;
    view.viewport = {540, 960};
    std::vector<glm::vec2> corners;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 at((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                           (corner & 4) ? box.max.z : box.min.z);
        const glm::vec3 screen = view.WorldToScreen(at);
        EXPECT_GT(screen.z, 0) << "in front of the camera";
        corners.emplace_back(screen.x, screen.y);
    }
    return corners;
}

// The announcer's band with the boss's name covers the picture from 62 % of its height up to 79 %.
constexpr float kBelowTheName = 0.62f * 960;

class RooftopArena : public BossArena {
protected:
    void SetUp() override {
        test::FlowTest::SetUp();
        EnterLastStage("rooftops", 8);
        rooftop = manager->Director<RooftopDirector>();
        ASSERT_TRUE(rooftop);
    }
    engine::Ref<RooftopDirector> rooftop;
};

TEST_F(RooftopArena, TheCentralTurretStaysStillButForAWhileAfterEachHealThatSpinsItUp) {
    // The turret beside the boss's spot, which the stage lists as its central turret.
    auto turret = rooftop->CentralTurret();
    ASSERT_TRUE(turret);
    EXPECT_FALSE(turret->firingEnabled);
    EXPECT_FALSE(turret->spinningEnabled);

    EnterArenaOf(*rooftop);
    ASSERT_TRUE(rooftop->BattleStarted());
    EXPECT_FALSE(turret->firingEnabled) << "it starts and stops with the boss's heals only";
    rooftop->ZombieAction("converter-heal", {});
    EXPECT_TRUE(turret->firingEnabled);
    EXPECT_TRUE(turret->spinningEnabled);
    Step(150);  // 2.5 s into the 5 s spin-up
    EXPECT_TRUE(rooftop->TurretSpinning());
    EXPECT_GT(turret->spinSpeed, 0);
    // A second heal starts the spin-up over.
    rooftop->ZombieAction("converter-heal", {});
    Step(240);
    EXPECT_TRUE(rooftop->TurretSpinning());
    EXPECT_TRUE(turret->firingEnabled);
    Step(120);
    EXPECT_FALSE(rooftop->TurretSpinning());
    EXPECT_FALSE(turret->firingEnabled);
    EXPECT_FALSE(turret->spinningEnabled);
    EXPECT_EQ(turret->spinSpeed, 0);
}

TEST_F(BossArena, TheBossWaitsOutOfPlayAtItsSpawnPointUntilThePlayerStepsIn) {
    auto boss = director->Boss();
    ASSERT_TRUE(boss);
    ASSERT_NE(director->HubRoot(), nullptr);
    EXPECT_EQ(director->HubRoot()->HubTiles.size(), 4u);
    EXPECT_FALSE(boss->Owner().ActiveInHierarchy());
    const auto* points = manager->GetSpecialObjects("boss-spawn-point");
    ASSERT_TRUE(points && !points->empty());
    EXPECT_LT(glm::distance(boss->Owner().WorldPosition(), (*points)[0]->WorldPosition()), 0.5f);
    EXPECT_EQ(director->Spawners().size(), 8u);
    EXPECT_FALSE(director->BattleStarted());
    EXPECT_FALSE(AnyBarrierRaised());

    EnterArena();
    EXPECT_TRUE(director->BattleStarted());
    EXPECT_TRUE(boss->Owner().ActiveInHierarchy());
    EXPECT_TRUE(AnyBarrierRaised());
    // A second step in starts nothing again.
    director->TriggerOn("arena-enter", director->HubRoot());
    EXPECT_TRUE(director->BattleStarted());
    EXPECT_FALSE(director->BattleEnded());
}

TEST_F(BossArena, TheBossesDeathOpensTheArenaSlowsTheClosingShotAndEndsTheZombiesLeft) {
    EnterArena();
    auto boss = director->Boss();
    ASSERT_TRUE(boss);
    boss->NeutralKill();
    Step(1, 0.25);
    // The fight cannot end within its first second.
    EXPECT_FALSE(director->BattleEnded());
    EXPECT_TRUE(AnyBarrierRaised());
    for (int frame = 0; frame < 120 && !director->BattleEnded(); ++frame)
        Step();
    ASSERT_TRUE(director->BattleEnded());
    EXPECT_TRUE(director->IsControllingGameSpeed());
    EXPECT_FLOAT_EQ(director->TargetedGameSpeed(), 0.25f);
    EXPECT_FALSE(AnyBarrierRaised());
    // Everyone else fell with the boss; only a reinforcement let out in that very frame may stand.
    int standing = 0;
    for (const auto& actor : manager->Crowd()->GetTeamList(Team::Bad))
        standing += actor && actor->Alive() ? 1 : 0;
    EXPECT_LE(standing, 1);
    // The closing shot gives the game's speed back when it is over.
    for (int frame = 0; frame < 600 && director->IsControllingGameSpeed(); ++frame)
        Step();
    EXPECT_FALSE(director->IsControllingGameSpeed());
}

TEST_F(BossArena, TheGravesKeepTheDeadComingWhileTheBossLives) {
    EnterArena();
    // Only the boss is left.
    for (const auto& actor : std::vector<engine::Ref<Actor>>(manager->Crowd()->GetTeamList(Team::Bad).begin(),
                                                             manager->Crowd()->GetTeamList(Team::Bad).end()))
        if (actor && actor.Get() != director->Boss().Get()) actor->NeutralKill();
    Step(5);
    const int alone = BadCount();
    EXPECT_EQ(alone, 1);
    // A check comes within the longest cooldown, and each lets out one zombie while fewer than
    // the director's count live.
    for (int frame = 0; frame < 60 * 12 && BadCount() <= alone; ++frame)
        Step();
    EXPECT_GT(BadCount(), alone);
    EXPECT_LE(BadCount(), director->MinCount);
}

TEST_F(BossArena, TheGroundArrowLeadsToTheBossOnceItIsInPlayAndAway) {
    auto aura = engine::Instantiate(*engine::Content::LoadTemplate("templates/presentation/directions"));
    auto directions = aura->GetComponent<DirectionsAura>();
    ASSERT_TRUE(directions);
    auto boss = director->Boss();
    ASSERT_TRUE(boss);
    Step(5);
    // Hidden before the fight, the boss draws no arrow.
    EXPECT_FALSE(directions->IsActive(DirectionsAura::BEHIND) &&
                 glm::distance(directions->Target(DirectionsAura::BEHIND), boss->GroundPosition()) < 0.5f);
    EnterArena();
    auto player = manager->PlayerCharacter<Actor>();
    ASSERT_GT(glm::distance(player->GroundPosition(), boss->GroundPosition()), 5.0f);
    Step(5);
    ASSERT_TRUE(directions->IsActive(DirectionsAura::BEHIND));
    EXPECT_LT(glm::distance(directions->Target(DirectionsAura::BEHIND), boss->GroundPosition()), 1.0f);
}

TEST_F(BossArena, AStageWhoseGenerationLeftNoBossStartsNoFightAndLocksNothing) {
    ASSERT_TRUE(director->Boss());
    // Every boss of the stage gone, the end boss and any regular one.
    const auto bad = manager->Crowd()->GetTeamList(Team::Bad);
    for (const auto& actor : std::vector<engine::Ref<Actor>>(bad.begin(), bad.end()))
        if (auto boss = actor.As<BossController>())
            engine::Destroy(engine::Ref<engine::Node>(&boss->Owner()));
    Step(2);
    director->PrepareStage();
    EXPECT_FALSE(director->Boss());
    EnterArena();
    EXPECT_FALSE(director->BattleStarted());
    EXPECT_FALSE(AnyBarrierRaised());
}

TEST_F(BossArena, TheIntroductionShowsTheWholeBossBeneathItsName) {
    auto camera = manager->CameraController();
    ASSERT_TRUE(camera);
    ASSERT_GE(camera->animationCameras.size(), 2u);
    EnterArena();
    auto boss = director->Boss();
    ASSERT_TRUE(boss);
    // The camera has come down to its second place, below the boss, and looks up at it.
    auto close = camera->animationCameras[1];
    for (int frame = 0; frame < 120 && close->priority <= 1; ++frame)
        Step();
    ASSERT_GT(close->priority, 1);
    Step(30);
    engine::Bounds body;
    for (const auto& model : boss->Owner().GetComponentsInChildren<engine::Model>(false))
        for (const auto& renderer : model->Renderers())
            body.Add(renderer->WorldBounds());
    ASSERT_FALSE(body.Empty());
    const PositionRotation pose{close->Owner().WorldPosition(),
                                engine::QuatToEuler(close->Owner().WorldRotation()), 0};
    EXPECT_LT(pose.Position.y, body.max.y) << "it looks up at the boss";
    for (const glm::vec2 corner : OnPicture(body, pose, close->fieldOfView)) {
        EXPECT_GE(corner.x, 0);
        EXPECT_LE(corner.x, 540);
        EXPECT_GE(corner.y, 0);
        EXPECT_LE(corner.y, kBelowTheName);
    }
}

TEST(BossCloseUp, ABossOfAnySizeFillsThePictureBelowItsNameWithoutLeavingIt) {
    const glm::vec3 ground(3, 0.5f, -7);
    const struct {
        const char* what;
        glm::vec3 low, high;
    } bodies[] = {
        {"a zombie's size", {-0.4f, 0, -0.3f}, {0.4f, 1.8f, 0.3f}},
        {"a tall boss", {-0.7f, 0, -0.5f}, {0.7f, 3.4f, 0.5f}},
        // Wide arms and a bell held out toward the camera.
        {"a broad boss", {-2.2f, 0, -1.4f}, {1.8f, 2.6f, 0.6f}},
    };
    for (const auto& [what, low, high] : bodies)
        for (const float rise : {1.0f / 3, 1.0f / 4}) {
            SCOPED_TRACE(what);
            const auto pose =
                GenericBossStageDirector::FrameWholeBoss(low, high, ground, rise, 1, 40, 9.0f / 16, 1);
            EXPECT_LT(pose.Position.z, ground.z) << "the camera stands south of the boss";
            EXPECT_NEAR(pose.Position.y - ground.y, rise * (ground.z - pose.Position.z), 1e-3f);
            // The camera looks north: across the picture is along x, away from it along z.
            const auto corners = OnPicture(engine::Bounds::FromMinMax(ground + low, ground + high), pose, 40);
            glm::vec2 least(1e9f), most(-1e9f);
            for (const glm::vec2 corner : corners) {
                least = glm::min(least, corner);
                most = glm::max(most, corner);
            }
            EXPECT_GE(least.x, 0);
            EXPECT_LE(most.x, 540);
            EXPECT_GE(least.y, 0);
            EXPECT_LE(most.y, kBelowTheName);
            // Not lost in the distance: it fills most of its part of the picture one way or the other.
            EXPECT_GT(std::max((most.x - least.x) / 540, (most.y - least.y) / kBelowTheName), 0.7f);
        }
    // Opening wider stands the camera farther off along the same slope.
    const auto near = GenericBossStageDirector::FrameWholeBoss(bodies[1].low, bodies[1].high, ground, 0.25f,
                                                               1, 40, 0.5625f, 1);
    const auto far = GenericBossStageDirector::FrameWholeBoss(bodies[1].low, bodies[1].high, ground, 0.25f,
                                                              1.3f, 40, 0.5625f, 1);
    EXPECT_NEAR(ground.z - far.Position.z, 1.3f * (ground.z - near.Position.z), 1e-3f);
}

TEST_F(BossArena, TheClosingShotTakesTheSweepBehindTheBossWhenAllSeeItAlike) {
    // High above the level, nothing stands between any sweep and the target.
    const glm::vec3 target(1, 50, 2);
    const auto sweeps = GenericBossStageDirector::ConstructSweeps(
        target, {glm::vec3(0, 0, -1), glm::vec3(-1, 0, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)});
    ASSERT_EQ(sweeps.size(), 4u);
    // Behind: 6 back, 3 to its right, 6 up; then 8 back, 4 to its left, 4 up.
    EXPECT_EQ(sweeps[0][0], target + glm::vec3(-3, 6, -6));
    EXPECT_EQ(sweeps[0][1], target + glm::vec3(4, 4, -8));
    const auto best = GenericBossStageDirector::PickBestSweep(sweeps, target);
    EXPECT_EQ(best[0], sweeps[0][0]);
    EXPECT_EQ(best[1], sweeps[0][1]);
}

// An arena that lost its spawn point or its hub still fights: the boss stays where it stands and
// no fence rises. A boss whose body is gone ends the fight, and the closing shot looks at where it
// last stood.
TEST_F(BossArena, AnArenaWithoutItsSpawnPointOrHubFightsAndABossWhoseBodyIsGoneStillEndsIt) {
    auto boss = director->Boss();
    ASSERT_TRUE(boss);
    LevelTile* hub = director->HubRoot();
    ASSERT_NE(hub, nullptr);
    const std::vector<LevelTile*> arena = hub->HubTiles;
    const glm::vec3 centre = hub->Center;
    const auto points = *manager->GetSpecialObjects("boss-spawn-point");
    for (const auto& point : points)
        if (point) engine::Destroy(point);
    for (LevelTile* tile : arena)
        tile->IsHub = false;
    const glm::vec3 stands = centre + glm::vec3(3, 0, 3);
    boss->TeleportTo(stands);
    Step(2);
    director->PrepareStage();
    ASSERT_TRUE(director->Boss());
    EXPECT_EQ(director->HubRoot(), nullptr);
    EXPECT_LT(glm::distance(boss->GroundPosition(), stands), 0.5f) << "without a spawn point it stays";

    manager->PlayerCharacter<Actor>()->TeleportTo(centre);
    director->TriggerOn("arena-enter", hub);
    Step(90);
    ASSERT_TRUE(director->BattleStarted());
    for (LevelTile* tile : arena)
        for (int side = 0; side < 4; ++side)
            if (auto generic = tile->GenTileObject())
                if (auto node = generic->GetBarrier(side))
                    if (auto barrier = node->GetComponentInChildren<TileBarrier>(true))
                        EXPECT_FALSE(barrier->IsRaised()) << "no hub, no fence";
    const glm::vec3 last = boss->GroundPosition();
    engine::Destroy(engine::Ref<engine::Node>(&boss->Owner()));
    for (int frame = 0; frame < 120 && !director->BattleEnded(); ++frame)
        Step();
    ASSERT_TRUE(director->BattleEnded());
    Step(30);
    const glm::vec3 camera = manager->CameraController()->Owner().WorldPosition();
    EXPECT_LT(glm::distance(glm::vec2(camera.x, camera.z), glm::vec2(last.x, last.z)), 12.0f)
        << "the closing shot circles where the boss last stood";
}

}  // namespace
}  // namespace game
