/*
 * Walks the stages of one world and adds up what its drop, loot and spawning graphs allow, as
 * minimum and maximum pairs. The sums live outside the stage loop, so a stage's entry shows the
 * run's total up to and including that stage. Tracks are looked up by name, and a missing one adds
 * nothing to its sum. In a world with an end boss, the final stage takes its bosses, currency and
 * loot from a second set of graphs. Entries builds the text and GenerateReport logs it.
 */
#include "levelgen/world_report.h"

#include "account/account.h"
#include "account/user_account.h"
#include "actors/core/actor.h"
#include "actors/core/actor_index.h"
#include "core/data/worlds.h"
#include "core/graph.h"
#include "core/random/util_random.h"
#include "enemies/boss_spawner_task.h"
#include "enemies/zombie_controller.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "flow/session/difficulty_scaling.h"

#include <fmt/format.h>
#include <cmath>

namespace game {
namespace {

/// The track's minimum or maximum at a stage, truncated; 0 for a missing track.
int32_t Truncated(const GraphTrack* track, int32_t stage, bool maximum) {
    if (!track) return 0;
    return static_cast<int32_t>(std::trunc(maximum ? track->GetMaxAt(stage) : track->GetMinAt(stage)));
}

// A graph without the track leaves the sum as it was, so the report still prints the total reached
// so far.
void Add(RangeSum& sum, const Graph& graph, const char* track, int32_t stage) {
    if (const auto* found = graph.GetTrack(track)) sum.Add(*found, stage);
}

// An enemy kind that this world can spawn, with its own running count. The actor pointer is
// borrowed from the index's prefab, not owned.
struct Enemy {
    std::string tag;
    const Actor* actor = nullptr;
    RangeSum sum;
};

}  // namespace

std::vector<std::string> WorldReport::Entries(const WorldDescriptor& world) {
    // Without an initialized account the report falls back to variant 0, so it can run before a
    // login.
    int32_t v = Account::IsAccountInitialized() ? Account::MyAccount().OnboardingVariant() : 0;
    Graph stageGraph = WorldDescriptor::LoadGraph(world.StageGeneration, v);
    Graph spawning = WorldDescriptor::LoadGraph(world.EnemySpawning, v);
    Graph boss = WorldDescriptor::LoadGraph(world.BossSpawning, v);
    Graph currency = WorldDescriptor::LoadGraph(world.CurrencyDrops, v);
    Graph loot = WorldDescriptor::LoadGraph(world.LootGeneration, v);
    Graph endBoss = WorldDescriptor::LoadGraph(world.EndBossBossSpawning, v);
    Graph endCurrency = WorldDescriptor::LoadGraph(world.EndBossCurrencyDrops, v);
    Graph endLoot = WorldDescriptor::LoadGraph(world.EndBossLootGeneration, v);
    const DifficultyScaling& normal = DifficultyScaling::Normal();

    auto& index = ActorIndex::Instance();
    std::vector<Enemy> enemies;
    for (const auto& prefab : index.GetTeam(Team::Bad)) {
        const Actor* actor = prefab ? ActorIndex::ActorOf(*prefab) : nullptr;
        // Keeps just the enemies that have a track in the spawning graph. The stage loop
        // dereferences that track without a check and relies on this filter.
        if (actor && spawning.GetTrack(actor->uniqueTag)) enemies.push_back({actor->uniqueTag, actor, {}});
    }
    // Stays 0 when the boss prefab or its actor is not found; boss health then consists of the
    // boost alone.
    int32_t bossHealth = 0;
    if (auto prefab = index.GetActor("zombie_boss"))
        if (const Actor* actor = ActorIndex::ActorOf(*prefab)) bossHealth = actor->baseStats.maxHealth;

    RangeSum dukats, gems, powerups, chests, common, rare, legendary, zombies, bosses, health, xp;
    std::vector<std::string> entries{"WORLD " + world.Name};
    int32_t stages = world.StageCount();
    for (int32_t s = 0; s < stages; ++s) {
        // True only for the final stage of a world with an end boss: with 10 stages, at s = 9.
        // Ordinary enemies have no second graph and still come from the spawning graph there.
        bool last = world.HasEndBoss && s == stages - 1;
        const Graph& bossGraph = last ? endBoss : boss;
        const Graph& currencyGraph = last ? endCurrency : currency;
        const Graph& lootGraph = last ? endLoot : loot;

        Add(chests, lootGraph, "chest_count", s);
        Add(common, lootGraph, "common_count", s);
        Add(rare, lootGraph, "rare_count", s);
        Add(legendary, lootGraph, "legendary_count", s);
        const GraphTrack* chestTrack = lootGraph.GetTrack("chest_count");
        int32_t chestMin = Truncated(chestTrack, s, false), chestMax = Truncated(chestTrack, s, true);
        // Pairs the smallest chest with the fewest chests and the largest with the most: 5 to 10
        // dukats a chest and 1 to 3 chests add 5 to 30.
        dukats.Add(normal.ChestDukatsMin * chestMin, normal.ChestDukatsMax * chestMax);
        gems.Add(normal.ChestGemsMin * chestMin, normal.ChestGemsMax * chestMax);
        Add(dukats, currencyGraph, "dukats", s);
        Add(gems, currencyGraph, "gems", s);
        if (last) {
            if (world.EndBossGiveItem) {
                // The report has no epic line, so an epic item counts as rare, and whatever is not
                // common, rare or epic counts as legendary.
                RangeSum& drop = world.EndBossItemRarity == ItemRarity::Common ? common
                                 : world.EndBossItemRarity == ItemRarity::Rare ||
                                         world.EndBossItemRarity == ItemRarity::Epic
                                     ? rare
                                     : legendary;
                drop.Add(1, 1);
            }
            // The end boss's own currency ranges from three quarters of the set amount to all of
            // it: 100 gives 75 to 100.
            dukats.Add(world.EndBossDukats * 3 / 4, world.EndBossDukats);
            gems.Add(world.EndBossGems * 3 / 4, world.EndBossGems);
        } else {
            Add(powerups, stageGraph, "powerups", s);
        }

        std::string text = fmt::format("STAGE {} / {}\n", s + 1, stages);
        text += "Dukats: " + dukats.ToString() + "\n";
        text += "Gems: " + gems.ToString() + "\n";
        text += "Powerups: " + powerups.ToString() + "\n";
        text += "Chests: " + chests.ToString() + "\n";
        text += "Common drops: " + common.ToString() + "\n";
        text += "Rare drops: " + rare.ToString() + "\n";
        text += "Legendary drops: " + legendary.ToString() + "\n";
        // Unlike the sums above, these start again at each stage, because the density describes
        // one stage and not the run.
        int64_t countMin = 0, countMax = 0;
        for (auto& enemy : enemies) {
            const GraphTrack& track = *spawning.GetTrack(enemy.tag);
            enemy.sum.Add(track, s);
            zombies.Add(track, s);
            text += "Z|" + enemy.tag + ": " + enemy.sum.ToString() + "\n";
            // Only zombie controllers bring experience, health and density. Other actors in the
            // list still count in the zombie total.
            if (const auto* zombie = dynamic_cast<const ZombieController*>(enemy.actor)) {
                int32_t min = Truncated(&track, s, false), max = Truncated(&track, s, true);
                xp.Add(min * zombie->xpReward, max * zombie->xpReward);
                health.Add(min * zombie->baseStats.maxHealth, max * zombie->baseStats.maxHealth);
                countMin += min;
                countMax += max;
            }
        }
        const GraphTrack* bossCount = bossGraph.GetTrack("count");
        if (bossCount) {
            bosses.Add(*bossCount, s);
            // Bosses are added here as well as to their own sum, so the zombie total includes
            // them.
            zombies.Add(*bossCount, s);
        }
        int32_t boosted = bossHealth + BossSpawnerTask::GetBossHealthBoostFor(s, world.ProgressionIndex);
        // A missing boss track truncates to 0, which adds no health. Otherwise a boosted health of
        // 500 with 1 to 2 bosses adds 500 to 1000.
        health.Add(boosted * Truncated(bossCount, s, false), boosted * Truncated(bossCount, s, true));

        // Both levels come from the experience gathered since the first stage. The middle figure
        // printed below is the whole-number mean of the two levels, not the level of the mean
        // experience: 3 and 6 print 4.
        int32_t levelMin = LevelThresholds::GetLevelForXP(xp.Min),
                levelMax = LevelThresholds::GetLevelForXP(xp.Max);
        int32_t divisor = last ? 6 : Truncated(stageGraph.GetTrack("stage_length"), s, false);
        // The mean count is halved in whole numbers before the division: 3 and 8 zombies give 5,
        // and a divisor of 10 then gives 0.5.
        double density = static_cast<double>((countMin + countMax) / 2) / static_cast<double>(divisor);
        text += "Zombie density: " + engine::FormatNumber(density, "N2") + "\n";
        text += "Total zombies: " + zombies.ToString() + "\n";
        text += "Total bosses: " + bosses.ToString() + "\n";
        text += "Total enemy HP: " + health.ToString() + "\n";
        text += "Total XP: " + xp.ToString() + "\n";
        text += fmt::format("Level: {} / {} / {}\n", levelMin, (levelMin + levelMax) / 2, levelMax);
        entries.push_back(std::move(text));
    }
    return entries;
}

void WorldReport::GenerateReport(const WorldDescriptor& world) {
    // An entry is passed as an argument and not as the format itself, so braces in a world's name
    // print as they are.
    for (const auto& entry : Entries(world))
        engine::LogInfo("{}", entry);
}

}  // namespace game
