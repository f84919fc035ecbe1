/*
 * Plans what a stage's spawners will release. It gathers the spawners from the queued enemy tiles,
 * orders them by size, draws an amount for each zombie kind that the spawner graph lists and that
 * fits, and lets Distribute turn the amounts into one queue per spawner. Slots, queues and
 * spawners share one index, so their order must not change once the slots are built. The draws
 * come from the generator's own randomizer, so adding, dropping or reordering one changes what the
 * same seed yields.
 */
#include "enemies/spawning/spawner_filler_task.h"

#include "actors/core/actor_index.h"
#include "core/fast_random.h"
#include "core/graph.h"
#include "core/random/util_random.h"
#include "core/util.h"
#include "enemies/spawning/generic_spawner.h"
#include "enemies/zombie_controller.h"
#include "engine/base/log.h"
#include "flow/session/difficulty_scaling.h"
#include "levelgen/kit_descriptor.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/tile_descriptor.h"

#include <boost/describe/enum_to_string.hpp>

#include <algorithm>
#include <utility>
#include <vector>

namespace game {
namespace {

std::string SizeName(ActorSize size) {
    return boost::describe::enum_to_string(size, "?");
}

}  // namespace

void SpawnerFillerTask::Perform(RoomGenerator& gen) {
    FastRandom& rnd = *gen.Randomizer;
    const DifficultyScaling& difficulty = DifficultyScaling::LevelClamped(gen.DifficultyID());
    // Unlike the placed zombies, the spawners read the end-boss stage's own step.
    const int32_t step = gen.StageID();
    const auto& script = gen.StageScript();
    // Leaving here touches no spawner: they get neither a queue nor a Deactivate call.
    if (auto disable = script.find("disableSpawning");
        disable != script.end() && disable->is_boolean() && disable->get<bool>())
        return;

    std::vector<engine::Ref<GenericSpawner>> spawners;
    ActorSize largest = ActorSize::Tiny;
    for (LevelTile* tile : gen.EnemyFillQueue) {
        if (!tile || !tile->TileObject) continue;
        for (const auto& spawner : tile->TileObject->spawners) {
            if (!spawner) continue;
            spawners.push_back(spawner);
            largest = std::max(largest, spawner->MaxSize());
        }
    }
    if (spawners.empty()) return;
    // The shuffle varies which of several equally large spawners comes first; the sort afterwards
    // only has to put larger ones ahead.
    Util::Shuffle(spawners, rnd);
    std::sort(spawners.begin(), spawners.end(),
              [](const auto& a, const auto& b) { return a->MaxSize() > b->MaxSize(); });

    std::vector<Demand> demand;
    const Graph& graph = gen.SpawnersGraph();
    for (const auto& kind : ActorIndex::Instance().GetTeam(Team::Bad)) {
        if (!kind) continue;
        const auto* zombie = dynamic_cast<const ZombieController*>(ActorIndex::ActorOf(*kind));
        if (!zombie) continue;
        const GraphTrack* track = graph.GetTrack(zombie->uniqueTag);
        if (!track) continue;
        // Skipped before the draw, so a kind that fits nowhere uses up no random number.
        if (zombie->sizeClass > largest) {
            engine::LogWarning(
                "[SPAWNING] Zombie '{}' requested, but it's too large for any of the spawners in this stage "
                "({} > {})",
                zombie->uniqueTag, SizeName(zombie->sizeClass), SizeName(largest));
            continue;
        }
        const auto min = static_cast<int32_t>(track->GetMinAt(step, false));
        const auto max = static_cast<int32_t>(track->GetMaxAt(step, false));
        // A graph minimum above the maximum would turn the range round; the inner max makes it min
        // to min instead.
        const int32_t quantity = Util::CeilPercent(rnd.Next(min, std::max(min, max)), difficulty.EnemyCount);
        if (quantity > 0) demand.push_back({kind, zombie->sizeClass, quantity});
    }
    std::vector<Slot> slots;
    for (const auto& spawner : spawners)
        slots.push_back({spawner->MaxSize(), spawner->MaxCapacity()});
    std::vector<Queue> queues =
        Distribute(slots, std::move(demand), gen.Kit() && gen.Kit()->spreadOutSpawning);
    for (size_t i = 0; i < spawners.size(); ++i) {
        if (queues[i].empty())
            spawners[i]->Deactivate();
        else
            spawners[i]->SetQuota(std::move(queues[i]));
    }
}

std::vector<SpawnerFillerTask::Queue> SpawnerFillerTask::Distribute(const std::vector<Slot>& spawners,
                                                                    std::vector<Demand> demand,
                                                                    bool spreadOut) {
    std::vector<Queue> queues(spawners.size());
    const auto count = static_cast<int32_t>(spawners.size());
    auto size = [&](size_t i) { return static_cast<int32_t>(queues[i].size()); };
    if (spreadOut) {
        for (size_t i = 0; i < spawners.size(); ++i)
            for (Demand& entry : demand) {
                // Too large for this spawner, but a later, smaller kind may still fit, hence
                // continue; a full spawner ends its turn with break.
                if (spawners[i].maxSize < entry.size || entry.quantity <= 0) continue;
                const int32_t room = spawners[i].capacity - size(i);
                if (room <= 0) break;
                // The share is worked out from what is left, not from the first amount: 10 zombies
                // over 4 roomy spawners go out as 2, 2, 1 and 1. The floor of one matters for
                // small amounts, as 3 / 4 is 0.
                const int32_t take = std::min(room, std::max(1, entry.quantity / count));
                queues[i].insert(queues[i].end(), static_cast<size_t>(take), entry.kind);
                entry.quantity -= take;
            }
        return queues;
    }
    for (const Demand& entry : demand) {
        size_t i = 0;
        while (i < spawners.size() && (spawners[i].maxSize < entry.size || size(i) >= spawners[i].capacity))
            ++i;
        // The spill-over does not look at the size or the fill of the spawners after the first.
        for (int32_t placed = 0; placed < entry.quantity && i < spawners.size(); ++placed) {
            queues[i].push_back(entry.kind);
            // Moves on as soon as the spawner is full: 4 zombies over capacities 2 and 3 end up as
            // 2 and 2. The next kind starts its own search from the first spawner.
            if (size(i) >= spawners[i].capacity) ++i;
        }
    }
    return queues;
}

}  // namespace game
