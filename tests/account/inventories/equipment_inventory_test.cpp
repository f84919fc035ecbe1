/*
 * Checks what the equipment inventory keeps: owned items with their levels, cards and mastery
 * points per item tag, and the item in each slot. Cards come first; enough of them unlock an item,
 * further ones pay for upgrades together with dukats, and too little mastery can hold an upgrade
 * back. A slot refers to the owned entry itself, so a new level shows there without equipping
 * again. The test items record what is done to the character and can be told to fail, which the
 * swap and failure tests build on.
 */
#include "account/inventories/equipment_inventory.h"
#include "account/account_fixture.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "player/weapons/weapon_controller.h"
#include "support/log_guard.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using game::EquipmentInventory;
using game::EquipmentSlotType;

/// An item that says what was put on and taken off the character, and refuses when asked to.
class RecordingItem : public game::EquipmentItem {
public:
    // Logs before it answers, so a refused attempt appears in the log too. The line ends in
    // "first" when there is a player and firstTime is set, and in "-" otherwise.
    bool Equip(engine::Object* player, int32_t itemLevel, bool firstTime) override {
        if (log)
            log->push_back(
                fmt::format("on {} {} {}", uniqueTag, itemLevel, player && firstTime ? "first" : "-"));
        return !refuse;
    }
    // Taking off succeeds without condition, so when a swap fails in these tests it is the new
    // item that refused.
    bool Unequip(engine::Object*) override {
        if (log) log->push_back("off " + uniqueTag);
        return true;
    }
    void GatherCustomTraits(std::vector<std::shared_ptr<game::EquipmentTrait>>&, int32_t) override {}
    // Throws before it records, so applied keeps the last level that went through.
    void ApplyLevel(int32_t level) override {
        if (refuseLevel) throw std::runtime_error("its template is gone");
        applied = level;
    }
    bool refuse = false, refuseLevel = false;
    // -1 means that no level has been applied yet; 0 couldn't say so, being a real level.
    int applied = -1;
    // Owned by the test that sets it, which must keep it alive while the item is put on or taken
    // off. Null records nothing.
    std::vector<std::string>* log = nullptr;
};

/// Three head items of the test's own: a common helmet whose levels take 2, 3, 4 and 5 cards and
/// 0, 10, 20 and 30 dukats; a rare cap that takes neither; and epic boots whose levels 1 and 2 ask
/// for mastery levels 1 and 2, with mastery caps of 0, 10, 30, 60, 100 and 150.
class Equipment : public test::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        // Row 0 is the unlock, so an upgrade reads the row of the level it leads to: going from
        // level 1 to level 2 takes 4 cards here and 20 dukats in the price table.
        UseTable("equipment-cards", "Common,Rare,Epic,Legendary\n2,0,0,0\n3,0,0,0\n4,0,0,0\n5,0,0,0\n");
        UseTable("equipment-price",
                 "Common,Rare,Epic,Legendary,None\n0,0,0,0,0\n10,0,0,0,0\n20,0,0,0,0\n30,0,0,0,0\n");
        UseTable("equipment-mastery",
                 "Common,Rare,Epic,Legendary,None\n0,0,0,0,0\n0,0,1,0,0\n0,0,2,0,0\n0,0,3,0,0\n");
        auto& data = game::DataManager::Instance();
        // The mastery caps are written straight into the cache, and just for Epic, the rarity of
        // the boots.
        data.Cache().masteryCaps[static_cast<std::size_t>(game::GeneralRarity::Epic)] =
            std::array<int32_t, 6>{0, 10, 30, 60, 100, 150};
        // Builds the set-up function for one item. It captures by value, so the function it
        // returns stays valid after this call has ended.
        auto head = [](const char* tag, game::GeneralRarity rarity, bool cards) {
            return [=](RecordingItem& item) {
                item.uniqueTag = tag;
                item.icon = std::string("icons/") + tag;
                // All three go to the head slot, the boots included, so that they compete for the
                // same place.
                item.targetSlot = EquipmentSlotType::Head;
                item.rarity = rarity;
                item.maxLevel = 3;
                item.cardsRequired = cards;
            };
        };
        helmet =
            AddEntry<RecordingItem>(data.Equipment(), head("test-helmet", game::GeneralRarity::Common, true));
        cap = AddEntry<RecordingItem>(data.Equipment(), head("test-cap", game::GeneralRarity::Rare, false));
        boots =
            AddEntry<RecordingItem>(data.Equipment(), head("test-boots", game::GeneralRarity::Epic, false));
    }
    // These point to the items in the shared data, so setting refuse, refuseLevel or log here acts
    // on what the inventory uses.
    std::shared_ptr<RecordingItem> helmet, cap, boots;
};

