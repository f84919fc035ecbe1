/*
 * Places interactable objects, gates, doors, exits and chests in a stepped test scene with a
 * spawned player and checks what each does when it is used or entered. Some tests call an object
 * directly through its contribution, trigger or activation methods, while others give it a solid
 * body and let running frames find it. The fixtures build on Interactables, which spawns the
 * player; the two derived ones also install their own views or screens, and must do so before the
 * scene exists. Doubles record into static members, because the scene creates them itself, so
 * those members are cleared before each test.
 */
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/items.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/scene/time.h"
#include "flow/feedback/feedback.h"
#include "flow/feedback/run_screens.h"
#include "flow/level/interactables/interactable_object.h"
#include "flow/level/interactables/level_triggers.h"
#include "flow/level/interactables/loot_chest.h"
#include "flow/level/level_ender.h"
#include "flow/level/position_slider.h"
#include "flow/session/play_session.h"
#include "flow/startup/clapperboard.h"
#include "player/player_fixture.h"
#include "services/ad_manager.h"
#include "services/outside_services.h"

#include <gtest/gtest.h>

#include <vector>

namespace game::player_test {
namespace {

/// An object of the test's own that counts its activations.
class CountingObject : public InteractableObject {
public:
    int activations = 0;
    // Counted apart from activations, so that a use that begins and is then abandoned can be told
    // from one that completes.
    int starts = 0, stops = 0;
    // Keeps the flag of the latest stop, so it says something only once stops is above zero.
    bool lastCompleted = false;
    void InternalActivate(PlayerController&) override { ++activations; }
    void OnInteractionStart(PlayerController& player) override {
        ++starts;
        // The base still has to run, since the tests also read the state that a real start sets on
        // the player and the object.
        InteractableObject::OnInteractionStart(player);
    }
    // The player is only handed on here and never dereferenced.
    void OnInteractionStop(PlayerController* player, bool completed) override {
        ++stops;
        lastCompleted = completed;
        InteractableObject::OnInteractionStop(player, completed);
    }
};

/// A chest of the test's own that counts its drops instead of throwing loot.
class CountingChest : public LootChest {
public:
    int drops = 0;
    // The base is not called, so the counter shows how often a drop was due and no loot enters the
    // scene.
    void DropItems() override { ++drops; }
};

// The player stands at the fixture's start position, and the helpers below place everything
// relative to it.
class Interactables : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        player = &SpawnPlayer();
    }
    /// An object whose fill takes four contributions of the last frame's time.
    CountingObject& Box() {
        auto& box = Place<CountingObject>("box");
        // With a frame time of d the fill needs 4d, so each contribution adds d / 4d = 0.25. The
        // frame time is read here, so a frame of another length stepped between contributions
        // would change the quarters.
        box.useConfirmTime = 4 * engine::Time::Delta();
        return box;
    }
    // The node gets its position before the component is added, so the component never exists
    // elsewhere. The returned reference is to a component on a scene node and must not be used
    // after that node is gone.
    template <typename T>
    T& Place(const char* name) {
        auto node = app->ActiveScene().CreateNode(name);
        node->SetWorldPosition(start + glm::vec3(0, 0, 1));
        return *node->template AddComponent<T>();
    }
    /// An object with a box body on the interactables' layer at that offset from the player.
    template <typename T>
    T& Solid(const char* name, glm::vec3 offset) {
        auto& object = Place<T>(name);
        object.Owner().layer = engine::PhysicsLayers::NameToLayer("Interactable");
        // Replaces the position that Place gave, before the collider is added, so the body first
        // appears at the right spot.
        object.Owner().SetWorldPosition(start + offset);
        auto box = object.Owner().template AddComponent<engine::BoxCollider>();
        box->SetSize({0.9f, 0.7f, 0.6f});
        // A box 0.7 high centred at 0.35 has its underside at 0.35 - 0.7 / 2 = 0, level with the
        // object's origin.
        box->SetCenter({0, 0.35f, 0});
        return object;
    }
    // Passing the character's own collider to a trigger method imitates the physics callback
    // without having to walk the player there.
    engine::Collider& PlayerBody() { return *player->Owner().GetComponent<engine::CharacterController>(); }
    /// The curtain that a way home closes before the home base comes.
    void Curtain() {
        auto curtain = app->ActiveScene().CreateNode("Clapperboard");
        curtain->AddChild("LoaderUI")->SetActive(false);
        // Child(0) is the loader added just above; a child added before it would be taken for the
        // loader instead.
        curtain->AddComponent<Clapperboard>()->LoaderUI = curtain->Child(0);
    }

