#pragma once
#include "levelgen/generation_task.h"

#include <string>

namespace game {

/// Spreads the stage's dukats, satoshi, gems and powerups over the generated zombies as the drops
/// of their deaths. In the worlds of the progression the stage's share of the world's budget
/// replaces the graphs' amounts, so that a world pays out the same whatever its stages draw.
class EnemyResourceDropsGenerator : public IResourceSpawner {
public:
    int32_t Priority() const override { return 100; }
    std::string Name() const override { return "Resource distributor"; }
    void Perform(RoomGenerator& gen) override;
};

}  // namespace game
