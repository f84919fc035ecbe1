/*
 * Checks how a stored chest becomes loot and how a player's progress is kept as a snapshot and
 * reduced to one flat number. A gifted chest waits in the account's inbox as JSON, marked as
 * deferred; it is read back, and Prepare then draws its items once. The helpers replace the shared
 * world list and build stored snapshots, so the expected numbers don't hang on the shipped worlds.
 */
#include "account/gifts/meta_chest.h"
#include "account/account_fixture.h"
#include "core/data/worlds.h"

namespace {

using game::MetaChest;
using game::ProgressionSnapshot;
using Type = MetaChest::ChestType;

class MetaChests : public test::AccountTest {};

/// Ten progression worlds on three difficulty levels, as in the designers' example.
void UseTenWorlds() {
    std::vector<game::WorldIndex::World> worlds;
    for (int i = 0; i < 10; ++i) {
        auto world = std::make_shared<game::WorldDescriptor>();
        world->Tag = "w" + std::to_string(i);
        world->ShowInProgression = world->IsRequired = true;
        world->BaseStageCount = {5};
        worlds.push_back(std::move(world));
    }
    game::DataManager::Instance().Worlds().SetWorlds(std::move(worlds));
}

// Asks the index for the expected number, which keeps the run cases independent of how worlds are
// numbered.
int Flat(const char* world, int difficulty) {
    auto& index = game::DataManager::Instance().Worlds();
    return index.GetFlatProgressionIndexFor(*index.AllWorlds().At(world), difficulty);
}

game::Json Stored(game::Json latest, const char* world = "", int difficulty = -1) {
    return game::Json{{"LatestCompletedWorldID", std::move(latest)},
                      {"PlayerLevel", 4},
                      {"CurrentWorldTag", world},
                      {"CurrentStage", 3},
                      {"CurrentDifficultyID", difficulty}};
}

TEST_F(MetaChests, TheFlatProgressionNumberCountsEveryDifficulty) {
    UseTenWorlds();
    // The highest difficulty with a completed world decides, and here each difficulty starts 30
    // after the one before. {3, 2, -1} gives 30 + 2 = 32, and {1, 2}, whose missing third entry
    // reads as 0, gives 60 + 0 = 60. Nothing completed gives 0, and world 42 is held to the last
    // index, 9.
    const struct {
        game::Json latest;
        int flat;
    } cases[] = {{{3, -1, -1}, 3}, {{3, 2, -1}, 32}, {{-1, -1, -1}, 0}, {{1, 2}, 60}, {{42, -1, -1}, 9}};
    for (const auto& [latest, flat] : cases)
        EXPECT_EQ(ProgressionSnapshot::FromJson(Stored(latest)).FlatProgressionID(), flat) << latest;
    // A short list is read with its missing entries 0; a stored world beyond the list is the last.
    EXPECT_EQ(ProgressionSnapshot::FromJson(Stored({1, 2})).LatestCompletedWorldID(), (std::vector{1, 2, 0}));
    // In a run, the run's world and difficulty decide; a world that is gone falls back.
    EXPECT_EQ(ProgressionSnapshot::FromJson(Stored({3, -1, -1}, "w4", 1)).FlatProgressionID(), Flat("w4", 1));
    EXPECT_EQ(ProgressionSnapshot::FromJson(Stored({3, -1, -1}, "gone", 1)).FlatProgressionID(), 3);
    // Difficulty 9 is held to 2, the last of the three levels.
    EXPECT_EQ(ProgressionSnapshot::FromJson(Stored({0, 0, 0}, "", 9)).CurrentDifficultyID(), 2);
}

TEST_F(MetaChests, ASnapshotKeepsItsStoredFormWhole) {
    auto stored = Stored({2, 0, -1}, "desert", 1);
    auto snapshot = ProgressionSnapshot::FromJson(stored);
    EXPECT_EQ(snapshot.ToJson(), stored);
    EXPECT_EQ(ProgressionSnapshot::FromJson(snapshot.ToJson()).CurrentStage(), 3);

    auto& account = game::Account::MyAccount();
    auto inRun = ProgressionSnapshot::CreateFor(account, "camp", 2, 4);
    EXPECT_EQ(inRun.FlatProgressionID(), Flat("camp", 2));
    // Without a run the snapshot takes the account's own progress, with -1 for a difficulty that
    // has no completed world.
    EXPECT_EQ(ProgressionSnapshot::CreateFor(account).LatestCompletedWorldID(), (std::vector{0, -1, -1}));
}

TEST_F(MetaChests, TextsAndRarities) {
    MetaChest chest;
    chest.Defered = true;
    EXPECT_EQ(chest.ToString(), "[CHEST Common : ???");
    chest.Defered = false;
    chest.SpecialTag = "halloween";
    chest.Items.emplace_back(game::GiftItem::Type::Gems, "", 5);
    EXPECT_EQ(chest.ToString(), "[CHEST Common (halloween) : [GIFT Gems  x5]]");
    EXPECT_EQ(game::MetaChestUtil::ToGeneralRarity(Type::Legendary), 3);
    // A value outside the enum maps to 5 instead of being refused.
    EXPECT_EQ(game::MetaChestUtil::ToGeneralRarity(static_cast<Type>(9)), 5);
    EXPECT_EQ(game::MetaChestUtil::GetLocalizedName(Type::Epic), "Silver");
    EXPECT_EQ(game::MetaChestUtil::GetLocalizedName(Type::Rare), "Gold");
}

TEST_F(MetaChests, AGiftedChestWaitsDeferredAndOpensIntoLoot) {
    auto& account = game::Account::MyAccount();
    ASSERT_EQ(game::GiftItem(game::GiftItem::Type::MetaChest, "Epic|halloween", 1).ClaimTo(account),
              game::GiftItem::ClaimStatus::OK);
    auto chest = MetaChest::FromJson(account.ChestInbox.back());
    EXPECT_EQ(chest.Type, Type::Epic);
    EXPECT_EQ(chest.SpecialTag, "halloween");
    ASSERT_TRUE(chest.Defered && chest.Progression);
    chest.Prepare(account);
    EXPECT_FALSE(chest.Defered);
    ASSERT_FALSE(chest.Items.empty());
    int cards = 0;
    // Quantities are summed, not entries counted, since one gift can hold several cards.
    for (const auto& item : chest.Items)
        if (item.GiftType == game::GiftItem::Type::EquipmentCard) cards += item.Quantity;
    EXPECT_GE(cards, 8) << "the obsidian row asks for at least 6 common and 2 rare cards";
    auto opened = chest.Items.size();
    // A second call finds the chest no longer deferred and must not draw again, or opening it
    // twice would add loot.
    chest.Prepare(account);
    EXPECT_EQ(chest.Items.size(), opened);
    for (const auto& item : chest.Items)
        EXPECT_EQ(item.CheckWith(account), game::GiftItem::ClaimStatus::OK) << item.ToString();
}

TEST_F(MetaChests, AChestWithNothingToDrawStillGivesSomething) {
    // The gold chest's row draws nothing; the obsidian tables have no rows.
    UseTable("chest-drops-gold", "n_common_min,n_common_max\n0,0\n");
    UseTable("chest-drops-gold-other2", "consumables_drop_min\n0\n");
    UseTable("chest-drops-obsidian", "n_common_min,n_common_max\n");
    UseTable("chest-drops-obsidian-other2", "consumables_drop_min\n");
    auto& account = game::Account::MyAccount();
    for (auto type : {Type::Common, Type::Legendary}) {
        MetaChest chest;
        chest.Type = type;
        chest.Defered = true;
        chest.Prepare(account);
        // A row of zeros and a table without rows both end in a single fallback gift of dukats.
        ASSERT_EQ(chest.Items.size(), 1u);
        EXPECT_EQ(chest.Items[0].TagData, "dukat");
    }
}

TEST_F(MetaChests, AStoredChestOfNoKnownTypeIsRefused) {
    // The known types run from 0 to 3, so -1 and 4 are the nearest values outside. Reading throws
    // here, whereas a gift with a bad type returns a status.
    for (int type : {-1, 4, 99})
        EXPECT_THROW(MetaChest::FromJson(game::Json{{"Type", type}}), engine::FormatError) << type;
    // The type is valid this time; what fails is Items, which has to be a list.
    EXPECT_THROW(MetaChest::FromJson(game::Json{{"Type", 0}, {"Items", 5}}), engine::FormatError);
}

}  // namespace
