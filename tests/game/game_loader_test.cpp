/*
 * Runs the game's start-up against a scripted cloud client and checks which save wins, which run
 * is chosen and how reward settings are read. The cloud tests set the stored identifiers and the
 * client's answers first, then step the loader scene and look at the recorded transfers, questions
 * and messages. The run tests skip the scenes: they write a saved run and call ChooseRun directly.
 * The client, the screen hooks, the session and the tracker are reached through statics, so the
 * fixture installs its own client and hooks before each test and removes them afterwards.
 */
#include "flow/startup/game_loader.h"
#include "account/account.h"
#include "account/inventories/character_inventory.h"
#include "account/inventories/equipment_inventory.h"
#include "account/storage/saved_game.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "engine/scene/application.h"
#include "flow/flow_fixture.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "flow/session/session_tracker.h"
#include "flow/session/session_weapon.h"
#include "flow/startup/clapperboard.h"
#include "flow/startup/game_scenes.h"
#include "flow/startup/lifecycle.h"
#include "levelgen/room_generator.h"
#include "player/weapons/weapon_controller.h"

#include <gtest/gtest.h>

namespace game {
namespace {

/// A cloud client that answers from a script.
class ScriptedOnlineClient : public IOnlineClient {
public:
    ServiceStatus status = ServiceStatus::Operational;
    // -1 stands for no save in the cloud.
    int newest = -1;
    // An empty list is a successful fetch that found nothing, while nullopt is a fetch that
    // failed.
    std::optional<std::vector<SaveMeta>> saves = std::vector<SaveMeta>{};
    // Left null, a download is answered with no data, which the loader must treat as a failure.
    std::shared_ptr<CloudData> data;
    std::vector<int> downloads;
    std::vector<int> uploads;

    ServiceStatus GamesServiceStatus() const override { return status; }
    int NewestCloudSaveID() const override { return newest; }
    // The answer comes inside the call, so no test has to wait for the cloud.
    void FetchSavedGames(int, std::function<void(std::optional<std::vector<SaveMeta>>)> done) override {
        done(saves);
    }
    void GetSaveDataForID(int id, std::function<void(std::shared_ptr<CloudData>)> done) override {
        downloads.push_back(id);
        done(data);
    }
    void DispatchSave(int, long long, int id) override { uploads.push_back(id); }
};

// The arguments are the local identifier, the newest one in the cloud and the last cloud one this
// device confirmed, as the Stored tests below show.
TEST(CloudDecision, TheFirstRowThatHoldsDecides) {
    EXPECT_EQ(DecideCloudSave(-1, 0, -1), CloudDecision::Nothing);
    EXPECT_EQ(DecideCloudSave(-1, 4, -1), CloudDecision::DownloadLatest);
    EXPECT_EQ(DecideCloudSave(7, 7, 7), CloudDecision::Nothing);
    // The local save is ahead, 9 against 7, so it goes up whatever was confirmed; the last row has
    // the same outcome with 5.
    EXPECT_EQ(DecideCloudSave(9, 7, 7), CloudDecision::UploadLocal);
    // The cloud is ahead, but its 9 is the save already confirmed here, so nobody needs to be
    // asked.
    EXPECT_EQ(DecideCloudSave(7, 9, 9), CloudDecision::DownloadLatest);
    // The cloud's 9 is ahead and differs from the confirmed 5, so either side could lose progress
    // and the player chooses.
    EXPECT_EQ(DecideCloudSave(7, 9, 5), CloudDecision::AskPlayer);
    // Equal identifiers settle it before the stale confirmed 5 is looked at.
    EXPECT_EQ(DecideCloudSave(7, 7, 5), CloudDecision::Nothing);
    EXPECT_EQ(DecideCloudSave(9, 7, 5), CloudDecision::UploadLocal);
}

// Replaces the cloud and the loader's screens with immediate answers, so a whole start-up runs
// unattended and leaves its questions and messages to be counted.
class GameLoaderTest : public test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        client = std::make_shared<ScriptedOnlineClient>();
        IOnlineClient::SetInstance(client);
        // The hooks are static, so they start from empty before the test's own are set.
        GameLoader::ScreensInUse() = {};
        GameLoader::ScreensInUse().askQuestion = [this](const std::string&,
                                                        std::function<void(bool)> answered) {
            ++questions;
            answered(answerYes);
        };
        GameLoader::ScreensInUse().showMessage = [this](const std::string& text,
                                                        std::function<void()> closed) {
            messages.push_back(text);
            closed();
        };
        RegisterGameScenes(*app);
    }
    // The hooks capture this fixture, so they must be gone before it is destroyed.
    void TearDown() override {
        IOnlineClient::SetInstance(nullptr);
        GameLoader::ScreensInUse() = {};
        FlowTest::TearDown();
    }
    /// Runs the start-up from the loader scene until the gameplay scene is active, at most 10 s,
    /// and then until its stage is built, its vital kinds are up and the curtain is open.
    void RunStartUp() {
        app->LoadScene("Loader");
        for (int frame = 0; frame < 600 && app->ActiveScene().Name() != "GameplayScene"; ++frame)
            Step();
        Step(3);
        for (int frame = 0; frame < 90; ++frame) {
            auto manager = GameManager::GetInstance();
            // Without a manager there is nothing to wait for, as when the start-up never reached
            // gameplay; the test's own checks then fail instead of the loop.
            if (!manager || (manager->AreVitalsInitialized() && Clapperboard::IsFullyOpen())) break;
            Step();
        }
    }
    // Sets what this device remembers: its own last save and the last cloud save it confirmed. It
    // must run before the loader scene is loaded.
    void Stored(int local, int confirmed) {
        UserData::SetInt("cloud.lastLocalSaveID", local);
        UserData::SetInt("cloud.lastCloudSaveID", confirmed);
    }