TEST_F(Equipment, AddingAtAHigherLevelRaisesTheEquippedEntryToo) {
    EquipmentInventory inventory;
    ASSERT_TRUE(inventory.AddEquipment(*cap, false, 0));
    ASSERT_TRUE(inventory.EquipItem(*cap, false));
    // Adding an owned item at a higher level counts as a success and raises it from 0 to 2. Level
    // 1 is then refused and must not bring it back down.
    EXPECT_TRUE(inventory.AddEquipment(*cap, false, 2));
    EXPECT_FALSE(inventory.AddEquipment(*cap, false, 1));
    EXPECT_EQ(inventory.GetEquipmentLevel("test-cap"), 2);
    EXPECT_EQ(inventory.GetEquippedItem(EquipmentSlotType::Head)->level, 2);
    // The slot and the owned list give the same entry, not two copies, which is why the new level
    // shows in both.
    EXPECT_EQ(inventory.GetEquippedItem(EquipmentSlotType::Head), inventory["test-cap"]);
}

// What the upgrade carries beyond the account may fail, and so may a listener: each failure is
// logged and the upgrade, paid once, stands.
TEST_F(Equipment, AnUpgradeStandsWhenItsLevelOrItsListenerFails) {
    auto& account = game::Account::MyAccount();
    auto& inventory = *account.EquipmentInventory;
    // Added before any cards arrive, so none are taken for the unlock and all 3 go to level 1.
    inventory.AddEquipment(*helmet, false);
    inventory.AddEquipmentCards(*helmet, 3, false);
    account.Wallet->AddAmount(game::Currency::Dukat(), 10);
    inventory.IncreaseLevel(*helmet);
    // Shows that an upgrade hands the new level to the item, so the failure set up next hits a
    // step that is really taken.
    EXPECT_EQ(helmet->applied, 1);
    helmet->refuseLevel = true;
    auto listener = inventory.OnEquipmentUpgraded.Subscribe(
        [](const std::shared_ptr<game::OwnedEquipment>&) { throw std::runtime_error("a listener broke"); });
    // Exactly the price of level 2, 4 cards and 20 dukats. The zeros at the end then show that the
    // upgrade was paid although two steps failed.
    inventory.AddEquipmentCards(*helmet, 4, false);
    account.Wallet->AddAmount(game::Currency::Dukat(), 20);
    test::ExpectLoggedError level("Weapon level increase, set WC level error: its template is gone");
    test::ExpectLoggedError event("Weapon level increase, invoke event error: a listener broke");
    // Both failures come from this one call: the listener is still told after applying the level
    // has thrown.
    inventory.IncreaseLevel(*helmet);
    EXPECT_EQ(level.Count(), 1);
    EXPECT_EQ(event.Count(), 1);
    EXPECT_EQ(inventory.GetEquipmentLevel("test-helmet"), 2);
    EXPECT_EQ((*account.Wallet)[game::Currency::Dukat()], 0);
    EXPECT_EQ(inventory.GetEquipmentCards("test-helmet"), 0);
}

