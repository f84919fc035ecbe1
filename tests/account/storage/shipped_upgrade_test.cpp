// Old stores upgrade against the game's own content: every version a player may still have
// comes through with its progress, weapons and wallet.
#include "account/account_fixture.h"
#include "account/storage/data_upgrader.h"
#include "account/storage/transient_prefs_provider.h"
#include "core/data/data_manager.h"

namespace {

using game::Json;

class ShippedUpgrade : public test::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        game::DataManager::Install(game::DataManager::LoadFromContent());
    }

    /// The account of a version-6 player who cleared the first two worlds in their old order,
    /// with a shotgun, an uzi card and some money.
    static Json Version6Account() {
        return {
            {"WeaponsInventory",
             {{"SelectedWeapon", "shotgun"},
              {"weapons", {"pistol", "shotgun"}},
              {"weaponShards", {{"uzi", 4}}}}},
            {"WorldProgress", {{{"0", 7}, {"1", 3}}, Json::object(), Json::object()}},
            {"Wallet", {{"gem", 40}, {"dukat", 900}}},
            {"UserAdRule", {{"interstitialOn", true}, {"rewardedOn", true}}},
            {"TimedProductManager", {{"offeredProducts", Json::array()}}},
            {"UserHistory",
             {{"firstStartTime", "2020-01-01T10:00:00"},
              {"lastSessionEndTime", "2020-05-01T10:00:00"},
              {"lastKnownSubscriptionPurchases", Json::object()}}},
            {"UserEvents", Json::object()},
            {"SkipIntro", true},
            {"ClaimedAchievements", Json::array()},
            {"CompletedQuests", Json::array()},
            {"ClaimedNodeRewards", Json::array()},
        };
    }

    /// The same account as the game of that version would have stored it: the steps up to it
    /// run on a scratch store.
    static Json AccountOfVersion(int version) {
        using Step = bool (*)(game::IStorageProvider&);
        static constexpr Step steps[] = {
            game::DataUpgrader::Upgrade_6_to_7,   game::DataUpgrader::Upgrade_7_to_8,
            game::DataUpgrader::Upgrade_8_to_9,   game::DataUpgrader::Upgrade_9_to_10,
            game::DataUpgrader::Upgrade_10_to_11, game::DataUpgrader::Upgrade_11_to_12,
            game::DataUpgrader::Upgrade_12_to_13, game::DataUpgrader::Upgrade_13_to_14};
        game::TransientPrefsProvider scratch;
        scratch.SetJSON("userAccount", Version6Account());
        for (int from = 6; from < version; ++from)
            EXPECT_TRUE(steps[from - 6](scratch)) << from;
        return *scratch.GetJSON("userAccount", std::nullopt);
    }

    void LaunchOn(int version, const Json& account) {
        auto old = std::make_unique<engine::MemorySettingsStore>();
        game::DevicePrefsProvider writer(std::make_unique<engine::MemorySettingsStore>());
        writer.SetKeyProtection("userAccount", true);
        writer.SetJSON("userAccount", account);
        for (const auto& key : writer.Store().Keys())
            old->Set(key, *writer.Store().Get(key));
        old->Set("dataVersion", version);
        old->Save();
        OpenDevice(std::move(old));
    }
};

TEST_F(ShippedUpgrade, EveryVersionFrom6KeepsProgressWeaponsAndWallet) {
    for (int version = 6; version <= 14; ++version) {
        LaunchOn(version, AccountOfVersion(version));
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
        EXPECT_EQ((*account.Wallet)[game::Currency::Gem()], 40) << version;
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
