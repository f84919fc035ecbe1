/*
 * Drives the account upgrade in two ways. Most tests launch the fixture on a store of a given data
 * version and then look at the device values, the store and the loaded account. The others put an
 * account into a scratch provider and call a single upgrade step, where a step's output can be
 * seen before the next one changes it. Version 15 is where each successful launch ends, so the
 * expected numbers here move whenever a step is added.
 */
#include "account/storage/data_upgrader.h"
#include "account/account_fixture.h"
#include "account/storage/transient_prefs_provider.h"

namespace {

using game::Json;

class DataUpgrade : public test::AccountTest {
protected:
    // Dereferences without a check, so it may be called only when the launch has left an account
    // in the store.
    Json StoredAccount() { return *game::UserData::GetJSON("userAccount"); }
};

TEST_F(DataUpgrade, AFreshInstallStartsAtTheCurrentVersion) {
    // The default of -1 tells a version that was really written from a key that is missing.
    EXPECT_EQ(game::UserData::GetInt("dataVersion", -1), 15);
    EXPECT_FALSE(game::UserData::HasKey("userAccount"));
}

// From 12 to 15 the account passes through three steps, and their results add up in one stored
// account.
TEST_F(DataUpgrade, Version12RunsTheLastThreeSteps) {
    Json account = {
        {"Wallet", {{"gem", 3}}},
        {"TimedProductManager", {{"offeredProducts", {{{"id", "starter.pack"}}, {{"id", "starter.pack"}}}}}}};
    // Neither energy nor dukat is in the old wallet, so the amounts of 50 and 200 below come from
    // the steps, while the 3 gems must stay as they were.
    LaunchOn(12, account);
    EXPECT_EQ(game::UserData::GetInt("dataVersion"), 15);
    auto upgraded = StoredAccount();
    EXPECT_EQ(upgraded["DataVersion"], 15);
    EXPECT_EQ(upgraded["Wallet"], (Json{{"gem", 3}, {"energy", 50}, {"dukat", 200}}));
    const auto& offers = upgraded["TimedProductManager"]["offeredProducts"];
    // The two offers start out equal. The first is turned into the new pack and gets a start date,
    // the second keeps its id, so the replacement happens once per list.
    EXPECT_EQ(offers[0]["id"], "dukat_pack1");
    EXPECT_TRUE(offers[0].contains("offerStartDate"));
    EXPECT_EQ(offers[1]["id"], "starter.pack");
    EXPECT_EQ(store->Saved("dataVersion"), engine::StoredValue(15));
}

TEST_F(DataUpgrade, AnUnknownVersionResetsButKeepsABackupFirst) {
    // One version below the oldest upgrade step and one above the current version: both ends take
    // the same way out.
    for (int version : {3, 16}) {
        LaunchOn(version, Json{{"Wallet", {{"gem", 777}}}},
                 {{"settings.SoundMasterVolume", std::string("0.5")}});
        // After the reset the version is the sole key left; the account and the sound setting are
        // both gone.
        EXPECT_EQ(store->Keys(), std::vector<std::string>{"dataVersion"}) << version;
        EXPECT_EQ(game::UserData::GetInt("dataVersion"), 15);
        // An assertion, since the next line indexes the list. The count is 1 in both turns because
        // each launch has a store of its own.
        ASSERT_EQ(store->backups.size(), 1u) << version;
        auto backup = Json::parse(store->backups[0].second);
        EXPECT_EQ(backup["dataVersion"], version);
        EXPECT_EQ(backup["settings.SoundMasterVolume"], "0.5");
        // The backup holds the account under its protected name, as the store kept it.
        EXPECT_TRUE(backup.contains("userAccount_[P]"));
    }
}

/// A store on a disk with no room for a backup beside it, which tells what happened to it.
class NoRoomForBackups : public engine::MemorySettingsStore {
public:
    // The counts live outside the store, because the test gives the store away and still has to
    // read them afterwards.
    struct Seen {
        int saves = 0;
        bool cleared = false;
    };
    explicit NoRoomForBackups(Seen& seen) : seen(seen) {}
    // False is how a store reports that the backup was not written.
    bool WriteBackup(std::string_view, std::string_view) override { return false; }
    // Counts the call and then saves as usual, so the backup is the one thing that fails on this
    // disk.
    bool Save() override {
        ++seen.saves;
        return MemorySettingsStore::Save();
    }
    void DeleteAll() override {
        seen.cleared = true;
        MemorySettingsStore::DeleteAll();
    }

private:
    // A reference to the test's own object, which has to outlive the store.
    Seen& seen;
};

TEST_F(DataUpgrade, WithoutABackupAStoreThatWouldBeResetIsKeptAndTheStartRefused) {
    for (int version : {16, 3}) {
        SCOPED_TRACE(version);
        NoRoomForBackups::Seen seen;
        auto old = std::make_unique<NoRoomForBackups>(seen);
        old->Set("dataVersion", version);
        old->Set("userAccount", std::string(R"({"Wallet": {"gem": 777}})"));
        old->Save();
        // The save that set up the store was counted too; from here the count covers just what the
        // start does.
        seen.saves = 0;
        try {
            OpenDevice(std::move(old));
            // A non-fatal failure, so the checks below and the other version still run.
            ADD_FAILURE() << "the game started on it";
        } catch (const engine::Error& error) {
            const std::string line = error.what();
            // The message must name the version found and the lack of a backup, and must fit on
            // one line.
            EXPECT_NE(line.find("data version " + std::to_string(version)), std::string::npos) << line;
            EXPECT_NE(line.find("no backup"), std::string::npos) << line;
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        }
        // The refused start must leave the old data alone: not cleared, and not saved over either.
        EXPECT_FALSE(seen.cleared);
        EXPECT_EQ(seen.saves, 0);
    }
}

TEST_F(DataUpgrade, WithoutAnAccountEveryStepSucceeds) {
    // Starts at 9 with no account at all, so the six steps up to 15 each have to accept its
    // absence. An empty backup list shows that the version was reached by upgrading and not by a
    // reset.
    LaunchOn(9, std::nullopt);
    EXPECT_EQ(game::UserData::GetInt("dataVersion"), 15);
    EXPECT_TRUE(store->backups.empty());
}

// Version 5 is neither upgraded member by member nor reset with a backup: a new account takes the
// old one's place and the saved run is dropped with it.
TEST_F(DataUpgrade, Version5IsReplacedByAFreshAccountWithTheCompensation) {
    LaunchOn(5, Json{{"WeaponsInventory", {{"weapons", {0, 1}}}}},
             {{"account.savedSession_[P]", std::string("x")}});
    EXPECT_EQ(game::UserData::GetInt("dataVersion"), 15);
    EXPECT_TRUE(store->backups.empty());
    EXPECT_FALSE(game::UserData::HasKey("account.savedSession"));
    auto& account = game::Account::MyAccount();
    EXPECT_TRUE(account.SkipIntro);
    // Level 0 means the weapon is owned at its lowest level, not that it is missing.
    EXPECT_EQ(account.EquipmentInventory->GetEquipmentLevel("old-machineGun"), 0);
    EXPECT_EQ(account.PendingSpecialEvents, std::vector<std::string>{"reset-message-7-2020"});
    EXPECT_EQ(account.DataVersion, 15);
}

// Weapon 0 is the pistol and 1 the shotgun, both in the list and in the selection.
TEST_F(DataUpgrade, Version4WeaponIndexesBecomeTagsAndThenEquipment) {
    Json account = {{"WeaponsInventory", {{"SelectedWeapon", 1}, {"weapons", {0, 1}}}}};
    game::TransientPrefsProvider scratch;
    scratch.SetJSON("userAccount", account);
    EXPECT_TRUE(game::DataUpgrader::Upgrade_4_to_5(scratch));
    auto upgraded = *scratch.GetJSON("userAccount", std::nullopt);
    EXPECT_EQ(upgraded["WeaponsInventory"]["SelectedWeapon"], "shotgun");
    EXPECT_EQ(upgraded["WeaponsInventory"]["weapons"], (Json{"pistol", "shotgun"}));

    // Index 9 belongs to no weapon. The list is empty, so the selection alone makes the step fail.
    scratch.SetJSON("userAccount",
                    Json{{"WeaponsInventory", {{"SelectedWeapon", 9}, {"weapons", Json::array()}}}});
    test::ExpectLoggedError expected("Error upgrading user data");
    // The failure comes back as false with a logged error instead of an exception, and stops the
    // whole run from 4 to 15.
    EXPECT_FALSE(game::DataUpgrader::Upgrade(scratch, 4, 15));
}

TEST_F(DataUpgrade, Step6To7CountsAWorldShortOfItsBossAsDone) {
    // The first progression world has five stages and its boss.
    game::TransientPrefsProvider scratch;
    // WorldProgress has one entry for each of the three difficulties. On the first, 5 of world 0
    // becomes 6 to include the boss, while the 2 of world 1 is an unfinished world and stays.
    scratch.SetJSON("userAccount",
                    Json{{"WeaponsInventory", {{"weapons", {"pistol"}}}},
                         {"WorldProgress", {{{"0", 5}, {"1", 2}}, Json::object(), Json::object()}}});
    ASSERT_TRUE(game::DataUpgrader::Upgrade_6_to_7(scratch));
    auto upgraded = *scratch.GetJSON("userAccount", std::nullopt);
    EXPECT_EQ(upgraded["WorldProgress"][0], (Json{{"0", 6}, {"1", 2}}));
}

TEST_F(DataUpgrade, Step7To8TurnsWorldPositionsIntoTags) {
    Json account = {{"WorldProgress", {{{"0", 5}, {"1", 0}}, Json::object(), Json::object()}},
                    {"UserHistory", {{"sessionTracker", {{"x", 1}}}}},
                    {"UserEvents", {{"Event", {{"potentialWorlds", {1, 2}}}}}}};
    game::TransientPrefsProvider scratch;
    scratch.SetJSON("userAccount", account);
    // No world stands at position 9, so the tag falls back to the graveyard; the old key is
    // removed either way.
    scratch.SetInt("account.world", 9);
    ASSERT_TRUE(game::DataUpgrader::Upgrade_7_to_8(scratch));
    auto upgraded = *scratch.GetJSON("userAccount", std::nullopt);
    const auto& first = upgraded["WorldProgress"][0];
    EXPECT_EQ(first["graveyard"], 5);
    EXPECT_EQ(first["desert"], 0);
    // Worlds the old account never mentioned are written out with 0.
    for (const char* tag : {"camp", "rooftops", "spooky-graveyard", "golf", "warp"})
        EXPECT_EQ(first[tag], 0) << tag;
    EXPECT_EQ(first["intro"], 2) << "the introduction's two stages";
    EXPECT_FALSE(upgraded["WorldProgress"][1].contains("intro"));
    EXPECT_EQ(upgraded["SkipIntro"], true);
    // Reading through a non-const value gives null for a missing key too, so this accepts a
    // tracker that was nulled or removed.
    EXPECT_TRUE(upgraded["UserHistory"]["sessionTracker"].is_null());
    EXPECT_EQ(upgraded["UserEvents"]["Event"]["potentialWorlds"], (Json{"desert", "camp"}));
    EXPECT_EQ(scratch.GetString("account.worldTag", ""), "graveyard");
    EXPECT_FALSE(scratch.HasKey("account.world"));
}

TEST_F(DataUpgrade, WeaponLevelsAndTheEquipmentInventory) {
    game::TransientPrefsProvider scratch;
    scratch.SetJSON("userAccount", Json{{"WeaponsInventory",
                                         {{"weapons", {{"shotgun", 7}, {"laser", 3}, {"pistol", -1}}}}}});
    ASSERT_TRUE(game::DataUpgrader::Upgrade_10_to_11(scratch));
    auto weapons = (*scratch.GetJSON("userAccount", std::nullopt))["WeaponsInventory"]["weapons"];
    // The shotgun gains five levels, 7 to 12, the laser keeps its 3, and the negative pistol level
    // is raised to 0.
    EXPECT_EQ(weapons, (Json{{"shotgun", 12}, {"laser", 3}, {"pistol", 0}}));

    scratch.SetJSON("userAccount",
                    Json{{"WeaponsInventory", {{"weapons", Json::array()}, {"SelectedWeapon", "uzi"}}}});
    ASSERT_TRUE(game::DataUpgrader::Upgrade_11_to_12(scratch));
    auto upgraded = *scratch.GetJSON("userAccount", std::nullopt);
    EXPECT_FALSE(upgraded.contains("WeaponsInventory"));
    const auto& inventory = upgraded["EquipmentInventory"];
    // An empty weapon list still yields a pistol at level 0, while the selected uzi goes into the
    // slot although it is not owned.
    EXPECT_EQ(inventory["owned"], (Json{{"pistol", 0}}));
    EXPECT_EQ(inventory["cards"], Json::object());
    EXPECT_EQ(inventory["slots"]["mainWeapon"], "uzi");
    EXPECT_TRUE(inventory["slots"]["aura"].is_null());
    EXPECT_EQ(upgraded["DataVersion"], 12);
}

TEST_F(DataUpgrade, GuessingTheVersionOfAnUnversionedAccount) {
    // A usable DataVersion wins, but 3 is raised to 6, the lowest guess. Without one the shape
    // decides: worlds by tag mean 8, weapons as an object with levels mean 7, and a plain weapon
    // list or nothing to go by means 6.
    const struct {
        Json account;
        int guess;
    } cases[] = {
        {Json{{"WorldProgress", {{{"graveyard", 1}}}}}, 8},
        {Json{{"WorldProgress", {{{"0", 1}}}}, {"WeaponsInventory", {{"weapons", {"pistol"}}}}}, 6},
        {Json{{"WeaponsInventory", {{"weapons", {{"pistol", 1}}}}}}, 7},
        {Json{{"DataVersion", 12}}, 12},
        {Json{{"DataVersion", 3}}, 6},
        {Json::object(), 6},
    };
    for (const auto& [account, guess] : cases) {
        game::TransientPrefsProvider scratch;
        scratch.SetJSON("userAccount", account);
        EXPECT_EQ(game::DataUpgrader::GuessAccountVersion(scratch), guess) << account.dump();
    }
    game::TransientPrefsProvider empty;
    // With no account there is nothing to upgrade, so the guess is the current version; -1 below
    // is kept for an account that cannot be read.
    EXPECT_EQ(game::DataUpgrader::GuessAccountVersion(empty), 15);
    game::TransientPrefsProvider broken;
    broken.SetJSON("userAccount", Json{{"DataVersion", "x"}});
    test::ExpectLoggedError expected("Exception while trying to guess account version");
    EXPECT_EQ(game::DataUpgrader::GuessAccountVersion(broken), -1);
}

}  // namespace

