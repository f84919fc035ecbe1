// The playing scenes build the run's stage as they start: the vital start-up waits for it, and
// the generator then shows and updates the tiles around the camera.
#include <gtest/gtest.h>
#include "account/account.h"
#include "account/gifts/meta_chest.h"
#include "account/progress/user_events.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/special_events.h"
#include "core/util.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/type_info.h"
#include "engine/graphics/light.h"
#include "engine/gui/text.h"
#include "engine/physics/character_controller.h"
#include "flow/flow_fixture.h"
#include "flow/level/level_ender.h"
#include "flow/manager/game_manager.h"
#include "flow/manager/world_component.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "flow/startup/clapperboard.h"
#include "flow/startup/game_constants.h"
#include "flow/startup/game_scenes.h"
#include "frontend/chests/chest_open_panel.h"
#include "levelgen/kit_descriptor.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/stage_fixture.h"
#include "levelgen/tile_descriptor.h"
#include "levelgen/tile_probe.h"
#include "player/player_controller.h"
#include "presentation/game_over_overlay.h"
#include "support/log_guard.h"
#include "ui/panels/tab_switcher.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace game {

/// A world component that counts its updates.
class LevelTestBeacon : public WorldComponent {
public:
    // Asks for updates wherever the component stands, which the test of the generator's window
    // depends on.
    LevelTestBeacon() { AlwaysUpdate = true; }
    // Several beacons stand in the scene at once in the window test, so the type must not claim to
    // be the single one of its kind.
    bool SingleInstance() const override { return false; }
    int updates = 0;

protected:
    void InternalUpdate() override {
        WorldComponent::InternalUpdate();
        ++updates;
    }
};
ENGINE_REGISTER(LevelTestBeacon, WorldComponent);

/// A special event that counts the stages of its worlds that are set up.
class StageCountingEvent : public SpecialEventTemplate {
public:
    // The hook that fills this list is const, so the list has to be mutable. One entry is written
    // per call, such as "realistic-warped 0" for the first stage of that world.
    mutable std::vector<std::string> stages;
    void OnStageGeneration(SpecialEventInstance&, UserAccount&, PlaySession&,
                           RoomGenerator& gen) const override {
        stages.push_back(gen.RootWorld()->Tag + " " + std::to_string(gen.StageID()));
    }
};