    std::shared_ptr<ScriptedOnlineClient> client;
    bool answerYes = false;
    int questions = 0;
    std::vector<std::string> messages;
};

TEST_F(GameLoaderTest, AFirstStartWithoutSavesUploadsTheLocalAccountAndEntersTheGameplayScene) {
    client->newest = -1;
    RunStartUp();
    EXPECT_EQ(app->ActiveScene().Name(), "GameplayScene");
    EXPECT_EQ(client->uploads, (std::vector<int>{0}));
    EXPECT_TRUE(client->downloads.empty());
    ASSERT_NE(GameManager::Session(), nullptr);
    EXPECT_EQ(GameManager::Session()->Difficulty.ID, 0);
    EXPECT_TRUE(SessionTracker::HasOne());
    // The default is true, so the check passes only if the start-up really stored false.
    EXPECT_FALSE(UserData::GetBool("account.currentlyDead", true));
    auto manager = GameManager::GetInstance();
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->AreVitalsInitialized());
    EXPECT_TRUE(Clapperboard::IsFullyOpen());
    // The run's first stage stands, built from its world's kit.
    auto generator = manager->Generator();
    ASSERT_TRUE(generator);
    EXPECT_TRUE(generator->IsRoomGenerated());
    EXPECT_EQ(generator->RootWorld()->Tag, GameManager::Session()->WorldTag);
    EXPECT_TRUE(generator->StartTile && generator->EndTile);
}

TEST_F(GameLoaderTest, InSyncSavesTransferNothing) {
    Stored(7, 7);
    client->newest = 7;
    client->saves = std::vector<IOnlineClient::SaveMeta>{{"save7"}};
    RunStartUp();
    EXPECT_TRUE(client->uploads.empty());
    EXPECT_TRUE(client->downloads.empty());
    EXPECT_EQ(questions, 0);
}

// Local 7, cloud 9, confirmed 5 is the row that asks. A no keeps the local save and sends it up as
// 7.
TEST_F(GameLoaderTest, ANewerSaveFromAnotherDeviceAsksAndNoUploadsTheLocalOne) {
    Stored(7, 5);
    client->newest = 9;
    client->saves = std::vector<IOnlineClient::SaveMeta>{{"save9"}};
    answerYes = false;
    RunStartUp();
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(client->uploads, (std::vector<int>{7}));
    EXPECT_TRUE(client->downloads.empty());
}

TEST_F(GameLoaderTest, ANewerSaveFromAnotherDeviceAsksAndYesDownloadsIt) {
    Stored(7, 5);
    client->newest = 9;
    client->saves = std::vector<IOnlineClient::SaveMeta>{{"save9"}};
    client->data = std::make_shared<CloudData>();
    // The cloud copy is this account's own JSON, so the download can be read back as a valid
    // account.
    client->data->UserAccount = Account::MyAccount().ToJson();
    client->data->ID = 9;
    answerYes = true;
    RunStartUp();
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(client->downloads, (std::vector<int>{9}));
    // Every later save of the account counts the local identifier on from the downloaded one.
    EXPECT_GE(UserData::GetInt("cloud.lastLocalSaveID", -1), 9);
    EXPECT_EQ(UserData::GetInt("cloud.lastCloudSaveID", -1), 9);
}

TEST_F(GameLoaderTest, AConfirmedNewerCloudSaveIsDownloadedWithoutAsking) {
    Stored(7, 9);
    client->newest = 9;
    client->saves = std::vector<IOnlineClient::SaveMeta>{{"save9"}};
    client->data = std::make_shared<CloudData>();
    client->data->UserAccount = Account::MyAccount().ToJson();
    client->data->ID = 9;
    RunStartUp();
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(client->downloads, (std::vector<int>{9}));
}

