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
    const auto rows = Rows("pistol", item->maxLevel);
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[2]->MainLabel(), "∞");
    for (const auto& row : rows)
        EXPECT_EQ(row->MainLabel().find("→"), std::string::npos) << row->MainLabel();
}

}  // namespace
}  // namespace game