namespace {

class PlayingSceneTest : public test::FlowTest {
protected:
    /// Loads the scene for the run and steps until its vital kinds are up, at most a second.
    engine::Ref<GameManager> Enter(const std::string& scene, std::shared_ptr<PlaySession> session) {
        RegisterGameScenes(*app);
        // The session is set before the scene is loaded, so the scene finds its run when it starts
        // up.
        GameManager::SetSession(std::move(session), false);
        app->LoadScene(scene);
        for (int frame = 0; frame < 60; ++frame) {
            Step();
            auto manager = GameManager::GetInstance();
            if (manager && manager->AreVitalsInitialized()) return manager;
        }
        // Reached when the second has run out. The manager may be null or still lack vital kinds,
        // so callers must check both before they use it.
        return GameManager::GetInstance();
    }
    // Only the world differs between the runs made here; all other arguments are fixed, so that a
    // difference between two tests does not come from the run's settings.
    std::shared_ptr<PlaySession> RunIn(const std::string& world) {
        return std::make_shared<PlaySession>(world, *DifficultyScaling::Levels()[0], 100, false, 4242,
                                             Account::MyAccount(), nullptr, false,
                                             GameConstants::StartingPowerup);
    }
};

TEST_F(PlayingSceneTest, EachPlayingSceneBuildsItsRunsStageBeforeItsStartUpEnds) {
    struct Case {
        const char* scene;
        std::shared_ptr<PlaySession> session;
    };
    // All three sessions are made before the first scene is loaded, and each pass then replaces
    // the scene and session of the pass before.
    for (const Case& c : {Case{GameConstants::GameplaySceneName, RunIn("realistic_intro")},
                          Case{GameConstants::GameplaySceneName, RunIn("realistic-warped")},
                          Case{GameConstants::HomeBaseScene, GameManager::MakeHomeBaseSession()}}) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.session->WorldTag);
        auto manager = Enter(c.scene, c.session);
        ASSERT_TRUE(manager);
        // Enter also returns a manager after its time has run out, so a non-null manager alone
        // does not prove that the start-up ended.
        EXPECT_TRUE(manager->AreVitalsInitialized())
            << "still missing: " << manager->MissingVitalKinds().size();
        auto generator = manager->Generator();
        ASSERT_TRUE(generator);
        EXPECT_TRUE(generator->IsRoomGenerated());
        ASSERT_NE(generator->StartTile, nullptr);
        EXPECT_TRUE(generator->StartTile->TileObject);
        // The ground's light is baked once the stage stands, over the start tile too.
        const engine::Environment& environment = engine::SceneEnvironment();
        ASSERT_TRUE(environment.bakedLight);
        const glm::vec3 start = generator->StartTile->Center;
        // The baked area is a rectangle on the ground: x and y hold its low corner in world x and
        // z, while z and w hold its size along them. That is why the tile's z is compared with the
        // area's y.
        EXPECT_TRUE(environment.bakedArea.x < start.x &&
                    start.x < environment.bakedArea.x + environment.bakedArea.z &&
                    environment.bakedArea.y < start.z &&
                    start.z < environment.bakedArea.y + environment.bakedArea.w);
        // The home base has a fixed start tile and no end tile is demanded of it; the other stages
        // must have an end to reach.
        if (generator->IsHomeBase()) {
            EXPECT_EQ(generator->StartTile->TileX(), 51);
            EXPECT_EQ(generator->StartTile->TileY(), 51);
        } else {
            ASSERT_NE(generator->EndTile, nullptr);
        }
    }
}

TEST_F(PlayingSceneTest, TheHomeBaseIsBuiltWithoutAWarning) {
    auto manager = Enter(GameConstants::HomeBaseScene, GameManager::MakeHomeBaseSession());
    ASSERT_TRUE(manager && manager->AreVitalsInitialized());
    // Nothing at all may have been logged while the scene was built, so any new log line on this
    // path breaks the test, not just a warning.
    EXPECT_EQ(test::LoggedLines(), std::vector<std::string>());
    // The base keeps no progression: no step holds its tiles, though the walks between them are known.
    auto generator = manager->Generator();
    EXPECT_EQ(generator->GetTilesForProgressionStep(0), nullptr);
    // The two tiles are direct neighbours, hence a distance of one step.
    EXPECT_EQ(generator->WalkDistance(51, 51, 52, 51), 1);
}

