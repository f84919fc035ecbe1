// The perks the game ships: a run can always offer a heal that is used up when taken.
#include "core/data/data_manager.h"
#include "core/data/perks.h"
#include "flow/flow_fixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class ShippedPerks : public test::FlowTest {};

TEST_F(ShippedPerks, AConsumableHealIsOnOfferAtAnyStageOfAnyRun) {
    bool heal = false;
    for (const auto& perk : DataManager::Instance().Perks().perks) {
        heal = heal || (perk->consumable && perk->IsHealingPerk() && perk->requirements.empty() &&
                        perk->minLevel == 0 && perk->minStage == 0 && perk->minProgression == 0 &&
                        perk->allowInIntro && perk->allowInWarp && !perk->filterByAbility &&
                        !perk->filterByAdditionalPool);
    }
    EXPECT_TRUE(heal);
}

}  // namespace
}  // namespace game
