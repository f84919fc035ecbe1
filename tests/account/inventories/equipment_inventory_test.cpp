#include "account/inventories/equipment_inventory.h"
#include "account/account_fixture.h"
#include "core/data/data_manager.h"
#include "engine/scene/object.h"

namespace {

using game::AccountEquipment;
using game::EquipmentInventory;
using game::EquipmentSlotType;

class Equipment : public test::AccountTest {
protected:
    void SetUp() override {
        auto data = game::AccountGameData::BuiltIn();
        helmet = {"helmet", EquipmentSlotType::Head, 3, {2, 3, 4, 5}, {0, 10, 20, 30}};
        cap = {"cap", EquipmentSlotType::Head, 3, {}, {}};
        data.equipmentDefinitions = {helmet, cap};
        AccountTest::SetUp();
        game::AccountGameData::SetCurrent(data);
    }
    AccountEquipment helmet, cap;
};

TEST_F(Equipment, AddingAtAHigherLevelRaisesTheEquippedEntryToo) {
    EquipmentInventory inventory;
    ASSERT_TRUE(inventory.AddEquipment(cap, false, 0));
    ASSERT_TRUE(inventory.EquipItem(cap, false));
    EXPECT_TRUE(inventory.AddEquipment(cap, false, 2));
    EXPECT_FALSE(inventory.AddEquipment(cap, false, 1));
    EXPECT_EQ(inventory.GetEquipmentLevel("cap"), 2);
    EXPECT_EQ(inventory.Equipped(EquipmentSlotType::Head)->level, 2);
    EXPECT_EQ(inventory.Equipped(EquipmentSlotType::Head), inventory["cap"]);
}

TEST_F(Equipment, CardsUnlockAndUpgradesPayCardsAndDukats) {
    auto& account = game::Account::MyAccount();
    auto& inventory = *account.EquipmentInventory;
    inventory.AddEquipmentCards(helmet, 4, true);
    EXPECT_EQ(inventory.CheckForNewEquipment(true).size(), 1u);
    EXPECT_EQ(inventory.GetEquipmentCards("helmet"), 2);
    EXPECT_EQ(account.Counters().GetCounter("meta.equipment.unlock.Head.helmet")->IntValue(), 1);
    EXPECT_FALSE(inventory.CanUpgradeEquipment(helmet)) << "3 cards needed";
    inventory.AddEquipmentCards(helmet, 1, false);
    EXPECT_FALSE(inventory.CanUpgradeEquipment(helmet)) << "no dukats";
    account.Wallet->AddAmount(game::Currency::Dukat(), 15);
    inventory.EquipItem(helmet, true);
    inventory.IncreaseLevel(helmet);
    EXPECT_EQ(inventory.GetEquipmentLevel("helmet"), 1);
    EXPECT_EQ(inventory.Equipped(EquipmentSlotType::Head)->level, 1);
    EXPECT_EQ((*account.Wallet)[game::Currency::Dukat()], 5);
    EXPECT_EQ(inventory.GetEquipmentCards("helmet"), 0);
    EXPECT_EQ(account.Counters().GetCounter("meta.equipment.upgrade.Head.helmet")->IntValue(), 1);
}

TEST_F(Equipment, MasteryGatesTheUpgrades) {
    auto boots = cap;
    boots.tag = "boots";
    // Level 1 asks for mastery level 1, level 2 for mastery level 2; caps of 0, 10, 30, 60, 100.
    boots.masteryRequired = {0, 1, 2};
    boots.masteryCaps = {0, 10, 30, 60, 100, 150};
    EquipmentInventory inventory;
    EXPECT_EQ(inventory.GetEquipmentMasteryLevel("boots"), -1);
    EXPECT_FALSE(inventory.HasEquipmentMasteryForNextUpgrade("boots"));
    ASSERT_TRUE(inventory.AddEquipment(boots, false, 0));
    EXPECT_EQ(inventory.GetEquipmentMasteryLevel("boots"), 0);
    EXPECT_FALSE(inventory.CanUpgradeEquipment(boots, false));
    const struct {
        int points, level;
        bool upgrade;
    } cases[] = {{5, 0, false}, {10, 0, false}, {11, 1, true}, {31, 2, true}, {500, 4, true}};
    int held = 0;
    for (const auto& [points, level, upgrade] : cases) {
        inventory.AddEquipmentMastery(boots, points - held, false);
        held = points;
        EXPECT_EQ(inventory.GetEquipmentMasteryLevel("boots"), level) << points;
        EXPECT_EQ(inventory.CanUpgradeEquipment(boots, false), upgrade) << points;
    }
    inventory.AddEquipment(boots, false, 3);
    EXPECT_FALSE(inventory.HasEquipmentMasteryForNextUpgrade("boots")) << "at the top level";
}

TEST_F(Equipment, ASwapEmptiesTheSlotFirst) {
    EquipmentInventory inventory;
    inventory.AddEquipment(cap, false);
    inventory.AddEquipment(helmet, false);
    std::vector<std::pair<std::string, std::string>> changes;
    auto subscription = inventory.OnSelectionChange.Subscribe([&](auto old, auto selected) {
        changes.emplace_back(old ? old->definition.tag : "-", selected ? selected->definition.tag : "-");
    });
    inventory.EquipItem(cap, false);
    inventory.EquipItem(helmet, false);
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{
                           {"-", "cap"}, {"cap", "-"}, {"cap", "helmet"}}));
    EXPECT_FALSE(inventory.EquipItem(game::AccountEquipment{"sword"}, false));
}

