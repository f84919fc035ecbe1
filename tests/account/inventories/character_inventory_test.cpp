/*
 * Follows characters from collected shards to unlock and upgrade, and checks the skins and gifts
 * around them. Shards gather in an entry per character tag; AddCharacter spends what level 0
 * takes, and UpgradeCharacter then spends the shards and money of the next rank. Tests of the bare
 * rules build an inventory of their own, while those involving gifts, money or counters use the
 * one in the shared account. Most steps build on earlier ones: shards first, then the unlock, then
 * upgrades.
 */
#include "account/inventories/character_inventory.h"
#include "account/account_fixture.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/characters.h"
#include "core/data/gift_item.h"
#include "support/log_guard.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using game::CharacterInventory;
using game::SkinInventory;

/// Beside the shipped characters, two of the test's own: "free_guy", who needs no shards, and
/// "rosa", a common character whose unlock takes the shipped table's 10 shards.
class Characters : public test::AccountTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, since the entries below go into the shared data.
        AccountTest::SetUp();
        auto& characters = game::DataManager::Instance().Characters();
        AddEntry<game::CharacterItem>(characters, [](game::CharacterItem& character) {
            character.uniqueTag = "free_guy";
            character.shardsRequired = false;
            character.maxLevel = 5;
        });
        auto rosa = AddEntry<game::CharacterItem>(characters, [](game::CharacterItem& character) {
            character.uniqueTag = "rosa";
            character.rarity = game::GeneralRarity::Common;
            character.maxLevel = 5;
        });
        // Guards the number that the tests rely on: if the shipped table changes, the failure
        // shows here and not in some unlock test.
        ASSERT_EQ(rosa->GetShardsRequiredFor(0), 10);
    }
};

TEST_F(Characters, UnlockingSpendsTheShardsOnce) {
    CharacterInventory inventory;
    EXPECT_TRUE(inventory.HasCharacter("player_martin"));
    EXPECT_FALSE(inventory.AddCharacter("rosa", 0, false));
    inventory.AddCharacterShards("rosa", 10, false);
    // True as the last argument also selects the new character, which the check of the selection
    // below relies on.
    EXPECT_TRUE(inventory.AddCharacter("rosa", 0, true));
    EXPECT_EQ(inventory.GetCharacterShards("rosa"), 0);
    EXPECT_EQ(inventory.GetSelectedCharacter(), "rosa");
    // Owned already: no second payment and no lost level.
    inventory.AddCharacterShards("rosa", 10, false);
    EXPECT_FALSE(inventory.AddCharacter("rosa", 3, false));
    EXPECT_EQ(inventory.GetCharacterShards("rosa"), 10);
    EXPECT_EQ(inventory.GetCharacter("rosa"), 0);
    EXPECT_FALSE(inventory.AddCharacterShards("nobody", 3, false));
}

// A character is unlocked from the entry of its shards: without one, not even a need of 0 is met.
TEST_F(Characters, AnUnlockNeedsAnEntryThatHoldsLevelZerosShards) {
    // A successful unlock takes exactly the price: 13 shards leave 13 - 10 = 3. A refused one
    // takes nothing, so 9 stay 9. For "free_guy" the price is 0 and 4 stay 4.
    const struct {
        const char* tag;
        std::optional<int> held;  ///< none: no entry
        bool canAdd;
        // Shards expected afterwards; none where there was no entry, as a refused unlock must not
        // create one.
        std::optional<int> left;
    } cases[] = {
        {"free_guy", std::nullopt, false, std::nullopt},
        {"free_guy", 0, true, 0},
        {"free_guy", 4, true, 4},
        {"rosa", std::nullopt, false, std::nullopt},
        {"rosa", 0, false, 0},
        {"rosa", 9, false, 9},
        {"rosa", 10, true, 0},
        {"rosa", 13, true, 3},
    };
    for (const auto& c : cases) {
        CharacterInventory inventory;
        // Adding 0 shards still creates the entry, which is how the rows with 0 differ from those
        // with none.
        if (c.held) inventory.AddCharacterShards(c.tag, *c.held, false);
        const auto character = game::DataManager::Instance().Characters().Get(c.tag);
        const auto trace = std::string(c.tag) + " holding " + (c.held ? std::to_string(*c.held) : "no entry");
        // Asked before AddCharacter, which spends the shards and would change the answer.
        EXPECT_EQ(inventory.CanAddCharacter(*character), c.canAdd) << trace;
        EXPECT_EQ(inventory.AddCharacter(c.tag, 0, false), c.canAdd) << trace;
        EXPECT_EQ(inventory.HasCharacter(c.tag), c.canAdd) << trace;
        EXPECT_EQ(inventory.GetCharacterShards(c.tag), c.left) << trace;
    }
}

