#include "enemies/boss_spawner_task.h"

#include <algorithm>

namespace game {

int32_t BossSpawnerTask::GetBossHealthBoostFor(int32_t stage, int32_t world) {
    return std::max(stage - 5, 0) * 30 + std::max(world, 0) * 40;
}

}  // namespace game