    // Not owned: it points at the component spawned in SetUp and is valid only while the scene
    // holds it.
    PlayerController* player = nullptr;
};

TEST_F(Interactables, TheFourthQuarterCompletesTheFillAndActivatesOnce) {
    auto& box = Box();
    for (int i = 1; i <= 3; ++i) {
        box.ContributeConfirm(*player);
        // No frame is stepped between contributions, so the fill goes 0.25, 0.5, 0.75 and is still
        // short of activation after the third.
        EXPECT_NEAR(box.ConfirmFill(), 0.25f * static_cast<float>(i), 1e-5f);
        EXPECT_TRUE(player->isInteracting);
    }
    EXPECT_EQ(box.starts, 1) << "the use begins at the first contribution";
    // The fourth quarter activates the object and ends the use within this same call, so the
    // checks below need no further frame.
    box.ContributeConfirm(*player);
    EXPECT_EQ(box.activations, 1);
    EXPECT_TRUE(box.HasBeenActivated);
    EXPECT_TRUE(box.lastCompleted);
    EXPECT_FALSE(player->isInteracting);
    EXPECT_FALSE(box.IsBeingUsed());
    box.ContributeConfirm(*player);
    EXPECT_EQ(box.activations, 1) << "an object that is not reusable is used once";
    // Clears the used state, after which the fill must again be earned with four whole
    // contributions.
    box.ResetInteractability(true);
    for (int i = 0; i < 4; ++i)
        box.ContributeConfirm(*player);
    EXPECT_EQ(box.activations, 2);
}

TEST_F(Interactables, AUseLeftHalfwayFallsBackAfterTwoTicks) {
    auto& box = Box();
    box.ContributeConfirm(*player);
    box.ContributeConfirm(*player);
    // ForceUpdate ticks the object alone, without a contribution, as if the player had walked
    // away. The half-filled use survives the first such tick and is ended by the second.
    box.ForceUpdate();
    EXPECT_TRUE(box.IsBeingUsed()) << "one tick without the player is not yet an end";
    box.ForceUpdate();
    EXPECT_FALSE(box.IsBeingUsed());
    EXPECT_EQ(box.ConfirmFill(), 0);
    EXPECT_EQ(box.stops, 1);
    EXPECT_FALSE(box.lastCompleted);
    EXPECT_FALSE(player->isInteracting);
    // The two earlier contributions had reached 0.5, so a fill that was kept would now show 0.75
    // rather than 0.25.
    box.ContributeConfirm(*player);
    EXPECT_NEAR(box.ConfirmFill(), 0.25f, 1e-5f) << "the next approach starts from nothing";
    EXPECT_EQ(box.activations, 0);
}

TEST_F(Interactables, AGateWithoutAKeyCountOpensForAnyoneAndALockedOneRefusesAnAttempt) {
    auto& open = Place<InteractiveGate>("open gate");
    open.requiredItem = "crypt-key";
    // A required count of zero makes the named item irrelevant: the player holds no key here and
    // is still let through.
    open.requiredCount = 0;
    EXPECT_TRUE(open.CanCurrentlyBeUsed(*player, true));
    auto& locked = Place<InteractiveGate>("locked gate");
    locked.requiredItem = "crypt-key";
    EXPECT_FALSE(locked.CanCurrentlyBeUsed(*player, true));
    // Contributions made without asking first must not get round the lock either.
    for (int i = 0; i < 4; ++i)
        locked.ContributeConfirm(*player);
    EXPECT_FALSE(locked.HasBeenActivated);
    auto key = std::make_shared<QuestItem>();
    key->id = "crypt-key";
    // One key is enough for the gate's default count, and the same gate accepts the player at
    // once, without being reset.
    player->AddQuestItem(key, 1);
    EXPECT_TRUE(locked.CanCurrentlyBeUsed(*player, true));
}