TEST_F(Characters, AStoredActiveCharacterThatIsNotOwnedFallsBack) {
    test::ExpectLoggedError none("");
    // Two things can't be kept: "rosa" is active without being owned, and "ghost" is owned but
    // unknown to the data.
    auto read = CharacterInventory::FromJson(
        game::Json{{"activeCharacter", "rosa"}, {"ownedCharacters", {{"ghost", 4}}}});
    EXPECT_EQ(read->ActiveCharacter, "player_martin");
    EXPECT_EQ(read->GetSelectedCharacter(), "player_martin");
    EXPECT_FALSE(read->HasCharacter("ghost"));
    auto json = CharacterInventory().ToJson();
    EXPECT_EQ(CharacterInventory::FromJson(json)->ToJson(), json);
}

TEST_F(Characters, SkinsForOtherCharactersAreKeptWithoutBeingWorn) {
    SkinInventory skins;
    skins.AddSkin("rosa", "rosa-armor");
    EXPECT_TRUE(skins.HasSkin("rosa", "rosa-armor"));
    EXPECT_EQ(skins.ActiveSkin, "martin-pajamas");
    // Having a skin isn't enough to wear it; one held for another character is refused with an
    // exception.
    EXPECT_THROW(skins.SetSkin("rosa-armor"), engine::Error);
    // A skin for the character being played is put on as soon as it is added.
    skins.AddSkin("player_martin", "martin-suit");
    EXPECT_EQ(skins.ActiveSkin, "martin-suit");
    // The doubled entry is read as one, so the list comes out without the duplicate when it is
    // written again.
    auto read = SkinInventory::FromJson(
        game::Json{{"availableCharacters", {{"player_martin", {"martin-pajamas", "martin-pajamas"}}}}});
    EXPECT_EQ(read->ToJson()["availableCharacters"]["player_martin"], game::Json::array({"martin-pajamas"}));
}

TEST_F(Characters, CharacterGiftsUnlockOnceAndCountShards) {
    auto& account = game::Account::MyAccount();
    using Gift = game::GiftItem;
    EXPECT_EQ(Gift(Gift::Type::CharacterShard, "rosa", 4).ClaimTo(account), Gift::ClaimStatus::OK);
    // The counter grows by the number of shards, not by the number of gifts.
    EXPECT_EQ(account.Counters().GetCounter("meta.equipment.cards.rosa")->IntValue(), 4);
    // Four shards wouldn't pay for the 10 of an unlock; the gift neither asks for them nor spends
    // them.
    EXPECT_EQ(Gift(Gift::Type::CharacterItem, "rosa", 1).ClaimTo(account), Gift::ClaimStatus::OK);
    EXPECT_TRUE(account.CharacterInventory->HasCharacter("rosa"));
    EXPECT_EQ(account.CharacterInventory->GetCharacterShards("rosa"), 4);
    test::ExpectLoggedError owned("already owned");
    // A repeat is logged but still returns OK, so the status alone doesn't tell a caller that
    // nothing was unlocked.
    EXPECT_EQ(Gift(Gift::Type::CharacterItem, "rosa", 1).ClaimTo(account), Gift::ClaimStatus::OK);
    EXPECT_EQ(account.CharacterInventory->GetCharacterShards("rosa"), 4);
}

TEST_F(Characters, ShardCountsAskForAnEntryAndTheNextLevel) {
    CharacterInventory inventory;
    EXPECT_FALSE(inventory.HasCharacterShardCount("rosa", 0)) << "no entry, even for none";
    inventory.AddCharacterShards("rosa", 0, false);
    EXPECT_TRUE(inventory.HasCharacterShardCount("rosa", 0));
    EXPECT_FALSE(inventory.HasCharacterShardCountForNextUpgrade("rosa")) << "not owned";
    // Exactly the price of the unlock, so the entry is back at 0 and the count for the upgrade
    // starts clean.
    inventory.AddCharacterShards("rosa", 10, false);
    ASSERT_TRUE(inventory.AddCharacter("rosa", 0, false));
    EXPECT_EQ(inventory.GetCharacter("rosa"), 0);
    // A character that isn't owned gives no value at all, which is different from owning one at
    // level 0.
    EXPECT_FALSE(inventory.GetCharacter("free_guy"));
    const int next = game::DataManager::Instance().Characters().Get("rosa")->GetShardsRequiredFor(1);
    inventory.AddCharacterShards("rosa", next - 1, false);
    EXPECT_FALSE(inventory.HasCharacterShardCountForNextUpgrade("rosa"));
    inventory.AddCharacterShards("rosa", 1, false);
    EXPECT_TRUE(inventory.HasCharacterShardCountForNextUpgrade("rosa"));
    EXPECT_FALSE(inventory.HasCharacterShardCountForNextUpgrade("player_martin")) << "no shard entry";
    // The queries above must not create entries, so the one for "rosa" is alone.
    ASSERT_EQ(inventory.CharacterShards().size(), 1u);
    EXPECT_EQ(inventory.CharacterShards()[0].second, next);
}

}  // namespace

