/*
 * Runs accounts on the game's shipped content instead of small made-up tables, to catch data that
 * does not fit the code. It looks for required entries, saves and reloads a changed account, opens
 * the whole home base, and follows the daily rewards and free chests over several days. The last
 * test uses an item after a relaunch, when two inventories exist at once. A change to the shipped
 * tables alone can make these tests fail.
 */
#include "account/account_fixture.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/items.h"
#include "core/data/perks.h"
#include "core/data/worlds.h"

namespace {

/// The account on the game's own content (every account test runs on it): what every account
/// needs is there, and a fresh account made from it survives a relaunch unchanged.
class ShippedData : public test::AccountTest {};

TEST_F(ShippedData, HoldsWhatEveryAccountNeeds) {
    auto& data = game::DataManager::Instance();
    EXPECT_TRUE(data.Characters().Has(game::CharacterInventory::DefaultCharacter));
    // The id is compared as plain text because the skin lookups below are written for this one
    // character.
    EXPECT_EQ(game::CharacterInventory::DefaultCharacter, std::string("player_martin"));
    const auto* skins = data.CharacterSkins().GetFor("player_martin");
    ASSERT_TRUE(skins);
    EXPECT_TRUE(skins->ContainsKey("martin-pajamas"));
    EXPECT_TRUE(data.Equipment().Has("shotgun"));
    EXPECT_TRUE(data.Equipment().Has("pistol"));
    EXPECT_TRUE(data.Perks().GetUpgrade("upgrade_startingPerks"));
    for (const char* table : {"base-progression", "home-tile-price", "base-hc-rewards", "timed-products",
                              "ad-watch-limits", "chest-drops-gold", "v1_battlepass-rewards-free"})
        EXPECT_GT(game::DataManager::GetTable(table).RowCount(), 0) << table;
    EXPECT_GT(data.RequiredProgressionWorlds().Count(), 0);
}

TEST_F(ShippedData, AFreshAccountSurvivesARelaunchUnchanged) {
    auto& account = game::Account::MyAccount();
    EXPECT_TRUE(account.EquipmentInventory->IsEquipped("shotgun"));
    // A talent and a tile are added so that the round trip also covers data a fresh account does
    // not have yet.
    account.Talents->UpgradeRandomTalent(game::TalentsCollection::RandomPick, nullptr);
    account.HomeBaseProgress->GetTile(game::HomeBaseProgress::STARTING_PATH_TILE_X,
                                      game::HomeBaseProgress::STARTING_PATH_TILE_Y);
    ASSERT_TRUE(game::Account::SaveMyAccount());
    // Taken before Relaunch, which replaces the account that this reference points to.
    auto saved = account.ToJson();
    Relaunch();
    // Reading the account back schedules the special events, the one part the launch adds.
    auto loaded = game::Account::MyAccount().ToJson();
    EXPECT_FALSE(loaded["UserEvents"]["userEvents"].empty());
    // The events are copied over so that the comparison covers the other parts of the account and
    // not the newly scheduled event.
    saved["UserEvents"] = loaded["UserEvents"];
    EXPECT_EQ(loaded, saved);
}

TEST_F(ShippedData, EveryPlotOfTheBaseComesUpForSaleInTurn) {
    // Buying always the cheapest plot for sale opens the whole base, one plot after the other.
    auto& progress = *game::Account::MyAccount().HomeBaseProgress;
    using State = game::HomeBaseTile::TileState;
    std::vector<std::shared_ptr<game::HomeBaseTile>> plots;
    for (int x = 0; x < game::HomeBaseProgress::GridSize; ++x)
        for (int y = 0; y < game::HomeBaseProgress::GridSize; ++y)
            if (game::HomeBaseProgress::GetProgressionIndex(x, y) > 0)
                plots.push_back(progress.GetTile(x, y));
    ASSERT_FALSE(plots.empty());
    for (;;) {
        std::shared_ptr<game::HomeBaseTile> next;
        for (const auto& plot : plots)
            if (plot->State < State::LEVEL_1 && progress.CanUpgrade(*plot) &&
                (!next || plot->ProgressIndex < next->ProgressIndex))
                next = plot;
        // The loop ends because each round lifts one plot to LEVEL_1 and out of the choice. If the
        // progression has a gap, it ends early, and the check below names the plots left over.
        if (!next) break;
        // A plot for sale may still be undiscovered. From LOCKED, one upgrade leads to LEVEL_1.
        progress.UpdateTileState(next->X, next->Y, State::LOCKED);
        progress.UpgradeTile(next->X, next->Y);
    }
    for (const auto& plot : plots)
        EXPECT_GE(plot->State, State::LEVEL_1)
            << "plot " << plot->UniqueTag() << ", step " << plot->ProgressIndex;
}

TEST_F(ShippedData, TheDailyRewardTrackMovesOncePerUtcDay) {
    auto& account = game::Account::MyAccount();
    auto& rewards = account.DailyRewardsAccount;
    EXPECT_FALSE(account.FreeChests.CanClaimSilver()) << "a new account waits for its first free chest";
    EXPECT_TRUE(rewards.CanClaimReward());
    ASSERT_TRUE(rewards.ClaimDailyReward(account));
    EXPECT_EQ(rewards.lastClaimedIndex, 0);
    EXPECT_FALSE(rewards.ClaimDailyReward(account));
    // The fixture's clock stands at noon UTC, so the next day is 12 hours away, however late in
    // the day the claim was made.
    EXPECT_EQ(rewards.TimeLeftToNextClaim(), engine::TimeSpan(0, 12, 0, 0));
    Advance(engine::TimeSpan(1, 0, 0, 0));
    ASSERT_TRUE(rewards.ClaimDailyReward(account));
    EXPECT_EQ(rewards.NextClaimIndex(), 2);
    EXPECT_EQ(account.Counters().GetCounter("meta.dailyRewards.claim")->IntValue(), 2);
    // The track has 15 steps, 0 to 14, and starts over after the last one.
    rewards.lastClaimedIndex = 14;
    EXPECT_EQ(rewards.NextClaimIndex(), 0);

    EXPECT_TRUE(account.FreeChests.CanClaimSilver());
    Advance(engine::TimeSpan(1, 0, 0, 0));
    EXPECT_FALSE(account.FreeChests.CanClaimGold());
    // Two days have gone by since the account was made and five are left, so the first gold chest
    // takes seven days.
    EXPECT_EQ(game::FreeChestsAccount::TimeLeftForClaim(account.FreeChests.GetGoldChestNextClaimTime()),
              engine::TimeSpan(5, 0, 0, 0));
}

TEST(DailyRewardsRecord, BothPropertiesAreReadByName) {
    auto read = game::DailyRewardsAccount::FromJson(
        game::Json{{"lastClaimTime", "2026-06-01T00:00:00Z"}, {"lastClaimedIndex", 4}});
    EXPECT_EQ(read.lastClaimedIndex, 4);
    EXPECT_EQ(read.lastClaimTime, engine::DateTime(2026, 6, 1));
    // Without a stored index the value is -1, one before the first step, so the first claim lands
    // on 0.
    EXPECT_EQ(game::DailyRewardsAccount::FromJson(game::Json::object()).lastClaimedIndex, -1);
}

}  // namespace