TEST_F(Interactables, ATriggerGateWithoutAnOpenPoseShowsNothingButCountsAsOpen) {
    auto& gate = Place<GateTrigger>("gate trigger");
    // Bars whose poses are "Up" and "Down": no "Open" among them.
    auto bars = app->ActiveScene().CreateNode("bars");
    bars->AddChild("Up");
    bars->AddChild("Down");
    // The slider moves its last child and takes the ones before it as poses, so this child must be
    // added after "Up" and "Down".
    bars->AddChild("moving");
    auto slider = bars->AddComponent<PositionSlider>();
    auto content = app->ActiveScene().CreateNode("content");
    // Hidden beforehand, so that the check at the end would notice if the gate had shown it.
    content->SetActive(false);
    gate.sliders = {slider};
    gate.onOpenContent = {content};
    gate.OnTriggerEnter(PlayerBody());
    // The open state and what is shown are separate: entering the trigger sets the first even when
    // no slider has a pose to move to.
    EXPECT_TRUE(gate.IsOpen());
    EXPECT_FALSE(content->ActiveSelf());
}

TEST_F(Interactables, AHintShowsOnlyTheFirstTimeAndOnlyForThePlayer) {
    auto& hint = Place<HintTrigger>("hint");
    hint.Localize = false;
    auto& zombie = SpawnZombie({2, 0, 0});
    // The zombie enters first, which also proves that a refused entry does not use up the hint's
    // single showing.
    hint.OnTriggerEnter(*zombie.Owner().GetComponent<engine::CharacterController>());
    EXPECT_FALSE(hint.Shown());
    hint.OnTriggerEnter(PlayerBody());
    EXPECT_TRUE(hint.Shown());
}

TEST_F(Interactables, ADoorLetsThePlayersSideThroughAndShutsHalfASecondLater) {
    auto& door = Place<TileDoorController>("door");
    // Puts the door into a known shut state, so that the checks below do not rest on how it
    // starts.
    door.Close(false);
    EXPECT_FALSE(door.IsShownOpen());
    auto& zombie = SpawnZombie({2, 0, 0});
    door.OnTriggerEnter(*zombie.Owner().GetComponent<engine::CharacterController>());
    EXPECT_FALSE(door.IsShownOpen()) << "the other side stays out";
    door.OnTriggerEnter(PlayerBody());
    EXPECT_TRUE(door.IsShownOpen());
    // Letting someone pass only shows the door open; IsOpen stays false until the door is told to
    // open.
    EXPECT_FALSE(door.IsOpen());
    // The door shuts after half a second: at 0.3 s it still stands open, and at 0.3 + 0.4 = 0.7 s
    // it has shut.
    Run(0.3f);
    EXPECT_TRUE(door.IsShownOpen());
    Run(0.4f);
    EXPECT_FALSE(door.IsShownOpen());
    // Told to open while the player passes, it stays open.
    door.OnTriggerEnter(PlayerBody());
    // The shutting from the passage is still pending here. Running 0.7 s goes beyond it and shows
    // that an explicit opening overrules it.
    door.Open(false);
    Run(0.7f);
    EXPECT_TRUE(door.IsShownOpen());
}

TEST_F(Interactables, TheBasesExitTakesThePlayersControlAway) {
    auto& exit = Place<LevelEnder>("exit");
    exit.IsHomebaseTrigger = true;
    auto& zombie = SpawnZombie({2, 0, 0});
    // The zombie goes first, while control is still allowed, so a loss of control after the second
    // entry can only come from the player's own.
    exit.OnTriggerEnter(*zombie.Owner().GetComponent<engine::CharacterController>());
    EXPECT_TRUE(player->IsControlAllowed);
    exit.OnTriggerEnter(PlayerBody());
    EXPECT_FALSE(player->IsControlAllowed);
}

TEST_F(Interactables, AWayHomePadThatLightsUpUnderThePlayerWaitsForAFreshStepOntoIt) {
    Curtain();
    // Lit up where the character stands: the physics tells of the body inside it at once.
    auto& pad = Place<CheckpointExit>("way home");
    // No frame has run since the pad was placed, and that is what marks the player as already
    // standing on it.
    pad.OnTriggerEnter(PlayerBody());
    Run(0.5f);
    EXPECT_FALSE(Clapperboard::IsClosing()) << "one standing where it lit up did not choose to go home";
    auto& zombie = SpawnZombie({2, 0, 0});
    pad.OnTriggerExit(*zombie.Owner().GetComponent<engine::CharacterController>());
    pad.OnTriggerEnter(PlayerBody());
    EXPECT_FALSE(Clapperboard::IsClosing()) << "a zombie leaving the pad is no step of the player's";
    // Only the player's own exit readies the pad; the entry after the zombie's exit above was
    // still ignored.
    pad.OnTriggerExit(PlayerBody());
    Run(0.2f);
    pad.OnTriggerEnter(PlayerBody());
    EXPECT_TRUE(Clapperboard::IsClosing()) << "a step off and on again takes the run home";
}