TEST_F(PlayingSceneTest, AnAlwaysOnComponentIsUpdatedOnceAFrameInsideAndOutsideTheGeneratorsWindow) {
    auto manager = Enter(GameConstants::GameplaySceneName, RunIn("realistic-warped"));
    ASSERT_TRUE(manager && manager->AreVitalsInitialized());
    auto generator = manager->Generator();
    const RoomGenerator::TileWindow window = generator->UpdateWindow();
    // The window is the camera's tile bounds widened by the extension on each side, then held
    // within 1 to 98. With an extension of 3, a lower bound of 2 would give -1 and is raised to 1.
    EXPECT_EQ(window.Min, glm::clamp(manager->TileBoundAA - generator->updateRangeExtension, 1, 98));
    EXPECT_EQ(window.Max, glm::clamp(manager->TileBoundBB + generator->updateRangeExtension, 1, 98));
    // A built tile inside the camera's bounds, one in the margin of the window, one beyond it.
    auto inBounds = [&](int x, int y) {
        // Both ends count as inside, so a tile exactly on the bound belongs to the camera's view
        // and not to the margin.
        return manager->TileBoundAA.x <= x && x <= manager->TileBoundBB.x && manager->TileBoundAA.y <= y &&
               y <= manager->TileBoundBB.y;
    };
    // A coordinate of -1 marks a place not found yet. The index is the kind of place: 0 in view, 1
    // in the margin, 2 beyond the window.
    std::array<glm::ivec2, 3> places{glm::ivec2(-1), glm::ivec2(-1), glm::ivec2(-1)};
    for (int x = 1; x < RoomGenerator::MapSize - 1; ++x)
        for (int y = 1; y < RoomGenerator::MapSize - 1; ++y) {
            if (!generator->Map(x, y).TileObject) continue;
            // The view is tested first because the window contains it as well; in the other order,
            // tiles in view would be taken for the margin.
            const size_t kind = inBounds(x, y) ? 0 : window.Contains(x, y) ? 1 : 2;
            if (places[kind].x < 0) places[kind] = {x, y};
        }
    std::vector<engine::Ref<LevelTestBeacon>> beacons;
    for (const glm::ivec2 place : places) {
        // A kind without any built tile would leave -1 here and put a beacon off the map, so the
        // test stops instead of passing on a case it never tried.
        ASSERT_GE(place.x, 0);
        auto node = app->ActiveScene().CreateNode("beacon");
        node->SetWorldPosition(generator->TileToLocal(place.x, place.y));
        beacons.push_back(node->AddComponent<LevelTestBeacon>());
    }
    // This frame lets the new beacons come up. The counters are cleared after it, so start-up
    // updates do not blur the count.
    Step();
    for (auto& beacon : beacons)
        beacon->updates = 0;
    // Three frames must give exactly 3 for each beacon. A count of 0 means that the window shut it
    // out, and 6 that it was updated both by the window and as an always-on component.
    Step(3);
    for (auto& beacon : beacons)
        EXPECT_EQ(beacon->updates, 3) << "at tile " << static_cast<int>(beacon->TileX());
}

TEST_F(PlayingSceneTest, AKnockedOutPropLeavesItsTileAtOnce) {
    auto manager = Enter(GameConstants::GameplaySceneName, RunIn("realistic-warped"));
    ASSERT_TRUE(manager && manager->AreVitalsInitialized());
    LevelTile& tile = *manager->Generator()->StartTile;
    auto node = app->ActiveScene().CreateNode("crate");
    node->SetWorldPosition(tile.Center);
    auto beacon = node->AddComponent<LevelTestBeacon>();
    auto prop = node->AddComponent<GeneratedProp>();
    // A chance of 1 makes the knock-out certain, whatever the random generator draws.
    prop->killChance = 1;
    Step();
    // The beacon must first be filed on the start tile, exactly once; otherwise its absence later
    // would prove nothing.
    ASSERT_EQ(beacon->CurrentTile(), &tile);
    auto filed = [&] { return std::count(tile.Components.begin(), tile.Components.end(), beacon); };
    ASSERT_EQ(filed(), 1);
    FastRandom rnd(3);
    // No frame is stepped after this call, so the checks see the tile as other code would within
    // the same frame. A beacon still listed there would be a component about to be destroyed.
    prop->Perform(&rnd);
    EXPECT_TRUE(beacon->IsUnregistered());
    EXPECT_EQ(filed(), 0) << "before the end of the frame that destroys it";
}