namespace {

TEST_F(DataUpgrade, AVersion6SaveBecomesAPlayableAccount) {
    Json account = {
        {"WeaponsInventory",
         {{"SelectedWeapon", "shotgun"}, {"weapons", {"pistol", "shotgun"}}, {"weaponShards", {{"uzi", 4}}}}},
        {"WorldProgress", {{{"0", 7}, {"1", 2}}, Json::object(), Json::object()}},
        {"Wallet", {{"gem", 5}, {"dukat", 100}}},
        {"UserAdRule", {{"interstitialOn", false}, {"rewardedOn", true}}},
        {"TimedProductManager",
         {{"offeredProducts", {{{"id", "starter.pack"}, {"offerStartDate", "2020-05-01T10:00:00"}}}}}},
        {"UserHistory",
         {{"firstStartTime", "2020-01-01T10:00:00"},
          {"lastSessionEndTime", "2020-05-01T10:00:00"},
          {"lastKnownSubscriptionPurchases", Json::object()},
          {"sessionTracker", {{"worldID", 0}}}}},
        {"UserEvents", {{"Event", {{"potentialWorlds", {0, 2}}}}}},
        {"ClaimedAchievements", {"death-1"}},
        {"CompletedQuests", Json::array()},
        {"ClaimedNodeRewards", Json::array()},
        {"SkipIntro", false},
    };
    // The current world is a device value of its own beside the account: position 1 must come out
    // as the desert tag.
    LaunchOn(6, account, {{"account.world", 1}});
    EXPECT_EQ(game::UserData::GetInt("dataVersion"), 15);
    EXPECT_EQ(game::UserData::GetString("account.worldTag"), "desert");
    auto& loaded = game::Account::MyAccount();
    EXPECT_FALSE(loaded.FirstSession) << "the upgraded account must load";
    EXPECT_EQ(loaded.DataVersion, 15);
    EXPECT_TRUE(loaded.SkipIntro);
    auto equipment = loaded.EquipmentInventory->ToJson();
    // The old list had no levels. Both weapons start at 0 and the shotgun then gets its five extra
    // levels on the way.
    EXPECT_EQ(equipment["owned"], (Json{{"pistol", 0}, {"shotgun", 5}}));
    EXPECT_EQ(equipment["cards"], (Json{{"uzi", 4}}));
    EXPECT_EQ(equipment["slots"]["mainWeapon"], "shotgun");
    EXPECT_EQ(loaded.EquipmentInventory->GetEquippedItem(game::EquipmentSlotType::MainWeapon),
              (*loaded.EquipmentInventory)["shotgun"]);
    // The old first world is the graveyard now, and the new first world before it counts as done.
    EXPECT_TRUE(loaded.IsWorldCompleted(0, "graveyard"));
    EXPECT_TRUE(loaded.IsWorldCompleted(0, "realistic-warped"));
    EXPECT_EQ(loaded.WorldProgress[0]->GetProgress("desert"), 2);
    EXPECT_EQ((*loaded.Wallet)[game::Currency::Energy()], 50);
    EXPECT_EQ((*loaded.Wallet)[game::Currency::Gem()], 5 + 25) << "with the day's update gift";
    // The old account had interstitialOn set to false; after the upgrade this is expressed as a
    // list that names what blocks them.
    EXPECT_EQ(loaded.UserAdRule["interstitialBlockers"], Json::array({"dukat_pack1"}));
    EXPECT_EQ(loaded.TimedProductManager["offeredProducts"][0]["id"], "dukat_pack1");
    EXPECT_FALSE(loaded.UserHistory->GameSessionTracker);
    EXPECT_EQ(loaded.ClaimedAchievements, std::vector<std::string>{"death-1"});
    EXPECT_TRUE(store->backups.empty());
}

}  // namespace