TEST_F(Interactables, AWayHomePadThatLightsUpAwayFromThePlayerTakesItHomeAtItsFirstStep) {
    Curtain();
    auto& pad = Place<CheckpointExit>("way home");
    // These frames pass without an entry, so the pad knows that nobody stood on it when it lit up,
    // and the first entry counts.
    Run(0.5f);
    pad.OnTriggerEnter(PlayerBody());
    EXPECT_TRUE(Clapperboard::IsClosing());
}

TEST_F(Interactables, ThePlayerOpensTheChestItFacesAndNotTheOneBehindIt) {
    auto& ahead = Solid<CountingChest>("ahead", {0, 0, 1.2f});
    // A chest's front points along its positive z axis. Half a turn about y makes this one, placed
    // ahead of the player, look back at the player.
    ahead.Owner().SetWorldRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    // Unturned at z -1.2, this chest already has its front towards the player, so only the
    // player's own facing keeps it shut.
    auto& behind = Solid<CountingChest>("behind", {0, 0, -1.2f});
    behind.omnidirectional = false;
    // Long enough for the use to begin but not to complete; the further 1.5 s finish it.
    Run(0.5f);
    EXPECT_TRUE(ahead.IsBeingUsed());
    EXPECT_FALSE(player->CanChargeEffects) << "a use holds the ability back";
    Run(1.5f);
    EXPECT_TRUE(ahead.HasBeenActivated);
    EXPECT_EQ(ahead.drops, 1);
    EXPECT_FALSE(behind.HasBeenActivated);
    EXPECT_EQ(behind.drops, 0);
    // One that faces away cannot be opened from behind it, unless it opens from any side.
    auto& away = Solid<CountingChest>("away", {0, 0, 1.2f});
    // The opened chest occupies the same spot, so it is taken out of the scene to leave the new
    // one alone there.
    ahead.Owner().SetActive(false);
    Run(2);
    EXPECT_FALSE(away.HasBeenActivated);
    // Nothing else changes between the two waits, so the opening is due to this flag alone.
    away.omnidirectional = true;
    Run(2);
    EXPECT_TRUE(away.HasBeenActivated);
}

TEST_F(Interactables, AFightKeepsThePlayerFromAChestUnlessItComesFirst) {
    auto& chest = Solid<CountingChest>("chest", {0, 0, 1.2f});
    chest.omnidirectional = true;
    SpawnZombie({0, 0, 5}, 100000);
    Run(0.5f);
    // Without a target the next check would pass for the wrong reason, so the test stops here if
    // the fight has not begun.
    ASSERT_TRUE(player->HasTarget());
    EXPECT_FALSE(chest.IsBeingUsed());
    chest.attackPriority = true;
    Run(0.1f);
    EXPECT_TRUE(chest.IsBeingUsed());
    EXPECT_FALSE(player->HasTarget()) << "the target is dropped while the player opens it";
}

TEST_F(Interactables, AChestDropsOnceWhenItsOpeningPassesTheDropTime) {
    // A drop is due when the drop time is above zero and no later than the opening's end: 0.6 and
    // 1 drop in an opening of 1 s, while 0 and 1.5 do not.
    struct Case {
        const char* what;
        float dropTimeout, openingLength, frame;
        int drops;
    };
    for (const Case& c :
         {Case{"an ordinary opening", 0.6f, 1, 1.0f / 60, 1},
          Case{"one long frame past the end", 0.6f, 1, 3, 1},
          Case{"a drop time at the very end", 1, 1, 1.0f / 60, 1}, Case{"no drop time", 0, 1, 1.0f / 60, 0},
          Case{"a drop time past the end", 1.5f, 1, 1.0f / 60, 0}}) {
        SCOPED_TRACE(c.what);
        auto& chest = Place<CountingChest>("chest");
        chest.dropTimeout = c.dropTimeout;
        chest.openingLength = c.openingLength;
        chest.InternalActivate(*player);
        // At 60 frames a second, 200 frames last about 3.3 s. That is past even the drop time of
        // 1.5 s, so a missing drop is not merely a late one, and a repeated one would be counted.
        for (int i = 0; i < 200; ++i)
            app->Step(c.frame);
        EXPECT_EQ(chest.drops, c.drops);
        chest.Owner().SetActive(false);
    }
    auto& still = Place<CountingChest>("unanimated");
    still.shouldAnimate = false;
    // No frame is stepped afterwards, so the drop has to happen inside this call.
    still.InternalActivate(*player);
    EXPECT_EQ(still.drops, 1) << "without an opening it drops at once";
}

