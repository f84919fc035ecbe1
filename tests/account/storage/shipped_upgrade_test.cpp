// Old stores upgrade against the game's own content: every version a player may still have
// comes through with its progress, weapons and wallet.
#include "account/account_fixture.h"
#include "account/storage/old_accounts.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using game::Json;

// Uses the shipped game data instead of the fixture's, so worlds, stage counts and weapons are
// those a player's account really meets.
class ShippedUpgrade : public test::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        // Installed after the base set-up, so that the launches in the tests load their accounts
        // against this content.
        game::DataManager::Install(game::DataManager::LoadFromContent());
    }
};

TEST_F(ShippedUpgrade, EveryVersionFrom6KeepsProgressWeaponsAndWallet) {
    // 6 is the oldest version whose account is carried over and 14 the last one before the
    // current.
    for (int version = 6; version <= 14; ++version) {
        LaunchOn(version, test::AccountOfVersion(version));
        EXPECT_EQ(game::UserData::GetInt("dataVersion"), 15) << version;
        EXPECT_TRUE(store->backups.empty()) << "no reset at version " << version;
        auto& account = game::Account::MyAccount();
        EXPECT_FALSE(account.FirstSession) << version;
        EXPECT_TRUE(account.IsWorldCompleted(0, "graveyard")) << version;
        EXPECT_TRUE(account.IsWorldCompleted(0, "realistic-warped")) << "the first world comes before it";
        // Desert was the second world in the old order and had 3 there; the number must follow the
        // world to its tag.
        EXPECT_EQ(account.WorldProgress[0]->GetProgress("desert"), 3) << version;
        EXPECT_GE(account.EquipmentInventory->GetEquipmentLevel("shotgun"), 0) << version;
        EXPECT_EQ(account.EquipmentInventory->GetEquippedItem(game::EquipmentSlotType::MainWeapon),
                  (*account.EquipmentInventory)["shotgun"])
            << version;
        EXPECT_EQ((*account.Wallet)[game::Currency::Gem()], 40 + 25)
            << "with the day's update gift, " << version;
        // A lower bound, as the steps may add to the wallet but must not take from it.
        EXPECT_GE((*account.Wallet)[game::Currency::Dukat()], 900) << version;
    }
}

TEST_F(ShippedUpgrade, Versions4And5BecomeAFreshAccountWithTheCompensationWeapon) {
    for (int version : {4, 5}) {
        // The old pistol and shotgun are not carried over; the compensation weapon at level 0
        // takes their place.
        LaunchOn(version, Json{{"WeaponsInventory", {{"SelectedWeapon", 1}, {"weapons", {0, 1}}}}});
        EXPECT_EQ(game::UserData::GetInt("dataVersion"), 15) << version;
        auto& account = game::Account::MyAccount();
        EXPECT_TRUE(account.SkipIntro) << version;
        EXPECT_EQ(account.EquipmentInventory->GetEquipmentLevel("old-machineGun"), 0) << version;
        EXPECT_EQ(account.DataVersion, 15) << version;
    }
}

}  // namespace

namespace {

using game::Json;

/// A store as a version of the game before the first world existed left it, kept in
/// tests/account/data/old-stores: its data version and its account.
Json OldStore(int version) {
    // The tests folder is looked up beside the content folder. With the default "content" the
    // parent is empty, and the path starts at "tests" in the working directory.
    const char* content = std::getenv("DEADACRE_CONTENT");
    const auto file = std::filesystem::path(content ? content : "content").parent_path() / "tests" /
                      "account" / "data" / "old-stores" / ("version-" + std::to_string(version) + ".json");
    std::ifstream in(file);
    // Names the file when it cannot be opened; the parse after it then throws.
    EXPECT_TRUE(in) << file;
    return Json::parse(in);
}

TEST_F(ShippedUpgrade, AStoreFromBeforeTheFirstWorldKeepsItsProgressOnEachDifficulty) {
    // Each played the graveyard, then the first world, part way: three of its stages on normal.
    for (int version : {7, 9, 12, 13}) {
        const auto old = OldStore(version);
        LaunchOn(version, old["userAccount"]);
        auto& account = game::Account::MyAccount();
        EXPECT_FALSE(account.FirstSession) << version;
        EXPECT_TRUE(account.IsWorldCompleted(0, "realistic-warped")) << version;
        EXPECT_FALSE(account.IsWorldLocked(0, *game::DataManager::Instance().AllWorlds().At("graveyard")))
            << version;
        const int graveyard = version == 13 ? 7 : 3;
        EXPECT_EQ(account.WorldProgress[0]->GetProgress("graveyard"), graveyard) << version;
        // Saves and starts again, now from the current version, to show that the progress also
        // survives a load without upgrade steps.
        game::Account::SaveMyAccount();
        Relaunch();
        EXPECT_EQ(game::Account::MyAccount().WorldProgress[0]->GetProgress("graveyard"), graveyard)
            << version;
    }
    // The one of version 13 had cleared every world of its day on normal and begun hard.
    auto& account = game::Account::MyAccount();
    EXPECT_EQ(account.WorldProgress[0]->GetProgress("golf"), 11);
    // Credit for the first world is given per difficulty: hard was begun, so it counts there,
    // while the untouched third difficulty stays at 0.
    EXPECT_TRUE(account.IsWorldCompleted(1, "realistic-warped"));
    EXPECT_EQ(account.WorldProgress[1]->GetProgress("graveyard"), 2);
    EXPECT_EQ(account.WorldProgress[2]->GetProgress("realistic-warped"), 0) << "nothing played there";
}

// The counterpart of the tests above: an account without older progress must not get the first
// world for free, neither at once nor after a relaunch.
TEST_F(ShippedUpgrade, AFreshAccountKeepsTheFirstWorldToPlay) {
    auto& account = game::Account::MyAccount();
    for (int difficulty = 0; difficulty < 3; ++difficulty)
        EXPECT_FALSE(account.IsWorldCompleted(difficulty, "realistic-warped")) << difficulty;
    game::Account::SaveMyAccount();
    Relaunch();
    EXPECT_EQ(game::Account::MyAccount().WorldProgress[0]->GetProgress("realistic-warped"), 0);
}

}  // namespace