// Local 9 is ahead of the cloud's 7, so the upload happens without a question even though 7 was
// never confirmed.
TEST_F(GameLoaderTest, AnOlderDifferentCloudSaveIsOverwrittenWithTheLocalOne) {
    Stored(9, 5);
    client->newest = 7;
    client->saves = std::vector<IOnlineClient::SaveMeta>{{"save7"}};
    RunStartUp();
    EXPECT_EQ(client->uploads, (std::vector<int>{9}));
}

// Local 7 with 9 both newest and confirmed picks the download, and the client's data stays null.
// RunStartUp does not fit here, since it waits for a gameplay scene that must not come.
TEST_F(GameLoaderTest, AChosenCloudSaveThatDoesNotArriveShowsAnErrorAndQuits) {
    Stored(7, 9);
    client->newest = 9;
    client->saves = std::vector<IOnlineClient::SaveMeta>{{"save9"}};
    test::ExpectLoggedError expected("Couldn't download the cloud save (9)");
    app->LoadScene("Loader");
    for (int frame = 0; frame < 200 && !app->QuitRequested(); ++frame)
        Step();
    EXPECT_TRUE(app->QuitRequested());
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_NE(app->ActiveScene().Name(), "GameplayScene");
}

// The newest identifier is still -1, which uploads save 0 on a first start; here the failed list
// must prevent that upload.
TEST_F(GameLoaderTest, ASaveListThatCannotBeFetchedIsReportedAndTheLocalDataIsUsed) {
    client->saves = std::nullopt;
    RunStartUp();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(client->uploads.empty());
    EXPECT_EQ(app->ActiveScene().Name(), "GameplayScene");
}

// With the same -1 and working services the local account would be uploaded, so the empty list
// shows that the step was skipped.
TEST_F(GameLoaderTest, FailedGameServicesSkipTheReconciliation) {
    client->status = IOnlineClient::ServiceStatus::Failed;
    client->newest = -1;
    RunStartUp();
    EXPECT_TRUE(client->uploads.empty());
    EXPECT_EQ(app->ActiveScene().Name(), "GameplayScene");
}

TEST_F(GameLoaderTest, ASavedRunIsResumedWhenThePlayerLivedAndHadHealth) {
    client->status = IOnlineClient::ServiceStatus::Failed;
    PlaySession run("realistic-warped", DifficultyScaling::Normal(), 100, false, 5, Account::MyAccount(),
                    nullptr, false, "");
    run.Stage = 2;
    run.RememberedHealth = 40;
    auto tracker = SessionTracker::Start(run);
    SavedGame::Save(run.SerializeToJSON(), tracker->SerializeToJSON(), SavedGame::DefaultKey);
    // The live tracker is dropped so that the one found after ChooseRun must come from the saved
    // run.
    SessionTracker::Clear();
    GameLoader::ChooseRun();
    ASSERT_NE(GameManager::Session(), nullptr);
    EXPECT_EQ(GameManager::Session()->Stage, 2);
    EXPECT_TRUE(GameManager::PreStartNeeded());
    ASSERT_TRUE(SessionTracker::Current());
    // The tracker must point at the very session object in play, not at an equal copy.
    EXPECT_EQ(SessionTracker::Current()->Session(), GameManager::Session());
}