TEST_F(Interactables, HandSetLootReplacesOrAddsToWhatAChestHolds) {
    auto& chest = Place<LootChest>("chest");
    const std::vector<ItemIndex::Item> items(2);
    chest.SetDrops(&items, nullptr, 5, 1, 2);
    // The amount is added to the one set before, 5 + 3 = 8, whereas a null list leaves the earlier
    // items alone.
    chest.AppendDrops(nullptr, nullptr, 3, 0, 0);
    EXPECT_EQ(chest.DropItemList().size(), 2u) << "appending no list keeps the items";
    EXPECT_EQ(chest.DropDukats(), 8);
    // Here a null list means an empty one, unlike in AppendDrops. The chest still counts as filled
    // by hand, which keeps the default loot away.
    chest.SetDrops(nullptr, nullptr, 0, 0, 0);
    EXPECT_TRUE(chest.DropItemList().empty()) << "setting no list empties them";
    EXPECT_TRUE(chest.ManualDrops()) << "an emptied chest drops nothing rather than the default loot";
}

/// A run's view that keeps where each crate's rounds flew from.
class FlightFeedback : public Feedback {
public:
    // Static because the maker creates the view inside the scene, where a test has no handle on
    // the instance.
    static inline std::vector<glm::vec3> flights;
    void FlyAmmoHome(glm::vec3 from) override { flights.push_back(from); }
};

class AmmoCrate : public Interactables {
protected:
    void SetUp() override {
        // Before the scene, whose manager makes its view with the first that asks.
        FlightFeedback::flights.clear();
        Feedback::SetMaker([](GameRegistry*) { return std::make_unique<FlightFeedback>(); });
        Interactables::SetUp();
    }
    void TearDown() override {
        // The scene goes first, while the maker is still in place; only then is the maker removed,
        // so that later tests do not get this view.
        Interactables::TearDown();
        Feedback::SetMaker(nullptr);
    }
};

// The numbers after a weapon's tag are its magazine size, the rounds in the magazine, the limit on
// all its rounds and the rounds in reserve; -1 marks an unlimited reserve.
TEST_F(AmmoCrate, AnAmmoChestRefillsTheRunsWeaponAndRefusesAFullOne) {
    auto run = std::make_shared<PlaySession>("graveyard", DifficultyScaling::Normal(), 100, false, 1234,
                                             Account::MyAccount(), nullptr, false, "frag-grenade");
    GameManager::SetSession(run, false);
    // The default weapon's unlimited reserve needs nothing, even with rounds gone from its magazine.
    run->UpdatePickedWeapon(SessionWeapon{run->DefaultWeaponTag(), 6, 2, -1, -1});
    auto& chest = Place<AmmoChest>("ammo");
    chest.shouldAnimate = false;
    EXPECT_FALSE(chest.CanCurrentlyBeUsed(*player, true)) << "an unlimited weapon needs no ammunition";
    // With a second weapon beside the default one, that is the one refilled.
    const std::string tag = "machineGun";
    // Full means that magazine and reserve together reach the limit: 6 + 54 = 60.
    run->UpdatePickedWeapon(SessionWeapon{tag, 6, 6, 60, 54});
    EXPECT_FALSE(chest.CanCurrentlyBeUsed(*player, true)) << "a full weapon needs no ammunition";
    run->GetSessionWeapon(tag)->UpdateAmmo(10, 2);
    ASSERT_TRUE(chest.CanCurrentlyBeUsed(*player, true));
    EXPECT_TRUE(FlightFeedback::flights.empty());
    // With the animation off the refill happens within this call. It fills the magazine to 6 and
    // leaves 60 - 6 = 54 in reserve.
    chest.InternalActivate(*player);
    const SessionWeapon* refilled = run->GetSessionWeapon(tag);
    EXPECT_EQ(refilled->MagAmmoCount, 6);
    EXPECT_EQ(refilled->TotalAmmoCount, 54);
    EXPECT_TRUE(chest.IsUsed());
    // The rounds fly once, from the crate, to the weapon they fill.
    ASSERT_EQ(FlightFeedback::flights.size(), 1u);
    EXPECT_EQ(FlightFeedback::flights.front(), chest.Owner().WorldPosition());
    // The session is held outside the fixture, so it is taken off here to keep it from reaching
    // the next test.
    GameManager::SetSession(nullptr, false);
}