TEST_F(PlayingSceneTest, AnOngoingEventOfTheRunsWorldJoinsTheSetUpOfItsStage) {
    auto counting = std::make_shared<StageCountingEvent>();
    // The instances below refer to their template by this tag, so the two strings must match.
    counting->Tag = "stage-counter";
    DataManager::Instance().EventIndex().Add(counting);
    const auto now = engine::DateTime::UtcNow();
    Json events = Json::array();
    // The event runs from yesterday to tomorrow, so its dates allow it and only the world "desert"
    // can keep it out of the stage.
    events.push_back(
        SpecialEventInstance("stage-counter", now.AddDays(-1), now.AddDays(1), {"desert"}).ToJson());
    Account::MyAccount().UserEvents = UserEventCollection::FromJson(Json{{"userEvents", events}});
    ASSERT_TRUE(Enter(GameConstants::GameplaySceneName, RunIn("realistic-warped")));
    EXPECT_TRUE(counting->stages.empty()) << "the event runs in another world";

    // The second instance joins the first in the list. The single entry expected at the end
    // therefore also shows that the desert one stays silent while both are ongoing.
    events.push_back(
        SpecialEventInstance("stage-counter", now.AddDays(-1), now.AddDays(1), {"realistic-warped"})
            .ToJson());
    Account::MyAccount().UserEvents = UserEventCollection::FromJson(Json{{"userEvents", events}});
    auto manager = Enter(GameConstants::GameplaySceneName, RunIn("realistic-warped"));
    ASSERT_TRUE(manager && manager->AreVitalsInitialized());
    EXPECT_EQ(counting->stages, std::vector<std::string>{"realistic-warped 0"});
}

TEST_F(PlayingSceneTest, TheExitEndsTheStageOnceItIsOpenAndThePlayerWalksIn) {
    auto manager = Enter(GameConstants::GameplaySceneName, RunIn("realistic_intro"));
    ASSERT_TRUE(manager && manager->AreVitalsInitialized());
    auto generator = manager->Generator();
    ASSERT_NE(generator->EndTile, nullptr);
    // The end tile's object must be the descriptor that carries the ending light, because the way
    // out is looked up beneath that light.
    auto exit = generator->EndTile->TileObject.As<GenTileDescriptor>();
    ASSERT_TRUE(exit && exit->endingLight);
    auto wayOut = exit->endingLight->GetComponentInChildren<LevelEnder>(true);
    ASSERT_TRUE(wayOut);
    auto player = manager->PlayerCharacter();
    ASSERT_TRUE(player);
    // A controller is added only where the player has none, so it never ends up with two.
    if (!player->Owner().GetComponent<engine::CharacterController>())
        player->Owner().AddComponent<engine::CharacterController>();
    // While the exit is dark, its way out is switched off with it.
    player->Owner().SetWorldPosition(wayOut->Owner().WorldPosition());
    // Standing on the dark exit for three frames must change nothing. This is the control for the
    // same move after the light goes on.
    Step(3);
    EXPECT_FALSE(manager->IsStageEnded());
    // The player leaves the exit before it opens, so that the later move is a real entry and not a
    // stay on the spot.
    player->Owner().SetWorldPosition(generator->StartTile->Center);
    Step(2);
    exit->endingLight->SetActive(true);
    // Leaving the stage closes the loading curtain.
    auto curtain = app->ActiveScene().CreateNode("Clapperboard");
    // The loader is the curtain's first child, which is why Child(0) finds it on the next line. It
    // starts switched off, as an open curtain.
    curtain->AddChild("LoaderUI")->SetActive(false);
    curtain->AddComponent<Clapperboard>()->LoaderUI = curtain->Child(0);
    Step(2);
    player->Owner().SetWorldPosition(wayOut->Owner().WorldPosition());
    Step(3);
    EXPECT_TRUE(manager->IsStageEnded());
}

