// A run's levels with its character in the stage: experience raises the level, each level a pick
// and a heal; levelled perks follow one another, conflicts keep perks out, a hurt character is
// offered a heal and a healed one is not, cool runs deal their cool perks in turn, and rerolls
// cost more each time.
#include "core/data/data_manager.h"
#include "core/data/perks.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "player/player_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace game::player_test {
namespace {

// Shares one spawned Martin and his run among these tests. Both are raw pointers that SetUp fills
// and this class doesn't own. A test that tries several cases resets the values it depends on
// before each one, because the run keeps its level, experience and perks from one call to the
// next.
class RunLevelsTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        martin = &SpawnPlayer();
        run = GameManager::Session();
        ASSERT_TRUE(run);
        ASSERT_TRUE(martin->CurrentStats);
    }
    // Looks a perk up by its tag in the loaded data, skipping empty entries. It returns a
    // reference and so can't answer with null: an unknown tag throws, which fails the test at
    // once.
    static const PerkDescriptor& Perk(const std::string& tag) {
        for (const auto& perk : DataManager::Instance().Perks().perks)
            if (perk && perk->uniqueTag == tag) return *perk;
        throw std::runtime_error("no perk " + tag);
    }
    // Each pointer is dereferenced unchecked, so the list must hold no null.
    static int Healing(const std::vector<const PerkDescriptor*>& perks) {
        return static_cast<int>(
            std::count_if(perks.begin(), perks.end(), [](auto* p) { return p->IsHealingPerk(); }));
    }

    PlayerController* martin = nullptr;
    PlaySession* run = nullptr;
};

TEST_F(RunLevelsTest, ExperienceRaisesTheLevelWithAPickAndAHealForEachLevel) {
    // The last row starts at this level, so it needs a threshold entry at index MaxRunLevel - 1.
    const int last = PlaySession::MaxRunLevel;
    const struct {
        const char* what;
        int level;
        float multiplier;
        int award;
        int added, levelAfter;
    } cases[] = {
        {"250 at level 1 gives levels 2 and 3", 1, 1, 250, 250, 3},
        {"the threshold itself is reached", 1, 1, 100, 100, 2},
        {"a multiplier of 1.5 turns 5 into 8", 1, 1.5f, 5, 8, 1},
        {"and 3 into 4, a half going to the even", 1, 1.5f, 3, 4, 1},
        {"the last level stops the levels, not the experience", last, 1, 100000, 100000, last},
    };
    for (const auto& each : cases) {
        run->Level = each.level;
        // Level n begins at entry n - 1, so each award counts from the very start of its level.
        // From level 1, 100 more reaches level 2 exactly, and 250 more passes two thresholds.
        run->XP = LevelThresholds::Caps()[static_cast<std::size_t>(each.level - 1)];
        run->UnclaimedPerks = 0;
        martin->CurrentStats->xpMultiplier = each.multiplier;
        martin->CurrentStats->levelUpHeal = 10;
        // A health of 1 leaves room for the heals to show in full instead of being cut off at the
        // maximum.
        martin->Health = 1;
        const int xpBefore = run->XP;
        EXPECT_EQ(run->AwardXP(each.award, false), each.added) << each.what;
        EXPECT_EQ(run->XP, xpBefore + each.added) << each.what;
        EXPECT_EQ(run->Level, each.levelAfter) << each.what;
        const int levels = each.levelAfter - each.level;
        EXPECT_EQ(run->UnclaimedPerks, levels) << each.what;
        // Two levels gained give 1 + 10 * 2 = 21. With no level gained, as in the last row, health
        // stays at 1.
        EXPECT_EQ(martin->Health, 1 + 10 * levels) << each.what;
    }
}

TEST_F(RunLevelsTest, ALevelledPerkFollowsTheLevelBeforeItAndReplacesIt) {
    const PerkDescriptor& first = Perk("max_health_1");
    const PerkDescriptor& second = Perk("max_health_2");
    const PerkDescriptor& third = Perk("max_health_3");
    EXPECT_TRUE(run->CanActivatePerk(first, false));
    EXPECT_FALSE(run->CanActivatePerk(second, false)) << "the second level wants the first";
    ASSERT_TRUE(run->AddPerk(first, manager.Get(), true, false));
    EXPECT_FALSE(run->CanActivatePerk(first, false)) << "taken already";
    EXPECT_TRUE(run->CanActivatePerk(second, false));
    EXPECT_FALSE(run->CanActivatePerk(third, false)) << "no level is skipped";
    ASSERT_TRUE(run->AddPerk(second, manager.Get(), true, false));
    // Comparing the whole list shows that the first level's tag has gone, not just that the
    // second's was added.
    EXPECT_EQ(run->ActivePerks, std::vector<std::string>{"max_health_2"});
    EXPECT_TRUE(run->CanActivatePerk(third, false));
}

