#include "enemies/stage_director.h"

#include "core/data/data_manager.h"
#include "core/fast_random.h"
#include "flow/flow_fixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class Director : public test::FlowTest {
protected:
    engine::Ref<StageDirector> Make() {
        auto node = app->ActiveScene().CreateNode("director");
        return node->AddComponent<StageDirector>();
    }
};

TEST_F(Director, GivesEachChestItsFixedItemForItsFirstDrawOnly) {
    auto director = Make();
    director->customItems = {"medkit", "no-such-item", "bandage"};
    FastRandom rnd(3);
    EXPECT_EQ(director->GetLootFor({}, ItemRarity::Common, &rnd, 0, 5)->id, "medkit");
    auto second = director->GetLootFor({}, ItemRarity::Rare, &rnd, 0, 5);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->rarity, ItemRarity::Rare) << "the chest's later draws are random picks of their rarity";
    EXPECT_EQ(director->GetLootFor({}, ItemRarity::Common, &rnd, 1, 5), nullptr)
        << "an unknown tag gives nothing";
    EXPECT_EQ(director->GetLootFor({}, ItemRarity::Common, &rnd, 2, 5)->id, "bandage");
    EXPECT_EQ(director->lastGeneratedItemID, 2);
    EXPECT_EQ(director->GetLootFor({}, ItemRarity::Legendary, &rnd, 3, 5)->rarity, ItemRarity::Legendary);
}

TEST_F(Director, HandsOutFixedPowerupsInOrder) {
    auto director = Make();
    director->customPowerups = {"magnet", "rage"};
    EXPECT_EQ(director->FixedPowerupFor(0), "magnet");
    EXPECT_EQ(director->FixedPowerupFor(1), "rage");
    EXPECT_EQ(director->FixedPowerupFor(2), "");
}

}  // namespace
}  // namespace game
