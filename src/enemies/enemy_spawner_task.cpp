/*
 * Fills a stage's queued tiles with zombies, in numbers read from the spawning graph and scaled by
 * the difficulty. Perform stores the generator, its random source and the difficulty for
 * SpawnQueue, sorts the bad team's templates into two lists, drops safe tiles from the generator's
 * queues and runs the regular queue before the visible one. SpawnQueue takes the kinds one after
 * another: it draws a count, spreads it over the tiles and instantiates while spots and caps
 * allow. Both passes share one random source, so the order of kinds, tiles and draws is part of
 * the result for a seed.
 */
#include "enemies/enemy_spawner_task.h"

#include "actors/core/actor_index.h"
#include "core/data/worlds.h"
#include "core/fast_random.h"
#include "core/graph.h"
#include "core/random/util_random.h"
#include "core/util.h"
#include "enemies/zombie_controller.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/node.h"
#include "flow/session/difficulty_scaling.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/tile_descriptor.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace game {
namespace {

const ZombieController* ZombieOf(const engine::Template& actorTemplate) {
    return dynamic_cast<const ZombieController*>(ActorIndex::ActorOf(actorTemplate));
}

// A tile without a tile object counts as not safe and stays in the queue; SpawnQueue then gives it
// a capacity of 0.
bool IsSafe(const LevelTile* tile) {
    return tile && tile->TileObject && tile->TileObject->safeTile;
}

struct Archetypes {
    std::map<std::string, std::string> archetypeOf;
    std::map<std::string, float> ratioSum;
};

// Maps each actor tag to the archetype that lists it and adds up the ratios per archetype. A tag
// met twice, in one list or in two, throws, since a kind can have just one share.
Archetypes BuildArchetypes(const WorldDescriptor& world) {
    const std::pair<const char*, const std::vector<WorldDescriptor::ArchetypeRatio>*> lists[] = {
        {"arch_melee_basic", &world.WarpBasicMelee},   {"arch_melee_strong", &world.WarpStrongMelee},
        {"arch_ranged_basic", &world.WarpBasicRanged}, {"arch_ranged_strong", &world.WarpStrongRanged},
        {"arch_runners", &world.WarpRunners},          {"arch_trappers", &world.WarpTrappers},
    };
    Archetypes table;
    for (const auto& [key, list] : lists) {
        table.ratioSum[key];
        for (const auto& entry : *list) {
            if (!table.archetypeOf.emplace(entry.ActorTag, key).second)
                throw std::invalid_argument("an actor tag is listed twice in the world's archetypes: " +
                                            entry.ActorTag);
            table.ratioSum[key] += entry.Ratio;
        }
    }
    return table;
}

// The pairs of key and list must match those in BuildArchetypes, or a ratio would be divided by
// another list's sum. An unknown key or an unlisted tag gives 0.
float RatioOf(const WorldDescriptor& world, const std::string& archetype, const std::string& tag) {
    const std::vector<WorldDescriptor::ArchetypeRatio>* list = nullptr;
    if (archetype == "arch_melee_basic") list = &world.WarpBasicMelee;
    if (archetype == "arch_melee_strong") list = &world.WarpStrongMelee;
    if (archetype == "arch_ranged_basic") list = &world.WarpBasicRanged;
    if (archetype == "arch_ranged_strong") list = &world.WarpStrongRanged;
    if (archetype == "arch_runners") list = &world.WarpRunners;
    if (archetype == "arch_trappers") list = &world.WarpTrappers;
    if (list)
        for (const auto& entry : *list)
            if (entry.ActorTag == tag) return entry.Ratio;
    return 0;
}

}  // namespace

void EnemySpawnerTask::Perform(RoomGenerator& generator) {
    gen = &generator;
    rnd = generator.Randomizer.get();
    difficulty = &DifficultyScaling::LevelClamped(generator.DifficultyID());
    const auto& script = generator.StageScript();
    // A stage script with disableSpawning set to true ends the task before the queues are filtered
    // or anything is drawn; a value that is not a boolean is ignored.
    if (auto disable = script.find("disableSpawning");
        disable != script.end() && disable->is_boolean() && disable->get<bool>())
        return;
    std::vector<std::shared_ptr<engine::Template>> visible, regular;
    for (const auto& actorTemplate : ActorIndex::Instance().GetTeam(Team::Bad)) {
        if (!actorTemplate) continue;
        const ZombieController* zombie = ZombieOf(*actorTemplate);
        (zombie && zombie->needsSpawningVisibility ? visible : regular).push_back(actorTemplate);
    }
    std::erase_if(generator.EnemyFillQueue, IsSafe);
    std::erase_if(generator.VisibleEnemyFillQueue, IsSafe);
    int32_t total = SpawnQueue(generator.EnemyFillQueue, regular);
    total += SpawnQueue(generator.VisibleEnemyFillQueue, visible);
    engine::LogInfo("Generated {} zombie(s)", total);
}

