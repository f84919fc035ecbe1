// The perks a run may offer the character it plays: one meant for another ability never, one of
// the additional pool only once the character's progression has put it there.
#include "actors/abilities/player_ability.h"
#include "core/data/perks.h"
#include "flow/session/play_session.h"
#include "player/player_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::player_test {
namespace {

TEST_F(PlayerTest, ARunOffersOnlyThePerksThatFitTheCharactersAbilityAndPool) {
    PlayerController& martin = SpawnPlayer();
    ASSERT_TRUE(martin.Ability());
    ASSERT_EQ(martin.Ability()->Tag, "dash");
    PlaySession& run = *GameManager::Session();
    struct Case {
        const char* what;
        bool byAbility;
        const char* ability;
        bool byPool;
        std::vector<std::string> pool;
        bool offered;
    } cases[] = {
        {"a perk for everyone", false, "", false, {}, true},
        {"a perk of another ability", true, "kick", false, {}, false},
        {"a perk of the character's own ability", true, "dash", false, {}, true},
        {"a pool perk outside the pool", false, "", true, {"regen"}, false},
        {"a pool perk in the pool", false, "", true, {"regen", "pool_perk"}, true},
        {"a pool perk of another ability", true, "kick", true, {"pool_perk"}, false},
    };
    for (const Case& each : cases) {
        PerkDescriptor perk;
        perk.uniqueTag = "pool_perk";
        perk.filterByAbility = each.byAbility;
        perk.abilityTag = each.ability;
        perk.filterByAdditionalPool = each.byPool;
        martin.AdditionalPerkPool = each.pool;
        EXPECT_EQ(run.CanActivatePerk(perk, false), each.offered) << each.what;
    }
}

}  // namespace
}  // namespace game::player_test