TEST_F(Equipment, CardsUnlockAndUpgradesPayCardsAndDukats) {
    auto& account = game::Account::MyAccount();
    auto& inventory = *account.EquipmentInventory;
    inventory.AddEquipmentCards(*helmet, 4, true);
    EXPECT_EQ(inventory.CheckForNewEquipment(true).size(), 1u);
    // Four cards less the 2 for the unlock leave 2, one short of the 3 for level 1.
    EXPECT_EQ(inventory.GetEquipmentCards("test-helmet"), 2);
    // The counter's name holds the slot between the action and the tag, unlike that of a
    // character, where the tag follows directly.
    EXPECT_EQ(account.Counters().GetCounter("meta.equipment.unlock.Head.test-helmet")->IntValue(), 1);
    EXPECT_FALSE(inventory.CanUpgradeEquipment(*helmet)) << "3 cards needed";
    inventory.AddEquipmentCards(*helmet, 1, false);
    EXPECT_FALSE(inventory.CanUpgradeEquipment(*helmet)) << "no dukats";
    // Level 1 costs 10 dukats, so 5 of the 15 remain.
    account.Wallet->AddAmount(game::Currency::Dukat(), 15);
    // Equipped before the upgrade, so that the slot can be seen to follow the entry to level 1.
    inventory.EquipItem(*helmet, true);
    inventory.IncreaseLevel(*helmet);
    EXPECT_EQ(inventory.GetEquipmentLevel("test-helmet"), 1);
    EXPECT_EQ(inventory.GetEquippedItem(EquipmentSlotType::Head)->level, 1);
    EXPECT_EQ((*account.Wallet)[game::Currency::Dukat()], 5);
    EXPECT_EQ(inventory.GetEquipmentCards("test-helmet"), 0);
    EXPECT_EQ(account.Counters().GetCounter("meta.equipment.upgrade.Head.test-helmet")->IntValue(), 1);
}

TEST_F(Equipment, QueriesBySlotListOwnedThenCardedItemsAndTheNextLevelsNeeds) {
    auto& account = game::Account::MyAccount();
    auto& inventory = *account.EquipmentInventory;
    std::vector<std::string> added;
    // Adding cards must not raise this event, and neither may the second try with the cap, so a
    // single tag is expected.
    auto subscription =
        inventory.OnEquipmentAdded.Subscribe([&](const std::shared_ptr<game::OwnedEquipment>& entry) {
            added.push_back(entry->definition->uniqueTag);
        });
    // The boots come before the helmet on purpose. The data has the helmet first, so the expected
    // list can't come from the order of the data.
    inventory.AddEquipmentCards(*boots, 2, false);
    inventory.AddEquipmentCards(*cap, 0, false);
    inventory.AddEquipmentCards(*helmet, 3, false);
    ASSERT_TRUE(inventory.AddEquipment(*cap, false));
    EXPECT_FALSE(inventory.AddEquipment(*cap, false)) << "owned already: nothing is added";
    EXPECT_EQ(added, std::vector<std::string>{"test-cap"});

    const auto owned = inventory.GetOwnedItemsOfType(EquipmentSlotType::Head);
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_EQ(owned[0]->definition->uniqueTag, "test-cap");
    // Cards of items not owned, in the order of the cards; none of 0 cards, none of another slot.
    std::vector<std::string> carded;
    for (const auto& item : inventory.GetNotOwnedWithCardsItemsOfType(EquipmentSlotType::Head))
        carded.push_back(item->uniqueTag);
    EXPECT_EQ(carded, (std::vector<std::string>{"test-boots", "test-helmet"}));
    EXPECT_TRUE(inventory.GetNotOwnedWithCardsItemsOfType(EquipmentSlotType::MainWeapon).empty());

    // The next level of the helmet takes 3 cards and 10 dukats.
    EXPECT_FALSE(inventory.HasEquipmentCardCountForNextUpgrade("test-helmet")) << "not owned";
    EXPECT_FALSE(inventory.HasEquipmentGemCount("test-helmet")) << "not owned";
    // Here the cards are already held, so the unlock takes 2 of the 3 and leaves 1. The 2 added
    // below then make up the 3 for level 1.
    inventory.AddEquipment(*helmet, false);
    EXPECT_FALSE(inventory.HasEquipmentCardCountForNextUpgrade("test-helmet")) << "the first 2 unlocked it";
    inventory.AddEquipmentCards(*helmet, 2, false);
    EXPECT_TRUE(inventory.HasEquipmentCardCountForNextUpgrade("test-helmet"));
    // HasEquipmentGemCount looks at dukats, whatever its name says: 9 are one short of the price
    // of level 1.
    account.Wallet->AddAmount(game::Currency::Dukat(), 9);
    EXPECT_FALSE(inventory.HasEquipmentGemCount("test-helmet"));
    account.Wallet->AddAmount(game::Currency::Dukat(), 1);
    EXPECT_TRUE(inventory.HasEquipmentGemCount("test-helmet"));
}

