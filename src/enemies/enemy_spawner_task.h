#pragma once
#include "levelgen/generation_task.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Template;
}

namespace game {

class DifficultyScaling;
class FastRandom;
class LevelTile;

/// Places the ordinary zombies of a stage while it is generated: how many of each kind comes from
/// the world's spawning graph at the stage's step, scaled by the difficulty; where they stand from
/// the free small spawn spots and zombie caps of the tiles that the fillers queued. Every draw is
/// the generator's seeded one, in a fixed order, so one seed gives the same zombies in the same
/// places.
class EnemySpawnerTask : public IMonsterSpawner {
public:
    int32_t Priority() const override { return 0; }
    std::string Name() const override { return "Enemy spawner"; }
    void Perform(RoomGenerator& gen) override;
    /// Places zombies of the listed kinds on the queue's tiles; the number placed.
    int32_t SpawnQueue(const std::vector<LevelTile*>& tileQueue,
                       const std::vector<std::shared_ptr<engine::Template>>& zombieList);

private:
    const DifficultyScaling* difficulty = nullptr;
    RoomGenerator* gen = nullptr;
    FastRandom* rnd = nullptr;
};

}  // namespace game
