// Accounts of every kind, as the game stored them, read and written back unchanged: a fresh one,
// a well played one, and ones upgraded from each old version. The stored files and the game data
// they were made with are kept in tests/account/data; DEADACRE_WRITE_STORED_ACCOUNTS=1 makes them
// anew from the code of the day.
#include "account/account_fixture.h"
#include "account/inventories/character_inventory.h"
#include "account/inventories/equipment_inventory.h"
#include "account/inventories/item_inventory.h"
#include "account/inventories/talents.h"
#include "account/progress/counters.h"
#include "account/progress/world_progress.h"
#include "account/storage/data_upgrader.h"
#include "account/storage/transient_prefs_provider.h"
#include "account/wallet.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/gift_item.h"
#include "core/data/items.h"
#include "core/data/worlds.h"
#include "core/json_dates.h"
#include "engine/content/content_root.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using game::Json;

std::filesystem::path DataFolder() {
    const char* content = std::getenv("DEADACRE_CONTENT");
    return std::filesystem::path(content ? content : "content").parent_path() / "tests" / "account" / "data";
}

class StoredAccounts : public test::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        previousRoot = engine::ContentRoot();
        engine::SetContentRoot(DataFolder() / "pinned");
        game::DataManager::Install(game::DataManager::LoadFromContent());
    }
    void TearDown() override {
        AccountTest::TearDown();
        engine::SetContentRoot(previousRoot);
    }

    /// The stored forms, by name: made from today's code when asked to, else read from the files.
    std::vector<std::pair<std::string, Json>> Accounts() {
        std::vector<std::pair<std::string, Json>> accounts;
        const bool write = std::getenv("DEADACRE_WRITE_STORED_ACCOUNTS") != nullptr;
        for (const auto& name : Names()) {
            auto file = DataFolder() / "stored" / (name + ".json");
            Json json;
            if (write) {
                json = Make(name);
                std::filesystem::create_directories(file.parent_path());
                std::ofstream(file) << json.dump(2) << '\n';
            } else {
                std::ifstream in(file);
                EXPECT_TRUE(in) << file;
                json = Json::parse(in);
            }
            accounts.emplace_back(name, std::move(json));
        }
        return accounts;
    }

    static std::vector<std::string> Names() {
        std::vector<std::string> names = {"fresh", "well-played"};
        for (int version = 4; version <= 14; ++version)
            names.push_back("upgraded-from-" + std::to_string(version));
        return names;
    }

    Json Make(const std::string& name) {
        OpenDevice(std::make_unique<engine::MemorySettingsStore>());
        if (name == "fresh") return game::Account::MyAccount().ToJson();
        if (name == "well-played") return WellPlayed();
        int version = std::stoi(name.substr(std::string("upgraded-from-").size()));
        LaunchOn(version, OldAccount(version));
        return game::Account::MyAccount().ToJson();
    }

    static Json WellPlayed() {
        auto& account = game::Account::MyAccount();
        auto& data = game::DataManager::Instance();
        account.Wallet->AddAmount(game::Currency::Gem(), 345, "test");
        account.Wallet->AddAmount(game::Currency::Dukat(), 12345, "test");
        account.Wallet->AddAmount(game::Currency::CropsCorn(), 7, "test");
        for (const char* world : {"realistic-warped", "graveyard"})
            account.WorldProgress[0]->UpdateWorldProgress(
                world, account.StageCount(*data.AllWorlds().At(world)), true, false);
        account.WorldProgress[0]->UpdateWorldProgress("desert", 2, true, false);
        for (const char* weapon : {"uzi", "magnum", "tesla"})
            if (auto definition = data.Equipment().Get(weapon)) {
                account.EquipmentInventory->AddEquipment(*definition, false, 2);
                account.EquipmentInventory->AddEquipmentCards(*definition, 3, false);
            }
        if (auto item = data.Items().GetItem("frag-grenade", false)) account.ItemInventory->AddItem(*item, 2);
        for (const auto& talent : account.Talents->Talents())
            talent->Upgrade();
        account.Counters().IncrementIntCounter("kills.normal.graveyard.zombie_walker", 250);
        account.DailyCounters().IncrementIntCounter("world.normal.graveyard.completed", 1);
        account.ClaimedAchievements.push_back("death-1");
        account.UserInfoData["BaseFTUE"] = "true";
        account.GDPRConsentAnswer = game::UserAccount::GDPRConsent::APPROVED;
        account.SeasonPoints = 42;
        account.Medals = 9;
        account.FirstWeaponKey = "uzi";
        account.GiftInventory.push_back(game::GiftItem(game::GiftItem::Type::Gems, "gem", 25).ToJson());
        game::Account::SaveMyAccount();
        return account.ToJson();
    }

    /// A version-6 player's account as the game of `version` would have stored it.
    static Json OldAccount(int version) {
        if (version <= 5) return Json{{"WeaponsInventory", {{"SelectedWeapon", 1}, {"weapons", {0, 1}}}}};
        using Step = bool (*)(game::IStorageProvider&);
        static constexpr Step steps[] = {
            game::DataUpgrader::Upgrade_6_to_7,   game::DataUpgrader::Upgrade_7_to_8,
            game::DataUpgrader::Upgrade_8_to_9,   game::DataUpgrader::Upgrade_9_to_10,
            game::DataUpgrader::Upgrade_10_to_11, game::DataUpgrader::Upgrade_11_to_12,
            game::DataUpgrader::Upgrade_12_to_13, game::DataUpgrader::Upgrade_13_to_14};
        game::TransientPrefsProvider scratch;
        scratch.SetJSON("userAccount",
                        Json{{"WeaponsInventory",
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
                             {"ClaimedNodeRewards", Json::array()}});
        for (int from = 6; from < version; ++from)
            steps[from - 6](scratch);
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

    std::filesystem::path previousRoot;
};

TEST_F(StoredAccounts, ReadAndWriteBackEveryKindUnchanged) {
    for (const auto& [name, stored] : Accounts()) {
        auto account = game::UserAccount::FromJson(stored);
        EXPECT_EQ(account->ToJson().dump(2), stored.dump(2)) << name;
        EXPECT_EQ(game::UserAccount::MemberNames().size(), stored.size()) << name;
    }
}

TEST_F(StoredAccounts, MemberNamesInAnyLetterCaseAndUnknownMembersAreRead) {
    auto stored = Accounts()[1].second;
    Json shouted = Json::object();
    for (const auto& [key, value] : stored.items()) {
        std::string upper = key;
        for (auto& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        shouted[upper] = value;
    }
    shouted["SomethingANewerGameWrote"] = 3;
    EXPECT_EQ(game::UserAccount::FromJson(shouted)->ToJson().dump(2), stored.dump(2));
    for (const char* required : {"Wallet", "WorldProgress", "ClaimedAchievements"}) {
        Json lacking = stored;
        lacking.erase(required);
        EXPECT_THROW(game::UserAccount::FromJson(lacking), engine::FormatError) << required;
    }
}

}  // namespace
