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
#include "account/storage/old_accounts.h"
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

// Beside the content folder, wherever the setting puts that; "content" in the working directory is
// the default.
std::filesystem::path DataFolder() {
    const char* content = std::getenv("DEADACRE_CONTENT");
    return std::filesystem::path(content ? content : "content").parent_path() / "tests" / "account" / "data";
}

// Runs on game data pinned next to the stored files. With the shipped content, a new weapon or
// stage would change the accounts and break the comparison without any fault in reading or
// writing.
class StoredAccounts : public test::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        // Taken before the root is changed, as TearDown has to put it back for the tests that run
        // later in the same process.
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
        // Being set is enough; the value is not looked at, so 0 also writes.
        const bool write = std::getenv("DEADACRE_WRITE_STORED_ACCOUNTS") != nullptr;
        for (const auto& name : Names()) {
            auto file = DataFolder() / "stored" / (name + ".json");
            Json json;
            // When writing, the tests compare with accounts made a moment ago, so such a run says
            // nothing about files stored earlier.
            if (write) {
                json = Make(name);
                std::filesystem::create_directories(file.parent_path());
                // The stream is a temporary, so the file is flushed and closed at the end of this
                // statement.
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
        // The order is relied on: other tests take the well played account as entry 1.
        std::vector<std::string> names = {"fresh", "well-played"};
        for (int version = 4; version <= 14; ++version)
            names.push_back("upgraded-from-" + std::to_string(version));
        return names;
    }

    Json Make(const std::string& name) {
        // Begins with an empty store each time, so nothing of the account made before leaks into
        // this one.
        OpenDevice(std::make_unique<engine::MemorySettingsStore>());
        if (name == "fresh") return game::Account::MyAccount().ToJson();
        if (name == "well-played") return WellPlayed();
        // The rest of the name after the prefix is the version: "upgraded-from-12" gives 12.
        int version = std::stoi(name.substr(std::string("upgraded-from-").size()));
        LaunchOn(version, test::AccountOfVersion(version));
        return game::Account::MyAccount().ToJson();
    }

    // Touches as many parts of the account as it can, since a member left at its default would
    // show little about how it is stored.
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
        // One level for each talent, which the talent test below counts on when it expects a total
        // of 6.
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

    std::filesystem::path previousRoot;
};

TEST_F(StoredAccounts, ReadAndWriteBackEveryKindUnchanged) {
    for (const auto& [name, stored] : Accounts()) {
        auto account = game::UserAccount::FromJson(stored);
        // Compares the text and not the values, because 5 and 5.0 are equal as values but would be
        // a change in the file.
        EXPECT_EQ(account->ToJson().dump(2), stored.dump(2)) << name;
        // The stored files must have as many members as the account writes today, so adding one
        // means making the files anew.
        EXPECT_EQ(game::UserAccount::MemberNames().size(), stored.size()) << name;
    }
}

// A talent list in the form the account has always stored: every talent by tag with its level.
TEST_F(StoredAccounts, AStoredTalentListReadsBackLevelForLevel) {
    const Json stored = Json::parse(R"({"upgrade_startingPerks": 2, "talent-health": 0, "talent-damage": 20,
                                        "upgrade_movementSpeed": 1, "talent-luck": 0, "talent-ammo": 4})");
    // The function passed in always answers 0, which keeps the result the same in each run.
    auto talents = game::TalentsJsonConverter::Read(stored, game::TalentsCollection::UpgradePerks(),
                                                    [](std::size_t) { return std::size_t{0}; });
    std::vector<std::pair<std::string, int>> read;
    for (const game::ITalent& talent : *talents)
        read.emplace_back(talent.Tag(), talent.Level());
    // Order counts as well as level: the talents come back in the order in which they were stored.
    EXPECT_EQ(read, (std::vector<std::pair<std::string, int>>{{"upgrade_startingPerks", 2},
                                                              {"talent-health", 0},
                                                              {"talent-damage", 20},
                                                              {"upgrade_movementSpeed", 1},
                                                              {"talent-luck", 0},
                                                              {"talent-ammo", 4}}));
    // Nothing is left over, so the stored levels, 27 in all, found their place in the talents,
    // even the 20 of a single one.
    EXPECT_EQ(talents->ExcessTalentLevels(), 0);
    EXPECT_EQ(game::TalentsJsonConverter::Write(*talents).dump(), stored.dump());
    EXPECT_EQ(game::UserAccount::FromJson(Accounts()[1].second)->Talents->TotalLevel(), 6);
}

TEST_F(StoredAccounts, MemberNamesInAnyLetterCaseAndUnknownMembersAreRead) {
    auto stored = Accounts()[1].second;
    Json shouted = Json::object();
    for (const auto& [key, value] : stored.items()) {
        std::string upper = key;
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char can have.
        for (auto& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        shouted[upper] = value;
    }
    // A member this code does not know must neither stop the reading nor be written back; the
    // comparison with the original text checks both, and the normal spelling of the names too.
    shouted["SomethingANewerGameWrote"] = 3;
    EXPECT_EQ(game::UserAccount::FromJson(shouted)->ToJson().dump(2), stored.dump(2));
    // These members have no default: an account lacking one is refused instead of being loaded
    // with an empty wallet or no progress.
    for (const char* required : {"Wallet", "WorldProgress", "ClaimedAchievements"}) {
        // A new copy for each name, so exactly one member is missing at a time.
        Json lacking = stored;
        lacking.erase(required);
        EXPECT_THROW(game::UserAccount::FromJson(lacking), engine::FormatError) << required;
    }
}

}  // namespace
