// Old stores upgrade against the game's own content: every version a player may still have
// comes through with its progress, weapons and wallet.
#include "account/account_fixture.h"
#include "account/storage/old_accounts.h"
#include "core/data/data_manager.h"

namespace {

using game::Json;

class ShippedUpgrade : public test::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        game::DataManager::Install(game::DataManager::LoadFromContent());
    }
};

TEST_F(ShippedUpgrade, EveryVersionFrom6KeepsProgressWeaponsAndWallet) {
    for (int version = 6; version <= 14; ++version) {
        LaunchOn(version, test::AccountOfVersion(version));
        EXPECT_EQ(game::UserData::GetInt("dataVersion"), 15) << version;
        EXPECT_TRUE(store->backups.empty()) << "no reset at version " << version;
        auto& account = game::Account::MyAccount();
        EXPECT_FALSE(account.FirstSession) << version;
        EXPECT_TRUE(account.IsWorldCompleted(0, "graveyard")) << version;
        EXPECT_TRUE(account.IsWorldCompleted(0, "realistic-warped")) << "the first world comes before it";
        EXPECT_EQ(account.WorldProgress[0]->GetProgress("desert"), 3) << version;
        EXPECT_GE(account.EquipmentInventory->GetEquipmentLevel("shotgun"), 0) << version;
        EXPECT_EQ(account.EquipmentInventory->Equipped(game::EquipmentSlotType::MainWeapon),
                  (*account.EquipmentInventory)["shotgun"])
            << version;
        EXPECT_EQ((*account.Wallet)[game::Currency::Gem()], 40 + 25)
            << "with the day's update gift, " << version;
        EXPECT_GE((*account.Wallet)[game::Currency::Dukat()], 900) << version;
    }
}

TEST_F(ShippedUpgrade, Versions4And5BecomeAFreshAccountWithTheCompensationWeapon) {
    for (int version : {4, 5}) {
        LaunchOn(version, Json{{"WeaponsInventory", {{"SelectedWeapon", 1}, {"weapons", {0, 1}}}}});
        EXPECT_EQ(game::UserData::GetInt("dataVersion"), 15) << version;
        auto& account = game::Account::MyAccount();
        EXPECT_TRUE(account.SkipIntro) << version;
        EXPECT_EQ(account.EquipmentInventory->GetEquipmentLevel("old-machineGun"), 0) << version;
        EXPECT_EQ(account.DataVersion, 15) << version;
    }
}

}  // namespace