TEST_F(AmmoCrate, ARunThatCarriesOnlyAWeaponOtherThanTheDefaultHasThatOneRefilled) {
    auto run = std::make_shared<PlaySession>("graveyard", DifficultyScaling::Normal(), 100, false, 1234,
                                             Account::MyAccount(), nullptr, false, "frag-grenade");
    GameManager::SetSession(run, false);
    const std::string tag = "smg";
    // The case means something only while this tag is not the default one, so a change of the
    // default stops the test here.
    ASSERT_NE(run->DefaultWeaponTag(), tag);
    run->UpdatePickedWeapon(SessionWeapon{tag, 30, 4, 240, 100});
    ASSERT_EQ(run->SessionWeapons().size(), 1u);
    auto& chest = Place<AmmoChest>("ammo");
    chest.shouldAnimate = false;
    ASSERT_TRUE(chest.CanCurrentlyBeUsed(*player, true));
    chest.InternalActivate(*player);
    EXPECT_EQ(run->GetSessionWeapon(tag)->MagAmmoCount, 30);
    // The limit of 240 includes the magazine, so the reserve is filled to 240 - 30 = 210.
    EXPECT_EQ(run->GetSessionWeapon(tag)->TotalAmmoCount, 210);
    GameManager::SetSession(nullptr, false);
}

/// The run's screens with a weapon picker that counts what it is asked to offer.
class CountingScreens : public RunScreens {
public:
    static inline int offers = 0;
    OpenScreen OfferWeaponSwap(const EquipmentItem*, const EquipmentItem*,
                               std::optional<SessionWeapon>) override {
        // Only the request is counted; the empty handle returned means that no picker opens.
        ++offers;
        return {};
    }
};

/// A run in the scene, advertisements that answer as the test says, and pickers that count.
class ChestRun : public Interactables {
protected:
    void SetUp() override {
        // Before the scene, which makes its screens with the first that asks.
        CountingScreens::offers = 0;
        // The maker in force before is kept, so that TearDown can put it back rather than merely
        // clear it.
        previousScreens =
            RunScreens::SetMaker([](GameRegistry*) { return std::make_unique<CountingScreens>(); });
        Interactables::SetUp();
        run = std::make_shared<PlaySession>("graveyard", DifficultyScaling::Normal(), 100, false, 1234,
                                            Account::MyAccount(), nullptr, false, "frag-grenade");
        GameManager::SetSession(run, false);
        // The resets must come before the scripted advertisements are installed, or they would
        // throw them out again.
        OutsideServices::Reset();
        AdManager::Reset();
        // Shared with the services, so a test can script the answers and read what was shown
        // through this pointer.
        ads = std::make_shared<ScriptedRewardedAds>();
        OutsideServices::Current().rewarded = ads;
    }
    void TearDown() override {
        RunScreens::SetMaker(std::move(previousScreens));
        OutsideServices::Reset();
        AdManager::Reset();
        GameManager::SetSession(nullptr, false);
        Interactables::TearDown();
    }
    /// A chest out of the player's reach, with a body of its own that its opening switches.
    template <typename T>
    T& Chest(const char* name) {
        auto& chest = Place<T>(name);
        // Moves the chest from the one unit that Place uses to six, so that the player does not
        // start using it while frames run.
        chest.Owner().SetWorldPosition(start + glm::vec3(0, 0, 6));
        // Refers to the body of the chest made last; a test that makes several must check one
        // before making the next.
        body = chest.Owner().template AddComponent<engine::BoxCollider>();
        return chest;
    }

