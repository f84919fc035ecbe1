// The questions that a medical cabinet and a powerup chest ask before their advertisement, from
// their templates: the reward is given once for a watched advertisement, and a refused or failed
// one, an overlay closed early, a second tap while it slides away or a run that ends under it give
// nothing. In every case the game's speed comes back once the overlay is gone.
#include "presentation/overlays/ad_overlays.h"

#include "core/data/general_rarity.h"
#include "engine/content/content.h"
#include "engine/gui/selectable.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/feedback/run_screens.h"
#include "flow/level/interactables/interactable_object.h"
#include "flow/level/interactables/loot_chest.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "player/player_fixture.h"
#include "services/ad_manager.h"
#include "services/outside_services.h"
#include "support/held_ads.h"
#include "ui/dynamic_ui.h"
#include "ui/tooltips/tooltips.h"

#include <gtest/gtest.h>

namespace game {

/// A powerup chest that counts its drops instead of throwing them.
class CountedPowerUpChest : public PowerUpChest {
public:
    static void Describe(engine::TypeInfo<CountedPowerUpChest>&) {}
    void DropItems() override { ++drops; }
    int drops = 0;
};
ENGINE_REGISTER(CountedPowerUpChest, PowerUpChest);

namespace player_test {
namespace {

class AdOverlays : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        run = std::make_shared<PlaySession>("graveyard", DifficultyScaling::Normal(), 100, false, 1234,
                                            Account::MyAccount(), nullptr, false, "frag-grenade");
        GameManager::SetSession(run, false);
        ads = InstallHeldAds();
        player = &SpawnPlayer();
        medic = engine::Instantiate(*engine::Content::LoadTemplate("ui/overlays/medic_cabinet_overlay"))
                    ->GetComponent<MedicCabinetOverlay>();
        chestOverlay =
            engine::Instantiate(*engine::Content::LoadTemplate("ui/overlays/powerup_chest_overlay"))
                ->GetComponent<PowerUpChestOverlay>();
        Step();
    }
    void TearDown() override {
        RemoveHeldAds();
        GameManager::SetSession(nullptr, false);
        engine::Time::SetScale(1);
        PlayerTest::TearDown();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            app->Step(1.0f / 30);
    }
    HealingTerminal& Cabinet() {
        auto node = engine::Instantiate(*engine::Content::LoadTemplate("templates/chests/medic_cabinet"));
        node->SetWorldPosition(start + glm::vec3(4, 0, 4));
        auto cabinet = node->GetComponent<HealingTerminal>();
        cabinet->SetWatchAdToUse(true);
        Step();
        return *cabinet;
    }
    CountedPowerUpChest& Chest() {
        auto node = app->ActiveScene().CreateNode("chest");
        node->SetWorldPosition(start + glm::vec3(-4, 0, 4));
        auto chest = node->AddComponent<CountedPowerUpChest>();
        chest->SetWatchAdToUse(true);
        Step();
        return *chest;
    }
    /// Activates the chest and lets its opening run to the drop, where it asks.
    void Open(CountedPowerUpChest& chest) {
        chest.HasBeenActivated = true;
        chest.InternalActivate(*player);
        Step(60);
    }
    static void Tap(const engine::Ref<engine::Button>& button) {
        ASSERT_TRUE(button);
        if (button->interactable) button->Press();
    }
    /// The overlay is gone and the game runs at full speed again.
    void ExpectGivenBack(const DynamicUI& ui) {
        Step(30);
        EXPECT_TRUE(ui.IsHidden());
        EXPECT_FALSE(AdManager::Instance().IsShowingRewarded());
        EXPECT_FLOAT_EQ(engine::Time::Scale(), 1);
    }
    int32_t Healed() const { return player->HealthWithQueue(); }

    std::shared_ptr<PlaySession> run;
    std::shared_ptr<HeldAds> ads;
    PlayerController* player = nullptr;
    engine::Ref<MedicCabinetOverlay> medic;
    engine::Ref<PowerUpChestOverlay> chestOverlay;
};

TEST_F(AdOverlays, TheCabinetAsksHealsOnceForAWatchedAdvertisementAndHoldsTheGameMeanwhile) {
    HealingTerminal& cabinet = Cabinet();
    player->Health = player->MaxHealth() / 2;
    const int32_t hurt = Healed();
    cabinet.HasBeenActivated = true;
    cabinet.InternalActivate(*player);
    Step(10);
    ASSERT_TRUE(medic->MainUI->IsShowingOrShown()) << "walking up to the cabinet opens its question";
    EXPECT_EQ(medic->currentHealingTerminal.Get(), &cabinet);
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 0);
    EXPECT_TRUE(ads->shown.empty()) << "nothing is asked before the tap";

