/*
 * Drives a spawned player through its pickups and checks what reaches the session, the account and
 * the powerup in hand. Pickups made by hand are filled in between HoldCreation and
 * ReleaseCreation, and go straight to HandlePickup only after the release, so no test depends on
 * the player walking over them. Balances and inventories are read just before a pickup and
 * compared as differences, because the account may already hold something. Counters of the current
 * stage are compared with fixed values instead, which relies on a fresh session for each test.
 */
#include "player/player_fixture.h"

#include "account/gifts/meta_chest.h"
#include "account/inventories/character_inventory.h"
#include "account/inventories/equipment_inventory.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/gift_item.h"
#include "core/localization/loc_man.h"
#include "effects/pickups/pickup_object.h"
#include "effects/powerups/powerup.h"
#include "engine/content/content.h"
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "engine/scene/scene.h"
#include "flow/session/play_session.h"
#include "frontend/dialogs/stock_dialogs.h"
#include "presentation/popups/popup_spawner.h"
#include "ui/dialogs/dialog_manager.h"

namespace game::player_test {
namespace {

using PlayerPickups = PlayerTest;

TEST_F(PlayerPickups, CoinsCountTimesTheDropMultiplierIntoTheWalletAndTheRun) {
    auto& martin = SpawnPlayer("pistol");
    PlaySession* run = GameManager::Session();
    ASSERT_TRUE(run && run->Account && run->Account->Wallet);
    // The multiplier has to run before the coin is handed over. The coin's 5 must then arrive as
    // 10, in the wallet and in the stage's own count alike.
    run->MultiplierStart();
    const auto before = run->Account->Wallet->GetAmountOf(Currency::Dukat()).Amount();
    app->HoldCreation();
    auto coin = app->ActiveScene().CreateNode("coin")->AddComponent<PickupObject>();
    coin->valueType = PickupType::Dukats;
    coin->amount = 5;
    app->ReleaseCreation();
    EXPECT_TRUE(martin.HandlePickup(*coin));
    EXPECT_EQ(run->Account->Wallet->GetAmountOf(Currency::Dukat()).Amount(), before + 10);
    EXPECT_EQ(run->StageDukats, 10);
}

TEST_F(PlayerPickups, ASwappedOutPowerupGivesBackExactlyItsUsesWhateverTheBoost) {
    auto& martin = SpawnPlayer("pistol");
    ASSERT_TRUE(manager->PowerupPool);
    // A boost of 1 makes a wrongly repeated boost visible: the uses swapped back at the end would
    // then read 3 instead of 2.
    martin.CurrentStats->powerupCountBoost = 1;
    auto grenade = PowerupIndex::Instance().GetPowerup("frag-grenade");
    ASSERT_TRUE(grenade);
    // This gives the player something to lose. Without a powerup in hand, the next pickup would
    // swap nothing out and leave no drop to find.
    martin.HandlePowerupPickup(grenade, "zombie", 2);
    auto found = manager->PowerupPool->SpawnPowerup(martin.GroundPosition(), grenade, 4);
    ASSERT_TRUE(found);
    EXPECT_TRUE(martin.HandlePickup(*found));
    EXPECT_EQ(martin.CurrentPowerup->UsesRemaining(), 5);  // 4 found plus the boost
    // The two uses it carried lie at its feet now, marked as a swap's drop.
    PowerupPickup* dropped = nullptr;
    auto& scene = app->ActiveScene();
    // The drop is not returned by HandlePickup, so the scene is searched from its roots. The
    // pickup just taken is skipped by identity, since its object may still be in the scene, and
    // the flag rules out pickups that did not come from a swap.
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        for (const auto& pickup : scene.Root(i)->GetComponentsInChildren<PowerupPickup>(true))
            if (pickup.Get() != found.Get() && pickup->droppedBySwap) dropped = pickup.Get();
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->amount, 2);
    EXPECT_TRUE(martin.HandlePickup(*dropped));
    EXPECT_EQ(martin.CurrentPowerup->UsesRemaining(), 2);  // swapped back: no second boost
}

TEST_F(PlayerPickups, AChestKeyGoesIntoTheAccountsInboxAsTheStagesDeferredChest) {
    auto& martin = SpawnPlayer("pistol");
    PlaySession* run = GameManager::Session();
    ASSERT_TRUE(run && run->Account);
    const size_t before = run->Account->ChestInbox.size();
    app->HoldCreation();
    auto key = app->ActiveScene().CreateNode("key")->AddComponent<PickupObject>();
    key->valueType = PickupType::MetaChest;
    key->amount = 1;
    key->chest = std::make_shared<MetaChest>(run->GenerateStageChest(MetaChest::ChestType::Rare));
    app->ReleaseCreation();
    EXPECT_TRUE(martin.HandlePickup(*key));
    ASSERT_EQ(run->Account->ChestInbox.size(), before + 1);
    // The inbox keeps chests as JSON, so the checks below run on a chest read back from it. A
    // field lost in writing or reading would fail here too.
    const MetaChest stored = MetaChest::FromJson(run->Account->ChestInbox.back());
    EXPECT_EQ(stored.Type, MetaChest::ChestType::Rare);
    EXPECT_TRUE(stored.Defered);
    // The tag ties the chest to this very run through its signature, and the progression below
    // ties it to the stage it was found on.
    EXPECT_EQ(stored.SpecialTag, "STAGE_" + run->Signature());
    ASSERT_TRUE(stored.Progression);
    EXPECT_EQ(stored.Progression->CurrentStage(), run->Stage);
    EXPECT_EQ(run->StageChestsColected, 1);
}

TEST_F(PlayerPickups, GiftBoxesCardsShardsAndCropsGoIntoTheAccount) {
    auto& martin = SpawnPlayer("pistol");
    UserAccount& account = *GameManager::Session()->Account;
    app->HoldCreation();
    // Call this only while creation is held: the callers go on to set gifts, equipment or a
    // character on the returned object before the release.
    auto pickup = [&](PickupType type, int32_t amount) {
        auto object = app->ActiveScene().CreateNode("loot")->AddComponent<PickupObject>();
        object->valueType = type;
        object->amount = amount;
        return object;
    };
    auto box = pickup(PickupType::GiftBox, 1);
    // The two gifts differ in their expiry: the second ran out yesterday. Of the two, one must
    // reach the inventory, yet the box as a whole still counts as taken.
    box->gifts = {GiftItem(GiftItem::Type::Gems, "", 5),
                  GiftItem(GiftItem::Type::Gems, "", 5, engine::DateTime::UtcNow().AddDays(-1), "")};
    auto card = pickup(PickupType::Card, 3);
    card->equipment = DataManager::Instance().Equipment().Get("frost-aura");
    auto crops = pickup(PickupType::Crops, 4);
    auto shardNode = app->ActiveScene().CreateNode("shard");
    auto shard = shardNode->AddComponent<ShardPickup>();
    shard->valueType = PickupType::CharacterShard;
    shard->amount = 2;
    shard->SetCharacter(DataManager::Instance().Characters().Get("ranger"));
    app->ReleaseCreation();

    const std::size_t gifts = account.GiftInventory.size();
    EXPECT_TRUE(martin.HandlePickup(*box)) << "a box is used up even when a gift in it is refused";
    EXPECT_EQ(account.GiftInventory.size(), gifts + 1) << "the expired gift is lost";

    // The card was filled from the equipment data above. A failed lookup stops the test here,
    // before an empty card is handed over.
    ASSERT_TRUE(card->equipment);
    const int cards = account.EquipmentInventory->GetEquipmentCards("frost-aura");
    EXPECT_TRUE(martin.HandlePickup(*card));
    EXPECT_EQ(account.EquipmentInventory->GetEquipmentCards("frost-aura"), cards + 3);

    const int corn = account.Wallet->GetAmountOf(Currency::CropsCorn()).Amount();
    EXPECT_TRUE(martin.HandlePickup(*crops));
    EXPECT_EQ(account.Wallet->GetAmountOf(Currency::CropsCorn()).Amount(), corn + 4);

    // The shard count is optional, and a missing one is read as zero. An account without an entry
    // for this character must therefore go from 0 to 2.
    const int shards = account.CharacterInventory->GetCharacterShards("ranger").value_or(0);
    EXPECT_TRUE(martin.HandlePickup(*shard));
    EXPECT_EQ(account.CharacterInventory->GetCharacterShards("ranger").value_or(0), shards + 2);
}

TEST_F(PlayerPickups, TheFirstGiftBoxEverPausesTheGameForItsTipAndLaterBoxesDoNot) {
    auto& martin = SpawnPlayer("pistol");
    engine::Instantiate(*engine::Content::LoadTemplate("ui/dialogs/dialog_manager"));
    auto popups = engine::Instantiate(*engine::Content::LoadTemplate("templates/presentation/popups"))
                      ->GetComponent<PopupSpawner>();
    manager->SetWellKnown("PopupSpawner", popups);
    // The flag lives in the user data and would suppress the tip if it were already set, so it is
    // cleared to make the next box the first one.
    UserData::ClearKey(PopupSpawner::kGiftBoxTipShown);
    Step();
    // Each call makes a new box, so the second pickup further down differs from the first only in
    // the flag that the tip has set.
    const auto box = [&] {
        app->HoldCreation();
        auto object = app->ActiveScene().CreateNode("box")->AddComponent<PickupObject>();
        object->valueType = PickupType::GiftBox;
        object->amount = 1;
        object->gifts = {GiftItem(GiftItem::Type::Gems, "", 5), GiftItem(GiftItem::Type::Gems, "", 20)};
        app->ReleaseCreation();
        return object;
    };

    EXPECT_TRUE(martin.HandlePickup(*box()));
    // No frame is stepped between the pickup and this check, so the dialog must be on the stack by
    // the time HandlePickup returns.
    ASSERT_EQ(DialogManager::Instance().Stack().size(), 1u) << "one tip for a box of two gifts";
    auto tip = DialogManager::Instance().Stack().front().As<ImageMessageDialog>();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->messageText->text, LocMan::Get("POPUP_FIRST_GIFT_BOX"));
    EXPECT_EQ(tip->lowerLayer->icon, "icons/sunbeams");
    EXPECT_EQ(tip->upperLayer->icon, "icons/present");
    EXPECT_TRUE(UserData::GetBool(PopupSpawner::kGiftBoxTipShown));
    Step(30);
    EXPECT_TRUE(manager->IsGamePaused()) << "the tip holds the game";
    // The pause must end with the dialog. Sixty frames are given for the closing before the game
    // is expected to run again with an empty stack.
    tip->CloseForced();
    Step(60);
    EXPECT_FALSE(manager->IsGamePaused());
    EXPECT_TRUE(DialogManager::Instance().Stack().empty());

    EXPECT_TRUE(martin.HandlePickup(*box()));
    Step();
    EXPECT_TRUE(DialogManager::Instance().Stack().empty()) << "the tip shows once for good";
}

}  // namespace
}  // namespace game::player_test