TEST_F(GameLoaderTest, AResumedRunHoldsTheWeaponItHeldAtTheEndOfItsLastStage) {
    // The account was saved again in the middle of the next stage, with another gun equipped from
    // a crate; the run was saved at that stage's start with the SMG in hand beside the pistol.
    client->status = IOnlineClient::ServiceStatus::Failed;
    UserAccount& account = Account::MyAccount();
    // Gives the tag of the main weapon in hand, or an empty string when the slot is empty or its
    // item has no definition.
    auto equipped = [&account] {
        auto item = account.EquipmentInventory->GetEquippedItem(EquipmentSlotType::MainWeapon);
        return item && item->definition ? item->definition->uniqueTag : std::string();
    };
    PlaySession run("realistic-warped", DifficultyScaling::Normal(), 100, false, 5, account, nullptr, false,
                    "");
    run.Stage = 1;
    run.RememberedHealth = 80;
    const Json tracker = SessionTracker::Start(run)->SerializeToJSON();
    SessionTracker::Clear();
    Json json = run.SerializeToJSON();
    // The weapon fields are written straight into the JSON, which spares the test from playing a
    // stage to its end.
    json["stageEndWeaponTag"] = "smg";
    json["sessionWeapons"] =
        Json::array({SessionWeapon::Of("pistol", *WeaponStatsFor("pistol", 1), 8, -1).ToJson(),
                     SessionWeapon::Of("smg", *WeaponStatsFor("smg", 0), 5, 12).ToJson()});
    SavedGame::Save(json, tracker, SavedGame::DefaultKey);
    // The account now holds a shotgun that the saved run does not know, so finding the SMG later
    // proves the run's choice won.
    ASSERT_TRUE(account.EquipmentInventory->EquipItem(*DataManager::Instance().Equipment().Get("shotgun"),
                                                      false, true));
    GameLoader::ChooseRun();
    ASSERT_NE(GameManager::Session(), nullptr);
    EXPECT_EQ(GameManager::Session()->Stage, 1);
    EXPECT_EQ(equipped(), "smg");
    const SessionWeapon* smg = GameManager::Session()->GetSessionWeapon("smg");
    ASSERT_NE(smg, nullptr);
    EXPECT_EQ(smg->MagAmmoCount, 5);

    // A saved weapon in hand that the run no longer carries leaves the hand as it is.
    json["stageEndWeaponTag"] = "sniper-rifle";
    SavedGame::Save(json, tracker, SavedGame::DefaultKey);
    GameLoader::ChooseRun();
    EXPECT_EQ(equipped(), "smg");

    // The gun put in hand is the account's from then on, at its first level, as every gun a run
    // hands over is: the stored account equips nothing it does not own.
    EXPECT_EQ(account.EquipmentInventory->GetEquipmentLevel("smg"), 0);
    // A round trip through JSON shows that the SMG survives loading, which it would not if it were
    // equipped without being owned.
    auto stored = EquipmentInventory::FromJson(account.EquipmentInventory->ToJson());
    auto kept = stored->GetEquippedItem(EquipmentSlotType::MainWeapon);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->definition->uniqueTag, "smg");
    // Once the run is over, the next one puts the character's own gun back in hand.
    SavedGame::ClearDefaultSession();
    GameLoader::ChooseRun();
    ASSERT_NE(GameManager::Session(), nullptr);
    EXPECT_EQ(GameManager::Session()->Stage, 0);
    auto character =
        DataManager::Instance().Characters().Get(account.CharacterInventory->GetSelectedCharacter());
    ASSERT_TRUE(character);
    EXPECT_EQ(equipped(), character->defaultWeapon);
}

TEST_F(GameLoaderTest, ASavedRunWithoutHealthIsNotResumed) {
    PlaySession run("realistic-warped", DifficultyScaling::Normal(), 100, false, 5, Account::MyAccount(),
                    nullptr, false, "");
    run.Stage = 2;
    // Stage 2 with no health left: the stage alone would make the run look worth resuming.
    run.RememberedHealth = 0;
    SavedGame::Save(run.SerializeToJSON(), Json::object(), SavedGame::DefaultKey);
    GameLoader::ChooseRun();
    ASSERT_NE(GameManager::Session(), nullptr);
    EXPECT_EQ(GameManager::Session()->Stage, 0);
    // The started counter at 1 confirms that a new run began, rather than the old one being reset
    // to stage 0.
    EXPECT_EQ(Account::MyAccount().Counters().GetCounter("world.NORMAL.regular.started")->IntValue(), 1);
}

TEST_F(GameLoaderTest, AMalformedRewardAnswerChangesNothing) {
    auto before = GameLoader::Rewards();
    {
        test::ExpectLoggedError expected("The reward server's answer cannot be read");
        // Three ways to be unreadable: text that is not JSON, a string where a boolean belongs,
        // and a missing maxWithdraw. Each must log once, and the last must not apply its valid
        // isEnabled on its own.
        GameLoader::HandleGameConfig(200, "", "{not json");
        GameLoader::HandleGameConfig(200, "", R"({"configs": {"isEnabled": "yes", "maxWithdraw": 5}})");
        GameLoader::HandleGameConfig(200, "", R"({"configs": {"isEnabled": true}})");
        EXPECT_EQ(expected.Count(), 3);
    }
    EXPECT_EQ(GameLoader::Rewards().IsZBDEnabled, before.IsZBDEnabled);
    EXPECT_EQ(GameLoader::Rewards().MaxZBDClaimCurrency, before.MaxZBDClaimCurrency);
    GameLoader::HandleGameConfig(200, "", R"({"configs": {"isEnabled": true, "maxWithdraw": 80}})");
    EXPECT_TRUE(GameLoader::Rewards().IsZBDEnabled);
    EXPECT_EQ(GameLoader::Rewards().MaxZBDClaimCurrency, 80);
}

}  // namespace
}  // namespace game