TEST_F(PlayingSceneTest, TheGameOverPanelCountsTheStageTheRunEndsInIntoItsTime) {
    auto run = RunIn("realistic-warped");
    run->Stage = 1;
    // The run enters its second stage with 30 seconds on the clock, so a panel that ignored the
    // current stage would show just those 30.
    run->RealTotalWorldTime = 30;  // the first stage, finished
    auto manager = Enter(GameConstants::GameplaySceneName, run);
    ASSERT_TRUE(manager && manager->AreVitalsInitialized());
    auto player = manager->PlayerCharacter();
    ASSERT_TRUE(player);
    // A minute of the second stage, the zombies kept away, then the death.
    const float start = manager->RealPlayTime();
    for (int second = 0; second < 61; ++second) {
        // Health is refilled before each second of 60 frames, so damage cannot end the run before
        // the intended death.
        player->Health = player->MaxHealth();
        Step(60);
    }
    // The bound of 55 lies below the 61 seconds stepped, leaving some slack while still making
    // sure that the second stage adds clearly to the total.
    ASSERT_GT(manager->RealPlayTime() - start, 55);
    auto overlay = manager->GetGameComponent<GameOverOverlay>();
    ASSERT_TRUE(overlay && overlay->CompletionText);
    run->IncrementResurrections(true);
    player->Health = 0;
    overlay->Show();
    // Six seconds give the panel time to fill in its text before it is read.
    Step(6 * 60);
    const std::string text = overlay->CompletionText->text;
    // The expected time is the finished 30 seconds plus this stage's play time; with 61 seconds
    // played, that is 91. The play time is read only now, so it must still agree with what the
    // panel wrote.
    const std::string time = Util::FormatTimeFromSeconds(30 + manager->RealPlayTime(), true, true);
    EXPECT_NE(text.find("in " + time), std::string::npos) << text;
    EXPECT_EQ(text.find("in 0:30"), std::string::npos) << text;
}

TEST_F(PlayingSceneTest, TheLowGraphicsTakeTheSunsShadowsAwayAndLayBlobsUnderTheActors) {
    auto manager = Enter(GameConstants::GameplaySceneName, RunIn("realistic_intro"));
    ASSERT_TRUE(manager && manager->AreVitalsInitialized());
    auto sun = app->ActiveScene().FindDeep("Sun")->GetComponent<engine::Light>();
    auto player = manager->PlayerCharacter();
    ASSERT_TRUE(sun && player);
    auto blob = player->Owner().Find("BlobShadow");
    ASSERT_TRUE(blob);
    EXPECT_TRUE(sun->shadows);
    EXPECT_FALSE(blob->ActiveSelf());
    // Shadows start out on, so switching them off first and on again afterwards makes each pass a
    // real change.
    for (const bool shadows : {false, true}) {
        UserData::SetBool("settings.gfx.shadows", shadows);
        // The stored setting is applied by this call; no frame is stepped before the checks, so
        // both the sun and the blob must have changed when it returns.
        manager->ReloadSettings();
        EXPECT_EQ(sun->shadows, shadows);
        EXPECT_EQ(blob->ActiveSelf(), !shadows);
    }
}

TEST_F(PlayingSceneTest, ATileProbeTellsTheCellItStandsOnAndWhetherItIsAwakeAndInView) {
    auto manager = Enter(GameConstants::GameplaySceneName, RunIn("realistic-warped"));
    ASSERT_TRUE(manager && manager->AreVitalsInitialized());
    auto generator = manager->Generator();
    const LevelTile& start = *generator->StartTile;
    auto node = app->ActiveScene().CreateNode("probe");
    node->SetWorldPosition(start.Center);
    auto probe = node->AddComponent<TileProbe>();
    // The start tile serves as the positive case: it has to be both awake and in view before the
    // same probe is moved away.
    Step(2);
    EXPECT_EQ(probe->tileX, start.TileX());
    EXPECT_EQ(probe->tileY, start.TileY());
    EXPECT_TRUE(probe->tileActive);
    EXPECT_TRUE(probe->screenVisible);
    // A built tile far outside the generator's window sleeps and is out of view.
    const RoomGenerator::TileWindow window = generator->UpdateWindow();
    // The search ends as soon as this holds a tile, since both loops also test for a negative x.
    // If no built tile lies outside the window, the assertion after them stops the test.
    glm::ivec2 far(-1);
    for (int x = 1; x < RoomGenerator::MapSize - 1 && far.x < 0; ++x)
        for (int y = 1; y < RoomGenerator::MapSize - 1 && far.x < 0; ++y)
            if (generator->Map(x, y).TileObject && !window.Contains(x, y)) far = {x, y};
    ASSERT_GE(far.x, 0);
    node->SetWorldPosition(generator->Map(far.x, far.y).Center);
    // One frame must be enough for the probe to notice its new cell, with no need to create or
    // register it again.
    Step();
    EXPECT_EQ(probe->tileX, far.x);
    EXPECT_EQ(probe->tileY, far.y);
    EXPECT_FALSE(probe->tileActive);
    EXPECT_FALSE(probe->screenVisible);
}

