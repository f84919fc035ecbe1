#include "core/data/items.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/time.h"
#include "flow/level/interactables/interactable_object.h"
#include "flow/level/interactables/level_triggers.h"
#include "flow/level/level_ender.h"
#include "flow/level/position_slider.h"
#include "player/player_fixture.h"

#include <gtest/gtest.h>

namespace game::player_test {
namespace {

/// An object of the test's own that counts its activations.
class CountingObject : public InteractableObject {
public:
    int activations = 0;
    int starts = 0, stops = 0;
    bool lastCompleted = false;
    void InternalActivate(PlayerController&) override { ++activations; }
    void OnInteractionStart(PlayerController& player) override {
        ++starts;
        InteractableObject::OnInteractionStart(player);
    }
    void OnInteractionStop(PlayerController* player, bool completed) override {
        ++stops;
        lastCompleted = completed;
        InteractableObject::OnInteractionStop(player, completed);
    }
};

class Interactables : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        player = &SpawnPlayer();
    }
    /// An object whose fill takes four contributions of the last frame's time.
    CountingObject& Box() {
        auto& box = Place<CountingObject>("box");
        box.useConfirmTime = 4 * engine::Time::Delta();
        return box;
    }
    template <typename T>
    T& Place(const char* name) {
        auto node = app->ActiveScene().CreateNode(name);
        node->SetWorldPosition(start + glm::vec3(0, 0, 1));
        return *node->template AddComponent<T>();
    }
    engine::Collider& PlayerBody() { return *player->Owner().GetComponent<engine::CharacterController>(); }

    PlayerController* player = nullptr;
};

TEST_F(Interactables, TheFourthQuarterCompletesTheFillAndActivatesOnce) {
    auto& box = Box();
    for (int i = 1; i <= 3; ++i) {
        box.ContributeConfirm(*player);
        EXPECT_NEAR(box.ConfirmFill(), 0.25f * static_cast<float>(i), 1e-5f);
        EXPECT_TRUE(player->isInteracting);
    }
    EXPECT_EQ(box.starts, 1) << "the use begins at the first contribution";
    box.ContributeConfirm(*player);
    EXPECT_EQ(box.activations, 1);
    EXPECT_TRUE(box.HasBeenActivated);
    EXPECT_TRUE(box.lastCompleted);
    EXPECT_FALSE(player->isInteracting);
    EXPECT_FALSE(box.IsBeingUsed());
    box.ContributeConfirm(*player);
    EXPECT_EQ(box.activations, 1) << "an object that is not reusable is used once";
    box.ResetInteractability(true);
    for (int i = 0; i < 4; ++i)
        box.ContributeConfirm(*player);
    EXPECT_EQ(box.activations, 2);
}

TEST_F(Interactables, AUseLeftHalfwayFallsBackAfterTwoTicks) {
    auto& box = Box();
    box.ContributeConfirm(*player);
    box.ContributeConfirm(*player);
    box.ForceUpdate();
    EXPECT_TRUE(box.IsBeingUsed()) << "one tick without the player is not yet an end";
    box.ForceUpdate();
    EXPECT_FALSE(box.IsBeingUsed());
    EXPECT_EQ(box.ConfirmFill(), 0);
    EXPECT_EQ(box.stops, 1);
    EXPECT_FALSE(box.lastCompleted);
    EXPECT_FALSE(player->isInteracting);
    box.ContributeConfirm(*player);
    EXPECT_NEAR(box.ConfirmFill(), 0.25f, 1e-5f) << "the next approach starts from nothing";
    EXPECT_EQ(box.activations, 0);
}

TEST_F(Interactables, AGateWithoutAKeyCountOpensForAnyoneAndALockedOneRefusesAnAttempt) {
    auto& open = Place<InteractiveGate>("open gate");
    open.requiredItem = "crypt-key";
    open.requiredCount = 0;
    EXPECT_TRUE(open.CanCurrentlyBeUsed(*player, true));
    auto& locked = Place<InteractiveGate>("locked gate");
    locked.requiredItem = "crypt-key";
    EXPECT_FALSE(locked.CanCurrentlyBeUsed(*player, true));
    for (int i = 0; i < 4; ++i)
        locked.ContributeConfirm(*player);
    EXPECT_FALSE(locked.HasBeenActivated);
    auto key = std::make_shared<QuestItem>();
    key->id = "crypt-key";
    player->AddQuestItem(key, 1);
    EXPECT_TRUE(locked.CanCurrentlyBeUsed(*player, true));
}

TEST_F(Interactables, ATriggerGateWithoutAnOpenPoseShowsNothingButCountsAsOpen) {
    auto& gate = Place<GateTrigger>("gate trigger");
    // Bars whose poses are "Up" and "Down": no "Open" among them.
    auto bars = app->ActiveScene().CreateNode("bars");
    bars->AddChild("Up");
    bars->AddChild("Down");
    bars->AddChild("moving");
    auto slider = bars->AddComponent<PositionSlider>();
    auto content = app->ActiveScene().CreateNode("content");
    content->SetActive(false);
    gate.sliders = {slider};
    gate.onOpenContent = {content};
    gate.OnTriggerEnter(PlayerBody());
    EXPECT_TRUE(gate.IsOpen());
    EXPECT_FALSE(content->ActiveSelf());
}

TEST_F(Interactables, AHintShowsOnlyTheFirstTimeAndOnlyForThePlayer) {
    engine::Instantiate(*engine::Content::LoadTemplate("ui/dialogs/dialog_manager"));
    auto& hint = Place<HintTrigger>("hint");
    hint.Localize = false;
    auto& zombie = SpawnZombie({2, 0, 0});
    hint.OnTriggerEnter(*zombie.Owner().GetComponent<engine::CharacterController>());
    EXPECT_FALSE(hint.Shown());
    hint.OnTriggerEnter(PlayerBody());
    EXPECT_TRUE(hint.Shown());
}

TEST_F(Interactables, ADoorLetsThePlayersSideThroughAndShutsHalfASecondLater) {
    auto& door = Place<TileDoorController>("door");
    door.Close(false);
    EXPECT_FALSE(door.IsShownOpen());
    auto& zombie = SpawnZombie({2, 0, 0});
    door.OnTriggerEnter(*zombie.Owner().GetComponent<engine::CharacterController>());
    EXPECT_FALSE(door.IsShownOpen()) << "the other side stays out";
    door.OnTriggerEnter(PlayerBody());
    EXPECT_TRUE(door.IsShownOpen());
    EXPECT_FALSE(door.IsOpen());
    Run(0.3f);
    EXPECT_TRUE(door.IsShownOpen());
    Run(0.4f);
    EXPECT_FALSE(door.IsShownOpen());
    // Told to open while the player passes, it stays open.
    door.OnTriggerEnter(PlayerBody());
    door.Open(false);
    Run(0.7f);
    EXPECT_TRUE(door.IsShownOpen());
}

TEST_F(Interactables, TheBasesExitTakesThePlayersControlAway) {
    auto& exit = Place<LevelEnder>("exit");
    exit.IsHomebaseTrigger = true;
    auto& zombie = SpawnZombie({2, 0, 0});
    exit.OnTriggerEnter(*zombie.Owner().GetComponent<engine::CharacterController>());
    EXPECT_TRUE(player->IsControlAllowed);
    exit.OnTriggerEnter(PlayerBody());
    EXPECT_FALSE(player->IsControlAllowed);
}

}  // namespace
}  // namespace game::player_test
