/*
 * Claims gifts against the test account and checks both the status that comes back and what the
 * account holds afterwards. A gift is built from a kind, a tag and a quantity, with an optional
 * expiry date and message. CheckWith answers without granting, the claim methods grant, and Verify
 * judges the gift with no account at hand. The claims in a test all change the one account the
 * fixture points to, so their order matters: a second claim of the same gift can bring another
 * status.
 */
#include "core/data/gift_item.h"
#include "account/account_fixture.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/items.h"
#include "core/data/worlds.h"

namespace {

using game::GiftItem;
using Status = GiftItem::ClaimStatus;
using Kind = GiftItem::Type;

class Gifts : public test::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        account = &game::Account::MyAccount();
    }
    game::UserAccount* account = nullptr;
};

TEST_F(Gifts, AnExpiredGiftIsRefusedUnlessExpiryIsIgnored) {
    GiftItem gift(Kind::Medals, "", 3, engine::DateTime::UtcNow().AddSeconds(-1), "");
    EXPECT_EQ(gift.ClaimTo(*account), Status::Expired);
    EXPECT_EQ(gift.CheckWith(*account), Status::Expired);
    // The two refusals above granted nothing, so the balance of 3 comes from this claim alone.
    EXPECT_EQ(gift.ClaimWithNoExpiration(*account), Status::OK);
    EXPECT_EQ(account->Medals, 3);
    // A quantity of 0 leaves nothing to grant and is answered with AlreadyOwned, not with an
    // error. A gift built without a date doesn't count as expired.
    EXPECT_EQ(GiftItem(Kind::Medals, "", 0).ClaimTo(*account), Status::AlreadyOwned);
}

TEST_F(Gifts, AWorldUnlockCompletesEverythingBeforeTheWorld) {
    // For a world unlock the quantity is the difficulty index, so this gift opens camp on
    // difficulty 1.
    GiftItem gift(Kind::WorldUnlock, "camp", 1);
    EXPECT_EQ(gift.CheckWith(*account), Status::OK);
    EXPECT_FALSE(account->IsWorldCompleted(0, "graveyard"));
    EXPECT_EQ(gift.ClaimTo(*account), Status::OK);
    // Everything before camp on difficulty 1 is completed, and that takes in these worlds on
    // difficulty 0, camp itself among them. On difficulty 1 the line stops just short of camp:
    // desert is completed, camp is open but still to be played.
    for (const char* world : {"graveyard", "desert", "camp", "rooftops", "spooky-graveyard", "golf"})
        EXPECT_TRUE(account->IsWorldCompleted(0, world)) << world;
    EXPECT_TRUE(account->IsWorldCompleted(1, "desert"));
    EXPECT_FALSE(account->IsWorldCompleted(1, "camp"));
    EXPECT_FALSE(account->IsWorldLocked(1, *game::DataManager::Instance().Worlds().AllWorlds().At("camp")));
    // A repeated world unlock is a logged Error, not AlreadyOwned.
    test::ExpectLoggedError again("already unlocked");
    EXPECT_EQ(gift.ClaimTo(*account), Status::Error);
}

TEST_F(Gifts, OnlyKnownChestTypesArrive) {
    // The tag holds the chest type and, after the bar, a special tag. A quantity of 2 makes two
    // inbox entries, so the chest of the next claim, whose type is given as a number, is the third
    // and sits at index 2.
    EXPECT_EQ(GiftItem(Kind::MetaChest, "Epic|halloween", 2).ClaimTo(*account), Status::OK);
    EXPECT_EQ(GiftItem(Kind::MetaChest, "3", 1).ClaimTo(*account), Status::OK);
    ASSERT_EQ(account->ChestInbox.size(), 3u);
    EXPECT_EQ(account->ChestInbox[0]["Type"], 2);
    EXPECT_EQ(account->ChestInbox[0]["SpecialTag"], "halloween");
    EXPECT_EQ(account->ChestInbox[0]["Defered"], true);
    EXPECT_EQ(account->ChestInbox[2]["Type"], 3);
    EXPECT_EQ(account->ChestInbox[2]["SpecialTag"], "");
    // Type names must match in case, so "epic" fails although "Epic" works above. 4 and 77777 lie
    // above the last type, 3, and -1 lies below the first.
    for (const char* tag : {"epic", "4", "-1", "77777", ""}) {
        EXPECT_FALSE(GiftItem(Kind::MetaChest, tag, 1).Verify()) << tag;
        EXPECT_EQ(GiftItem(Kind::MetaChest, tag, 1).CheckWith(*account), Status::Error) << tag;
        test::ExpectLoggedError invalid("[GIFT] Invalid chest type");
        EXPECT_EQ(GiftItem(Kind::MetaChest, tag, 1).ClaimTo(*account), Status::Error) << tag;
    }
    EXPECT_EQ(account->ChestInbox.size(), 3u);
}