int32_t EnemySpawnerTask::SpawnQueue(const std::vector<LevelTile*>& tileQueue,
                                     const std::vector<std::shared_ptr<engine::Template>>& zombieList) {
    if (tileQueue.empty() || !gen || !rnd) return 0;
    const int32_t step = gen->IsEndBossStage() ? 0 : gen->StageID();
    const WorldDescriptor* root = gen->RootWorld().get();
    const WorldDescriptor* world = gen->World() ? gen->World().get() : root;
    const bool warp = root && root->Warp;
    Archetypes archetypes;
    // A true warp means that root is set, and world falls back to root, so world can be
    // dereferenced further down.
    if (warp && world) archetypes = BuildArchetypes(*world);
    const std::size_t n = tileQueue.size();
    std::vector<float> capacity(n), lower(n, 0), remaining(n);
    std::vector<int32_t> share(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        ATileDescriptor* descriptor = tileQueue[i]->TileObject.Get();
        // The smaller figure wins: a zombieCap of 5 with 3 spots gives 3. The array capacity keeps
        // it as the weight for every kind, while remaining falls with each zombie placed, so later
        // kinds get what earlier ones left.
        const int32_t cap =
            descriptor ? std::min(descriptor->zombieCap, descriptor->SmallSpawnSpotsCount()) : 0;
        capacity[i] = static_cast<float>(cap);
        remaining[i] = static_cast<float>(cap);
    }
    const Graph& graph = gen->SpawningGraph();
    int32_t placedInPass = 0;
    for (const auto& kind : zombieList) {
        const Actor* actor = ActorIndex::ActorOf(*kind);
        if (!actor) continue;
        const std::string& tag = actor->uniqueTag;
        int32_t min = 0, max = 0;
        if (warp) {
            auto archetype = archetypes.archetypeOf.find(tag);
            if (archetype == archetypes.archetypeOf.end()) continue;
            const GraphTrack* track = graph.GetTrack(archetype->second);
            if (!track) continue;
            const float sum = archetypes.ratioSum[archetype->second];
            // A kind takes its part of the archetype's track: with ratios 1 and 3 the sum is 4,
            // the second kind has 0.75, and a track of 4 to 8 becomes 3 to 6. A sum of 0 gives 0
            // instead of a division by zero.
            const double ratio = sum != 0 ? RatioOf(*world, archetype->second, tag) / sum : 0.0;
            min = Util::RoundToInt(ratio * track->GetMinAt(step, false));
            max = Util::RoundToInt(ratio * track->GetMaxAt(step, false));
        } else {
            const GraphTrack* track = graph.GetTrack(tag);
            if (!track) continue;
            min = static_cast<int32_t>(track->GetMinAt(step, false));
            max = static_cast<int32_t>(track->GetMaxAt(step, false));
        }
        // The upper bound is lifted to min where the track's maximum lies below it. The call comes
        // before the test for zero, so a kind that ends up with no zombies has still made its
        // draw.
        int32_t count = rnd->Next(min, std::max(min, max));
        count = Util::CeilPercent(count, difficulty->EnemyCount);
        if (count == 0) continue;
        Util::WeightedRandomDistribute(capacity, 0.5f, count, &share, rnd, &lower, &remaining);
        int32_t placed = 0;
        for (std::size_t i = 0; i < n; ++i) {
            LevelTile& tile = *tileQueue[i];
            ATileDescriptor* descriptor = tile.TileObject.Get();
            if (share[i] <= 0 || !descriptor || descriptor->zombieCap == 0) continue;
            // Spots and remaining are tested again before each zombie, so a share that the tile
            // cannot hold stays unplaced and is not counted in placed.
            while (share[i] >= 1 && descriptor->SmallSpawnSpotsCount() > 0 && remaining[i] > 0) {
                auto node = engine::Instantiate(*kind);
                node->SetWorldPosition(descriptor->TakeSmallSpawnSpot(false));
                const float yaw = rnd->Range(0.0f, 360.0f);
                node->SetWorldRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
                auto zombie = node->GetComponent<ZombieController>();
                if (zombie) zombie->UpdateTiling(false);
                if (auto controller = node->GetComponent<engine::CharacterController>())
                    controller->SetEnabled(true);
                // The tile's count rises for whatever actor was made, while the generator is
                // handed just those with a ZombieController.
                ++tile.EnemyCount;
                if (zombie) gen->AddZombie(zombie, false);
                ++placed;
                remaining[i] -= 1;
                --share[i];
            }
        }
        if (placed > 0) engine::LogInfo("Spawned {} of {} [{} - {}]", placed, tag, min, max);
        placedInPass += placed;
    }
    return placedInPass;
}

}  // namespace game
