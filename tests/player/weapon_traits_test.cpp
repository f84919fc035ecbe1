/*
 * Checks the texts that equipment shows in its trait rows, using the game's own data. Rows looks
 * an item up by its tag and gathers its traits for a level, and the tests read the labels by
 * position, so the order of the rows matters as much as their wording. Changing an item's numbers
 * in the data changes the texts expected here.
 */
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/equipment_traits.h"
#include "flow/flow_fixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class WeaponTraits : public test::FlowTest {
protected:
    std::vector<std::shared_ptr<EquipmentTrait>> Rows(const std::string& tag, int32_t level) {
        auto item = DataManager::Instance().Equipment().Get(tag);
        EXPECT_TRUE(item) << tag;
        // ASSERT cannot be used in a function that returns a value, so an unknown tag gives an
        // empty list, and the caller's size check stops the test before it indexes a row.
        return item ? item->GatherTraits(level) : std::vector<std::shared_ptr<EquipmentTrait>>{};
    }
};

TEST_F(WeaponTraits, AWeaponShowsItsDamageRateAmmoMagazineAndReloadWithTheNextLevelsGain) {
    const auto rows = Rows("shotgun", 1);
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[0]->TooltipTitle(), "Damage");
    EXPECT_EQ(*rows[0]->CurrentLevelLabel(), "8-11");
    EXPECT_EQ(rows[0]->MainLabel(), "8-11 → <color=#00ff00ff>9-12</color>");
    EXPECT_EQ(rows[1]->MainLabel(), "1.4 APS");  // the rate does not grow: no arrow
    EXPECT_EQ(rows[2]->MainLabel(), "66 → <color=#00ff00ff>72</color>");
    EXPECT_EQ(rows[3]->MainLabel(), "6");
    EXPECT_EQ(rows[4]->MainLabel(), "1.4s");
    EXPECT_EQ(rows[4]->TooltipTitle(), "Reload speed");
}

TEST_F(WeaponTraits, AnUnlimitedReserveReadsAsInfinityAndTheTopLevelHasNoArrow) {
    auto item = DataManager::Instance().Equipment().Get("pistol");
    ASSERT_TRUE(item);
    // At the highest level there is no next gain to show.
    const auto rows = Rows("pistol", item->maxLevel);
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[2]->MainLabel(), "∞");
    for (const auto& row : rows)
        EXPECT_EQ(row->MainLabel().find("→"), std::string::npos) << row->MainLabel();
}

TEST_F(WeaponTraits, ADronePetShowsItsBaseDamageAndRateAndFromLevelOneTheGainOverThem) {
    auto base = Rows("drone-companion", 0);
    ASSERT_EQ(base.size(), 2u);
    EXPECT_EQ(base[0]->TooltipTitle(), "Pet damage");
    EXPECT_EQ(base[0]->MainLabel(), "4-6");
    EXPECT_EQ(base[0]->TooltipText(), "Base damage of your pet.\n(Piercing)");
    EXPECT_FALSE(base[0]->CurrentLevelLabel());
    EXPECT_EQ(base[1]->MainLabel(), "2.0 APS");
    EXPECT_EQ(base[1]->Badge(), "icons/delivery-drone");
    const auto third = Rows("drone-companion", 3);
    ASSERT_EQ(third.size(), 2u);
    // Unlike a weapon's row, this keeps the base range and adds the whole gain up to level 3, not
    // the step to the next level.
    EXPECT_EQ(third[0]->MainLabel(), "4-6 <color=#00ff00ff>+3.0</color>");
    EXPECT_EQ(third[1]->MainLabel(), "2.0 <color=#00ff00ff>+0.3</color> APS");
    // The guard dog fights as a drone does: its bite shows the same rows.
    const auto dog = Rows("guard-dog", 0);
    ASSERT_EQ(dog.size(), 2u);
    EXPECT_EQ(dog[0]->MainLabel(), "8-12");
    EXPECT_EQ(dog[0]->TooltipText(), "Base damage of your pet.\n(Claw)");
}

}  // namespace
}  // namespace game
