/*
 * Checks an inventory that keeps a stock of owned units and a belt of carried ones; a carried unit
 * still counts as part of the stock. The fixture supplies three items with different shares per
 * slot. Tests work on a fresh local inventory or its static functions, while the one on counters
 * uses the account's own inventory. Units have to be added before they can be equipped, since an
 * item that isn't owned is refused. Limits, the stored form and the exact order of events are
 * covered as well.
 */
#include "account/inventories/item_inventory.h"
#include "account/account_fixture.h"
#include "core/data/gift_item.h"
#include "core/data/items.h"

namespace {

using game::GameItem;
using game::ItemInventory;

/// The shipped medkit, three to a belt slot, beside two items of the test's own: grenades, one to
/// a slot, and flags, any number of which share one slot.
class Items : public test::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        auto& items = game::DataManager::Instance().Items();
        medkit = items.GetItem("medkit", false);
        ASSERT_TRUE(medkit);
        // The slot sums in the tests rest on this share. GoogleTest skips the test body after a
        // fatal failure in SetUp, so changed data stops here and not in a puzzling sum.
        ASSERT_EQ(medkit->maxEquipedAmount, 3);
        grenade = AddEntry<GameItem>(items.items, [](GameItem& item) {
            item.id = "grenade";
            item.maxEquipedAmount = 1;
        });
        flag = AddEntry<GameItem>(items.items, [](GameItem& item) {
            item.id = "flag";
            // Zero means no limit per slot, not no room.
            item.maxEquipedAmount = 0;
        });
    }
    std::shared_ptr<GameItem> medkit, grenade, flag;
};

// The result is the count divided by the share, rounded up: 7 medkits at 3 each fill 2 slots and
// start a third. No units take no slot.
TEST_F(Items, SlotsHoldUpToTheItemsShare) {
    const struct {
        int count, slots;
    } cases[] = {{0, 0}, {1, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}};
    for (const auto& [count, slots] : cases)
        EXPECT_EQ(ItemInventory::Slots(*medkit, count), slots) << count;
    EXPECT_EQ(ItemInventory::Slots(*flag, 500), 1);
}

TEST_F(Items, TheBeltIsEmptyUntilAUnitGoesIn) {
    ItemInventory inventory;
    EXPECT_FALSE(inventory.AnythingInBelt());
    EXPECT_FALSE(inventory.HasItem(*medkit));
    inventory.AddItem(*medkit, 4);
    EXPECT_TRUE(inventory.HasItem(*medkit));
    EXPECT_FALSE(inventory.AnythingInBelt()) << "owned, not carried";
    ASSERT_TRUE(inventory.EquipItem(*medkit, false, 4));
    EXPECT_TRUE(inventory.AnythingInBelt());
    // GetSlotCount works from the number passed in, SlotsInUse from what the belt holds; for 4
    // medkits they must agree.
    EXPECT_EQ(inventory.GetSlotCount(*medkit, 4), inventory.SlotsInUse(*medkit));
    inventory.UnequipAllItems();
    EXPECT_FALSE(inventory.AnythingInBelt());
}

TEST_F(Items, PickupRoomCountsWhatFitsIntoTheLastSlot) {
    ItemInventory inventory;
    inventory.AddItem(*grenade, 10);
    inventory.AddItem(*medkit, 10);
    ASSERT_TRUE(inventory.EquipItem(*grenade, false, 1));
    ASSERT_TRUE(inventory.EquipItem(*medkit, false, 2));
    // Two medkits leave 1 place in their slot. The grenade takes the second of the 3 slots a new
    // inventory has, so the free one adds 3.
    EXPECT_EQ(inventory.GetMaxPickupCount(*medkit), 1 + 3);
    inventory.UnequipItem(*grenade);
    // Equipping adds to what is carried: 2 and 2 make 4 medkits in 2 slots, with 2 places left in
    // the second.
    inventory.EquipItem(*medkit, false, 2);
    EXPECT_EQ(inventory.UsedSlots(), 2);
    EXPECT_EQ(inventory.GetMaxPickupCount(*medkit), 2 + 3);
    inventory.EquipItem(*medkit, false, 2);
    // Six medkits fill both slots exactly, so a full last slot must add 0, not 3.
    EXPECT_EQ(inventory.GetMaxPickupCount(*medkit), 0 + 3);
}

TEST_F(Items, DiscardingThrowsAwayTheLastSlot) {
    ItemInventory inventory;
    inventory.AddItem(*medkit, 7);
    inventory.EquipItem(*medkit, false, 7);
    // The last slot holds what the full ones leave over: of 7 units, 1 goes. With 6 the last slot
    // is full, so the next call takes 3. Belt and stock shrink together.
    inventory.DiscardBeltItem(*medkit);
    EXPECT_EQ(inventory.EquipedItemAmount(*medkit), 6);
    EXPECT_EQ(inventory.GetItemCount(*medkit), 6);
    inventory.DiscardBeltItem(*medkit);
    EXPECT_EQ(inventory.EquipedItemAmount(*medkit), 3);
    // Units that all share one slot go at once, with no division by their share.
    inventory.AddItem(*flag, 40);
    inventory.EquipItem(*flag, false, 40);
    EXPECT_EQ(inventory.UsedSlots(), 2);
    inventory.DiscardBeltItem(*flag);
    EXPECT_EQ(inventory.EquipedItemAmount(*flag), 0);
    EXPECT_EQ(inventory.GetItemCount(*flag), 0);
    EXPECT_EQ(inventory.UsedSlots(), 1);
}