    Tap(medic->healButton);
    Tap(medic->healButton);  // a second tap while the advertisement is on
    ASSERT_EQ(ads->shown, std::vector<std::string>{"healing_cabinet"});
    ads->Answer(AdResult::Completed);
    Step();
    EXPECT_GT(Healed(), hurt);
    EXPECT_TRUE(run->HasWatchedRewardedAd);
    EXPECT_TRUE(medic->MainUI->IsShowingOrShown()) << "the question stays until it is closed";
    EXPECT_FALSE(medic->healButton->interactable);
    const int32_t healed = Healed();
    Tap(medic->healButton);
    medic->OnClickHealAds();
    medic->OnClickClose();
    medic->OnClickHealAds();  // while it slides away
    EXPECT_EQ(ads->shown.size(), 1u);
    EXPECT_EQ(Healed(), healed);
    EXPECT_TRUE(cabinet.HasBeenActivated) << "a spent cabinet stays spent";
    ExpectGivenBack(*medic->MainUI);
}

TEST_F(AdOverlays, ARefusedOrFailedAdvertisementOrAQuestionClosedEarlyHealsNothing) {
    HealingTerminal& cabinet = Cabinet();
    player->Health = player->MaxHealth() / 2;
    const int32_t hurt = Healed();
    for (const auto answer : {AdResult::UserInterrrupted, AdResult::Failed, AdResult::NotShown}) {
        SCOPED_TRACE(static_cast<int>(answer));
        cabinet.HasBeenActivated = true;
        cabinet.InternalActivate(*player);
        Step(5);
        Tap(medic->healButton);
        ASSERT_TRUE(ads->pending);
        ads->Answer(answer);
        Step();
        EXPECT_FALSE(cabinet.HasBeenActivated) << "the cabinet can be used again";
        EXPECT_FALSE(medic->healButton->interactable) << "the question has nothing more to ask";
        Tap(medic->healButton);
        medic->OnClickClose();
        ExpectGivenBack(*medic->MainUI);
    }
    cabinet.HasBeenActivated = true;
    cabinet.InternalActivate(*player);
    Step(5);
    medic->OnClickClose();
    medic->OnClickHealAds();
    EXPECT_FALSE(cabinet.HasBeenActivated) << "closed without a tap, the cabinet is turned down";
    ExpectGivenBack(*medic->MainUI);
    EXPECT_EQ(ads->shown.size(), 3u);
    EXPECT_EQ(Healed(), hurt);
    EXPECT_FALSE(run->HasWatchedRewardedAd);
}

TEST_F(AdOverlays, ATurnedDownCabinetBesideAnOpenedChestAsksAgainWhileThePlayerStandsThere) {
    // Both within the player's reach, whichever of the two the reach meets first: the opened chest
    // is spent and leaves the player to the cabinet.
    for (const bool chestFirst : {true, false}) {
        SCOPED_TRACE(chestFirst);
        engine::Ref<engine::Node> chest, cabinet;
        auto placeChest = [&] {
            chest = engine::Instantiate(*engine::Content::LoadTemplate("templates/chests/loot_chest"));
            chest->SetWorldPosition(start + glm::vec3(-0.6f, 0, 1.3f));
            chest->GetComponent<LootChest>()->HasBeenActivated = true;
        };
        if (chestFirst) placeChest();
        cabinet = engine::Instantiate(*engine::Content::LoadTemplate("templates/chests/medic_cabinet"));
        cabinet->SetWorldPosition(start + glm::vec3(0.6f, 0, 1.3f));
        cabinet->GetComponent<HealingTerminal>()->SetWatchAdToUse(true);
        if (!chestFirst) placeChest();
        Step(45);
        ASSERT_TRUE(medic->MainUI->IsShowingOrShown()) << "standing at the cabinet opens its question";
        EXPECT_EQ(medic->currentHealingTerminal.Get(), cabinet->GetComponent<HealingTerminal>().Get());
        medic->OnClickClose();
        Step(20);
        EXPECT_FALSE(medic->MainUI->IsShowingOrShown());
        Step(60);
        EXPECT_TRUE(medic->MainUI->IsShowingOrShown()) << "still standing there, the player is asked again";
        medic->OnClickClose();
        engine::Destroy(chest);
        engine::Destroy(cabinet);
        ExpectGivenBack(*medic->MainUI);
    }
}