    std::shared_ptr<PlaySession> run;
    std::shared_ptr<ScriptedRewardedAds> ads;
    engine::Ref<engine::BoxCollider> body;
    RunScreens::Maker previousScreens;
};

TEST_F(ChestRun, AChestWhoseAdvertisementIsRefusedClosesGivesNothingAndCanBeOpenedAgain) {
    const std::string tag = "machineGun";
    run->UpdatePickedWeapon(SessionWeapon{run->DefaultWeaponTag(), 6, 6, -1, -1});
    run->UpdatePickedWeapon(SessionWeapon{tag, 6, 6, 60, 20});
    for (const char* kind : {"ammo", "weapon"}) {
        SCOPED_TRACE(kind);
        ads->results = {AdResult::UserInterrrupted};
        // Both branches are cast to the common base, because the two chest types would otherwise
        // give the conditional no shared type.
        LootChest& chest = kind == std::string("ammo")
                               ? static_cast<LootChest&>(Chest<AmmoChest>("ammo chest"))
                               : static_cast<LootChest&>(Chest<WeaponChest>("weapon chest"));
        chest.SetWatchAdToUse(true);
        chest.HasBeenActivated = true;  // as a completed use leaves it
        player->IsControlAllowed = true;
        chest.InternalActivate(*player);
        // Twenty steps of a tenth of a second give 2 s, which covers the opening, the refused drop
        // and the falling back of the lid.
        for (int i = 0; i < 20; ++i)
            app->Step(1.0f / 10);
        ASSERT_EQ(ads->shown.size(), 1u) << "the advertisement is asked for once, at the drop";
        EXPECT_FALSE(chest.IsClosing()) << "the lid has fallen back";
        EXPECT_FALSE(chest.HasBeenActivated) << "the chest counts as not opened";
        EXPECT_TRUE(body->Enabled()) << "its body is back, so that the player can find it again";
        EXPECT_FALSE(chest.IsUsed());
        // The weapon holds 6 + 20 of 60 rounds, so a refill would show as 54 here.
        EXPECT_EQ(run->GetSessionWeapon(tag)->TotalAmmoCount, 20) << "nothing was refilled";
        EXPECT_EQ(CountingScreens::offers, 0) << "nothing was offered";
        EXPECT_TRUE(player->IsControlAllowed);
        // Emptied so that the next kind of chest is again measured against exactly one request.
        ads->shown.clear();
        chest.Owner().SetActive(false);
    }
}

TEST_F(ChestRun, AWeaponChestWithNothingToSwapShowsNoPickerAndGivesControlBack) {
    // A first opening offers the crate's weapon for the run's own.
    const auto machineGun = DataManager::Instance().Equipment().Get("machineGun");
    ASSERT_TRUE(machineGun);
    Account::MyAccount().EquipmentInventory->AddEquipment(*machineGun, false);
    run->UpdatePickedWeapon(SessionWeapon{run->DefaultWeaponTag(), 6, 6, -1, -1});
    run->UpdatePickedWeapon(SessionWeapon{"machineGun", 6, 6, 60, 54});
    auto& chest = Chest<WeaponChest>("weapon chest");
    chest.SetDrop(DataManager::Instance().Equipment().Get("assault-rifle"), std::nullopt);
    chest.InternalActivate(*player);
    for (int i = 0; i < 20; ++i)
        app->Step(1.0f / 10);
    // Proves that this chest does offer a swap when there is a weapon to give, without which the
    // unchanged count further down would prove nothing.
    ASSERT_EQ(CountingScreens::offers, 1);
    ASSERT_TRUE(chest.IsUsed());
    // Opened again in a run that holds only the default weapon, it has nothing to swap with.
    auto next = std::make_shared<PlaySession>("graveyard", DifficultyScaling::Normal(), 100, false, 1234,
                                              Account::MyAccount(), nullptr, false, "frag-grenade");
    GameManager::SetSession(next, false);
    chest.ResetInteractability(true);
    // Taken away by hand, so that finding it allowed at the end shows that the chest gave it back.
    player->IsControlAllowed = false;
    chest.InternalActivate(*player);
    for (int i = 0; i < 20; ++i)
        app->Step(1.0f / 10);
    EXPECT_EQ(CountingScreens::offers, 1) << "no picker without a weapon to hand over";
    EXPECT_TRUE(player->IsControlAllowed);
}

}  // namespace
}  // namespace game::player_test
