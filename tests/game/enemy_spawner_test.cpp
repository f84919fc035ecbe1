// A grave or doorway that lets zombies out: its door swings open for each zombie and shuts behind
// it, its bursts fly and its sound plays on its own source.
#include "enemies/spawning/enemy_spawner.h"
#include "actors/core/actor_index.h"
#include "enemies/zombie_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/graphics/particles.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/flow_fixture.h"
#include "flow/level/position_slider.h"
#include "flow/manager/game_manager.h"

#include <gtest/gtest.h>

#include <set>

namespace game {
namespace {

// A fixture on top of a running gameplay scene. Doorway needs the player for its placement and
// leaves handles to the parts it built in the members, which the tests read between steps.
class Spawners : public test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        manager = EnterGameplay(WarpedRun(0));
        ASSERT_TRUE(manager);
    }
    /// A doorway with a door that slides 2 m aside to open, a burst of dust and a source of its own.
    engine::Ref<EnemySpawner> Doorway() {
        auto player = manager->PlayerCharacter<Actor>();
        auto root = app->ActiveScene().CreateNode("Doorway");
        // The node stays inactive until it is fully wired, so the slider and the spawner have
        // their fields set before they are switched on.
        root->SetActive(false);
        root->SetWorldPosition(player->Owner().WorldPosition() + glm::vec3(6, 0, 0));
        auto doorNode = root->AddChild("Door");
        doorNode->AddChild("Open")->SetLocalPosition({2, 0, 0});
        auto closed = doorNode->AddChild("Closed");
        leaf = doorNode->AddChild("leaf");
        auto door = doorNode->AddComponent<PositionSlider>();
        door->manualMode = true;
        door->startingTarget = closed;
        dust = root->AddChild("Dust")->AddComponent<engine::ParticleSystem>();
        source = root->AddComponent<engine::AudioSource>();
        auto spawner = root->AddComponent<EnemySpawner>();
        spawner->manualMode = true;
        spawner->templates = {ActorIndex::Instance().GetActor("zombie_walker")};
        spawner->door = door;
        spawner->bursts = {ParticleBurst{dust, 6, 7}};
        spawner->audioSource = source;
        // 22050 samples at 22050 Hz last one second, so the clip is still sounding when it is
        // checked right after a spawn.
        clip = engine::AudioClip::FromSamples(std::vector<std::int16_t>(22050, 100), 22050, "release");
        spawner->spawnSounds.clips = {clip};
        root->SetActive(true);
        Step();
        return spawner;
    }
    // The leaf is a sibling of the two markers, so its local x reads 0 when shut and 2 when open.
    float DoorX() const { return leaf->LocalPosition().x; }

    engine::Ref<GameManager> manager;
    engine::Ref<engine::Node> leaf;
    engine::Ref<engine::ParticleSystem> dust;
    engine::Ref<engine::AudioSource> source;
    std::shared_ptr<engine::AudioClip> clip;
};

TEST_F(Spawners, TheDoorOpensForEachZombieAndShutsBehindItWithItsBurstAndSound) {
    auto spawner = Doorway();
    ASSERT_TRUE(spawner->SpawnOne());
    EXPECT_EQ(dust->ParticleCount(), 6) << "the burst flies with the zombie";
    EXPECT_TRUE(source->IsPlaying(*clip)) << "the sound plays on the spawner's own source";
    Step(30, 0.01);
    EXPECT_FLOAT_EQ(DoorX(), 2) << "open after a quarter of a second";
    // 1.3 s after the first spawn, still inside the second and a half.
    Step(100, 0.01);
    EXPECT_FLOAT_EQ(DoorX(), 2) << "it stays open for a second and a half";
    ASSERT_TRUE(spawner->SpawnOne()) << "a second zombie while it is open";
    // 2.6 s after the first spawn but 1.3 s after the second: a wait counted from the first would
    // have run out.
    Step(130, 0.01);
    EXPECT_FLOAT_EQ(DoorX(), 2) << "the second zombie's wait starts over";
    // 1.9 s after the second spawn, which leaves 0.4 s beyond the wait for the door to slide shut.
    Step(60, 0.01);
    EXPECT_FLOAT_EQ(DoorX(), 0) << "shut once the last one is out";
}

TEST_F(Spawners, ASpawnerLetsOutFromItsLeastCountUpToButNotItsMost) {
    std::set<int32_t> counts;
    // Sixty fresh graves make it very unlikely that a random draw misses one of the three counts.
    for (int i = 0; i < 60; ++i) {
        auto grave = app->ActiveScene().CreateNode("Grave");
        grave->SetActive(false);
        auto spawner = grave->AddComponent<EnemySpawner>();
        spawner->countMin = 2;
        spawner->countMax = 5;
        grave->SetActive(true);
        Step();
        counts.insert(spawner->SpawnCount());
        engine::Destroy(grave);
    }
    // Equality checks both ways: 2, 3 and 4 must each turn up, and 5 must not.
    EXPECT_EQ(counts, (std::set<int32_t>{2, 3, 4}));
}

}  // namespace
}  // namespace game