TEST_F(Items, TheStockStopsAtItsLimit) {
    ItemInventory inventory;
    inventory.AddItem(*grenade, 998);
    // 998 and 5 make 1003, over the limit of 1000, so the whole addition is refused. With the
    // third argument true the stock is filled to 1000, yet the result is still false because some
    // units were left out.
    EXPECT_FALSE(inventory.AddItem(*grenade, 5));
    EXPECT_EQ(inventory.GetItemCount(*grenade), 998);
    EXPECT_FALSE(inventory.AddItem(*grenade, 5, true));
    EXPECT_EQ(inventory.GetItemCount(*grenade), 1000);
    // Taking off an item that isn't carried still reports success.
    EXPECT_TRUE(inventory.UnequipItem(*medkit));
    for (int i = 0; i < 4; ++i)
        inventory.IncreaseSlots();
    EXPECT_EQ(inventory.UnlockedSlots, 5);
}

TEST_F(Items, TheStoredFormIsCheckedAgainstTheItems) {
    // Stored slot counts are brought into the range 3 to 5, and a missing count gives 3.
    const struct {
        game::Json json;
        int slots;
    } cases[] = {{game::Json{{"unlockedSlots", 1}}, 3},
                 {game::Json{{"unlockedSlots", 9}}, 5},
                 {game::Json{{"items", game::Json::object()}}, 3}};
    for (const auto& [json, slots] : cases)
        EXPECT_EQ(ItemInventory::FromJson(json)->UnlockedSlots, slots);

    test::ExpectLoggedError lost("Deserialization error");
    auto read =
        ItemInventory::FromJson(game::Json{{"items", {{"medkit", 2}, {"laser", 3}, {"grenade", 5000}}},
                                           {"equipedItems", {{"medkit", 4}}},
                                           {"unlockedSlots", 4}});
    EXPECT_EQ(read->GetItemCount(*medkit), 2);
    // The stored belt asks for 4 medkits while 2 are owned; the entry is dropped whole, not cut
    // down to 2. The 5000 grenades are likewise dropped, not capped at 1000.
    EXPECT_EQ(read->EquipedItemAmount(*medkit), 0);
    EXPECT_EQ(read->GetItemCount(*grenade), 0);
    // Three entries are refused but two messages are expected, so messages can't be counted as one
    // per entry.
    EXPECT_EQ(lost.Count(), 2);
    EXPECT_EQ(read->ToJson(),
              (game::Json{
                  {"items", {{"medkit", 2}}}, {"equipedItems", game::Json::object()}, {"unlockedSlots", 4}}));
}

TEST_F(Items, UseAndEquipCountForThePlayer) {
    auto& account = game::Account::MyAccount();
    auto& inventory = *account.ItemInventory;
    inventory.AddItem(*medkit, 2);
    inventory.EquipItem(*medkit, true, 2);
    inventory.OnUse(*medkit, true);
    EXPECT_EQ(inventory.GetItemCount(*medkit), 1);
    EXPECT_EQ(account.Counters().GetCounter("meta.items.use.medkit")->IntValue(), 1);
    // This counter goes by units, not calls: one call equipped 2.
    EXPECT_EQ(account.Counters().GetCounter("meta.items.equip.medkit")->IntValue(), 2);
    // One medkit is left in stock, so 1000 more would make 1001 and the gift can't be claimed.
    EXPECT_EQ(game::GiftItem(game::GiftItem::Type::Item, "medkit", 1000).CheckWith(account),
              game::GiftItem::ClaimStatus::NoRoom);
}

}  // namespace

namespace {

TEST_F(Items, ChangesToTheBeltAndTheStockAreToldOncePerChange) {
    ItemInventory inventory;
    std::vector<std::string> heard;
    // Declared after the inventory and the list, so it is destroyed before both; the handlers hold
    // the list by reference.
    engine::Subscriptions listening;
    const auto hear = [&](const char* what) {
        return [&heard, what](const GameItem& item) { heard.push_back(std::string(what) + " " + item.id); };
    };
    listening += inventory.OnEquip.Subscribe(hear("equip"));
    listening += inventory.OnUneqip.Subscribe(hear("unequip"));
    listening += inventory.OnAdded.Subscribe(hear("added"));
    listening += inventory.OnRemove.Subscribe(hear("removed"));
    listening += inventory.OnSlotIncrease.Subscribe([&] { heard.push_back("slot"); });

    inventory.AddItem(*medkit, 5);
    inventory.AddItem(*medkit, 1000);  // over the limit: refused, and not told
    EXPECT_FALSE(inventory.EquipItem(*grenade, true));
    // Four units equipped in one call give one event.
    inventory.EquipItem(*medkit, true, 4);
    inventory.UnequipItem(*grenade);  // not in the belt: nothing to tell
    inventory.UnequipItem(*medkit, 1);
    // After one unit was taken off, the belt holds 3 medkits in a single slot. All 3 go, and the
    // stock falls from 5 to 2.
    inventory.DiscardBeltItem(*medkit);  // the stock is told, the belt is not
    inventory.AddItem(*grenade, 1);
    inventory.EquipItem(*grenade, true);
    inventory.UnequipAllItems();
    inventory.IncreaseSlots();
    inventory.IncreaseSlots();
    inventory.IncreaseSlots();  // past five slots: nothing opens
    EXPECT_EQ(heard, (std::vector<std::string>{"added medkit", "equip medkit", "unequip medkit",
                                               "removed medkit", "added grenade", "equip grenade",
                                               "unequip grenade", "slot", "slot"}));
    EXPECT_EQ(inventory.EquipedItems().size(), 0u);
    // The list has one entry per item, not per unit: 2 medkits and 1 grenade give 2 entries.
    ASSERT_EQ(inventory.UnequipedItems().size(), 2u);
    EXPECT_EQ(inventory.UnequipedItems()[0]->id, "medkit");
    EXPECT_EQ(inventory.GetItemCount(*medkit), 2);
}

}  // namespace