TEST_F(Equipment, MasteryGatesTheUpgrades) {
    EquipmentInventory inventory;
    // -1 sets an item that isn't owned apart from an owned one at mastery level 0.
    EXPECT_EQ(inventory.GetEquipmentMasteryLevel("test-boots"), -1);
    EXPECT_FALSE(inventory.HasEquipmentMasteryForNextUpgrade("test-boots"));
    ASSERT_TRUE(inventory.AddEquipment(*boots, false, 0));
    EXPECT_EQ(inventory.GetEquipmentMasteryLevel("test-boots"), 0);
    // The boots take no cards and their price column is 0, so mastery alone decides.
    EXPECT_FALSE(inventory.CanUpgradeEquipment(*boots, false));
    // A cap has to be passed, not just reached: 10 points are still level 0, 11 are level 1, and
    // 31 pass the cap of 30 for level 2. 500 points are beyond the last cap and give 4. The
    // upgrade to level 1 asks for mastery 1, so it opens between 10 and 11.
    const struct {
        int points, level;
        bool upgrade;
    } cases[] = {{5, 0, false}, {10, 0, false}, {11, 1, true}, {31, 2, true}, {500, 4, true}};
    int held = 0;
    for (const auto& [points, level, upgrade] : cases) {
        // The call adds to what is there, so the points already held are subtracted: going from 11
        // to 31 adds 20.
        inventory.AddEquipmentMastery(*boots, points - held, false);
        held = points;
        EXPECT_EQ(inventory.GetEquipmentMasteryLevel("test-boots"), level) << points;
        EXPECT_EQ(inventory.CanUpgradeEquipment(*boots, false), upgrade) << points;
    }
    inventory.AddEquipment(*boots, false, 3);
    EXPECT_FALSE(inventory.HasEquipmentMasteryForNextUpgrade("test-boots")) << "at the top level";
}

TEST_F(Equipment, ASwapEmptiesTheSlotFirst) {
    EquipmentInventory inventory;
    inventory.AddEquipment(*cap, false);
    inventory.AddEquipment(*helmet, false);
    std::vector<std::pair<std::string, std::string>> changes;
    // Either side can be null: there is no old item when a slot is filled for the first time, and
    // no selected one when it is emptied.
    auto subscription = inventory.OnSelectionChange.Subscribe([&](auto old, auto selected) {
        changes.emplace_back(old ? old->definition->uniqueTag : "-",
                             selected ? selected->definition->uniqueTag : "-");
    });
    inventory.EquipItem(*cap, false);
    inventory.EquipItem(*helmet, false);
    // The swap is told in two steps: the cap makes way for nothing, then the helmet arrives, with
    // the cap still named as the old item.
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{
                           {"-", "test-cap"}, {"test-cap", "-"}, {"test-cap", "test-helmet"}}));
    // Neither part of the data nor owned, so it can't be equipped.
    RecordingItem sword;
    sword.uniqueTag = "sword";
    EXPECT_FALSE(inventory.EquipItem(sword, false));
}

// Gives the items a character to be put on. It needs no content, as RecordingItem just tests the
// pointer for null.
class Player : public engine::Object {};