/// An item that says what was put on and taken off the character, and refuses when asked to.
class RecordingItem : public game::EquipmentItem {
public:
    RecordingItem(std::string tag, std::vector<std::string>& log) : log(log) {
        uniqueTag = std::move(tag);
        icon = "icons/" + uniqueTag;
    }
    bool Equip(engine::Object* player, int32_t itemLevel, bool firstTime) override {
        log.push_back(fmt::format("on {} {} {}", uniqueTag, itemLevel, player && firstTime ? "first" : "-"));
        return !refuse;
    }
    bool Unequip(engine::Object*) override {
        log.push_back("off " + uniqueTag);
        return true;
    }
    void GatherCustomTraits(std::vector<std::shared_ptr<game::EquipmentTrait>>&, int32_t) override {}
    bool refuse = false;
    std::vector<std::string>& log;
};

class Player : public engine::Object {};

TEST_F(Equipment, EquippingPutsTheItemOnTheCharacterAndARefusalLeavesTheSlotEmpty) {
    std::vector<std::string> log;
    auto capItem = std::make_shared<RecordingItem>("cap", log);
    auto helmetItem = std::make_shared<RecordingItem>("helmet", log);
    auto data = std::make_unique<game::DataManager>();
    data->Equipment().ItemList = {capItem, helmetItem};
    game::DataManager::Install(std::move(data));
    Player player;
    EquipmentInventory inventory;
    inventory.AddEquipment(cap, false);
    inventory.AddEquipment(helmet, false, 2);
    EXPECT_TRUE(inventory.EquipItem(cap, false, false, &player, true));
    EXPECT_TRUE(inventory.EquipItem(cap, false, false, &player));  // already on: not again
    helmetItem->refuse = true;
    EXPECT_FALSE(inventory.EquipItem(helmet, false, false, &player));
    EXPECT_FALSE(inventory.IsEquipped("cap"));
    EXPECT_FALSE(inventory.IsEquipped("helmet"));
    helmetItem->refuse = false;
    EXPECT_TRUE(inventory.EquipItem("helmet", false, &player));
    EXPECT_TRUE(inventory.UnequipItem(cap, &player));  // the slot's item comes off, whichever is named
    EXPECT_EQ(log, (std::vector<std::string>{"on cap 0 first", "off cap", "on helmet 2 -", "on helmet 2 -",
                                             "off helmet"}));
}

TEST_F(Equipment, TheStoredFormComesBackAndDamagedSlotsStayEmpty) {
    EquipmentInventory inventory;
    inventory.AddEquipment(cap, false, 1);
    inventory.EquipItem(cap, false);
    inventory.AddEquipmentCards(helmet, 1, false);
    auto json = inventory.ToJson();
    EXPECT_EQ(EquipmentInventory::FromJson(json)->ToJson(), json);
    EXPECT_EQ(EquipmentInventory::FromJson(game::Json{{"owned", game::Json::array()}})->ToJson()["owned"],
              (game::Json{{"pistol", 0}}));
    json["slots"]["head"] = "shotgun";
    json["owned"]["laser"] = 3;
    test::ExpectLoggedError damaged("Deserialization error");
    auto read = EquipmentInventory::FromJson(json);
    EXPECT_EQ(read->Equipped(EquipmentSlotType::Head), nullptr);
    EXPECT_EQ(damaged.Count(), 2);
}

}  // namespace
