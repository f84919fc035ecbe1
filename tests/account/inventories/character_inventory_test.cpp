#include "account/inventories/character_inventory.h"
#include "account/account_fixture.h"
#include "core/data/characters.h"
#include "core/data/gift_item.h"

namespace {

using game::CharacterInventory;
using game::SkinInventory;

/// Beside the shipped characters, two of the test's own: "free_guy", who needs no shards, and
/// "rosa", a common character whose unlock takes the shipped table's 10 shards.
class Characters : public test::AccountTest {
protected:
    void SetUp() override {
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
        ASSERT_EQ(rosa->GetShardsRequiredFor(0), 10);
    }
};

TEST_F(Characters, UnlockingSpendsTheShardsOnce) {
    CharacterInventory inventory;
    EXPECT_TRUE(inventory.HasCharacter("player_martin"));
    EXPECT_FALSE(inventory.AddCharacter("rosa", 0, false));
    inventory.AddCharacterShards("rosa", 10, false);
    EXPECT_TRUE(inventory.AddCharacter("rosa", 0, true));
    EXPECT_EQ(inventory.GetCharacterShards("rosa"), 0);
    EXPECT_EQ(inventory.GetSelectedCharacter(), "rosa");
    // Owned already: no second payment and no lost level.
    inventory.AddCharacterShards("rosa", 10, false);
    EXPECT_FALSE(inventory.AddCharacter("rosa", 3, false));
    EXPECT_EQ(inventory.GetCharacterShards("rosa"), 10);
    EXPECT_EQ(inventory.Level("rosa"), 0);
    EXPECT_FALSE(inventory.AddCharacterShards("nobody", 3, false));
}

TEST_F(Characters, AFreeCharacterNeedsNoShardEntry) {
    CharacterInventory inventory;
    auto freeGuy = game::DataManager::Instance().Characters().Get("free_guy");
    EXPECT_TRUE(inventory.CanAddCharacter(*freeGuy));
    EXPECT_TRUE(inventory.AddCharacter("free_guy", 0, false));
    EXPECT_FALSE(inventory.GetCharacterShards("free_guy"));
}

TEST_F(Characters, AStoredActiveCharacterThatIsNotOwnedFallsBack) {
    test::ExpectLoggedError none("");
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
    EXPECT_THROW(skins.SetSkin("rosa-armor"), engine::Error);
    skins.AddSkin("player_martin", "martin-suit");
    EXPECT_EQ(skins.ActiveSkin, "martin-suit");
    auto read = SkinInventory::FromJson(
        game::Json{{"availableCharacters", {{"player_martin", {"martin-pajamas", "martin-pajamas"}}}}});
    EXPECT_EQ(read->ToJson()["availableCharacters"]["player_martin"], game::Json::array({"martin-pajamas"}));
}

TEST_F(Characters, CharacterGiftsUnlockOnceAndCountShards) {
    auto& account = game::Account::MyAccount();
    using Gift = game::GiftItem;
    EXPECT_EQ(Gift(Gift::Type::CharacterShard, "rosa", 4).ClaimTo(account), Gift::ClaimStatus::OK);
    EXPECT_EQ(account.Counters().GetCounter("meta.equipment.cards.rosa")->IntValue(), 4);
    EXPECT_EQ(Gift(Gift::Type::CharacterItem, "rosa", 1).ClaimTo(account), Gift::ClaimStatus::OK);
    EXPECT_TRUE(account.CharacterInventory->HasCharacter("rosa"));
    EXPECT_EQ(account.CharacterInventory->GetCharacterShards("rosa"), 4);
    test::ExpectLoggedError owned("already owned");
    EXPECT_EQ(Gift(Gift::Type::CharacterItem, "rosa", 1).ClaimTo(account), Gift::ClaimStatus::OK);
    EXPECT_EQ(account.CharacterInventory->GetCharacterShards("rosa"), 4);
}

}  // namespace