TEST_F(PlayingSceneTest, TheKitsAmbienceLoopsFromSomewhereIntoItsClipInBothPlayingScenes) {
    for (const bool homeBase : {false, true}) {
        SCOPED_TRACE(homeBase ? "home base" : "outskirts");
        auto manager = homeBase ? Enter(GameConstants::HomeBaseScene, GameManager::MakeHomeBaseSession())
                                : Enter(GameConstants::GameplaySceneName, RunIn("realistic-warped"));
        ASSERT_TRUE(manager && manager->AreVitalsInitialized());
        auto generator = manager->Generator();
        ASSERT_TRUE(generator->ambientSource);
        ASSERT_TRUE(generator->Kit()->ambientSound);
        const engine::AudioSource& source = *generator->ambientSource;
        EXPECT_EQ(source.clip, generator->Kit()->ambientSound);
        EXPECT_TRUE(source.loop);
        EXPECT_TRUE(source.IsPlaying());
        // The starting point within the clip is not fixed, so only the range can be checked:
        // anywhere from the beginning to the clip's full length.
        EXPECT_GE(source.Time(), 0.0f);
        EXPECT_LE(source.Time(), source.clip->Length());
    }
}

}  // namespace
// A chest pays out whole at its first tap, so leaving mid-chest keeps everything it gave (the play
// script chests relaunches on it), and the same chest handed over again (a stale button) opens to
// nothing.
TEST_F(PlayingSceneTest, AChestIsClaimedWholeAtItsFirstTapAndNeverTwice) {
    auto manager = Enter(GameConstants::HomeBaseScene, GameManager::MakeHomeBaseSession());
    ASSERT_TRUE(manager && manager->AreVitalsInitialized());
    UserAccount& account = Account::MyAccount();
    MetaChest chest;
    chest.Type = MetaChest::ChestType::Common;
    for (int gems : {10, 20, 30})
        chest.Items.emplace_back(GiftItem::Type::Gems, "", gems);
    // The account holds this chest once, while the panel is given two copies below. The second
    // copy thus has no inbox entry left to claim.
    account.ChestInbox.push_back(chest.ToJson());
    const int before = (*account.Wallet)[Currency::Gem()];
    auto panel = TabSwitcher::GetPanel<ChestOpenPanel>();
    ASSERT_TRUE(panel);
    panel->ChestsToOpen = {chest, chest};
    ASSERT_TRUE(TabSwitcher::Switch<ChestOpenPanel>());
    Step(120);
    panel->OnClickChestArea();
    // All three gifts, 10 + 20 + 30 = 60 gems, are paid by the first tap, before a single card has
    // been turned. The inbox entry must be gone at the same moment, or the chest could be claimed
    // again.
    EXPECT_EQ((*account.Wallet)[Currency::Gem()], before + 60);
    EXPECT_TRUE(account.ChestInbox.empty());
    EXPECT_EQ(account.Counters().EvaluateSum("meta.chestOpen.Common"), 3);
    // Three cards, the tap that closes the chest, and the second copy's three.
    for (int tap = 0; tap < 7; ++tap) {
        // A second passes before each tap, so the panel can finish what the previous tap started.
        Step(60);
        panel->OnClickChestArea();
    }
    Step(60);
    // The panel has moved on to the second copy, so the unchanged balance below covers its taps
    // too and not only those on the first.
    EXPECT_EQ(panel->ChestToOpen, 1);
    EXPECT_EQ((*account.Wallet)[Currency::Gem()], before + 60);
}

}  // namespace game