TEST_F(AdOverlays, TheChestDropsOncePerWatchedAdvertisementAndNothingOtherwise) {
    CountedPowerUpChest& chest = Chest();
    Open(chest);
    ASSERT_TRUE(chestOverlay->MainUI->IsShowingOrShown());
    EXPECT_EQ(chestOverlay->currentChest.Get(), &chest);
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 0);
    EXPECT_TRUE(ads->shown.empty());

    // Refused: the lid falls back and the chest can be opened again.
    Tap(chestOverlay->openButton);
    ads->Answer(AdResult::UserInterrrupted);
    Tap(chestOverlay->openButton);
    chestOverlay->OnClickClose();
    ExpectGivenBack(*chestOverlay->MainUI);
    EXPECT_EQ(chest.drops, 0);
    EXPECT_FALSE(chest.HasBeenActivated);
    EXPECT_FALSE(chest.IsClosing());

    // Closed before the tap, and tapped while the overlay slides away.
    Open(chest);
    chestOverlay->OnClickClose();
    chestOverlay->OnClickOpen();
    ExpectGivenBack(*chestOverlay->MainUI);
    EXPECT_EQ(ads->shown.size(), 1u);
    EXPECT_FALSE(chest.HasBeenActivated);

    // Watched: one powerup, however often the button is tapped.
    Open(chest);
    Tap(chestOverlay->openButton);
    chestOverlay->OnClickOpen();
    ads->Answer(AdResult::Completed);
    chestOverlay->OnClickOpen();
    chestOverlay->OnClickClose();
    ExpectGivenBack(*chestOverlay->MainUI);
    EXPECT_EQ(ads->shown, (std::vector<std::string>{"powerup_chest", "powerup_chest"}));
    EXPECT_EQ(chest.drops, 1);
    EXPECT_TRUE(chest.HasBeenActivated);
    EXPECT_TRUE(run->HasWatchedRewardedAd);
}

TEST_F(AdOverlays, ARunThatEndsUnderTheOverlayIsGivenNothing) {
    CountedPowerUpChest& chest = Chest();
    HealingTerminal& cabinet = Cabinet();
    player->Health = player->MaxHealth() / 2;
    const int32_t hurt = Healed();

    // The run ends while the advertisement is on.
    Open(chest);
    Tap(chestOverlay->openButton);
    auto next = std::make_shared<PlaySession>("graveyard", DifficultyScaling::Normal(), 100, false, 1234,
                                              Account::MyAccount(), nullptr, false, "frag-grenade");
    GameManager::SetSession(next, false);
    ads->Answer(AdResult::Completed);
    chestOverlay->OnClickClose();
    ExpectGivenBack(*chestOverlay->MainUI);
    EXPECT_EQ(chest.drops, 0);

    // The run ends while the question waits for its tap.
    GameManager::SetSession(run, false);
    cabinet.HasBeenActivated = true;
    cabinet.InternalActivate(*player);
    Step(5);
    GameManager::SetSession(next, false);
    medic->OnClickHealAds();
    EXPECT_FALSE(ads->pending) << "no advertisement is shown for a run that is over";
    medic->OnClickClose();
    ExpectGivenBack(*medic->MainUI);
    EXPECT_EQ(Healed(), hurt);
    EXPECT_FALSE(run->HasWatchedRewardedAd);
    EXPECT_FALSE(next->HasWatchedRewardedAd);
}

/// The run's screens with a weapon picker that keeps the weights it is asked to offer from.
class OfferScreens : public RunScreens {
public:
    static inline std::vector<std::vector<std::pair<int, int>>> offers;
    OpenScreen OfferWeapon(const std::vector<std::pair<int, int>>& drops) override {
        offers.push_back(drops);
        return {};
    }
};