TEST_F(Equipment, EquippingPutsTheItemOnTheCharacterAndARefusalLeavesTheSlotEmpty) {
    std::vector<std::string> log;
    // Both items write into one log, which makes the order between them visible.
    cap->log = helmet->log = &log;
    Player player;
    EquipmentInventory inventory;
    inventory.AddEquipment(*cap, false);
    inventory.AddEquipment(*helmet, false, 2);
    EXPECT_TRUE(inventory.EquipItem(*cap, false, false, &player, true));
    EXPECT_TRUE(inventory.EquipItem(*cap, false, false, &player));  // already on: not again
    helmet->refuse = true;
    // The cap has already come off when the helmet refuses, and it isn't put back.
    EXPECT_FALSE(inventory.EquipItem(*helmet, false, false, &player));
    EXPECT_FALSE(inventory.IsEquipped("test-cap"));
    EXPECT_FALSE(inventory.IsEquipped("test-helmet"));
    helmet->refuse = false;
    EXPECT_TRUE(inventory.EquipItem("test-helmet", false, &player));
    EXPECT_TRUE(inventory.UnequipItem(*cap, &player));  // the slot's item comes off, whichever is named
    // Equipping the cap again leaves no line. The refused helmet leaves an "on" without an "off"
    // of its own, because it logs before refusing; the second "on" is the attempt that succeeded.
    EXPECT_EQ(log, (std::vector<std::string>{"on test-cap 0 first", "off test-cap", "on test-helmet 2 -",
                                             "on test-helmet 2 -", "off test-helmet"}));
}

TEST_F(Equipment, TheStoredFormComesBack) {
    EquipmentInventory inventory;
    inventory.AddEquipment(*cap, false, 1);
    inventory.EquipItem(*cap, false);
    inventory.AddEquipmentCards(*helmet, 1, false);
    // The stored form has to carry a level, a filled slot and the cards of an item that isn't
    // owned.
    auto json = inventory.ToJson();
    EXPECT_EQ(EquipmentInventory::FromJson(json)->ToJson(), json);
    // A save that owns nothing comes back with the pistol at level 0, not with an empty inventory.
    EXPECT_EQ(EquipmentInventory::FromJson(game::Json{{"owned", game::Json::array()}})->ToJson()["owned"],
              (game::Json{{"pistol", 0}}));
}

// A damaged save names each thing it skips and keeps the rest: the levels, cards and mastery of
// the items it knows, and every slot that names an owned item, which goes into its own slot
// whatever slot it was stored under.
TEST_F(Equipment, ADamagedStoredFormNamesWhatItSkipsAndKeepsTheRest) {
    // Each slot is a case of its own. "Head" is read despite its capital, the pistol under "chest"
    // moves to the main weapon, "hands" isn't a known slot, the helmet under "feet" has cards but
    // isn't owned, and the null under "aura" stands for an empty slot.
    const game::Json json = {{"owned", {{"test-cap", 1}, {"pistol", 2}, {"laser", 3}}},
                             {"cards", {{"test-helmet", 1}, {"laser", 4}}},
                             {"mastery", {{"test-boots", 7}}},
                             {"slots",
                              {{"Head", "test-cap"},
                               {"chest", "pistol"},
                               {"hands", "test-cap"},
                               {"feet", "test-helmet"},
                               {"aura", nullptr}}}};
    const char* const skipped[] = {
        "Deserialization error: equipment item 'laser' does exist in current dataset!",
        "Deserialization error: equipment slot 'hands' does exist in current dataset!",
        "Deserialization error: equipped item 'test-helmet' is not owned!",
    };
    // Held by pointer, so the vector can grow without moving the expectations, and all of them
    // stay in place until the test ends.
    std::vector<std::unique_ptr<test::ExpectLoggedError>> expected;
    for (const char* text : skipped)
        expected.push_back(std::make_unique<test::ExpectLoggedError>(text));
    const auto read = EquipmentInventory::FromJson(json);
    EXPECT_EQ(expected[0]->Count(), 2) << "once for its level, once for its cards";
    EXPECT_EQ(expected[1]->Count(), 1);
    EXPECT_EQ(expected[2]->Count(), 1);
    ASSERT_TRUE(read->GetEquippedItem(EquipmentSlotType::Head));
    EXPECT_EQ(read->GetEquippedItem(EquipmentSlotType::Head)->level, 1);
    ASSERT_TRUE(read->GetEquippedItem(EquipmentSlotType::MainWeapon));
    EXPECT_EQ(read->GetEquippedItem(EquipmentSlotType::MainWeapon)->definition->uniqueTag, "pistol");
    EXPECT_EQ(read->GetEquippedItem(EquipmentSlotType::MainWeapon)->level, 2);
    // The slot that the pistol was stored under stays empty; otherwise one item would be worn in
    // two places.
    EXPECT_EQ(read->GetEquippedItem(EquipmentSlotType::Chest), nullptr);
    EXPECT_EQ(read->GetEquipmentCards("test-helmet"), 1);
    // Written again, it holds all that it read.
    const auto written = read->ToJson();
    // What was skipped is gone for good: "laser" doesn't come back when the inventory is written.
    EXPECT_EQ(written["owned"], (game::Json{{"test-cap", 1}, {"pistol", 2}}));
    EXPECT_EQ(written["mastery"], (game::Json{{"test-boots", 7}}));
    EXPECT_EQ(written["slots"]["head"], "test-cap");
    EXPECT_EQ(written["slots"]["mainWeapon"], "pistol");
}

