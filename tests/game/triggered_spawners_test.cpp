// The triggered spawners in a playing stage: who sets them off, where their zombies come up, and
// the caps that hold them back.
#include "actors/core/actor.h"
#include "enemies/crowd_control.h"
#include "enemies/spawning/triggered_spawner.h"
#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/flow_fixture.h"
#include "flow/manager/game_manager.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// Each test gets a stage past its opening and a player. Spawners are built on sleeping nodes, set
// up, then switched on, and they are triggered by direct calls, so no body has to walk anywhere.
class TriggeredSpawners : public test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        manager = EnterGameplay(WarpedRun(0));
        ASSERT_TRUE(manager);
        for (int frame = 0; frame < 1200 && (manager->CutscenePlaying() || manager->IsInPreStartPhase());
             ++frame)
            Step();
        player = manager->PlayerCharacter<Actor>();
        ASSERT_TRUE(player);
    }
    /// A sleeping object a few metres from the player: its spawner wakes when it is switched on.
    engine::Ref<engine::Node> Asleep(const std::string& name, glm::vec3 offset) {
        auto node = app->ActiveScene().CreateNode(name);
        // Switched off before any component is added, so that a spawner reads its settings when it
        // wakes and not while they are still at their defaults.
        node->SetActive(false);
        node->SetLocalPosition(player->Owner().WorldPosition() + offset);
        return node;
    }
    /// A grave with its marker beside it unless `withMarker` is off, still asleep.
    engine::Ref<TriggeredEnemySpawner> Grave(const std::string& tag, bool withMarker = true) {
        auto node = Asleep("Grave", {3, 0, 0});
        auto grave = node->AddComponent<TriggeredEnemySpawner>();
        grave->manualMode = true;
        grave->actorsTag = tag;
        if (withMarker) {
            auto marker = node->AddChild("marker");
            // Two metres from the grave, enough to tell by distance which of the two a zombie came
            // up at.
            marker->SetLocalPosition({0, 0, 2});
            grave->marker = marker;
        }
        return grave;
    }
    // Gives the collider that a test passes to OnTriggerEnter in place of a real contact.
    engine::Collider& ColliderOf(Actor& actor) {
        auto collider = actor.Owner().GetComponentInChildren<engine::Collider>();
        EXPECT_TRUE(collider);
        return *collider;
    }

    engine::Ref<GameManager> manager;
    engine::Ref<Actor> player;
};

TEST_F(TriggeredSpawners, AGraveLetsItsZombieRiseAtItsMarkerWhenThePlayerWalksInAndNeverAgain) {
    auto grave = Grave("zombie_walker");
    grave->Owner().SetActive(true);
    Step(2);
    ASSERT_EQ(grave->SpawnQueue().size(), 1u) << "a grave makes a queue of the one zombie it names";
    EXPECT_FALSE(grave->IsCompleted()) << "its zombie is still to come";

    const auto& bad = manager->Crowd()->GetTeamList(Team::Bad);
    ASSERT_FALSE(bad.empty());
    // A zombie of the stage enters first: it must neither start the grave nor use it up, since the
    // player's entry below still has to work.
    grave->OnTriggerEnter(ColliderOf(*bad.front()));
    Step(5);
    EXPECT_FALSE(grave->IsRunning());
    EXPECT_TRUE(grave->Spawnlings().empty()) << "a zombie walking in does not wake the dead";

    grave->OnTriggerEnter(ColliderOf(*player));
    Step(5);
    ASSERT_EQ(grave->Spawnlings().size(), 1u);
    const auto& risen = grave->Spawnlings().front();
    ASSERT_TRUE(risen);
    EXPECT_EQ(risen->GetTeam(), Team::Bad);
    const glm::vec3 at = grave->marker->WorldPosition();
    const glm::vec3 stands = risen->Owner().WorldPosition();
    // Only x and z are compared, so the height of the risen zombie does not matter. Within 1 metre
    // of the marker rules out the grave, which is 2 metres away.
    EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(stands.x, stands.z)), 1.0f)
        << "the zombie comes up at the marker, not at the grave";
    EXPECT_TRUE(grave->HasSpawned());
    EXPECT_FALSE(grave->IsRunning());
    // The grave is completed once its queue is released, although its zombie is still alive.
    EXPECT_TRUE(grave->IsCompleted());
    EXPECT_TRUE(grave->SpawnQueue().empty());

    // Tries both ways of starting it again, by the trigger and by a direct call; neither may add a
    // second zombie.
    grave->OnTriggerEnter(ColliderOf(*player));
    grave->StartSpawning(player);
    Step(5);
    EXPECT_EQ(grave->Spawnlings().size(), 1u) << "a used grave stays empty";
}

TEST_F(TriggeredSpawners, AGraveForAnUnknownZombieIsReportedAndReleasesNothing) {
    // Stands before the grave wakes, so that the error is expected by the time it is logged. The
    // count below also requires that it is logged once, not every frame.
    test::ExpectLoggedError unknown(
        "Spawner is set up to spawn 'nobody', but there is no such Actor in ActorIndex!");
    auto grave = Grave("nobody");
    // Starts without the player, so that an empty queue is what keeps the grave from releasing
    // anything.
    grave->startOnLoad = true;
    grave->Owner().SetActive(true);
    Step(5);
    EXPECT_EQ(unknown.Count(), 1);
    EXPECT_TRUE(grave->SpawnQueue().empty());
    EXPECT_TRUE(grave->Spawnlings().empty());
    EXPECT_TRUE(grave->IsCompleted()) << "an empty grave holds nothing back";
}

