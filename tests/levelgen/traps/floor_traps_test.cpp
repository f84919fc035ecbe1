// The traps in the floor: plates that call the spikes beside them, spikes that pin whom they hit
// until they go back in, and snap traps that bite the first one to touch them.
#include "levelgen/traps/floor_traps.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/stage_fixture.h"
#include "levelgen/tile_descriptor.h"

#include "enemies/crowd_fixture.h"

#include <map>
#include <string>

namespace test {
namespace {

class FloorTraps : public CrowdTest {
protected:
    void SetUp() override {
        CrowdTest::SetUp();
        traps = app->AddSystem(engine::FramePhase::Update, [this] {
            for (const auto& trap : live)
                if (trap) trap->ForceUpdate();
        });
    }
    void TearDown() override {
        traps = {};
        CrowdTest::TearDown();
    }

    glm::vec3 Middle() const { return CenterOf(*Path()[Path().size() / 2]); }

    engine::Ref<CrowdDummy> Body(glm::vec3 at, game::Team team) {
        return Spawn<CrowdDummy>(at, team, [](CrowdDummy& body) { body.baseStats.maxHealth = 1000; });
    }
    static engine::Collider& Feet(const engine::Ref<CrowdDummy>& body) {
        return *body->Owner().GetComponent<engine::CharacterController>();
    }

    /// A trap of kind T at `at`, set up by `configure` before it wakes.
    template <typename T>
    engine::Ref<T> Trap(glm::vec3 at, const std::function<void(T&)>& configure = {}) {
        app->HoldCreation();
        auto node = app->ActiveScene().CreateNode("trap");
        node->SetWorldPosition(at);
        auto trap = node->AddComponent<T>();
        if (configure) configure(*trap);
        app->ReleaseCreation();
        live.emplace_back(trap.Get());
        return trap;
    }

    /// Spikes told when to come out: 10 points coming out, 2 every fifth of a second while out.
    engine::Ref<game::SpikeStripController> Spikes(
        const std::function<void(game::SpikeStripController&)>& more = {}) {
        return Trap<game::SpikeStripController>(Middle(), [&](game::SpikeStripController& strip) {
            strip.hitDamage.Piercing() = game::DamageStat(game::DamageType::Piercing, 10);
            strip.stayDamage.Piercing() = game::DamageStat(game::DamageType::Piercing, 2);
            strip.uniqueTag = "spikes";
            if (more) more(strip);
        });
    }