class FreeWeapon : public AdOverlays {
protected:
    void SetUp() override {
        OfferScreens::offers.clear();
        // The view's own screens come back at the end, for the tests after this one.
        viewScreens = RunScreens::SetMaker([](GameRegistry*) { return std::make_unique<OfferScreens>(); });
        AdOverlays::SetUp();
    }
    void TearDown() override {
        AdOverlays::TearDown();
        RunScreens::SetMaker(std::move(viewScreens));
    }
    /// The HUD's button as a stage's scene makes it, at that stage of the run.
    engine::Ref<FreeWeaponPanel> Panel(int stage) {
        if (panel) {
            engine::Destroy(panel->GetNode());
            Step();
        }
        run->Stage = stage;
        manager->ClearTimer();
        panel = engine::Instantiate(*engine::Content::LoadTemplate("ui/hud/free_weapon_panel"))
                    ->GetComponent<FreeWeaponPanel>();
        Step();
        return panel;
    }
    void StepTo(float stageSeconds) {
        while (manager->StageTime() < stageSeconds)
            Step();
    }
    engine::Ref<FreeWeaponPanel> panel;
    RunScreens::Maker viewScreens;
};

TEST_F(FreeWeapon, TheReminderShowsAtMostEveryThirdStageFromTwoToEightSeconds) {
    for (const auto& [stage, reminded] : std::vector<std::pair<int, bool>>{
             {0, true}, {1, false}, {2, false}, {3, true}, {5, false}, {6, true}}) {
        SCOPED_TRACE(stage);
        Panel(stage);
        StepTo(1.9f);
        EXPECT_TRUE(panel->adTooltip->IsHidden());
        StepTo(2.2f);
        EXPECT_EQ(panel->adTooltip->IsShowingOrShown(), reminded);
        StepTo(8.2f);
        EXPECT_FALSE(panel->adTooltip->IsShowingOrShown());
    }
    // A new run starts the count again.
    Panel(1);
    StepTo(2.2f);
    EXPECT_TRUE(panel->adTooltip->IsShowingOrShown());
}

// A lesson's bubble over the game may point at a chest under the reminder: the reminder goes while
// the bubble shows, and comes back for what is left of its time.
TEST_F(FreeWeapon, TheReminderGivesWayToALessonsBubble) {
    auto tips = engine::Instantiate(*engine::Content::LoadTemplate("ui/tooltips"));
    auto chest = engine::Application::Current().ActiveScene().CreateNode("chest");
    Panel(0);
    StepTo(2.5f);
    ASSERT_TRUE(panel->adTooltip->IsShowingOrShown());
    auto bubble = TooltipManager::ShowIngameTooltip(*chest, {0, 1, 0}, "Open the chest for a powerup");
    ASSERT_TRUE(bubble);
    bubble->MarkAsHint();
    StepTo(3);
    EXPECT_FALSE(panel->adTooltip->IsShowingOrShown());
    bubble->Hide();
    StepTo(4);
    EXPECT_TRUE(panel->adTooltip->IsShowingOrShown()) << "back once the bubble has gone";
    StepTo(8.2f);
    EXPECT_FALSE(panel->adTooltip->IsShowingOrShown());
    engine::Destroy(tips);
    engine::Destroy(chest);
}

TEST_F(FreeWeapon, AWatchedAdvertisementGivesOneWeaponChoiceAndAFailedOneLeavesTheButton) {
    Panel(0);
    for (const auto answer : {AdResult::UserInterrrupted, AdResult::Failed}) {
        panel->OnClick();
        panel->OnClick();
        ads->Answer(answer);
        EXPECT_FALSE(run->TookFreeLegendaryWeapon);
        EXPECT_TRUE(OfferScreens::offers.empty());
        EXPECT_TRUE(panel->mainUI->IsShowingOrShown()) << "the button stays for another try";
    }
    EXPECT_EQ(ads->shown, (std::vector<std::string>{"legendary_weapon", "legendary_weapon"}));
    panel->OnClick();
    ads->Answer(AdResult::Completed);
    Step();
    EXPECT_TRUE(run->TookFreeLegendaryWeapon);
    // The picker offers epic and legendary weapons, as the button's weights say.
    EXPECT_EQ(OfferScreens::offers,
              (std::vector<std::vector<std::pair<int, int>>>{
                  {{int(GeneralRarity::Epic), 2}, {int(GeneralRarity::Legendary), 1}}}));
    EXPECT_TRUE(panel->mainUI->IsHiding() || panel->mainUI->IsHidden());
    panel->OnClick();
    EXPECT_EQ(ads->shown.size(), 3u) << "one free weapon a run";

    // The next stage of the run, or a legendary start, shows no button at all.
    Panel(1);
    Step(15);
    EXPECT_TRUE(panel->mainUI->IsHidden());
}

}  // namespace
}  // namespace player_test
}  // namespace game