TEST_F(Gifts, AdRulesBlockOnceAndUnknownKindsAreErrors) {
    GiftItem rewarded(Kind::AdRule, "rewarded", 1);
    EXPECT_EQ(rewarded.ClaimTo(*account), Status::OK);
    // Blocking rewarded ads blocks the interstitials as well, so one claim fills both lists.
    EXPECT_EQ(account->UserAdRule["interstitialBlockers"], game::Json::array({"gift"}));
    EXPECT_EQ(account->UserAdRule["rewardedBlockers"], game::Json::array({"gift"}));
    EXPECT_EQ(rewarded.ClaimTo(*account), Status::AlreadyOwned);
    test::ExpectLoggedError unknown("[GIFT] Unknown ad kind 'banner'");
    GiftItem banner(Kind::AdRule, "banner", 1);
    EXPECT_EQ(banner.CheckWith(*account), Status::Error);
    EXPECT_EQ(banner.ClaimTo(*account), Status::Error);
}

TEST_F(Gifts, CurrenciesTokensAndUnknownKinds) {
    EXPECT_EQ(GiftItem(Kind::Currency, "cornStock", 500).ClaimTo(*account), Status::OK);
    // The claim reports OK although the wallet holds 200 and not 500, so OK doesn't promise that
    // the full quantity arrived.
    EXPECT_EQ((*account->Wallet)[game::Currency::CropsStockCorn()], 200);
    test::ExpectLoggedError errors("[GIFT]");
    EXPECT_EQ(GiftItem(Kind::Currency, "Gem", 5).ClaimTo(*account), Status::Error);
    EXPECT_EQ(GiftItem(Kind::SpecialToken, "BLORMAX", 1).ClaimTo(*account), Status::OK);
    EXPECT_TRUE(account->SpecialMode());
    EXPECT_EQ(GiftItem(Kind::StarterPack, "", 1).ClaimTo(*account), Status::Error);
    EXPECT_EQ(GiftItem(static_cast<Kind>(42), "", 1).ClaimTo(*account), Status::Error);
    // The second argument goes with the short keys of this JSON; the round trip below reads the
    // full names without it. Reading accepts the gift, and the refusal comes at the claim.
    auto read =
        GiftItem::FromJson(game::Json{{"G", 99}, {"T", "x"}, {"Q", 1}, {"X", "2099-01-01T00:00:00Z"}}, true);
    EXPECT_EQ(read.ClaimTo(*account), Status::Error);
}

TEST_F(Gifts, VerifyBoundsWhatAGiftCodeMayCarry) {
    // Where a kind has a limit, the rows sit on both sides of it: gems pass at 10000 and fail at
    // 10001 and at 0, and a world unlock passes at 2, the last difficulty index, and fails at 3.
    // The belt slot shows that 0 isn't refused for every kind.
    const struct {
        Kind kind;
        const char* tag;
        int quantity;
        bool passes;
    } cases[] = {{Kind::Gems, "", 10000, true},
                 {Kind::Gems, "", 10001, false},
                 {Kind::Gems, "", 0, false},
                 {Kind::Medals, "", 1000, true},
                 {Kind::Currency, "zbd", 5, true},
                 {Kind::Currency, "btc", 5, false},
                 {Kind::AdRule, "rewarded", 1, true},
                 {Kind::AdRule, "rewarded|x", 1, false},
                 {Kind::StarterPack, "", 1, false},
                 {Kind::WorldUnlock, "desert", 2, true},
                 {Kind::WorldUnlock, "desert", 3, false},
                 {Kind::BeltSlot, "", 0, true}};
    test::ExpectLoggedError logged("");
    for (const auto& [kind, tag, quantity, passes] : cases)
        EXPECT_EQ(GiftItem(kind, tag, quantity).Verify(), passes)
            << static_cast<int>(kind) << " " << tag << " " << quantity;
}