TEST_F(TriggeredSpawners, AGraveWithoutAMarkerIsUsedUpWithoutSpawning) {
    auto grave = Grave("zombie_walker", false);
    grave->startOnLoad = true;
    grave->Owner().SetActive(true);
    Step(5);
    // Spent all the same: a grave with nowhere to let its zombie rise does not keep running.
    EXPECT_TRUE(grave->HasSpawned());
    EXPECT_FALSE(grave->IsRunning());
    EXPECT_TRUE(grave->Spawnlings().empty());
}

TEST_F(TriggeredSpawners, ALocalCapHoldsTheNextZombieUntilOneOfItsOwnDies) {
    auto node = Asleep("Ambush", {0, 0, 4});
    auto zone = node->AddChild("zone")->AddComponent<engine::BoxCollider>();
    zone->SetSize({2, 1, 2});
    zone->SetTrigger(true);
    auto ambush = node->AddComponent<TriggeredBasicSpawner>();
    ambush->manualMode = true;
    // The same lower and upper count makes the queue exactly 5 long.
    ambush->actorsToSpawn = {{"zombie_walker", 5, 5}};
    ambush->spawnZones = {zone};
    // No pause between releases, so that the cap alone holds a zombie back.
    ambush->spawningMode = SpawnTiming::Immediate;
    ambush->useLocalCap = true;
    ambush->localMaxCount = 3;
    node->SetActive(true);
    Step(2);
    ASSERT_EQ(ambush->SpawnQueue().size(), 5u);
    ambush->StartSpawning(player);
    Step(10);
    // Three of five are out and two are queued. The spawner keeps running at its cap, so it is not
    // completed either.
    ASSERT_EQ(ambush->Spawnlings().size(), 3u) << "three of its own alive hold the fourth";
    EXPECT_TRUE(ambush->IsRunning());
    EXPECT_FALSE(ambush->IsCompleted());

    // A copy of the reference, since the dead one is taken out of the list that front() refers to.
    auto first = ambush->Spawnlings().front();
    first->NeutralKill();
    Step(3);
    // Three less the dead one plus the fourth make three again, so the loop below checks that the
    // dead one is really gone.
    EXPECT_EQ(ambush->Spawnlings().size(), 3u) << "the dead one is pruned and the fourth takes its place";
    for (const auto& spawnling : ambush->Spawnlings())
        EXPECT_NE(spawnling.Get(), first.Get());
    EXPECT_TRUE(ambush->IsRunning()) << "the fifth waits for another death";

    for (auto spawnling : ambush->Spawnlings())
        spawnling->NeutralKill();
    Step(5);
    // All three are dead, which lets the fifth out: one left in the list and none in the queue.
    // The spawner is done while that one still lives.
    EXPECT_EQ(ambush->Spawnlings().size(), 1u);
    EXPECT_TRUE(ambush->HasSpawned());
    EXPECT_TRUE(ambush->IsCompleted());
}

// A spawner makes the stage unclear again when it is done only while one of the dead still
// stands: when every zombie left during its last pause, the stage stays as clear as they left it.
TEST_F(TriggeredSpawners, TheStageStaysClearWhenEveryZombieLeftDuringAGravesLastPause) {
    // Gone without dying, so that no level-up pauses the game.
    const auto removeAll = [&](bool keepOne) {
        const auto& bad = manager->Crowd()->GetTeamList(Team::Bad);
        // Works on a copy, because unregistering changes the team's list while it is being walked.
        std::vector<engine::Ref<Actor>> everyone(bad.begin(), bad.end());
        // Starting from 1 spares the first zombie and with it the stage's uncleared state.
        for (std::size_t i = keepOne ? 1 : 0; i < everyone.size(); ++i)
            if (everyone[i]) {
                manager->Crowd()->Unregister(*everyone[i]);
                engine::Destroy(everyone[i]->GetNode());
            }
    };
    // Keeps the player from being hurt while the test steps through the pause; 60 seconds is far
    // longer than it takes.
    player->SetTimedInvulnerability(60, true, true);
    // One zombie of the stage keeps it uncleared while the grave starts.
    removeAll(true);
    Step(5);
    ASSERT_FALSE(manager->IsStageCleared());

    auto grave = Grave("zombie_walker");
    grave->spawningMode = SpawnTiming::CustomDelay;
    // After its one zombie the grave still waits 2 seconds before it is done, and within that
    // pause the stage is emptied.
    grave->spawningInterval = 2;
    grave->Owner().SetActive(true);
    Step(2);
    grave->StartSpawning(player);
    Step(5);
    ASSERT_EQ(grave->Spawnlings().size(), 1u);
    ASSERT_TRUE(grave->IsRunning()) << "the grave waits out its pause";
    removeAll(false);
    Step(2);
    ASSERT_TRUE(manager->IsStageCleared()) << "the last one gone clears the stage";
    // 150 frames are about 2.5 seconds at 60 frames a second, so the pause of 2 seconds ends in
    // here.
    Step(150);
    ASSERT_FALSE(grave->IsRunning());
    // The grave has finished with nobody left standing, so its end does not undo the clear.
    EXPECT_TRUE(manager->IsStageCleared());
}

}  // namespace
}  // namespace game
