#pragma once
#include "actors/core/damage.h"
#include "levelgen/generation_task.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Template;
}

namespace game {

/// Decides, once per stage, which zombies the triggered spawners of the stage's enemy tiles will
/// release: how many of each kind from the world's spawner graph, scaled by the difficulty, handed
/// to the spawners biggest first; a spawner that gets nobody is switched off. Its draws are the
/// generator's seeded ones: the shuffle of the spawners, then one per kind that may come.
class SpawnerFillerTask : public IMonsterSpawner {
public:
    int32_t Priority() const override { return -10; }
    std::string Name() const override { return "Spawner filler"; }
    void Perform(RoomGenerator& gen) override;

    using Queue = std::vector<std::shared_ptr<engine::Template>>;
    struct Slot {
        ActorSize maxSize = ActorSize::Tiny;
        int32_t capacity = 0;
    };
    struct Demand {
        std::shared_ptr<engine::Template> kind;
        ActorSize size = ActorSize::Tiny;
        int32_t quantity = 0;
    };
    /// The queue of each spawner, in the spawners' order. Spread out, each spawner takes a fair
    /// share of what is left (at least one) while it has room; otherwise each kind fills the first
    /// spawner that fits it and spills over into the ones after it. What finds no room stays out.
    static std::vector<Queue> Distribute(const std::vector<Slot>& spawners, std::vector<Demand> demand,
                                         bool spreadOut);
};

}  // namespace game