TEST_F(Gifts, TheStoredFormRoundTrips) {
    GiftItem gift(Kind::Currency, "gem", 5, engine::DateTime(2027, 1, 2, 3, 4, 5, engine::DateTimeKind::Utc),
                  "quest");
    auto json = gift.ToJson();
    // Stored gifts depend on these key names and on the number 12 for a currency; renaming a key
    // or renumbering the kinds would change how they are read.
    EXPECT_EQ(json, (game::Json{{"GiftType", 12},
                                {"TagData", "gem"},
                                {"Quantity", 5},
                                {"ExpirationDate", "2027-01-02T03:04:05Z"},
                                {"Message", "quest"}}));
    EXPECT_EQ(GiftItem::FromJson(json).ToJson(), json);
    EXPECT_EQ(gift.ToString(), "[GIFT Currency gem x5]");
}

}  // namespace

namespace {

TEST_F(Gifts, ASkinGiftGoesToItsCharacterAndIsWornOnlyThere) {
    // One skin for the character being played and one for another, because what a claim changes
    // depends on whose skin it is.
    for (auto [skin, character] :
         {std::pair{"martin-suit", "player_martin"}, std::pair{"rosa-default", "rosa"}})
        AddEntry<game::CharacterSkin>(game::DataManager::Instance().CharacterSkins(),
                                      [&](game::CharacterSkin& made) {
                                          made.SkinTag = skin;
                                          made.TargetCharacter = character;
                                      });
    GiftItem pajamas(Kind::CharacterSkin, "martin-suit", 1);
    EXPECT_TRUE(pajamas.Verify());
    EXPECT_EQ(pajamas.CheckWith(*account), Status::OK);
    EXPECT_FALSE(account->SkinInventory->HasSkin("player_martin", "martin-suit"));
    EXPECT_EQ(pajamas.ClaimTo(*account), Status::OK);
    EXPECT_TRUE(account->SkinInventory->HasSkin("player_martin", "martin-suit"));
    EXPECT_EQ(account->SkinInventory->ActiveSkin, "martin-suit");
    EXPECT_EQ(pajamas.CheckWith(*account), Status::AlreadyOwned);

    // Another character's skin is kept for it, without changing what the player wears.
    EXPECT_EQ(GiftItem(Kind::CharacterSkin, "rosa-default", 1).ClaimTo(*account), Status::OK);
    EXPECT_TRUE(account->SkinInventory->HasSkin("rosa", "rosa-default"));
    EXPECT_EQ(account->SkinInventory->ActiveSkin, "martin-suit");

    // The claim and Verify word their errors differently, so each needs an expectation of its own.
    test::ExpectLoggedError unknown("does not exist");
    EXPECT_EQ(GiftItem(Kind::CharacterSkin, "clown", 1).ClaimTo(*account), Status::Error);
    test::ExpectLoggedError unverified("doesn't exist");
    EXPECT_FALSE(GiftItem(Kind::CharacterSkin, "clown", 1).Verify());
}

TEST_F(Gifts, RandomItemIdsPickAShopItemOfTheirKind) {
    auto& items = game::DataManager::Instance().Items();
    // Only the medkit, a sentry turret and a secret item that the shop never sells.
    auto item = [](const char* id, game::ItemType type, bool shop) {
        auto made = std::make_shared<game::GameItem>();
        made->id = id;
        made->type = type;
        made->showInShop = shop;
        return made;
    };
    auto medkit = items.GetItem("medkit", false);
    auto sentry = item("sentry", game::ItemType::TURRET, true);
    auto secret = item("secret", game::ItemType::OTHER, false);
    items.items = {medkit, sentry, secret};
    // The pick is random, so it is repeated to give a wrong candidate many chances to show up.
    for (int i = 0; i < 20; ++i) {
        // With true as the second argument the claim leaves the inventory alone: after 20 of these
        // and one plain claim, the sentry count is 1.
        EXPECT_EQ(game::GiftItem(Kind::Item, "random-turret", 1).ClaimTo(*account, true), Status::OK);
        EXPECT_EQ(items.GetItem("random-turret")->id, "sentry");
        EXPECT_EQ(items.GetItem("random-consumeable")->id, "medkit");
        EXPECT_NE(items.GetItem("random")->id, "secret");
    }
    EXPECT_EQ(GiftItem(Kind::Item, "random-turret", 1).ClaimTo(*account), Status::OK);
    EXPECT_EQ(account->ItemInventory->GetItemCount(*sentry), 1);
    // With just the unsold item left, "random" has no candidate and fails like an unknown id.
    items.items = {secret};
    test::ExpectLoggedError none("does not exist");
    EXPECT_EQ(GiftItem(Kind::Item, "random", 1).ClaimTo(*account), Status::Error);
}

}  // namespace