    std::vector<engine::Ref<game::WorldComponent>> live;
    engine::Subscription traps;
};

TEST_F(FloorTraps, SpikesHitAndPinWhoeverStandsOnThemAndFreeThemWhenTheyGoBack) {
    auto zombie = Body(Middle(), game::Team::Bad);
    auto martin = Body(Middle() + glm::vec3(0.5f, 0, 0), game::Team::Good);
    auto spared = Body(Middle() + glm::vec3(-0.5f, 0, 0), game::Team::Good);
    auto late = Body(Middle() + glm::vec3(0, 0, 0.5f), game::Team::Bad);
    auto strip = Spikes([](auto& spikes) { spikes.damageTeam = game::Team::Neutral; });
    Step();
    for (const auto& body : {zombie, martin})
        strip->OnTriggerEnter(Feet(body));
    strip->ExtendNow();
    Step();
    EXPECT_TRUE(strip->IsExtended());
    EXPECT_EQ(zombie->Health, 990);
    EXPECT_EQ(martin->Health, 990);  // the neutral side spares nobody
    EXPECT_TRUE(zombie->ExternalStunLock);
    EXPECT_TRUE(martin->ExternalStunLock);
    EXPECT_EQ(spared->Health, 1000);
    // Stepping onto spikes already out hurts only at the steady rate, and pins nobody.
    strip->OnTriggerEnter(Feet(late));
    Run(0.5f);
    EXPECT_EQ(late->Health, 996);  // two ticks of a fifth of a second
    EXPECT_FALSE(late->ExternalStunLock);
    EXPECT_EQ(zombie->Health, 986);
    strip->RetractNow();
    Step();
    EXPECT_FALSE(zombie->ExternalStunLock);
    EXPECT_FALSE(martin->ExternalStunLock);
    EXPECT_TRUE(strip->LockedActors().empty());
    const int32_t health = zombie->Health;
    Run(1);
    EXPECT_EQ(zombie->Health, health);  // in, they hurt nobody
}

TEST_F(FloorTraps, SpikesSpareTheirOwnTeam) {
    auto zombie = Body(Middle(), game::Team::Bad);
    auto martin = Body(Middle(), game::Team::Good);
    auto strip = Spikes([](auto& spikes) { spikes.damageTeam = game::Team::Bad; });
    Step();
    for (const auto& body : {zombie, martin})
        strip->OnTriggerEnter(Feet(body));
    strip->ExtendNow();
    Run(0.5f);
    EXPECT_EQ(zombie->Health, 1000);
    EXPECT_FALSE(zombie->ExternalStunLock);
    EXPECT_LT(martin->Health, 990);
    EXPECT_TRUE(martin->ExternalStunLock);
}

TEST_F(FloorTraps, SpikesToldOutAgainStrikeAgainAndStillFreeWhomeverTheyPinnedBefore) {
    auto zombie = Body(Middle(), game::Team::Bad);
    auto strip = Spikes();
    Step();
    strip->OnTriggerEnter(Feet(zombie));
    strip->ExtendNow();
    Step();
    EXPECT_EQ(zombie->Health, 990);
    // Pushed off the strip while pinned, then the spikes are told out once more.
    strip->OnTriggerExit(Feet(zombie));
    strip->ExtendNow();
    Step();
    EXPECT_TRUE(zombie->ExternalStunLock);
    strip->RetractNow();
    Step();
    EXPECT_FALSE(zombie->ExternalStunLock);  // not pinned for good
}

TEST_F(FloorTraps, ACyclingStripComesOutOnItsOwnAndStrikesAgainWhenToldWithoutLosingItsBeat) {
    auto zombie = Body(Middle(), game::Team::Bad);
    auto strip = Spikes([](auto& spikes) {
        spikes.autoLoop = true;
        spikes.pauseLength = 1;
        spikes.stayLength = 1;
        spikes.initialOffset = 2.5f;  // half a second into the pause
    });
    Step();
    strip->OnTriggerEnter(Feet(zombie));
    EXPECT_FALSE(strip->IsExtended());
    Run(0.45f);
    EXPECT_EQ(zombie->Health, 1000);
    Run(0.1f);
    EXPECT_TRUE(strip->IsExtended());
    EXPECT_EQ(zombie->Health, 990);
    EXPECT_TRUE(zombie->ExternalStunLock);
    strip->ExtendNow();  // a second strike in the same stay
    Step();
    EXPECT_TRUE(strip->IsExtended());
    EXPECT_LE(zombie->Health, 980);
    Run(1);
    EXPECT_FALSE(strip->IsExtended());  // back in at the cycle's time
    EXPECT_FALSE(zombie->ExternalStunLock);
}

TEST_F(FloorTraps, APlateWiredToSpikesPushesThemOutUntilTheLastOneOnItLeavesOrDies) {
    auto first = Body(Middle(), game::Team::Good);
    auto second = Body(Middle(), game::Team::Bad);
    auto strip = Spikes();
    auto plate = Trap<game::PressurePlateController>(Middle(), [&](game::PressurePlateController& wired) {
        wired.onPress.calls.push_back({engine::Ref<engine::Node>(&strip->Owner()), "", "ExtendNow"});
        wired.onRelease.calls.push_back({engine::Ref<engine::Node>(&strip->Owner()), "", "RetractNow"});
        wired.glowRenderer = wired.Owner().AddChild("glow")->AddComponent<engine::Model>();
        wired.glowColor = {1, 0.2f, 0.2f, 1};
    });
    // The plate glows in its colour, in what the renderer tints with, only while it is down.
    const auto glow = [&] {
        return plate->glowRenderer->MaterialInstance().GetColor(engine::MaterialProperty::Color);
    };
    EXPECT_FALSE(plate->glowRenderer->Owner().ActiveSelf());
    int presses = 0;
    int releases = 0;
    auto pressed = plate->onPress.AddListener([&] { ++presses; });
    auto released = plate->onRelease.AddListener([&] { ++releases; });
    Step();
    plate->OnTriggerEnter(Feet(first));
    plate->OnTriggerEnter(Feet(second));
    Run(0.2f);
    EXPECT_TRUE(plate->IsPressed());
    EXPECT_EQ(plate->AnimationPhase(), 1.0f);  // down in an eighth of a second
    EXPECT_TRUE(strip->IsExtended());
    EXPECT_EQ(glow(), glm::vec4(1, 0.2f, 0.2f, 1));
    EXPECT_TRUE(plate->glowRenderer->Owner().ActiveSelf());
    plate->OnTriggerExit(Feet(first));
    Step();
    EXPECT_TRUE(plate->IsPressed());
    second->Health = 0;  // the last one on it dies
    Step(2);
    EXPECT_FALSE(plate->IsPressed());
    EXPECT_FALSE(strip->IsExtended());
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    Run(0.6f);
    EXPECT_EQ(plate->AnimationPhase(), 0.0f);  // up again in half a second
    EXPECT_EQ(glow().w, 0.0f);
    EXPECT_FALSE(plate->glowRenderer->Owner().ActiveSelf());
}

TEST_F(FloorTraps, APlateThatStaysDownPressesOnceAndNeverReleases) {
    auto body = Body(Middle(), game::Team::Good);
    auto plate =
        Trap<game::PressurePlateController>(Middle(), [](auto& wired) { wired.remainsPressed = true; });
    int presses = 0;
    int releases = 0;
    auto pressed = plate->onPress.AddListener([&] { ++presses; });
    auto released = plate->onRelease.AddListener([&] { ++releases; });
    Step();
    for (int time = 0; time < 3; ++time) {
        plate->OnTriggerEnter(Feet(body));
        Step();
        plate->OnTriggerExit(Feet(body));
        Step();
    }
    EXPECT_TRUE(plate->IsPressed());
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 0);
}

TEST_F(FloorTraps, ASnapTrapBitesTheFirstToTouchItEvenAZombieFollowsItAndGoes) {
    auto zombie = Body(Middle() + glm::vec3(0.4f, 0, 0), game::Team::Bad);
    auto martin = Body(Middle(), game::Team::Good);
    auto trap = Trap<game::GroundTrap>(Middle(), [](game::GroundTrap& snap) {
        snap.damage.Claw() = game::DamageStat(game::DamageType::Claw, 25);
    });
    Step();
    trap->OnTriggerEnter(Feet(zombie));
    trap->OnTriggerEnter(Feet(martin));  // too late: it works once
    Run(0.15f);
    EXPECT_TRUE(trap->Triggered());
    EXPECT_EQ(zombie->Health, 975);
    EXPECT_EQ(martin->Health, 1000);
    const glm::vec3 at = trap->Owner().WorldPosition();
    EXPECT_NEAR(at.x, zombie->GroundPosition().x, 1e-3f);  // it closed round the zombie's feet
    EXPECT_NEAR(at.z, zombie->GroundPosition().z, 1e-3f);
    Run(1);
    EXPECT_FALSE(trap);  // held half a second, then shrank away
    EXPECT_EQ(zombie->Health, 975);
}

// A trap that a tile brings wakes where the tile is laid, on the tile's own cell and under its
// node, in every kit that lays traps: not at the room's middle, where the tile's copy is made.
// Woken there, they were filed on the middle tile, or on none while it was not laid yet.
TEST_F(FloorTraps, EveryTrapOfAStageWakesOnTheTileThatBroughtIt) {
    int traps = 0;
    for (const char* kit : {"graveyard", "camp", "desert", "rooftops"})
        for (const int32_t seed : {3, 7, 11}) {
            SCOPED_TRACE(std::string(kit) + " seed " + std::to_string(seed));
            game::StageInputs inputs;
            inputs.SessionSeed = seed;
            inputs.RootWorld = GraveyardWorld(std::string("templates/kits/") + kit);
            inputs.StageGraphOverrides["stage_length"] = 8;
            inputs.StageGraphOverrides["stage_width"] = 4;
            ASSERT_TRUE(generator->Generate(inputs));
            Step();
            // No tile lays more than three traps: more on one cell were gathered there.
            std::map<const game::LevelTile*, int> onTile;
            for (const auto& trap :
                 generator->RoomRoot->GetComponentsInChildren<game::WorldComponent>(true)) {
                if (!trap || !dynamic_cast<engine::TriggerListener*>(trap.Get()) || trap.As<game::Actor>())
                    continue;
                ++traps;
                const game::LevelTile* tile = trap->CurrentTile();
                ASSERT_TRUE(tile && tile->TileObject) << trap->Owner().name;
                EXPECT_LE(++onTile[tile], 3) << "on tile " << tile->TileX() << ", " << tile->TileY();
                const glm::vec3 offset = trap->Owner().WorldPosition() - tile->Center;
                EXPECT_LT(std::max(std::abs(offset.x), std::abs(offset.z)), tile->Size * 0.5f)
                    << trap->Owner().name;
                bool under = false;
                for (auto at = trap->Owner().Parent(); at && !under; at = at->Parent())
                    under = at.Get() == &tile->TileObject->Owner();
                EXPECT_TRUE(under) << trap->Owner().name << " is not under its tile";
            }
        }
    EXPECT_GT(traps, 5);
}

}  // namespace
}  // namespace test