TEST_F(Characters, AnUpgradePaysTheNextRankAndRecordsItsChoice) {
    auto& account = game::Account::MyAccount();
    auto& inventory = *account.CharacterInventory;
    auto& wallet = *account.Wallet;
    const auto rosa = game::DataManager::Instance().Characters().Get("rosa");
    EXPECT_FALSE(inventory.CanUpgradeCharacter(*rosa, wallet));
    inventory.AddCharacterShards("rosa", 10, false);
    ASSERT_TRUE(inventory.AddCharacter("rosa", 0, false));
    const int shards = rosa->GetShardsRequiredFor(1);
    const game::MoneyAmount price = rosa->GetMoneyRequiredFor(1);
    // If either price were 0, the cases below that fall one short would prove nothing.
    ASSERT_GT(shards, 0);
    ASSERT_GT(price.Amount(), 0);
    // The wallet is emptied of this currency first, so that taking 1 from the exact price really
    // leaves it short.
    wallet.RemoveAmount(price.GetCurrency(), wallet[price.GetCurrency()]);

    // Shards short, then money short: nothing changes.
    inventory.AddCharacterShards("rosa", shards - 1, false);
    wallet.AddAmount(price);
    EXPECT_FALSE(inventory.UpgradeCharacter(*rosa, 1, wallet));
    inventory.AddCharacterShards("rosa", 1, false);
    wallet.RemoveAmount(price.GetCurrency(), 1);
    // With false the money is left out of the question, so the shards alone make this pass while
    // the upgrade itself fails.
    EXPECT_TRUE(inventory.CanUpgradeCharacter(*rosa, wallet, false));
    EXPECT_FALSE(inventory.UpgradeCharacter(*rosa, 1, wallet));
    EXPECT_EQ(inventory.GetCharacter("rosa"), 0);
    EXPECT_EQ(inventory.GetCharacterShards("rosa"), shards);

    // A subscriber that fails is logged and the upgrade goes on.
    std::vector<int> told;
    auto watch = inventory.OnCharacterUpgraded.Subscribe([&](const std::string& tag, int level) {
        // Recorded before the throw, so the list proves that the listener was reached.
        told.push_back(level);
        if (tag == "rosa") throw std::runtime_error("the view is gone");
    });
    wallet.AddAmount(price.GetCurrency(), 1);
    {
        test::ExpectLoggedError error("Weapon level increase, invoke event error: the view is gone");
        EXPECT_TRUE(inventory.UpgradeCharacter(*rosa, 1, wallet));
    }
    EXPECT_EQ(told, std::vector<int>{1});
    EXPECT_EQ(inventory.GetCharacter("rosa"), 1);
    EXPECT_EQ(inventory.GetCharacterShards("rosa"), 0);
    EXPECT_EQ(wallet[price.GetCurrency()], 0);
    // The 1 given to UpgradeCharacter is the choice made, not a level. It is stored under level 0,
    // where the upgrade started; level 1 has no choice yet and gives -1.
    EXPECT_EQ(inventory.GetProgressionIndexForLevel("rosa", 0), 1);
    EXPECT_EQ(inventory.GetProgressionIndexForLevel("rosa", 1), -1);
    auto counter = account.Counters().GetCounter("meta.equipment.upgrade.rosa");
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->IntValue(), 1);
}

TEST_F(Characters, NoUpgradePassesTheLastRank) {
    auto& inventory = *game::Account::MyAccount().CharacterInventory;
    auto& wallet = *game::Account::MyAccount().Wallet;
    const auto freeGuy = game::DataManager::Instance().Characters().Get("free_guy");
    inventory.AddCharacterShards("free_guy", 0, false);
    ASSERT_TRUE(inventory.AddCharacter("free_guy", 0, false));
    // Enough that money can't be what stops the upgrades, which leaves the last rank as the reason
    // for the refusal.
    wallet.AddAmount(game::Currency::Dukat(), 10'000'000);
    // Ranks start at 0, so a maximum of 5 takes five upgrades, from rank 0 to rank 5.
    for (int rank = 0; rank < freeGuy->maxLevel; ++rank)
        ASSERT_TRUE(inventory.UpgradeCharacter(*freeGuy, 0, wallet)) << rank;
    EXPECT_TRUE(inventory.IsMaxLevel(*freeGuy));
    const int dukats = wallet[game::Currency::Dukat()];
    EXPECT_FALSE(inventory.UpgradeCharacter(*freeGuy, 0, wallet));
    EXPECT_EQ(inventory.GetCharacter("free_guy"), freeGuy->maxLevel);
    // The refusal has to come before any payment.
    EXPECT_EQ(wallet[game::Currency::Dukat()], dukats);
}