namespace {

TEST_F(ShippedData, UsingABeltItemTakesItFromTheAccountsBeltOnce) {
    auto medkit = game::DataManager::Instance().Items().GetItem("medkit");
    ASSERT_TRUE(medkit);
    const auto& item = *medkit;
    // The inventory is looked up through the account passed in, so the same check works before and
    // after the relaunch.
    auto stock = [&](game::UserAccount& account) { return account.ItemInventory->GetItemCount(item); };
    auto& first = game::Account::MyAccount();
    ASSERT_TRUE(first.ItemInventory->AddItem(item, 2));
    ASSERT_TRUE(first.ItemInventory->EquipItem(item, false, 2));
    ASSERT_TRUE(game::Account::SaveMyAccount());
    // Holding the shared pointer keeps the old inventory alive after its account is replaced,
    // which is the case this test is about.
    auto kept = first.ItemInventory;

    // The next launch's inventory follows the use; the replaced one, still held here, must not.
    Relaunch();
    auto& second = game::Account::MyAccount();
    ASSERT_EQ(stock(second), 2);
    medkit->Activate(nullptr, {});
    // One use takes one item: 2 becomes 1, both in stock and on the belt. If the old inventory
    // still followed the item, its own count would drop from 2 as well.
    EXPECT_EQ(stock(second), 1);
    EXPECT_EQ(second.ItemInventory->EquipedItemAmount(item), 1);
    EXPECT_EQ(kept->GetItemCount(item), 2);
    EXPECT_FALSE(kept->FollowsItemUse());
}

}  // namespace
