/*
 * Loads the world's level graphs and draws whole numbers from them for the stage being generated.
 * A value getter picks its graph and hands it to GetGraphValue, which reads the track's range at
 * the stage and draws from it. The getters share the generator's Randomizer, so the order of the
 * calls decides what each one gets. LoadGraphs has to run before the first draw.
 */
#include "levelgen/room_generator.h"

#include "core/data/worlds.h"
#include "core/graph.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"

namespace game {

// Without a root world it returns at once and the graphs keep what they held.
void RoomGenerator::LoadGraphs() {
    if (!rootWorld) return;
    const int32_t v = inputs.Onboarding;
    // An empty file list gives no graph rather than an empty one, so that EndBossOr can fall back
    // to the regular graph.
    auto optional = [v](const std::vector<std::string>& files) -> std::optional<Graph> {
        if (files.empty()) return std::nullopt;
        return WorldDescriptor::LoadGraph(files, v);
    };
    stageGraph = WorldDescriptor::LoadGraph(rootWorld->StageGeneration, v);
    weaponGraph = WorldDescriptor::LoadGraph(rootWorld->WeaponsGeneration, v);
    spawningGraph = WorldDescriptor::LoadGraph(rootWorld->EnemySpawning, v);
    spawnersGraph = WorldDescriptor::LoadGraph(rootWorld->EnemySpawners, v);
    bossGraph = WorldDescriptor::LoadGraph(rootWorld->BossSpawning, v);
    resourceGraph = WorldDescriptor::LoadGraph(rootWorld->CurrencyDrops, v);
    lootGraph = WorldDescriptor::LoadGraph(rootWorld->LootGeneration, v);
    EB_spawningGraph = optional(rootWorld->EndBossEnemySpawning);
    EB_spawnersGraph = WorldDescriptor::LoadGraph(rootWorld->EndBossEnemySpawners, v);
    EB_bossGraph = optional(rootWorld->EndBossBossSpawning);
    EB_resourceGraph = optional(rootWorld->EndBossCurrencyDrops);
    EB_lootGraph = optional(rootWorld->EndBossLootGeneration);
}

int32_t RoomGenerator::GetGraphValue(const Graph& graph, const std::string& key, int32_t stage,
                                     FastRandom& rnd, bool print, float zeroOneChance) {
    // A missing track answers 0 and takes nothing from the random, so later draws do not shift.
    const GraphTrack* track = graph.GetTrack(key);
    if (!track) {
        engine::LogWarning("[RGEN] The graph has no track '{}'", key);
        return 0;
    }
    const auto min = static_cast<int32_t>(track->GetMinAt(stage));
    const auto max = static_cast<int32_t>(track->GetMaxAt(stage));
    // The range 0 to 1 is a yes or no decided by the chance: with 0.3, a draw of 0.25 gives 1 and
    // a draw of 0.5 gives 0. Any other range ignores the chance. Both bounds were cut to whole
    // numbers first, so a maximum of 1.8 counts as 1 here.
    const int32_t value =
        min == 0 && max == 1 ? (zeroOneChance >= rnd.NextUnitFloat() ? 1 : 0) : rnd.Next(min, max);
    if (print) engine::LogInfo("{} = {} [{} - {}]", key, value, min, max);
    return value;
}

int32_t RoomGenerator::GetStageGraphValue(const std::string& key, bool print, float zeroOneChance) {
    // An overridden value is returned as it is, without a draw and without the log line.
    if (auto found = stageGraphOverrides.find(key); found != stageGraphOverrides.end()) return found->second;
    return GetGraphValue(stageGraph, key, inputs.Stage, *Randomizer, print, zeroOneChance);
}

int32_t RoomGenerator::GetStageGraphValueFor(int32_t stage, const std::string& key, bool print,
                                             float zeroOneChance) {
    // Overrides belong to the current stage; a look at another stage reads the graph.
    if (stage == inputs.Stage)
        if (auto found = stageGraphOverrides.find(key); found != stageGraphOverrides.end())
            return found->second;
    return GetGraphValue(stageGraph, key, stage, *Randomizer, print, zeroOneChance);
}

int32_t RoomGenerator::GetWeaponGraphValue(const std::string& key, bool print, float zeroOneChance) {
    return GetGraphValue(weaponGraph, key, inputs.Stage, *Randomizer, print, zeroOneChance);
}

const Graph* RoomGenerator::EndBossOr(const std::optional<Graph>& endBoss, const Graph& regular) const {
    if (inputs.IsEndBossStage && endBoss) return &*endBoss;
    return &regular;
}

int32_t RoomGenerator::GetBossGraphValue(const std::string& key, bool print, float zeroOneChance) {
    // The end boss graph is read at stage 0, whatever the run's stage; the regular graph, when it
    // stands in, is read at the real stage.
    const bool endBoss = inputs.IsEndBossStage && EB_bossGraph;
    return GetGraphValue(*EndBossOr(EB_bossGraph, bossGraph), key, endBoss ? 0 : inputs.Stage, *Randomizer,
                         print, zeroOneChance);
}

int32_t RoomGenerator::GetResourceGraphValue(const std::string& key, bool print, float zeroOneChance) {
    const bool endBoss = inputs.IsEndBossStage && EB_resourceGraph;
    return GetGraphValue(*EndBossOr(EB_resourceGraph, resourceGraph), key, endBoss ? 0 : inputs.Stage,
                         *Randomizer, print, zeroOneChance);
}

int32_t RoomGenerator::GetLootGraphValue(const std::string& key, bool print, float zeroOneChance) {
    const bool endBoss = inputs.IsEndBossStage && EB_lootGraph;
    return GetGraphValue(*EndBossOr(EB_lootGraph, lootGraph), key, endBoss ? 0 : inputs.Stage, *Randomizer,
                         print, zeroOneChance);
}

const Graph& RoomGenerator::SpawningGraph() const {
    return *EndBossOr(EB_spawningGraph, spawningGraph);
}

// Unlike SpawningGraph, this has no fallback: an end boss stage gets its own spawners graph even
// if that was loaded from an empty list.
const Graph& RoomGenerator::SpawnersGraph() const {
    return inputs.IsEndBossStage ? EB_spawnersGraph : spawnersGraph;
}

void RoomGenerator::PutStageGraphOverride(const std::string& key, int32_t value) {
    // A second override of the same key throws and leaves the first value in place.
    if (!stageGraphOverrides.emplace(key, value).second)
        throw engine::Error("The stage graph value '" + key + "' is already overridden");
}

}  // namespace game