TEST_F(Equipment, SlotQueriesAnswerForEmptyOwnedAndEquippedItems) {
    // The helmet is owned at level 1 and equipped, 2 cards left; the boots are owned at 0 with 15
    // mastery points; the cap is not owned but has 1 card; the main-weapon slot holds nothing.
    EquipmentInventory inventory;
    inventory.AddEquipment(*helmet, false, 1);
    inventory.AddEquipment(*boots, false, 0);
    // The helmet is owned by now, so these cards aren't used up by an unlock and both remain.
    inventory.AddEquipmentCards(*helmet, 2, false);
    inventory.AddEquipmentCards(*cap, 1, false);
    inventory.AddEquipmentMastery(*boots, 15, false);
    ASSERT_TRUE(inventory.EquipItem(*helmet, false));

    const auto head = EquipmentSlotType::Head, weapon = EquipmentSlotType::MainWeapon;
    // Numbers, flags and tags are all turned into text, so that one table can hold every kind of
    // answer.
    struct Case {
        const char* what;
        std::string got, expected;
    };
    // The queries run while this table is being built, against one unchanged state; the loop
    // merely compares. Calls that change the inventory, such as the resets below, have to stay
    // after it.
    const std::vector<Case> cases = {
        {"tag of the equipped", inventory.GetEquippedItemTag(head), "test-helmet"},
        {"tag of an empty slot", inventory.GetEquippedItemTag(weapon), ""},
        {"level of the equipped", std::to_string(inventory.GetEquippedItemLevel(head)), "1"},
        {"level of an empty slot", std::to_string(inventory.GetEquippedItemLevel(weapon)), "-1"},
        {"owned of a slot", std::to_string(inventory.GetOwnedItemCountOfType(head)), "2"},
        {"owned of an empty slot", std::to_string(inventory.GetOwnedItemCountOfType(weapon)), "0"},
        {"all owned", std::to_string(inventory.OwnedEquipmentCount()), "2"},
        {"owned in its slot", inventory.GetOwnedItem(head, "test-boots") ? "yes" : "no", "yes"},
        {"owned in another slot", inventory.GetOwnedItem(weapon, "test-boots") ? "yes" : "no", "no"},
        {"not owned", inventory.GetOwnedItem(head, "test-cap") ? "yes" : "no", "no"},
        {"cards reach", inventory.HasEquipmentCardCount("test-helmet", 2) ? "yes" : "no", "yes"},
        {"cards short", inventory.HasEquipmentCardCount("test-helmet", 3) ? "yes" : "no", "no"},
        {"no card entry, none asked", inventory.HasEquipmentCardCount("test-boots", 0) ? "yes" : "no", "no"},
        {"no definition", inventory.HasEquipment(nullptr) ? "yes" : "no", "no"},
        {"a definition owned", inventory.HasEquipment(boots.get()) ? "yes" : "no", "yes"},
        // Boots: 15 points are mastery level 1 (caps 10, 30), so 15 more reach level 2.
        {"mastery to the next level",
         std::to_string(inventory.EquipmentMasteryNeededForNextLevel("test-boots")), "15"},
        {"mastery of an item not owned",
         std::to_string(inventory.EquipmentMasteryNeededForNextLevel("test-cap")), "0"},
        {"cards report", inventory.EquipmentCardsListReportForm(head), "test-helmet: 2; test-cap: 1"},
        {"levels report", inventory.EquipmentLevelsListReportForm(head), "test-helmet: 1; test-boots: 0"},
        {"empty report", inventory.EquipmentLevelsListReportForm(weapon), ""},
        {"a weapon raised", inventory.HasUpgradedAnyWeapon() ? "yes" : "no", "no"},
        {"anything raised", inventory.HasUpgradedAnyEquipment() ? "yes" : "no", "yes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;

    // Items that have cards but aren't owned are wrapped in entries of level -1, the same type as
    // an owned entry, so a caller has to look at the level to tell them apart.
    const auto asLevels = inventory.GetNotOwnedWithCardsItemsOfTypeAsLevels(head);
    ASSERT_EQ(asLevels.size(), 1u);
    EXPECT_EQ(asLevels[0]->definition->uniqueTag, "test-cap");
    EXPECT_EQ(asLevels[0]->level, -1);
    EXPECT_FALSE(inventory.IsOwned("test-cap")) << "the entry of level -1 is not the inventory's";

    inventory.DEV_ResetLevel(*helmet);
    EXPECT_EQ(inventory.GetEquippedItemLevel(head), 0) << "reset in place, the slot sees it";
    // Resetting an item that isn't owned must not add it at level 0.
    inventory.DEV_ResetLevel(*cap);
    EXPECT_FALSE(inventory.IsOwned("test-cap"));
}

TEST_F(Equipment, ARunsWeaponIsFoundAmongTheOwnedItemsByItsTag) {
    // The weapon's scene comes first: an application of its own starts with the game's data afresh.
    engine::Application app;
    auto rifle = AddEntry<RecordingItem>(game::DataManager::Instance().Equipment(), [](RecordingItem& item) {
        item.uniqueTag = "test-rifle";
        item.icon = "icons/test-rifle";
        item.targetSlot = EquipmentSlotType::MainWeapon;
    });
    auto weapon = app.ActiveScene().CreateNode("weapon")->AddComponent<game::WeaponController>();
    // The tag is the link between the weapon in the scene and the item in the inventory, so both
    // have to spell it the same way.
    weapon->uniqueTag = "test-rifle";
    EquipmentInventory inventory;
    EXPECT_EQ(inventory.GetEquipmentForWeapon(weapon.Get()), nullptr) << "not owned yet";
    inventory.AddEquipment(*rifle, false, 0);
    // The answer is the item's definition from the data, not the owned entry with its level.
    EXPECT_EQ(inventory.GetEquipmentForWeapon(weapon.Get()), rifle);
    EXPECT_EQ(inventory.GetEquipmentForWeapon(nullptr), nullptr);
}

TEST_F(Equipment, UnlockingOneSlotLeavesTheCardsOfOthers) {
    auto& data = game::DataManager::Instance();
    auto pistol = AddEntry<RecordingItem>(data.Equipment(), [](RecordingItem& item) {
        item.uniqueTag = "test-pistol";
        item.icon = "icons/test-pistol";
        item.targetSlot = EquipmentSlotType::MainWeapon;
        item.maxLevel = 3;
    });
    EquipmentInventory inventory;
    // Both items hold the 2 cards that an unlock takes, so the helmet would qualify as well. The
    // slot asked for is what keeps it locked and its cards unspent.
    inventory.AddEquipmentCards(*helmet, 2, false);
    inventory.AddEquipmentCards(*pistol, 2, false);
    const auto unlocked = inventory.CheckForNewEquipmentOfType(EquipmentSlotType::MainWeapon, false);
    ASSERT_EQ(unlocked.size(), 1u);
    EXPECT_EQ(unlocked[0]->uniqueTag, "test-pistol");
    EXPECT_FALSE(inventory.IsOwned("test-helmet"));
    EXPECT_EQ(inventory.GetEquipmentCards("test-helmet"), 2);
    // In the slot query test a raised helmet didn't count as a raised weapon; an item of the
    // main-weapon slot at level 1 does.
    inventory.AddEquipment(*pistol, false, 1);
    EXPECT_TRUE(inventory.HasUpgradedAnyWeapon());
}

}  // namespace