TEST_F(RunLevelsTest, AConflictKeepsAPerkOutWhileAnActiveTagStartsWithIt) {
    PerkDescriptor perk;
    perk.uniqueTag = "glass_cannon";
    // The conflict names a tag's beginning, not a whole tag: "max_health" matches the active
    // "max_health_2", while "speed_1" doesn't start with it.
    perk.conflicts = {"max_health"};
    EXPECT_TRUE(run->CanActivatePerk(perk, false));
    // Writing the list directly skips AddPerk, so only the tags decide the answer here.
    run->ActivePerks = {"max_health_2"};
    EXPECT_FALSE(run->CanActivatePerk(perk, false));
    run->ActivePerks = {"speed_1"};
    EXPECT_TRUE(run->CanActivatePerk(perk, false));
}

TEST_F(RunLevelsTest, AConsumablePerkIsTakenAgainAndAgainWithoutStaying) {
    const PerkDescriptor& heal = Perk("heal_small");
    ASSERT_TRUE(heal.consumable);
    martin->Health = 10;
    EXPECT_TRUE(run->AddPerk(heal, manager.Get(), true, false));
    EXPECT_TRUE(run->AddPerk(heal, manager.Get(), true, false));
    // Both takings count as claimed, although neither leaves a tag in the active list.
    EXPECT_EQ(run->PerksClaimed, 2);
    EXPECT_TRUE(run->ActivePerks.empty());
}

TEST_F(RunLevelsTest, AHurtCharacterIsOfferedOneHealAndOneWithHealingOnTheWayNone) {
    const int max = martin->MaxHealth();
    // Health is cut to whole points below. Above 10, 40 % is still at least 4 points, so the hurt
    // character is alive and clearly below full.
    ASSERT_GT(max, 10);
    const struct {
        const char* what;
        float health, queued;
        int claimed;
        int healing;
    } cases[] = {
        {"at full health", 1, 0, 1, 0},
        {"at 40 % after a perk, the heal is put in", 0.4f, 0, 1, 1},
        {"at 40 % with a heal on the way to 90 %", 0.4f, 0.5f, 1, 0},
    };
    for (const auto& each : cases)
        for (int round = 0; round < 8; ++round) {
            // All three values are set again before each selection, so the eight rounds ask the
            // same question. With a maximum of 100, the last row has 40 health and 50 queued,
            // which makes 90 and brings no heal.
            martin->Health = static_cast<int>(each.health * static_cast<float>(max));
            martin->HealingQueue = static_cast<int>(each.queued * static_cast<float>(max));
            run->PerksClaimed = each.claimed;
            const auto offered = run->GetEligibleSelection(3, true);
            EXPECT_EQ(offered.size(), 3u) << each.what;
            // The count is exact, so a second heal among the three offers fails as surely as a
            // missing one.
            EXPECT_EQ(Healing(offered), each.healing) << each.what;
        }
}

TEST_F(RunLevelsTest, ACoolRunDealsItsCoolPerksInTurn) {
    for (const char* tag : {"cool_one", "cool_two"})
        AddEntry<PerkDescriptor>(DataManager::Instance().Perks().perks, [tag](PerkDescriptor& perk) {
            perk.uniqueTag = perk.name = tag;
            perk.isCool = true;
        });
    run->IsCool = true;
    // The eligible list is rebuilt after the new perks and the cool flag are in place, since the
    // dealing below is measured against it.
    run->UpdateEligiblePerks();
    const auto& eligible = run->EligiblePerks();
    // Counted rather than taken as two, because the loaded data may bring cool perks of its own.
    const auto cool = static_cast<std::size_t>(
        std::count_if(eligible.begin(), eligible.end(), [](auto* perk) { return perk->isCool; }));
    // With a single cool perk, the checks on order below would hold whatever the dealing did.
    ASSERT_GE(cool, 2u);
    std::vector<const PerkDescriptor*> dealt;
    // Deals two full turns. With two cool perks A and B, the result must read A, B, A, B or B, A,
    // B, A.
    for (std::size_t i = 0; i < 2 * cool; ++i)
        dealt.push_back(run->GetRandomEligibleCoolPerk());
    ASSERT_TRUE(std::all_of(dealt.begin(), dealt.end(), [](auto* perk) { return perk && perk->isCool; }));
    const auto turn = static_cast<std::ptrdiff_t>(cool);
    // A set drops duplicates, so it reaches the full count only if no perk came twice within the
    // first turn.
    EXPECT_EQ(std::set<const PerkDescriptor*>(dealt.begin(), dealt.begin() + turn).size(), cool)
        << "each cool perk once a turn";
    EXPECT_TRUE(std::equal(dealt.begin(), dealt.begin() + turn, dealt.begin() + turn))
        << "then in the same order";
}

TEST_F(RunLevelsTest, ARerollCostsTheLevelAndFiveForEachRerollBefore) {
    run->Level = 4;
    EXPECT_EQ(run->RerollCost(), 9);
    run->IncrementRerolls(false);
    EXPECT_FALSE(run->HasWatchedRewardedAd);
    run->IncrementRerolls(true);
    EXPECT_TRUE(run->HasWatchedRewardedAd);
    // Both rerolls raise the price, with or without the ad: 9 + 2 * 5 = 19.
    EXPECT_EQ(run->RerollCost(), 19);
}

}  // namespace
}  // namespace game::player_test
