/*
 * The game's definitions are tested as loaded content and as small hand-built objects. Tests on
 * the GameData fixture share one installed DataManager and mostly compare lookups with the tables
 * behind them, so they survive changes of balance. Others build an index or descriptor with a few
 * fields to reach cases the content lacks, such as duplicates and hash collisions. The DamagedData
 * fixture points the content root at a temporary folder and checks how loading reports faults.
 */
#include "core/data/data_manager.h"
#include "core/data/characters.h"
#include "core/data/equipment.h"
#include "core/data/equipment_traits.h"
#include "core/data/items.h"
#include "core/data/named_tags.h"
#include "core/data/perks.h"
#include "core/data/shop_indices.h"
#include "core/data/worlds.h"
#include "core/game_statics.h"
#include "engine/base/errors.h"
#include "engine/content/content_root.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace game {
namespace {

/// The game's own content, loaded once for the tests that only read it.
class GameData : public testing::Test {
protected:
    // Runs once for the suite, so a test that changed the installed data would affect the tests
    // after it. Given a list, loading collects faults instead of throwing, and each one becomes a
    // failure with its own text.
    static void SetUpTestSuite() {
        std::vector<engine::ContentIssue> issues;
        DataManager::Install(DataManager::LoadFromContent(&issues));
        for (const auto& issue : issues)
            ADD_FAILURE() << issue.Text();
    }
    static void TearDownTestSuite() { game::GameStatics::ResetAll(); }
    DataManager& Data() { return DataManager::Instance(); }
};

TEST(NamedTags, EveryTagTheCodeNamesIsInTheContentAndAMissingOneIsNamed) {
    ASSERT_FALSE(NamedDataTag::All().empty());
    EXPECT_EQ(NamedDataTag::MissingFrom(*DataManager::LoadFromContent()), std::vector<std::string>());
    // A separate copy that is not installed, so entries can be removed from it without touching
    // other tests.
    auto data = DataManager::LoadFromContent();
    std::erase_if(data->Weapons().ItemList, [](const auto& weapon) { return weapon->uniqueTag == "tesla"; });
    std::erase_if(data->Worlds().worlds, [](const auto& world) { return world->Tag == "home_base"; });
    auto missing = NamedDataTag::MissingFrom(*data);
    ASSERT_EQ(missing.size(), 2u);
    // The report names the source file that uses the tag, so that a missing entry can be traced to
    // the code that needs it.
    EXPECT_NE(missing[0].find("the weapon 'tesla' (src/account/storage/data_upgrader.cpp)"),
              std::string::npos)
        << missing[0];
    EXPECT_NE(missing[1].find("the world 'home_base'"), std::string::npos) << missing[1];
}

TEST_F(GameData, ContentChecksPass) {
    for (const auto& [name, check] : engine::ContentCheck::All()) {
        // Other registered checks are passed over; these three cover what this suite loads.
        if (name != "tables" && name != "texts" && name != "data") continue;
        engine::ContentReport report;
        check(report);
        for (const auto& issue : report.issues)
            ADD_FAILURE() << name << ": " << issue.Text();
    }
}

TEST_F(GameData, WorldsComeRequiredFirstAndHiddenLast) {
    auto& worlds = Data().Worlds();
    const auto& required = worlds.RequiredProgressionWorlds();
    ASSERT_GE(required.Count(), 1);
    for (int32_t i = 0; i < required.Count(); ++i)
        EXPECT_EQ(required[i]->ProgressionIndex, i);
    // Worlds that are not shown carry -1 in place of a position.
    for (const auto& world : worlds.AllWorlds())
        if (!world->ShowInProgression) EXPECT_EQ(world->ProgressionIndex, -1) << world->Tag;
    const auto& first = *required[0];
    int32_t r = required.Count();
    // A flat id is difficulty times the number of required worlds plus the position, so position 0
    // on difficulty 2 gives 2r.
    EXPECT_EQ(Data().GetFlatProgressionID(first, 2), 2 * r);
    int32_t difficulty = -1;
    // The way back: r + 1 divides into difficulty 1 and position 1.
    EXPECT_EQ(Data().GetWorldFromFlatProgressionID(r + 1, difficulty), required[1]);
    EXPECT_EQ(difficulty, 1);
    // Out of range gives null, but the difficulty is still written, clamped to 0 below the range
    // and to 2 above it.
    EXPECT_EQ(Data().GetWorldFromFlatProgressionID(-1, difficulty), nullptr);
    EXPECT_EQ(difficulty, 0);
    EXPECT_EQ(Data().GetWorldFromFlatProgressionID(3 * r, difficulty), nullptr);
    EXPECT_EQ(difficulty, 2);
    const auto* warp = worlds.AllWorlds().Find("warp");
    ASSERT_TRUE(warp);
    // Flat ids are not unique across all worlds: warp on difficulty 0 has the same id as the first
    // required world on difficulty 1.
    EXPECT_EQ(Data().GetFlatProgressionID(**warp, 0), Data().GetFlatProgressionID(first, 1));
    // Five regular stages and an end boss: stages 0 to 4 of the loot graph, then step 0 of the boss's.
    const auto& realistic = *worlds.AllWorlds().At("realistic-warped");
    EXPECT_EQ(realistic.StageCountFor(0), 6);
    Graph loot = WorldDescriptor::LoadGraph(realistic.LootGeneration, 0);
    Graph bossLoot = WorldDescriptor::LoadGraph(realistic.EndBossLootGeneration, 0);
    int32_t expected = WorldIndex::GetGraphValue(bossLoot, "meta_common", 0);
    for (int32_t stage = 0; stage < 5; ++stage)
        expected += WorldIndex::GetGraphValue(loot, "meta_common", stage);
    // The hand-made sum keeps the stage rewards and the boss reward apart, so a change in either
    // graph shows here.
    EXPECT_EQ(WorldIndex::GetMaxChestReward(realistic, 0), expected);
    // Difficulties run from 0 to 2.
    EXPECT_THROW(realistic.StageCountFor(3), engine::IndexError);
}

TEST_F(GameData, WorldRewardsAndDailyLimit) {
    WorldDescriptor world;
    world.CompletionBaseReward = MoneyAmount::For(50, CurrencyID::Gem);
    // The second argument is a percentage: 50 at 150 percent is 75.
    EXPECT_EQ(WorldIndex::GetBaseRewardFor(world, 150).Amount(), 75);
    world.CompletionBaseReward = MoneyAmount::For(3, CurrencyID::Gem);
    // The plain product would be 3, but 5 is paid, so a small reward is raised.
    EXPECT_EQ(WorldIndex::GetBaseRewardFor(world, 100).Amount(), 5);
    world.DailyLimit = 1;
    EXPECT_TRUE(WorldIndex::CanGetBaseRewardWith(world, 0));
    // The limit is reached when the completions equal it, so with a limit of 1 the second run gets
    // nothing.
    EXPECT_FALSE(WorldIndex::CanGetBaseRewardWith(world, 1));
    world.LimitedDaily = false;
    EXPECT_TRUE(WorldIndex::CanGetBaseRewardWith(world, 9));
}

TEST_F(GameData, TablesClampAndRanks) {
    int32_t last = Data().GetTable("talents").RowCount() - 1;
    // Levels beyond the table use its last row.
    EXPECT_EQ(Data().GetTalentUpgradePriceFor(last + 50), Data().GetTalentUpgradePriceFor(last));
    EXPECT_THROW(DataManager::GetTable("no-such-table"), engine::KeyError);
    DataManager custom;
    // Each rank starts at its medal limit, here 0, 10 and 50.
    custom.ranks = {{0, "A", 0, ""}, {1, "B", 10, ""}, {2, "C", 50, ""}};
    EXPECT_EQ(custom.RankForMedals(9).Level, 0);
    // The limit itself already belongs to the higher rank: 9 medals give level 0, 50 give level 2.
    EXPECT_EQ(custom.RankForMedals(50).Level, 2);
    EXPECT_EQ(custom.NextLimitForMedals(9), 10);
    // Above the last rank there is no next limit, so the last one, 50, is returned.
    EXPECT_EQ(custom.NextLimitForMedals(60), 50);
    custom.tables.Add({"t", "", true, ',', std::string("A\n1\n")});
    // A table added under a name already in use replaces the earlier one, so the count stays 1 and
    // the value becomes 2.
    custom.tables.Add({"t", "", true, ',', std::string("A\n2\n")});
    EXPECT_EQ(custom.tables.Count(), 1);
    EXPECT_EQ(custom.tables.At("t").Table().GetInt("A", 0), 2);
    custom.damageTypeIcons = {"claw", "fire"};
    // Icon indices are clamped at both ends instead of failing.
    EXPECT_EQ(custom.GetDamageTypeIcon(-4), "claw");
    EXPECT_EQ(custom.GetDamageTypeIcon(9), "fire");
}

TEST_F(GameData, EquipmentRequirements) {
    const struct {
        // The expected caps fit a running total in which each step grows by the factor and the
        // total is rounded to hundreds: 500, then 500 + 750 = 1250 gives 1200, then 1200 + 1125 =
        // 2325 gives 2300.
        int32_t base;
        float increase;
        std::array<int32_t, 6> caps;
    } cases[] = {
        {500, 1.5f, {0, 500, 1200, 2300, 4000, 6500}},
        {1000, 1.25f, {0, 1000, 2200, 3800, 5800, 8200}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GeneralRarityUtil::MasteryCaps(c.base, c.increase), c.caps);
    auto common = Data().Equipment().Get("shotgun");
    ASSERT_TRUE(common);
    int32_t cap1 = GeneralRarityUtil::GetMasteryCapForLevel(common->rarity, 1);
    int32_t cap4 = GeneralRarityUtil::GetMasteryCapForLevel(common->rarity, 4);
    EXPECT_EQ(common->GetMasteryLevel(0), 0);
    // A cap is the last amount of the lower level: exactly cap1 is still level 0, and one more
    // reaches level 1.
    EXPECT_EQ(common->GetMasteryLevel(cap1), 0);
    EXPECT_EQ(common->GetMasteryLevel(cap1 + 1), 1);
    // Level 4 is the top, however large the amount.
    EXPECT_EQ(common->GetMasteryLevel(cap4 + 1000000), 4);
    EXPECT_EQ(common->ClampLevel(-3), 0);
    EXPECT_EQ(common->ClampLevel(common->maxLevel + 5), common->maxLevel);
    const auto& cards = Data().GetTable("equipment-cards");
    // Card levels are clamped to the first and last rows of the table.
    EXPECT_EQ(common->GetCardsRequiredFor(1000), cards.GetInt("Common", cards.RowCount() - 1));
    EXPECT_EQ(common->GetCardsRequiredFor(-1), cards.GetInt("Common", 0));
    PassiveEquipment unique;
    unique.rarity = GeneralRarity::Unique;
    // The Unique rarity is priced by the Legendary column, for cards and for money.
    EXPECT_EQ(unique.GetCardsRequiredFor(3), cards.GetInt("Legendary", 3));
    EXPECT_EQ(unique.GetMoneyRequiredFor(3),
              MoneyAmount::For(Data().GetTable("equipment-price").GetInt("Legendary", 3), CurrencyID::Dukat));
    unique.rarity = GeneralRarity::None;
    // Without a rarity there is no column to read and one card is enough, at any level.
    EXPECT_EQ(unique.GetCardsRequiredFor(7), 1);
    unique.cardsRequired = false;
    // Switching the requirement off takes precedence over the rarity rule and gives 0.
    EXPECT_EQ(unique.GetCardsRequiredFor(7), 0);
    auto kick = Data().Equipment().Get("kick");
    ASSERT_TRUE(kick);
    EXPECT_TRUE(kick->IsSpecial());
    EXPECT_EQ(Data().Equipment().GetWeaponForTag("kick"), kick);
    // A special weapon is found by its tag but left out of the list for its slot.
    EXPECT_FALSE(Data().Equipment().GetItemsFor(EquipmentSlotType::MainWeapon).ContainsKey("kick"));
    EXPECT_TRUE(Data()
                    .Equipment()
                    .GetItemsFor(EquipmentSlotType::MainWeapon, GeneralRarity::Common)
                    .ContainsKey("shotgun"));
    std::vector<std::shared_ptr<EquipmentTrait>> traits;
    // The reference returned is the caller's own vector, so the result must not outlive it.
    EXPECT_EQ(&common->GatherTraits(0, traits), &traits);
}

TEST_F(GameData, CharactersItemsAndShop) {
    CharacterItem character;
    character.rarity = GeneralRarity::Unique;
    EXPECT_EQ(character.GetMoneyRequiredFor(2).Amount(),
              Data().GetTable("character-price").GetInt("Legendary", 2));
    // Both sides read past the end of the table and agree, because the table lookup itself clamps
    // the row.
    EXPECT_EQ(character.GetMoneyRequiredFor(99).Amount(),
              Data().GetTable("character-price").GetInt("Legendary", 99));
    character.rarity = GeneralRarity::None;
    EXPECT_EQ(character.GetMoneyRequiredFor(2).Amount(), 0);
    // A character without a rarity costs no money but still one shard.
    EXPECT_EQ(character.GetShardsRequiredFor(2), 1);
    EXPECT_EQ(character.ClampLevel(-1), 0);
    EXPECT_EQ(character.ClampLevel(character.maxLevel + 3), character.maxLevel);
    character.shardsRequired = false;
    character.minWorldUnlocked = 5;
    // World 5 is not reached with 4, but the true flag in the next call makes up the missing one;
    // a requirement of 4 is met without it.
    EXPECT_FALSE(character.IsAvailableWith(0, 4, false, 5));
    EXPECT_TRUE(character.IsAvailableWith(0, 4, true, 5));
    character.minWorldUnlocked = 4;
    EXPECT_TRUE(character.IsAvailableWith(0, 4, false, 5));
    // No value for the world means nothing was reached, which is not the same as 0.
    EXPECT_FALSE(character.IsAvailableWith(0, std::nullopt, false, 5));
    const auto* skins = Data().CharacterSkins().GetFor("survivor");
    ASSERT_TRUE(skins);
    EXPECT_GE(skins->Count(), 1);
    EXPECT_EQ(Data().CharacterSkins().GetFor("nobody"), nullptr);
    FastRandom rnd(1);
    // An empty set of owned characters yields null even though a generator is given.
    EXPECT_EQ(Data().Characters().GetRandomCharacterOf({}, &rnd), nullptr);
    EXPECT_EQ(Data().Characters().GetRandomCharacterOf({"medic"}, &rnd)->uniqueTag, "medic");

    GameItem item;
    item.price = MoneyAmount::For(10, CurrencyID::Gem);
    // With 3 as the third argument the price doubles from 10 to 20, unless the last argument is
    // true, which keeps it at 10. The values 0 and 1 give equal prices.
    EXPECT_EQ(item.ShopPrice(0, 0, 3, false).Amount(), 20);
    EXPECT_EQ(item.ShopPrice(0, 0, 3, false).CurrencyKey(), "gem") << "in the currency of its price";
    EXPECT_EQ(item.ShopPrice(0, 0, 3, true).Amount(), 10);
    EXPECT_EQ(item.ShopPrice(0, 0, 1, false), item.ShopPrice(0, 0, 0, false));
    EXPECT_EQ(Data().Items().GetItemsOfRarity(ItemRarity::Unique).size(), 0u);
    EXPECT_EQ(ItemRarityUtils::ToGeneralRarity(static_cast<ItemRarity>(5)), GeneralRarity::None);
    EXPECT_TRUE(Data().Items().GetItem(ItemIndex::RANDOM_TURRET_TAG)->TurretOrDrone());
    EXPECT_EQ(Data().Items().GetItem("nothing"), nullptr);
    ItemIndex none;
    // An unknown tag returns null, but a random pick from an index without items throws.
    EXPECT_THROW(none.GetItem(ItemIndex::RANDOM_TAG), engine::Error);

    // The chest is found although the case differs from its id, "rare".
    ASSERT_TRUE(Data().Chests().GetChest("Rare"));
    EXPECT_EQ(Data().Chests().GetChest("Rare")->id, "rare");
    ChestIndex odd;
    odd.shopChests.push_back({});
    odd.shopChests.back().id = "golden";
    EXPECT_EQ(odd.GetChest("golden"), nullptr) << "an id that names no chest type is never returned";
    EXPECT_EQ(Data().DailyRewards().DailyRewards().size(), 15u);
    SpriteCollection sprites;
    sprites.sprites = {{"a", "first"}, {"a", "second"}};
    // For a repeated name the later sprite wins; the fallback is returned for a name that is
    // absent.
    EXPECT_EQ(sprites.Get("a"), "second");
    EXPECT_EQ(sprites.Get("b", "fallback"), "fallback");
    DailyUpdateReward update;
    update.filterByGameProduct = true;
    // With the filter on, the reward depends on the flag passed in.
    EXPECT_FALSE(update.IsAvailableWith(false));
    EXPECT_TRUE(update.IsAvailableWith(true));
    auto welcome = Data().DailyUpdateRewards().Get("welcome-back");
    ASSERT_TRUE(welcome);
    ASSERT_EQ(welcome->dailyGifts.size(), 1u);
    EXPECT_EQ(welcome->dailyGifts[0].GiftType, GiftItem::Type::Gems);
    EXPECT_EQ(welcome->dailyGifts[0].Quantity, 25);
}

TEST(Perks, LevelsHealsAndDuplicates) {
    std::string prefix;
    const struct {
        const char* tag;
        int level;
        const char* prefix;
    } cases[] = {{"regen_2", 2, "regen"},    {"regen", 0, "regen"},     {"big_gun_10", 10, "big_gun"},
                 {"regen_", 0, "regen_"},    {"shot_1_3", 3, "shot_1"}, {"_4", 4, ""},
                 {"regen_2b", 0, "regen_2b"}};
    // The split agrees with the pattern of a levelled tag.
    const std::regex pattern{"^(.*)_([0-9]+)$"};
    for (const auto& c : cases) {
        EXPECT_EQ(PerkDescriptor::GetPerkLevel(c.tag, &prefix), c.level) << c.tag;
        EXPECT_EQ(prefix, c.prefix);
        std::cmatch parts;
        const bool levelled = std::regex_match(c.tag, parts, pattern);
        // Works as long as no case ends in _0: such a tag would match the pattern and yet have
        // level 0.
        EXPECT_EQ(levelled, c.level > 0) << c.tag;
        if (levelled) EXPECT_EQ(parts[1].str(), c.prefix) << c.tag;
    }
    PerkDescriptor heal;
    heal.healingPoints = 10;
    heal.healingByPercent = true;
    // 10 percent of 95 is 9.5, which is raised to 10.
    EXPECT_EQ(heal.HealFor(95), 10);
    heal.filterByAbility = true;
    heal.abilityTag = "kick";
    // A perk bound to an ability does not apply when no ability is given.
    EXPECT_FALSE(heal.IsApplicableTo(std::nullopt, {}));
    EXPECT_TRUE(heal.IsApplicableTo("kick", {}));
    PerkIndex index;
    auto first = std::make_shared<PerkDescriptor>();
    first->uniqueTag = "x";
    auto second = std::make_shared<PerkDescriptor>();
    second->uniqueTag = "x";
    index.perks = {first, second};
    // Set up before the lookup, because the duplicate is logged during it. The message must appear
    // once, and the first entry is the one returned.
    test::ExpectLoggedError panic("[PANIC!] There are two or more perks with UNIQUE tag set to 'x'");
    EXPECT_EQ(index.GetPerk("x"), first);
    EXPECT_EQ(panic.Count(), 1);
}

TEST(WeaponIndex, HashCollisionKeepsTheFirst) {
    WeaponIndex index;
    // The two tags are different but share the hash 38487; the lookup answers with the earlier
    // entry and logs the clash.
    auto a = std::make_shared<WeaponEntry>(WeaponEntry{"agac", "", true});
    auto b = std::make_shared<WeaponEntry>(WeaponEntry{"caga", "", true});
    index.ItemList = {a, b};
    test::ExpectLoggedError panic("are hash-colliding at 38487");
    EXPECT_EQ(index.GetWeaponByHash(38487), a);
    EXPECT_EQ(panic.Count(), 1);
}

TEST(PetSlots, OnePetPerPlayer) {
    PetSlots slots;
    auto player = std::make_shared<engine::Object>();
    auto first = std::make_shared<engine::Object>();
    auto second = std::make_shared<engine::Object>();
    // Replace hands back the pet that held the slot, null the first time, so the caller can deal
    // with the old one.
    EXPECT_FALSE(slots.Replace(player.get(), first.get()));
    EXPECT_EQ(slots.Replace(player.get(), second.get()), first.get()) << "equipping again replaces the pet";
    EXPECT_EQ(slots.PetOf(player.get()), second.get());
    // Removing also returns the pet and leaves the slot empty. The slots work with plain pointers,
    // so the objects here are kept alive by the test.
    EXPECT_EQ(slots.Remove(player.get()), second.get());
    EXPECT_FALSE(slots.PetOf(player.get()));
}

TEST(EquipmentTrait, MultiplierLabels) {
    // The bonus of 0.1 is scaled by each of the two further factors: 0.1 × 1.1 is 11%, 0.1 × 1.15
    // is 11.5%, and the gain of 0.5% is shown in colour.
    EXPECT_EQ(EquipmentTrait::GetMultiplierLabel(1.1f, 1.1f, 1.15f, true),
              "+11%<color=#00ff00ff>+0.5%</color>");
    EXPECT_EQ(EquipmentTrait::GetMultiplierLabel(1.1f, 1, 1, true), "+10%");
    // The extra flag shows the factor itself, 20%, where the usual label would show its distance
    // from 1, as 0.8 does with -20%.
    EXPECT_EQ(EquipmentTrait::GetMultiplierLabel(0.2f, 1, 1, true, true), "20%");
    EXPECT_EQ(EquipmentTrait::GetMultiplierLabel(0.8f, 1, 1, true), "-20%");
}

/// A content folder of its own for the faults of damaged data.
class DamagedData : public testing::Test {
protected:
    void SetUp() override {
        original = engine::ContentRoot();
        // The process id keeps test processes running at the same time out of each other's folder,
        // and the removal below clears what an earlier run with the same id may have left.
        root = std::filesystem::temp_directory_path() / ("deadacre-data-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data");
        engine::SetContentRoot(root);
    }
    void TearDown() override {
        // The root is put back before the folder goes, so it does not point at a folder that no
        // longer exists.
        engine::SetContentRoot(original);
        std::filesystem::remove_all(root);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before anything loads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }
    std::filesystem::path original, root;
};

TEST_F(DamagedData, FaultsNameTheFileAndThePath) {
    // Each file below carries its own kind of fault: a wrong value type, a missing field, an
    // unknown currency, broken JSON, a wrong catalogue type and an unknown key. No perks file is
    // written.
    Write("data/manager.json",
          R"({"type": "GameDataSettings", "dataVersion": "one", "tables": [{"name": "t"}]})");
    Write("data/worlds.json", R"({"type": "WorldCatalogue",
        "worlds": [{"Tag": "a", "Stages": 3}, {"Tag": "b", "EntryPrice": {"amount": 1, "currency": "gold"}}]})");
    Write("data/items.json", "{ not json");
    Write("data/shop.json", R"({"type": "ShopCatalogue", "updateRewards": [
        {"uniqueTag": "w", "dailyGifts": ["gem:25", {"GiftType": "gems"}]}]})");
    Write("data/equipment.json", R"({"type": "ShopCatalogue", "hats": [{"uniqueTag": "x"}]})");
    std::vector<engine::ContentIssue> issues;
    // One load has to gather them all, so a fault in one file must not stop the reading of the
    // others.
    auto data = DataManager::LoadFromContent(&issues);
    auto has = [&](const std::string& file, const std::string& path) {
        return std::ranges::any_of(
            issues, [&](const auto& issue) { return issue.file == file && issue.path == path; });
    };
    EXPECT_TRUE(has("data/manager.json", "/dataVersion"));
    EXPECT_TRUE(has("data/manager.json", "/tables/0/file"));
    EXPECT_TRUE(has("data/worlds.json", "/worlds/0/Stages"));
    EXPECT_TRUE(has("data/worlds.json", "/worlds/1/EntryPrice/currency"));
    // Text that is not JSON has no place inside the document to point to, so the path is empty.
    EXPECT_TRUE(has("data/items.json", ""));
    EXPECT_TRUE(has("data/equipment.json", "/type"));
    EXPECT_TRUE(has("data/equipment.json", "/hats"));
    EXPECT_TRUE(has("data/shop.json", "/updateRewards/0/dailyGifts/0"));
    EXPECT_TRUE(has("data/shop.json", "/updateRewards/0/dailyGifts/1"));
    EXPECT_TRUE(has("data/perks.json", "")) << "a missing file is reported";
    // The same folder without a list to fill makes loading throw.
    EXPECT_THROW(DataManager::LoadFromContent(), engine::ContentError);
}

TEST_F(DamagedData, AManagerFileThatIsMissingOrOfAnotherKindIsTheManagersOwnFault) {
    const struct {
        // Null stands for a file that does not exist.
        const char* text;
        const char* fault;
    } cases[] = {{nullptr, "DataManager object not found!"},
                 {R"({"type": "WorldCatalogue", "worlds": []})", "DataManager component not found!"}};
    for (const auto& [text, fault] : cases) {
        SCOPED_TRACE(fault);
        // Takes away the file of the case before, so that the null case really finds none.
        std::filesystem::remove(root / "data/manager.json");
        if (text) Write("data/manager.json", text);
        try {
            DataManager::LoadFromContent();
            // Records the failure without leaving the test, so the rest of this case and the next
            // one still run.
            ADD_FAILURE() << "no fault";
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(error.file, "data/manager.json");
            EXPECT_EQ(error.message, fault);
        }
        // The check of the content names it once and reads on.
        std::vector<engine::ContentIssue> issues;
        DataManager::LoadFromContent(&issues);
        EXPECT_EQ(std::ranges::count_if(issues, [&](const auto& issue) { return issue.message == fault; }),
                  1);
        // The perks file is missing too, and its issue proves that loading went on past the
        // manager's fault.
        EXPECT_TRUE(
            std::ranges::any_of(issues, [](const auto& issue) { return issue.file == "data/perks.json"; }));
    }
}

}  // namespace
}  // namespace game
